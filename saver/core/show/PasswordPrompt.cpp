// The password prompt's box, drawn the same on every screen that draws it.
#include "saver/core/show/PasswordPrompt.h"

#include <algorithm>

namespace dalvane::core {

namespace {

// The box and its parts in pixels at scale 1.
constexpr fx::Size kBox{340, 130};
// Rectangles here are left, top, right, bottom: the question, the field and the right-hand button
// all end at 325, which leaves the same 15 pixel margin in the 340 wide box as on the left.
constexpr fx::Rect kQuestion{15, 12, 325, 32};
constexpr fx::Rect kField{15, 40, 325, 65};
constexpr fx::Rect kStatus{15, 95, 145, 120};
constexpr fx::Rect kOk{155, 92, 235, 120};
constexpr fx::Rect kCancel{245, 92, 325, 120};
constexpr int kDotsInset = 5;
// The field shows at most this many stars, however long the password.
constexpr std::size_t kMostStars = 40;

constexpr Colour kFace = 0xC0C0C0;
constexpr Colour kLight = 0xFFFFFF;
constexpr Colour kShadow = 0x808080;
constexpr Colour kInk = 0x000000;
constexpr Colour kFieldColour = 0xFFFFFF;

// A raised (or, with the colours swapped, sunken) edge one pixel wide.
void Edge(DrawingSurface& surface, const fx::Rect& r, int width, Colour topLeft, Colour bottomRight) {
  surface.Fill({r.left, r.top, r.right, r.top + width}, topLeft);
  surface.Fill({r.left, r.top, r.left + width, r.bottom}, topLeft);
  // The shadow sides are filled last, so they own the two corners where both colours meet.
  surface.Fill({r.left, r.bottom - width, r.right, r.bottom}, bottomRight);
  surface.Fill({r.right - width, r.top, r.right, r.bottom}, bottomRight);
}

// A line of text, left-aligned (or centred) and centred in the height.
void Label(DrawingSurface& surface, const fx::Rect& r, std::string_view text, const Font& font, bool centred,
           int inset = 0) {
  const TextExtent extent = surface.MeasureText(text, font);
  // With a button from 155 to 235 and text 20 wide, x is 155 + (80 - 20) / 2 = 185.
  const int x = centred ? r.left + (r.Width() - extent.width) / 2 : r.left + inset;
  surface.DrawTextAt(text, font, {x, r.top + (r.Height() - extent.height) / 2}, kInk);
}

}  // namespace

fx::Size PasswordPrompt::Size(int scale) {
  // The same lower limit as the constructor's, so a surface sized from a scale of 0 still fits the
  // box drawn.
  const int s = std::max(1, scale);
  return {kBox.width * s, kBox.height * s};
}

fx::Rect PasswordPrompt::Scaled(const fx::Rect& r) const {
  // Scales edges, not sizes: at scale 2 the OK button becomes 310, 184, 470, 240. Draw and Click
  // both go through here, so a button is hit exactly where it is drawn.
  return {r.left * m_scale, r.top * m_scale, r.right * m_scale, r.bottom * m_scale};
}

void PasswordPrompt::Press(Key key, std::string_view text) {
  // The first answer is final: no method sets the state back to Waiting, so another try takes a
  // new prompt.
  if (m_state != State::Waiting) return;
  switch (key) {
    case Key::Enter:
      // The text stays in the entry, even when empty, until TakePassword fetches it; cancelling
      // wipes it at once.
      m_state = State::Submitted;
      return;
    case Key::Escape:
      m_state = State::Cancelled;
      m_entry.Clear();
      return;
    case Key::Erase:
      m_entry.Erase();
      return;
    case Key::Other:
      m_entry.Type(text);
      return;
  }
}

void PasswordPrompt::Click(fx::Point at) {
  if (m_state != State::Waiting) return;
  if (fx::Contains(Scaled(kOk), at)) {
    m_state = State::Submitted;
  } else if (fx::Contains(Scaled(kCancel), at)) {
    m_state = State::Cancelled;
    m_entry.Clear();
  }
}

void PasswordPrompt::Draw(DrawingSurface& surface) const {
  const int s = m_scale;
  const fx::Size size = Size(s);
  const fx::Rect box{0, 0, size.width, size.height};
  // Painting the whole face first removes the stars and status of the previous drawing.
  surface.Fill(box, kFace);
  Edge(surface, box, s, kLight, kShadow);
  const Font text{Face::Prompt, 12 * s};
  Label(surface, Scaled(kQuestion), kPromptQuestion, {Face::PromptBold, 12 * s}, false);
  const fx::Rect field = Scaled(kField);
  surface.Fill(field, kFieldColour);
  Edge(surface, field, s, kShadow, kLight);
  // Counts characters, not bytes, so a two-byte letter gives one star; from the 41st character on
  // the row stays at 40.
  Label(surface, field, std::string(std::min(m_entry.Characters(), kMostStars), '*'), {Face::Prompt, 14 * s}, false,
        kDotsInset * s);
  Label(surface, Scaled(kStatus), m_status, text, false);
  for (const auto& [place, name] : {std::pair{kOk, "OK"}, std::pair{kCancel, "Cancel"}}) {
    const fx::Rect button = Scaled(place);
    Edge(surface, button, s, kLight, kShadow);
    Label(surface, button, name, text, true);
  }
}

}  // namespace dalvane::core
