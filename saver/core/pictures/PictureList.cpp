// Picture tables, pattern order, shuffles and cursors of the slide show.
#include "saver/core/pictures/PictureList.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "saver/core/pictures/Shuffle.h"

namespace dalvane::core {
namespace {

// Turns a 1-based position into an array index, so 1 gives 0 and 20 gives 19; 0 or size + 1 throws
// instead of reading outside the table.
std::size_t Index(int position, int size) {
  if (position < 1 || position > size) throw std::out_of_range("picture list position");
  return static_cast<std::size_t>(position - 1);
}

}  // namespace

PictureList::PictureList() {
  for (int k = 1; k <= kTableSize; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "dalvane%02d.jpg", k);
    m_names[Index(k, kTableSize)] = name;
    m_captions[Index(k, kTableSize)] = std::to_string(k);
  }
  // Starts as the identity order, 1 to 36; the shuffle only swaps entries, so each pattern stays
  // in the table exactly once.
  for (int i = 1; i <= kPatternCount; ++i) m_effectOrder[Index(i, kPatternCount)] = i;
}

const std::string& PictureList::Name(int position) const {
  return m_names[Index(position, kTableSize)];
}

const std::string& PictureList::Caption(int position) const {
  return m_captions[Index(position, kTableSize)];
}

int PictureList::EffectAt(int position) const {
  return m_effectOrder[Index(position, kPatternCount)];
}

void PictureList::StartShow(fx::Random& random) {
  m_picturePos = 1;
  m_effectPos = 1;
  // Neither table is reset first, so a second show shuffles the order the last one left. Both
  // shuffles are handed the same generator, so their order matters for a repeatable seed.
  RandomIt1(random);
  RandomIt2(random);
}

void PictureList::RandomIt1(fx::Random& random) {
  SwapWalk(kPatternCount, kPatternCount, random, [this](int i, int j) {
    std::swap(m_effectOrder[Index(i, kPatternCount)], m_effectOrder[Index(j, kPatternCount)]);
  });
}

void PictureList::RandomIt2(fx::Random& random) {
  SwapWalk(m_pictureCount, kPicturePartnerRange, random, [this](int k, int j) {
    // Name and caption swap together, so a caption stays with its picture.
    std::swap(m_names[Index(k, kTableSize)], m_names[Index(j, kTableSize)]);
    std::swap(m_captions[Index(k, kTableSize)], m_captions[Index(j, kTableSize)]);
  });
}

const std::string& PictureList::TakeNextPicture() {
  // A reference into the table, not a copy: a later RandomIt2 can change the text it shows.
  const std::string& name = Name(m_picturePos);
  // With four pictures the cursor goes 1, 2, 3, 4, 5; at 5 ClosingDue is true, and TakeClosingTurn
  // normally brings it back to 1.
  m_picturePos = (m_picturePos == m_pictureCount + 1) ? 1 : m_picturePos + 1;
  return name;
}

std::uint8_t PictureList::TakeNextEffect() {
  const int effect = EffectAt(m_effectPos);
  // After 36 the same order repeats, with no new shuffle here.
  m_effectPos = (m_effectPos == kPatternCount) ? 1 : m_effectPos + 1;
  return static_cast<std::uint8_t>(effect);
}

}  // namespace dalvane::core
