// The order of the install and web steps.
#include "setup/core/SetupPlan.h"

namespace dalvane::setup {
namespace {

constexpr std::string_view kSaverFileName = "Dalvane Lite.scr";

void Install(SetupSystem& system) {
  const std::optional<std::string> saver = system.FindInstalledSaver();
  const SaverHost host = system.Host();
  if (host == SaverHost::IdleStart) {
    // Without the saver there is nothing to start: no entry is left naming nothing.
    if (saver) system.EnableIdleStart(*saver);
    return;
  }
  // A saver that cannot be found leaves the previous entry in place, but the
  // user still gets screen saving and the settings to pick another one.
  if (saver) {
    system.RegisterSaver(*saver);
    // Debian's XScreenSaver starts its daemon at no login: without this the
    // saver would quietly stop after the next one.
    if (host == SaverHost::XScreenSaver) system.AddDaemonAutostart();
  }
  system.SwitchScreenSavingOn();
  system.OpenSaverSettings();
}

}  // namespace

SaverHost DecideSaverHost(const DesktopFacts& facts) {
  // Under Wayland, XScreenSaver's daemon sees only X clients' input (through
  // Xwayland): it would start the show while the user types.
  if (facts.waylandSession) return SaverHost::IdleStart;
  if (facts.xDisplay) return facts.xscreensaverInstalled ? SaverHost::XScreenSaver : SaverHost::IdleStart;
  return SaverHost::SystemSaver;
}

void RunSetup(SetupAction action, SetupSystem& system, std::string_view webAddress) {
  switch (action) {
    case SetupAction::Install:
      Install(system);
      return;
    case SetupAction::OpenWebSite:
      system.OpenAddress(std::string(webAddress));
      return;
    case SetupAction::Nothing:
      return;
  }
}

std::string InstallPathIn(std::string_view windowsDirectory) {
  std::string path(windowsDirectory);
  if (!path.empty() && path.back() != '\\') path += '\\';
  path += kSaverFileName;
  return path;
}

}  // namespace dalvane::setup
