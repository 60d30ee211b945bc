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

}  // namespace

core::PasswordPrompt::Key PromptKeyOf(int key) {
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

namespace {

// The core's box in a window of its own. Its clicks come to it; its keys
// come through the show window, which keeps the keyboard's focus, so that no
// key is ever sent to a box on its way out.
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
        Key(Fl::event_key(), std::string_view(Fl::event_text(), Fl::event_length()));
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

  void Key(int key, std::string_view text) {
    prompt.Press(PromptKeyOf(key), text);
    AnswerSeen();
  }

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
    // Unmapped behind the toolkit's back: it still takes the keys sent to its
    // window until it goes (they are the next prompt's), where a hidden one
    // would lose them.
    if (state == core::PasswordPrompt::State::Cancelled) {
      XUnmapWindow(fl_display, fl_xid(this));
      XFlush(fl_display);
    }
    m_answered();
  }

  posix::TextRasterizer& m_text;
  const std::function<void()>& m_answered;

};

// Puts the prompt inside the owner's window, above its drawing and out of
// the way of anything that restacks top-level windows.
void PlaceInside(Fl_Window& prompt, Fl_Window& owner) {
  XErrorTrap trap(fl_display);
  XReparentWindow(fl_display, fl_xid(&prompt), fl_xid(&owner), prompt.x() - owner.x(), prompt.y() - owner.y());
  XMapRaised(fl_display, fl_xid(&prompt));
  XSync(fl_display, False);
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
                                                   const std::function<void()>& answered, const PasswordCheck& check,
                                                   std::vector<core::PasswordPrompt::KeptKey>& kept, PromptKeys& keys) {
  const fx::Size size = core::PasswordPrompt::Size(scale);
  PromptWindow window(owner.x() + (owner.w() - size.width) / 2, owner.y() + (owner.h() - size.height) / 2, scale,
                      text, answered);
  core::PasswordPrompt& prompt = window.prompt;
  // What was typed while the last answer was on its way is this prompt's.
  prompt.PressKept(std::move(kept));
  kept.clear();
  window.show();
  PlaceInside(window, owner);
  // On the show window: it keeps the keyboard and hands the box its keys.
  const PromptInputMethod inputMethod(fl_display, fl_xid(&owner));
  window.Paint();
  // The show window's keys are the box's while it is up.
  keys.toPrompt = [&window](int key, std::string_view typed) { window.Key(key, typed); };
  struct Unroute {
    PromptKeys& keys;
    ~Unroute() { keys.toPrompt = nullptr; }
  } unroute{keys};
  while (prompt.Answer() == core::PasswordPrompt::State::Waiting && window.shown() && owner.shown()) Fl::wait();
  if (prompt.Answer() != core::PasswordPrompt::State::Submitted) {
    prompt.Clear();
    kept = prompt.TakeKeptKeys();
    return std::nullopt;
  }
  std::string password = prompt.TakePassword();
  prompt.SetStatus(core::kPromptChecking);
  window.Paint();
  const posix::PamOutcome outcome = CheckInBackground(check, password);
  explicit_bzero(password.data(), password.size());
  kept = prompt.TakeKeptKeys();
  return outcome;
}

}  // namespace dalvane::x11
