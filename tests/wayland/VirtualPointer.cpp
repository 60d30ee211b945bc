// dalvane-test-pointer: moves and clicks a pointer of its own on the Wayland
// compositor (zwlr_virtual_pointer_v1), for the end-to-end tests.
//
// Usage: dalvane-test-pointer [-s MS] STEP...
//   STEP: move DX DY | click [BUTTON] | wait MS      (BUTTON: evdev code, 272 = left)
// -s MS waits first: the compositor adds the new pointer to the seat, and
// the clients take it, before any step.
#include <linux/input-event-codes.h>
#include <time.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

// Binds a seat and the pointer manager through the registry callbacks, which fill one Globals,
// creates a pointer and then walks the arguments once, sending each step's requests. It exits with
// 0 when the steps are done, 1 without a compositor or manager, 2 on wrong usage. Steps are parsed
// as they run, so a bad word late in the list ends the program after the earlier steps took
// effect.
struct Globals {
  wl_seat* seat = nullptr;
  zwlr_virtual_pointer_manager_v1* manager = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* globals = static_cast<Globals*>(data);
  // The first seat announced is kept and later ones are passed over.
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr) {
    globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  }
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

// Event time from the monotonic clock, cut to 32 bits, so it wraps after about 49.7 days: 12 s and
// 345678901 ns give 12345.
uint32_t Milliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

void Sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

int Usage() {
  std::fputs("usage: dalvane-test-pointer [-s MS] (move DX DY | click [BUTTON] | wait MS)...\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  int pause = 0;
  if (argc > 2 && std::strcmp(argv[1], "-s") == 0) {
    pause = std::atoi(argv[2]);
    first = 3;
  }
  if (first >= argc) return Usage();
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fputs("dalvane-test-pointer: no Wayland compositor\n", stderr);
    return 1;
  }
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  static const wl_registry_listener kListener{OnGlobal, OnGlobalRemove};
  wl_registry_add_listener(registry, &kListener, &globals);
  // Globals arrive as events, so this roundtrip must come before the manager is checked: it
  // returns once OnGlobal has run for those the compositor announced.
  wl_display_roundtrip(display);
  if (globals.manager == nullptr) {
    std::fputs("dalvane-test-pointer: the compositor has no virtual pointers\n", stderr);
    return 1;
  }
  zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
  wl_display_roundtrip(display);
  Sleep(pause);
  for (int i = first; i < argc; ++i) {
    const std::string step = argv[i];
    if (step == "move" && i + 2 < argc) {
      zwlr_virtual_pointer_v1_motion(pointer, Milliseconds(), wl_fixed_from_int(std::atoi(argv[i + 1])),
                                     wl_fixed_from_int(std::atoi(argv[i + 2])));
      i += 2;
    } else if (step == "click") {
      uint32_t button = BTN_LEFT;
      // atoi gives 0 for a word, so in "click move 5 0" the left button is used and "move" stays
      // the next step; a number above 0 is consumed here.
      if (i + 1 < argc && std::atoi(argv[i + 1]) > 0) button = static_cast<uint32_t>(std::atoi(argv[++i]));
      zwlr_virtual_pointer_v1_button(pointer, Milliseconds(), button, WL_POINTER_BUTTON_STATE_PRESSED);
      // Ends the press as a group of events of its own; the release gets its frame below the
      // branches.
      zwlr_virtual_pointer_v1_frame(pointer);
      zwlr_virtual_pointer_v1_button(pointer, Milliseconds(), button, WL_POINTER_BUTTON_STATE_RELEASED);
    } else if (step == "wait" && i + 1 < argc) {
      wl_display_roundtrip(display);
      Sleep(std::atoi(argv[++i]));
      // Nothing was sent to the pointer, so the closing frame is skipped.
      continue;
    } else {
      return Usage();
    }
    zwlr_virtual_pointer_v1_frame(pointer);
    wl_display_roundtrip(display);
  }
  zwlr_virtual_pointer_v1_destroy(pointer);
  zwlr_virtual_pointer_manager_v1_destroy(globals.manager);
  if (globals.seat != nullptr) wl_seat_destroy(globals.seat);
  wl_registry_destroy(registry);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
