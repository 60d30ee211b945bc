// The preview picture, the logo and the button glyphs.
#include "SmallImages.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "Scenes.h"

namespace dalvane::resources {
namespace {

// A 5 x 7 pixel font holding just the letters of the product's name.
struct Letter {
  char name;
  // A # is a drawn pixel, other characters are blank. DrawText reads columns 0 to 4, so a row
  // needs five characters.
  const char* rows[7];
};
// These eight letters cover DALVANE and LITE; DrawText leaves a gap for a character not listed
// here.
constexpr Letter kFont[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
};

// Writes text into a coverage mask, each font pixel scaleX by scaleY.
void DrawText(std::vector<float>& mask, int maskWidth, std::string_view text, int left, int top, int scaleX,
              int scaleY) {
  for (char c : text) {
    const auto* letter = std::find_if(std::begin(kFont), std::end(kFont), [c](const Letter& l) { return l.name == c; });
    for (int row = 0; row < 7 && letter != std::end(kFont); ++row) {
      for (int col = 0; col < 5; ++col) {
        if (letter->rows[row][col] != '#') continue;
        for (int dy = 0; dy < scaleY; ++dy) {
          for (int dx = 0; dx < scaleX; ++dx) {
            // The position isn't checked against the mask, so the text has to fit. DALVANE at left
            // 41, top 4, scaled 1 by 2, fills columns 41 to 81 and rows 4 to 17 of the 97 x 38
            // logo.
            mask[static_cast<std::size_t>((top + row * scaleY + dy) * maskWidth + left + col * scaleX + dx)] = 1;
          }
        }
      }
    }
    left += 6 * scaleX;
  }
}

// Linear search by squared distance, with green weighted most and blue least. Equal distances keep
// the lower index. skip names an entry not to be chosen, -1 for none; if nothing can be chosen the
// result is 0.
int NearestIndex(const std::vector<std::uint32_t>& palette, Colour c, int skip) {
  int best = 0;
  float bestDistance = 1e9f;
  for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
    if (i == skip) continue;
    const auto p = palette[static_cast<std::size_t>(i)];
    const float dr = c.r * 255 - static_cast<float>(p >> 16 & 0xFF);
    const float dg = c.g * 255 - static_cast<float>(p >> 8 & 0xFF);
    const float db = c.b * 255 - static_cast<float>(p & 0xFF);
    const float distance = dr * dr * 3 + dg * dg * 4 + db * db * 2;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

// Colour and coverage drawn together, for pictures with an alpha channel.
struct Layered {
  Raster colour;
  Raster cover;
  // cover starts black, which is alpha 0. colour starts as base, so a half-covered edge pixel
  // mixes with base instead of black, which would show as a dark fringe under straight alpha.
  Layered(int w, int h, Colour base) : colour(w, h, base), cover(w, h) {}
  void Line(float x0, float y0, float x1, float y1, float thickness, Colour c) {
    DrawLine(colour, x0, y0, x1, y1, thickness, c);
    // The same shape in white turns coverage into a grey level: half coverage on an empty pixel
    // gives 0.5, which ToAlpha rounds to 128.
    DrawLine(cover, x0, y0, x1, y1, thickness, Colour{1, 1, 1});
  }
  void Disc(float cx, float cy, float radius, Colour c) {
    FillDisc(colour, cx, cy, radius, c);
    FillDisc(cover, cx, cy, radius, Colour{1, 1, 1});
  }
  AlphaPicture ToAlpha() const {
    AlphaPicture picture{colour.Width(), colour.Height(), {}};
    for (int y = 0; y < colour.Height(); ++y) {
      for (int x = 0; x < colour.Width(); ++x) {
        const Colour c = colour.At(x, y);
        for (float v : {c.r, c.g, c.b, cover.At(x, y).r}) {
          picture.rgba.push_back(static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255)));
        }
      }
    }
    return picture;
  }
};

// Row 8 is the centre, so the layer has to be 16 high. The sea goes first because the later
// strokes blend over it.
void DrawGlobe(Layered& layer, float cx, Colour sea, Colour lines) {
  layer.Disc(cx, 8, 6.8f, sea);
  layer.Line(cx, 1.5f, cx, 14.5f, 1.1f, lines);
  layer.Line(cx - 6.5f, 8, cx + 6.5f, 8, 1.1f, lines);
  for (float y : {4.5f, 11.5f}) layer.Line(cx - 5.2f, y, cx + 5.2f, y, 1.0f, lines);
  // Two meridians as polylines of an ellipse half as wide as the globe.
  for (int i = 0; i < 12; ++i) {
    // The angle runs from pole to pole: 0 gives (cx, 1.5), half of pi gives cx plus or minus 3.2
    // at row 8, and pi gives (cx, 14.5).
    const float a0 = 3.14159265f * static_cast<float>(i) / 12;
    const float a1 = 3.14159265f * static_cast<float>(i + 1) / 12;
    for (float side : {-1.0f, 1.0f}) {
      layer.Line(cx + side * 3.2f * std::sin(a0), 8 - 6.5f * std::cos(a0), cx + side * 3.2f * std::sin(a1),
                 8 - 6.5f * std::cos(a1), 1.0f, lines);
    }
  }
}

}  // namespace

IndexedPicture PreviewPicture() { return Quantise(MountainLake(153, 113)); }

IndexedPicture MenuIcon() {
  constexpr int kSize = 48;
  IndexedPicture icon = Quantise(MountainLake(kSize, kSize));
  const int magenta = NearestIndex(icon.palette, Rgb(255, 0, 255), -1);
  // Skipping magenta keeps the rim from turning transparent.
  const auto rim = static_cast<std::uint8_t>(NearestIndex(icon.palette, Rgb(20, 30, 70), magenta));  // as the logo's
  icon.transparentIndex = magenta;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Measured from pixel centres, with 24 as the middle. In row 24, column 0 lies 23.51 away
      // and becomes transparent, column 1 at 22.51 is rim, and column 2 keeps the picture.
      const float fromCentre = std::hypot(x + 0.5f - kSize / 2.0f, y + 0.5f - kSize / 2.0f);
      std::uint8_t& index = icon.indices[static_cast<std::size_t>(y * kSize + x)];
      if (fromCentre >= kSize / 2.0f - 0.5f) {
        index = static_cast<std::uint8_t>(magenta);
      } else if (fromCentre >= kSize / 2.0f - 1.5f) {
        index = rim;
      }
    }
  }
  return icon;
}

IndexedPicture InstallerPicture() {
  constexpr int kWidth = 164, kHeight = 314;  // the size the installer's pages leave for it
  constexpr int kLogoTop = 14;
  IndexedPicture picture = Quantise(SeaSunset(kWidth, kHeight));
  const IndexedPicture logo = Logo();
  const int left = (kWidth - logo.width) / 2;
  // The logo's dark letters on a pale band, not on the dusk sky.
  constexpr int kBandMargin = 8;
  const auto pale = static_cast<std::uint8_t>(NearestIndex(picture.palette, Rgb(240, 240, 240), -1));
  // Rows 6 to 59, filled before the logo is copied so that its transparent pixels show the band.
  for (int y = kLogoTop - kBandMargin; y < kLogoTop + logo.height + kBandMargin; ++y) {
    for (int x = 0; x < kWidth; ++x) picture.indices[static_cast<std::size_t>(y * kWidth + x)] = pale;
  }
  for (int y = 0; y < logo.height; ++y) {
    for (int x = 0; x < logo.width; ++x) {
      const std::uint8_t index = logo.indices[static_cast<std::size_t>(y * logo.width + x)];
      if (index == logo.transparentIndex) continue;
      // The index is copied without conversion, so both pictures must use the same palette.
      picture.indices[static_cast<std::size_t>((kLogoTop + y) * kWidth + left + x)] = index;
    }
  }
  return picture;
}

IndexedPicture Logo() {
  constexpr int kWidth = 97;
  constexpr int kHeight = 38;
  const Raster icon = MountainLake(kHeight, kHeight);
  std::vector<float> name(kWidth * kHeight, 0.0f);
  std::vector<float> edition(kWidth * kHeight, 0.0f);
  DrawText(name, kWidth, "DALVANE", 41, 4, 1, 2);
  DrawText(edition, kWidth, "LITE", 56, 23, 1, 1);

  IndexedPicture logo{kWidth, kHeight, StandardPalette(), {}, -1};
  // Magenta is the cube's last red level with no green and full blue.
  const int magenta = NearestIndex(logo.palette, Rgb(255, 0, 255), -1);
  logo.transparentIndex = magenta;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const auto i = static_cast<std::size_t>(y * kWidth + x);
      const float fromCentre = std::hypot(x + 0.5f - kHeight / 2.0f, y + 0.5f - kHeight / 2.0f);
      int index = magenta;
      // kHeight is also the width of the square icon. The tests go from the inside out, since the
      // rim's condition holds inside the circle too: in row 19, column 36 is icon at 17.51 and
      // column 37 is rim at 18.51.
      if (x < kHeight && fromCentre < kHeight / 2.0f - 0.5f) {
        index = NearestIndex(logo.palette, icon.At(x, y), magenta);
      } else if (x < kHeight && fromCentre < kHeight / 2.0f + 0.5f) {
        index = NearestIndex(logo.palette, Rgb(20, 30, 70), magenta);  // the icon's rim
      } else if (name[i] > 0) {
        index = NearestIndex(logo.palette, Rgb(20, 40, 120), magenta);
      } else if (edition[i] > 0) {
        index = NearestIndex(logo.palette, Rgb(230, 120, 30), magenta);
      }
      logo.indices.push_back(static_cast<std::uint8_t>(index));
    }
  }
  return logo;
}

AlphaPicture OkGlyph() {
  const Colour green = Rgb(30, 150, 40);
  // Base and strokes are the same green, so only the alpha varies over the picture.
  Layered layer(16, 16, green);
  layer.Line(3, 8.5f, 6.5f, 12, 2.6f, green);
  layer.Line(6.5f, 12, 13, 4, 2.6f, green);
  return layer.ToAlpha();
}

AlphaPicture CancelGlyph() {
  const Colour red = Rgb(200, 30, 30);
  Layered layer(16, 16, red);
  layer.Line(4, 4, 12, 12, 2.6f, red);
  layer.Line(12, 4, 4, 12, 2.6f, red);
  return layer.ToAlpha();
}

AlphaPicture IgnoreGlyph() {
  const Colour blue = Rgb(30, 80, 190);
  Layered layer(16, 16, blue);
  layer.Line(7.5f, 9, 7.5f, 14, 1.6f, Rgb(120, 120, 120));  // the bar leapt over
  float px = 2.5f;
  float py = 12;
  // Ten segments follow an arc from (2.5, 12) to about (13, 7.9). y grows downwards, so the sine
  // lifts the path to about row 3 and over the bar, whose top is at row 9.
  for (int i = 1; i <= 10; ++i) {
    const float t = static_cast<float>(i) / 10;
    const float x = 2.5f + 10.5f * t;
    const float y = 12 - 9.0f * std::sin(3.14159265f * t * 0.85f);
    layer.Line(px, py, x, y, 1.8f, blue);
    px = x;
    py = y;
  }
  // px and py now hold the arc's end, the arrow's tip, from which the two barbs run back.
  layer.Line(px, py, px - 3.5f, py - 1.0f, 1.8f, blue);
  layer.Line(px, py, px - 0.5f, py - 3.5f, 1.8f, blue);
  return layer.ToAlpha();
}

AlphaPicture WebGlyph() {
  Layered layer(32, 16, Rgb(120, 180, 240));
  // The globes are centred in two halves 16 wide; one reaches about 7 pixels either way, so they
  // don't touch.
  DrawGlobe(layer, 8, Rgb(120, 180, 240), Rgb(20, 60, 160));
  DrawGlobe(layer, 24, Rgb(200, 200, 200), Rgb(140, 140, 140));
  return layer.ToAlpha();
}

}  // namespace dalvane::resources
