// Small FLTK widgets the dialogs need beyond the stock ones: a button with a
// glyph beside its text, a captioned group frame, a spin box whose text can
// be read as typed, and the fonts the dialogs use.
#pragma once

#include "resources/Resources.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Int_Input.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Repeat_Button.H>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dalvane::x11 {

// Metric-compatible stand-ins for the dialogs' fonts.
struct DialogFonts {
  static Fl_Font Sans();       // Arial, MS Sans Serif
  static Fl_Font SansBold();   // Arial bold
  static Fl_Font SystemBold(); // the system font, bold
  static Fl_Font SerifBold();  // Times New Roman bold
};

// RGBA glyph (or one 16-pixel-wide picture of a strip) as an FLTK image.
std::unique_ptr<Fl_RGB_Image> GlyphPicture(const resources::RgbaImage& glyph, int left = 0, int width = 0);
// An indexed picture with its transparent index as an RGBA image; `pixels` keeps the data.
std::unique_ptr<Fl_RGB_Image> IndexedPicture(const resources::IndexedImage& picture, std::vector<unsigned char>& pixels);

// Draws a picture with an alpha channel over what is already there. FLTK
// blends only where the X server can (XRender on a true-colour visual);
// elsewhere, an 8-bit display among them, it would fill the transparent parts
// black, so there the opaque pixels are drawn alone.
void DrawTransparent(Fl_RGB_Image& picture, int x, int y);

// A box that shows one picture at its top left, transparent parts included.
// The key of the event is Enter (either of them).
bool IsEnterKey(int key);

// Enter in a dialog, as on the desktop: a focused push button of the window
// is pressed; otherwise the default button is.
void PressForEnter(Fl_Window& window, Fl_Widget& defaultButton);

class PictureBox final : public Fl_Widget {
 public:
  PictureBox(int x, int y, Fl_RGB_Image& picture) : Fl_Widget(x, y, picture.w(), picture.h()), m_picture(picture) {}

 protected:
  void draw() override { DrawTransparent(m_picture, x(), y()); }

 private:
  Fl_RGB_Image& m_picture;
};

// A push button that draws its glyph and text centred as one line, with a
// gap between them; the inactive picture is used while disabled.
class GlyphButton final : public Fl_Button {
 public:
  GlyphButton(int x, int y, int w, int h, const char* text, std::unique_ptr<Fl_RGB_Image> glyph,
              std::unique_ptr<Fl_RGB_Image> inactiveGlyph, int spacing);

 protected:
  void draw() override;

 private:
  std::unique_ptr<Fl_RGB_Image> m_glyph;
  std::unique_ptr<Fl_RGB_Image> m_inactiveGlyph;
  int m_spacing;
};

// A group with an etched frame and its caption on the frame's top edge.
class GroupBox final : public Fl_Group {
 public:
  // The caption is drawn on the frame by draw(), never outside the group.
  GroupBox(int x, int y, int w, int h, const char* caption) : Fl_Group(x, y, w, h, caption) {
    align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
  }
  int handle(int event) override;

 protected:
  void draw() override;
};

// A spin box: an integer field with up and down arrows. The field keeps
// whatever the user typed; the arrows step the value within its range.
class SpinBox final : public Fl_Group {
 public:
  SpinBox(int x, int y, int w, int h, int minValue, int maxValue);
  std::string Text() const { return m_input->value(); }
  void SetText(const std::string& text) { m_input->value(text.c_str()); }
  Fl_Int_Input& Input() { return *m_input; }
  // Called with the new text after every change the user makes: each key
  // typed and each step of the arrows.
  void OnChange(std::function<void(const std::string&)> changed) { m_changed = std::move(changed); }
  // Called when the field has lost the keyboard focus.
  void OnLeave(std::function<void()> left) { m_left = std::move(left); }

 private:
  class Field;  // the text field, which tells the box when it loses the focus
  static void OnStep(Fl_Widget* widget, void* self);
  static void OnEdit(Fl_Widget* widget, void* self);
  void Changed();
  std::function<void(const std::string&)> m_changed;
  std::function<void()> m_left;
  Fl_Int_Input* m_input;
  Fl_Repeat_Button* m_up;
  Fl_Repeat_Button* m_down;
  int m_min;
  int m_max;
};

}  // namespace dalvane::x11
