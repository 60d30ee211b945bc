// Reading whole files within size bounds, on every platform.
#include "common/ReadFile.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace dalvane::common {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

TEST(ReadWholeFile, SizeBoundsAreInclusive) {
  TempFolder folder;
  const fs::path file = folder / "picture.jpg";
  test::WriteAll(file, std::string(100, 'p'));
  struct Case {
    SizeBounds bounds;
    ReadStatus status;
  };
  // The file has 100 bytes: {100, 100} accepts it at both ends, {101, 200} misses by one below and
  // {0, 99} by one above. {0, 0} shows that a maximum of zero is a real limit and does not mean
  // unlimited.
  const Case cases[] = {
      {{}, ReadStatus::Read},
      {{100, 100}, ReadStatus::Read},
      {{101, 200}, ReadStatus::OutOfBounds},
      {{0, 99}, ReadStatus::OutOfBounds},
      {{0, 0}, ReadStatus::OutOfBounds},
  };
  for (const Case& c : cases) {
    const FileBytes read = ReadWholeFile(file, c.bounds);
    EXPECT_EQ(read.status, c.status) << c.bounds.min << ".." << c.bounds.max;
    // A refused file must come back with no bytes at all, not with a shortened copy.
    EXPECT_EQ(read.bytes.size(), c.status == ReadStatus::Read ? 100u : 0u);
  }
}

TEST(ReadWholeFile, TellsMissingFromFolderFromEmpty) {
  TempFolder folder;
  test::WriteAll(folder / "empty", "");
  test::WriteAll(folder / "a file", "x");
  fs::create_directories(folder / "a folder");
  struct Case {
    fs::path path;
    ReadStatus status;
  };
  // A path that runs through a plain file counts as Missing, just like an absent folder. An empty
  // file is a successful read, so callers must look at the status and not at the size.
  const Case cases[] = {
      {folder / "absent", ReadStatus::Missing},
      {folder / "absent folder" / "file", ReadStatus::Missing},
      {folder / "a file" / "file", ReadStatus::Missing},
      {folder / "a folder", ReadStatus::Folder},
      {folder / "empty", ReadStatus::Read},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadWholeFile(c.path).status, c.status) << c.path;
}

TEST(ReadWholeFile, ReadsEveryByte) {
  TempFolder folder;
  std::string bytes;
  // 7 and 256 share no factor, so the bytes take all 256 values before repeating: 0, 7, 14 up to
  // 252, then 3. Zero bytes and line ends are among them, so a read that treats them specially
  // shows up.
  for (int i = 0; i < 300000; ++i) bytes += static_cast<char>(i * 7 % 256);
  test::WriteAll(folder / "big", bytes);
  const FileBytes read = ReadWholeFile(folder / "big", {0, bytes.size()});
  ASSERT_TRUE(read);
  EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), bytes);
}

}  // namespace
}  // namespace dalvane::common
