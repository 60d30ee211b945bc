/*
 * Builds the members in the order the header declares them, which the settings file relies on: it
 * is made from m_settingsPath, so the path must stay declared before it.
 */
#include "saver/posix/LinuxProgramParts.h"

#include <unistd.h>

#include "resources/Resources.h"
#include "saver/core/pictures/FilePictureSource.h"
#include "saver/posix/InotifyWatcher.h"
#include "saver/posix/PixmanViews.h"
#include "saver/posix/SettingsLocation.h"

namespace dalvane::posix {

LinuxProgramParts::LinuxProgramParts()
    : m_guard(std::make_unique<InstanceLock>(FindLockFile(getuid(), ProgramLockPlaces()))),
      m_settingsPath(SettingsFilePath()),
      m_settingsFile(SettingsFileAt(m_settingsPath)),
      m_session([] {
        // The watcher goes in as a factory: each call makes a new InotifyWatcher, and none is made
        // here.
        core::ShowSessionSetup setup{std::make_unique<core::FilePictureSource>(resources::ClosingJpeg()), '/',
                                     StateFolderPath(), [] { return std::make_shared<InotifyWatcher>(); }};
        setup.drawView = DrawViewWithPixman;
        return setup;
      }()) {}

LinuxProgramParts::~LinuxProgramParts() = default;

}  // namespace dalvane::posix
