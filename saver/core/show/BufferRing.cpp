/*
 * Tracks which tiles of an output were drawn and picks the buffer the next frame goes into.
 * Acquire hands out a buffer with what it must copy from the current one, and Commit marks it
 * held, makes it current and adds the drawn areas to what the others missed. Release makes it free
 * to be picked again. What a buffer missed is cleared when it is handed out, so the caller has to
 * do the copying before it commits.
 */
#include "saver/core/show/BufferRing.h"

#include <algorithm>

namespace dalvane::core {

// Rounded up so a partial tile at the edge counts: a width of 100 gives (100 + 31) / 32 = 4
// columns.
Damage::Damage(int width, int height)
    : m_width(width),
      m_height(height),
      m_columns((width + kTile - 1) / kTile),
      m_rows((height + kTile - 1) / kTile),
      m_tiles(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows), false) {}

// Marks each tile the area touches: from 40 to 70 across covers columns 1 and 2. An area wholly
// outside leaves the loops nothing to run over.
void Damage::Add(const fx::Rect& area) {
  if (area.Empty()) return;
  const int left = std::max(area.left, 0) / kTile;
  const int top = std::max(area.top, 0) / kTile;
  const int right = (std::min(area.right, m_width) + kTile - 1) / kTile;
  const int bottom = (std::min(area.bottom, m_height) + kTile - 1) / kTile;
  for (int row = top; row < bottom; ++row) {
    for (int column = left; column < right; ++column) {
      std::vector<bool>::reference tile = m_tiles[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(column)];
      // Only a newly marked tile is counted, so overlapping areas do not inflate the count that
      // Acquire compares.
      if (!tile) {
        tile = true;
        ++m_count;
      }
    }
  }
}

void Damage::Add(const Damage& other) {
  // Tiles of another grid cannot be matched one to one, so everything is taken as damaged: too
  // much copied rather than too little.
  if (other.m_tiles.size() != m_tiles.size()) return AddAll();
  for (std::size_t i = 0; i < m_tiles.size(); ++i) {
    if (other.m_tiles[i] && !m_tiles[i]) {
      m_tiles[i] = true;
      ++m_count;
    }
  }
}

void Damage::AddAll() { Add(fx::Rect{0, 0, m_width, m_height}); }

void Damage::Clear() {
  std::fill(m_tiles.begin(), m_tiles.end(), false);
  m_count = 0;
}

std::vector<fx::Rect> Damage::Areas() const {
  std::vector<fx::Rect> areas;
  for (int row = 0; row < m_rows; ++row) {
    const std::size_t base = static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns);
    for (int column = 0; column < m_columns;) {
      if (!m_tiles[base + static_cast<std::size_t>(column)]) {
        ++column;
        continue;
      }
      const int first = column;
      while (column < m_columns && m_tiles[base + static_cast<std::size_t>(column)]) ++column;
      // The last column and row may reach past the area, so their ends are cut: at width 100 a run
      // through column 3 ends at 100, not 128.
      areas.push_back({first * kTile, row * kTile, std::min(column * kTile, m_width),
                       std::min((row + 1) * kTile, m_height)});
    }
  }
  return areas;
}

std::optional<BufferRing::Draw> BufferRing::Acquire(bool mayGrow) {
  // Asking again before Commit gives the same buffer, with no second request to make it or catch
  // it up.
  if (m_drawing) return Draw{*m_drawing, false, std::nullopt, false, Fresh()};
  // The current buffer itself, when the compositor has let it go (it copied
  // it): nothing to catch up on.
  if (m_current && !m_slots[*m_current].held) return DrawInto(*m_current, false);
  // Else the free buffer with the least to catch up on.
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < m_slots.size(); ++i) {
    const Slot& slot = m_slots[i];
    if (slot.held || !slot.made) continue;
    // A buffer that missed only some tiles beats one that missed everything; between two of the
    // former, fewer tiles win.
    if (!best || (m_slots[*best].missedAll && !slot.missedAll) ||
        (!slot.missedAll && !m_slots[*best].missedAll &&
         slot.missed.Tiles() < m_slots[*best].missed.Tiles())) {
      best = i;
    }
  }
  if (best) return DrawInto(*best, false);
  if (!mayGrow && Count() >= kFewestBuffers) return std::nullopt;
  if (Count() >= m_most) return std::nullopt;
  // A dropped buffer's slot is used again before the list grows, so the indexes the front end
  // holds for the others stay as they are.
  const auto dropped = std::find_if(m_slots.begin(), m_slots.end(), [](const Slot& slot) { return !slot.made; });
  if (dropped != m_slots.end()) {
    *dropped = Slot{true, false, true, Fresh()};
    return DrawInto(static_cast<std::size_t>(dropped - m_slots.begin()), true);
  }
  if (m_slots.size() >= kMostBuffers) return std::nullopt;
  m_slots.push_back(Slot{true, false, true, Fresh()});
  return DrawInto(m_slots.size() - 1, true);
}

BufferRing::Draw BufferRing::DrawInto(std::size_t index, bool make) {
  Slot& slot = m_slots[index];
  Draw draw{index, make, std::nullopt, false, Fresh()};
  if (index != m_current) {
    // Before the first commit there is no current buffer, so `from` stays empty while `whole` is
    // set: the caller fills the buffer instead of copying.
    draw.from = m_current;
    draw.whole = slot.missedAll;
    if (!slot.missedAll) draw.catchUp = slot.missed;
  }
  slot.missed.Clear();
  slot.missedAll = false;
  m_drawing = index;
  return draw;
}

void BufferRing::Commit(const Damage& drawn) {
  if (!m_drawing) return;
  const std::size_t index = *m_drawing;
  m_drawing.reset();
  m_slots[index].held = true;
  m_current = index;
  for (std::size_t i = 0; i < m_slots.size(); ++i) {
    // Added to what was already missed, so a buffer left out for several frames catches up on all
    // of them at once.
    if (i != index) m_slots[i].missed.Add(drawn);
  }
}

std::vector<std::size_t> BufferRing::Spares() const {
  std::vector<std::size_t> spares;
  for (std::size_t i = 0; i < m_slots.size(); ++i) {
    const Slot& slot = m_slots[i];
    if (slot.made && !slot.held && i != m_current && i != m_drawing) spares.push_back(i);
  }
  return spares;
}

void BufferRing::Drop(std::size_t index) {
  if (index >= m_slots.size() || index == m_current || index == m_drawing) return;
  // The slot stays in the list, marked as not made, so no other index moves.
  m_slots[index] = Slot{false, false, true, Fresh()};
}

std::size_t BufferRing::Count() const {
  return static_cast<std::size_t>(std::count_if(m_slots.begin(), m_slots.end(), [](const Slot& s) { return s.made; }));
}

void BufferRing::Refused(std::size_t index) {
  if (index >= m_slots.size() || m_drawing != index) return;
  m_slots[index] = Slot{false, false, true, Fresh()};
  m_drawing.reset();
  // With two buffers made and the third refused, the limit becomes 2 and Acquire asks for no more
  // than that again.
  m_most = Count();
}

void BufferRing::Release(std::size_t index) {
  if (index < m_slots.size()) m_slots[index].held = false;
}

}  // namespace dalvane::core
