// What passes between the show and its confined decoder: every request
// read back as asked, questions out of bounds refused, and an answer taken
// only when its photo is the size its upright size is placed at, whatever
// a decoder taken over might claim.
#include "saver/core/library/DecodeExchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "QuadrantFixture.h"

namespace dalvane::core {
namespace {

constexpr fx::Size kArea{320, 180};

// A view, not a copy: the question must live as long as the span is read. A temporary passed in
// lasts until the surrounding ReadQuestion call has returned.
std::span<const std::uint8_t> Raw(const DecodeQuestion& question) { return BytesOf(question); }

TEST(DecodeExchange, EveryRequestIsReadBackAsAsked) {
  // Three fits, two motions and pairs on or off make 12 requests, so a field swapped or dropped on
  // the way shows in at least one of them.
  for (const FitMode fit : {FitMode::Fit, FitMode::Fill, FitMode::Stretch}) {
    for (const MotionMode motion : {MotionMode::None, MotionMode::PanZoom}) {
      for (const bool pairs : {false, true}) {
        const PhotoRequest request{kArea, fit, motion, pairs};
        const std::optional<AskedFor> asked = ReadQuestion(Raw(MakeQuestion(request, 1234)));
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->request, request);
        EXPECT_EQ(asked->fileBytes, 1234u);
      }
    }
  }
}

TEST(DecodeExchange, QuestionsOutOfBoundsAreRefused) {
  const DecodeQuestion good = MakeQuestion(PhotoRequest{kArea}, 10);
  struct Case {
    const char* name;
    // Changes one field of a fresh copy of the good question, so a refusal can come from that
    // field alone.
    void (*spoil)(DecodeQuestion&);
  };
  const Case cases[] = {
      {"no area", [](DecodeQuestion& q) { q.width = 0; }},
      {"too wide", [](DecodeQuestion& q) { q.width = kMaxAnswerSide + 1; }},
      {"a fit that is none", [](DecodeQuestion& q) { q.fit = 3; }},
      {"a motion that is none", [](DecodeQuestion& q) { q.motion = 2; }},
      {"pairs neither yes nor no", [](DecodeQuestion& q) { q.pairPortraits = 2; }},
      {"a file too large", [](DecodeQuestion& q) { q.fileBytes = kMaxPhotoFileBytes + 1; }},
      {"not ours", [](DecodeQuestion& q) { q.magic ^= 1; }},
  };
  for (const Case& c : cases) {
    DecodeQuestion question = good;
    c.spoil(question);
    EXPECT_FALSE(ReadQuestion(Raw(question))) << c.name;
  }
  // One byte short with every field before it intact: the length is checked as well as the values.
  EXPECT_FALSE(ReadQuestion(Raw(good).first(sizeof good - 1))) << "cut short";
}

// A Ready answer of this upright size and photo size, as a decoder would send it.
std::vector<std::uint8_t> ReadyAnswer(fx::Size upright, fx::Size photo, std::uint32_t tiffBytes = 0) {
  // Only the header is made, with no pixels behind it. CheckAnswer decides from the header, before
  // any photo is taken.
  DecodeAnswer answer = StatusAnswer(PhotoStatus::Ready);
  answer.uprightWidth = upright.width;
  answer.uprightHeight = upright.height;
  answer.width = photo.width;
  answer.height = photo.height;
  answer.tiffBytes = tiffBytes;
  const auto bytes = BytesOf(answer);
  // The header is a local, so its bytes are copied out rather than returned as a view.
  return {bytes.begin(), bytes.end()};
}

TEST(DecodeExchange, AnAnswerIsTakenOnlyAtItsPlacingsSize) {
  const PhotoRequest moving{kArea, FitMode::Fill, MotionMode::PanZoom, true};
  const fx::Size portrait{300, 400};
  const fx::Size right = PlacingFor(moving, portrait).placing.prepared;
  // Half of the 320 by 180 area is 160 by 180. Filling it with 300 by 400 scales by 160/300 to 160
  // by 213.3, and the spare for the motion, 1.15 times, makes that 184 by 245.
  ASSERT_EQ(right, (fx::Size{184, 245})) << "a moving portrait for a half, filling it";
  struct Case {
    const char* name;
    std::vector<std::uint8_t> answer;
    bool taken;
  };
  // The upright size is what the decoder claims, and the photo's size must follow from it and the
  // request. So 160 by 180, the bare half, is refused although it is smaller than the right size
  // and would fit the buffer.
  const Case cases[] = {
      {"as placed", ReadyAnswer(portrait, right), true},
      {"a pixel wider", ReadyAnswer(portrait, {right.width + 1, right.height}), false},
      {"the size of another request", ReadyAnswer(portrait, {160, 180}), false},
      {"no upright size", ReadyAnswer({0, 400}, right), false},
      {"an upright size beyond any photo", ReadyAnswer({200'000, 200'000}, right), false},
      {"an EXIF block too large", ReadyAnswer(portrait, right, kMaxAnswerTiffBytes + 1), false},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckAnswer(c.answer, moving).has_value(), c.taken) << c.name;
  // A failure says only its status, and is taken as it is.
  const DecodeAnswer damaged = StatusAnswer(PhotoStatus::Damaged);
  const std::optional<DecodeAnswer> checked = CheckAnswer(BytesOf(damaged), moving);
  ASSERT_TRUE(checked);
  EXPECT_EQ(checked->status, static_cast<std::uint32_t>(PhotoStatus::Damaged));
}

// The decoder's side and the show's, in one process: the photo comes back
// prepared for the request, every pixel opaque.
TEST(DecodeExchange, APhotoGoesThroughTheBufferWhole) {
  const test::Bytes jpeg = test::Encode(64, 32, resources::SampleLayout::Rgb, test::QuadrantSamples(64, 32), 95);
  for (const MotionMode motion : {MotionMode::None, MotionMode::PanZoom}) {
    const PhotoRequest request{kArea, FitMode::Fit, motion, false};
    const std::optional<AskedFor> asked = ReadQuestion(Raw(MakeQuestion(request, jpeg.size())));
    ASSERT_TRUE(asked);
    // Sized from the request alone, as the show must provide the room before it knows anything of
    // the photo.
    std::vector<std::uint8_t> buffer(AnswerBufferBytes(request));
    const DecodeAnswer answer = AnswerQuestion(jpeg, *asked, buffer);
    const std::optional<DecodeAnswer> checked = CheckAnswer(BytesOf(answer), request);
    ASSERT_TRUE(checked);
    // The reader is asked for a range of the buffer and answers false when that range runs past
    // the end, instead of copying what there is.
    const PreparedPhoto photo = TakeAnswer(*checked, [&](std::size_t offset, std::span<std::uint8_t> into) {
      if (offset + into.size() > buffer.size()) return false;
      std::copy_n(buffer.begin() + static_cast<std::ptrdiff_t>(offset), into.size(), into.begin());
      return true;
    });
    ASSERT_EQ(photo.status, PhotoStatus::Ready);
    EXPECT_EQ(photo.upright, (fx::Size{64, 32}));
    // The photo is twice as wide as high, so the width limits it: 64 by 32 grows five times to 320
    // by 160. With motion, 1.15 times that is 368 by 184.
    const fx::Size expected = motion == MotionMode::None ? fx::Size{320, 160} : fx::Size{368, 184};
    EXPECT_EQ((fx::Size{photo.photo.width, photo.photo.height}), expected);
    // Opposite corners must show the first and the last quadrant, so a photo mirrored, turned half
    // round or cut short fails here.
    EXPECT_EQ(test::QuadrantAt(photo.photo, 10, 10), 0);
    EXPECT_EQ(test::QuadrantAt(photo.photo, photo.photo.width - 10, photo.photo.height - 10), 3);
    // ASSERT stops at the first pixel that is not opaque; EXPECT could report some fifty thousand
    // of them.
    for (const Pixel p : photo.photo.pixels) ASSERT_EQ(p & kOpaque, kOpaque);
  }
}

}  // namespace
}  // namespace dalvane::core
