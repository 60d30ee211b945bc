// Files only POSIX systems make: a named pipe, a file we may not read.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/unit/saver/core/Fixtures.h"
#include "saver/core/pictures/LoadPicture.h"

namespace dalvane::core {
namespace {

TEST(LoadPicture, NamedPipeIsDamagedWithoutWaitingForAWriter) {
  test::TempFolder temp("pipe");
  const auto path = temp.Path() / "dalvane01.jpg";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(LoadPicture(path).status, PictureStatus::Damaged);
}

// Runs check in a child as user nobody: its exit code, or -1 when it died.
int ExitCodeAsNobody(const std::function<int()>& check) {
  const pid_t child = fork();
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) std::_Exit(3);
    std::_Exit(check());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(LoadPicture, UnreadableFileIsDamaged) {
  test::TempFolder temp("unreadable");
  const auto path = temp.Path() / "dalvane02.jpg";
  test::WriteFile(path, test::PaddedTo(test::NoisyJpeg(64, 48), 50000));
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  if (geteuid() != 0) {
    EXPECT_EQ(LoadPicture(path).status, PictureStatus::Damaged);
    return;
  }
  // Root reads any file: look at it as an ordinary user would, in a child.
  constexpr int kFolderOutOfReach = 4;
  const int code = ExitCodeAsNobody([&] {
    // A folder the user cannot even reach (a chroot whose / is closed to
    // others) makes the file missing to it, not unreadable.
    if (access(temp.Path().c_str(), X_OK) != 0) return kFolderOutOfReach;
    return LoadPicture(path).status == PictureStatus::Damaged ? 0 : 1;
  });
  if (code == kFolderOutOfReach) GTEST_SKIP() << "user nobody cannot reach " << temp.Path();
  EXPECT_EQ(code, 0);
}

// The picture is swapped for a pipe and back again while the show loads it:
// whichever it meets, the load answers at once and never waits for a writer.
TEST(LoadPicture, PictureSwappedForAPipeNeverBlocksTheLoad) {
  using namespace std::chrono_literals;
  namespace fs = std::filesystem;
  test::TempFolder temp("swap");
  const fs::path path = temp.Path() / "dalvane01.jpg";
  const fs::path picture = temp.Path() / "picture";
  const fs::path next = temp.Path() / "next";
  test::WriteFile(picture, test::PaddedTo(test::NoisyJpeg(64, 48), 50000));
  fs::copy_file(picture, path);
  // The swap must fall between a check and an open to matter: seconds of
  // loads and swaps make that near certain for a loader that looks twice.
  constexpr auto kSwapping = 3s;
  std::atomic<bool> stop{false};
  std::atomic<bool> done{false};
  std::thread loader([&] {
    while (!stop) EXPECT_NE(LoadPicture(path).status, PictureStatus::NotFound);
    done = true;
  });
  // Made under another name and renamed into place, the whole picture or a
  // pipe appears at the name in one step. Each pipe keeps a second name, so
  // a load stuck on one can be let go.
  std::vector<fs::path> pipes;
  std::error_code error;
  const auto swapEnd = std::chrono::steady_clock::now() + kSwapping;
  for (int swap = 0; std::chrono::steady_clock::now() < swapEnd; ++swap) {
    if (swap % 2 == 0) {
      fs::copy_file(picture, next, fs::copy_options::overwrite_existing, error);
    } else {
      pipes.push_back(temp.Path() / ("pipe" + std::to_string(swap)));
      mkfifo(pipes.back().c_str(), 0600);
      fs::create_hard_link(pipes.back(), next, error);
    }
    fs::rename(next, path, error);
  }
  fs::copy_file(picture, next, fs::copy_options::overwrite_existing, error);
  fs::rename(next, path, error);
  stop = true;
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!done && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
  const bool blocked = !done;
  // Let a load stuck on a pipe go, so the test fails instead of hanging.
  while (!done) {
    for (const fs::path& pipe : pipes) {
      const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
    std::this_thread::sleep_for(10ms);
  }
  loader.join();
  EXPECT_FALSE(blocked) << "a load waited on a pipe";
}

}  // namespace
}  // namespace dalvane::core
