// The program's one pseudo-random generator, shared by the shuffles and the
// random patterns. Injected everywhere so tests can seed it.
#pragma once

#include <cstdint>
#include <random>

namespace dalvane::fx {

class Random {
 public:
  virtual ~Random() = default;
  // A uniform integer in 0..n-1; n is at least 1.
  virtual std::uint32_t Below(std::uint32_t n) = 0;
};

class SeededRandom final : public Random {
 public:
  explicit SeededRandom(std::uint64_t seed) : m_engine(seed) {}
  std::uint32_t Below(std::uint32_t n) override {
    return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(m_engine);
  }

 private:
  std::mt19937_64 m_engine;
};

}  // namespace dalvane::fx
