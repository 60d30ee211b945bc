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
// theirs, else their private folder in the shared temp folder.
TEST(LockFilePath, DependsOnTheUserNotTheEnvironment) {
  const fs::path root = fs::temp_directory_path() / ("dalvane-lockpath-" + std::to_string(::getpid()));
  fs::create_directories(root / "run" / std::to_string(::getuid()));
  fs::create_directories(root / "run" / "4242");
  const LockPlaces places{root / "run", root / "tmp"};
  ::setenv("XDG_RUNTIME_DIR", "/nonexistent", 1);
  const fs::path withVariable = LockFilePath(::getuid(), places);
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(LockFilePath(::getuid(), places), withVariable);
  EXPECT_EQ(withVariable, root / "run" / std::to_string(::getuid()) / "dalvane.lock");
  // No runtime folder of one's own (missing, or another user's): the private folder.
  EXPECT_EQ(LockFilePath(777, places), root / "tmp" / "dalvane-777" / "dalvane.lock");
  if (::getuid() != 4242) {
    EXPECT_EQ(LockFilePath(4242, places), root / "tmp" / "dalvane-4242" / "dalvane.lock");
  }
  fs::remove_all(root);
}

class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = fs::temp_directory_path() / ("dalvane-lock-" + std::to_string(::getpid()));
    fs::create_directories(m_folder);
    fs::permissions(m_folder, fs::perms::owner_all);
    m_path = m_folder / "dalvane.lock";
  }
  void TearDown() override { fs::remove_all(m_folder); }

  // Starts a second process that takes the lock, reports its state through
  // a pipe, then waits to be killed.
  pid_t StartHolder(GuardState& holderState) {
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipeEnds[0]);
      InstanceLock lock(m_path);
      const char state = static_cast<char>(lock.Acquire());
      if (::write(pipeEnds[1], &state, 1) != 1) ::_exit(3);
      ::pause();
      ::_exit(0);
    }
    ::close(pipeEnds[1]);
    char state = -1;
    EXPECT_EQ(::read(pipeEnds[0], &state, 1), 1);
    ::close(pipeEnds[0]);
    holderState = static_cast<GuardState>(state);
    return child;
  }

  static void Kill(pid_t child) {
    ::kill(child, SIGKILL);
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

  InstanceLock lock(m_path);
  EXPECT_EQ(lock.Acquire(), GuardState::HeldElsewhere);

  // The kernel drops the lock of a killed process; no clean-up is needed.
  Kill(holder);
  EXPECT_EQ(lock.Acquire(), GuardState::Acquired);
  EXPECT_EQ(fs::status(m_path).permissions() & fs::perms::mask, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(InstanceLockTest, ReleaseLetsAnotherProcessIn) {
  InstanceLock lock(m_path);
  ASSERT_EQ(lock.Acquire(), GuardState::Acquired);
  lock.Release();
  lock.Release();  // a second release is harmless
  GuardState holderState = GuardState::Unavailable;
  const pid_t holder = StartHolder(holderState);
  EXPECT_EQ(holderState, GuardState::Acquired);
  Kill(holder);
}

TEST_F(InstanceLockTest, LinkInThePlaceOfTheLockIsNotFollowed) {
  const fs::path target = m_folder / "elsewhere";
  fs::create_symlink(target, m_path);
  InstanceLock viaLink(m_path);
  EXPECT_EQ(viaLink.Acquire(), GuardState::Unavailable);
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(InstanceLockTest, MissingPrivateFolderIsMadeForTheUserAlone) {
  const fs::path folder = m_folder / "dalvane-1000";
  InstanceLock lock(folder / "dalvane.lock");
  EXPECT_EQ(lock.Acquire(), GuardState::Acquired);
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::mask, fs::perms::owner_all);
}

// A lock folder or file someone else could have made must stop the saver
// rather than let every later copy run unguarded.
TEST_F(InstanceLockTest, ForeignLockCountsAsHeld) {
  const fs::path open = m_folder / "open";
  fs::create_directories(open);
  fs::permissions(open, fs::perms::all);
  InstanceLock inOpenFolder(open / "dalvane.lock");
  EXPECT_EQ(inOpenFolder.Acquire(), GuardState::HeldElsewhere);

  if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant files owned by another user";
  { std::ofstream planted(m_path); }
  ASSERT_EQ(::chown(m_path.c_str(), 65534, 65534), 0);
  InstanceLock plantedFile(m_path);
  EXPECT_EQ(plantedFile.Acquire(), GuardState::HeldElsewhere);
  const fs::path foreignFolder = m_folder / "foreign";
  fs::create_directories(foreignFolder);
  ASSERT_EQ(::chown(foreignFolder.c_str(), 65534, 65534), 0);
  fs::permissions(foreignFolder, fs::perms::owner_all);
  InstanceLock inForeignFolder(foreignFolder / "dalvane.lock");
  EXPECT_EQ(inForeignFolder.Acquire(), GuardState::HeldElsewhere);
}

}  // namespace
}  // namespace dalvane::posix
