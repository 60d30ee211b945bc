// Writing one key into arbitrary INI text: the key must read back as
// written, and every other line must stay byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "saver/core/settings/IniText.h"

namespace {

struct Place {
  const char* section;
  const char* key;
};
constexpr Place kPlaces[] = {{"Config", "Delay"}, {"Config", "ImageDir"}, {"config", "effects"},
                             {"Desktop", "ScreenSaveUsePassword"}, {"A b", "K"}};

std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string_view LineEnd(std::string_view line) {
  for (std::string_view end : {"\r\n", "\n", "\r"}) {
    if (line.ends_with(end)) return end;
  }
  return {};
}

// The edit may change one line after its "=", give an unterminated last line
// its line break, and insert new lines (the key, maybe its section) in one place.
bool OnlyTheKeyChanged(std::string_view before, std::string_view after) {
  // Writing the value a key already has changes nothing at all.
  if (before == after) return true;
  const std::vector<std::string_view> old = LinesOf(before), now = LinesOf(after);
  std::size_t head = 0;
  while (head < old.size() && head < now.size() && old[head] == now[head]) ++head;
  std::size_t tail = 0;
  while (tail < old.size() - head && tail < now.size() - head &&
         old[old.size() - 1 - tail] == now[now.size() - 1 - tail]) {
    ++tail;
  }
  const std::size_t removed = old.size() - head - tail;
  if (removed == 0) return now.size() > old.size();
  if (removed != 1) return false;
  const std::string_view was = old[head], is = now[head];
  const std::size_t equals = was.find('=');
  const bool replaced = equals != std::string_view::npos && now.size() == old.size() &&
                        StartsWith(is, was.substr(0, equals + 1)) && LineEnd(was) == LineEnd(is);
  const std::string_view added = StartsWith(is, was) ? is.substr(was.size()) : std::string_view("?");
  const bool terminated = was.back() != '\n' && (added == "\n" || added == "\r\n");
  return replaced || terminated;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dalvane::core;
  if (size < 1) return 0;
  const Place place = kPlaces[data[0] % std::size(kPlaces)];
  // The value comes first, up to a NUL; the rest is the file's text.
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t split = rest.find('\0');
  if (split == std::string_view::npos) return 0;
  const std::string_view value = rest.substr(0, split);
  const std::string_view text = rest.substr(split + 1);
  // Line breaks in a value are refused before the text is edited.
  if (value.find_first_of("\r\n") != std::string_view::npos) return 0;
  const std::string written = SetIniValue(text, place.section, place.key, value);
  if (FindIniValue(written, place.section, place.key) != std::string(value)) std::abort();
  if (!OnlyTheKeyChanged(text, written)) std::abort();
  return 0;
}
