/*
 * Carries a photo request to the decoder process and the prepared photo back. MakeQuestion and
 * ReadQuestion are the two ends of the question; AnswerQuestion fills the shared buffer with the
 * pixels and, right behind them, the EXIF block, and CheckAnswer and TakeAnswer bring both back.
 * The structs travel as their raw bytes, so both processes must agree on their layout. CheckAnswer
 * has to pass before TakeAnswer, which uses the answer's sizes as they stand.
 */
#include "saver/core/library/DecodeExchange.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace dalvane::core {
namespace {

constexpr std::uint32_t kQuestionMagic = 0x44514431;  // "DQD1"
constexpr std::uint32_t kAnswerMagic = 0x44414431;    // "DAD1"
// These counts bound the enum numbers read from the other side; an enumerator numbered at or past
// its count is refused.
constexpr std::uint32_t kFitModes = 3;
constexpr std::uint32_t kStatuses = 4;

constexpr std::uint32_t kMotionModes = 2;

bool AreaInBounds(std::int32_t width, std::int32_t height) {
  return width > 0 && height > 0 && width <= kMaxAnswerSide && height <= kMaxAnswerSide;
}

std::size_t PhotoBytes(fx::Size size) {
  // Each side is widened before multiplying, so the product is not computed in int.
  return static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * sizeof(Pixel);
}

template <typename T>
std::optional<T> Read(std::span<const std::uint8_t> bytes) {
  // Only the exact size will do, neither a cut message nor a longer one. The copy is needed
  // because the bytes may not be aligned for T.
  if (bytes.size() != sizeof(T)) return std::nullopt;
  T value;
  std::memcpy(&value, bytes.data(), sizeof value);
  return value;
}

DecodeAnswer AnswerOrThrow(std::span<const std::uint8_t> file, const AskedFor& asked,
                           std::span<std::uint8_t> buffer) {
  DecodedPhoto photo = DecodePhoto(file, asked.request);
  if (photo.status != PhotoStatus::Ready) return StatusAnswer(photo.status);
  const fx::Size upright{photo.upright.width, photo.upright.height};
  const Image prepared = PreparePlaced(photo.upright, PlacingFor(asked.request, upright).placing);
  if (prepared.Empty()) return StatusAnswer(PhotoStatus::Damaged);
  const std::size_t photoBytes = PhotoBytes({prepared.width, prepared.height});
  // Asks for room for the largest EXIF block, whatever this one's size, so neither copy below can
  // run past the buffer.
  if (photoBytes + kMaxAnswerTiffBytes > buffer.size()) return StatusAnswer(PhotoStatus::Damaged);
  std::memcpy(buffer.data(), prepared.pixels.data(), photoBytes);
  // A block too large to come back whole is left out: a cut one would be read as garbage.
  const std::size_t tiffBytes = photo.tiff.size() <= kMaxAnswerTiffBytes ? photo.tiff.size() : 0;
  std::copy_n(photo.tiff.begin(), tiffBytes, buffer.begin() + static_cast<std::ptrdiff_t>(photoBytes));
  DecodeAnswer answer = StatusAnswer(PhotoStatus::Ready);
  answer.width = prepared.width;
  answer.height = prepared.height;
  answer.uprightWidth = upright.width;
  answer.uprightHeight = upright.height;
  answer.tiffBytes = static_cast<std::uint32_t>(tiffBytes);
  return answer;
}

}  // namespace

DecodeAnswer StatusAnswer(PhotoStatus status) {
  DecodeAnswer answer;
  answer.magic = kAnswerMagic;
  answer.status = static_cast<std::uint32_t>(status);
  return answer;
}

DecodeQuestion MakeQuestion(const PhotoRequest& request, std::uint64_t fileBytes) {
  // Nothing is checked here: an area or file size out of range is refused when ReadQuestion reads
  // it.
  return DecodeQuestion{kQuestionMagic,
                        request.area.width,
                        request.area.height,
                        static_cast<std::uint32_t>(request.fit),
                        static_cast<std::uint32_t>(request.motion),
                        request.pairPortraits ? 1u : 0u,
                        fileBytes};
}

std::optional<AskedFor> ReadQuestion(std::span<const std::uint8_t> bytes) {
  const std::optional<DecodeQuestion> question = Read<DecodeQuestion>(bytes);
  // The fit and motion numbers must be in range before they are cast to their enums below.
  if (!question || question->magic != kQuestionMagic || !AreaInBounds(question->width, question->height) ||
      question->fit >= kFitModes || question->motion >= kMotionModes || question->pairPortraits > 1 ||
      question->fileBytes > kMaxPhotoFileBytes) {
    return std::nullopt;
  }
  const PhotoRequest request{{question->width, question->height}, static_cast<FitMode>(question->fit),
                             static_cast<MotionMode>(question->motion), question->pairPortraits == 1};
  return AskedFor{request, question->fileBytes};
}

std::size_t AnswerBufferBytes(const PhotoRequest& request) {
  // Only the area and the motion count; the fit and the pairing do not change the size.
  return MostPreparedPixels(request.area, request.motion) * sizeof(Pixel) + kMaxAnswerTiffBytes;
}

DecodeAnswer AnswerQuestion(std::span<const std::uint8_t> file, const AskedFor& asked,
                            std::span<std::uint8_t> buffer) {
  if (buffer.size() < AnswerBufferBytes(asked.request)) return StatusAnswer(PhotoStatus::Damaged);
  try {
    return AnswerOrThrow(file, asked, buffer);
  } catch (const std::bad_alloc&) {
    return StatusAnswer(PhotoStatus::Damaged);
  }
}

std::optional<DecodeAnswer> CheckAnswer(std::span<const std::uint8_t> bytes, const PhotoRequest& request) {
  const std::optional<DecodeAnswer> answer = Read<DecodeAnswer>(bytes);
  if (!answer || answer->magic != kAnswerMagic || answer->status >= kStatuses) return std::nullopt;
  // The sizes of such an answer go unchecked, which holds because TakeAnswer returns on the same
  // test before using them.
  if (answer->status != static_cast<std::uint32_t>(PhotoStatus::Ready)) return answer;
  // The upright size is the decoder's word; checked for bounds, it decides
  // the one size the photo may have, and the buffer holds that much.
  const std::int64_t uprightPixels = std::int64_t{answer->uprightWidth} * answer->uprightHeight;
  // Each side is tested by itself, since two negative ones give a positive product: -2 by -3 would
  // pass as 6 pixels.
  if (answer->uprightWidth <= 0 || answer->uprightHeight <= 0 ||
      static_cast<std::uint64_t>(uprightPixels) > kMaxPhotoPixels || answer->tiffBytes > kMaxAnswerTiffBytes) {
    return std::nullopt;
  }
  // The same placing that AnswerOrThrow prepares the photo with; if the two calls came to differ,
  // good answers would be refused.
  const fx::Size prepared = PlacingFor(request, {answer->uprightWidth, answer->uprightHeight}).placing.prepared;
  if (answer->width != prepared.width || answer->height != prepared.height ||
      PhotoBytes(prepared) + kMaxAnswerTiffBytes > AnswerBufferBytes(request)) {
    return std::nullopt;
  }
  return answer;
}

PreparedPhoto TakeAnswer(const DecodeAnswer& answer, const ReadAnswerBuffer& read) {
  PreparedPhoto photo;
  photo.status = static_cast<PhotoStatus>(answer.status);
  if (photo.status != PhotoStatus::Ready) return photo;
  // Stands until both reads have succeeded, so a failed one returns a Damaged picture without
  // pixels.
  photo.status = PhotoStatus::Damaged;
  Image prepared(answer.width, answer.height);
  const std::span<std::uint8_t> pixels(reinterpret_cast<std::uint8_t*>(prepared.pixels.data()),
                                       PhotoBytes({answer.width, answer.height}));
  std::vector<std::uint8_t> tiff(answer.tiffBytes);
  // The EXIF block starts where the pixels end, as AnswerOrThrow laid it out. With no block,
  // `read` is still called with an empty span and must return true.
  if (!read(0, pixels) || !read(pixels.size(), tiff)) return photo;
  for (Pixel& pixel : prepared.pixels) pixel |= kOpaque;
  photo.status = PhotoStatus::Ready;
  photo.photo = std::move(prepared);
  photo.upright = {answer.uprightWidth, answer.uprightHeight};
  photo.tags = ReadTiffTags(tiff);
  return photo;
}

}  // namespace dalvane::core
