// Small fakes shared by the core tests.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "effects/Random.h"
#include "saver/core/settings/TextStore.h"

namespace dalvane::core::testing {

// Hands out scripted draws and records the range of every request.
class ScriptedRandom final : public fx::Random {
 public:
  explicit ScriptedRandom(std::deque<std::uint32_t> draws) : m_draws(std::move(draws)) {}
  std::uint32_t Below(std::uint32_t n) override {
    ranges.push_back(n);
    if (m_draws.empty()) return 0;
    const std::uint32_t draw = m_draws.front();
    m_draws.pop_front();
    return draw % n;
  }
  std::vector<std::uint32_t> ranges;

 private:
  std::deque<std::uint32_t> m_draws;
};

// A text kept in memory; saves can be refused from a chosen one onwards.
class MemoryStore final : public TextStore {
 public:
  MemoryStore() = default;
  explicit MemoryStore(std::string text) : status(LoadStatus::Loaded), text(std::move(text)) {}
  LoadedText Load() const override { return {status, status == LoadStatus::Loaded ? text : std::string()}; }
  bool Save(std::string_view newText) override {
    ++saveCount;
    if (refuseFromSave && saveCount >= *refuseFromSave) return false;
    status = LoadStatus::Loaded;
    text = newText;
    return true;
  }

  LoadStatus status = LoadStatus::Missing;
  std::string text;
  int saveCount = 0;
  std::optional<int> refuseFromSave;  // 1 = the first save is refused
};

}  // namespace dalvane::core::testing
