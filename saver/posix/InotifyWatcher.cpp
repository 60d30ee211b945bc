#include "saver/posix/InotifyWatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace dalvane::posix {
namespace {

using core::FolderChange;

// Files count once written and closed (a picture still being copied is not
// one yet), or moved in whole; folders as soon as they are made.
constexpr std::uint32_t kEvents =
    IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;

bool IsLink(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

InotifyWatcher::InotifyWatcher()
    : m_queue(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), m_wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

InotifyWatcher::~InotifyWatcher() {
  if (m_queue >= 0) ::close(m_queue);
  if (m_wake >= 0) ::close(m_wake);
}

bool InotifyWatcher::Watch(const std::filesystem::path& folder) {
  if (m_queue < 0) return false;
  const int watch = ::inotify_add_watch(m_queue, folder.c_str(), kEvents);
  if (watch < 0) {
    // Only the limit makes the library look over the tree instead; a folder
    // that cannot be watched otherwise cannot be listed either.
    return errno != ENOSPC && errno != ENOMEM;
  }
  const std::lock_guard lock(m_mutex);
  m_folders[watch] = folder;
  return true;
}

void InotifyWatcher::Interrupt() {
  if (m_wake < 0) return;
  const std::uint64_t one = 1;
  (void)!::write(m_wake, &one, sizeof one);
}

std::vector<FolderChange> InotifyWatcher::Wait(std::chrono::milliseconds limit) {
  if (m_queue < 0) return {};
  pollfd waits[2] = {{m_queue, POLLIN, 0}, {m_wake, POLLIN, 0}};
  const int timeout = static_cast<int>(std::min<std::chrono::milliseconds::rep>(limit.count(), 1 << 30));
  if (::poll(waits, m_wake >= 0 ? 2 : 1, timeout) <= 0) return {};
  if ((waits[1].revents & POLLIN) != 0) return {};  // interrupted: the wake stays set for later waits
  return ReadChanges();
}

std::vector<FolderChange> InotifyWatcher::ReadChanges() {
  alignas(inotify_event) char buffer[64 * 1024];
  const ssize_t length = ::read(m_queue, buffer, sizeof buffer);
  std::vector<FolderChange> changes;
  if (length <= 0) return changes;
  const std::lock_guard lock(m_mutex);
  // The last move out: its cookie, and its place among the changes.
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::uint32_t movedOutCookie = 0;
  std::size_t movedOutAt = kNone;
  for (ssize_t at = 0; at < length;) {
    const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    if ((event->mask & IN_Q_OVERFLOW) != 0) {
      changes.push_back(FolderChange{});
      continue;
    }
    const auto folder = m_folders.find(event->wd);
    if ((event->mask & IN_IGNORED) != 0 && folder != m_folders.end()) m_folders.erase(folder);
    if (folder == m_folders.end() || event->len == 0) continue;
    const std::filesystem::path path = folder->second / event->name;
    const bool isFolder = (event->mask & IN_ISDIR) != 0;
    if ((event->mask & IN_MOVED_FROM) != 0) {
      movedOutCookie = event->cookie;
      movedOutAt = changes.size();
      changes.push_back(FolderChange{FolderChange::Kind::Removed, path, {}, isFolder});
    } else if ((event->mask & IN_MOVED_TO) != 0 && movedOutAt != kNone && movedOutCookie == event->cookie) {
      FolderChange& rename = changes[movedOutAt];
      rename.kind = FolderChange::Kind::Renamed;
      rename.newPath = path;
      if (isFolder) FolderRenamed(rename.path, path);
      movedOutAt = kNone;
    } else if ((event->mask & (IN_MOVED_TO | IN_CLOSE_WRITE)) != 0 ||
               ((event->mask & IN_CREATE) != 0 && (isFolder || IsLink(path)))) {
      changes.push_back(FolderChange{FolderChange::Kind::Added, path, {}, isFolder});
    } else if ((event->mask & IN_DELETE) != 0) {
      changes.push_back(FolderChange{FolderChange::Kind::Removed, path, {}, isFolder});
    }
  }
  return changes;
}

// The folders watched under a moved folder keep their watches; their paths
// follow it.
void InotifyWatcher::FolderRenamed(const std::filesystem::path& from, const std::filesystem::path& to) {
  for (auto& [watch, folder] : m_folders) {
    const auto [end, ignored] = std::mismatch(from.begin(), from.end(), folder.begin(), folder.end());
    if (end != from.end()) continue;
    const std::filesystem::path below = folder.lexically_relative(from);
    folder = below == "." ? to : to / below;
  }
}

}  // namespace dalvane::posix
