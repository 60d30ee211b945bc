/*
 * Checks the text of the autostart entries that setup writes, and how it recognises an entry that
 * launches the XScreenSaver daemon. The idle entry is compared piece by piece as a string, while
 * the recogniser runs over a table of whole entries.
 */
#include "setup/core/AutostartEntries.h"

#include <gtest/gtest.h>

namespace dalvane::setup {
namespace {

TEST(AutostartEntries, TheIdleStartRunsTheInstalledSaverAndIsNotHidden) {
  const std::string entry = IdleStartEntry("/usr/bin/dalvane");
  EXPECT_TRUE(entry.starts_with("[Desktop Entry]\nType=Application\n"));
  // The newlines at both ends pin a complete line, so an extra argument or a longer key ending in
  // Exec would fail.
  EXPECT_NE(entry.find("\nExec=/usr/bin/dalvane --idle\n"), std::string::npos);
  // It takes the place of the package's hidden entry of the same name.
  EXPECT_EQ(entry.find("Hidden"), std::string::npos);
  EXPECT_EQ(kIdleStartEntryName, "dalvane-idle.desktop");
}

struct DaemonCase {
  const char* name;
  const char* entry;
  bool starts;
};

TEST(AutostartEntries, AnEntryStartsTheDaemonWhenItsExecRunsXScreenSaverAndItShows) {
  // The program's own name decides: /usr/bin/xscreensaver with options counts,
  // xscreensaver-command does not, even as another program's argument.
  const DaemonCase cases[] = {
      {"ours", "", true},  // filled in below
      {"plain", "[Desktop Entry]\nExec=xscreensaver\n", true},
      {"a folder and options", "[Desktop Entry]\r\nExec=/usr/bin/xscreensaver -nosplash\r\n", true},
      {"hidden", "[Desktop Entry]\nExec=xscreensaver -no-splash\nHidden=true\n", false},
      {"shown again", "[Desktop Entry]\nExec=xscreensaver\nHidden=false\n", true},
      {"its command tool", "[Desktop Entry]\nExec=xscreensaver-command -lock\n", false},
      {"another program", "[Desktop Entry]\nExec=xss-lock -- xscreensaver-command -lock\n", false},
      {"no Exec", "[Desktop Entry]\nName=xscreensaver\n", false},
      {"Exec of another group", "[Desktop Action Start]\nExec=xscreensaver\n", false},
      {"a key that only begins so", "[Desktop Entry]\nExecutable=xscreensaver\n", false},
  };
  for (const DaemonCase& c : cases) {
    // A row without text takes the generated entry, which ties the writer to the recogniser.
    const std::string entry = *c.entry != '\0' ? std::string(c.entry) : XScreenSaverDaemonEntry();
    EXPECT_EQ(StartsXScreenSaverDaemon(entry), c.starts) << c.name;
  }
}

}  // namespace
}  // namespace dalvane::setup
