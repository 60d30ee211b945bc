// A private X server for one test: Xvfb on a display number it picks itself, killed at the end.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Xlib's own name for a connection, without pulling in its macros.
typedef struct _XDisplay Display;

namespace dalvane::e2e {

class XvfbServer {
 public:
  // geometry as Xvfb takes it, e.g. "1024x768x24"; then any further
  // arguments of the server's, e.g. {"-extension", "MIT-SCREEN-SAVER"}, and
  // a command that runs the server, e.g. {"unshare", "--ipc"}.
  explicit XvfbServer(const std::string& geometry, const std::vector<std::string>& more = {},
                      const std::vector<std::string>& runner = {});
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool Ready() const { return m_display != nullptr; }
  const std::string& Name() const { return m_name; }
  // A connection of the test's own.
  Display* Connection() const { return m_display; }

 private:
  pid_t m_pid = -1;
  std::string m_name;
  Display* m_display = nullptr;
};

}  // namespace dalvane::e2e
