// The buffers of one output and the rule for reusing them. The compositor
// reads a buffer from the moment it is committed until it releases it, so
// drawing only ever goes into a released one; that one first catches up on
// what was drawn into the others since it was last current. The ring holds
// no pixels: the front end makes the buffers and copies.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "effects/Canvas.h"

namespace dalvane::core {

// Damage over an area of a given size, kept as tiles: a transition's blocks
// fall all over a monitor, and a list of them would soon be one box around
// everything, copied whole for every frame.
class Damage {
 public:
  static constexpr int kTile = 32;

  Damage() = default;
  explicit Damage(int width, int height);
  void Add(const fx::Rect& area);
  void Add(const Damage& other);
  void AddAll();
  void Clear();
  bool Empty() const { return m_count == 0; }
  std::size_t Tiles() const { return m_count; }
  // The damaged tiles as rectangles, runs along each row of tiles, cut to the area.
  std::vector<fx::Rect> Areas() const;

 private:
  int m_width = 0, m_height = 0;
  int m_columns = 0, m_rows = 0;
  std::vector<bool> m_tiles;
  std::size_t m_count = 0;
};

class BufferRing {
 public:
  // Two buffers are enough while the compositor releases the last but one as
  // soon as it takes a new one; a third is made only when it holds both.
  static constexpr std::size_t kFewestBuffers = 2;
  static constexpr std::size_t kMostBuffers = 3;

  // Buffers of this size.
  BufferRing(int width, int height) : m_width(width), m_height(height) {}

  struct Draw {
    std::size_t index = 0;
    bool make = false;                // a buffer to make first (the ring grows)
    std::optional<std::size_t> from;  // the current buffer, to catch up from
    bool whole = false;               // copy all of it from `from` (or fill it, without one)
    Damage catchUp;                   // else only these areas
  };

  // The buffer the next drawing goes into, and what it must catch up on
  // first; the same one, with nothing to catch up, until it is committed.
  // Nothing when the compositor holds every buffer and the ring is full
  // (or, without `mayGrow`, already has two): the caller waits for a release.
  std::optional<Draw> Acquire(bool mayGrow = true);
  // The buffer being drawn, if one is.
  std::optional<std::size_t> Drawing() const { return m_drawing; }
  // The drawn buffer goes to the compositor with the areas drawn into it; it
  // becomes the current one, and every other buffer has missed those areas.
  void Commit(const Damage& drawn);
  void Release(std::size_t index);
  // The system refused the buffer `Acquire` asked to make: the ring forgets
  // it and from then on makes do with the buffers it has (none: nothing can
  // be drawn until a ring of a new size).
  void Refused(std::size_t index);

  // Buffers neither held nor current nor drawn into: between transitions the
  // front end lets them go, as only the current one is needed until the next.
  std::vector<std::size_t> Spares() const;
  // The buffer is gone; the ring makes it again when it needs one more.
  void Drop(std::size_t index);

  // The buffers made and not dropped.
  std::size_t Count() const;
  bool Held(std::size_t index) const { return m_slots.at(index).held; }
  std::optional<std::size_t> Current() const { return m_current; }

 private:
  struct Slot {
    bool made = true;
    bool held = false;
    bool missedAll = true;  // made, or never current: nothing in it can be trusted
    Damage missed;
  };
  Draw DrawInto(std::size_t index, bool make);

  Damage Fresh() const { return Damage(m_width, m_height); }

  int m_width, m_height;
  std::vector<Slot> m_slots;
  std::optional<std::size_t> m_current;
  std::optional<std::size_t> m_drawing;
  std::size_t m_most = kMostBuffers;
};

}  // namespace dalvane::core
