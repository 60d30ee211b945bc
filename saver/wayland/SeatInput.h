// One seat's keyboard and pointer, taken and let go as the seat gains and
// loses them: a virtual keyboard comes and goes with each program that types.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "saver/wayland/InputEvent.h"
#include "saver/wayland/KeyCompose.h"

struct wl_seat;
struct wl_keyboard;
struct wl_pointer;
struct wl_surface;
struct wl_array;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace dalvane::wayland {

class SeatInput {
 public:
  struct Sink {
    virtual ~Sink() = default;
    virtual void Input(InputEvent event) = 0;
    // Where one of the show's surfaces lies on the desktop (logical pixels).
    virtual std::optional<fx::Point> SurfaceOrigin(wl_surface* surface) const = 0;
  };

  SeatInput(wl_seat* seat, std::uint32_t name, xkb_context* context, Sink& sink);
  ~SeatInput();
  SeatInput(const SeatInput&) = delete;
  SeatInput& operator=(const SeatInput&) = delete;

  std::uint32_t Name() const { return m_name; }
  // The pointer's last place on the desktop, once it has been over the show.
  std::optional<fx::Point> PointerAt() const { return m_pointerAt; }

 private:
  static void OnCapabilities(void*, wl_seat*, uint32_t capabilities);
  static void OnSeatName(void*, wl_seat*, const char*);
  static void OnKeymap(void*, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size);
  static void OnKeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*);
  static void OnKeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*);
  static void OnKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state);
  static void OnModifiers(void*, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                          uint32_t group);
  static void OnRepeatInfo(void*, wl_keyboard*, int32_t, int32_t);
  static void OnPointerEnter(void*, wl_pointer*, uint32_t serial, wl_surface*, int32_t x, int32_t y);
  static void OnPointerLeave(void*, wl_pointer*, uint32_t, wl_surface*);
  static void OnMotion(void*, wl_pointer*, uint32_t, int32_t x, int32_t y);
  static void OnButton(void*, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state);
  static void OnAxis(void*, wl_pointer*, uint32_t, uint32_t, int32_t);
  static void OnPointerFrame(void*, wl_pointer*);
  static void OnAxisSource(void*, wl_pointer*, uint32_t);
  static void OnAxisStop(void*, wl_pointer*, uint32_t, uint32_t);
  static void OnAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t);
  void TakeKeyboard(bool has);
  void TakePointer(bool has);
  void Moved(int32_t x, int32_t y);
  void DropKeymap();

  wl_seat* m_seat;
  std::uint32_t m_name;
  xkb_context* m_context;
  Sink& m_sink;
  wl_keyboard* m_keyboard = nullptr;
  wl_pointer* m_pointer = nullptr;
  xkb_keymap* m_keymap = nullptr;
  xkb_state* m_state = nullptr;
  // Read at the first key: the show that a key ends never needs it.
  std::unique_ptr<KeyCompose> m_compose;
  wl_surface* m_pointerSurface = nullptr;
  std::optional<fx::Point> m_pointerAt;
  std::uintptr_t m_buttons = 0;  // the engine's button flags held down
};

}  // namespace dalvane::wayland
