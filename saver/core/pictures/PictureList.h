// The show's picture tables, the shuffled pattern order and the two cursors
// that walk through them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "effects/Random.h"

namespace dalvane::core {

class PictureList {
 public:
  static constexpr int kTableSize = 20;
  static constexpr int kPatternCount = 36;
  // Pictures in rotation in this edition.
  static constexpr int kPictureCount = 4;
  // The picture shuffle draws partners from this fixed range.
  static constexpr int kPicturePartnerRange = 4;

  PictureList();

  // Positions are 1-based, as the show counts them.
  const std::string& Name(int position) const;
  const std::string& Caption(int position) const;
  int EffectAt(int position) const;
  int PictureCount() const { return m_pictureCount; }
  int PicturePos() const { return m_picturePos; }
  int EffectPos() const { return m_effectPos; }

  // Show start: both cursors to 1, then the pattern and picture shuffles.
  void StartShow(fx::Random& random);
  void RandomIt1(fx::Random& random);
  void RandomIt2(fx::Random& random);

  // True when the next timer tick shows the closing picture.
  bool ClosingDue() const { return m_picturePos == m_pictureCount + 1; }
  // The closing picture's tick: the next tick starts the pass again.
  void TakeClosingTurn() { m_picturePos = 1; }
  // The name the next load uses; advances the picture cursor whether or not
  // the load then succeeds.
  const std::string& TakeNextPicture();
  // The pattern for this paint; every paint uses one up.
  std::uint8_t TakeNextEffect();

 private:
  std::array<std::string, kTableSize> m_names;
  std::array<std::string, kTableSize> m_captions;
  std::array<int, kPatternCount> m_effectOrder{};
  int m_pictureCount = kPictureCount;
  int m_picturePos = 1;
  int m_effectPos = 1;
};

}  // namespace dalvane::core
