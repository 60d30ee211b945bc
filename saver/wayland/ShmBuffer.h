// One wl_shm buffer in a memfd of its own, in XRGB8888: the frame's own
// pixel layout, so pictures copy into it as they are.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "effects/Geometry.h"

struct wl_shm;
struct wl_buffer;

namespace dalvane::wayland {

class ShmBuffer {
 public:
  // Nothing when the memory cannot be had. `released` runs when the
  // compositor gives the buffer back.
  static std::unique_ptr<ShmBuffer> Make(wl_shm* shm, fx::Size size, std::function<void()> released);
  ~ShmBuffer();
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;

  wl_buffer* Buffer() const { return m_buffer; }
  std::uint32_t* Pixels() const { return m_pixels; }
  fx::Size Size() const { return m_size; }

 private:
  ShmBuffer() = default;
  static void OnRelease(void* data, wl_buffer* buffer);

  wl_buffer* m_buffer = nullptr;
  std::uint32_t* m_pixels = nullptr;
  std::size_t m_bytes = 0;
  fx::Size m_size;
  std::function<void()> m_released;
};

}  // namespace dalvane::wayland
