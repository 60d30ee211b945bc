// The preview's picture for a library: a tree in memory and a decoder that
// records what it was asked for.
#include "saver/core/library/LibraryPreview.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "FakeTree.h"

namespace dalvane::core {
namespace {

// The function made here keeps a pointer to this struct, so the struct must stay alive and in
// place for as long as that function may be called. `damaged` is matched against the bare file
// name, while `asked` keeps whole paths with forward slashes, in the order of the calls. `fit`
// holds only the mode of the latest call.
struct RecordingPrepare {
  std::set<std::string> damaged;  // file names that fail
  std::vector<std::string> asked;
  FitMode fit = FitMode::Fit;

  PreparePhotoFunction Function() {
    return [this](const std::filesystem::path& path, fx::Size area, FitMode mode, const std::atomic<bool>*) {
      asked.push_back(path.generic_string());
      fit = mode;
      if (damaged.contains(path.filename().string())) return PreparedPhoto{PhotoStatus::Damaged, {}, {}};
      // Each picture's first pixel tells which one it was.
      Image frame(area.width, area.height, kBlack);
      // The path was pushed before this, so the count includes the present request: the second
      // file asked for gets a red value of 2.
      frame.pixels[0] = MakePixel(static_cast<std::uint8_t>(asked.size()), 0, 0);
      return PreparedPhoto{PhotoStatus::Ready, std::move(frame), {}};
    };
  }
};

TEST(LibraryPreviewTest, FirstPictureThatCanBeShownFittedToThePreview) {
  FakeTree tree;
  // Listed out of name order on purpose, so the expected order has to come from sorting. "2024"
  // sorts before "a.jpg", which is why the picture in the subfolder is asked for first.
  tree.folders["/photos"] = {File("b.jpg"), File("a.jpg"), {"2024", EntryKind::Folder, false}, File("notes.txt")};
  tree.folders["/photos/2024"] = {File("c.png")};
  struct Case {
    const char* name;
    LibrarySettings settings;
    std::set<std::string> damaged;
    std::vector<std::string> asked;
    bool shown;
  };
  // `asked` gives the exact requests, so it also shows that the search stops at the first picture
  // that decodes, and that notes.txt is never tried.
  const Case cases[] = {
      {"first in name order", {"/photos", true, FitMode::Fill, CaptionMode::None}, {}, {"/photos/2024/c.png"}, true},
      {"damaged ones passed over", {"/photos", true, FitMode::Fit, CaptionMode::None}, {"c.png"},
       {"/photos/2024/c.png", "/photos/a.jpg"}, true},
      {"subfolders only when asked", {"/photos", false, FitMode::Fit, CaptionMode::None}, {}, {"/photos/a.jpg"}, true},
      {"nothing shows", {"/photos", true, FitMode::Fit, CaptionMode::None}, {"a.jpg", "b.jpg", "c.png"},
       {"/photos/2024/c.png", "/photos/a.jpg", "/photos/b.jpg"}, false},
      {"folder cannot be read", {"/gone", true, FitMode::Fit, CaptionMode::None}, {}, {}, false},
      {"no folder: Dalvane's own", {"", true, FitMode::Fit, CaptionMode::None}, {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingPrepare prepare{c.damaged, {}, FitMode::Fit};
    const std::optional<Image> picture = LibraryPreviewPicture(c.settings, {152, 112}, tree, prepare.Function());
    EXPECT_EQ(prepare.asked, c.asked);
    // Must be an ASSERT: the checks below dereference the optional.
    ASSERT_EQ(picture.has_value(), c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(picture->width, 152);
    EXPECT_EQ(picture->height, 112);
    EXPECT_EQ(RedOf(picture->pixels[0]), c.asked.size()) << "the picture of the last one asked";
    // The first case uses Fill while the recorder starts at Fit, so a mode that was not passed on
    // would show here.
    EXPECT_EQ(prepare.fit, c.settings.fit);
  }
}

TEST(LibraryPreviewTest, TriesOnlyTheFirstFewOfAFolderOfDamagedFiles) {
  FakeTree tree;
  RecordingPrepare prepare;
  // Starting at 100 keeps every number three digits long, so p100.jpg to p149.jpg sort by name as
  // they do by number.
  for (int i = 0; i < 50; ++i) {
    const std::string name = "p" + std::to_string(100 + i) + ".jpg";
    tree.folders["/photos"].push_back(File(name));
    prepare.damaged.insert(name);
  }
  EXPECT_FALSE(LibraryPreviewPicture({"/photos"}, {152, 112}, tree, prepare.Function()).has_value());
  // With all 50 files damaged, only a limit can end the search early. The check tells a limit from
  // a full search only while kPreviewCandidates is below 50.
  EXPECT_EQ(prepare.asked.size(), kPreviewCandidates);
}

}  // namespace
}  // namespace dalvane::core
