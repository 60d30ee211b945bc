/*
 * Turns inotify events into one answer: may the settings file have changed? The constructor opens
 * a non-blocking descriptor and places the first watch. Once the descriptor is readable, Changed
 * drains the queue and, if the folder appeared or went, places the watch again. At most one of the
 * two watches is held, and -1 marks one not held.
 */
#include "saver/idle/SettingsWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>

namespace dalvane::idle {

SettingsWatch::SettingsWatch(std::optional<std::filesystem::path> file) : m_file(std::move(file)) {
  // The descriptor stays -1, which poll skips, so the caller needs no special case.
  if (!m_file) return;
  m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  WatchFolderOrItsParent();
}

SettingsWatch::~SettingsWatch() {
  if (m_fd >= 0) close(m_fd);
}

// The file is replaced whole (a temporary file renamed over it), so its
// folder is watched. A folder not made yet is waited for in its parent.
void SettingsWatch::WatchFolderOrItsParent() {
  if (m_fd < 0) return;
  const std::filesystem::path folder = m_file->parent_path();
  m_folderWatch = inotify_add_watch(m_fd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF);
  if (m_folderWatch >= 0) {
    if (m_parentWatch >= 0) inotify_rm_watch(m_fd, m_parentWatch);
    m_parentWatch = -1;
  } else if (m_parentWatch < 0) {
    m_parentWatch = inotify_add_watch(m_fd, folder.parent_path().c_str(), IN_CREATE | IN_MOVED_TO);
  }
}

bool SettingsWatch::Changed() {
  bool changed = false;
  bool folderCame = false;
  alignas(inotify_event) std::array<char, 4096> buffer{};
  ssize_t length = 0;
  while ((length = read(m_fd, buffer.data(), buffer.size())) > 0) {
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
      const std::string name = event->len > 0 ? event->name : "";
      if (event->wd == m_folderWatch && name == m_file->filename().string()) changed = true;
      if (event->wd == m_folderWatch && (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) != 0) {
        m_folderWatch = -1;
        folderCame = true;  // gone: watch for it again from its parent
      }
      if (event->wd == m_parentWatch && name == m_file->parent_path().filename().string()) folderCame = true;
      // Records vary in length: a 16-byte header with a len of 16 moves on by 32.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  if (folderCame) {
    WatchFolderOrItsParent();
    // A file saved before the new folder watch was in place sent no event, so a change is assumed.
    changed = true;
  }
  return changed;
}

}  // namespace dalvane::idle
