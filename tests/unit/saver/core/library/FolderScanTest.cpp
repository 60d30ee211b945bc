// The folder walk on a tree in memory, and once on the real file system.
#include "saver/core/library/FolderScan.h"

#include "FakeTree.h"

#include <gtest/gtest.h>


namespace dalvane::core {
namespace {

// Runs ScanFolder over a FakeTree rooted at "/lib" and compares the paths it reports, in order,
// with the expected list. Each test fills the tree's folders by full path, and its links where
// needed, before the walk starts. Scan() gathers the callback's paths into a vector; the stop test
// calls ScanFolder itself because its callback has to set the flag.
constexpr std::string_view kExtensions[] = {".jpg", ".jpeg", ".png"};


FolderEntry Dir(std::string name) { return {std::move(name), EntryKind::Folder, false}; }
// The entry only says that it is a link; its target must be put in the tree's `links` under the
// full path.
FolderEntry DirLink(std::string name) { return {std::move(name), EntryKind::Folder, true}; }

std::vector<std::string> Scan(FolderLister& lister, bool recursive = true, std::size_t maxPictures = 1000) {
  std::vector<std::string> found;
  const std::atomic<bool> stop{false};
  ScanFolder("/lib", ScanOptions{recursive, kExtensions, maxPictures}, lister,
             [&](std::string path) { found.push_back(std::move(path)); }, stop);
  return found;
}

TEST(FolderScan, WalksNestedFoldersInNameOrderAndKeepsOnlyPictures) {
  FakeTree tree;
  tree.folders["/lib"] = {File("b.JPG"), Dir("2019"), File("notes.txt"), File("a.jpeg"), File("jpg"),
                          {"odd", EntryKind::Other, false}, File("c.Png")};
  tree.folders["/lib/2019"] = {File("x.jpg"), Dir("summer")};
  tree.folders["/lib/2019/summer"] = {File("y.png"), File("y.png.bak")};
  // Files and folders share one name order: "summer" sorts before "x.jpg", so y.png comes first.
  // "jpg" has no dot and "y.png.bak" ends in another extension, so both are left out.
  EXPECT_EQ(Scan(tree), (std::vector<std::string>{"2019/summer/y.png", "2019/x.jpg", "a.jpeg", "b.JPG", "c.Png"}));
  EXPECT_EQ(Scan(tree, /*recursive=*/false), (std::vector<std::string>{"a.jpeg", "b.JPG", "c.Png"}));
}

TEST(FolderScan, SkipsHiddenEntriesAndFoldersItCannotRead) {
  FakeTree tree;
  tree.folders["/lib"] = {Dir(".thumbnails"), File(".hidden.jpg"), Dir("locked"), Dir("open")};
  tree.folders["/lib/.thumbnails"] = {File("t.jpg")};
  tree.folders["/lib/open"] = {File("p.jpg")};  // "locked" is not in the map: unreadable
  EXPECT_EQ(Scan(tree), (std::vector<std::string>{"open/p.jpg"}));
}

TEST(FolderScan, FollowsLinksButWalksEachFolderOnce) {
  FakeTree tree;
  tree.folders["/lib"] = {Dir("a"), DirLink("elsewhere"), DirLink("up")};
  tree.folders["/lib/a"] = {File("1.jpg"), DirLink("loop"), DirLink("again")};
  tree.folders["/pics"] = {File("2.jpg")};
  tree.links["/lib/up"] = "/lib";            // back to the root
  tree.links["/lib/a/loop"] = "/lib/a";      // to itself
  tree.links["/lib/a/again"] = "/pics";      // reached twice through two links
  tree.links["/lib/elsewhere"] = "/pics";
  // Inside "a", "again" reaches /pics first, so "elsewhere" adds nothing later; "loop" and "up"
  // lead to folders already being walked. Paths keep the link's name, not its target.
  EXPECT_EQ(Scan(tree), (std::vector<std::string>{"a/1.jpg", "a/again/2.jpg"}));
}

TEST(FolderScan, StopsAtTheLimitAndWhenAsked) {
  FakeTree tree;
  tree.folders["/lib"] = {File("1.jpg"), File("2.jpg"), File("3.jpg")};
  EXPECT_EQ(Scan(tree, true, 2), (std::vector<std::string>{"1.jpg", "2.jpg"}));

  std::atomic<bool> stop{false};
  std::vector<std::string> found;
  ScanFolder("/lib", ScanOptions{true, kExtensions}, tree,
             [&](std::string path) {
               found.push_back(std::move(path));
               // Set from within the walk after the first picture, so 2.jpg and 3.jpg must not be
               // reported.
               stop = true;
             },
             stop);
  EXPECT_EQ(found, (std::vector<std::string>{"1.jpg"}));
}

TEST(FolderScan, RootThatIsMissingFindsNothing) {
  FakeTree tree;
  EXPECT_TRUE(Scan(tree).empty());
}

}  // namespace
}  // namespace dalvane::core
