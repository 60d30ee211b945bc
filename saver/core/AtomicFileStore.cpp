// Whole-file load and atomic replace.
#include "saver/core/AtomicFileStore.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

namespace dalvane::core {
namespace fs = std::filesystem;
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

bool WriteWhole(const fs::path& path, std::string_view text) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.string().c_str(), "wb"));
  if (!file) return false;
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) return false;
  if (std::fflush(file.get()) != 0) return false;
  return std::fclose(file.release()) == 0;
}

// A settings file kept as a link (dotfile managers do this) is replaced at
// its target, so the link survives.
fs::path ResolvedTarget(const fs::path& path) {
  std::error_code error;
  if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
  fs::path target = fs::weakly_canonical(path, error);
  return error ? path : target;
}

}  // namespace

LoadedText AtomicFileStore::Load() const {
  std::error_code error;
  if (!fs::exists(m_path, error)) {
    return {error ? LoadStatus::Unreadable : LoadStatus::Missing, {}};
  }
  // A folder (or device) in the file's place cannot be read as text; reading
  // one through a stream buffer throws rather than failing.
  if (!fs::is_regular_file(m_path, error)) return {LoadStatus::Unreadable, {}};
  std::ifstream in(m_path, std::ios::binary);
  if (!in) return {LoadStatus::Unreadable, {}};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return {LoadStatus::Unreadable, {}};
  return {LoadStatus::Loaded, std::move(text)};
}

bool AtomicFileStore::Save(std::string_view text) {
  const fs::path target = ResolvedTarget(m_path);
  std::error_code error;
  // A file marked read-only is the user's way of keeping it as it is: refuse
  // the save as a direct write would be refused, though a rename could go through.
  const fs::file_status existing = fs::status(target, error);
  if (!error && fs::exists(existing) && (existing.permissions() & fs::perms::owner_write) == fs::perms::none) {
    return false;
  }
  if (target.has_parent_path()) {
    fs::create_directories(target.parent_path(), error);
    if (error) return false;
  }
  fs::path temporary = target;
  temporary += ".saving";
  if (!WriteWhole(temporary, text)) {
    fs::remove(temporary, error);
    return false;
  }
  const fs::file_status old = fs::status(target, error);
  if (!error && fs::exists(old)) fs::permissions(temporary, old.permissions(), error);
  fs::rename(temporary, target, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  }
  return true;
}

}  // namespace dalvane::core
