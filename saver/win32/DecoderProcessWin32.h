// Windows: the library's pictures decoded by dalvane-decoder.exe, WIC and
// its codecs in that process, not the show's. It runs in a Job Object
// that bounds its memory and its processor time for each picture, lets it
// start no process and touch no other window, and it runs at low integrity,
// so it can write none of the user's files. The file's bytes and the fitted
// frame pass through one section of shared memory handed to it for each
// picture; questions and answers go over its standard input and output.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>

#include "saver/core/library/PhotoDecoder.h"

namespace dalvane::win32 {

// What the decoder may take, as on Linux: the largest progressive JPEG the
// library takes fits, and a 32-megapixel picture decoded whole with the
// codec's buffers; the file's bytes and the frame come on top.
inline constexpr std::uint64_t kDecoderMemoryBytes = 768ull * 1024 * 1024;
inline constexpr unsigned kDecoderCpuSeconds = 10;
inline constexpr std::chrono::seconds kDecodeWallLimit{30};

// dalvane-decoder.exe beside this program, else in the installed folder.
std::wstring FindDecoderProgram(const std::wstring& installedFolder);

class DecoderProcess final : public core::PhotoDecoder {
 public:
  explicit DecoderProcess(std::wstring program, std::chrono::milliseconds limit = kDecodeWallLimit);
  ~DecoderProcess() override;
  DecoderProcess(const DecoderProcess&) = delete;
  DecoderProcess& operator=(const DecoderProcess&) = delete;

  core::PreparedPhoto Prepare(std::span<const std::uint8_t> file, const core::PhotoRequest& request,
                              const std::atomic<bool>* cancel) override;

  // For tests: the decoder's process and job (none while none runs), and how often it was started.
  HANDLE Process() const { return m_process; }
  HANDLE Job() const { return m_job; }
  int Starts() const { return m_starts; }

 private:
  bool Start();
  void Stop();
  bool LimitForPicture(std::uint64_t bytes);

  const std::wstring m_program;
  const std::chrono::milliseconds m_limit;
  HANDLE m_process = nullptr;
  HANDLE m_job = nullptr;
  HANDLE m_toDecoder = nullptr;    // its standard input
  HANDLE m_fromDecoder = nullptr;  // its standard output
  int m_starts = 0;
};

}  // namespace dalvane::win32
