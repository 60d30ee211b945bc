/*
 * Makes one shared-memory picture buffer and frees it again. A memfd is sized, sealed and mapped,
 * then passed to the compositor through a pool that lasts just long enough to cut a single buffer
 * from it. Drawing goes through the mapping, which stays until the destructor; the compositor's
 * release event runs the caller's callback.
 */
#include "saver/wayland/ShmBuffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace dalvane::wayland {

std::unique_ptr<ShmBuffer> ShmBuffer::Make(wl_shm* shm, fx::Size size, std::function<void()> released) {
  if (size.width <= 0 || size.height <= 0) return nullptr;
  // Four bytes a pixel with no padding: 100 by 50 gives a stride of 400 and 20000 bytes.
  const int stride = size.width * 4;
  const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(size.height);
  // Sealed against shrinking, so the compositor can map it without fearing a SIGBUS.
  const int fd = memfd_create("dalvane-buffer", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) return nullptr;
  if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
    close(fd);
    return nullptr;
  }
  // Only after ftruncate, which has set the final size; F_SEAL_SEAL then stops the set of seals
  // from changing.
  fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL);
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  std::unique_ptr<ShmBuffer> buffer(new ShmBuffer());
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes));
  buffer->m_buffer = wl_shm_pool_create_buffer(pool, 0, size.width, size.height, stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory; neither the pool nor the descriptor is needed again.
  wl_shm_pool_destroy(pool);
  close(fd);
  buffer->m_pixels = static_cast<std::uint32_t*>(memory);
  buffer->m_bytes = bytes;
  buffer->m_size = size;
  buffer->m_released = std::move(released);
  static const wl_buffer_listener kListener{OnRelease};
  // libwayland keeps both pointers, hence the static listener; the object stays at its heap
  // address when the unique_ptr moves.
  wl_buffer_add_listener(buffer->m_buffer, &kListener, buffer.get());
  return buffer;
}

ShmBuffer::~ShmBuffer() {
  if (m_buffer != nullptr) wl_buffer_destroy(m_buffer);
  if (m_pixels != nullptr) munmap(m_pixels, m_bytes);
}

void ShmBuffer::OnRelease(void* data, wl_buffer*) {
  auto* self = static_cast<ShmBuffer*>(data);
  if (self->m_released) self->m_released();
}

}  // namespace dalvane::wayland
