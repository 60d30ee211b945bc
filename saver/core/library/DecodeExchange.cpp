#include "saver/core/library/DecodeExchange.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace dalvane::core {
namespace {

constexpr std::uint32_t kQuestionMagic = 0x44514431;  // "DQD1"
constexpr std::uint32_t kAnswerMagic = 0x44414431;    // "DAD1"
constexpr std::uint32_t kFitModes = 3;
constexpr std::uint32_t kStatuses = 4;

bool AreaInBounds(std::int32_t width, std::int32_t height) {
  return width > 0 && height > 0 && width <= kMaxAnswerSide && height <= kMaxAnswerSide;
}

std::size_t FrameBytes(fx::Size area) {
  return static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height) * sizeof(Pixel);
}

template <typename T>
std::optional<T> Read(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != sizeof(T)) return std::nullopt;
  T value;
  std::memcpy(&value, bytes.data(), sizeof value);
  return value;
}

DecodeAnswer AnswerOrThrow(std::span<const std::uint8_t> file, const AskedFor& asked,
                           std::span<std::uint8_t> buffer) {
  DecodedPhoto photo = DecodePhoto(file, asked.area, asked.fit);
  if (photo.status != PhotoStatus::Ready) return StatusAnswer(photo.status);
  const Image frame = ComposePhoto(photo.upright, asked.area, asked.fit);
  if (frame.Empty()) return StatusAnswer(PhotoStatus::Damaged);
  const std::size_t frameBytes = FrameBytes(asked.area);
  std::memcpy(buffer.data(), frame.pixels.data(), frameBytes);
  // A block too large to come back whole is left out: a cut one would be read as garbage.
  const std::size_t tiffBytes = photo.tiff.size() <= kMaxAnswerTiffBytes ? photo.tiff.size() : 0;
  std::copy_n(photo.tiff.begin(), tiffBytes, buffer.begin() + static_cast<std::ptrdiff_t>(frameBytes));
  DecodeAnswer answer = StatusAnswer(PhotoStatus::Ready);
  answer.width = asked.area.width;
  answer.height = asked.area.height;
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

DecodeQuestion MakeQuestion(fx::Size area, FitMode fit, std::uint64_t fileBytes) {
  return DecodeQuestion{kQuestionMagic, area.width, area.height, static_cast<std::uint32_t>(fit), fileBytes};
}

std::optional<AskedFor> ReadQuestion(std::span<const std::uint8_t> bytes) {
  const std::optional<DecodeQuestion> question = Read<DecodeQuestion>(bytes);
  if (!question || question->magic != kQuestionMagic || !AreaInBounds(question->width, question->height) ||
      question->fit >= kFitModes || question->fileBytes > kMaxPhotoFileBytes) {
    return std::nullopt;
  }
  return AskedFor{{question->width, question->height}, static_cast<FitMode>(question->fit), question->fileBytes};
}

std::size_t AnswerBufferBytes(fx::Size area) { return FrameBytes(area) + kMaxAnswerTiffBytes; }

DecodeAnswer AnswerQuestion(std::span<const std::uint8_t> file, const AskedFor& asked,
                            std::span<std::uint8_t> buffer) {
  if (buffer.size() < AnswerBufferBytes(asked.area)) return StatusAnswer(PhotoStatus::Damaged);
  try {
    return AnswerOrThrow(file, asked, buffer);
  } catch (const std::bad_alloc&) {
    return StatusAnswer(PhotoStatus::Damaged);
  }
}

std::optional<DecodeAnswer> CheckAnswer(std::span<const std::uint8_t> bytes, fx::Size area) {
  const std::optional<DecodeAnswer> answer = Read<DecodeAnswer>(bytes);
  if (!answer || answer->magic != kAnswerMagic || answer->status >= kStatuses) return std::nullopt;
  if (answer->status != static_cast<std::uint32_t>(PhotoStatus::Ready)) return answer;
  if (answer->width != area.width || answer->height != area.height || answer->tiffBytes > kMaxAnswerTiffBytes) {
    return std::nullopt;
  }
  return answer;
}

PreparedPhoto TakeAnswer(const DecodeAnswer& answer, fx::Size area, const ReadAnswerBuffer& read) {
  PreparedPhoto photo;
  photo.status = static_cast<PhotoStatus>(answer.status);
  if (photo.status != PhotoStatus::Ready) return photo;
  photo.status = PhotoStatus::Damaged;
  Image frame(area.width, area.height);
  const std::span<std::uint8_t> pixels(reinterpret_cast<std::uint8_t*>(frame.pixels.data()), FrameBytes(area));
  std::vector<std::uint8_t> tiff(answer.tiffBytes);
  if (!read(0, pixels) || !read(pixels.size(), tiff)) return photo;
  for (Pixel& pixel : frame.pixels) pixel |= kOpaque;
  photo.status = PhotoStatus::Ready;
  photo.frame = std::move(frame);
  photo.tags = ReadTiffTags(tiff);
  return photo;
}

}  // namespace dalvane::core
