// The show's side of the confined photo decoder: the decoder program
// started once and kept, started again when it has died, asked one picture
// at a time. The file's bytes go over in a sealed memory file, the fitted
// frame comes back in a shared one; a picture that kills the decoder, or
// takes longer than it may, is a Damaged one.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

#include "saver/core/library/PhotoDecoder.h"

namespace dalvane::posix {

// The longest one picture may take, start of the decoder included, before
// it is stopped: well past the decoder's own processor-time limit, so this
// ends only a decoder that is stuck or has stopped its own limit.
inline constexpr std::chrono::seconds kDecodeWallLimit{30};

// The decoder program beside this one: in the build tree when run from it,
// else in the installed libexec folder.
std::string DecoderProgramPath();

class DecoderProcess final : public core::PhotoDecoder {
 public:
  explicit DecoderProcess(std::string program = DecoderProgramPath(),
                          std::chrono::milliseconds limit = kDecodeWallLimit);
  ~DecoderProcess() override;
  DecoderProcess(const DecoderProcess&) = delete;
  DecoderProcess& operator=(const DecoderProcess&) = delete;

  core::PreparedPhoto Prepare(std::span<const std::uint8_t> file, const core::PhotoRequest& request,
                              const std::atomic<bool>* cancel) override;

  // For tests: the decoder's process (-1 when none runs) and how often it was started.
  pid_t Process() const { return m_process; }
  int Starts() const { return m_starts; }

 private:
  bool Start();
  void Stop();
  // Sends the question with the two memory files; false when the decoder has gone.
  bool Ask(const core::PhotoRequest& request, int file, std::uint64_t fileBytes, int buffer);
  enum class Wait { Answered, Cancelled, Failed };
  Wait AwaitAnswer(const std::atomic<bool>* cancel, std::chrono::steady_clock::time_point deadline);

  const std::string m_program;
  const std::chrono::milliseconds m_limit;
  pid_t m_process = -1;
  int m_channel = -1;
  int m_starts = 0;
  bool m_startFailureSaid = false;
};

}  // namespace dalvane::posix
