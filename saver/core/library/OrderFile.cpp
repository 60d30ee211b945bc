/*
 * Names, reads and writes the state file that holds one library's round. The text passes through
 * uninterpreted; a read that fails gives empty text, which ParseOrderText refuses for want of a
 * header.
 */
#include "saver/core/library/OrderFile.h"

#include <charconv>

#include "common/FileStore.h"
#include "common/ReadFile.h"
#include "saver/core/library/PictureOrder.h"

namespace dalvane::core {
namespace {

// A round of a million pictures takes 17 MB; anything larger is not ours.
constexpr std::uint64_t kMaxOrderFileBytes = 32ull * 1024 * 1024;

}  // namespace

// A 64-bit hash has at most 16 hex digits, so the conversion fits and its error goes unchecked.
// Leading zeros are not written: 0x1F gives order-1f.txt.
std::filesystem::path OrderFilePath(const std::filesystem::path& stateFolder, std::string_view libraryFolder) {
  char hex[17];
  const auto [end, error] = std::to_chars(hex, hex + 16, TextHash(libraryFolder), 16);
  return stateFolder / ("order-" + std::string(hex, end) + ".txt");
}

std::string LoadOrderFile(const std::filesystem::path& path) {
  common::FileBytes file = common::ReadWholeFile(path, {0, kMaxOrderFileBytes}, common::FileKind::ProgramState);
  if (!file) return {};
  return std::string(file.bytes.begin(), file.bytes.end());
}

bool SaveOrderFile(const std::filesystem::path& path, std::string_view text) {
  return common::ReplaceWholeFile(path, text, common::FileKind::ProgramState);
}

bool AppendToOrderFile(const std::filesystem::path& path, std::string_view lines) {
  return common::AppendToStateFile(path, lines);
}

}  // namespace dalvane::core
