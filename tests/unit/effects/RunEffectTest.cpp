// The engine around the patterns: dispatch, pacing and input polling.
#include <gtest/gtest.h>

#include "Fakes.h"
#include "effects/BlockCopier.h"
#include "testing/QuietEventQueue.h"
#include "testing/RecordingCanvas.h"
#include "effects/RunEffect.h"

namespace dalvane::fx::test {
namespace {

constexpr Message kLetterKey{msg::kKeyDown, 'A'};
constexpr Message kEnterKey{msg::kKeyDown, key::kReturn};

// A 40 x 24 picture with 8-pixel blocks: 6 x 4 blocks, the last column and
// row one pixel wide.
class Engine : public testing::Test {
 protected:
  RecordingCanvas source{Rect{0, 0, 40, 24}};
  RecordingCanvas target{Rect{0, 0, 40, 24}};
  ScriptedQueue queue;
  SeededRandom random{5};
  static constexpr std::size_t kBlocks = 24;

  // Runs the pattern and gives how long it took on the fake clock, in sleep periods.
  long Run(std::uint8_t pattern, std::int16_t delay, std::int32_t inputSeen = 0) {
    const PaceTime start = queue.clock.now;
    RunEffect(pattern, source, target, 8, delay, inputSeen, 0, queue, random);
    return PeriodsSince(start);
  }
  long PeriodsSince(PaceTime start) const { return static_cast<long>((queue.clock.now - start) / kSleepPeriod); }
};

TEST_F(Engine, CopiesEachBlockFromTheSameRectangleOfTheSource) {
  Run(1, -1);
  ASSERT_EQ(target.Copies().size(), kBlocks);
  EXPECT_EQ(target.Copies().front().dst, (Rect{0, 0, 8, 8}));
  EXPECT_EQ(target.Copies().back().dst, (Rect{40, 24, 41, 25}));
  for (const CopyCall& copy : target.Copies()) {
    EXPECT_EQ(copy.dst, copy.src);
    EXPECT_EQ(copy.source, &source);
  }
}

// 65535 pixels with one-pixel blocks: 65536 columns including the extra one.
TEST(EngineLimits, WidestGridIsCoveredWithoutWrapping) {
  const RecordingCanvas wide(Rect{0, 0, 65535, 2});
  RecordingCanvas target(Rect{0, 0, 65535, 2});
  QuietEventQueue queue;
  SeededRandom random(1);
  RunEffect(2, wide, target, 1, -1, 0, 0, queue, random);
  ASSERT_EQ(target.Copies().size(), 65536u * 3u);
  EXPECT_EQ(target.Copies().front().dst, (Rect{65535, 0, 65536, 1}));
  EXPECT_EQ(target.Copies().back().dst, (Rect{0, 2, 1, 3}));
}

TEST_F(Engine, PlainCopyIsOneCopyEvenWithInputWaitingAndNeverPollsOrSleeps) {
  queue.waiting = {kLetterKey};
  const long periods = Run(0, 29800);
  ASSERT_EQ(target.Copies().size(), 1u);
  EXPECT_EQ(target.Copies().front().dst, (Rect{0, 0, 40, 24}));
  EXPECT_EQ(target.Copies().front().src, (Rect{0, 0, 40, 24}));
  EXPECT_EQ(queue.peeks, 0);
  EXPECT_EQ(periods, 0);
  EXPECT_EQ(queue.clock.waits, 0);
}

TEST_F(Engine, NumbersAboveTheLastPatternDoNothingAtAll) {
  for (int pattern : {37, 100, 255}) {
    queue.waiting = {kLetterKey};
    const long periods = Run(static_cast<std::uint8_t>(pattern), 24999);
    EXPECT_TRUE(target.Copies().empty()) << pattern;
    EXPECT_EQ(queue.peeks, 0) << pattern;
    EXPECT_EQ(periods, 0) << pattern;
    EXPECT_EQ(queue.clock.waits, 0) << pattern;
  }
}

TEST_F(Engine, ZeroBlockSizeDrawsNothing) {
  RunEffect(1, source, target, 0, 0, 0, 0, queue, random);
  EXPECT_TRUE(target.Copies().empty());
}

// Only the sleeps the count reaches take time: one period each.
TEST_F(Engine, PacingTakesOnePeriodForEveryFullCountOverTheWholeCall) {
  struct PaceCase {
    std::int16_t delay;
    long sleeps;
  };
  const PaceCase cases[] = {
      {24999, static_cast<long>(kBlocks)},          // exactly one per block
      {-1, 0},                                      // no counting at all
      {-32768, 0},
      {0, 0},                                       // 24 steps
      {15100, static_cast<long>(kBlocks * 15101 / 25000)},  // the counter carries over between blocks
      {12499, 12},                                  // 12500 a block: a sleep every second block
  };
  for (const PaceCase& c : cases) {
    EXPECT_EQ(Run(1, c.delay), c.sleeps) << "delay " << c.delay;
  }
}

TEST_F(Engine, BandStepsArePacedLikeBlocks) {
  EXPECT_EQ(Run(34, 24999), 14);  // R = 4: R (R + 3) / 2 band steps
}

TEST_F(Engine, InputWaitingBeforeTheCallHurriesFromTheFirstBlockAndStaysWaiting) {
  queue.waiting = {Message{msg::kMouseMove, 0}};
  const long periods = Run(15, 24999);
  EXPECT_EQ(target.Copies().size(), kBlocks);
  EXPECT_EQ(periods, 0);  // one step a block, far from a full count
  EXPECT_EQ(queue.clock.waits, 0);
  EXPECT_EQ(queue.peeks, 1);   // no more looking once hurried
  EXPECT_EQ(queue.processCalls, 0);
  ASSERT_EQ(queue.waiting.size(), 1u);
  EXPECT_EQ(queue.waiting.front().number, msg::kMouseMove);
}

TEST_F(Engine, AnyMessageUpToTheMouseWheelHurriesButNotAbove) {
  struct Case {
    std::uint32_t number;
    long sleeps;
  };
  for (const Case c : {Case{msg::kPaint, 0}, Case{msg::kTimer, 0}, Case{msg::kMouseWheel, 0},
                       Case{msg::kMouseWheel + 1, static_cast<long>(kBlocks)}}) {
    queue.waiting = {Message{c.number, 0}};
    EXPECT_EQ(Run(3, 24999), c.sleeps) << "message " << c.number;
  }
}

TEST_F(Engine, InputArrivingMidwayHurriesTheRestWithoutChangingTheOrder) {
  RecordingCanvas calm(Rect{0, 0, 40, 24});
  RunEffect(9, source, calm, 8, 24999, 0, 0, queue, random);
  const PaceTime start = queue.clock.now;

  // Input turns up while the fourth block is being copied.
  class ArrivalCanvas final : public Canvas {
   public:
    ArrivalCanvas(ScriptedQueue& q, RecordingCanvas& inner) : m_queue(q), m_inner(inner) {}
    Rect ClipRect() const override { return m_inner.ClipRect(); }
    void CopyRect(const Rect& d, const Canvas& s, const Rect& r) override {
      m_inner.CopyRect(d, s, r);
      if (m_inner.Copies().size() == 4) m_queue.waiting.push_back(kLetterKey);
    }
   private:
    ScriptedQueue& m_queue;
    RecordingCanvas& m_inner;
  } arriving(queue, target);
  RunEffect(9, source, arriving, 8, 24999, 0, 0, queue, random);

  EXPECT_EQ(PeriodsSince(start), 4);
  ASSERT_EQ(target.Copies().size(), calm.Copies().size());
  for (std::size_t i = 0; i < calm.Copies().size(); ++i) EXPECT_EQ(target.Copies()[i].dst, calm.Copies()[i].dst);
  EXPECT_EQ(queue.waiting.size(), 1u);
}

TEST_F(Engine, InputSeenAtTheStartKeepsTheGivenDelay) {
  // The caller's flag only skips the looking; it does not change the pace.
  queue.waiting = {kLetterKey};
  EXPECT_EQ(Run(1, 24999, 1), static_cast<long>(kBlocks));
  EXPECT_EQ(queue.peeks, 0);
}

struct DialogCase {
  const char* name;
  Message message;
  bool hurries;
};

void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class UnderPasswordDialog : public Engine, public testing::WithParamInterface<DialogCase> {};

TEST_P(UnderPasswordDialog, OnlyEnterEscapeOrTheLeftButtonAloneHurry) {
  const DialogCase& c = GetParam();
  queue.passwordDialog = true;
  queue.waiting = {c.message};
  const long periods = Run(1, 24999);
  EXPECT_EQ(target.Copies().size(), kBlocks);
  if (c.hurries) {
    EXPECT_EQ(periods, 0);
    EXPECT_EQ(queue.processCalls, 0);
    ASSERT_EQ(queue.waiting.size(), 1u);  // left for the dialog
    EXPECT_EQ(queue.waiting.front().number, c.message.number);
  } else {
    EXPECT_EQ(periods, static_cast<long>(kBlocks));
    EXPECT_EQ(queue.processCalls, static_cast<int>(kBlocks));  // handled between blocks
    ASSERT_EQ(queue.handled.size(), 1u);
    EXPECT_EQ(queue.handled.front().number, c.message.number);
    EXPECT_TRUE(queue.waiting.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, UnderPasswordDialog,
    testing::Values(DialogCase{"letter key", kLetterKey, false},
                    DialogCase{"enter key", kEnterKey, true},
                    DialogCase{"escape as a character", Message{msg::kChar, key::kEscape}, true},
                    DialogCase{"enter in the low byte only", Message{msg::kKeyUp, 0x300 | key::kReturn}, true},
                    DialogCase{"mouse move without buttons", Message{msg::kMouseMove, 0}, false},
                    DialogCase{"shift and left button", Message{msg::kLeftButtonDown, mk::kLeftButton | mk::kShift},
                               false},
                    DialogCase{"left button alone", Message{msg::kLeftButtonDown, mk::kLeftButton}, true},
                    DialogCase{"right button", Message{msg::kRightButtonDown, mk::kRightButton}, false},
                    DialogCase{"timer", Message{msg::kTimer, 0}, false}),
    [](const testing::TestParamInfo<DialogCase>& info) {
      std::string name = info.param.name;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

TEST_F(Engine, UnderPasswordDialogAKeyBeforeEnterIsHandledThenEnterHurries) {
  queue.passwordDialog = true;
  queue.waiting = {kLetterKey, kEnterKey};
  Run(1, 24999);
  // The letter comes first in the key range, so the first block handles both.
  EXPECT_EQ(queue.processCalls, static_cast<int>(kBlocks));
  EXPECT_EQ(queue.handled.size(), 2u);
}

TEST_F(Engine, NestedCallFromMessageHandlingLeavesTheOuterOrderIntact) {
  RecordingCanvas alone(Rect{0, 0, 40, 24});
  RunEffect(17, source, alone, 8, -1, 0, 0, queue, random);

  queue.passwordDialog = true;
  queue.waiting = {kLetterKey};
  std::size_t nestedCopies = 0;
  queue.onProcess = [&] {
    RunEffect(4, source, target, 8, 24999, 0, 0, queue, random);
    nestedCopies = target.Copies().size();
  };
  const PaceTime start = queue.clock.now;
  RunEffect(17, source, target, 8, 24999, 0, 0, queue, random);

  ASSERT_EQ(nestedCopies, kBlocks);
  ASSERT_EQ(target.Copies().size(), kBlocks + alone.Copies().size());
  for (std::size_t i = 0; i < alone.Copies().size(); ++i) {
    EXPECT_EQ(target.Copies()[kBlocks + i].dst, alone.Copies()[i].dst) << "outer copy " << i;
  }
  // Both calls paced in full: the time the nested one took is not taken
  // from the outer one's schedule. Each had its own pacing bracket.
  EXPECT_EQ(PeriodsSince(start), 2 * static_cast<long>(kBlocks));
  EXPECT_EQ(queue.clock.pacingStarts, 2);
  EXPECT_EQ(queue.clock.pacingDepth, 0);
}

}  // namespace
}  // namespace dalvane::fx::test
