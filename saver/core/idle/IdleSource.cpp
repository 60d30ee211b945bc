/*
 * Picks one idle service from what the probe reports, or gives the reason why none will do. The
 * tests run in order of preference, and the two callbacks are called only when the earlier tests
 * have not settled the choice.
 */
#include "saver/core/idle/IdleSource.h"

namespace dalvane::core {
namespace {

constexpr std::string_view kNoWaylandIdle =
    "this Wayland compositor offers no idle notification (ext_idle_notifier_v1 or org_kde_kwin_idle) and no GNOME "
    "idle monitor runs on the session bus; let the compositor's idle daemon start 'dalvane --wayland' instead";
constexpr std::string_view kXScreenSaverRuns =
    "an XScreenSaver daemon serves this display and starts the show itself (dalvane-setup /tx makes Dalvane Lite "
    "its saver); the idle start is not needed here";
constexpr std::string_view kNoSaverExtension =
    "the X server has no MIT-SCREEN-SAVER extension, so it cannot say when the session is idle";
constexpr std::string_view kNothingToWatch =
    "no Wayland compositor, GNOME idle monitor or X display to watch (is WAYLAND_DISPLAY or DISPLAY set?)";

}  // namespace

IdleSourceChoice ChooseIdleSource(const IdleSessionProbe& probe) {
  if (probe.waylandSession) {
    if (probe.idleNotifier) return {IdleSource::IdleNotifier, {}};
    if (probe.kdeIdle) return {IdleSource::KdeIdle, {}};
  }
  // An empty std::function throws when called, so a probe without this callback counts as having
  // no monitor.
  if (probe.mutterIdleMonitor && probe.mutterIdleMonitor()) return {IdleSource::MutterIdleMonitor, {}};
  // Returning here keeps a Wayland session from ever reaching the X server probe.
  if (probe.waylandSession) return {std::nullopt, kNoWaylandIdle};
  const XServerFacts x = probe.xServer ? probe.xServer() : XServerFacts{};
  if (!x.display) return {std::nullopt, kNothingToWatch};
  // Tested before the extension, so where a daemon runs and the extension is missing too, the
  // reason given is the daemon.
  if (x.xscreensaverDaemon) return {std::nullopt, kXScreenSaverRuns};
  if (!x.saverExtension) return {std::nullopt, kNoSaverExtension};
  return {IdleSource::XServerSaver, {}};
}

std::vector<std::string> ShowArguments(bool waylandSession) {
  if (waylandSession) return {"--wayland"};
  return {"/s", "--x11"};
}

}  // namespace dalvane::core
