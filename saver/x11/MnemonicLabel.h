// Labels whose mnemonic underline sits under the marked letter alone.
// FLTK 1.3 underlines a "&" letter with an underscore glyph as wide as the
// font's underscore, so under a narrow letter (the "i" of "F&it") it runs on
// under the next one and seems to mark that letter's key. This label type
// draws the text without FLTK's underline and underlines the letter across
// its own width.
#pragma once

#include <FL/Fl_Widget.H>

#include <string>

namespace dalvane::x11 {

// The label text as drawn, "&" marks taken out ("&&" is one "&"), and the
// place of the marked letter in it (npos when there is none).
struct MnemonicText {
  std::string shown;
  std::size_t letter = std::string::npos;
};
MnemonicText SplitMnemonic(const char* label);

// Gives the widget the label type; its text and font stay as they are.
void UseMnemonicLabel(Fl_Widget& widget);

}  // namespace dalvane::x11
