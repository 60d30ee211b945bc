#include "saver/wayland/SeatInput.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

namespace dalvane::wayland {
namespace {

struct KeyPair {
  xkb_keysym_t symbol;
  unsigned key;
};

// The keys whose virtual-key numbers the engine or the prompt look at;
// letters and digits map as ranges below.
constexpr KeyPair kKeys[] = {
    {XKB_KEY_BackSpace, 8}, {XKB_KEY_Tab, 9},       {XKB_KEY_Return, 13}, {XKB_KEY_KP_Enter, 13},
    {XKB_KEY_Escape, 27},   {XKB_KEY_space, 32},    {XKB_KEY_Shift_L, 0x10}, {XKB_KEY_Shift_R, 0x10},
    {XKB_KEY_Control_L, 0x11}, {XKB_KEY_Control_R, 0x11}, {XKB_KEY_Alt_L, 0x12}, {XKB_KEY_Alt_R, 0x12},
};

// Both cases of a letter give the capital's number, so q and Q are both 'A' + 16 = 81. A symbol
// outside the ranges and the table gives 0, as does the empty keysym of a key read without a
// keymap.
unsigned VirtualKey(xkb_keysym_t symbol) {
  if (symbol >= XKB_KEY_a && symbol <= XKB_KEY_z) return 'A' + (symbol - XKB_KEY_a);
  if (symbol >= XKB_KEY_A && symbol <= XKB_KEY_Z) return 'A' + (symbol - XKB_KEY_A);
  if (symbol >= XKB_KEY_0 && symbol <= XKB_KEY_9) return '0' + (symbol - XKB_KEY_0);
  for (const KeyPair& pair : kKeys) {
    if (pair.symbol == symbol) return pair.key;
  }
  return 0;
}

// Only the press is listed: OnButton takes the release's message number as the press's plus one,
// so a new entry must keep to that.
struct ButtonMessages {
  uint32_t button;
  std::uint32_t down;
  std::uintptr_t flag;
};

constexpr ButtonMessages kButtons[] = {
    {BTN_LEFT, fx::msg::kLeftButtonDown, fx::mk::kLeftButton},
    {BTN_RIGHT, fx::msg::kRightButtonDown, fx::mk::kRightButton},
    {BTN_MIDDLE, fx::msg::kMiddleButtonDown, fx::mk::kMiddleButton},
};

}  // namespace

// The listener gets this object's address, so the object must stay where it is while the seat
// lives. The devices are taken later, when the capabilities arrive.
SeatInput::SeatInput(wl_seat* seat, std::uint32_t name, xkb_context* context, Sink& sink)
    : m_seat(seat), m_name(name), m_context(context), m_sink(sink) {
  static const wl_seat_listener kListener{OnCapabilities, OnSeatName};
  wl_seat_add_listener(seat, &kListener, this);
}

// The devices go before the seat they came from. Release tells the compositor, but only newer
// versions of the interface know it; plain destroy drops just the client's side.
SeatInput::~SeatInput() {
  TakeKeyboard(false);
  TakePointer(false);
  if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(m_seat)) >= WL_SEAT_RELEASE_SINCE_VERSION) {
    wl_seat_release(m_seat);
  } else {
    wl_seat_destroy(m_seat);
  }
}

// Each event carries the full set of capabilities, so a missing bit means the device is gone.
// Repeating the same set changes nothing, as both methods compare it with what they hold.
void SeatInput::OnCapabilities(void* data, wl_seat*, uint32_t capabilities) {
  auto* self = static_cast<SeatInput*>(data);
  self->TakeKeyboard((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0);
  self->TakePointer((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0);
}

void SeatInput::OnSeatName(void*, wl_seat*, const char*) {}

void SeatInput::TakeKeyboard(bool has) {
  if (has && m_keyboard == nullptr) {
    static const wl_keyboard_listener kListener{OnKeymap, OnKeyboardEnter, OnKeyboardLeave,
                                                OnKey,    OnModifiers,     OnRepeatInfo};
    m_keyboard = wl_seat_get_keyboard(m_seat);
    wl_keyboard_add_listener(m_keyboard, &kListener, this);
  } else if (!has && m_keyboard != nullptr) {
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(m_keyboard)) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
      wl_keyboard_release(m_keyboard);
    } else {
      wl_keyboard_destroy(m_keyboard);
    }
    m_keyboard = nullptr;
    // The next keyboard brings its own keymap; until then keys go without symbol and text.
    DropKeymap();
  }
}

void SeatInput::TakePointer(bool has) {
  if (has && m_pointer == nullptr) {
    // The seat is bound at version 7 at most, so no high-resolution wheel steps come.
    static const wl_pointer_listener kListener{OnPointerEnter, OnPointerLeave, OnMotion,     OnButton,
                                               OnAxis,         OnPointerFrame, OnAxisSource, OnAxisStop,
                                               OnAxisDiscrete, nullptr};
    m_pointer = wl_seat_get_pointer(m_seat);
    wl_pointer_add_listener(m_pointer, &kListener, this);
  } else if (!has && m_pointer != nullptr) {
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(m_pointer)) >= WL_POINTER_RELEASE_SINCE_VERSION) {
      wl_pointer_release(m_pointer);
    } else {
      wl_pointer_destroy(m_pointer);
    }
    m_pointer = nullptr;
    m_pointerSurface = nullptr;
    // A pointer that is gone sends no releases, so its buttons would otherwise stay down in later
    // messages.
    m_buttons = 0;
  }
}

void SeatInput::DropKeymap() {
  if (m_state != nullptr) xkb_state_unref(m_state);
  if (m_keymap != nullptr) xkb_keymap_unref(m_keymap);
  m_state = nullptr;
  m_keymap = nullptr;
}

// Each keymap replaces the one before, together with its modifier state. An unknown format or a
// failed mapping or compilation leaves both null, which OnKey allows for.
void SeatInput::OnKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
  auto* self = static_cast<SeatInput*>(data);
  self->DropKeymap();
  if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (text != MAP_FAILED) {
      // The text ends with its terminating zero, counted in the size.
      self->m_keymap = xkb_keymap_new_from_buffer(self->m_context, static_cast<const char*>(text), size - 1,
                                                  XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
      munmap(text, size);
    }
    if (self->m_keymap != nullptr) self->m_state = xkb_state_new(self->m_keymap);
  }
  // The descriptor is the client's to close, whether or not the keymap was used.
  close(fd);
}

// Keys already down when the show takes the keyboard are no new presses.
void SeatInput::OnKeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}

void SeatInput::OnKeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}

void SeatInput::OnKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
  auto* self = static_cast<SeatInput*>(data);
  const bool down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
  InputEvent event;
  event.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  // Without a keymap a key is still a key: it ends the show all the same.
  if (self->m_state != nullptr) {
    const xkb_keycode_t code = key + 8;  // evdev codes sit 8 below X's
    event.keysym = xkb_state_key_get_one_sym(self->m_state, code);
    if (down) {
      char text[16] = {};
      xkb_state_key_get_utf8(self->m_state, code, text, sizeof text);
      if (self->m_compose == nullptr) self->m_compose = std::make_unique<KeyCompose>(self->m_context);
      KeyCompose::Key composed = self->m_compose->Pressed(event.keysym, text);
      event.keysym = composed.keysym;
      event.text = std::move(composed.text);
    }
  }
  event.message = {down ? fx::msg::kKeyDown : fx::msg::kKeyUp, VirtualKey(event.keysym)};
  self->m_sink.Input(std::move(event));
}

void SeatInput::OnModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                            uint32_t group) {
  auto* self = static_cast<SeatInput*>(data);
  // The compositor has already worked out the modifiers, so OnKey never updates the state itself.
  // The protocol sends a single layout group, which goes in as the locked layout with the other
  // two left at 0.
  if (self->m_state != nullptr) xkb_state_update_mask(self->m_state, depressed, latched, locked, 0, 0, group);
}

// Held keys are not repeated here: one press gives one KeyDown, BackSpace in the prompt included.
void SeatInput::OnRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}

void SeatInput::OnPointerEnter(void* data, wl_pointer* pointer, uint32_t serial, wl_surface* surface, int32_t x,
                               int32_t y) {
  auto* self = static_cast<SeatInput*>(data);
  // No cursor over the show.
  wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
  self->m_pointerSurface = surface;
  self->Moved(x, y);
}

void SeatInput::OnPointerLeave(void* data, wl_pointer*, uint32_t, wl_surface*) {
  static_cast<SeatInput*>(data)->m_pointerSurface = nullptr;
}

void SeatInput::OnMotion(void* data, wl_pointer*, uint32_t, int32_t x, int32_t y) {
  static_cast<SeatInput*>(data)->Moved(x, y);
}

// Coordinates come relative to the surface, in 1/256 of a logical pixel. With an origin of 1920,
// an x of 2688 is 10.5, cut to 10, and gives 1930. A surface the sink has no origin for yields no
// event and leaves m_pointerAt as it was.
void SeatInput::Moved(int32_t x, int32_t y) {
  const std::optional<fx::Point> origin = m_sink.SurfaceOrigin(m_pointerSurface);
  if (!origin) return;
  const fx::Point at{origin->x + wl_fixed_to_int(x), origin->y + wl_fixed_to_int(y)};
  m_pointerAt = at;
  InputEvent event;
  event.kind = InputEvent::Kind::Move;
  event.message = {fx::msg::kMouseMove, m_buttons};
  event.position = at;
  m_sink.Input(std::move(event));
}

void SeatInput::OnButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state) {
  auto* self = static_cast<SeatInput*>(data);
  const bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
  InputEvent event;
  event.kind = down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
  // Buttons past the three the engine names (side buttons) still press.
  event.message = {down ? fx::msg::kLeftButtonDown : fx::msg::kLeftButtonDown + 1, 0};
  for (const ButtonMessages& entry : kButtons) {
    if (entry.button != button) continue;
    // Updated before wParam is filled, so a press carries its own flag and a release no longer
    // does. A button outside the table leaves m_buttons alone and keeps the left button's message.
    self->m_buttons = down ? (self->m_buttons | entry.flag) : (self->m_buttons & ~entry.flag);
    event.message.number = down ? entry.down : entry.down + 1;
  }
  event.message.wParam = self->m_buttons;
  self->m_sink.Input(std::move(event));
}

// Axis and distance are dropped: the event says only that the wheel turned. Scrolling both ways at
// once gives two events.
void SeatInput::OnAxis(void* data, wl_pointer*, uint32_t, uint32_t, int32_t) {
  auto* self = static_cast<SeatInput*>(data);
  InputEvent event;
  event.kind = InputEvent::Kind::Wheel;
  event.message = {fx::msg::kMouseWheel, self->m_buttons};
  self->m_sink.Input(std::move(event));
}

// These stay although they do nothing: libwayland calls through the listener table and aborts on a
// null entry for an event that arrives.
void SeatInput::OnPointerFrame(void*, wl_pointer*) {}
void SeatInput::OnAxisSource(void*, wl_pointer*, uint32_t) {}
void SeatInput::OnAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void SeatInput::OnAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}

}  // namespace dalvane::wayland
