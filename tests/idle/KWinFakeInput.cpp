// dalvane-test-kwin-input: one key press and release, or a pointer move, on
// KWin through its fake-input protocol, for the tests' KWin, which has no
// input devices of its own. KWin lets only a program that a desktop file
// names with X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input bind it; the
// test writes that file.
// Usage: dalvane-test-kwin-input key KEYCODE | move DX DY
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fake-input-client-protocol.h"

namespace {

org_kde_kwin_fake_input* g_input = nullptr;

void OnGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
    g_input = static_cast<org_kde_kwin_fake_input*>(wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
  }
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string what = argv[1];
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return 1;
  static const wl_registry_listener kListener{OnGlobal, OnGlobalRemove};
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kListener, nullptr);
  wl_display_roundtrip(display);
  if (g_input == nullptr) {
    std::fprintf(stderr, "no org_kde_kwin_fake_input for this program (is its desktop file there?)\n");
    return 1;
  }
  org_kde_kwin_fake_input_authenticate(g_input, "Dalvane tests", "input for the idle start's tests");
  if (what == "key") {
    const auto key = static_cast<uint32_t>(std::atoi(argv[2]));
    org_kde_kwin_fake_input_keyboard_key(g_input, key, 1);
    wl_display_roundtrip(display);
    org_kde_kwin_fake_input_keyboard_key(g_input, key, 0);
  } else if (what == "move" && argc >= 4) {
    org_kde_kwin_fake_input_pointer_motion(g_input, wl_fixed_from_int(std::atoi(argv[2])),
                                           wl_fixed_from_int(std::atoi(argv[3])));
  } else {
    return 2;
  }
  wl_display_roundtrip(display);
  // Everything given back, so that the sanitizer build's leak check ends it with 0.
  org_kde_kwin_fake_input_destroy(g_input);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return 0;
}
