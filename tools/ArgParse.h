// Whole-token decimal parsing with a range check, for the tool's arguments.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace dalvane::tool {

// Turns command-line tokens into range-checked numbers. ParseNumber accepts a token only if
// from_chars consumes all of it, so "12x", "-1" and "" give nullopt, and ParseTransitionArgs fails
// as a whole when one of its four tokens does.
inline std::optional<std::uint64_t> ParseNumber(std::string_view text, std::uint64_t max) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value > max) return std::nullopt;
  return value;
}

// PATTERN WIDTH HEIGHT BLOCK, shared by trace and record.
struct TransitionArgs {
  std::uint8_t pattern;
  int width;
  int height;
  std::uint8_t blockSize;
};

// Reads args[0] to args[3] without a count, so the caller must check there are four. The limits
// keep the casts below lossless; width and height may still be 0.
inline std::optional<TransitionArgs> ParseTransitionArgs(const char* const* args) {
  const auto pattern = ParseNumber(args[0], 255);
  const auto width = ParseNumber(args[1], 65535);
  const auto height = ParseNumber(args[2], 65535);
  const auto block = ParseNumber(args[3], 255);
  if (!pattern || !width || !height || !block || *block == 0) return std::nullopt;
  return TransitionArgs{static_cast<std::uint8_t>(*pattern), static_cast<int>(*width),
                        static_cast<int>(*height), static_cast<std::uint8_t>(*block)};
}

}  // namespace dalvane::tool
