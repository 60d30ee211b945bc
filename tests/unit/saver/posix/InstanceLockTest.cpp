/*
 * Checks that one copy per user runs at a time, in two halves: where FindLockFile puts the lock,
 * and what InstanceLock does with that place. The first half builds a false runtime and home tree,
 * so the real ones are never touched. The second takes the lock in a private temp folder, using a
 * forked process as the rival copy, and reads the outcome from the GuardState that Acquire
 * returns. Its later tests spoil the place in one way at a time and expect Unavailable.
 */
#include "saver/posix/InstanceLock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dalvane::posix {
namespace {

namespace fs = std::filesystem;
using core::GuardState;

// The lock's place depends on the user alone: the runtime folder when it is
// theirs alone, else beside the settings in the home folder the password
// database names; never the shared temp folder, where anyone can make the
// folder first.
TEST(FindLockFile, DependsOnTheUserNotTheEnvironment) {
  const fs::path root = fs::temp_directory_path() / ("dalvane-lockpath-" + std::to_string(::getpid()));
  const fs::path home = root / "home";
  const fs::path ownRuntime = root / "run" / std::to_string(::getuid());
  fs::create_directories(ownRuntime);
  fs::permissions(ownRuntime, fs::perms::owner_all);
  fs::create_directories(root / "run" / "4242");
  fs::create_directories(root / "run" / "777");
  fs::permissions(root / "run" / "777", fs::perms::all);
  const LockPlaces places{root / "run", home};
  ::setenv("XDG_RUNTIME_DIR", "/nonexistent", 1);
  ::setenv("XDG_CONFIG_HOME", "/nonexistent", 1);
  // Looked up once with both variables pointing nowhere and once with them unset; the two answers
  // must be equal.
  const std::optional<LockFile> withVariables = FindLockFile(::getuid(), places);
  ::unsetenv("XDG_RUNTIME_DIR");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(FindLockFile(::getuid(), places), withVariables);
  EXPECT_EQ(withVariables, (LockFile{ownRuntime, ownRuntime / "dalvane.lock"}));
  // The home folder is never created here: the lookup only names the place, and making folders is
  // left to Acquire.
  const LockFile inHome{home, home / ".config" / "dalvane" / "dalvane.lock"};
  struct Case {
    const char* name;
    unsigned user;
    LockPlaces places;
    std::optional<LockFile> expected;
  };
  // With no usable runtime folder the home decides: an absolute path gives the place under
  // .config, an empty or relative one gives no place at all.
  const Case cases[] = {
      {"no runtime folder", 555, places, inHome},
      {"a runtime folder others can write in", 777, places, inHome},
      {"no home either", 555, {root / "run", ""}, std::nullopt},
      {"a home that is no absolute path", 555, {root / "run", "home"}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FindLockFile(c.user, c.places), c.expected) << c.name;
  // The folder 4242 was made by whoever runs the test, so it is foreign to user 4242 unless that
  // is the very user running it.
  if (::getuid() != 4242) {
    EXPECT_EQ(FindLockFile(4242, places), inHome) << "another user's runtime folder";
  }
  fs::remove_all(root);
}

class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = fs::temp_directory_path() / ("dalvane-lock-" + std::to_string(::getpid()));
    fs::create_directories(m_folder);
    // Set outright, whatever the umask: a user folder open to others would make Acquire answer
    // Unavailable in every test.
    fs::permissions(m_folder, fs::perms::owner_all);
    m_path = m_folder / "dalvane.lock";
  }
  // First the user's own folder, which must already exist, then the lock's path in or below it.
  LockFile File() const { return {m_folder, m_path}; }
  void TearDown() override { fs::remove_all(m_folder); }

  // Starts a second process that takes the lock, reports its state through
  // a pipe, then waits to be killed.
  pid_t StartHolder(GuardState& holderState) {
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipeEnds[0]);
      // The path was fixed in SetUp, before the fork, so both processes contend for the same file
      // although their process ids differ.
      InstanceLock lock(File());
      const char state = static_cast<char>(lock.Acquire());
      // The child leaves by _exit alone, so it never runs on into the parent's tests. Until it is
      // killed, pause keeps the lock object alive.
      if (::write(pipeEnds[1], &state, 1) != 1) ::_exit(3);
      ::pause();
      ::_exit(0);
    }
    ::close(pipeEnds[1]);
    char state = -1;
    // Blocks until the child has tried the lock, so the caller needs no sleep. With the parent's
    // write end closed, a child that dies early gives end of file and a failed check, not a hang.
    EXPECT_EQ(::read(pipeEnds[0], &state, 1), 1);
    ::close(pipeEnds[0]);
    holderState = static_cast<GuardState>(state);
    return child;
  }

  static void Kill(pid_t child) {
    ::kill(child, SIGKILL);
    // Waiting reaps the child and makes sure it is gone, its lock with it, before the caller tries
    // Acquire again.
    int status = 0;
    ::waitpid(child, &status, 0);
  }

  fs::path m_folder;
  fs::path m_path;
};

TEST_F(InstanceLockTest, SecondProcessSeesTheFirstUntilItDies) {
  GuardState holderState = GuardState::Unavailable;
  const pid_t holder = StartHolder(holderState);
  ASSERT_EQ(holderState, GuardState::Acquired);

  InstanceLock lock(File());
  EXPECT_EQ(lock.Acquire(), GuardState::HeldElsewhere);

  // The kernel drops the lock of a killed process; no clean-up is needed.
  Kill(holder);
  EXPECT_EQ(lock.Acquire(), GuardState::Acquired);
  EXPECT_EQ(fs::status(m_path).permissions() & fs::perms::mask, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(InstanceLockTest, ReleaseLetsAnotherProcessIn) {
  InstanceLock lock(File());
  ASSERT_EQ(lock.Acquire(), GuardState::Acquired);
  lock.Release();
  lock.Release();  // a second release is harmless
  GuardState holderState = GuardState::Unavailable;
  const pid_t holder = StartHolder(holderState);
  EXPECT_EQ(holderState, GuardState::Acquired);
  Kill(holder);
}

TEST_F(InstanceLockTest, LinkInThePlaceOfTheLockIsNotFollowed) {
  // The link dangles on purpose: opening through it to create the lock would make "elsewhere",
  // which the last check would see.
  const fs::path target = m_folder / "elsewhere";
  fs::create_symlink(target, m_path);
  InstanceLock viaLink(File());
  EXPECT_EQ(viaLink.Acquire(), GuardState::Unavailable);
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(InstanceLockTest, MissingFoldersAreMadeForTheUserAlone) {
  InstanceLock lock(LockFile{m_folder, m_folder / ".config" / "dalvane" / "dalvane.lock"});
  EXPECT_EQ(lock.Acquire(), GuardState::Acquired);
  for (const fs::path& folder : {m_folder / ".config", m_folder / ".config" / "dalvane"}) {
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::mask, fs::perms::owner_all) << folder;
  }
}

// A place someone else could have written in is no lock: the copy runs
// without one and says so, rather than never starting the show.
TEST_F(InstanceLockTest, PlaceOthersCouldWriteInRunsUnguardedWithAWarning) {
  const fs::path open = m_folder / "open";
  fs::create_directories(open);
  fs::permissions(open, fs::perms::all);
  const fs::path openBelow = m_folder / "private";
  // The user folder itself is private and only .config is open, so checking the top folder alone
  // would not be enough.
  fs::create_directories(openBelow / ".config");
  fs::permissions(openBelow, fs::perms::owner_all);
  fs::permissions(openBelow / ".config", fs::perms::all);
  const fs::path linked = m_folder / "linked";
  fs::create_directories(linked);
  fs::permissions(linked, fs::perms::owner_all);
  fs::create_directory_symlink(open, linked / ".config");
  struct Case {
    const char* name;
    std::optional<LockFile> file;
  };
  const Case cases[] = {
      {"no place at all", std::nullopt},
      {"a user folder open to all", LockFile{open, open / "dalvane.lock"}},
      {"a folder below it open to all", LockFile{openBelow, openBelow / ".config" / "dalvane" / "dalvane.lock"}},
      {"a link below it", LockFile{linked, linked / ".config" / "dalvane" / "dalvane.lock"}},
      {"a missing user folder", LockFile{m_folder / "gone", m_folder / "gone" / "dalvane.lock"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstanceLock lock(c.file);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(lock.Acquire(), GuardState::Unavailable);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("running without the single-instance lock"),
              std::string::npos);
  }
  // Only the linked case could make this folder, by following .config into the open one.
  EXPECT_FALSE(fs::exists(open / "dalvane"));
}

TEST_F(InstanceLockTest, FilesAndFoldersOfAnotherUserAreNoLock) {
  // Giving a file to another user takes root's rights.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant files owned by another user";
  { std::ofstream planted(m_path); }
  ASSERT_EQ(::chown(m_path.c_str(), 65534, 65534), 0);
  InstanceLock plantedFile(File());
  EXPECT_EQ(plantedFile.Acquire(), GuardState::Unavailable);
  const fs::path foreignFolder = m_folder / "foreign";
  fs::create_directories(foreignFolder);
  ASSERT_EQ(::chown(foreignFolder.c_str(), 65534, 65534), 0);
  // Private to its owner, so that ownership is the only thing wrong with it. It is tried first as
  // a folder below a good user folder, then as the user folder itself.
  fs::permissions(foreignFolder, fs::perms::owner_all);
  InstanceLock inForeignFolder(LockFile{m_folder, foreignFolder / "dalvane.lock"});
  EXPECT_EQ(inForeignFolder.Acquire(), GuardState::Unavailable);
  InstanceLock inForeignUserFolder(LockFile{foreignFolder, foreignFolder / "dalvane.lock"});
  EXPECT_EQ(inForeignUserFolder.Acquire(), GuardState::Unavailable);
}

}  // namespace
}  // namespace dalvane::posix
