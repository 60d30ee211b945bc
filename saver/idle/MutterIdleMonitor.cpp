#include "saver/idle/MutterIdleMonitor.h"

#include <systemd/sd-bus.h>
#include <time.h>

#include <limits>

namespace dalvane::idle {
namespace {

constexpr const char* kService = "org.gnome.Mutter.IdleMonitor";
// The core monitor watches every input device, as the session's own idle does.
constexpr const char* kPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* kInterface = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kOwnerRule =
    "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',interface='org.freedesktop.DBus',"
    "member='NameOwnerChanged',arg0='org.gnome.Mutter.IdleMonitor'";

bool MonitorPresent(sd_bus* bus) {
  sd_bus_message* reply = nullptr;
  int has = 0;
  const bool asked = sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                        "NameHasOwner", nullptr, &reply, "s", kService) >= 0 &&
                     sd_bus_message_read(reply, "b", &has) >= 0;
  sd_bus_message_unref(reply);
  return asked && has != 0;
}

int OnWatchFired(sd_bus_message* message, void* data, sd_bus_error*) {
  static_cast<MutterIdleMonitor*>(data)->WatchFired(message);
  return 0;
}

int OnOwnerChanged(sd_bus_message* message, void* data, sd_bus_error*) {
  static_cast<MutterIdleMonitor*>(data)->OwnerChanged(message);
  return 0;
}

}  // namespace

std::unique_ptr<MutterIdleMonitor> MutterIdleMonitor::Connect() {
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) return nullptr;
  std::unique_ptr<MutterIdleMonitor> monitor(new MutterIdleMonitor(bus));
  if (!MonitorPresent(bus)) return nullptr;
  if (sd_bus_match_signal(bus, &monitor->m_firedSlot, kService, kPath, kInterface, "WatchFired", OnWatchFired,
                          monitor.get()) < 0 ||
      sd_bus_add_match(bus, &monitor->m_ownerSlot, kOwnerRule, OnOwnerChanged, monitor.get()) < 0) {
    return nullptr;
  }
  return monitor;
}

MutterIdleMonitor::~MutterIdleMonitor() {
  sd_bus_slot_unref(m_firedSlot);
  sd_bus_slot_unref(m_ownerSlot);
  sd_bus_flush_close_unref(m_bus);
}

std::uint64_t MutterIdleMonitor::IdleTimeNow() {
  sd_bus_message* reply = nullptr;
  std::uint64_t idle = 0;
  if (sd_bus_call_method(m_bus, kService, kPath, kInterface, "GetIdletime", nullptr, &reply, "") >= 0) {
    sd_bus_message_read(reply, "t", &idle);
  }
  sd_bus_message_unref(reply);
  return idle;
}

std::uint32_t MutterIdleMonitor::AddIdleWatch(std::uint64_t milliseconds) {
  sd_bus_message* reply = nullptr;
  std::uint32_t id = 0;
  if (sd_bus_call_method(m_bus, kService, kPath, kInterface, "AddIdleWatch", nullptr, &reply, "t", milliseconds) >= 0) {
    sd_bus_message_read(reply, "u", &id);
  }
  sd_bus_message_unref(reply);
  return id;
}

std::uint32_t MutterIdleMonitor::AddUserActiveWatch() {
  sd_bus_message* reply = nullptr;
  std::uint32_t id = 0;
  if (sd_bus_call_method(m_bus, kService, kPath, kInterface, "AddUserActiveWatch", nullptr, &reply, "") >= 0) {
    sd_bus_message_read(reply, "u", &id);
  }
  sd_bus_message_unref(reply);
  return id;
}

void MutterIdleMonitor::RemoveWatches() {
  for (std::uint32_t* id : {&m_idleWatch, &m_activeWatch}) {
    if (*id != 0) sd_bus_call_method(m_bus, kService, kPath, kInterface, "RemoveWatch", nullptr, nullptr, "u", *id);
    *id = 0;
  }
}

// Mutter's idle watch fires when the time since the last input reaches its
// interval, and again after each later input. Counting from now therefore
// takes the idle time so far plus the wanted time, until the next input;
// from then on the plain interval counts from each input, as wanted.
void MutterIdleMonitor::Watch(std::chrono::milliseconds idleTime) {
  RemoveWatches();
  m_idleTime = idleTime;
  const auto wanted = static_cast<std::uint64_t>(idleTime.count());
  const std::uint64_t idleSoFar = IdleTimeNow();
  m_idleWatch = AddIdleWatch(idleSoFar + wanted);
  if (idleSoFar > 0) m_activeWatch = AddUserActiveWatch();
}

void MutterIdleMonitor::AfterInput() {
  if (m_idleWatch != 0) {
    sd_bus_call_method(m_bus, kService, kPath, kInterface, "RemoveWatch", nullptr, nullptr, "u", m_idleWatch);
  }
  m_idleWatch = AddIdleWatch(static_cast<std::uint64_t>(m_idleTime.count()));
}

void MutterIdleMonitor::WatchFired(sd_bus_message* message) {
  std::uint32_t id = 0;
  if (sd_bus_message_read(message, "u", &id) < 0 || id == 0) return;
  if (id == m_idleWatch) Idled();
  if (id == m_activeWatch) {
    // A user-active watch fires once and is gone.
    m_activeWatch = 0;
    m_inputSeen = true;
  }
}

void MutterIdleMonitor::OwnerChanged(sd_bus_message* message) {
  const char* name = nullptr;
  const char* oldOwner = nullptr;
  const char* newOwner = nullptr;
  if (sd_bus_message_read(message, "sss", &name, &oldOwner, &newOwner) < 0) return;
  // The watches went with the old monitor (gnome-shell restarted): a new one gets them again.
  m_idleWatch = m_activeWatch = 0;
  if (newOwner != nullptr && *newOwner != '\0') m_monitorReturned = true;
}

int MutterIdleMonitor::Descriptor() const { return sd_bus_get_fd(m_bus); }

short MutterIdleMonitor::Events() const {
  const int events = sd_bus_get_events(m_bus);
  return static_cast<short>(events < 0 ? 0 : events);
}

int MutterIdleMonitor::TimeoutMilliseconds() const {
  std::uint64_t until = 0;
  if (sd_bus_get_timeout(m_bus, &until) < 0 || until == std::numeric_limits<std::uint64_t>::max()) return -1;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::uint64_t nowMicroseconds =
      static_cast<std::uint64_t>(now.tv_sec) * 1000000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
  if (until <= nowMicroseconds) return 0;
  return static_cast<int>((until - nowMicroseconds + 999) / 1000);
}

// Reads everything queued, then makes the calls the signals asked for; a
// call's wait may queue more signals, which the next round reads before
// the loop waits again.
bool MutterIdleMonitor::Process() {
  while (true) {
    int processed = 0;
    while ((processed = sd_bus_process(m_bus, nullptr)) > 0) {
    }
    if (processed < 0) return false;
    if (!m_monitorReturned && !m_inputSeen) return true;
    if (m_monitorReturned) {
      m_monitorReturned = m_inputSeen = false;
      Watch(m_idleTime);
    } else {
      m_inputSeen = false;
      AfterInput();
    }
  }
}

bool MutterIdleMonitor::Flush() { return Process() && sd_bus_flush(m_bus) >= 0; }

bool MutterIdleMonitor::Dispatch(short) { return Process(); }

}  // namespace dalvane::idle
