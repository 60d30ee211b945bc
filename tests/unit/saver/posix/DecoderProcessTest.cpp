// The confined photo decoder, the real program: hostile files cost one
// skipped picture and none of the show's memory, a decoder that dies or
// hangs is replaced, and the decoder can reach no file, network or program.
#include "saver/posix/DecoderProcess.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "testing/HostileHeif.h"

namespace dalvane::posix {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using core::FitMode;
using core::PhotoStatus;

constexpr fx::Size kScreen{320, 240};
const core::PhotoRequest kStill{kScreen, FitMode::Fit};

// The most the show may grow while the decoder meets hostile files: the
// frames it keeps, nothing of what the files ask for (gigabytes).
constexpr long kShowGrowthKb = 32 * 1024;

long PeakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A real 64x64 HEIC, left half red and right half blue.
test::Bytes GoodHeic() {
  test::HeifImage image{64, 64, test::Bytes(64 * 64 * 4)};
  for (int i = 0; i < 64 * 64; ++i) {
    const bool left = i % 64 < 32;
    image.rgba[4 * i] = left ? 255 : 0;
    image.rgba[4 * i + 2] = left ? 0 : 255;
    image.rgba[4 * i + 3] = 255;
  }
  return test::EncodeHeif({image}, {});
}

void ExpectGoodFrame(const core::PreparedPhoto& photo) {
  ASSERT_EQ(photo.status, PhotoStatus::Ready);
  EXPECT_EQ(photo.upright, (fx::Size{64, 64}));
  // Fitted, 240x240: red on its left, blue on its right.
  ASSERT_EQ(photo.photo.width, 240);
  ASSERT_EQ(photo.photo.height, 240);
  EXPECT_GT(core::RedOf(photo.photo.At(60, 120)), 200);
  EXPECT_GT(core::BlueOf(photo.photo.At(180, 120)), 200);
}

TEST(DecoderProcess, DecodesAPictureAndKeepsItsProcess) {
  DecoderProcess decoder;
  const test::Bytes good = GoodHeic();
  ExpectGoodFrame(decoder.Prepare(good, kStill, nullptr));
  const pid_t first = decoder.Process();
  ExpectGoodFrame(decoder.Prepare(good, kStill, nullptr));
  EXPECT_EQ(decoder.Process(), first);
  EXPECT_EQ(decoder.Starts(), 1);
}

// Moving, the photo comes 1.15 times its place; the buffer it comes in is
// sized for the largest a moving photo may be.
TEST(DecoderProcess, AMovingPhotoComesLargerThanItsPlace) {
  DecoderProcess decoder;
  const core::PreparedPhoto photo =
      decoder.Prepare(GoodHeic(), core::PhotoRequest{kScreen, FitMode::Fit, core::MotionMode::PanZoom, true}, nullptr);
  ASSERT_EQ(photo.status, PhotoStatus::Ready);
  EXPECT_EQ(photo.photo.width, 276);
  EXPECT_EQ(photo.photo.height, 276);
  EXPECT_GT(core::RedOf(photo.photo.At(60, 138)), 200);
  EXPECT_GT(core::BlueOf(photo.photo.At(216, 138)), 200);
}

TEST(DecoderProcess, HostileFilesAreSkippedAndCostTheShowNothing) {
  DecoderProcess decoder;
  const test::Bytes good = GoodHeic();
  ExpectGoodFrame(decoder.Prepare(good, kStill, nullptr));
  // Made first: the encoders that make them take memory of their own.
  const std::vector<test::HostileFile> files = test::HostileHeifFiles();
  const long before = PeakKb();
  for (const test::HostileFile& file : files) {
    const Clock::time_point start = Clock::now();
    const core::PreparedPhoto photo = decoder.Prepare(file.bytes, kStill, nullptr);
    // The chain of 500 grids is a picture, if an absurd one: its fault was
    // the show aborted when its threads ran out, which here costs the
    // decoder alone (under the sanitizer, which bounds no address space,
    // it is even shown).
    if (file.name != "chain-of-500-grids") {
      EXPECT_NE(photo.status, PhotoStatus::Ready) << file.name;
    }
    EXPECT_LT(Clock::now() - start, 15s) << file.name;
    // The next picture comes as ever, from a new decoder if that one died.
    ExpectGoodFrame(decoder.Prepare(good, kStill, nullptr));
  }
  EXPECT_LT(PeakKb() - before, kShowGrowthKb);
}

TEST(DecoderProcess, ADecoderThatDiedIsStartedAgain) {
  DecoderProcess decoder;
  const test::Bytes good = GoodHeic();
  ExpectGoodFrame(decoder.Prepare(good, kStill, nullptr));
  // Never kill(-1): that would be every process of the user.
  ASSERT_GT(decoder.Process(), 0);
  ASSERT_EQ(::kill(decoder.Process(), SIGKILL), 0);
  std::this_thread::sleep_for(50ms);
  ExpectGoodFrame(decoder.Prepare(good, kStill, nullptr));
  EXPECT_EQ(decoder.Starts(), 2);
}

TEST(DecoderProcess, ADecodeTooLongIsStoppedAndOneCancelledEndsSoon) {
  const test::Bytes slow = test::HeicGridChain(8000);
  {
    DecoderProcess decoder(DecoderProgramPath(), 300ms);
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(decoder.Prepare(slow, kStill, nullptr).status, PhotoStatus::Damaged);
    EXPECT_LT(Clock::now() - start, 2s);
  }
  DecoderProcess decoder;
  std::atomic<bool> cancel{false};
  std::thread canceller([&] {
    std::this_thread::sleep_for(200ms);
    cancel = true;
  });
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(decoder.Prepare(slow, kStill, &cancel).status, PhotoStatus::Cancelled);
  EXPECT_LT(Clock::now() - start, 1s);
  canceller.join();
  ExpectGoodFrame(decoder.Prepare(GoodHeic(), kStill, nullptr));
}

TEST(DecoderProcess, ADecoderThatCannotStartOrAnswersNothingGivesDamagedPictures) {
  const test::Bytes good = GoodHeic();
  for (const char* program : {"/nonexistent/dalvane-decoder", "/bin/true"}) {
    DecoderProcess decoder(program);
    EXPECT_EQ(decoder.Prepare(good, kStill, nullptr).status, PhotoStatus::Damaged) << program;
    EXPECT_EQ(decoder.Prepare(good, kStill, nullptr).status, PhotoStatus::Damaged) << program;
  }
}

TEST(DecoderProcess, TheDecoderReachesNoFileNetworkOrProgram) {
  // With no environment, as the show starts it.
  const std::string command = "env -i " + DecoderProgramPath() + " --try-escape";
  std::unique_ptr<FILE, decltype(&pclose)> run(popen(command.c_str(), "r"), &pclose);
  ASSERT_TRUE(run);
  std::string said;
  std::array<char, 256> line{};
  while (std::fgets(line.data(), line.size(), run.get()) != nullptr) said += line.data();
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's own memory watch reads /proc: files may be read there.
  const char* open = "open allowed\n";
#else
  const char* open = "open refused\n";
#endif
  EXPECT_EQ(said, std::string(open) + "create refused\nsocket refused\nexec refused\ncode refused\n");
}

}  // namespace
}  // namespace dalvane::posix
