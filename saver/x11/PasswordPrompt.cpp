#include "saver/x11/PasswordPrompt.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string_view>
#include <thread>

#include "saver/core/show/PasswordPrompt.h"
#include "saver/x11/PromptInputMethod.h"
#include "saver/x11/X11Surface.h"
#include "saver/x11/XErrorTrap.h"

namespace dalvane::x11 {
namespace {

// The core's box in a window of its own; its keys and clicks go to the box.
class PromptWindow final : public Fl_Window {
 public:
  PromptWindow(int x, int y, int scale, posix::TextRasterizer& text, const std::function<void()>& answered)
      : Fl_Window(x, y, core::PasswordPrompt::Size(scale).width, core::PasswordPrompt::Size(scale).height),
        prompt(scale),
        m_text(text),
        m_answered(answered) {
    end();
    border(0);
    set_override();
  }

  int handle(int event) override {
    switch (event) {
      case FL_KEYBOARD:
      case FL_SHORTCUT:
        prompt.Press(KeyOf(Fl::event_key()), std::string_view(Fl::event_text(), Fl::event_length()));
        AnswerSeen();
        return 1;
      case FL_PUSH:
        prompt.Click({Fl::event_x(), Fl::event_y()});
        AnswerSeen();
        return 1;
      case FL_FOCUS:
      case FL_UNFOCUS:
        return 1;
      default:
        return Fl_Window::handle(event);
    }
  }

  void draw() override { Paint(); }

  // Draws the box now, on its own surface: not behind the show's own repaint
  // (the prompt's mapping exposes the show under it, and that repaint is a
  // whole transition).
  void Paint() {
    X11Surface surface(fl_display, fl_xid(this), {w(), h()}, m_text);
    prompt.Draw(surface);
    XFlush(fl_display);
  }

  core::PasswordPrompt prompt;

 private:
  // A cancelled box goes from the screen at once; a submitted one stays to
  // say that the password is being checked.
  void AnswerSeen() {
    const auto state = prompt.Answer();
    if (state == core::PasswordPrompt::State::Waiting) {
      Paint();
      return;
    }
    if (state == core::PasswordPrompt::State::Cancelled) hide();
    m_answered();
  }

  posix::TextRasterizer& m_text;
  const std::function<void()>& m_answered;

  static core::PasswordPrompt::Key KeyOf(int key) {
    switch (key) {
      case FL_Enter:
      case FL_KP_Enter:
        return core::PasswordPrompt::Key::Enter;
      case FL_Escape:
        return core::PasswordPrompt::Key::Escape;
      case FL_BackSpace:
        return core::PasswordPrompt::Key::Erase;
      default:
        return core::PasswordPrompt::Key::Other;
    }
  }
};

// Puts the prompt inside the owner's window, above its drawing and out of
// the way of anything that restacks top-level windows.
void PlaceInside(Fl_Window& prompt, Fl_Window& owner) {
  XErrorTrap trap(fl_display);
  XReparentWindow(fl_display, fl_xid(&prompt), fl_xid(&owner), prompt.x() - owner.x(), prompt.y() - owner.y());
  XMapRaised(fl_display, fl_xid(&prompt));
  XSync(fl_display, False);
  XSetInputFocus(fl_display, fl_xid(&prompt), RevertToParent, CurrentTime);
  trap.Failed();
}

struct Worker {
  int pipe[2] = {-1, -1};
  std::atomic<bool> done{false};
};

void OnWorkerDone(int fd, void* data) {
  char byte = 0;
  if (read(fd, &byte, 1) >= 0) static_cast<Worker*>(data)->done = true;
}

// Runs the check on a thread and keeps the GUI loop going until it answers.
posix::PamOutcome CheckInBackground(const PasswordCheck& check, std::string& password) {
  Worker worker;
  if (::pipe(worker.pipe) != 0) return posix::PamOutcome::Unavailable;
  posix::PamOutcome outcome = posix::PamOutcome::Unavailable;
  std::thread thread([&] {
    outcome = check(password);
    const char byte = 1;
    if (write(worker.pipe[1], &byte, 1) < 0) worker.done = true;
  });
  Fl::add_fd(worker.pipe[0], FL_READ, OnWorkerDone, &worker);
  while (!worker.done) Fl::wait(0.1);
  thread.join();
  Fl::remove_fd(worker.pipe[0]);
  close(worker.pipe[0]);
  close(worker.pipe[1]);
  return outcome;
}

}  // namespace

std::optional<posix::PamOutcome> RunPasswordPrompt(Fl_Window& owner, int scale, posix::TextRasterizer& text,
                                                   const std::function<void()>& answered, const PasswordCheck& check) {
  const fx::Size size = core::PasswordPrompt::Size(scale);
  PromptWindow window(owner.x() + (owner.w() - size.width) / 2, owner.y() + (owner.h() - size.height) / 2, scale,
                      text, answered);
  core::PasswordPrompt& prompt = window.prompt;
  window.show();
  PlaceInside(window, owner);
  const PromptInputMethod inputMethod(fl_display, fl_xid(&window));
  window.Paint();
  Fl::focus(&window);
  while (prompt.Answer() == core::PasswordPrompt::State::Waiting && window.shown() && owner.shown()) Fl::wait();
  if (prompt.Answer() != core::PasswordPrompt::State::Submitted) {
    prompt.Clear();
    return std::nullopt;
  }
  std::string password = prompt.TakePassword();
  prompt.SetStatus(core::kPromptChecking);
  window.Paint();
  const posix::PamOutcome outcome = CheckInBackground(check, password);
  explicit_bzero(password.data(), password.size());
  return outcome;
}

}  // namespace dalvane::x11
