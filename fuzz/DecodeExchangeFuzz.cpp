// The confined decoder's exchange on arbitrary bytes, both ways. The
// decoder's side: a question and a file, decoded and prepared into the shared
// buffer, whose answer the show must then take as a good one. The show's
// side: an answer and a buffer from a decoder taken over, which must give a
// photo of the size its placing asks for or nothing, never a read out of
// bounds.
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

// A photo taken must be the size its upright size is placed at, its pixels all there.
void CheckTaken(const PreparedPhoto& photo, const PhotoRequest& request) {
  if (photo.status != PhotoStatus::Ready) return;
  const dalvane::fx::Size prepared = PlacingFor(request, photo.upright).placing.prepared;
  if (photo.photo.width != prepared.width || photo.photo.height != prepared.height ||
      photo.photo.pixels.size() != static_cast<std::size_t>(prepared.width) * static_cast<std::size_t>(prepared.height)) {
    std::abort();
  }
}

PreparedPhoto Take(const DecodeAnswer& answer, std::span<const std::uint8_t> buffer) {
  return TakeAnswer(answer, [&](std::size_t offset, std::span<std::uint8_t> into) {
    if (offset > buffer.size() || into.size() > buffer.size() - offset) return false;
    std::copy_n(buffer.begin() + static_cast<std::ptrdiff_t>(offset), into.size(), into.begin());
    return true;
  });
}

void DecoderSide(std::span<const std::uint8_t> file, const PhotoRequest& request) {
  const DecodeQuestion question = MakeQuestion(request, file.size());
  const std::optional<AskedFor> asked = ReadQuestion(BytesOf(question));
  if (!asked || asked->request != request) std::abort();
  std::vector<std::uint8_t> buffer(AnswerBufferBytes(request));
  const DecodeAnswer answer = AnswerQuestion(file, *asked, buffer);
  const std::optional<DecodeAnswer> checked = CheckAnswer(BytesOf(answer), request);
  if (!checked) std::abort();
  CheckTaken(Take(*checked, buffer), request);
}

void ShowSide(std::span<const std::uint8_t> bytes, const PhotoRequest& request) {
  if (bytes.size() < sizeof(DecodeAnswer)) return;
  const std::optional<DecodeAnswer> checked = CheckAnswer(bytes.first(sizeof(DecodeAnswer)), request);
  if (!checked) return;
  CheckTaken(Take(*checked, bytes.subspan(sizeof(DecodeAnswer))), request);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte picks the side, the screen, the fitting, and whether the
  // photo moves and portraits pair.
  const unsigned pick = data[0] & 0x7F;
  const PhotoRequest request{kAreas[pick % std::size(kAreas)], static_cast<FitMode>(pick / 4 % 3),
                             static_cast<MotionMode>(pick / 12 % 2), pick / 24 % 2 == 1};
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  if ((data[0] & 0x80) != 0) {
    ShowSide(rest, request);
  } else {
    DecoderSide(rest, request);
  }
  return 0;
}
