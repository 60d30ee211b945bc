#include "saver/x11/PasswordPrompt.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Secret_Input.H>
#include <FL/x.H>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "saver/x11/DialogWidgets.h"
#include "saver/x11/XErrorTrap.h"

namespace dalvane::x11 {
namespace {

constexpr int kWidth = 340, kHeight = 130;
// Longer passwords are cut here, as any password field does somewhere.
constexpr int kMaxPasswordLength = 256;

enum class PromptState { Waiting, Submitted, Cancelled };

// The password field. Its text lives in one buffer sized for the longest
// password from the start: FLTK would otherwise grow the buffer by
// reallocation, leaving the start of a long password in freed memory. The
// buffer, and FLTK's undo copy of deleted text, are wiped whenever the text
// is taken or dropped, and when the field goes. It takes Escape as well as
// Enter, so both keys work while it has the focus.
class PasswordField final : public Fl_Secret_Input {
 public:
  PasswordField(int x, int y, int w, int h, PromptState& state) : Fl_Secret_Input(x, y, w, h), m_state(state) {
    maximum_size(kMaxPasswordLength);
    Wipe();
    m_buffer = const_cast<char*>(Fl_Input_::value());
  }
  ~PasswordField() override { Wipe(); }
  PasswordField(const PasswordField&) = delete;
  PasswordField& operator=(const PasswordField&) = delete;

  std::string Take() {
    std::string password(value(), static_cast<std::size_t>(size()));
    Wipe();
    return password;
  }

  // Fills the buffer with blanks and deletes them: FLTK keeps the deleted
  // text as its undo copy, so that copy holds blanks afterwards too.
  void Wipe() {
    const std::string blanks(kMaxPasswordLength, ' ');
    value(blanks.data(), kMaxPasswordLength);
    replace(0, size(), "", 0);
    if (m_buffer != nullptr) explicit_bzero(m_buffer, kMaxPasswordLength + 1);
  }

  int handle(int event) override {
    if ((event == FL_KEYBOARD || event == FL_SHORTCUT) && Fl::event_key() == FL_Escape) {
      m_state = PromptState::Cancelled;
      return 1;
    }
    if ((event == FL_KEYBOARD || event == FL_SHORTCUT) &&
        (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
      m_state = PromptState::Submitted;
      return 1;
    }
    return Fl_Secret_Input::handle(event);
  }

 private:
  PromptState& m_state;
  char* m_buffer = nullptr;  // FLTK's own buffer, never moved once sized
};

class PromptWindow final : public Fl_Window {
 public:
  PromptWindow(int x, int y) : Fl_Window(x, y, kWidth, kHeight) {
    box(FL_UP_BOX);
    auto* message = new Fl_Box(15, 12, kWidth - 30, 20, "Enter your password to end the screen saver.");
    message->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    message->labelfont(DialogFonts::SansBold());
    message->labelsize(12);
    field = new PasswordField(15, 40, kWidth - 30, 25, state);
    status = new Fl_Box(15, 95, 130, 25);
    status->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    status->labelsize(12);
    auto* ok = new Fl_Button(kWidth - 185, 92, 80, 28, "OK");
    ok->callback([](Fl_Widget*, void* state) { *static_cast<PromptState*>(state) = PromptState::Submitted; }, &state);
    auto* cancel = new Fl_Button(kWidth - 95, 92, 80, 28, "Cancel");
    cancel->callback([](Fl_Widget*, void* state) { *static_cast<PromptState*>(state) = PromptState::Cancelled; },
                     &state);
    for (Fl_Button* button : {ok, cancel}) {
      // The field keeps the focus, so Enter and Escape always reach it.
      button->clear_visible_focus();
      button->labelsize(12);
    }
    end();
    border(0);
    set_override();
  }

  PromptState state = PromptState::Waiting;
  PasswordField* field;
  Fl_Box* status;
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

std::optional<posix::PamOutcome> RunPasswordPrompt(Fl_Window& owner, const PasswordCheck& check) {
  PromptWindow prompt(owner.x() + (owner.w() - kWidth) / 2, owner.y() + (owner.h() - kHeight) / 2);
  prompt.show();
  PlaceInside(prompt, owner);
  Fl::focus(prompt.field);
  while (prompt.state == PromptState::Waiting && prompt.shown() && owner.shown()) Fl::wait();
  if (prompt.state != PromptState::Submitted) {
    prompt.field->Wipe();
    return std::nullopt;
  }
  std::string password = prompt.field->Take();
  prompt.field->deactivate();
  prompt.status->label("Checking...");
  prompt.redraw();
  const posix::PamOutcome outcome = CheckInBackground(check, password);
  explicit_bzero(password.data(), password.size());
  return outcome;
}

}  // namespace dalvane::x11
