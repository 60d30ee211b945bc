// X events seen in the Windows numbering the engine polls with.
#include <gtest/gtest.h>

// Our headers before Xlib's, whose macros (None, Below) would rewrite them.
#include "saver/x11/X11EventQueue.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace dalvane::x11 {
namespace {

TEST(X11EventQueue, VirtualKeys) {
  const std::pair<KeySym, unsigned> cases[] = {
      {XK_Return, 13}, {XK_KP_Enter, 13}, {XK_Escape, 27}, {XK_a, 'A'},   {XK_Z, 'Z'},
      {XK_5, '5'},     {XK_F1, 0x70},     {XK_F12, 0x7B},  {XK_Left, 0x25}, {XK_Down, 0x28},
      {XK_space, 32},  {XK_Shift_L, 0x10}, {XK_eacute, 0},
  };
  for (const auto& [symbol, key] : cases) EXPECT_EQ(VirtualKeyFor(symbol), key) << symbol;
}

XEvent Button(int type, unsigned button, unsigned state) {
  XEvent event{};
  event.type = type;
  event.xbutton.button = button;
  event.xbutton.state = state;
  return event;
}

TEST(X11EventQueue, MouseMessagesCarryTheButtonAndShiftState) {
  struct Case {
    XEvent event;
    std::uint32_t number;
    std::uintptr_t wParam;
  };
  XEvent motion{};
  motion.type = MotionNotify;
  motion.xmotion.state = Button1Mask | ShiftMask;
  XEvent still{};
  still.type = MotionNotify;
  const Case cases[] = {
      {Button(ButtonPress, Button1, 0), fx::msg::kLeftButtonDown, fx::mk::kLeftButton},
      // Shift held with the left button: 5, which the password prompt does not count as a plain click.
      {Button(ButtonPress, Button1, ShiftMask), fx::msg::kLeftButtonDown, fx::mk::kLeftButton | fx::mk::kShift},
      {Button(ButtonPress, Button3, 0), fx::msg::kRightButtonDown, fx::mk::kRightButton},
      {Button(ButtonPress, Button2, 0), fx::msg::kMiddleButtonDown, fx::mk::kMiddleButton},
      {Button(ButtonRelease, Button1, Button1Mask), fx::msg::kLeftButtonDown + 1, 0},
      {Button(ButtonPress, Button4, 0), fx::msg::kMouseWheel, 0},
      {motion, fx::msg::kMouseMove, fx::mk::kLeftButton | fx::mk::kShift},
      {still, fx::msg::kMouseMove, 0},
  };
  for (const Case& c : cases) {
    const std::optional<fx::Message> message = TranslateEvent(c.event);
    ASSERT_TRUE(message) << c.event.type;
    EXPECT_EQ(message->number, c.number);
    EXPECT_EQ(message->wParam, c.wParam);
  }
}

TEST(X11EventQueue, ExposeIsAPaintAndOthersAreNothing) {
  XEvent expose{};
  expose.type = Expose;
  EXPECT_EQ(TranslateEvent(expose)->number, fx::msg::kPaint);
  XEvent configure{};
  configure.type = ConfigureNotify;
  EXPECT_FALSE(TranslateEvent(configure));
  // Wheel release has no message of its own.
  EXPECT_FALSE(TranslateEvent(Button(ButtonRelease, Button5, 0)));
}

}  // namespace
}  // namespace dalvane::x11
