// Files only POSIX systems make: a named pipe, a file we may not read.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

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

}  // namespace
}  // namespace dalvane::core
