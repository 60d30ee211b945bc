// Memory for frames and decoded pictures. A screen-sized frame is touched
// page by page the first time it is filled; in ordinary 4 KB pages that is
// some two thousand page faults, which cost the show more at start than
// decoding the picture. Blocks of a few megabytes are therefore mapped on
// their own, where the system can back them with huge pages.
#pragma once

#include <cstddef>
#include <new>

namespace dalvane::common {

// The size of a huge page: blocks from this size up are mapped on their own,
// aligned to it and rounded up to whole huge pages.
inline constexpr std::size_t kHugePageBytes = std::size_t{2} * 1024 * 1024;

// A block of at least `bytes` for a frame; throws std::bad_alloc when none
// is to be had. FreeFrameBlock must get the same size back.
void* AllocateFrameBlock(std::size_t bytes);
void FreeFrameBlock(void* block, std::size_t bytes);

// An allocator for pixel vectors: small vectors come from the heap, large
// ones from AllocateFrameBlock.
template <class T>
struct FrameAllocator {
  using value_type = T;

  FrameAllocator() = default;
  template <class U>
  FrameAllocator(const FrameAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t bytes = count * sizeof(T);
    if (bytes < kHugePageBytes) return static_cast<T*>(::operator new(bytes));
    return static_cast<T*>(AllocateFrameBlock(bytes));
  }

  void deallocate(T* block, std::size_t count) noexcept {
    const std::size_t bytes = count * sizeof(T);
    if (bytes < kHugePageBytes) {
      ::operator delete(block);
    } else {
      FreeFrameBlock(block, bytes);
    }
  }

  template <class U>
  friend bool operator==(const FrameAllocator&, const FrameAllocator<U>&) noexcept {
    return true;
  }
};

}  // namespace dalvane::common
