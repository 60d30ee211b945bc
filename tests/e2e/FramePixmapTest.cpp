// The frame reaches the server's Pixmap whole, pixel for pixel, through the
// shared-memory bands and through the plain upload a remote server gets, or
// a server that cannot see the shared memory.
#include <gtest/gtest.h>

// Our headers before Xlib's, whose macros (None, Below) would rewrite them.
#include "XvfbServer.h"
#include "saver/x11/X11Canvas.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace dalvane::e2e {
namespace {

// Every row differs from its neighbours, so a band put at the wrong height,
// or read after the next band was copied over it, shows.
core::Image Pattern(int width, int height, int seed) {
  core::Image frame(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      frame.Row(y)[x] = core::MakePixel(static_cast<std::uint8_t>(y + seed), static_cast<std::uint8_t>(x * 3 + seed),
                                        static_cast<std::uint8_t>((y >> 8) * 17 + x / 256 + seed));
    }
  }
  return frame;
}

// The first pixel that differs, as "x,y", or empty when all match.
std::string FirstDifference(Display* display, Drawable pixmap, const core::Image& frame) {
  XImage* image = XGetImage(display, pixmap, 0, 0, static_cast<unsigned>(frame.width),
                            static_cast<unsigned>(frame.height), AllPlanes, ZPixmap);
  if (image == nullptr) return "no image";
  std::string where;
  for (int y = 0; y < frame.height && where.empty(); ++y) {
    for (int x = 0; x < frame.width; ++x) {
      if ((XGetPixel(image, x, y) & 0xFFFFFF) != (frame.At(x, y) & 0xFFFFFF)) {
        where = std::to_string(x) + "," + std::to_string(y);
        break;
      }
    }
  }
  XDestroyImage(image);
  return where;
}

TEST(FramePixmap, UploadsEveryPixelOfEachFrame) {
  XvfbServer server("640x480x24");
  ASSERT_TRUE(server.Ready());
  struct Case {
    std::string connection;  // ":N" shares memory with the server; "unix:N" counts as remote
    int width, height;
  };
  const Case cases[] = {
      {server.Name(), 1920, 1080},       // several bands, the last one short
      {server.Name(), 320, 200},         // the whole frame in one band
      {server.Name(), 40, 9000},         // many thin bands, both halves reused often
      {"unix" + server.Name(), 1000, 700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.connection + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
    Display* display = XOpenDisplay(c.connection.c_str());
    ASSERT_NE(display, nullptr);
    {
      x11::FramePixmap pixmap(display, DefaultRootWindow(display), c.width, c.height);
      // A second frame through the same pixmap: its bands must not mix with the first's.
      for (int seed : {0, 101}) {
        const core::Image frame = Pattern(c.width, c.height, seed);
        pixmap.Upload(frame, frame.Bounds());
        EXPECT_EQ(FirstDifference(display, pixmap.Canvas().Target(), frame), "") << "frame " << seed;
      }
      // An area of a third frame, at an odd place: only it changes.
      const core::Image third = Pattern(c.width, c.height, 202);
      const fx::Rect area{c.width / 3 + 1, c.height / 5 + 3, c.width - 7, c.height - c.height / 4};
      pixmap.Upload(third, area);
      core::Image expected = Pattern(c.width, c.height, 101);
      for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) expected.Row(y)[x] = third.At(x, y);
      }
      EXPECT_EQ(FirstDifference(display, pixmap.Canvas().Target(), expected), "") << "an area";
    }
    XCloseDisplay(display);
  }
}

// X errors that reach the program's own handler rather than the upload's.
int g_escapedErrors = 0;
int CountEscapedError(Display*, XErrorEvent*) {
  ++g_escapedErrors;
  return 0;
}

class EscapedErrors {
 public:
  EscapedErrors() : m_previous(XSetErrorHandler(CountEscapedError)) { g_escapedErrors = 0; }
  ~EscapedErrors() { XSetErrorHandler(m_previous); }
  int Count() const { return g_escapedErrors; }

 private:
  XErrorHandler m_previous;
};

// The command that gives a server an IPC namespace of its own, as a
// container that shares the X socket has; empty where none can be made.
std::vector<std::string> OwnIpcNamespace() {
  std::vector<std::string> runner = {"unshare", "--ipc"};
  if (::geteuid() != 0) runner = {"unshare", "--user", "--map-root-user", "--ipc"};
  std::vector<std::string> probe = runner;
  probe.push_back("true");
  std::vector<char*> argv;
  for (std::string& arg : probe) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int status = -1;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
      !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return {};
  }
  return runner;
}

TEST(FramePixmap, ServerThatCannotSeeTheSegmentGetsThePlainUpload) {
  const std::vector<std::string> runner = OwnIpcNamespace();
  if (runner.empty()) GTEST_SKIP() << "no IPC namespace of its own can be made for the server here";
  XvfbServer server("640x480x24", {}, runner);
  ASSERT_TRUE(server.Ready());
  Display* display = server.Connection();
  ASSERT_TRUE(XShmQueryExtension(display)) << "the server should offer shared memory, and fail to attach it";
  const EscapedErrors escaped;
  {
    x11::FramePixmap pixmap(display, DefaultRootWindow(display), 320, 200);
    for (int seed : {0, 101}) {
      const core::Image frame = Pattern(320, 200, seed);
      pixmap.Upload(frame, frame.Bounds());
      EXPECT_EQ(FirstDifference(display, pixmap.Canvas().Target(), frame), "") << "frame " << seed;
    }
  }
  XSync(display, False);
  EXPECT_EQ(escaped.Count(), 0);
}

// Every resource id the connection hands out, in order: the segment's is
// the last one an upload's first attach takes.
std::vector<XID> g_allocatedIds;
XID (*g_allocate)(Display*) = nullptr;
XID RecordingAllocate(Display* display) {
  const XID id = g_allocate(display);
  g_allocatedIds.push_back(id);
  return id;
}

TEST(FramePixmap, SegmentTheServerDropsLaterSendsTheNextFramesThePlainWay) {
  XvfbServer server("640x480x24");
  ASSERT_TRUE(server.Ready());
  Display* display = XOpenDisplay(server.Name().c_str());
  ASSERT_NE(display, nullptr);
  auto* privateDisplay = reinterpret_cast<_XPrivDisplay>(display);
  g_allocate = privateDisplay->resource_alloc;
  privateDisplay->resource_alloc = RecordingAllocate;
  const EscapedErrors escaped;
  {
    x11::FramePixmap pixmap(display, DefaultRootWindow(display), 320, 200);
    const core::Image first = Pattern(320, 200, 0);
    pixmap.Upload(first, first.Bounds());
    ASSERT_EQ(FirstDifference(display, pixmap.Canvas().Target(), first), "");
    ASSERT_FALSE(g_allocatedIds.empty());
    // Another client detaches the segment, as a server that lets go of it would.
    XShmSegmentInfo segment{};
    segment.shmseg = g_allocatedIds.back();
    Display* other = server.Connection();
    XShmDetach(other, &segment);
    XSync(other, False);
    for (int seed : {101, 202}) {
      const core::Image frame = Pattern(320, 200, seed);
      pixmap.Upload(frame, frame.Bounds());
      EXPECT_EQ(FirstDifference(display, pixmap.Canvas().Target(), frame), "") << "frame " << seed;
    }
  }
  XSync(display, False);
  EXPECT_EQ(escaped.Count(), 0);
  privateDisplay->resource_alloc = g_allocate;
  XCloseDisplay(display);
}

}  // namespace
}  // namespace dalvane::e2e
