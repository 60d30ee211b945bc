// The settings dialog on FLTK: the controls mirror the core model; every
// button and event calls one DialogActions method.
#pragma once

// Our own headers come before Xlib's, whose macros would rewrite names in them.
#include "saver/core/dialog/DialogActions.h"
#include "saver/core/dialog/DialogLayout.h"
#include "saver/x11/DialogWidgets.h"
#include "saver/x11/KeyedSlider.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Slider.H>
#include <X11/Xlib.h>

#include <functional>
#include <deque>
#include <map>
#include <memory>

namespace dalvane::x11 {

struct SettingsDialogHooks {
  std::function<void()> startTestShow;
  std::function<void()> showAboutBox;
  std::function<void()> showLibraryPage;
};

class SettingsDialog final : public Fl_Double_Window, public core::DialogFrame {
 public:
  SettingsDialog(core::DialogModel& model, core::LiveDialogSettings& live, core::Launcher& launcher,
                 core::TextStore& settingsFile, SettingsDialogHooks hooks, Window hostWindow);

  // Shows the dialog centred, transient for and modal to the host window.
  void ShowDialog();
  bool Closed() const { return m_closed; }

  int handle(int event) override;

  // core::DialogFrame
  bool IsEightBitDisplay() const override;
  void ShowLowColourWarning(int outerHeight) override;
  void ShowError(const std::string& message) override;
  void StartTestShow() override { m_hooks.startTestShow(); }
  void ShowAboutBox() override { m_hooks.showAboutBox(); }
  void ShowLibraryPage() override { m_hooks.showLibraryPage(); }
  void Close() override;

 private:
  // Sets a widget's callback; the handler lives as long as the dialog.
  void On(Fl_Widget* widget, std::function<void()> action);
  void BuildButtons();
  void BuildTransitionGroup();
  void BuildExtras();
  // A control Tab visits, kept for ArrangeTabOrder.
  template <typename Widget>
  Widget* Keep(core::DialogControl control, Widget* widget) {
    m_tabStops[control] = widget;
    return widget;
  }
  // The window's and the group's children in the core's tab order.
  void ArrangeTabOrder();
  // Copies the model's values and enable state into the widgets.
  void ShowModel();
  void AttachToHost();
  // Makes the frame and the window together as tall as asked for on a low-colour display.
  void FitOuterHeight();

  core::DialogModel& m_model;
  core::DialogActions m_actions;
  SettingsDialogHooks m_hooks;
  Window m_hostWindow;
  bool m_closed = false;
  int m_outerHeight = 0;  // the height asked for, frame included; 0 for the design size
  std::deque<std::function<void()>> m_handlers;  // a deque keeps their addresses

  GlyphButton* m_ok = nullptr;
  GlyphButton* m_cancel = nullptr;
  GlyphButton* m_test = nullptr;
  SpinBox* m_delay = nullptr;
  KeyedSlider* m_speed = nullptr;
  GroupBox* m_group = nullptr;
  std::map<core::DialogControl, Fl_Widget*> m_tabStops;
  Fl_Check_Button* m_effects = nullptr;
  Fl_Box* m_speedNumber = nullptr;
  Fl_Box* m_slow = nullptr;
  Fl_Box* m_fast = nullptr;
  Fl_Check_Button* m_captions = nullptr;
  Fl_Box* m_lowColour = nullptr;
};

}  // namespace dalvane::x11
