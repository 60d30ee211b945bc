// The colour a limited display shows in place of one it cannot hold.
#include <gtest/gtest.h>

#include <vector>

#include "saver/core/pictures/NearestColour.h"

namespace dalvane::core {
namespace {

TEST(NearestColour, Table) {
  struct Case {
    const char* name;
    std::uint32_t wanted;
    std::vector<std::uint32_t> palette;
    // An index into the palette; no value, rather than 0, tells an empty palette from a match on
    // its first colour.
    std::optional<std::size_t> nearest;
  };
  // For 0x808080, the colour 0x808000 is 128 off in one channel and 0x909090 is 16 off in all
  // three, so the second wins. 0x707070 and 0x909090 are both 16 off per channel, and the lower
  // index is kept.
  const Case cases[] = {
      {"the colour itself", 0x336699, {0x000000, 0x336699, 0xFFFFFF}, 1},
      {"a dark colour goes to black, not to the grey", 0x101010, {0xFFFFFF, 0x808080, 0x000000}, 2},
      {"every channel counts", 0xC02020, {0x000000, 0xFF0000, 0x20C020}, 1},
      {"one large difference outweighs three small ones", 0x808080, {0x808000, 0x909090}, 1},
      {"blue is not cut off", 0x0000F0, {0x000000, 0x0000FF}, 1},
      {"equally near: the first", 0x808080, {0x000000, 0x707070, 0x909090}, 1},
      {"one colour", 0xABCDEF, {0x123456}, 0},
      {"white, the farthest from black", 0xFFFFFF, {0x000000, 0xFEFEFE}, 1},
      {"no colours", 0x123456, {}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(NearestColour(c.wanted, c.palette), c.nearest) << c.name;
}

}  // namespace
}  // namespace dalvane::core
