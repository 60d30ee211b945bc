#include "saver/posix/InotifyWatcher.h"

#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <map>
#include <string_view>

namespace dalvane::posix {
namespace {

using core::FolderChange;

// Files count once written and closed (a picture still being copied is not
// one yet), or moved in whole; folders as soon as they are made. A watched
// folder that goes itself says so too (unmounts and the end of a watch
// come unasked).
constexpr std::uint32_t kEvents = IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                  IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// A move out whose move in has not come yet is waited for this long and for
// at most this many more reads: the kernel queues the two together, but a
// read may end between them.
constexpr int kMoveWaitMs = 5;
constexpr int kMoveWaitReads = 8;

bool IsLink(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool IsUnder(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const auto [end, ignored] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return end == folder.end();
}

bool HasUnpairedMoveOut(std::span<const InotifyEvent> events) {
  const std::vector<PairedEvent> paired = PairMoves(events);
  return std::any_of(paired.begin(), paired.end(), [](const PairedEvent& event) {
    return (event.event.mask & IN_MOVED_FROM) != 0 && !event.movedTo;
  });
}

std::size_t ReadNumber(const char* path) {
  std::ifstream in(path);
  std::size_t value = 0;
  return in >> value ? value : 0;
}

// The inotify watches the user's programs hold now, from each of their
// inotify descriptors' fdinfo.
std::size_t WatchesInUse() {
  std::size_t count = 0;
  DIR* processes = ::opendir("/proc");
  if (processes == nullptr) return 0;
  const uid_t user = ::getuid();
  for (dirent* process = ::readdir(processes); process != nullptr; process = ::readdir(processes)) {
    if (process->d_name[0] < '0' || process->d_name[0] > '9') continue;
    const std::string base = std::string("/proc/") + process->d_name;
    struct stat owner {};
    if (::stat(base.c_str(), &owner) != 0 || owner.st_uid != user) continue;
    DIR* fds = ::opendir((base + "/fd").c_str());
    if (fds == nullptr) continue;
    for (dirent* fd = ::readdir(fds); fd != nullptr; fd = ::readdir(fds)) {
      char target[64];
      const ssize_t length = ::readlink((base + "/fd/" + fd->d_name).c_str(), target, sizeof target);
      if (length <= 0 || std::string_view(target, static_cast<std::size_t>(length)) != "anon_inode:inotify") continue;
      std::ifstream info(base + "/fdinfo/" + fd->d_name);
      for (std::string line; std::getline(info, line);) count += line.starts_with("inotify wd:") ? 1 : 0;
    }
    ::closedir(fds);
  }
  ::closedir(processes);
  return count;
}

}  // namespace

std::vector<PairedEvent> PairMoves(std::span<const InotifyEvent> events) {
  std::vector<PairedEvent> paired;
  std::map<std::uint32_t, std::size_t> movedOut;  // cookie -> its place in `paired`
  for (const InotifyEvent& event : events) {
    if ((event.mask & IN_MOVED_TO) != 0) {
      const auto from = movedOut.find(event.cookie);
      if (from != movedOut.end()) {
        paired[from->second].movedTo = event;
        movedOut.erase(from);
        continue;
      }
    }
    if ((event.mask & IN_MOVED_FROM) != 0) movedOut[event.cookie] = paired.size();
    paired.push_back({event, std::nullopt});
  }
  return paired;
}

std::size_t WatchShare(std::size_t userLimit, std::size_t inUse) {
  return userLimit > inUse ? (userLimit - inUse) / 2 : 0;
}

InotifyWatcher::InotifyWatcher(std::optional<std::size_t> share)
    : m_queue(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
      m_wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      m_share(share) {}

InotifyWatcher::~InotifyWatcher() {
  if (m_queue >= 0) ::close(m_queue);
  if (m_wake >= 0) ::close(m_wake);
}

void InotifyWatcher::Refused(const char* why) {
  if (m_refusalSaid) return;
  m_refusalSaid = true;
  std::fprintf(stderr,
               "dalvane: the library's folders are not all watched (%s, %zu watched); the library is looked over "
               "again now and then instead\n",
               why, m_folders.size());
}

bool InotifyWatcher::Watch(const std::filesystem::path& folder) {
  if (m_queue < 0) return false;
  const std::lock_guard lock(m_mutex);
  // Counted once, by the scanner thread that watches, never by the show's.
  if (!m_share) m_share = WatchShare(ReadNumber("/proc/sys/fs/inotify/max_user_watches"), WatchesInUse());
  if (m_folders.size() >= *m_share) {
    Refused("the library's share of the user's inotify watches is taken");
    return false;
  }
  const int watch = ::inotify_add_watch(m_queue, folder.c_str(), kEvents);
  if (watch < 0) {
    // Only the limit makes the library look over the tree instead; a folder
    // that cannot be watched otherwise cannot be listed either.
    if (errno != ENOSPC && errno != ENOMEM) return true;
    Refused("the user's inotify watches are all taken");
    return false;
  }
  if (!m_root) m_root = folder;
  m_folders[watch] = folder;
  return true;
}

void InotifyWatcher::Interrupt() {
  if (m_wake < 0) return;
  const std::uint64_t one = 1;
  (void)!::write(m_wake, &one, sizeof one);
}

std::optional<std::string> InotifyWatcher::Identity(const std::filesystem::path& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
}

std::vector<FolderChange> InotifyWatcher::Wait(std::chrono::milliseconds limit) {
  if (m_queue < 0) return {};
  pollfd waits[2] = {{m_queue, POLLIN, 0}, {m_wake, POLLIN, 0}};
  const int timeout = static_cast<int>(std::min<std::chrono::milliseconds::rep>(limit.count(), 1 << 30));
  if (::poll(waits, m_wake >= 0 ? 2 : 1, timeout) <= 0) return {};
  if ((waits[1].revents & POLLIN) != 0) return {};  // interrupted: the wake stays set for later waits
  std::vector<InotifyEvent> events = ReadEvents();
  for (int more = 0; more < kMoveWaitReads && HasUnpairedMoveOut(events); ++more) {
    pollfd queue{m_queue, POLLIN, 0};
    if (::poll(&queue, 1, kMoveWaitMs) <= 0) break;
    std::vector<InotifyEvent> next = ReadEvents();
    events.insert(events.end(), std::make_move_iterator(next.begin()), std::make_move_iterator(next.end()));
  }
  const std::vector<PairedEvent> paired = PairMoves(events);
  return Translate(paired);
}

std::vector<InotifyEvent> InotifyWatcher::ReadEvents() {
  alignas(inotify_event) char buffer[64 * 1024];
  const ssize_t length = ::read(m_queue, buffer, sizeof buffer);
  std::vector<InotifyEvent> events;
  for (ssize_t at = 0; at < length;) {
    const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    events.push_back({event->wd, event->mask, event->cookie, event->len > 0 ? std::string(event->name) : std::string()});
  }
  return events;
}

std::vector<FolderChange> InotifyWatcher::Translate(std::span<const PairedEvent> events) {
  const std::lock_guard lock(m_mutex);
  std::vector<FolderChange> changes;
  for (const PairedEvent& paired : events) {
    const InotifyEvent& event = paired.event;
    if ((event.mask & IN_Q_OVERFLOW) != 0) {
      changes.push_back(FolderChange{});
      continue;
    }
    const auto folder = m_folders.find(event.watch);
    if (folder == m_folders.end()) continue;
    const std::filesystem::path folderPath = folder->second;
    // The watched folder itself went: deleted, unmounted, or (the library
    // folder, which nothing above it watches) moved away.
    const bool gone = (event.mask & (IN_DELETE_SELF | IN_UNMOUNT)) != 0 ||
                      ((event.mask & IN_MOVE_SELF) != 0 && folderPath == m_root);
    if (gone) {
      changes.push_back(FolderChange{FolderChange::Kind::Gone, folderPath, {}, true});
      Forget(folderPath);
      continue;
    }
    if ((event.mask & IN_IGNORED) != 0) m_folders.erase(folder);
    if (event.name.empty()) continue;
    const std::filesystem::path path = folderPath / event.name;
    const bool isFolder = (event.mask & IN_ISDIR) != 0;
    if ((event.mask & IN_MOVED_FROM) != 0) {
      const auto to = paired.movedTo ? m_folders.find(paired.movedTo->watch) : m_folders.end();
      if (to != m_folders.end()) {
        const std::filesystem::path newPath = to->second / paired.movedTo->name;
        changes.push_back(FolderChange{FolderChange::Kind::Renamed, path, newPath, isFolder});
        if (isFolder) FolderRenamed(path, newPath);
      } else {
        // Moved out of the library: nothing under it is watched any more,
        // so its changes out there never come back as the library's.
        changes.push_back(FolderChange{FolderChange::Kind::Removed, path, {}, isFolder});
        if (isFolder) Forget(path);
      }
    } else if ((event.mask & (IN_MOVED_TO | IN_CLOSE_WRITE)) != 0 ||
               ((event.mask & IN_CREATE) != 0 && (isFolder || IsLink(path)))) {
      changes.push_back(FolderChange{FolderChange::Kind::Added, path, {}, isFolder});
    } else if ((event.mask & IN_DELETE) != 0) {
      changes.push_back(FolderChange{FolderChange::Kind::Removed, path, {}, isFolder});
    }
  }
  return changes;
}

// The folders watched under a moved folder keep their watches; their paths
// follow it.
void InotifyWatcher::FolderRenamed(const std::filesystem::path& from, const std::filesystem::path& to) {
  for (auto& [watch, folder] : m_folders) {
    if (!IsUnder(folder, from)) continue;
    const std::filesystem::path below = folder.lexically_relative(from);
    folder = below == "." ? to : to / below;
  }
}

void InotifyWatcher::Forget(const std::filesystem::path& folder) {
  for (auto it = m_folders.begin(); it != m_folders.end();) {
    if (IsUnder(it->second, folder)) {
      ::inotify_rm_watch(m_queue, it->first);
      it = m_folders.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace dalvane::posix
