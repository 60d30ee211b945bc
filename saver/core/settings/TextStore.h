// Where a settings text lives: read whole, replaced whole.
#pragma once

#include <string>
#include <string_view>

namespace dalvane::core {

enum class LoadStatus { Loaded, Missing, Unreadable };

struct LoadedText {
  LoadStatus status = LoadStatus::Missing;
  std::string text;
};

class TextStore {
 public:
  virtual ~TextStore() = default;
  virtual LoadedText Load() const = 0;
  // Replaces the whole text; false when the system refuses. A refused save
  // leaves the old text as it was.
  virtual bool Save(std::string_view text) = 0;
};

// No place for the text at all (no home folder to keep it in): nothing to
// read, and every save refused.
class NoTextStore final : public TextStore {
 public:
  LoadedText Load() const override { return {}; }
  bool Save(std::string_view) override { return false; }
};

}  // namespace dalvane::core
