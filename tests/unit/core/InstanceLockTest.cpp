/*
 * Checks that one process at a time can hold the lock file, and when the lock reports that it
 * can't guard at all. The fixture gives each test process its own folder and can fork a second
 * process that takes the lock, sends its state back through a pipe and then sleeps. The tests
 * compare that state with what a lock in the parent sees. A started holder never ends by itself,
 * so the test that starts one must kill it.
 */
#include "saver/x11/InstanceLock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dalvane::x11 {
namespace {

namespace fs = std::filesystem;
using core::GuardState;

// The returned function keeps its own copy of the map and so outlives the argument. An absent name
// gives nullopt, which stays distinct from a variable set to empty text.
EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> variables) {
  return [variables](const char* name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
}

TEST(LockFilePath, UsesTheRuntimeFolderOrFallsBackToTmp) {
  struct Case {
    std::map<std::string, std::string> environment;
    const char* expected;
  };
  // Empty and relative values count as unset. The user id, here 1000, appears only in the fallback
  // name, because /tmp is shared between users.
  for (const Case& c : {Case{{{"XDG_RUNTIME_DIR", "/run/user/1000"}}, "/run/user/1000/dalvane.lock"},
                        Case{{}, "/tmp/dalvane-1000.lock"},
                        Case{{{"XDG_RUNTIME_DIR", ""}}, "/tmp/dalvane-1000.lock"},
                        Case{{{"XDG_RUNTIME_DIR", "relative/run"}}, "/tmp/dalvane-1000.lock"}}) {
    EXPECT_EQ(LockFilePath(FakeEnvironment(c.environment), 1000), fs::path(c.expected));
  }
}

class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = fs::temp_directory_path() / ("dalvane-lock-" + std::to_string(::getpid()));
    fs::create_directories(m_folder);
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
      // Built after the fork, so the lock belongs to the child alone and shares nothing with a
      // lock object in the parent.
      InstanceLock lock(m_path);
      const char state = static_cast<char>(lock.Acquire());
      // _exit ends the child on the spot; returning into the test body would run TearDown and
      // remove the folder the parent still uses.
      if (::write(pipeEnds[1], &state, 1) != 1) ::_exit(3);
      ::pause();
      ::_exit(0);
    }
    ::close(pipeEnds[1]);
    char state = -1;
    // This blocking read also sets the order: once it returns a byte, the child's Acquire has
    // finished. If the child dies first, the read returns 0 because the parent has closed its own
    // write end, and the check fails.
    EXPECT_EQ(::read(pipeEnds[0], &state, 1), 1);
    ::close(pipeEnds[0]);
    holderState = static_cast<GuardState>(state);
    return child;
  }

  static void Kill(pid_t child) {
    ::kill(child, SIGKILL);
    // kill only sends the signal; waiting for the child ensures that it is gone, and its lock with
    // it, before the caller tries again.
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
  // The same object is used again, so a refused Acquire must leave it fit for another try.
  EXPECT_EQ(lock.Acquire(), GuardState::Acquired);
  EXPECT_EQ(fs::status(m_path).permissions() & fs::perms::mask, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(InstanceLockTest, ReleaseLetsAnotherProcessIn) {
  InstanceLock lock(m_path);
  ASSERT_EQ(lock.Acquire(), GuardState::Acquired);
  lock.Release();
  lock.Release();  // a second release is harmless
  GuardState holderState = GuardState::Unavailable;
  // The parent's lock object is still alive here, so it is Release and not the destructor that
  // lets the child in.
  const pid_t holder = StartHolder(holderState);
  EXPECT_EQ(holderState, GuardState::Acquired);
  Kill(holder);
}

TEST_F(InstanceLockTest, UnusableLockFileMeansNoGuard) {
  // The target does not exist, so an open that followed the link could create it; its absence
  // afterwards shows that the link was not followed.
  const fs::path target = m_folder / "elsewhere";
  fs::create_symlink(target, m_path);
  InstanceLock viaLink(m_path);
  EXPECT_EQ(viaLink.Acquire(), GuardState::Unavailable);
  EXPECT_FALSE(fs::exists(target));

  InstanceLock inMissingFolder(m_folder / "missing" / "dalvane.lock");
  EXPECT_EQ(inMissingFolder.Acquire(), GuardState::Unavailable);
}

TEST_F(InstanceLockTest, FilePlantedByAnotherUserMeansNoGuard) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant a file owned by another user";
  { std::ofstream planted(m_path); }
  // Root may open this file whatever its owner, so Unavailable has to come from an ownership
  // check.
  ASSERT_EQ(::chown(m_path.c_str(), 65534, 65534), 0);
  InstanceLock lock(m_path);
  EXPECT_EQ(lock.Acquire(), GuardState::Unavailable);
}

}  // namespace
}  // namespace dalvane::x11
