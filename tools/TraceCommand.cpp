// dalvane-tool trace: prints every copy a transition makes onto the target.
#include <cstdio>

#include "ArgParse.h"
#include "Commands.h"
#include "testing/QuietEventQueue.h"
#include "testing/RecordingCanvas.h"
#include "effects/RunEffect.h"

namespace dalvane::tool {

// Runs one transition between two recording canvases of the same size and prints the copies
// collected by the target, destination edges before source edges. Printing waits until RunEffect
// returns, so the lines follow the order of target.Copies(). Bad arguments return 2 before any
// canvas exists.
int RunTrace(Args args) {
  if (args.size() != 4 && args.size() != 5) {
    std::fputs("usage: dalvane-tool trace PATTERN WIDTH HEIGHT BLOCK [SEED]\n", stderr);
    return 2;
  }
  const auto parsed = ParseTransitionArgs(args.data());
  // Omitting SEED means seed 0. The check below tests whether a value is present, so an explicit 0
  // passes too.
  const auto seed = args.size() == 5 ? ParseNumber(args[4], UINT64_MAX) : std::optional<std::uint64_t>{0};
  if (!parsed || !seed) {
    std::fputs("trace: PATTERN 0-255, WIDTH and HEIGHT 0-65535, BLOCK 1-255, SEED a number\n", stderr);
    return 2;
  }
  const fx::Rect clip{0, 0, parsed->width, parsed->height};
  const fx::RecordingCanvas source(clip);
  fx::RecordingCanvas target(clip);
  fx::QuietEventQueue queue;
  fx::SeededRandom random(*seed);
  fx::RunEffect(parsed->pattern, source, target, parsed->blockSize, -1, 0, 0, queue, random);
  for (const fx::CopyCall& copy : target.Copies()) {
    std::printf("copy %d %d %d %d %d %d %d %d\n", copy.dst.left, copy.dst.top, copy.dst.right,
                copy.dst.bottom, copy.src.left, copy.src.top, copy.src.right, copy.src.bottom);
  }
  // Buffered output may fail only when flushed, for example on a full disk; that failure becomes
  // exit status 1.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace dalvane::tool
