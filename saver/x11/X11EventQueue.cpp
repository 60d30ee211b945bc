/*
 * Turns X events into the engine's messages and lets a caller ask whether one in a number range is
 * waiting. TranslateEvent does the mapping for keys, buttons, motion, exposure and focus; Peek
 * runs it over Xlib's queue through a predicate that leaves the events there. They stay queued
 * until ProcessMessages has FLTK dispatch them, so repeated peeks can report the same message.
 */
#include "saver/x11/X11EventQueue.h"

#include <FL/Fl.H>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace dalvane::x11 {

namespace {

std::uintptr_t MouseKeyState(unsigned state) {
  std::uintptr_t wParam = 0;
  if (state & Button1Mask) wParam |= fx::mk::kLeftButton;
  if (state & Button3Mask) wParam |= fx::mk::kRightButton;
  if (state & ShiftMask) wParam |= fx::mk::kShift;
  if (state & ControlMask) wParam |= fx::mk::kControl;
  if (state & Button2Mask) wParam |= fx::mk::kMiddleButton;
  return wParam;
}

struct ButtonMessages {
  unsigned button;
  std::uint32_t down;
  std::uint32_t up;
  std::uintptr_t ownFlag;
};

constexpr ButtonMessages kButtons[] = {
    {Button1, fx::msg::kLeftButtonDown, fx::msg::kLeftButtonDown + 1, fx::mk::kLeftButton},
    {Button3, fx::msg::kRightButtonDown, fx::msg::kRightButtonDown + 1, fx::mk::kRightButton},
    {Button2, fx::msg::kMiddleButtonDown, fx::msg::kMiddleButtonDown + 1, fx::mk::kMiddleButton},
};

std::optional<fx::Message> TranslateButton(const XButtonEvent& event, bool pressed) {
  // Wheel clicks arrive as buttons 4 and 5.
  if (event.button == Button4 || event.button == Button5) {
    // X sends a press and a release for each wheel click; dropping the release leaves one message
    // per click.
    if (!pressed) return std::nullopt;
    return fx::Message{fx::msg::kMouseWheel, MouseKeyState(event.state)};
  }
  for (const ButtonMessages& entry : kButtons) {
    if (entry.button != event.button) continue;
    // The state is from before the event: add the pressed button, drop the released one.
    std::uintptr_t wParam = MouseKeyState(event.state);
    // A left press with nothing else held has state 0 and gives kLeftButton; its release still has
    // Button1Mask set, and clearing the flag gives 0.
    wParam = pressed ? (wParam | entry.ownFlag) : (wParam & ~entry.ownFlag);
    return fx::Message{pressed ? entry.down : entry.up, wParam};
  }
  return std::nullopt;
}

// Both ends are inclusive, and a symbol's distance from first is added to firstKey: XK_F5 lies 4
// above XK_F1, giving 0x70 + 4 = 0x74.
struct KeyRange {
  KeySym first;
  KeySym last;
  unsigned firstKey;
};

// Ranges of key symbols that map onto consecutive virtual keys.
constexpr KeyRange kKeyRanges[] = {
    {XK_a, XK_z, 'A'},       {XK_A, XK_Z, 'A'},       {XK_0, XK_9, '0'},
    {XK_F1, XK_F24, 0x70},   {XK_Left, XK_Down, 0x25}, {XK_KP_0, XK_KP_9, 0x60},
};

struct KeyPair {
  KeySym symbol;
  unsigned key;
};

constexpr KeyPair kKeys[] = {
    {XK_BackSpace, 8},   {XK_Tab, 9},          {XK_Return, 13},     {XK_KP_Enter, 13},
    {XK_Escape, 27},     {XK_space, 32},       {XK_Prior, 0x21},    {XK_Next, 0x22},
    {XK_End, 0x23},      {XK_Home, 0x24},      {XK_Insert, 0x2D},   {XK_Delete, 0x2E},
    {XK_Shift_L, 0x10},  {XK_Shift_R, 0x10},   {XK_Control_L, 0x11}, {XK_Control_R, 0x11},
    {XK_Alt_L, 0x12},    {XK_Alt_R, 0x12},     {XK_Pause, 0x13},    {XK_Caps_Lock, 0x14},
    {XK_Super_L, 0x5B},  {XK_Super_R, 0x5C},   {XK_Menu, 0x5D},     {XK_Print, 0x2C},
};

}  // namespace

unsigned VirtualKeyFor(KeySym symbol) {
  for (const KeyRange& range : kKeyRanges) {
    if (symbol >= range.first && symbol <= range.last) {
      return range.firstKey + static_cast<unsigned>(symbol - range.first);
    }
  }
  for (const KeyPair& pair : kKeys) {
    if (pair.symbol == symbol) return pair.key;
  }
  return 0;
}

std::optional<fx::Message> TranslateEvent(const XEvent& event) {
  switch (event.type) {
    case KeyPress:
    case KeyRelease: {
      // XLookupKeysym takes a non-const pointer, hence the copy. Index 0 asks for the unshifted
      // symbol, so Shift does not change the key reported.
      XKeyEvent copy = event.xkey;
      const KeySym symbol = XLookupKeysym(&copy, 0);
      // A key without a virtual key still gives a message, with 0 as its key, so Peek notices the
      // press all the same.
      return fx::Message{event.type == KeyPress ? fx::msg::kKeyDown : fx::msg::kKeyUp, VirtualKeyFor(symbol)};
    }
    case ButtonPress:
      return TranslateButton(event.xbutton, true);
    case ButtonRelease:
      return TranslateButton(event.xbutton, false);
    case MotionNotify:
      return fx::Message{fx::msg::kMouseMove, MouseKeyState(event.xmotion.state)};
    case Expose:
    case GraphicsExpose:
      return fx::Message{fx::msg::kPaint, 0};
    case FocusIn:
      return fx::Message{fx::msg::kSetFocus, 0};
    case FocusOut:
      return fx::Message{fx::msg::kKillFocus, 0};
    default:
      return std::nullopt;
  }
}

namespace {
struct PeekRange {
  std::uint32_t first;
  std::uint32_t last;
  std::optional<fx::Message> found;
};

Bool MatchFirstInRange(Display*, XEvent* event, XPointer argument) {
  auto* range = reinterpret_cast<PeekRange*>(argument);
  // Once one is found the later events are passed over, so the oldest match in the queue wins.
  if (range->found) return False;
  const std::optional<fx::Message> message = TranslateEvent(*event);
  if (message && message->number >= range->first && message->number <= range->last) range->found = message;
  // Never a match: the scan sees every queued event and removes none.
  return False;
}
}  // namespace

std::optional<fx::Message> X11EventQueue::Peek(std::uint32_t first, std::uint32_t last) {
  // The answered prompt stands for a key still waiting: the transition hurries.
  if (m_promptAnswered && first <= fx::msg::kKeyDown && fx::msg::kKeyDown <= last) {
    // Nothing is used up: each Peek covering kKeyDown gets this until SetPromptAnswered(false).
    return fx::Message{fx::msg::kKeyDown, 0};
  }
  // QueuedAlready counts without reading the connection. ReadServer is tried only when that count
  // is 0, and it too holds back if the connection was looked at a moment ago.
  if (XEventsQueued(m_display, QueuedAlready) == 0 && !m_clock.ReadServer()) return std::nullopt;
  PeekRange range{first, last, std::nullopt};
  XEvent unused;
  XCheckIfEvent(m_display, &unused, MatchFirstInRange, reinterpret_cast<XPointer>(&range));
  return range.found;
}

void X11EventQueue::ProcessMessages() { Fl::check(); }

}  // namespace dalvane::x11
