#include "setup/core/AutostartEntries.h"

#include <optional>

namespace dalvane::setup {
namespace {

// The value of a key of the [Desktop Entry] group, as the entry's own lines give it.
std::optional<std::string_view> ValueOf(std::string_view entry, std::string_view key) {
  bool inGroup = false;
  while (!entry.empty()) {
    const std::size_t end = entry.find('\n');
    std::string_view line = entry.substr(0, end);
    entry = end == std::string_view::npos ? std::string_view() : entry.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with('[')) {
      inGroup = line == "[Desktop Entry]";
    } else if (inGroup && line.starts_with(key) && line.substr(key.size()).starts_with('=')) {
      return line.substr(key.size() + 1);
    }
  }
  return std::nullopt;
}

}  // namespace

std::string IdleStartEntry(std::string_view saver) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Dalvane Lite idle start\n"
         "Comment=Starts the Dalvane Lite slide show when the session has been idle\n"
         "Exec=" + std::string(saver) + " --idle\n"
         "Terminal=false\n"
         "NoDisplay=true\n";
}

std::string XScreenSaverDaemonEntry() {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=XScreenSaver\n"
         "Comment=Starts the XScreenSaver daemon, which starts the screen saver when the session has been idle\n"
         "Exec=xscreensaver -no-splash\n"
         "Terminal=false\n"
         "NoDisplay=true\n";
}

bool StartsXScreenSaverDaemon(std::string_view entry) {
  if (ValueOf(entry, "Hidden") == std::optional<std::string_view>("true")) return false;
  const std::optional<std::string_view> exec = ValueOf(entry, "Exec");
  if (!exec) return false;
  const std::string_view program = exec->substr(0, exec->find(' '));
  const std::size_t slash = program.rfind('/');
  return (slash == std::string_view::npos ? program : program.substr(slash + 1)) == "xscreensaver";
}

}  // namespace dalvane::setup
