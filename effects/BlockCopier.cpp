// Polling, pacing and copying of one block or band.
#include "effects/BlockCopier.h"

namespace dalvane::fx {
namespace {

// Message ranges the polling looks at, in the queue's Windows numbering.
constexpr std::uint32_t kFirstMessage = 0;
constexpr std::uint32_t kLastKeyMessage = msg::kKeyLast;
constexpr std::uint32_t kLastMouseMessage = msg::kMouseWheel;

// Makes the compiler keep every counting step without a memory round trip:
// the pacing is a busy count by design, so it must not be folded away.
inline void KeepStep(std::int32_t& value) {
#if defined(__GNUC__) || defined(__clang__)
  asm volatile("" : "+r"(value));
#else
  volatile std::int32_t kept = value;
  value = kept;
#endif
}

bool IsEnterOrEscape(const Message& message) {
  const auto low = message.wParam & 0xFF;
  return low == key::kReturn || low == key::kEscape;
}

}  // namespace

BlockCopier::BlockCopier(const Grid& grid, const Canvas& source, Canvas& target, EventQueue& queue,
                         Random& random, Flags flags)
    : m_grid(grid), m_source(source), m_target(target), m_queue(queue), m_random(random), m_flags(flags) {}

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

void BlockCopier::Poll() {
  if (m_flags.dialogInputSeen == 0 && m_queue.InPasswordDialog()) {
    PollUnderPasswordDialog();
  } else if (m_flags.inputSeen == 0 && m_queue.Peek(kFirstMessage, kLastMouseMessage)) {
    // Any waiting message counts, and it stays for the show's own handlers.
    m_flags.blockDelay = 0;
    m_flags.inputSeen = 1;
  }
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
  m_queue.ProcessMessages();
}

void BlockCopier::Hurry() {
  m_flags.blockDelay = 0;
  m_flags.inputSeen = 1;
  m_flags.dialogInputSeen = 1;
}

void BlockCopier::Pace() {
  std::int32_t counter = m_pacingCounter;
  for (std::int32_t step = 0; step <= m_flags.blockDelay; ++step) {
    ++counter;
    KeepStep(counter);
    if (counter == kStepsPerSleep) {
      m_queue.Sleep1ms();
      counter = 0;
    }
  }
  m_pacingCounter = counter;
}

}  // namespace dalvane::fx
