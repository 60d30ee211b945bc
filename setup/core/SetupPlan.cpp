// The order of the install and web steps.
#include "setup/core/SetupPlan.h"

namespace dalvane::setup {
namespace {

constexpr std::string_view kSaverFileName = "Dalvane Lite.scr";

void Install(SetupSystem& system) {
  // A saver that cannot be found leaves the previous entry in place, but the
  // user still gets screen saving and the settings to pick another one.
  if (const std::optional<std::string> saver = system.FindInstalledSaver()) {
    system.RegisterSaver(*saver);
  }
  system.SwitchScreenSavingOn();
  system.OpenSaverSettings();
}

}  // namespace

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
