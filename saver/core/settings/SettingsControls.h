// The value holders of the settings dialog, with the ranges they keep.
// Front ends mirror them into real widgets; the rules live here.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "saver/core/settings/IniFile.h"

namespace dalvane::core {

// A spin box: a text the user may type into, read as a clamped integer.
class SpinEdit {
 public:
  SpinEdit(int minValue, int maxValue, int value)
      : m_min(minValue), m_max(maxValue), m_text(std::to_string(value)) {}

  void SetValue(int value) { m_text = std::to_string(std::clamp(value, m_min, m_max)); }
  void SetText(std::string_view text) { m_text = text; }
  // Leaving the box: the text becomes the value it stands for, so what the
  // box shows is what a save writes ("99" shows as 10, "abc" as 1).
  void Settle() { m_text = std::to_string(Value()); }
  const std::string& Text() const { return m_text; }
  // Text that is no integer reads as the minimum.
  int Value() const {
    const std::optional<std::int32_t> parsed = ParseProfileInteger(m_text);
    return parsed ? std::clamp<int>(*parsed, m_min, m_max) : m_min;
  }

 private:
  int m_min;
  int m_max;
  std::string m_text;
};

// How the keys move a track bar, as the platform's own track bars read them:
// an arrow a step, Page Up and Page Down a page, Home and End to the ends;
// Left, Up and Page Up go toward the minimum, as on Windows.
enum class TrackMove { StepToMin, StepToMax, PageToMin, PageToMax, ToMin, ToMax };

class TrackBar {
 public:
  TrackBar(int minValue, int maxValue, int position)
      : m_min(minValue), m_max(maxValue), m_position(std::clamp(position, minValue, maxValue)) {}
  // True when the position changed, which is when the change event runs.
  bool SetPosition(int position) {
    const int clamped = std::clamp(position, m_min, m_max);
    const bool changed = clamped != m_position;
    m_position = clamped;
    return changed;
  }
  int Position() const { return m_position; }
  // About a tenth of the range, so ten presses cross it.
  int PageSize() const { return std::max(1, (m_max - m_min + 5) / 10); }
  // Where a key's move takes the bar, within the range.
  int PositionAfter(TrackMove move) const {
    switch (move) {
      case TrackMove::StepToMin: return std::max(m_min, m_position - 1);
      case TrackMove::StepToMax: return std::min(m_max, m_position + 1);
      case TrackMove::PageToMin: return std::max(m_min, m_position - PageSize());
      case TrackMove::PageToMax: return std::min(m_max, m_position + PageSize());
      case TrackMove::ToMin: return m_min;
      case TrackMove::ToMax: return m_max;
    }
    return m_position;
  }

 private:
  int m_min;
  int m_max;
  int m_position;
};

struct CheckBox {
  bool checked = false;
  bool visible = true;
};

}  // namespace dalvane::core
