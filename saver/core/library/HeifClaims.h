// What a HEIF file claims before anything of it is decoded: the size of
// every picture the decoder would make room for. libheif (1.15, Debian 12's)
// makes room for a grid's or an overlay's canvas as its own description
// gives it, and for each plane an HEVC stream's header asks for, whatever
// size the file says its picture is: a file of a kilobyte could make it take
// gigabytes (found by fuzzing). So the file is read here first, far enough
// to know those sizes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace dalvane::core {

// The largest picture, in pixels, that any grid or overlay item describes
// or any sequence parameter set of the `hvcC` properties codes: 0 where
// there is none; nothing where a box that says so is cut short or
// malformed, as a decoder would then read its size from garbage.
std::optional<std::uint64_t> LargestClaimedPicture(std::span<const std::uint8_t> file);

// The picture size of one sequence parameter set NAL unit (from its two
// header bytes on, emulation prevention bytes still in), or nothing if it is
// cut short.
struct HevcPictureSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};
std::optional<HevcPictureSize> ReadSequenceParameterSet(std::span<const std::uint8_t> nal);

}  // namespace dalvane::core
