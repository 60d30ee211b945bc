#include "saver/idle/XServerIdleWatch.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>

#include "common/x11/XScreenSaverDaemon.h"

namespace dalvane::idle {
namespace {

// The session's display went away: the session is over, and so is the idle start.
int SessionEnded(Display*) { _exit(0); }

}  // namespace

std::unique_ptr<XServerIdleWatch> XServerIdleWatch::Connect() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  XSetIOErrorHandler(SessionEnded);
  return std::unique_ptr<XServerIdleWatch>(new XServerIdleWatch(display));
}

XServerIdleWatch::XServerIdleWatch(Display* display) : m_display(display) {
  int errorBase = 0;
  m_extension = XScreenSaverQueryExtension(m_display, &m_eventBase, &errorBase) != 0;
}

XServerIdleWatch::~XServerIdleWatch() {
  // The server's values go back as they were, unless someone changed them since.
  SaverValues now;
  XGetScreenSaver(m_display, &now.timeout, &now.interval, &now.preferBlanking, &now.allowExposures);
  if (m_before && now.timeout == m_ourTimeout) {
    XSetScreenSaver(m_display, m_before->timeout, m_before->interval, m_before->preferBlanking,
                    m_before->allowExposures);
  }
  XCloseDisplay(m_display);
}

core::XServerFacts XServerIdleWatch::Facts() const {
  return {true, m_extension, common::XScreenSaverDaemonRuns(m_display)};
}

void XServerIdleWatch::Watch(std::chrono::milliseconds idleTime) {
  SaverValues values;
  XGetScreenSaver(m_display, &values.timeout, &values.interval, &values.preferBlanking, &values.allowExposures);
  if (!m_before) {
    m_before = values;
    XScreenSaverSelectInput(m_display, DefaultRootWindow(m_display), ScreenSaverNotifyMask);
  }
  // The server counts whole seconds.
  m_ourTimeout = static_cast<int>(std::max<long long>(1, (idleTime.count() + 999) / 1000));
  XSetScreenSaver(m_display, m_ourTimeout, values.interval, values.preferBlanking, values.allowExposures);
  // From now: the server's timer starts again, as it does on input.
  XResetScreenSaver(m_display);
  XSync(m_display, False);
  DropQueuedNotices();
}

// A saver that came on before the reset is over; its notice would start a show at once.
void XServerIdleWatch::DropQueuedNotices() {
  XEvent event;
  while (XCheckTypedEvent(m_display, m_eventBase + ScreenSaverNotify, &event)) {
  }
}

// The server's own saver (a blank screen) gives way to the show; while the
// show runs it keeps the server's saver suspended itself.
void XServerIdleWatch::ShowStarted() {
  XResetScreenSaver(m_display);
  XFlush(m_display);
}

int XServerIdleWatch::Descriptor() const { return ConnectionNumber(m_display); }

short XServerIdleWatch::Events() const { return POLLIN; }

bool XServerIdleWatch::Flush() {
  XFlush(m_display);
  // Events Xlib already read stay queued; Dispatch takes them before the next wait.
  return Dispatch(0);
}

bool XServerIdleWatch::Dispatch(short) {
  while (XPending(m_display) > 0) {
    XEvent event;
    XNextEvent(m_display, &event);
    if (event.type != m_eventBase + ScreenSaverNotify) continue;
    if (reinterpret_cast<const XScreenSaverNotifyEvent&>(event).state == ScreenSaverOn) Idled();
  }
  return true;
}

}  // namespace dalvane::idle
