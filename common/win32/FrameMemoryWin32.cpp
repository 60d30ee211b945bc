// Frame blocks on Windows: the ordinary heap. Large pages there need a
// privilege that a screen saver's user does not hold.
#include "common/FrameMemory.h"

namespace dalvane::common {

void* AllocateFrameBlock(std::size_t bytes) { return ::operator new(bytes); }

void FreeFrameBlock(void* block, std::size_t) { ::operator delete(block); }

}  // namespace dalvane::common
