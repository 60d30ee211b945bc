// A display of 256 colours shows no picture at all: each of the list's turns
// brings the low-colour notice, one line of notices lower each time; the
// closing picture's turn changes nothing on the screen.
#pragma once

#include "saver/core/pictures/PictureList.h"
#include "saver/core/show/PictureSupply.h"

namespace dalvane::core {

inline constexpr const char* kLowColourMessage =
    "Your system is running in 256 Colors.\r"
    "This screensaver requires at least 16 bit High Color or better.\r"
    "Please make changes from the Display Properties Settings tab.";

class LowColourSupply final : public PictureSupply {
 public:
  // list: the show's picture cursor, which walks on as if pictures were shown.
  explicit LowColourSupply(PictureList& list) : m_list(list) {}

  Supplied Next(const fx::Rect& /*area*/, Image& /*frame*/) override {
    if (m_list.ClosingDue()) {
      m_list.TakeClosingTurn();
      return {Supply::Kept, {}, CaptionStyle::None, false, {}};
    }
    // No picture file is read.
    m_list.TakeNextPicture();
    return {Supply::Failed, {}, CaptionStyle::None, false, kLowColourMessage};
  }

 private:
  PictureList& m_list;
};

}  // namespace dalvane::core
