#include "saver/core/library/KeptRound.h"

#include "saver/core/library/OrderFile.h"

namespace dalvane::core {

KeptRound::KeptRound(std::optional<std::filesystem::path> file, std::string folder)
    : m_file(std::move(file)), m_folder(std::move(folder)) {}

std::optional<SavedRound> KeptRound::Load() const {
  if (!m_file) return std::nullopt;
  return ParseOrderText(LoadOrderFile(*m_file), m_folder);
}

void KeptRound::Restored(const std::optional<SavedRound>& saved) {
  m_restored = true;
  // Lines are added only to a file of this version that holds this folder's round.
  if (saved && saved->current) {
    m_writtenRound = saved->round;
  } else {
    m_rewrite = true;
  }
}

bool KeptRound::Due(const PictureOrder& order) const {
  if (!m_file || !m_restored || m_saving) return false;
  return m_rewrite || !m_unsaved.empty() || m_writtenRound != order.Round();
}

void KeptRound::Save(PictureOrder& order, std::unique_lock<std::mutex>& lock) {
  if (!Due(order)) return;
  m_saving = true;
  if (m_rewrite || m_writtenRound != order.Round()) {
    Rewrite(order, lock);
  } else {
    Append(lock);
  }
  m_saving = false;
}

void KeptRound::Rewrite(PictureOrder& order, std::unique_lock<std::mutex>& lock) {
  m_rewrite = false;
  // The lines not yet added are in the order's round, which is written whole.
  m_unsaved.clear();
  lock.unlock();
  const std::optional<SavedRound> current = Load();
  lock.lock();
  if (current) order.Merge(*current);
  const std::uint64_t round = order.Round();
  const std::vector<std::uint64_t> shown = order.ShownHashes();
  const std::vector<std::uint64_t> before = order.Before();
  lock.unlock();
  const bool written = SaveOrderFile(*m_file, FormatOrderText(m_folder, round, shown, before));
  lock.lock();
  if (written) {
    m_writtenRound = round;
  } else {
    // Tried again at the next picture; the order still holds the round.
    m_rewrite = true;
  }
}

void KeptRound::Append(std::unique_lock<std::mutex>& lock) {
  const std::vector<std::uint64_t> lines = std::move(m_unsaved);
  m_unsaved.clear();
  lock.unlock();
  std::string text;
  for (const std::uint64_t hash : lines) text += FormatShownLine(hash);
  const bool added = AppendToOrderFile(*m_file, text);
  lock.lock();
  // Gone or replaced meanwhile: written whole next time, these lines with it.
  if (!added) m_rewrite = true;
}

}  // namespace dalvane::core
