// What both Linux programs of the saver, the X11 one and the Wayland one,
// start from, made once: the user's instance lock, the settings file, and
// the show session over the shipped pictures and the photo library, whose
// rounds are kept in the user's state folder and whose folder is followed
// through inotify.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "saver/core/session/ShowSession.h"
#include "saver/core/settings/TextStore.h"
#include "saver/posix/InstanceLock.h"

namespace dalvane::posix {

class LinuxProgramParts {
 protected:
  LinuxProgramParts();
  ~LinuxProgramParts();

  std::unique_ptr<InstanceLock> m_guard;
  std::optional<std::filesystem::path> m_settingsPath;
  std::unique_ptr<core::TextStore> m_settingsFile;
  core::ShowSession m_session;
};

}  // namespace dalvane::posix
