// The settings text over the shared file reader and store.
#include "saver/core/settings/AtomicFileStore.h"

#include "common/FileStore.h"
#include "common/ReadFile.h"

namespace dalvane::core {

// Read failures are reported through the status, not thrown here, because callers act on it:
// IniFile::WriteStrings starts from empty text when Missing but refuses to save when Unreadable.
// Collapsing the two would let a save replace existing settings.
LoadedText AtomicFileStore::Load() const {
  common::FileBytes file = common::ReadWholeFile(m_path, {0, kMaxTextFileBytes});
  switch (file.status) {
    case common::ReadStatus::Read:
      return {LoadStatus::Loaded, std::string(file.bytes.begin(), file.bytes.end())};
    case common::ReadStatus::Missing:
      return {LoadStatus::Missing, {}};
    default:
      return {LoadStatus::Unreadable, {}};
  }
}

bool AtomicFileStore::Save(std::string_view text) { return common::ReplaceWholeFile(m_path, text); }

}  // namespace dalvane::core
