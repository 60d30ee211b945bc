// The show probe on a Wayland compositor: the same measures as show_probe
// (see ProbeRun.h), the screen read through wlr-screencopy from the first
// output the compositor names, each read with the time its frame was shown
// (the copy's ready time, on the monotonic clock). bench/wayland.sh runs it.
//
// Usage: wayland_show_probe [--window MS] [--seconds S] [--interval MS] [--server-pid PID] -- PROGRAM [ARGS...]
// Prints one line of results (see RunProbe in ProbeRun.h).
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "ProbeRun.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"

namespace {

using dalvane::bench::kSampleStep;
using dalvane::bench::Samples;
using dalvane::bench::Sight;

// Copies the centre quarter of the first output into a buffer of its own, once a call.
class ScreenCopy {
 public:
  // Two roundtrips, in this order: the first brings the globals that OnGlobal binds, the second
  // the output's mode. False when there is no compositor, when it lacks an output, shared memory
  // or screencopy, or when no current mode came. Grab relies on all of these, so it may run only
  // after true.
  bool Open() {
    m_display = wl_display_connect(nullptr);
    if (m_display == nullptr) return false;
    wl_registry* registry = wl_display_get_registry(m_display);
    static const wl_registry_listener kListener{OnGlobal, [](void*, wl_registry*, uint32_t) {}};
    wl_registry_add_listener(registry, &kListener, this);
    // Returns once the compositor has answered everything sent before it, so the globals have
    // passed through OnGlobal when the members are tested below.
    wl_display_roundtrip(m_display);
    if (m_output == nullptr || m_shm == nullptr || m_manager == nullptr) return false;
    static const wl_output_listener kOutput{[](void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t,
                                               const char*, const char*, int32_t) {},
                                            OnMode, [](void*, wl_output*) {}, [](void*, wl_output*, int32_t) {},
                                            nullptr, nullptr};  // version 1: no name, no description
    wl_output_add_listener(m_output, &kOutput, this);
    wl_display_roundtrip(m_display);
    return m_width > 0;
  }

  // One frame object serves one copy: the callbacks run inside the dispatch loop here, on this
  // thread, and move m_state on. Samples stay empty when the copy failed or the connection broke.
  Sight Grab() {
    // Half of each side, centred: a 1920 x 1080 mode gives a region of 960 x 540 starting at 480,
    // 270.
    const int left = m_width / 4, top = m_height / 4;
    zwlr_screencopy_frame_v1* frame =
        zwlr_screencopy_manager_v1_capture_output_region(m_manager, 0, m_output, left, top, m_width / 2, m_height / 2);
    // The null entries are events of later protocol versions; the manager is bound at version 1,
    // so they are not sent.
    static const zwlr_screencopy_frame_v1_listener kFrame{OnBuffer, [](void*, zwlr_screencopy_frame_v1*, uint32_t) {},
                                                          OnReady, OnFailed, nullptr, nullptr, nullptr};
    // The last call left Ready or Failed here; without the reset the loop would end at once and
    // the old pixels would be taken for a new frame.
    m_state = State::Waiting;
    zwlr_screencopy_frame_v1_add_listener(frame, &kFrame, this);
    // A negative result is a lost connection; m_state is then still Waiting, which the test below
    // treats like a failure.
    while (m_state == State::Waiting && wl_display_dispatch(m_display) >= 0) {
    }
    zwlr_screencopy_frame_v1_destroy(frame);
    Sight sight;
    Samples& samples = sight.samples;
    if (m_state != State::Ready) return sight;
    sight.shownAt = m_shownAt;
    // Rows are found by the stride in bytes, which may be more than four times the width.
    for (int y = 0; y < m_bufferHeight; y += kSampleStep) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(m_pixels) + y * m_stride);
      for (int x = 0; x < m_bufferWidth; x += kSampleStep) {
        // Three samples a pixel, the top byte left out: 0xFF336699 adds 0x33, 0x66, 0x99.
        samples.push_back(static_cast<std::uint8_t>(row[x] >> 16));
        samples.push_back(static_cast<std::uint8_t>(row[x] >> 8));
        samples.push_back(static_cast<std::uint8_t>(row[x]));
      }
    }
    return sight;
  }

 private:
  enum class State { Waiting, Ready, Failed };

  // Runs once for each global. Only the first output is kept, and binding at version 1 limits
  // which events the listeners must handle.
  static void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* self = static_cast<ScreenCopy*>(data);
    if (std::strcmp(interface, wl_output_interface.name) == 0 && self->m_output == nullptr) {
      self->m_output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
      self->m_shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0) {
      self->m_manager = static_cast<zwlr_screencopy_manager_v1*>(
          wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, 1));
    }
  }
  static void OnMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    auto* self = static_cast<ScreenCopy*>(data);
    // An output may list several modes; only the one in use gives the size.
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
      self->m_width = width;
      self->m_height = height;
    }
  }
  // Version 1: the buffer's description comes first, then the copy is asked for.
  static void OnBuffer(void* data, zwlr_screencopy_frame_v1* frame, uint32_t format, uint32_t width, uint32_t height,
                       uint32_t stride) {
    auto* self = static_cast<ScreenCopy*>(data);
    // Made for the first frame and used again for the later ones, so a grab normally costs no new
    // mapping.
    if (self->m_buffer == nullptr) self->MakeBuffer(format, static_cast<int>(width), static_cast<int>(height),
                                                    static_cast<int>(stride));
    if (self->m_buffer == nullptr) {
      // No copy was asked for, so no ready or failed event would come to end Grab's loop.
      self->m_state = State::Failed;
      return;
    }
    zwlr_screencopy_frame_v1_copy(frame, self->m_buffer);
  }
  // The time the compositor gives is its CLOCK_MONOTONIC, the steady clock's.
  static void OnReady(void* data, zwlr_screencopy_frame_v1*, uint32_t secondsHigh, uint32_t secondsLow,
                      uint32_t nanoseconds) {
    auto* self = static_cast<ScreenCopy*>(data);
    // The seconds come as two 32-bit halves: high 1 and low 5 make 4294967301.
    const auto seconds = static_cast<std::int64_t>((std::uint64_t{secondsHigh} << 32) | secondsLow);
    self->m_shownAt = std::chrono::steady_clock::time_point(std::chrono::seconds(seconds) +
                                                            std::chrono::nanoseconds(nanoseconds));
    self->m_state = State::Ready;
  }
  static void OnFailed(void* data, zwlr_screencopy_frame_v1*) { static_cast<ScreenCopy*>(data)->m_state = State::Failed; }

  // The compositor and this process share one memory file, so the copied pixels are read straight
  // from m_pixels. On an early return m_buffer stays null, which OnBuffer takes as failure.
  void MakeBuffer(uint32_t format, int width, int height, int stride) {
    const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    const int fd = memfd_create("probe", MFD_CLOEXEC);
    // A new memory file is empty and must be given its size before its pages can be touched.
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(bytes)) != 0) return;
    m_pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    wl_shm_pool* pool = wl_shm_create_pool(m_shm, fd, static_cast<int32_t>(bytes));
    m_buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, format);
    // The buffer keeps the pool's memory alive, and the mapping outlasts the descriptor, so both
    // can go now.
    wl_shm_pool_destroy(pool);
    close(fd);
    m_bufferWidth = width;
    m_bufferHeight = height;
    m_stride = stride;
  }

  wl_display* m_display = nullptr;
  wl_output* m_output = nullptr;
  wl_shm* m_shm = nullptr;
  zwlr_screencopy_manager_v1* m_manager = nullptr;
  wl_buffer* m_buffer = nullptr;
  void* m_pixels = nullptr;
  int m_width = 0, m_height = 0;
  // The copied region as the compositor described it, in pixels, with the stride in bytes; m_width
  // and m_height are the whole output's.
  int m_bufferWidth = 0, m_bufferHeight = 0, m_stride = 0;
  State m_state = State::Waiting;
  // Belongs to the latest frame that reached Ready.
  std::chrono::steady_clock::time_point m_shownAt;
};

}  // namespace

// Exits with 2 for bad arguments, 1 when the screen cannot be read, and otherwise with RunProbe's
// result.
int main(int argc, char** argv) {
  const std::optional<dalvane::bench::ProbeOptions> options = dalvane::bench::ParseProbeOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: wayland_show_probe [--window MS] [--seconds S] [--interval MS] [--server-pid PID] -- "
                 "PROGRAM [ARGS...]\n");
    return 2;
  }
  // Lives until RunProbe returns, as the lambda holds it by reference and its connection and
  // buffer serve every grab.
  ScreenCopy copy;
  if (!copy.Open()) {
    std::fprintf(stderr, "wayland_show_probe: needs a Wayland compositor with wlr-screencopy\n");
    return 1;
  }
  return dalvane::bench::RunProbe("wayland_show_probe", *options, [&copy] { return copy.Grab(); });
}
