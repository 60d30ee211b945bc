// dalvane-test-mutter-input: one key press and release, or a pointer move,
// on a headless mutter through its own remote-desktop service on the
// session bus, for the tests' mutter, which has no input devices. The
// session makes its virtual keyboard or pointer with the first event for it,
// which clients cannot hear yet: a first event (Shift pressed and let go, a
// move by nothing) makes the device, and the real one follows once clients
// have taken the device up.
// Usage: dalvane-test-mutter-input key KEYCODE | move DX DY
#include <systemd/sd-bus.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kService = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* kSessionInterface = "org.gnome.Mutter.RemoteDesktop.Session";

bool Call(sd_bus* bus, const char* path, const char* interface, const char* method, const char* types, auto... values) {
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  const int result = sd_bus_call_method(bus, kService, path, interface, method, &error, &reply, types, values...);
  if (result < 0) std::fprintf(stderr, "%s: %s\n", method, error.message != nullptr ? error.message : "failed");
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  return result >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string what = argv[1];
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) return 1;
  sd_bus_message* reply = nullptr;
  const char* path = nullptr;
  if (sd_bus_call_method(bus, kService, "/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop",
                         "CreateSession", nullptr, &reply, "") < 0 ||
      sd_bus_message_read(reply, "o", &path) < 0) {
    std::fprintf(stderr, "no remote-desktop session\n");
    return 1;
  }
  const std::string session = path;
  sd_bus_message_unref(reply);
  bool sent = Call(bus, session.c_str(), kSessionInterface, "Start", "");
  const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(500)); };
  if (what == "key") {
    const auto key = static_cast<std::uint32_t>(std::atoi(argv[2]));
    constexpr std::uint32_t kLeftShift = 42;
    sent = sent && Call(bus, session.c_str(), kSessionInterface, "NotifyKeyboardKeycode", "ub", kLeftShift, 1) &&
           Call(bus, session.c_str(), kSessionInterface, "NotifyKeyboardKeycode", "ub", kLeftShift, 0);
    settle();
    sent = sent && Call(bus, session.c_str(), kSessionInterface, "NotifyKeyboardKeycode", "ub", key, 1) &&
           Call(bus, session.c_str(), kSessionInterface, "NotifyKeyboardKeycode", "ub", key, 0);
  } else if (what == "move" && argc >= 4) {
    sent = sent && Call(bus, session.c_str(), kSessionInterface, "NotifyPointerMotionRelative", "dd", 0.0, 0.0);
    settle();
    sent = sent && Call(bus, session.c_str(), kSessionInterface, "NotifyPointerMotionRelative", "dd",
                        std::atof(argv[2]), std::atof(argv[3]));
  } else {
    return 2;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Call(bus, session.c_str(), kSessionInterface, "Stop", "");
  sd_bus_flush_close_unref(bus);
  return sent ? 0 : 1;
}
