// What the show asks of a screen's text: a face named by its role, a size
// in device pixels, a colour. Each platform maps the roles to its own fonts;
// where each text stands is decided in core.
#pragma once

#include <cstdint>

namespace dalvane::core {

// 0xRRGGBB.
using Colour = std::uint32_t;

inline constexpr Colour kBlackColour = 0x000000;
inline constexpr Colour kWhiteColour = 0xFFFFFF;
inline constexpr Colour kYellowColour = 0xFFFF00;
inline constexpr Colour kSilverColour = 0xC0C0C0;

enum class Face {
  Notice,        // the notice label: "Arial" (Liberation Sans has its metrics)
  Caption,       // the caption bar: the system's plain sans font
  PhotoCaption,  // a library picture's caption: a sans font
  Prompt,        // the password prompt's field and status line
  PromptBold,    // the password prompt's question
};

struct Font {
  Face face = Face::Notice;
  int pixels = 16;  // the font's size; its line height comes near it
  friend bool operator==(const Font&, const Font&) = default;
};

// One line of text as the screen measures it.
struct TextExtent {
  int width = 0;
  int height = 0;  // the line's height: ascent + descent
  int ascent = 0;  // from the line's top to its baseline
};

}  // namespace dalvane::core
