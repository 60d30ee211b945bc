// dalvane-decoder.exe: decodes the photo library's pictures for the show,
// one at a time, WIC and its codecs in this process (see
// DecoderProcessWin32.h for its confinement). Each question on standard
// input names a section of shared memory holding the file's bytes and room
// for the answer; the answer goes to standard output. It ends when the
// show closes its end.
#include <windows.h>

#include <cstdint>
#include <optional>

#include "saver/core/library/DecodeExchange.h"

namespace {

using namespace dalvane;

struct Message {
  core::DecodeQuestion question;
  std::uint64_t section = 0;
};

bool ReadAll(HANDLE from, void* data, DWORD size) {
  auto* at = static_cast<char*>(data);
  while (size > 0) {
    DWORD read = 0;
    if (!ReadFile(from, at, size, &read, nullptr) || read == 0) return false;
    at += read;
    size -= read;
  }
  return true;
}

core::DecodeAnswer Decode(const core::AskedFor& asked, HANDLE section) {
  const std::uint64_t bufferBytes = core::AnswerBufferBytes(asked.request);
  const std::uint64_t size = asked.fileBytes + bufferBytes;
  auto* view = static_cast<std::uint8_t*>(MapViewOfFile(section, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, size));
  if (view == nullptr) return core::StatusAnswer(core::PhotoStatus::Damaged);
  const core::DecodeAnswer answer =
      core::AnswerQuestion(std::span(view, static_cast<std::size_t>(asked.fileBytes)), asked,
                           std::span(view + asked.fileBytes, static_cast<std::size_t>(bufferBytes)));
  UnmapViewOfFile(view);
  return answer;
}

}  // namespace

int main() {
  // A codec that crashes ends this process without a dialog on the user's screen.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  for (;;) {
    Message message{};
    if (!ReadAll(input, &message, sizeof message)) return 0;
    const std::optional<core::AskedFor> asked = core::ReadQuestion(core::BytesOf(message.question));
    // A question that is not ours ends the exchange: the show starts anew.
    if (!asked) return 1;
    const auto section = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(message.section));
    const core::DecodeAnswer answer = Decode(*asked, section);
    CloseHandle(section);
    DWORD written = 0;
    if (!WriteFile(output, &answer, sizeof answer, &written, nullptr) || written != sizeof answer) return 1;
  }
}
