// dalvane-tool record: renders a transition between two generated pictures
// into a few frames, as a PNG contact sheet or an animated GIF.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ArgParse.h"
#include "Commands.h"
#include "ImageWriters.h"
#include "testing/MemoryCanvas.h"
#include "testing/QuietEventQueue.h"
#include "testing/RecordingCanvas.h"
#include "effects/RunEffect.h"

namespace dalvane::tool {
namespace {

// Renders a transition twice with the same arguments and seed. The first run, on recording
// canvases, only counts the copies the effect makes; RunRecord spreads the snapshot points evenly
// over that count. The second run draws real pixels through FrameCapture, which keeps the screen's
// state at those points, and the frames then go to the writer chosen by the file name.
constexpr int kSheetFrames = 8;
constexpr int kAnimationFrames = 24;
constexpr std::uint64_t kSeed = 1;
// Every frame is kept until the file is written: 25 frames of this size
// stay within a few hundred megabytes.
constexpr long kMaxFramePixels = 1920L * 1200L;

// A target that passes copies on and keeps a snapshot after chosen copies.
class FrameCapture final : public fx::Canvas {
 public:
  // The thresholds must be in ascending order, because m_next only moves forward. The target is
  // held by reference and must outlive this object.
  FrameCapture(fx::MemoryCanvas& target, std::vector<long> snapshotAfter)
      : m_target(target), m_snapshotAfter(std::move(snapshotAfter)) {}

  fx::Rect ClipRect() const override { return m_target.ClipRect(); }
  void CopyRect(const fx::Rect& dst, const fx::Canvas& source, const fx::Rect& srcRect) override {
    m_target.CopyRect(dst, source, srcRect);
    ++m_copies;
    // A loop, not a single test, because a transition with fewer copies than frames has equal
    // thresholds; each one still yields its own frame.
    while (m_next < m_snapshotAfter.size() && m_snapshotAfter[m_next] <= m_copies) {
      m_frames.push_back(m_target);
      ++m_next;
    }
  }
  std::vector<fx::MemoryCanvas>& Frames() { return m_frames; }

 private:
  fx::MemoryCanvas& m_target;
  std::vector<long> m_snapshotAfter;
  std::size_t m_next = 0;
  long m_copies = 0;
  std::vector<fx::MemoryCanvas> m_frames;
};

// The picture being replaced: a dim blue gradient.
fx::MemoryCanvas OldPicture(int w, int h) {
  // Both pictures are built from CubeColour values, since WriteAnimation accepts only colours of
  // the cube.
  fx::MemoryCanvas picture(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) picture.SetPixel(x, y, CubeColour(0, 40, 60 + 120 * y / std::max(h, 1)));
  }
  return picture;
}

// The incoming picture: warm rings on a diagonal ramp, easy to tell apart.
fx::MemoryCanvas NewPicture(int w, int h) {
  fx::MemoryCanvas picture(w, h);
  // A ring is an eighth of the longer side plus one pixel wide, 101 pixels at 800 x 600; the added
  // 1 keeps the divisor from getting too small on tiny pictures.
  const double cx = w / 2.0, cy = h / 2.0, scale = std::max(w, h) / 8.0 + 1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool ring = static_cast<int>(std::hypot(x - cx, y - cy) / scale) % 2 == 0;
      const int ramp = 255 * (x + y) / std::max(w + h, 1);
      picture.SetPixel(x, y, ring ? CubeColour(255, 200 - ramp / 2, 40) : CubeColour(ramp, 120, 200 - ramp / 2));
    }
  }
  return picture;
}

// The size, pattern, block size, seed and remaining RunEffect arguments must stay the same as in
// RunRecord, or the snapshot points no longer fit the real run.
long CountCopies(const TransitionArgs& a) {
  const fx::Rect clip{0, 0, a.width, a.height};
  const fx::RecordingCanvas source(clip);
  fx::RecordingCanvas target(clip);
  fx::QuietEventQueue queue;
  fx::SeededRandom random(kSeed);
  fx::RunEffect(a.pattern, source, target, a.blockSize, -1, 0, 0, queue, random);
  return static_cast<long>(target.Copies().size());
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

int RunRecord(Args args) {
  // The count is checked first because ParseTransitionArgs reads four entries unchecked.
  const auto parsed = args.size() == 5 ? ParseTransitionArgs(args.data()) : std::nullopt;
  const std::string out = args.size() == 5 ? args[4] : "";
  const bool gif = EndsWith(out, ".gif");
  if (!parsed || !(gif || EndsWith(out, ".png")) || parsed->width < 1 || parsed->height < 1) {
    std::fputs("usage: dalvane-tool record PATTERN WIDTH HEIGHT BLOCK OUT.png|OUT.gif\n", stderr);
    return 2;
  }
  if (static_cast<long>(parsed->width) * parsed->height > kMaxFramePixels) {
    std::fprintf(stderr, "record: at most %ld pixels a frame\n", kMaxFramePixels);
    return 2;
  }
  const int frameCount = gif ? kAnimationFrames : kSheetFrames;
  const long total = CountCopies(*parsed);
  std::vector<long> snapshotAfter;
  // Rounds up, so no threshold is 0 when there are copies, and the last one equals total, which
  // captures the finished picture. 100 copies in 8 frames give 13, 25, 38, 50, 63, 75, 88 and 100;
  // 3 copies give 1, 1, 2, 2, 2, 3, 3, 3.
  for (int i = 0; i < frameCount; ++i) snapshotAfter.push_back((total * (i + 1) + frameCount - 1) / frameCount);

  const fx::MemoryCanvas source = NewPicture(parsed->width, parsed->height);
  fx::MemoryCanvas screen = OldPicture(parsed->width, parsed->height);
  FrameCapture capture(screen, std::move(snapshotAfter));
  fx::QuietEventQueue queue;
  fx::SeededRandom random(kSeed);
  fx::RunEffect(parsed->pattern, source, capture, parsed->blockSize, -1, 0, 0, queue, random);
  auto& frames = capture.Frames();
  // FrameCapture takes its snapshots only after a copy, so the untouched starting picture is added
  // here. It makes a full sheet 9 frames, a 3 x 3 grid.
  frames.insert(frames.begin(), OldPicture(parsed->width, parsed->height));

  const bool written = gif ? WriteAnimation(out, frames) : WriteContactSheet(out, frames);
  if (!written) {
    std::fprintf(stderr, "record: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}

}  // namespace dalvane::tool
