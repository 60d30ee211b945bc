// Polling, pacing and copying of one block or band.
#include "effects/BlockCopier.h"

#include <numeric>
#include <tuple>
#include <utility>

namespace dalvane::fx {
namespace {

// Message ranges the polling looks at, in the queue's Windows numbering.
constexpr std::uint32_t kFirstMessage = 0;
constexpr std::uint32_t kLastKeyMessage = msg::kKeyLast;
constexpr std::uint32_t kLastMouseMessage = msg::kMouseWheel;

// referenceBlocks / blocks in lowest terms: 1 / 1 on the reference grid
// itself, so its count is the literal one.
std::pair<std::int64_t, std::int64_t> StepParts(const Grid& grid, PaceScale scale) {
  const std::int64_t blocks = std::int64_t{grid.cols} * grid.rows;
  if (scale.referenceBlocks <= 0 || blocks <= 0) return {1, 1};
  const std::int64_t common = std::gcd(scale.referenceBlocks, blocks);
  return {scale.referenceBlocks / common, blocks / common};
}

bool IsEnterOrEscape(const Message& message) {
  const auto low = message.wParam & 0xFF;
  return low == key::kReturn || low == key::kEscape;
}

}  // namespace

BlockCopier::BlockCopier(const Grid& grid, const Canvas& source, Canvas& target, EventQueue& queue,
                         Random& random, Flags flags, PaceScale scale)
    : m_grid(grid),
      m_source(source),
      m_target(target),
      m_queue(queue),
      m_random(random),
      m_flags(flags),
      m_clock(queue.Clock()),
      m_start(m_clock.Now()) {
  std::tie(m_partsPerGivenStep, m_partsPerStep) = StepParts(grid, scale);
}

BlockCopier::~BlockCopier() {
  if (m_pacing) m_clock.PacingEnds();
}

void BlockCopier::CopyBlock(int c, int r) {
  Poll();
  Pace();
  const Rect block = m_grid.BlockRect(c, r);
  m_target.CopyRect(block, m_source, block);
}

Rect BlockCopier::BandRect(int n) {
  Poll();
  Pace();
  return m_grid.BandRect(n);
}

void BlockCopier::CopyBand(const Rect& dstBand, const Rect& srcBand) {
  m_target.CopyRect(dstBand, m_source, srcBand);
}

std::uint32_t BlockCopier::RandomBelow(std::uint32_t n) { return m_random.Below(n); }

bool BlockCopier::UnderPasswordDialog() const {
  return m_flags.dialogInputSeen == 0 && m_queue.InPasswordDialog();
}

void BlockCopier::Poll() {
  if (UnderPasswordDialog()) {
    PollUnderPasswordDialog();
  } else {
    PollForInput();
  }
}

bool BlockCopier::PollForInput() {
  if (m_flags.inputSeen != 0 || !m_queue.Peek(kFirstMessage, kLastMouseMessage)) return false;
  // Any waiting message counts, and it stays for the show's own handlers.
  m_flags.blockDelay = 0;
  m_flags.inputSeen = 1;
  return true;
}

// The dialog needs its keystrokes handled between blocks, but the keys and
// the click that close it must stay waiting for the dialog itself.
void BlockCopier::PollUnderPasswordDialog() {
  if (const auto keyMessage = m_queue.Peek(kFirstMessage, kLastKeyMessage);
      keyMessage && IsEnterOrEscape(*keyMessage)) {
    Hurry();
    return;
  }
  if (const auto mouseMessage = m_queue.Peek(msg::kMouseFirst, kLastMouseMessage);
      mouseMessage && mouseMessage->wParam == mk::kLeftButton) {
    Hurry();
    return;
  }
  // Time spent in the handlers (a whole nested transition, say) is not this
  // transition's own: its schedule moves on by as much, as the count did.
  const PaceTime before = m_clock.Now();
  m_queue.ProcessMessages();
  m_start += m_clock.Now() - before;
}

void BlockCopier::Hurry() {
  m_flags.blockDelay = 0;
  m_flags.inputSeen = 1;
  m_flags.dialogInputSeen = 1;
}

// The count itself is arithmetic: only the sleeps it reaches take time, each
// one due a fixed period after the one before, counted from the start. A
// wait that ends late delays one block; the blocks after it are due already
// and catch up, so a coarse sleep never stretches the whole transition.
void BlockCopier::Pace() {
  if (m_flags.blockDelay < 0) return;
  const std::int64_t partsPerSleep = std::int64_t{kStepsPerSleep} * m_partsPerStep;
  const std::int64_t parts = m_pacingCounter + (std::int64_t{m_flags.blockDelay} + 1) * m_partsPerGivenStep;
  m_pacingCounter = parts % partsPerSleep;
  if (parts < partsPerSleep) return;
  m_sleeps += parts / partsPerSleep;
  WaitUntilDue(m_start + m_sleeps * kSleepPeriod);
}

void BlockCopier::WaitUntilDue(PaceTime due) {
  while (m_clock.Now() < due) {
    if (!m_pacing) {
      m_clock.PacingStarts();
      m_pacing = true;
    }
    m_clock.WaitUntil(due);
    // Woken early, perhaps by input: once seen, it hurries this block too.
    // Under the password dialog its keystrokes wait for the next block.
    if (m_clock.Now() < due && !UnderPasswordDialog() && PollForInput()) return;
  }
}

}  // namespace dalvane::fx
