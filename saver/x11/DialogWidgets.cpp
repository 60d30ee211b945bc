/*
 * Gives the dialogs their fonts, pictures with transparency, and FLTK controls with their own
 * drawing and input. Resource pixels become images that point at the caller's bytes, and
 * GlyphButton paints them through DrawTransparent, which blends or copies only opaque pixels
 * depending on the display. In a SpinBox, typing and arrow steps both end in Changed(), while its
 * Field reports the loss of focus separately. GroupBox declines Enter as a shortcut, which leaves
 * the key to the window and PressForEnter.
 */
#include "saver/x11/DialogWidgets.h"

#include <FL/Fl.H>
#include <FL/Fl_Light_Button.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <cstdlib>

namespace dalvane::x11 {
namespace {
constexpr int kArrowWidth = 15;
// Registers the fonts once; FLTK's font table is process-wide.
Fl_Font Register(Fl_Font slot, const char* name) {
  // FLTK keeps the pointer and does not copy the name, so it must be a string that lives as long
  // as the program.
  Fl::set_font(slot, name);
  return slot;
}
}  // namespace

// A leading space selects the regular face, a "B" the bold one.
Fl_Font DialogFonts::Sans() { static const Fl_Font font = Register(FL_FREE_FONT, " Liberation Sans"); return font; }
// Each face needs a slot of its own from FL_FREE_FONT up; sharing one would replace the other face
// wherever it is used.
Fl_Font DialogFonts::SansBold() {
  static const Fl_Font font = Register(static_cast<Fl_Font>(FL_FREE_FONT + 1), "BLiberation Sans");
  return font;
}
Fl_Font DialogFonts::SystemBold() {
  static const Fl_Font font = Register(static_cast<Fl_Font>(FL_FREE_FONT + 2), "BDejaVu Sans");
  return font;
}
Fl_Font DialogFonts::SerifBold() {
  static const Fl_Font font = Register(static_cast<Fl_Font>(FL_FREE_FONT + 3), "BLiberation Serif");
  return font;
}

// The image borrows the glyph's bytes, so the glyph must outlive it. For a 16-pixel picture at
// left 32 the data starts 128 bytes into the row, and the strip's full row length as stride leads
// to the same column in the next row. A width of 0 takes everything right of left.
std::unique_ptr<Fl_RGB_Image> GlyphPicture(const resources::RgbaImage& glyph, int left, int width) {
  if (width <= 0) width = glyph.width - left;
  const unsigned char* start = glyph.rgba.data() + static_cast<std::size_t>(left) * 4;
  return std::make_unique<Fl_RGB_Image>(start, width, glyph.height, 4, glyph.width * 4);
}

// The image points into `pixels`, which must outlive it and not be resized meanwhile. Pixels with
// no index stay fully transparent, and an index beyond the palette gives black. A palette entry
// 0x336699 is written as the bytes 51, 102, 153.
std::unique_ptr<Fl_RGB_Image> IndexedPicture(const resources::IndexedImage& picture,
                                             std::vector<unsigned char>& pixels) {
  pixels.assign(static_cast<std::size_t>(picture.width) * picture.height * 4, 0);
  for (std::size_t i = 0; i < picture.indices.size() && i * 4 < pixels.size(); ++i) {
    const std::uint8_t index = picture.indices[i];
    const std::uint32_t rgb = index < picture.palette.size() ? picture.palette[index] : 0;
    pixels[i * 4] = static_cast<unsigned char>(rgb >> 16);
    pixels[i * 4 + 1] = static_cast<unsigned char>(rgb >> 8);
    pixels[i * 4 + 2] = static_cast<unsigned char>(rgb);
    pixels[i * 4 + 3] = index == picture.transparentIndex ? 0 : 255;
  }
  return std::make_unique<Fl_RGB_Image>(pixels.data(), picture.width, picture.height, 4);
}

// FLTK reports blending wherever the X server has XRender, but only a
// true-colour visual gets it right; a palette visual gets black instead.
bool AlphaBlendingWorks() {
  return fl_can_do_alpha_blending() && fl_visual != nullptr && fl_visual->c_class == TrueColor;
}

void DrawTransparent(Fl_RGB_Image& picture, int x, int y) {
  if (picture.d() != 4 || AlphaBlendingWorks()) {
    picture.draw(x, y);
    return;
  }
  constexpr unsigned char kOpaqueEnough = 128;
  const auto* data = reinterpret_cast<const unsigned char*>(picture.data()[0]);
  const int stride = picture.ld() != 0 ? picture.ld() : picture.w() * 4;
  for (int row = 0; row < picture.h(); ++row) {
    const unsigned char* line = data + static_cast<std::ptrdiff_t>(row) * stride;
    const auto opaque = [line](int column) { return line[column * 4 + 3] >= kOpaqueEnough; };
    // Draws each run of opaque pixels with one call: alphas 0, 200, 255, 100 give a single run
    // over columns 1 and 2.
    for (int column = 0; column < picture.w();) {
      if (!opaque(column)) {
        ++column;
        continue;
      }
      int end = column;
      while (end < picture.w() && opaque(end)) ++end;
      // The step of 4 bytes per pixel makes FLTK read red, green and blue and pass over the alpha.
      fl_draw_image(line + column * 4, x + column, y + row, end - column, 1, 4, 0);
      column = end;
    }
  }
}

GlyphButton::GlyphButton(int x, int y, int w, int h, const char* text, std::unique_ptr<Fl_RGB_Image> glyph,
                         std::unique_ptr<Fl_RGB_Image> inactiveGlyph, int spacing)
    : Fl_Button(x, y, w, h, text),
      m_glyph(std::move(glyph)),
      m_inactiveGlyph(std::move(inactiveGlyph)),
      m_spacing(spacing) {}

void GlyphButton::draw() {
  draw_box(value() ? (down_box() ? down_box() : fl_down(box())) : box(), color());
  int textWidth = 0, textHeight = 0;
  fl_font(labelfont(), labelsize());
  measure_label(textWidth, textHeight);
  Fl_RGB_Image* picture = active_r() || !m_inactiveGlyph ? m_glyph.get() : m_inactiveGlyph.get();
  const int glyphWidth = picture != nullptr ? picture->w() : 0;
  // Glyph, gap and text are centred as one block: on a button 80 wide, a glyph of 16, a gap of 4
  // and text of 30 make 50, so the glyph starts at 15 and the text at 35. While pressed, both move
  // one pixel right and down.
  const int total = glyphWidth + (glyphWidth > 0 ? m_spacing : 0) + textWidth;
  const int shift = value() ? 1 : 0;
  int left = x() + (w() - total) / 2 + shift;
  if (picture != nullptr) {
    DrawTransparent(*picture, left, y() + (h() - picture->h()) / 2 + shift);
    left += glyphWidth + m_spacing;
  }
  draw_label(left, y() + shift, textWidth, h(), FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  if (Fl::focus() == this) draw_focus();
}

void GroupBox::draw() {
  constexpr int kFrameTop = 7;
  // When only a child needs redrawing, the background is left alone; filling it would wipe out
  // children that are not drawn again.
  if (damage() & ~FL_DAMAGE_CHILD) {
    fl_color(color());
    fl_rectf(x(), y(), w(), h());
    fl_draw_box(FL_ENGRAVED_FRAME, x(), y() + kFrameTop, w(), h() - kFrameTop, color());
    fl_font(labelfont(), labelsize());
    const int width = static_cast<int>(fl_width(label())) + 4;
    fl_color(color());
    // Clears a gap in the frame line for the caption. Text 50 wide gets a gap of 54 from x + 7,
    // and starting at x + 9 leaves 2 pixels free on either side.
    fl_rectf(x() + 7, y(), width, fl_height());
    fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
    fl_draw(label(), x() + 9, y() + fl_height() - fl_descent());
  }
  draw_children();
}

class SpinBox::Field final : public Fl_Int_Input {
 public:
  Field(SpinBox& box, int x, int y, int w, int h) : Fl_Int_Input(x, y, w, h), m_box(box) {}
  int handle(int event) override {
    const int handled = Fl_Int_Input::handle(event);
    // Runs after the base class has handled the event, so the callback finds the field's own focus
    // handling done.
    if (event == FL_UNFOCUS && m_box.m_left) m_box.m_left();
    return handled;
  }

 private:
  SpinBox& m_box;
};

SpinBox::SpinBox(int x, int y, int w, int h, int minValue, int maxValue)
    : Fl_Group(x, y, w, h), m_min(minValue), m_max(maxValue) {
  // The Fl_Group constructor has made this the current group, so the field and arrows created here
  // become its children and are deleted with it; end() below stops later widgets from joining.
  m_input = new Field(*this, x, y, w - kArrowWidth, h);
  m_input->when(FL_WHEN_CHANGED);
  m_input->callback(OnEdit, this);
  m_up = new Fl_Repeat_Button(x + w - kArrowWidth, y, kArrowWidth, h / 2, "@-18>");
  // Takes the rest of the height, so an odd one leaves no gap: 21 splits into 10 and 11.
  m_down = new Fl_Repeat_Button(x + w - kArrowWidth, y + h / 2, kArrowWidth, h - h / 2, "@-12>");
  for (Fl_Repeat_Button* arrow : {m_up, m_down}) {
    // The arrows are reached with the mouse only; Tab goes past them.
    arrow->clear_visible_focus();
    arrow->labelsize(7);
    arrow->callback(OnStep, this);
  }
  end();
}

void SpinBox::OnStep(Fl_Widget* widget, void* self) {
  auto* box = static_cast<SpinBox*>(self);
  const int step = widget == box->m_up ? 1 : -1;
  // Text that is no number steps from the minimum, as reading it would give.
  char* end = nullptr;
  long value = std::strtol(box->m_input->value(), &end, 10);
  if (end == box->m_input->value() || *end != '\0') value = box->m_min;
  // Clamping follows the step, so with a range of 1 to 60 an empty field goes up to 2 and down to
  // 1, and a typed 500 becomes 60 either way.
  value = std::clamp<long>(value + step, box->m_min, box->m_max);
  box->m_input->value(std::to_string(value).c_str());
  // Setting the field's value from code does not run its callback, so the change is reported here.
  box->Changed();
}

void SpinBox::OnEdit(Fl_Widget*, void* self) { static_cast<SpinBox*>(self)->Changed(); }

// Passes the text on as it stands; typed text may be empty or out of range, and the receiver has
// to check it.
void SpinBox::Changed() {
  if (m_changed) m_changed(Text());
}

int GroupBox::handle(int event) {
  // The toolkit's groups take Enter under the pointer for a move to their
  // next control when the focus is in a text field inside them; in our
  // dialogs Enter belongs to the default button, which the window presses.
  if (event == FL_SHORTCUT && IsEnterKey(Fl::event_key())) return 0;
  return Fl_Group::handle(event);
}

bool IsEnterKey(int key) { return key == FL_Enter || key == FL_KP_Enter; }

void PressForEnter(Fl_Window& window, Fl_Widget& defaultButton) {
  // The focus may be null or lie in another window; either way the default button is pressed.
  Fl_Widget* focus = Fl::focus();
  auto* button = dynamic_cast<Fl_Button*>(focus);
  // Only a push button: Enter on a check box or a toggle does not flip it.
  const bool pushButton = button != nullptr && button->window() == &window && button->type() == FL_NORMAL_BUTTON &&
                          dynamic_cast<Fl_Light_Button*>(focus) == nullptr;
  (pushButton ? static_cast<Fl_Widget*>(button) : &defaultButton)->do_callback();
}

}  // namespace dalvane::x11
