#include "saver/core/library/PictureOrder.h"

#include <charconv>

namespace dalvane::core {
namespace {

constexpr std::string_view kHeader = "dalvane picture order 1";

std::string_view NextLine(std::string_view& text) {
  const std::size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

std::uint64_t TextHash(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

void PictureOrder::Add(std::string key) {
  const auto index = static_cast<std::uint32_t>(m_keys.size());
  const bool shown = m_shown.contains(TextHash(key));
  m_keys.push_back(std::move(key));
  if (!shown) m_pending.push_back(index);
}

std::optional<std::string> PictureOrder::Next() {
  if (m_pending.empty()) {
    if (!m_scanComplete || m_keys.empty()) return std::nullopt;
    StartRound();
  }
  std::size_t pick = m_random.Below(static_cast<std::uint32_t>(m_pending.size()));
  if (m_pending.size() > 1 && m_last == TextHash(m_keys[m_pending[pick]])) {
    // The picture that closed the last round: take its neighbour instead.
    pick = (pick + 1) % m_pending.size();
  }
  const std::uint32_t index = m_pending[pick];
  m_pending[pick] = m_pending.back();
  m_pending.pop_back();
  m_last = TextHash(m_keys[index]);
  return m_keys[index];
}

void PictureOrder::MarkShown(std::string_view key) { m_shown.insert(TextHash(key)); }

void PictureOrder::StartRound() {
  ++m_round;
  m_roundWhole = true;
  m_shown.clear();
  m_pending.resize(m_keys.size());
  for (std::uint32_t i = 0; i < m_pending.size(); ++i) m_pending[i] = i;
}

std::string PictureOrder::Save(std::string_view folder) const {
  std::string text(kHeader);
  text += '\n';
  text += folder;
  text += '\n';
  char hex[17];
  for (const std::uint64_t hash : m_shown) {
    const auto [end, error] = std::to_chars(hex, hex + 16, hash, 16);
    text.append(hex, end);
    text += '\n';
  }
  return text;
}

void PictureOrder::Restore(std::string_view text, std::string_view folder) {
  if (NextLine(text) != kHeader || NextLine(text) != folder) return;
  while (!text.empty()) {
    const std::string_view line = NextLine(text);
    std::uint64_t hash = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), hash, 16);
    if (error == std::errc() && end == line.data() + line.size() && !line.empty()) m_shown.insert(hash);
  }
  if (!m_shown.empty()) m_roundWhole = false;
}

}  // namespace dalvane::core
