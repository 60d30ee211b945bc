// The library's round as the order file keeps it between runs. The file
// grows by one line for each picture shown; it is written whole only when a
// round starts, once the scan has ended (which drops pictures that are
// gone), or when it is missing or not of this version. A whole write first
// merges the round the file holds now, so two shows of one library add up
// rather than overwrite each other. The file work is done with the feed's
// lock let go; the text is made outside it too. A round that cannot be
// saved (a state folder of someone else's, a read-only file, a full disk)
// stops nothing: the show goes on with the round in memory, the save is
// tried again now and then, and why it fails is said once on stderr.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "saver/core/library/PictureOrder.h"

namespace dalvane::core {

// How long a failed save waits before it is tried again.
inline constexpr std::chrono::seconds kSaveRetryPause{60};

class KeptRound {
 public:
  // No file: the round is not kept.
  KeptRound(std::optional<std::filesystem::path> file, std::string folder);

  // The round the file holds now, if it is one of this folder's. Needs no lock.
  std::optional<SavedRound> Load() const;

  // The rest is called under the feed's lock.
  // The order took up what Load gave at start; saving may begin.
  void Restored(const std::optional<SavedRound>& saved);
  // A picture counts as shown: one line to add.
  void Shown(std::uint64_t hash) { m_unsaved.push_back(hash); }
  // The scan has ended: the next save writes the file anew, without the
  // pictures that have gone.
  void ScanComplete() { m_rewrite = true; }
  bool Due(const PictureOrder& order) const;
  // Writes what is due. Called and returning with `lock` held; lets it go
  // for the file work. Nothing when another thread's save is under way.
  void Save(PictureOrder& order, std::unique_lock<std::mutex>& lock);
  // The same at the end of the show, also while a failed save waits.
  void SaveAtEnd(PictureOrder& order, std::unique_lock<std::mutex>& lock);

 private:
  void Rewrite(PictureOrder& order, std::unique_lock<std::mutex>& lock);
  void Append(std::unique_lock<std::mutex>& lock);
  // A save failed with the system's `error` (0: none given).
  void Failed(int error);
  bool DueNow(const PictureOrder& order) const;

  const std::optional<std::filesystem::path> m_file;
  const std::string m_folder;
  bool m_restored = false;
  bool m_saving = false;
  bool m_rewrite = false;
  std::optional<std::uint64_t> m_writtenRound;  // the round the file holds, as far as this show knows
  std::vector<std::uint64_t> m_unsaved;         // shown since the last save
  std::optional<std::chrono::steady_clock::time_point> m_retryAt;  // after a failed save
  bool m_failureSaid = false;
};

}  // namespace dalvane::core
