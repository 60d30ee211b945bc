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

// Stands in for the photo decoder: it logs each ask, then answers with a flat-coloured image whose
// red is the ask's number, counted from 1. Red 0 is thus left for places where no photo lies.
// Damaged asks are numbered too, so a photo made after one failure has red 2.
struct RecordingPrepare {
  std::set<std::string> damaged;    // file names that fail
  std::set<std::string> portraits;  // taller than wide; the others have the preview's shape
  std::vector<std::string> asked;
  std::vector<PhotoRequest> requests;
  fx::Size landscape{};             // the others' shape, when not the preview's

  // The returned function holds a pointer to this struct, so the struct must outlive it and must
  // not be moved while the function is in use.
  PreparePhotoFunction Function() {
    return [this](const std::filesystem::path& path, const PhotoRequest& request, const std::atomic<bool>*) {
      // Logged before the damage check, so that failed tries show up in the expected lists as
      // well.
      asked.push_back(path.generic_string());
      requests.push_back(request);
      const std::string name = path.filename().string();
      if (damaged.contains(name)) return PreparedPhoto{PhotoStatus::Damaged, {}, {}, {}};
      // A photo with no shape set takes the asked area's own, so it fills the preview without bars
      // and even a corner pixel belongs to it.
      const fx::Size upright = portraits.contains(name) ? fx::Size{300, 400}
                               : landscape.width > 0   ? landscape
                                                       : request.area;
      // Each photo's red tells which ask made it.
      const fx::Size size = PlacingFor(request, upright).placing.prepared;
      Image photo(size.width, size.height, MakePixel(static_cast<std::uint8_t>(asked.size()), 0, 200));
      return PreparedPhoto{PhotoStatus::Ready, std::move(photo), {}, upright};
    };
  }
};

TEST(LibraryPreviewTest, FirstPictureThatCanBeShownFittedToThePreview) {
  FakeTree tree;
  // Listed out of name order on purpose: b.jpg stands before a.jpg, and 2024/c.png must still come
  // first. notes.txt must never be asked for.
  tree.folders["/photos"] = {File("b.jpg"), File("a.jpg"), {"2024", EntryKind::Folder, false}, File("notes.txt")};
  tree.folders["/photos/2024"] = {File("c.png")};
  struct Case {
    const char* name;
    LibrarySettings settings;
    std::set<std::string> damaged;
    std::vector<std::string> asked;
    bool shown;
  };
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
    // Made afresh for each case, since the red values depend on the count of asks starting again
    // at 1.
    RecordingPrepare prepare;
    prepare.damaged = c.damaged;
    const std::optional<Image> picture = LibraryPreviewPicture(c.settings, {152, 112}, tree, prepare.Function());
    // Compares the whole list in order, so a further ask after the first photo that shows fails
    // the test too.
    EXPECT_EQ(prepare.asked, c.asked);
    ASSERT_EQ(picture.has_value(), c.shown);
    // Without a picture there is nothing to dereference below.
    if (!c.shown) continue;
    EXPECT_EQ(picture->width, 152);
    EXPECT_EQ(picture->height, 112);
    EXPECT_EQ(RedOf(picture->pixels[0]), c.asked.size()) << "the picture of the last one asked";
    // Failed asks are checked as well: each must carry the case's fit, no motion and no pairing.
    for (const PhotoRequest& request : prepare.requests) {
      EXPECT_EQ(request, (PhotoRequest{{152, 112}, c.settings.fit, MotionMode::None, false}));
    }
  }
}

TEST(LibraryPreviewTest, TriesOnlyTheFirstFewOfAFolderOfDamagedFiles) {
  FakeTree tree;
  RecordingPrepare prepare;
  for (int i = 0; i < 50; ++i) {
    // Starting at 100 keeps the numbers three digits long, so name order and number order agree.
    const std::string name = "p" + std::to_string(100 + i) + ".jpg";
    tree.folders["/photos"].push_back(File(name));
    prepare.damaged.insert(name);
  }
  EXPECT_FALSE(LibraryPreviewPicture({"/photos"}, {152, 112}, tree, prepare.Function()).has_value());
  // This shows an early stop only while the limit is below the 50 files made here.
  EXPECT_EQ(prepare.asked.size(), kPreviewCandidates);
}

// The bars beside a photo as the show has them: black, or its blurred copy.
TEST(LibraryPreviewTest, BarsAreBlurredWhenTheShowsAre) {
  FakeTree tree;
  tree.folders["/photos"] = {File("a.jpg")};
  for (const BackgroundMode background : {BackgroundMode::Black, BackgroundMode::Blurred}) {
    SCOPED_TRACE(static_cast<int>(background));
    RecordingPrepare prepare;
    prepare.landscape = {400, 400};  // square: bars beside it on a wide preview
    LibrarySettings settings{"/photos", true, FitMode::Fit, CaptionMode::None};
    settings.background = background;
    const std::optional<Image> picture = LibraryPreviewPicture(settings, {200, 100}, tree, prepare.Function());
    ASSERT_TRUE(picture);
    // The square is fitted to 100x100 and centred, so it covers x from 50 to 99 and on to 149; x =
    // 10 below lies in the left bar.
    EXPECT_EQ(picture->At(100, 50), MakePixel(1, 0, 200)) << "the photo in the middle";
    const Pixel bar = picture->At(10, 50);
    if (background == BackgroundMode::Black) {
      EXPECT_EQ(bar, kBlack);
    } else {
      // Blue is the channel to measure, as the photo's red is only 1. A black bar would give 0 and
      // an undimmed copy 200.
      EXPECT_GT(BlueOf(bar), 60) << "the photo's blue, dimmed";
      EXPECT_LT(BlueOf(bar), 200);
    }
  }
}

// With pairs, the first two that show stand side by side when both are
// portraits; a first portrait without a second comes alone, made for the
// whole preview.
TEST(LibraryPreviewTest, TwoPortraitsFirstArePaired) {
  FakeTree tree;
  tree.folders["/photos"] = {File("a.jpg"), File("b.jpg"), File("c.jpg")};
  struct Case {
    const char* name;
    std::set<std::string> portraits, damaged;
    bool pairs;
    fx::Size area;
    std::vector<bool> pairAsked;  // each ask's pairPortraits
    std::vector<int> redAt;       // the red (the ask) at x = 20%, 50%, 80% of the width
  };
  // At 200x100 a 3:4 portrait is 75 wide. Alone it spans about x 62 to 137, so only the middle
  // sample hits it; in a pair the middle sample falls between the two. In the second case the
  // landscape photo would be 133 wide and reach all three samples, so {0, 3, 0} proves that the
  // third ask made the portrait again.
  const Case cases[] = {
      {"two portraits", {"a.jpg", "b.jpg"}, {}, true, {200, 100}, {true, true}, {1, 0, 2}},
      {"a portrait, then a landscape photo", {"a.jpg"}, {}, true, {200, 100}, {true, true, false}, {0, 3, 0}},
      {"a damaged one between", {"a.jpg", "c.jpg"}, {"b.jpg"}, true, {200, 100}, {true, true, true}, {1, 0, 3}},
      {"a portrait alone in the folder", {"a.jpg", "b.jpg", "c.jpg"}, {"b.jpg", "c.jpg"}, true, {200, 100},
       {true, true, true, false}, {0, 4, 0}},
      {"pairs off", {"a.jpg", "b.jpg"}, {}, false, {200, 100}, {false}, {0, 1, 0}},
      {"a portrait preview takes no pairs", {"a.jpg", "b.jpg"}, {}, true, {100, 200}, {false}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingPrepare prepare;
    prepare.portraits = c.portraits;
    prepare.damaged = c.damaged;
    // Matters only to the second case, the one where a photo that is neither portrait nor damaged
    // gets asked for.
    prepare.landscape = {400, 300};
    LibrarySettings settings{"/photos", true, FitMode::Fit, CaptionMode::None};
    settings.pairs = c.pairs;
    const std::optional<Image> picture = LibraryPreviewPicture(settings, c.area, tree, prepare.Function());
    ASSERT_TRUE(picture);
    std::vector<bool> pairAsked;
    for (const PhotoRequest& request : prepare.requests) pairAsked.push_back(request.pairPortraits);
    EXPECT_EQ(pairAsked, c.pairAsked);
    std::vector<int> redAt;
    // For a width of 200 the samples are x = 40, 100 and 160, at half height, where a fitted photo
    // is crossed whether its bars are at the sides or above and below.
    for (const int percent : {20, 50, 80}) redAt.push_back(RedOf(picture->At(c.area.width * percent / 100, c.area.height / 2)));
    EXPECT_EQ(redAt, c.redAt);
  }
}

}  // namespace
}  // namespace dalvane::core
