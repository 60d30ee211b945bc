// GNOME's idle monitor, org.gnome.Mutter.IdleMonitor on the session bus,
// through sd-bus. Mutter holds its idle watches back while the session
// manager reports an idle inhibitor (a video, a presentation), and ends a
// watch with the connection that made it, so the connection is kept for
// the watch's life.
#pragma once

#include <cstdint>
#include <memory>

#include "saver/idle/IdleWatch.h"

struct sd_bus;
struct sd_bus_message;
struct sd_bus_slot;

namespace dalvane::idle {

class MutterIdleMonitor final : public IdleWatch {
 public:
  // Nothing when there is no session bus, or no monitor on it.
  static std::unique_ptr<MutterIdleMonitor> Connect();
  ~MutterIdleMonitor() override;
  MutterIdleMonitor(const MutterIdleMonitor&) = delete;
  MutterIdleMonitor& operator=(const MutterIdleMonitor&) = delete;

  void Watch(std::chrono::milliseconds idleTime) override;
  int Descriptor() const override;
  short Events() const override;
  int TimeoutMilliseconds() const override;
  bool Flush() override;
  bool Dispatch(short readyEvents) override;

  // The monitor's signals, as the bus hands them over.
  void WatchFired(sd_bus_message* message);
  void OwnerChanged(sd_bus_message* message);

 private:
  explicit MutterIdleMonitor(sd_bus* bus) : m_bus(bus) {}
  bool Process();
  void RemoveWatches();
  std::uint32_t AddIdleWatch(std::uint64_t milliseconds);
  std::uint32_t AddUserActiveWatch();
  std::uint64_t IdleTimeNow();
  void AfterInput();

  sd_bus* m_bus;
  sd_bus_slot* m_firedSlot = nullptr;
  sd_bus_slot* m_ownerSlot = nullptr;
  std::chrono::milliseconds m_idleTime{0};
  std::uint32_t m_idleWatch = 0;
  std::uint32_t m_activeWatch = 0;
  // What the signals said, acted on once the bus has been read: no call is
  // made from inside sd-bus's own dispatch.
  bool m_inputSeen = false;
  bool m_monitorReturned = false;
};

}  // namespace dalvane::idle
