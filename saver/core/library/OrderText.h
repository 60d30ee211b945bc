// The text of a kept round, as the order file holds it:
//   dalvane picture order 2
//   <the library folder, with '%' and every control byte written as %XX>
//   round <n>
//   last <hash> <hash> ...   (the last pictures of the round before, oldest first)
//   <one line per picture shown in that round: the hash of its path, hex>
// Shown pictures are added as lines at the end while the round goes on; a
// line that is no hash (one cut short by a crash) is passed over, and so a
// reader that knows no "last" line passes over that. The first version,
// without a round line and with the folder as it is, is still read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dalvane::core {

struct SavedRound {
  std::uint64_t round = 0;
  std::vector<std::uint64_t> shown;  // in the file's order; a hash may come twice
  bool current = true;               // false: an older version's text, to be written anew
  // The last pictures of the round before, oldest first: none of them may
  // open this round.
  std::vector<std::uint64_t> before = {};

  friend bool operator==(const SavedRound&, const SavedRound&) = default;
};

// The round saved for `folder`; nothing for text of another folder, or text
// that is not a kept round at all.
std::optional<SavedRound> ParseOrderText(std::string_view text, std::string_view folder);

std::string FormatOrderText(std::string_view folder, std::uint64_t round, std::span<const std::uint64_t> shown,
                            std::span<const std::uint64_t> before = {});
// One picture shown, as a line to add at the end.
std::string FormatShownLine(std::uint64_t hash);

}  // namespace dalvane::core
