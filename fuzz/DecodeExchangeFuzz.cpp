// The confined decoder's exchange on arbitrary bytes, both ways. The
// decoder's side: a question and a file, decoded and fitted into the shared
// buffer, whose answer the show must then take as a good one. The show's
// side: an answer and a buffer from a decoder taken over, which must give a
// frame of the size asked for or nothing, never a read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "saver/core/library/DecodeExchange.h"

// The decoder runs with its address space bounded; here, as there, a
// decoder's request for more than a picture can need is refused, not a
// reason to stop fuzzing.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:max_allocation_size_mb=256"; }

namespace {

using namespace dalvane::core;

constexpr dalvane::fx::Size kAreas[] = {{320, 240}, {64, 48}, {1, 1}, {97, 13}};

void DecoderSide(std::span<const std::uint8_t> file, dalvane::fx::Size area, FitMode fit) {
  const DecodeQuestion question = MakeQuestion(area, fit, file.size());
  const std::optional<AskedFor> asked = ReadQuestion(BytesOf(question));
  if (!asked || asked->area != area || asked->fit != fit) std::abort();
  std::vector<std::uint8_t> buffer(AnswerBufferBytes(area));
  const DecodeAnswer answer = AnswerQuestion(file, *asked, buffer);
  const std::optional<DecodeAnswer> checked = CheckAnswer(BytesOf(answer), area);
  if (!checked) std::abort();
  const PreparedPhoto photo = TakeAnswer(*checked, area, [&](std::size_t offset, std::span<std::uint8_t> into) {
    if (offset > buffer.size() || into.size() > buffer.size() - offset) return false;
    std::copy_n(buffer.begin() + static_cast<std::ptrdiff_t>(offset), into.size(), into.begin());
    return true;
  });
  if (photo.status == PhotoStatus::Ready && (photo.frame.width != area.width || photo.frame.height != area.height)) {
    std::abort();
  }
}

void ShowSide(std::span<const std::uint8_t> bytes, dalvane::fx::Size area) {
  if (bytes.size() < sizeof(DecodeAnswer)) return;
  const std::optional<DecodeAnswer> checked = CheckAnswer(bytes.first(sizeof(DecodeAnswer)), area);
  if (!checked) return;
  const std::span<const std::uint8_t> buffer = bytes.subspan(sizeof(DecodeAnswer));
  const PreparedPhoto photo = TakeAnswer(*checked, area, [&](std::size_t offset, std::span<std::uint8_t> into) {
    if (offset > buffer.size() || into.size() > buffer.size() - offset) return false;
    std::copy_n(buffer.begin() + static_cast<std::ptrdiff_t>(offset), into.size(), into.begin());
    return true;
  });
  if (photo.status == PhotoStatus::Ready &&
      (photo.frame.width != area.width || photo.frame.height != area.height || photo.frame.pixels.size() !=
       static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height))) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte picks the side, the screen and the fitting.
  const dalvane::fx::Size area = kAreas[data[0] % std::size(kAreas)];
  const auto fit = static_cast<FitMode>(data[0] / std::size(kAreas) % 3);
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  if ((data[0] & 0x80) != 0) {
    ShowSide(rest, area);
  } else {
    DecoderSide(rest, area, fit);
  }
  return 0;
}
