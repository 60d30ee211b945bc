// Loading from what only a POSIX file system has: a pipe, a file without rights.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "saver/core/LoadPicture.h"

namespace dalvane::core {
namespace {

TEST(LoadPicturePosix, NamedPipeIsDamagedWithoutBlocking) {
  test::TempFolder temp("pipe");
  const auto path = temp.Path() / "dalvane01.jpg";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  // Must not block the show waiting for a writer.
  EXPECT_EQ(LoadPicture(path).status, PictureStatus::Damaged);
}

TEST(LoadPicturePosix, UnreadableFileIsDamaged) {
  test::TempFolder temp("unreadable");
  const auto path = temp.Path() / "dalvane02.jpg";
  test::WriteFile(path, test::PaddedTo(test::NoisyJpeg(64, 48), 50000));
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  if (access(path.c_str(), R_OK) == 0) GTEST_SKIP() << "running with rights that read any file";
  EXPECT_EQ(LoadPicture(path).status, PictureStatus::Damaged);
}

}  // namespace
}  // namespace dalvane::core
