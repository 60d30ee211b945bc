// A settings text kept in a file: read whole, replaced whole through the
// project's one safe file store (see common/FileStore.h).
#pragma once

#include <cstdint>
#include <filesystem>

#include "saver/core/settings/TextStore.h"

namespace dalvane::core {

// A settings text larger than this is no settings file of ours: it is
// reported unreadable (and so never overwritten) rather than loaded.
inline constexpr std::uint64_t kMaxTextFileBytes = 16u * 1024 * 1024;

class AtomicFileStore final : public TextStore {
 public:
  explicit AtomicFileStore(std::filesystem::path path) : m_path(std::move(path)) {}
  LoadedText Load() const override;
  bool Save(std::string_view text) override;
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

}  // namespace dalvane::core
