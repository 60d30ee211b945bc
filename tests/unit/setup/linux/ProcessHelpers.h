// Test helpers: temporary folders, files, stand-in programs that record
// their arguments, and running a program with a chosen environment.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace dalvane::setup::testing {

class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text, unsigned mode = 0644);
bool Exists(const std::string& path);

// Writes an executable script `folder/name` that records each argument on a
// line of `record`, followed by a line "END" once it is complete.
void WriteRecorder(const std::string& folder, const std::string& name, const std::string& record);

// The recorded arguments once the record is complete; nullopt when it does
// not appear within the time given.
std::optional<std::vector<std::string>> WaitForRecord(const std::string& record,
                                                      std::chrono::milliseconds limit);

// Runs the program with exactly this environment, standard output and error
// into `output`; returns the exit status, or -1 when it did not exit normally.
int RunAndWait(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               const std::string& output);

// Starts a program in the background; returns its process id or -1.
pid_t Start(const std::vector<std::string>& argv);

}  // namespace dalvane::setup::testing
