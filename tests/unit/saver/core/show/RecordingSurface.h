// A drawing surface that records its fills and texts, with metrics simple
// enough to work out by hand: seven pixels a character (a UTF-8 sequence
// counts once), lines as high as their font's pixels plus three.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "saver/core/show/Screen.h"

namespace dalvane::core::testing {

class RecordingSurface final : public DrawingSurface {
 public:
  struct Filled {
    fx::Rect area;
    Colour colour;
  };
  struct Written {
    std::string text;
    Font font;
    fx::Point at;
    Colour colour;
  };

  void Fill(const fx::Rect& area, Colour colour) override { fills.push_back({area, colour}); }
  TextExtent MeasureText(std::string_view text, const Font& font) override {
    const auto characters = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
    return {static_cast<int>(characters) * 7, font.pixels + 3, font.pixels};
  }
  void DrawTextAt(std::string_view text, const Font& font, fx::Point at, Colour colour) override {
    texts.push_back({std::string(text), font, at, colour});
  }

  std::vector<Filled> fills;
  std::vector<Written> texts;
};

}  // namespace dalvane::core::testing
