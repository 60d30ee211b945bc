// Windows: the confined decoder, the real program under Wine: a picture
// decoded through WIC in its process, a decoder that dies replaced, and
// the job it runs in bounding its memory, its time and its processes.
#include "saver/win32/DecoderProcessWin32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dalvane::win32 {
namespace {

using core::FitMode;
using core::PhotoStatus;

// The shorter side, 240, limits a square picture: 64x64 fitted into this screen comes out 240x240.
constexpr fx::Size kScreen{320, 240};

// Each byte becomes one wide character with no decoding, so the built path has to be plain ASCII.
std::wstring Decoder() {
  const std::string built = DALVANE_DECODER_BUILT;
  return std::wstring(built.begin(), built.end());
}

// Lowest byte first, as BMP stores its numbers: 54 in four bytes goes out as 54, 0, 0, 0. At most
// four bytes, since a shift by 32 or more is undefined.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A 64x64 BMP (which WIC reads), left half red, right half blue.
std::vector<std::uint8_t> Bmp() {
  constexpr int kSide = 64;
  std::vector<std::uint8_t> out{'B', 'M'};
  // The file's whole size: 14 bytes of file header, 40 of picture header, then 64 * 64 * 3 of
  // pixels, 12342 in all.
  Put(out, 54 + kSide * kSide * 3, 4);
  Put(out, 0, 4);
  Put(out, 54, 4);
  Put(out, 40, 4);
  Put(out, kSide, 4);
  Put(out, kSide, 4);
  Put(out, 1, 2);
  Put(out, 24, 2);
  // Zero in the first of these fields means uncompressed pixels.
  for (int i = 0; i < 6; ++i) Put(out, 0, 4);
  // BMP rows are padded to a multiple of four bytes. 64 * 3 = 192 already is one, so no padding is
  // written; another side length may need it.
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const bool left = x < kSide / 2;
      // Blue, green, red is the order in the file, so the left half's 0, 0, 255 is red.
      out.insert(out.end(), {static_cast<std::uint8_t>(left ? 0 : 255), 0, static_cast<std::uint8_t>(left ? 255 : 0)});
    }
  }
  return out;
}

// A failed ASSERT leaves only this helper; the test that called it carries on.
void ExpectGoodFrame(const core::PreparedPhoto& photo) {
  ASSERT_EQ(photo.status, PhotoStatus::Ready);
  EXPECT_EQ(photo.upright, (fx::Size{64, 64}));
  // Fitted, 240x240: red on its left, blue on its right.
  ASSERT_EQ(photo.photo.width, 240);
  ASSERT_EQ(photo.photo.height, 240);
  // Columns 60 and 180 are the middles of the two halves, well away from the edge at 120 where
  // scaling may mix the colours.
  EXPECT_GT(core::RedOf(photo.photo.At(60, 120)), 200);
  EXPECT_GT(core::BlueOf(photo.photo.At(180, 120)), 200);
}

TEST(DecoderProcess, DecodesThroughWicInItsOwnProcessAndKeepsIt) {
  DecoderProcess decoder(Decoder());
  const std::vector<std::uint8_t> picture = Bmp();
  ExpectGoodFrame(decoder.Prepare(picture, core::PhotoRequest{kScreen, FitMode::Fit}, nullptr));
  ExpectGoodFrame(decoder.Prepare(picture, core::PhotoRequest{kScreen, FitMode::Fit}, nullptr));
  EXPECT_EQ(decoder.Starts(), 1);
  EXPECT_NE(GetProcessId(decoder.Process()), GetCurrentProcessId());
}

TEST(DecoderProcess, ADecoderThatDiedIsStartedAgain) {
  DecoderProcess decoder(Decoder());
  const std::vector<std::uint8_t> picture = Bmp();
  ExpectGoodFrame(decoder.Prepare(picture, core::PhotoRequest{kScreen, FitMode::Fit}, nullptr));
  ASSERT_NE(decoder.Process(), nullptr);
  ASSERT_TRUE(TerminateProcess(decoder.Process(), 9));
  // TerminateProcess only begins the ending; without this wait the next Prepare could still meet
  // the old process alive.
  WaitForSingleObject(decoder.Process(), 5000);
  ExpectGoodFrame(decoder.Prepare(picture, core::PhotoRequest{kScreen, FitMode::Fit}, nullptr));
  EXPECT_EQ(decoder.Starts(), 2);
}

TEST(DecoderProcess, RunsInAJobThatBoundsItsMemoryTimeAndProcesses) {
  DecoderProcess decoder(Decoder());
  ExpectGoodFrame(decoder.Prepare(Bmp(), core::PhotoRequest{kScreen, FitMode::Fit}, nullptr));
  BOOL inJob = FALSE;
  ASSERT_TRUE(IsProcessInJob(decoder.Process(), decoder.Job(), &inJob));
  EXPECT_TRUE(inJob);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  ASSERT_TRUE(QueryInformationJobObject(decoder.Job(), JobObjectExtendedLimitInformation, &limits, sizeof limits,
                                        nullptr));
  const DWORD flags = limits.BasicLimitInformation.LimitFlags;
  // Wine takes the limits and keeps none of them: only Windows can say.
  if (flags == 0) GTEST_SKIP() << "this system keeps no job limits (Wine)";
  EXPECT_NE(flags & JOB_OBJECT_LIMIT_PROCESS_MEMORY, 0u);
  EXPECT_GE(limits.ProcessMemoryLimit, kDecoderMemoryBytes);
  EXPECT_LT(limits.ProcessMemoryLimit, 2 * kDecoderMemoryBytes);
  EXPECT_NE(flags & JOB_OBJECT_LIMIT_JOB_TIME, 0u);
  // Windows counts this time in units of 100 nanoseconds, ten million to the second.
  EXPECT_EQ(limits.BasicLimitInformation.PerJobUserTimeLimit.QuadPart, LONGLONG{kDecoderCpuSeconds} * 10'000'000);
  EXPECT_NE(flags & JOB_OBJECT_LIMIT_ACTIVE_PROCESS, 0u);
  EXPECT_EQ(limits.BasicLimitInformation.ActiveProcessLimit, 1u);
  // With this flag the decoder ends when the last handle to its job closes, even if the saver
  // crashes.
  EXPECT_NE(flags & JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE, 0u);
}

// The first path cannot be started at all; the second is a real program that knows nothing of
// decoding.
TEST(DecoderProcess, NoDecoderOrOneThatAnswersNothingGivesDamagedPictures) {
  for (const wchar_t* program : {L"C:\\nowhere\\dalvane-decoder.exe", L"C:\\windows\\system32\\hostname.exe"}) {
    DecoderProcess decoder(program);
    EXPECT_EQ(decoder.Prepare(Bmp(), core::PhotoRequest{kScreen, FitMode::Fit}, nullptr).status, PhotoStatus::Damaged);
  }
}

}  // namespace
}  // namespace dalvane::win32
