// Runs the saver program as a child with a private home and settings file.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dalvane::e2e {

// A temporary folder that is removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

class SaverProcess {
 public:
  // Starts `program arguments...` on the display with HOME and the XDG
  // folders inside `home`, and `extra` ("NAME=value") besides. A Wayland
  // compositor of the test's own shell is named in `extra`, never inherited.
  SaverProcess(const std::string& program, const std::vector<std::string>& arguments, const std::string& display,
               const std::filesystem::path& home, const std::vector<std::string>& extra = {});
  ~SaverProcess();

  bool Started() const { return m_pid > 0; }
  pid_t Pid() const { return m_pid; }
  // The exit status once the process has ended within the timeout; -1 for a
  // signal. Nothing while it still runs.
  std::optional<int> WaitFor(std::chrono::milliseconds timeout);
  bool Running();
  const std::string& Stderr();

 private:
  pid_t m_pid = -1;
  std::optional<int> m_status;
  std::filesystem::path m_stderrPath;
  std::string m_stderr;
};

// Waits until every thread of the process sleeps and none has woken for a
// while: the program has handled all that was sent to it (sync with the X
// server first) and waits for more. "" then, else what it saw.
std::string WaitForQuiet(pid_t pid, std::chrono::milliseconds timeout);

// Whether any readable, writable mapping of the process (heap, stacks,
// data) holds one of the texts; mappings above a size bound (sanitizer shadow
// memory) are skipped.
bool ProcessMemoryHolds(pid_t pid, const std::vector<std::string>& texts);

// Writes the settings file under home.
void WriteSettings(const std::filesystem::path& home, const std::string& text);

}  // namespace dalvane::e2e
