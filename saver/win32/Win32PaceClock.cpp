#include "saver/win32/Win32PaceClock.h"

#include <windows.h>
#include <mmsystem.h>

namespace dalvane::win32 {
namespace {

// Windows 10 1803 and later accept this flag; mingw-w64's headers may not
// define it yet.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

constexpr DWORD kTimerAccess = TIMER_MODIFY_STATE | SYNCHRONIZE;
constexpr long long kNanosecondsPerSecond = 1'000'000'000;
constexpr long long kNanosecondsPerTimerUnit = 100;
constexpr long long kNanosecondsPerMillisecond = 1'000'000;
constexpr UINT kFinestPeriodMs = 1;

// Any message for the thread ends a wait, so input is seen at once; the
// queue marks what a wait has seen, so the same message does not end the next.
constexpr DWORD kWakeOn = QS_ALLINPUT;

}  // namespace

Win32PaceClock::Win32PaceClock(Timer best) {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  m_frequency = frequency.QuadPart;
  if (best == Timer::HighResolution) {
    m_timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, kTimerAccess);
    if (m_timer != nullptr) m_inUse = Timer::HighResolution;
  }
  if (m_timer == nullptr && best != Timer::None) {
    // An older system refuses the flag: a plain timer, made fine by timeBeginPeriod.
    m_timer = CreateWaitableTimerExW(nullptr, nullptr, 0, kTimerAccess);
    if (m_timer != nullptr) m_inUse = Timer::RaisedPeriod;
  }
}

Win32PaceClock::~Win32PaceClock() {
  if (m_timer != nullptr) CloseHandle(m_timer);
}

fx::PaceTime Win32PaceClock::Now() const {
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  // Whole seconds and the rest apart, so the product cannot overflow.
  const long long seconds = counter.QuadPart / m_frequency;
  const long long rest = counter.QuadPart % m_frequency;
  return fx::PaceTime(seconds * kNanosecondsPerSecond + rest * kNanosecondsPerSecond / m_frequency);
}

void Win32PaceClock::WaitUntil(fx::PaceTime due) {
  const long long left = (fx::WakeTickFor(due) - Now()).count();
  if (left <= 0) return;
  if (m_timer != nullptr) {
    // A negative due time is relative, in 100 ns units; rounded up, so the
    // wait does not end before `due`.
    LARGE_INTEGER relative{};
    relative.QuadPart = -((left + kNanosecondsPerTimerUnit - 1) / kNanosecondsPerTimerUnit);
    if (SetWaitableTimer(m_timer, &relative, 0, nullptr, nullptr, FALSE)) {
      HANDLE timer = m_timer;
      MsgWaitForMultipleObjects(1, &timer, FALSE, INFINITE, kWakeOn);
      return;
    }
  }
  const auto milliseconds = static_cast<DWORD>((left + kNanosecondsPerMillisecond - 1) / kNanosecondsPerMillisecond);
  MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, kWakeOn);
}

void Win32PaceClock::PacingStarts() {
  if (m_inUse != Timer::HighResolution) timeBeginPeriod(kFinestPeriodMs);
}

void Win32PaceClock::PacingEnds() {
  if (m_inUse != Timer::HighResolution) timeEndPeriod(kFinestPeriodMs);
}

}  // namespace dalvane::win32
