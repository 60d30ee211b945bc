// A platform without PNG and WebP libraries: JPEG only.
#include "saver/core/library/OtherFormats.h"

namespace dalvane::core {
namespace {

constexpr std::string_view kExtensions[] = {".jpg", ".jpeg", ".jpe", ".jfif"};

}  // namespace

std::span<const std::string_view> LibraryExtensions() { return kExtensions; }

std::optional<Image> DecodePng(std::span<const std::uint8_t>, std::uint64_t) { return std::nullopt; }

std::optional<Image> DecodeWebp(std::span<const std::uint8_t>, const TargetForSize&, std::uint64_t) {
  return std::nullopt;
}

}  // namespace dalvane::core
