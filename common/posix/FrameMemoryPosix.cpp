// Frame blocks on POSIX systems: anonymous mappings aligned to a huge page
// and advised for huge pages, so a 1920x1080 frame is faulted in with four
// faults rather than two thousand (on Linux, whenever transparent huge pages
// are allowed "always" or on "madvise"). Sanitized builds take frames from
// the heap instead (FrameMemoryHeap.cpp).
#include "common/FrameMemory.h"

#include <sys/mman.h>

#include <cstdint>

namespace dalvane::common {

namespace {
std::size_t MappedLength(std::size_t bytes) { return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes; }
}  // namespace

void* AllocateFrameBlock(std::size_t bytes) {
  const std::size_t length = MappedLength(bytes);
  if (length < bytes || length + kHugePageBytes < length) throw std::bad_alloc();
  // One huge page more than needed, so that an aligned start lies within;
  // what lies before and after it is given back at once.
  const std::size_t reserved = length + kHugePageBytes;
  void* mapping = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapping);
  const std::uintptr_t aligned = (start + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  const std::size_t head = aligned - start;
  if (head > 0) munmap(mapping, head);
  const std::size_t tail = reserved - head - length;
  if (tail > 0) munmap(reinterpret_cast<void*>(aligned + length), tail);
  auto* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
  // Only advice: a system without huge pages maps the block in small pages.
  madvise(block, length, MADV_HUGEPAGE);
#endif
  return block;
}

void FreeFrameBlock(void* block, std::size_t bytes) {
  if (block == nullptr) return;
  munmap(block, MappedLength(bytes));
}

}  // namespace dalvane::common
