// The compact key table against a plain map doing the same, through long
// runs of adds, erases and renames that make its probe runs collide and
// wrap, and through compaction.
#include "saver/core/library/KeyTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace dalvane::core {
namespace {

// Few hash values for many keys would make every probe run long; a table of
// 16 slots makes them wrap. The hash is the test's own: only its low bits matter.
std::uint64_t Hash(const std::string& key) { return std::hash<std::string>{}(key); }

void ExpectSame(const KeyTable& table, const std::map<std::string, KeyTable::Place>& model) {
  ASSERT_EQ(table.Count(), model.size());
  for (const auto& [key, place] : model) {
    ASSERT_EQ(table.Find(Hash(key)), place) << key;
    ASSERT_EQ(table.Key(place), key);
  }
}

TEST(KeyTable, AgreesWithAMapThroughAddsErasesRenamesAndCompaction) {
  std::mt19937 random(7);
  KeyTable table;
  std::map<std::string, KeyTable::Place> model;
  for (int step = 0; step < 20000; ++step) {
    const std::string key = "folder" + std::to_string(random() % 40) + "/IMG_" + std::to_string(random() % 3000) + ".jpg";
    const KeyTable::Place found = table.Find(Hash(key));
    switch (random() % 4) {
      case 0:
      case 1: {
        const KeyTable::Place place = table.Add(key, Hash(key));
        EXPECT_EQ(place == KeyTable::kNone, model.contains(key)) << key;
        if (place != KeyTable::kNone) model[key] = place;
        break;
      }
      case 2:
        if (found != KeyTable::kNone) {
          table.Erase(found);
          EXPECT_TRUE(table.Erased(found));
          EXPECT_EQ(table.Key(found), "");
          model.erase(key);
        }
        break;
      case 3:
        if (found != KeyTable::kNone) {
          const std::string to = "renamed/" + key;
          const bool taken = model.contains(to);
          EXPECT_EQ(table.Rename(found, to, Hash(to)), !taken);
          if (!taken) {
            model.erase(key);
            model[to] = found;
          }
        }
        break;
    }
    if (step % 5000 == 4999) {
      ExpectSame(table, model);
      table.Compact();
      EXPECT_EQ(table.Places(), table.Count());
      // Places are renumbered in their order.
      std::map<KeyTable::Place, std::string> byPlace;
      for (const auto& [name, place] : model) byPlace[place] = name;
      KeyTable::Place next = 0;
      for (auto& [place, name] : byPlace) model[name] = next++;
    }
  }
  ExpectSame(table, model);
}

TEST(KeyTable, KeepsKeysOfEveryLengthAcrossBlocks) {
  KeyTable table;
  std::vector<std::string> keys;
  for (int i = 0; i < 3000; ++i) keys.push_back(std::string(static_cast<std::size_t>(i % 700), 'a' + i % 26) + std::to_string(i));
  for (const std::string& key : keys) ASSERT_NE(table.Add(key, Hash(key)), KeyTable::kNone);
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(table.Key(static_cast<KeyTable::Place>(i)), keys[i]);
  EXPECT_FALSE(table.Sparse());
  EXPECT_TRUE(table.Rename(0, keys[0], Hash(keys[0]))) << "renamed to itself";
  table.Erase(1);
  EXPECT_TRUE(table.Sparse());
}

}  // namespace
}  // namespace dalvane::core
