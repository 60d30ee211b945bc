#include "saver/x11/PasswordChangeDialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Secret_Input.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include "saver/x11/DialogWidgets.h"
#include "saver/x11/DialogWindowHints.h"
#include "saver/x11/HostFocus.h"
#include "saver/posix/PamCheck.h"

namespace dalvane::x11 {
namespace {

constexpr int kWidth = 360, kHeight = 150;

// Questions cross from the PAM thread to the GUI thread and answers back.
// The GUI is woken through a pipe; the PAM thread waits on a condition.
class Exchange final : public posix::PamAnswerer {
 public:
  Exchange() {
    // Both ends become -1 on failure, which the destructor skips and the dialog's entry point
    // checks before it builds a window.
    if (::pipe(m_wake) != 0) m_wake[0] = m_wake[1] = -1;
  }
  ~Exchange() override {
    for (const int fd : m_wake) {
      if (fd >= 0) close(fd);
    }
  }
  int WakeFd() const { return m_wake[0]; }

  // PAM thread.
  bool Answer(const posix::PamPrompt& prompt, std::string& reply) override {
    // Blocks the PAM thread until the GUI replies or closes, so there is at most one open question
    // and a single slot is enough. False tells the caller that the question was cancelled.
    std::unique_lock lock(m_mutex);
    if (m_closed) return false;
    m_question = prompt;
    // Cleared before the wait, so only a reply to this question can end it.
    m_reply.reset();
    Wake();
    m_answered.wait(lock, [this] { return m_reply.has_value() || m_closed; });
    // A reply posted before closing still counts, because it is looked at ahead of the closed
    // flag.
    if (!m_reply) return false;
    const bool given = m_given;
    reply.swap(*m_reply);
    m_reply.reset();
    return given;
  }
  // Does not wait for the GUI; a message not yet collected is replaced by the newer one.
  void Tell(const std::string& message, bool) override {
    std::lock_guard lock(m_mutex);
    m_message = message;
    Wake();
  }
  void Finish(posix::PamOutcome outcome) {
    std::lock_guard lock(m_mutex);
    m_outcome = outcome;
    Wake();
  }

  // GUI thread.
  std::optional<posix::PamPrompt> TakeQuestion() {
    std::lock_guard lock(m_mutex);
    std::optional<posix::PamPrompt> question;
    question.swap(m_question);
    return question;
  }
  std::string TakeMessage() {
    std::lock_guard lock(m_mutex);
    std::string message;
    message.swap(m_message);
    return message;
  }
  // Unlike the question and the message, the outcome stays in place after it is read.
  std::optional<posix::PamOutcome> Outcome() {
    std::lock_guard lock(m_mutex);
    return m_outcome;
  }
  // The dialog has gone: every question from now on is cancelled.
  void Close() {
    std::lock_guard lock(m_mutex);
    m_closed = true;
    m_answered.notify_one();
  }
  // The flag tells an empty answer the user submitted from a cancelled question, since both carry
  // empty text.
  void Reply(std::string text, bool given) {
    std::lock_guard lock(m_mutex);
    m_reply = std::move(text);
    m_given = given;
    m_answered.notify_one();
  }

 private:
  void Wake() {
    const char byte = 1;
    if (m_wake[1] >= 0 && write(m_wake[1], &byte, 1) < 0) {
      // A full pipe already holds a wake-up.
    }
  }

  int m_wake[2] = {-1, -1};
  std::mutex m_mutex;
  std::condition_variable m_answered;
  std::optional<posix::PamPrompt> m_question;
  std::optional<std::string> m_reply;
  bool m_given = false;
  bool m_closed = false;
  std::string m_message;
  std::optional<posix::PamOutcome> m_outcome;
};

class ChangeWindow final : public Fl_Window {
 public:
  explicit ChangeWindow(Exchange& exchange) : Fl_Window(kWidth, kHeight, "Change Password"), m_exchange(exchange) {
    m_question = new Fl_Box(15, 10, kWidth - 30, 22);
    m_question->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    // Both fields share one rectangle; SetAsking shows at most one of them.
    m_hidden = new Fl_Secret_Input(15, 36, kWidth - 30, 25);
    m_shown = new Fl_Input(15, 36, kWidth - 30, 25);
    m_shown->hide();
    m_message = new Fl_Box(15, 66, kWidth - 30, 30);
    m_message->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    m_ok = new Fl_Button(kWidth - 185, kHeight - 40, 80, 28, "OK");
    m_ok->callback([](Fl_Widget*, void* self) { static_cast<ChangeWindow*>(self)->Submit(); }, this);
    auto* cancel = new Fl_Button(kWidth - 95, kHeight - 40, 80, 28, "Cancel");
    cancel->callback([](Fl_Widget*, void* self) { static_cast<ChangeWindow*>(self)->Cancel(); }, this);
    end();
    // Escape and the close box cancel.
    callback([](Fl_Widget*, void* self) { static_cast<ChangeWindow*>(self)->Cancel(); }, this);
    SetAsking(false);
  }

  int handle(int event) override {
    if (event == FL_SHORTCUT && IsEnterKey(Fl::event_key())) {
      Submit();
      return 1;
    }
    return Fl_Window::handle(event);
  }

  // Takes what the PAM thread has posted.
  void Update() {
    const std::string message = m_exchange.TakeMessage();
    if (!message.empty()) m_message->copy_label(message.c_str());
    if (std::optional<posix::PamPrompt> question = m_exchange.TakeQuestion()) {
      m_question->copy_label(question->text.c_str());
      // Must be set before SetAsking, which uses it to choose between the hidden and the plain
      // field.
      m_echo = question->echo;
      SetAsking(true);
    }
    // Handled last, so a final message from PAM is already on show when the dialog reports failure
    // and turns OK into Close.
    if (const std::optional<posix::PamOutcome> outcome = m_exchange.Outcome()) {
      SetAsking(false);
      if (*outcome == posix::PamOutcome::Verified) {
        hide();
      } else {
        m_question->label("The password was not changed.");
        m_ok->label("Close");
        m_ok->activate();
        m_finished = true;
      }
    }
    redraw();
  }

 private:
  Fl_Input& Field() { return m_echo ? *m_shown : *m_hidden; }

  void SetAsking(bool asking) {
    m_asking = asking;
    m_hidden->hide();
    m_shown->hide();
    if (asking) {
      Field().value("");
      Field().show();
      Field().take_focus();
      m_ok->activate();
    } else {
      m_ok->deactivate();
    }
  }

  void Submit() {
    if (m_finished) {
      hide();
      return;
    }
    // Between questions Enter does nothing, so one answer cannot be sent twice.
    if (!m_asking) return;
    Fl_Input& field = Field();
    std::string text(field.value(), static_cast<std::size_t>(field.size()));
    // The typed characters are overwritten while size() still gives their length; after value("")
    // it would be zero.
    if (field.size() > 0) explicit_bzero(const_cast<char*>(field.value()), static_cast<std::size_t>(field.size()));
    field.value("");
    SetAsking(false);
    m_exchange.Reply(std::move(text), true);
  }

  void Cancel() {
    // An open question is answered as cancelled. With none open, the Close call after the event
    // loop cancels any that follows.
    if (m_asking) {
      SetAsking(false);
      m_exchange.Reply({}, false);
    }
    hide();
  }

  Exchange& m_exchange;
  Fl_Box* m_question;
  Fl_Secret_Input* m_hidden;
  Fl_Input* m_shown;
  Fl_Box* m_message;
  Fl_Button* m_ok;
  bool m_echo = false;
  bool m_asking = false;
  bool m_finished = false;
};

void OnWake(int fd, void* window) {
  char bytes[16];
  // One read may swallow several wake-ups. Nothing is lost, as Update looks at all the posted
  // state; bytes beyond 16 trigger another call.
  if (read(fd, bytes, sizeof bytes) >= 0) static_cast<ChangeWindow*>(window)->Update();
}

}  // namespace

void RunPasswordChangeDialog(Window owner) {
  // Declared before the window, which keeps a reference to it and so must be destroyed first.
  Exchange exchange;
  if (exchange.WakeFd() < 0) return;
  ChangeWindow window(exchange);
  // The display connection must already be open here. On a 1920 by 1080 screen the window lands at
  // 780, 465.
  const int screen = DefaultScreen(fl_display);
  window.position((DisplayWidth(fl_display, screen) - kWidth) / 2, (DisplayHeight(fl_display, screen) - kHeight) / 2);
  window.show();
  // The window has an X id only once it has been shown, so the hints come after show().
  if (owner != 0) MakeTransientAndModal(fl_display, fl_xid(&window), owner);
  MarkAsToolDialog(fl_display, fl_xid(&window));
  window.wait_for_expose();
  TakeFocus(fl_display, fl_xid(&window));
  Fl::add_fd(exchange.WakeFd(), FL_READ, OnWake, &window);
  const std::string user = posix::CurrentUserName();
  std::thread worker([&] { exchange.Finish(posix::ChangePassword(user, exchange)); });
  while (window.shown()) Fl::wait();
  // A conversation still waiting for an answer is cancelled so PAM returns.
  exchange.Close();
  // The worker uses the exchange and the user name by reference, so it has to end before they go.
  worker.join();
  // FLTK must stop watching the descriptor before the exchange's destructor closes it.
  Fl::remove_fd(exchange.WakeFd());
  if (owner != 0) ReturnFocusTo(fl_display, owner);
}

}  // namespace dalvane::x11
