// Replacing whole files, on every platform.
#include "common/FileStore.h"
#include "common/ReadFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "TempFolder.h"

namespace dalvane::common {
namespace {

namespace fs = std::filesystem;
using test::EntryCount;
using test::ReadAll;
using test::TempFolder;

TEST(ReplaceWholeFile, CreatesOrReplacesAndLeavesNoTemporaryFile) {
  TempFolder folder;
  const fs::path file = folder / "Dalvane.INI";
  struct Step {
    std::string contents;
  };
  // The order matters: the first step creates the file, the second empties it, and the last puts 4
  // bytes in place of 200000, so any leftover tail would show.
  for (const Step& step : {Step{"first\r\n"}, Step{""}, Step{std::string(200000, 'x')}, Step{"last"}}) {
    ASSERT_TRUE(ReplaceWholeFile(file, step.contents));
    EXPECT_EQ(ReadAll(file), step.contents);
    EXPECT_EQ(EntryCount(folder.Path()), 1u);
  }
}

TEST(ReplaceWholeFile, MakesMissingFolders) {
  TempFolder folder;
  // Neither `config` nor `dalvane` exists yet, so two levels have to be made.
  const fs::path file = folder / "config/dalvane/Dalvane.INI";
  ASSERT_TRUE(ReplaceWholeFile(file, "text"));
  EXPECT_EQ(ReadAll(file), "text");
}

TEST(ReplaceWholeFile, RefusesWhatIsNoFileAndChangesNothing) {
  TempFolder folder;
  struct Case {
    const char* name;
    fs::path path;
  };
  // The folder is not empty, so that a replacement which cleared it away first would be noticed
  // below.
  fs::create_directories(folder / "a folder" / "inside");
  test::WriteAll(folder / "a file", "kept");
  const Case cases[] = {
      {"folder in the file's place", folder / "a folder"},
      {"file in the folder's place", folder / "a file" / "Dalvane.INI"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ReplaceWholeFile(c.path, "new")) << c.name;
  }
  EXPECT_TRUE(fs::is_directory(folder / "a folder" / "inside"));
  EXPECT_EQ(ReadAll(folder / "a file"), "kept");
  // Only "a folder" and "a file" count; "inside" lies one level down. A temporary file left by a
  // refused call would make it 3.
  EXPECT_EQ(EntryCount(folder.Path()), 2u);
}

TEST(ReplaceWholeFile, ReadOnlyFileIsRefusedAndKept) {
  TempFolder folder;
  const fs::path file = folder / "Dalvane.INI";
  ASSERT_TRUE(ReplaceWholeFile(file, "old"));
  // On POSIX a rename over a file needs write permission on the folder only, so it would succeed
  // despite these bits. The refusal has to heed the file's own permissions.
  fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_FALSE(ReplaceWholeFile(file, "new"));
  EXPECT_EQ(ReadAll(file), "old");
  // With the permission back the same call succeeds, which shows that nothing else caused the
  // refusal.
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_TRUE(ReplaceWholeFile(file, "new"));
}

// Writers racing on one file: the reader must see one writer's whole text
// each time, never a mix, a cut or an empty file.
TEST(ReplaceWholeFile, ConcurrentWritersNeverMixTheirTexts) {
  TempFolder folder;
  const fs::path file = folder / "Dalvane.INI";
  // Different letters and lengths make a mix recognisable, and the closing newline shows that a
  // text is complete.
  const std::vector<std::string> texts = {std::string(30000, 'a') + "\n", std::string(20000, 'b') + "\n",
                                          std::string(10, 'c') + "\n"};
  // The file must exist before the first read, as a missing one would be counted as mixed.
  ASSERT_TRUE(ReplaceWholeFile(file, texts[0]));
  std::vector<std::thread> writers;
  for (const std::string& text : texts) {
    // The threads hold references into `texts`, which must stay unchanged until they are joined.
    writers.emplace_back([&file, &text] {
      for (int i = 0; i < 150; ++i) ReplaceWholeFile(file, text);
    });
  }
  int mixed = 0;
  for (int i = 0; i < 300; ++i) {
    const FileBytes read = ReadWholeFile(file);
    const std::string seen(read.bytes.begin(), read.bytes.end());
    // Only counted here. Leaving the test early with threads still running would end the whole
    // program, so the verdict waits for the joins. An empty read matches no text and counts too.
    if (std::find(texts.begin(), texts.end(), seen) == texts.end()) ++mixed;
  }
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(mixed, 0);
  // Any writer may be the last, so each of the three texts is a valid end.
  EXPECT_NE(std::find(texts.begin(), texts.end(), ReadAll(file)), texts.end());
  EXPECT_EQ(EntryCount(folder.Path()), 1u);
}

// Program state: a whole file replaced, then records added at its end; an
// append never makes a file, so its caller writes the whole file instead.
TEST(StateFile, AppendsOnlyToAFileThatIsThere) {
  TempFolder folder;
  const fs::path file = folder / "state/dalvane/order.txt";
  // The folders are missing here as well as the file.
  EXPECT_FALSE(AppendToStateFile(file, "lost\n"));
  EXPECT_FALSE(fs::exists(file));
  // Creates the folders and the file, after which both appends find something to add to.
  ASSERT_TRUE(ReplaceWholeFile(file, "header\n", FileKind::ProgramState));
  ASSERT_TRUE(AppendToStateFile(file, "one\n"));
  ASSERT_TRUE(AppendToStateFile(file, "two\n"));
  const FileBytes read = ReadWholeFile(file, {}, FileKind::ProgramState);
  ASSERT_TRUE(read);
  // The header survives and the records follow in the order of the calls.
  EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), "header\none\ntwo\n");
  EXPECT_EQ(EntryCount(file.parent_path()), 1u);
}

}  // namespace
}  // namespace dalvane::common
