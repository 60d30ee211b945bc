// The About box: logo, product name, edition, notice of rights, web
// address and the credit for the place names on a bevelled panel; OK or a
// click beside the panel closes it.
#pragma once

#include "saver/x11/DialogWidgets.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Window.H>
#include <X11/Xlib.h>

#include <memory>
#include <vector>

namespace dalvane::x11 {

class AboutBox final : public Fl_Window {
 public:
  static constexpr int kWidth = 329, kHeight = 213;
  AboutBox();

  // Shows the box centred and modal, owned by `owner`, and returns when it closes.
  void ShowModal(Window owner);
  int handle(int event) override;

 private:
  Fl_Group* m_panel = nullptr;
  std::vector<unsigned char> m_logoPixels;
  std::unique_ptr<Fl_RGB_Image> m_logo;
};

}  // namespace dalvane::x11
