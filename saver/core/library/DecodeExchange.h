// What passes between the show and its confined decoder process: a small
// fixed question (the screen area, the fitting, whether it moves or may be
// paired, the file's size) with the file's bytes beside it, and a small
// fixed answer with the prepared photo and the picture's EXIF block laid out
// in a shared buffer. Both sides check
// what they read: the show trusts nothing the decoder says, since a hostile
// file may have taken the decoder over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "effects/Geometry.h"
#include "saver/core/library/Photo.h"

namespace dalvane::core {

// The EXIF block comes back whole up to this (a JPEG's is at most 64 KB;
// HEIF allows more, but its dates sit near the start).
inline constexpr std::size_t kMaxAnswerTiffBytes = 1024 * 1024;
// The largest screen area a frame is asked for: both sides refuse more.
inline constexpr int kMaxAnswerSide = 16384;

struct DecodeQuestion {
  std::uint32_t magic = 0;
  std::int32_t width = 0;   // the frame's area
  std::int32_t height = 0;
  std::uint32_t fit = 0;    // FitMode's number
  std::uint32_t motion = 0;  // MotionMode's number
  std::uint32_t pairPortraits = 0;  // 1: a portrait is prepared for half the area
  std::uint64_t fileBytes = 0;
};

struct DecodeAnswer {
  std::uint32_t magic = 0;
  std::uint32_t status = 0;  // PhotoStatus's number
  std::int32_t width = 0;    // of the prepared photo in the buffer; 0 unless Ready
  std::int32_t height = 0;
  std::int32_t uprightWidth = 0;  // of the whole photo upright, which its placing follows
  std::int32_t uprightHeight = 0;
  std::uint32_t tiffBytes = 0;  // after the photo in the buffer
};

DecodeQuestion MakeQuestion(const PhotoRequest& request, std::uint64_t fileBytes);
// The question read back, or nothing for one that is not ours or asks for
// an area out of bounds.
struct AskedFor {
  PhotoRequest request;
  std::uint64_t fileBytes = 0;
};
std::optional<AskedFor> ReadQuestion(std::span<const std::uint8_t> bytes);

// The bytes of the shared buffer for a request: the largest photo it may
// prepare, then room for the EXIF block.
std::size_t AnswerBufferBytes(const PhotoRequest& request);

// The decoder's side: the file decoded and prepared into `buffer`
// (AnswerBufferBytes of the request long), the answer saying what it holds.
// Never throws: memory refused is a Damaged picture.
DecodeAnswer AnswerQuestion(std::span<const std::uint8_t> file, const AskedFor& asked, std::span<std::uint8_t> buffer);

// An answer of the status alone, with nothing in the buffer.
DecodeAnswer StatusAnswer(PhotoStatus status);

// The show's side: the answer checked against what was asked; nothing for
// one that does not fit the question (the decoder is not to be trusted):
// the photo must be the size its upright size is placed at.
std::optional<DecodeAnswer> CheckAnswer(std::span<const std::uint8_t> answer, const PhotoRequest& request);
// Reads `into.size()` bytes of the shared buffer from `offset` on.
using ReadAnswerBuffer = std::function<bool(std::size_t offset, std::span<std::uint8_t> into)>;
// The checked answer as a prepared photo: the photo read out of the buffer
// (every pixel made opaque, as frames are), the tags read again here from
// the EXIF block.
PreparedPhoto TakeAnswer(const DecodeAnswer& answer, const ReadAnswerBuffer& read);

// The raw answer's bytes, for the channel.
template <typename T>
std::span<const std::uint8_t> BytesOf(const T& value) {
  return {reinterpret_cast<const std::uint8_t*>(&value), sizeof value};
}

}  // namespace dalvane::core
