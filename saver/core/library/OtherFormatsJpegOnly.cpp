// A platform without libraries for other formats: JPEG only.
#include "saver/core/library/OtherFormats.h"

namespace dalvane::core {
namespace {

constexpr std::string_view kExtensions[] = {".jpg", ".jpeg", ".jpe", ".jfif"};

}  // namespace

std::span<const std::string_view> LibraryExtensions() { return kExtensions; }

DecodedPhoto DecodeOtherFormat(std::span<const std::uint8_t>, const OtherFormatRequest&) { return {}; }

}  // namespace dalvane::core
