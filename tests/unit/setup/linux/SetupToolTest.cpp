// The real dalvane-setup, run with a temporary HOME and stand-ins on PATH
// that record how the settings program and the browser opener were started.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "ProcessHelpers.h"

namespace dalvane::setup {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kOtherPrograms =
    "# XScreenSaver Preferences File\n"
    "timeout:\t0:10:00\n"
    "mode:\t\trandom\n"
    "selected:\t-1\n"
    "programs:\t\t\t\t\\\n"
    "\t\t\t\tmaze -root\t\t\t\t    \\n\\\n"
    "- GL: \t\t\t\tsuperquadrics -root\t\t\t    \\n\\\n"
    "\t\t\t\tqix -root\t\t\t\t    \\n\n"
    "\n"
    "pointerPollTime:\t0:00:05\n";

class SetupToolFixture : public ::testing::Test {
 protected:
  // The tool is copied beside the place where AddSaver puts the saver. PATH never lists this
  // folder, so a test decides whether a saver is found just by adding or leaving out that
  // neighbour.
  void SetUp() override {
    for (const std::string& folder : {m_bin, m_home, m_stubs, m_records}) fs::create_directory(folder);
    fs::copy_file(DALVANE_SETUP_PROGRAM, m_tool);
  }

  std::string Saver() const { return m_bin + "/dalvane"; }
  std::string PrefsPath() const { return m_home + "/.xscreensaver"; }
  std::string Prefs() const { return testing::ReadFile(PrefsPath()); }
  // The closing \n here is a backslash and the letter n, part of the preferences format, not a
  // line break. Callers add the real line break themselves, because it differs between an entry
  // that is last and one that is continued.
  std::string Entry() const { return "\t\t\t\t\"Dalvane Lite\"  " + Saver() + " --root\t\t\t\t\\n"; }

  void AddSaver() const { testing::WriteFile(Saver(), "#!/bin/sh\nexit 0\n", 0755); }
  // The record carries the program's own name, which is how Record finds it again.
  void AddStandIn(const std::string& name) const {
    testing::WriteRecorder(m_stubs, name, m_records + "/" + name);
  }
  void AddAllStandIns() const {
    for (const char* name : {"xscreensaver-settings", "xscreensaver-demo", "xdg-open"}) AddStandIn(name);
  }

  // Runs the tool without a display (or in the session `session` names);
  // it must say nothing and end with 0.
  void Run(const std::vector<std::string>& args, const std::vector<std::string>& session = {}) const {
    std::vector<std::string> argv = {m_tool};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::string output = m_dir.Path() + "/output";
    // RunAndWait passes exactly these variables, so a DISPLAY, WAYLAND_DISPLAY or XDG_CONFIG_HOME
    // of the session running the tests cannot change the outcome.
    std::vector<std::string> environment = {"HOME=" + m_home, "PATH=" + m_stubs};
    environment.insert(environment.end(), session.begin(), session.end());
    EXPECT_EQ(testing::RunAndWait(argv, environment, output), 0);
    EXPECT_EQ(testing::ReadFile(output), "");
  }

  // Gives nullopt when the program was not started within the limit. A record that appears ends
  // the wait early, but proving that none appears costs the whole limit, so such checks pass a
  // short one.
  std::optional<std::vector<std::string>> Record(const std::string& name,
                                                 std::chrono::milliseconds limit = 5s) const {
    return testing::WaitForRecord(m_records + "/" + name, limit);
  }

  // Must stay the first member: the paths below are built from it, and members are initialised in
  // the order they are declared.
  testing::TempDir m_dir;
  const std::string m_bin = m_dir.Path() + "/bin";
  const std::string m_tool = m_bin + "/dalvane-setup";
  const std::string m_home = m_dir.Path() + "/home";
  const std::string m_stubs = m_dir.Path() + "/stubs";
  const std::string m_records = m_dir.Path() + "/records";
};

using Args = std::vector<std::string>;
// Started without arguments, which is not the same as nullopt, never started.
const std::optional<Args> kNoArgs = Args{};

// The new entry goes last, so the qix line gains a continuation backslash. Entries count from 0
// and a disabled one ("- GL:") counts too: maze 0, superquadrics 1, qix 2, hence selected 3. Mode
// turns from random to one so that the selection takes effect, and the unrelated settings stay as
// they were.
TEST_F(SetupToolFixture, InstallKeepsOtherProgramsAndOpensTheSettings) {
  AddSaver();
  AddAllStandIns();
  testing::WriteFile(PrefsPath(), kOtherPrograms);
  Run({"/tx"});
  EXPECT_EQ(Prefs(),
            "# XScreenSaver Preferences File\n"
            "timeout:\t0:10:00\n"
            "mode:\t\tone\n"
            "selected:\t3\n"
            "programs:\t\t\t\t\\\n"
            "\t\t\t\tmaze -root\t\t\t\t    \\n\\\n"
            "- GL: \t\t\t\tsuperquadrics -root\t\t\t    \\n\\\n"
            "\t\t\t\tqix -root\t\t\t\t    \\n\\\n" +
                Entry() +
                "\n"
                "\n"
                "pointerPollTime:\t0:00:05\n");
  EXPECT_EQ(Record("xscreensaver-settings"), kNoArgs);
  // Both settings programs are on PATH, but only the newer one may start.
  EXPECT_EQ(Record("xscreensaver-demo", 200ms), std::nullopt);
}

TEST_F(SetupToolFixture, RepeatedInstallAddsTheEntryOnce) {
  AddSaver();
  testing::WriteFile(PrefsPath(), kOtherPrograms);
  Run({"/tx"});
  const std::string first = Prefs();
  Run({"/tx"});
  EXPECT_EQ(Prefs(), first);
  // Equal first and last positions mean that the path has no second occurrence.
  EXPECT_EQ(first.find(Saver()), first.rfind(Saver()));
}

// The only entry has index 0. Settings that were absent are written in a fixed order, programs,
// mode, selected, with their own spacing; compare the single tab after an existing "selected:"
// above, which is kept.
TEST_F(SetupToolFixture, MissingFileIsCreatedWithWhatIsNeeded) {
  AddSaver();
  Run({"/tx"});
  EXPECT_EQ(Prefs(), "programs:\t\\\n" + Entry() + "\nmode:\t\tone\nselected:\t\t0\n");
}

TEST_F(SetupToolFixture, LinkedFileIsEditedWhereItLies) {
  AddSaver();
  const std::string target = m_dir.Path() + "/dotfiles-xscreensaver";
  // Mode 0600 differs from the helper's default 0644, so the check at the end notices a file that
  // was made anew with ordinary permissions.
  testing::WriteFile(target, "timeout:\t0:01:00\n", 0600);
  fs::create_symlink(target, PrefsPath());
  Run({"/tx"});
  // Writing a new file and renaming it over the path would replace the link and leave the target
  // stale.
  EXPECT_TRUE(fs::is_symlink(PrefsPath()));
  EXPECT_EQ(testing::ReadFile(target),
            "timeout:\t0:01:00\nprograms:\t\\\n" + Entry() + "\nmode:\t\tone\nselected:\t\t0\n");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// A dotfile manager's link whose target is not made yet: the target is
// created and the link stays a link.
TEST_F(SetupToolFixture, DanglingLinkGetsItsTargetMade) {
  AddSaver();
  // The folder dotfiles does not exist either, so the tool has to make it along with the file.
  const std::string target = m_dir.Path() + "/dotfiles/xscreensaver";
  fs::create_symlink(target, PrefsPath());
  Run({"/tx"});
  EXPECT_TRUE(fs::is_symlink(PrefsPath()));
  EXPECT_EQ(testing::ReadFile(target), "programs:\t\\\n" + Entry() + "\nmode:\t\tone\nselected:\t\t0\n");
}

// A pipe in the file's place is neither read (which would wait for a writer
// for ever) nor replaced; the rest of the install still runs.
TEST_F(SetupToolFixture, PipeInTheFilesPlaceIsLeftAloneAtOnce) {
  AddSaver();
  AddAllStandIns();
  ASSERT_EQ(::mkfifo(PrefsPath().c_str(), 0600), 0);
  std::atomic<bool> finished{false};
  // Should the tool wait on the pipe, this lets it go on after a while, so
  // the test fails instead of hanging.
  std::thread rescuer([&] {
    // Waits up to 100 x 50 ms = 5 s, longer than the 4 s allowed below, so a tool that had to be
    // rescued still fails the test.
    for (int i = 0; i < 100 && !finished; ++i) std::this_thread::sleep_for(50ms);
    if (finished) return;
    // Opening and closing the write end gives a waiting reader its end of file. Without O_NONBLOCK
    // this open would itself block when nobody reads.
    const int fd = ::open(PrefsPath().c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  });
  const auto start = std::chrono::steady_clock::now();
  Run({"/tx"});
  // Set before the join, so the thread leaves its loop at the next check instead of sleeping out
  // the 5 s.
  finished = true;
  rescuer.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
  EXPECT_TRUE(fs::is_fifo(PrefsPath()));
  EXPECT_EQ(Record("xscreensaver-settings"), kNoArgs);
}

TEST_F(SetupToolFixture, WithoutTheSaverTheFileIsUntouchedButTheRestRuns) {
  AddAllStandIns();
  testing::WriteFile(PrefsPath(), kOtherPrograms);
  // The time stamp also catches a rewrite with identical text, which comparing contents would
  // miss.
  const auto before = fs::last_write_time(PrefsPath());
  Run({"/tx"});
  EXPECT_EQ(Prefs(), kOtherPrograms);
  EXPECT_EQ(fs::last_write_time(PrefsPath()), before);
  EXPECT_EQ(Record("xscreensaver-settings"), kNoArgs);

  // Second half: with no saver, a missing file must not be created either.
  fs::remove(PrefsPath());
  Run({"/tx"});
  EXPECT_FALSE(testing::Exists(PrefsPath()));
}

TEST_F(SetupToolFixture, OlderSettingsProgramIsTheFallback) {
  AddSaver();
  AddStandIn("xscreensaver-demo");
  Run({"/tx"});
  EXPECT_EQ(Record("xscreensaver-demo"), kNoArgs);
}

TEST_F(SetupToolFixture, NoSettingsProgramAtAllStillInstalls) {
  AddSaver();
  Run({"/tx"});
  EXPECT_NE(Prefs().find(Saver()), std::string::npos);
}

TEST_F(SetupToolFixture, WebOpensTheBuildsAddressAsOneArgument) {
  AddSaver();
  AddAllStandIns();
  Run({"/wb"});
  // One element: the address must arrive unsplit and with no option beside it.
  EXPECT_EQ(Record("xdg-open"), Args{DALVANE_WEB_ADDRESS});
  EXPECT_EQ(Record("xscreensaver-settings", 200ms), std::nullopt);
  EXPECT_FALSE(testing::Exists(PrefsPath()));
}

struct CommandLineCase {
  const char* name;
  Args args;
  bool installs;
  bool opensWeb;
};

void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.name; }

// SetupToolFixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SetupToolSwitchTest : public SetupToolFixture, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(SetupToolSwitchTest, OnlyTheFirstArgumentCounts) {
  AddSaver();
  AddAllStandIns();
  Run(GetParam().args);
  // An expected program gets time to appear on a busy machine; an unexpected one costs its full
  // 300 ms in each case.
  const auto waitFor = [](bool expected) { return expected ? 5000ms : 300ms; };
  EXPECT_EQ(Record("xscreensaver-settings", waitFor(GetParam().installs)).has_value(), GetParam().installs);
  EXPECT_EQ(Record("xdg-open", waitFor(GetParam().opensWeb)).has_value(), GetParam().opensWeb);
  EXPECT_EQ(testing::Exists(PrefsPath()), GetParam().installs);
}

INSTANTIATE_TEST_SUITE_P(Table, SetupToolSwitchTest,
                         ::testing::Values(CommandLineCase{"NoArgument", {}, false, false},
                                           CommandLineCase{"UpperCase", {"/TX"}, false, false},
                                           CommandLineCase{"Dash", {"-tx"}, false, false},
                                           CommandLineCase{"NoPrefix", {"tx"}, false, false},
                                           CommandLineCase{"LongerInstall", {"/txyz"}, true, false},
                                           CommandLineCase{"InstallThenWeb", {"/tx", "/wb"}, true, false},
                                           CommandLineCase{"WebThenInstall", {"/wb", "/tx"}, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// An X session's DISPLAY that no server of this machine answers: the end-to-end
// tests' Xvfb servers, running beside these, take the low numbers.
const std::string kNoServer = "DISPLAY=:64999";

// The desktop sessions where the saver's own idle start makes it the saver.
class SetupIdleStartTest : public SetupToolFixture {
 protected:
  void SetUp() override {
    // First, because it makes the folders that the recorder is written into.
    SetupToolFixture::SetUp();
    // The saver stand-in records how the idle start is started now.
    testing::WriteRecorder(m_bin, "dalvane", m_records + "/dalvane");
    AddAllStandIns();
  }
  // An empty configHome stands for XDG_CONFIG_HOME not being set, where the entry belongs under
  // ~/.config.
  std::string UserEntry(const std::string& name, const std::string& configHome = "") const {
    return (configHome.empty() ? m_home + "/.config" : configHome) + "/autostart/" + name;
  }
  std::string IdleEntryText() const {
    return "[Desktop Entry]\nType=Application\nName=Dalvane Lite idle start\n"
           "Comment=Starts the Dalvane Lite slide show when the session has been idle\n"
           "Exec=" + Saver() + " --idle\nTerminal=false\nNoDisplay=true\n";
  }
};

TEST_F(SetupIdleStartTest, AWaylandSessionGetsTheIdleStartAtLoginAndNow) {
  // Both variables are set, as with Xwayland, and the Wayland one has to win.
  Run({"/tx"}, {"WAYLAND_DISPLAY=wayland-9", kNoServer});
  EXPECT_EQ(testing::ReadFile(UserEntry("dalvane-idle.desktop")), IdleEntryText());
  EXPECT_EQ(Record("dalvane"), Args{"--idle"});
  // Nothing of XScreenSaver's: under Wayland its daemon would not see the user's input.
  EXPECT_FALSE(testing::Exists(PrefsPath()));
  EXPECT_FALSE(testing::Exists(UserEntry("xscreensaver.desktop")));
  EXPECT_EQ(Record("xscreensaver-settings", 300ms), std::nullopt);
}

TEST_F(SetupIdleStartTest, AnXSessionWithoutXScreenSaverGetsItInItsConfigFolder) {
  const std::string config = m_dir.Path() + "/config";
  Run({"/tx"}, {kNoServer, "XDG_CONFIG_HOME=" + config});
  EXPECT_EQ(testing::ReadFile(UserEntry("dalvane-idle.desktop", config)), IdleEntryText());
  EXPECT_FALSE(testing::Exists(UserEntry("dalvane-idle.desktop")));
  EXPECT_EQ(Record("dalvane"), Args{"--idle"});
  // Once more: the entry is there as it should be, and is left as it is.
  const auto before = fs::last_write_time(UserEntry("dalvane-idle.desktop", config));
  // Lets the file clock move on, so that a rewrite would show as a different time.
  std::this_thread::sleep_for(20ms);
  Run({"/tx"}, {kNoServer, "XDG_CONFIG_HOME=" + config});
  EXPECT_EQ(fs::last_write_time(UserEntry("dalvane-idle.desktop", config)), before);
}

TEST_F(SetupIdleStartTest, WithoutTheSaverNothingIsWrittenOrStarted) {
  fs::remove(Saver());
  Run({"/tx"}, {"WAYLAND_DISPLAY=wayland-9"});
  EXPECT_FALSE(testing::Exists(UserEntry("dalvane-idle.desktop")));
  EXPECT_FALSE(testing::Exists(PrefsPath()));
}

// Under X with XScreenSaver, as before, and the daemon from the next login on
// unless something starts it already.
class SetupDaemonTest : public SetupToolFixture {
 protected:
  void SetUp() override {
    SetupToolFixture::SetUp();
    AddSaver();
    AddAllStandIns();
    // The daemon program on PATH is what makes XScreenSaver count as installed.
    AddStandIn("xscreensaver");
    fs::create_directories(m_systemConfig + "/autostart");
  }
  // Points the system-wide autostart folders into the temporary tree, so entries of the machine
  // running the tests play no part.
  void RunInX() const { Run({"/tx"}, {kNoServer, "XDG_CONFIG_DIRS=" + m_systemConfig}); }
  std::string DaemonEntry() const { return m_home + "/.config/autostart/xscreensaver.desktop"; }
  const std::string m_systemConfig = m_dir.Path() + "/xdg";
};

TEST_F(SetupDaemonTest, TheDaemonIsStartedAtLoginWhereNothingStartsIt) {
  RunInX();
  EXPECT_NE(Prefs().find(Entry()), std::string::npos);
  // The line breaks on both sides make this match a whole line, not the start of a longer command.
  EXPECT_NE(testing::ReadFile(DaemonEntry()).find("\nExec=xscreensaver -no-splash\n"), std::string::npos);
  EXPECT_EQ(Record("xscreensaver-settings"), kNoArgs);
}

// The entry is recognised by the program it runs: its file name, the full path and the option all
// differ from what the tool would write.
TEST_F(SetupDaemonTest, AnEntryOfTheSystemsThatStartsItAlreadyIsEnough) {
  testing::WriteFile(m_systemConfig + "/autostart/screensaver.desktop",
                     "[Desktop Entry]\nType=Application\nExec=/usr/bin/xscreensaver -nosplash\n");
  RunInX();
  EXPECT_FALSE(testing::Exists(DaemonEntry()));
  EXPECT_NE(Prefs().find(Entry()), std::string::npos);
}

TEST_F(SetupDaemonTest, TheUsersOwnEntryOfThatNameIsNeverReplaced) {
  // The user turned a system entry off on purpose.
  const std::string off = "[Desktop Entry]\nType=Application\nExec=xscreensaver\nHidden=true\n";
  // No run has made the autostart folder yet.
  fs::create_directories(fs::path(DaemonEntry()).parent_path());
  testing::WriteFile(DaemonEntry(), off);
  RunInX();
  EXPECT_EQ(testing::ReadFile(DaemonEntry()), off);
}

}  // namespace
}  // namespace dalvane::setup
