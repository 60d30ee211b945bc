/*
 * Builds the picture feed from the given settings and a set of services: the state folder, a seed
 * and a new inotify watcher for each call, all moved into the feed.
 */
#include "saver/posix/PhotoLibrary.h"

#include "saver/core/show/ShowSession.h"
#include "saver/core/library/LibraryFeed.h"
#include "saver/posix/InotifyWatcher.h"
#include "saver/posix/SettingsLocation.h"

namespace dalvane::posix {

std::unique_ptr<core::PictureFeed> MakeLibrary(const core::LibrarySettings& settings) {
  core::LibraryServices services;
  services.stateFolder = StateFolderPath();
  services.watcher = std::make_shared<InotifyWatcher>();
  services.seed = core::ClockSeed();
  return std::make_unique<core::LibraryFeed>(settings, std::move(services));
}

}  // namespace dalvane::posix
