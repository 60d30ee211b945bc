// Reading never blocks on, or reads from, anything but a regular file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "common/ReadFile.h"

namespace dalvane::common {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// The pipe has no writer, so a plain blocking open for reading would hang the test instead of
// failing it. The refusal has to come before anything that can wait.
TEST(ReadWholeFileOnPosix, PipesAndDevicesAreRefusedWithoutWaiting) {
  TempFolder folder;
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  fs::create_symlink(folder / "pipe", folder / "link to pipe");
  struct Case {
    fs::path path;
    ReadStatus status;
  };
  // Content alone can't settle these cases: /dev/zero never reaches an end and /dev/null reads
  // like an empty file. The status must therefore come from the kind of file, after links are
  // resolved.
  const Case cases[] = {
      {folder / "pipe", ReadStatus::NotRegular},
      {folder / "link to pipe", ReadStatus::NotRegular},
      {"/dev/zero", ReadStatus::NotRegular},
      {"/dev/null", ReadStatus::NotRegular},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadWholeFile(c.path).status, c.status) << c.path;
}

TEST(ReadWholeFileOnPosix, LinksAreReadThrough) {
  TempFolder folder;
  test::WriteAll(folder / "real", "text");
  // The target is relative, so it is resolved against the link's own folder and not the working
  // directory.
  fs::create_symlink("real", folder / "link");
  const FileBytes read = ReadWholeFile(folder / "link");
  ASSERT_TRUE(read);
  EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), "text");
}

TEST(ReadWholeFileOnPosix, ProgramStateRefusesALinkAndSomebodyElsesFile) {
  TempFolder folder;
  test::WriteAll(folder / "real", "text");
  fs::create_symlink("real", folder / "link");
  // The default kind follows such a link, as the test above shows; ProgramState must refuse it
  // even though its target is a plain, readable file.
  EXPECT_EQ(ReadWholeFile(folder / "link", {}, FileKind::ProgramState).status, ReadStatus::NotRegular);
  EXPECT_EQ(ReadWholeFile(folder / "missing", {}, FileKind::ProgramState).status, ReadStatus::Missing);
  EXPECT_EQ(ReadWholeFile(folder / "real", {}, FileKind::ProgramState).status, ReadStatus::Read);
  // Giving a file away takes root, so other users skip this part. Root could read the file
  // whatever its owner, so Failed must come from a check of the owner and not from a denied open.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown((folder / "real").c_str(), 65534, 65534), 0);
    EXPECT_EQ(ReadWholeFile(folder / "real", {}, FileKind::ProgramState).status, ReadStatus::Failed);
  }
}

}  // namespace
}  // namespace dalvane::common
