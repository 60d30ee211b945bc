// One of the session's idle services, as the resident idle start waits on it:
// a descriptor in the loop, and a flag raised when the session went idle.
#pragma once

#include <chrono>

namespace dalvane::idle {

class IdleWatch {
 public:
  virtual ~IdleWatch() = default;
  // Replaces the watch before it: idle once the session has been idle for
  // `idleTime`, counted from now or from the last input, whichever is later.
  virtual void Watch(std::chrono::milliseconds idleTime) = 0;
  // The show has just been started.
  virtual void ShowStarted() {}

  // What the loop waits on: a descriptor, the poll events, and at most how
  // long (-1: as long as nothing happens).
  virtual int Descriptor() const = 0;
  virtual short Events() const = 0;
  virtual int TimeoutMilliseconds() const { return -1; }
  // Before the wait: sends what is queued. After it: reads and handles what
  // came. False from either when the connection has gone (the session ended).
  virtual bool Flush() = 0;
  virtual bool Dispatch(short readyEvents) = 0;
  // Whether the session went idle since the last call.
  bool TakeIdled() {
    const bool idled = m_idled;
    m_idled = false;
    return idled;
  }

 protected:
  void Idled() { m_idled = true; }

 private:
  bool m_idled = false;
};

}  // namespace dalvane::idle
