// Reading an arbitrary order file for an arbitrary library folder: no
// crash, and whatever is read writes back as text that reads the same.
// Input: the folder, a NUL, then the file's text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "saver/core/library/OrderText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dalvane::core;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string_view folder = input.substr(0, split);
  const std::string_view text = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

  const std::optional<SavedRound> saved = ParseOrderText(text, folder);
  // Every folder's own text reads back, whatever bytes the name holds.
  const SavedRound written = saved ? SavedRound{saved->round, saved->shown, true} : SavedRound{7, {1, 2}, true};
  if (ParseOrderText(FormatOrderText(folder, written.round, written.shown), folder) != written) std::abort();
  return 0;
}
