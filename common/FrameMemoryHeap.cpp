// Frame blocks in a sanitized build: from the heap, like every other block,
// so the address sanitizer reports a read past a frame or one after its
// free, and holds a freed frame back before its address is given again. A
// mapping of its own would be unmapped on free and the same address handed
// to the next frame, hiding a stale read; huge pages only matter for speed.
#include <new>

#include "common/FrameMemory.h"

namespace dalvane::common {
namespace {

// The sanitizer's heap ends the program, rather than refusing, when asked
// for more than this (1 TiB); a frame that large is refused here, as the
// system refuses it in a plain build.
constexpr std::size_t kLargestHeapBlock = std::size_t{1} << 40;

}  // namespace

void* AllocateFrameBlock(std::size_t bytes) {
  if (bytes > kLargestHeapBlock) throw std::bad_alloc();
  return ::operator new(bytes);
}

void FreeFrameBlock(void* block, std::size_t) { ::operator delete(block); }

}  // namespace dalvane::common
