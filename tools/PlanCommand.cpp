// dalvane-tool plan SEED TICKS: the first show's pictures and patterns for a
// seeded generator, one line per timer tick.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>

#include "Commands.h"
#include "effects/Random.h"
#include "saver/core/pictures/PictureList.h"

namespace dalvane::tool {
namespace {

constexpr long kMaxTicks = 1'000'000;

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number value{};
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  if (text.empty() || error != std::errc() || stop != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

int RunPlan(Args args) {
  const std::optional<std::uint64_t> seed = args.size() == 2 ? ParseNumber<std::uint64_t>(args[0]) : std::nullopt;
  const std::optional<long> ticks = args.size() == 2 ? ParseNumber<long>(args[1]) : std::nullopt;
  if (!seed || !ticks || *ticks < 0 || *ticks > kMaxTicks) {
    std::fputs("usage: dalvane-tool plan SEED TICKS   (SEED >= 0, 0 <= TICKS <= 1000000)\n", stderr);
    return 2;
  }
  fx::SeededRandom random(*seed);
  core::PictureList list;
  list.StartShow(random);
  for (long tick = 0; tick <= *ticks; ++tick) {
    std::string_view name;
    if (tick > 0 && list.ClosingDue()) {
      list.TakeClosingTurn();
      name = "closing";
    } else {
      name = list.TakeNextPicture();
    }
    // The show's first picture appears at once (pattern 0) but still uses
    // up an entry of the pattern order.
    const int pattern = list.TakeNextEffect();
    std::printf("tick %ld: %.*s pattern %d\n", tick, static_cast<int>(name.size()), name.data(),
                tick == 0 ? 0 : pattern);
  }
  return 0;
}

}  // namespace dalvane::tool
