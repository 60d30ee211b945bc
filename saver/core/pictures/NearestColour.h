// The colour of a palette nearest to a wanted one: what a display that holds
// a limited number of colours shows in place of one it cannot hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace dalvane::core {

// Colours as 0xRRGGBB. The distance is the sum of the squared differences of
// red, green and blue; of equally near colours the first counts, so the
// answer never depends on anything but the palette's order. Nothing for an
// empty palette.
std::optional<std::size_t> NearestColour(std::uint32_t wanted, std::span<const std::uint32_t> palette);

}  // namespace dalvane::core
