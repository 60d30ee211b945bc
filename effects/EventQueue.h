// The engine's view of the GUI thread's message queue and its clock.
//
// Message numbers and wParam values keep the Windows numbering on every
// platform so the engine's polling rules are written once; front ends
// translate their native events when they peek.
#pragma once

#include <cstdint>
#include <optional>

#include "effects/PaceClock.h"

namespace dalvane::fx {

namespace msg {
inline constexpr std::uint32_t kSetFocus = 0x0007;
inline constexpr std::uint32_t kKillFocus = 0x0008;
inline constexpr std::uint32_t kPaint = 0x000F;
inline constexpr std::uint32_t kKeyDown = 0x0100;
inline constexpr std::uint32_t kKeyUp = 0x0101;
inline constexpr std::uint32_t kChar = 0x0102;
inline constexpr std::uint32_t kKeyLast = 0x0108;
inline constexpr std::uint32_t kTimer = 0x0113;
inline constexpr std::uint32_t kMouseMove = 0x0200;
inline constexpr std::uint32_t kLeftButtonDown = 0x0201;
inline constexpr std::uint32_t kRightButtonDown = 0x0204;
inline constexpr std::uint32_t kMiddleButtonDown = 0x0207;
inline constexpr std::uint32_t kMouseFirst = 0x0200;
inline constexpr std::uint32_t kMouseWheel = 0x020A;
}  // namespace msg

namespace key {
inline constexpr std::uintptr_t kReturn = 13;
inline constexpr std::uintptr_t kEscape = 27;
}  // namespace key

namespace mk {
inline constexpr std::uintptr_t kLeftButton = 0x0001;
inline constexpr std::uintptr_t kRightButton = 0x0002;
inline constexpr std::uintptr_t kShift = 0x0004;
inline constexpr std::uintptr_t kControl = 0x0008;
inline constexpr std::uintptr_t kMiddleButton = 0x0010;
}  // namespace mk

struct Message {
  std::uint32_t number = 0;
  std::uintptr_t wParam = 0;
};

class EventQueue {
 public:
  virtual ~EventQueue() = default;

  // The first waiting message numbered first..last (inclusive); it stays waiting.
  virtual std::optional<Message> Peek(std::uint32_t first, std::uint32_t last) = 0;

  // Handles every waiting message and returns when none is left.
  virtual void ProcessMessages() = 0;

  // The GUI thread's clock, which transitions are paced by: a transition
  // waits between its blocks on the thread that owns this queue.
  virtual PaceClock& Clock() = 0;

  // True exactly while the password prompt is up over the show.
  virtual bool InPasswordDialog() const = 0;
};

}  // namespace dalvane::fx
