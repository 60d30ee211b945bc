/*
 * Looks up the font family and weight of a text role in a constant table indexed by the role's
 * number, with the table's order and length checked at compile time.
 */
#include "saver/posix/TextFaces.h"

#include <array>

namespace dalvane::posix {
namespace {

struct FaceRow {
  core::Face face;
  FaceFamily family;
};

constexpr std::array kFaces = {
    FaceRow{core::Face::Notice, {"Liberation Sans", false}},
    FaceRow{core::Face::Caption, {"sans", false}},
    FaceRow{core::Face::PhotoCaption, {"sans", false}},
    FaceRow{core::Face::Prompt, {"sans", false}},
    FaceRow{core::Face::PromptBold, {"sans", true}},
};

// Each face's row stands at the face's own number.
constexpr bool RowsInFaceOrder() {
  for (std::size_t i = 0; i < kFaces.size(); ++i) {
    if (static_cast<std::size_t>(kFaces[i].face) != i) return false;
  }
  return true;
}
static_assert(RowsInFaceOrder());
static_assert(kFaces.size() == static_cast<std::size_t>(core::Face::PromptBold) + 1);

}  // namespace

FaceFamily FamilyOf(core::Face face) {
  const auto row = static_cast<std::size_t>(face);
  // A number past the table, or a negative one made huge by the cast, gets the first row's family
  // instead of an out-of-bounds read.
  return row < kFaces.size() ? kFaces[row].family : kFaces[0].family;
}

}  // namespace dalvane::posix
