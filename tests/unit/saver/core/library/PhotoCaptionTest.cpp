// What a library picture's caption says.
#include "saver/core/library/PhotoCaption.h"

#include <gtest/gtest.h>

#include <fstream>

namespace dalvane::core {
namespace {

// A valid EXIF date gets dashes for its date colons and loses its seconds, while one without a
// time, or already written with dashes, gives an empty string.
TEST(FormatTakenAt, CameraDatesAndWhatIsNoDate) {
  const std::pair<const char*, const char*> cases[] = {
      {"2023:07:14 18:32:05", "2023-07-14 18:32"},
      {"2023:07:14 18:32", "2023-07-14 18:32"},
      {"0000:00:00 00:00:00", ""},  // a camera without a clock
      {"    :  :     :  :  ", ""},
      {"2023-07-14 18:32:05", ""},
      {"2023:07:14", ""},
      {"", ""},
  };
  for (const auto& [exif, shown] : cases) EXPECT_EQ(FormatTakenAt(exif), shown) << exif;
}

TEST(PhotoCaption, EachMode) {
  // The fixed answer keeps the test off the disk, so the path below need not exist.
  const ModifiedDate modified = [](const std::filesystem::path&) { return std::string("2020-01-02 03:04"); };
  const std::filesystem::path path = "/photos/2023/IMG_0042.JPG";
  const PhotoTags dated{6, "2023:07:14 18:32:05"};
  const PhotoTags undated{1, ""};
  EXPECT_EQ(PhotoCaption(CaptionMode::None, path, dated, modified), "");
  EXPECT_EQ(PhotoCaption(CaptionMode::Name, path, dated, modified), "IMG_0042.JPG");
  EXPECT_EQ(PhotoCaption(CaptionMode::Date, path, dated, modified), "2023-07-14 18:32");
  EXPECT_EQ(PhotoCaption(CaptionMode::Date, path, undated, modified), "2020-01-02 03:04") << "the file's date instead";
}

TEST(PhotoCaption, FileModifiedDateOfARealFile) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "dalvane-caption-date.jpg";
  { std::ofstream(path) << "x"; }
  // The stream above sits in its own block so that it is closed, and the file written, before its
  // date is read.
  const std::string date = FileModifiedDate(path);
  // Removed before the ASSERT, which would leave the test early and the file behind.
  std::filesystem::remove(path);
  // A date such as "2023-07-14 18:32" has 16 characters, with the first dash at index 4 and the
  // colon at 13. ASSERT guards the indexing below.
  ASSERT_EQ(date.size(), 16u) << date;
  EXPECT_EQ(date[4], '-');
  EXPECT_EQ(date[13], ':');
  EXPECT_EQ(FileModifiedDate("/no/such/file.jpg"), "");
}

}  // namespace
}  // namespace dalvane::core
