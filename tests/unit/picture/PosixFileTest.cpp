// Files only POSIX systems make: a named pipe, a file we may not read.
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "saver/core/LoadPicture.h"

namespace dalvane::core {
namespace {

TEST(LoadPicture, NamedPipeIsDamagedWithoutWaitingForAWriter) {
  test::TempFolder temp("pipe");
  const auto path = temp.Path() / "dalvane01.jpg";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(LoadPicture(path).status, PictureStatus::Damaged);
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
  EXPECT_EXIT(
      {
        if (setgid(65534) != 0 || setuid(65534) != 0) std::_Exit(3);
        std::_Exit(LoadPicture(path).status == PictureStatus::Damaged ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// The picture is swapped for a pipe and back again while the show loads it:
// whichever it meets, the load answers at once and never waits for a writer.
TEST(LoadPicture, PictureSwappedForAPipeNeverBlocksTheLoad) {
  using namespace std::chrono_literals;
  test::TempFolder temp("swap");
  const auto path = temp.Path() / "dalvane01.jpg";
  const auto picture = temp.Path() / "picture";
  const auto pipe = temp.Path() / "pipe";
  test::WriteFile(picture, test::PaddedTo(test::NoisyJpeg(64, 48), 50000));
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_hard_link(picture, path);
  std::atomic<bool> stop{false};
  std::atomic<int> loads{0};
  std::thread loader([&] {
    for (int i = 0; i < 2000; ++i) {
      const PictureStatus status = LoadPicture(path).status;
      EXPECT_NE(status, PictureStatus::NotFound);
      ++loads;
    }
    stop = true;
  });
  std::thread swapper([&] {
    // A hard link renamed into place puts the whole picture or the pipe at
    // the name in one step.
    const auto next = temp.Path() / "next";
    bool pictureNext = true;
    while (!stop) {
      std::error_code error;
      std::filesystem::create_hard_link(pictureNext ? picture : pipe, next, error);
      std::filesystem::rename(next, path, error);
      pictureNext = !pictureNext;
    }
  });
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!stop && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
  const bool blocked = !stop;
  if (blocked) {
    // Release a load stuck on the pipe, so the test can fail instead of hanging.
    stop = true;
    while (loads < 2000) {
      const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
      std::this_thread::sleep_for(10ms);
    }
  }
  loader.join();
  swapper.join();
  EXPECT_FALSE(blocked) << "a load waited on the pipe; " << loads << " loads done";
}

}  // namespace
}  // namespace dalvane::core
