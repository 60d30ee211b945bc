// dalvane-tool settings FILE: the settings as the dialog would load them.
#include <cstdio>

#include "Commands.h"
#include "saver/core/settings/AtomicFileStore.h"
#include "saver/core/settings/Settings.h"

namespace dalvane::tool {

int RunSettings(Args args) {
  if (args.size() != 1) {
    std::fputs("usage: dalvane-tool settings FILE\n", stderr);
    return 2;
  }
  core::AtomicFileStore store(args[0]);
  if (store.Load().status == core::LoadStatus::Unreadable) {
    // The dialog would silently use the defaults; a developer wants to know.
    std::fprintf(stderr, "dalvane-tool: cannot read %s; showing the defaults\n", args[0]);
  }
  core::DialogModel dialog;
  core::LoadSettings(dialog, core::IniFile(store, std::string(core::kSettingsFileName)));
  std::printf("Delay=%d\n", dialog.spnSpeed.Value());
  std::printf("Effects=%s\n", dialog.TrackEffect().checked ? "True" : "False");
  std::printf("Speed=%d\n", dialog.TrackSpeed().Position());
  std::printf("SpeedLabel=%s\n", dialog.TrackLabel().c_str());
  std::printf("ImageDir=%s\n", dialog.imageDir.c_str());
  return 0;
}

}  // namespace dalvane::tool
