/*
 * Runs pressed keys through xkbcommon's compose state, which remembers the sequence so far, so
 * Pressed needs the key presses in the order they were typed. The constructors load a table and
 * make the state from it; without a table the state stays null and keys pass through unchanged.
 */
#include "saver/wayland/KeyCompose.h"

#include <xkbcommon/xkbcommon-compose.h>

#include <cstdlib>

namespace dalvane::wayland {
namespace {

// The locale as every other program reads it, whether or not this one has
// called setlocale.
const char* ComposeLocale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset: with LC_ALL empty and LC_CTYPE missing, LANG
    // decides.
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

}  // namespace

KeyCompose::KeyCompose(xkb_context* context)
    : m_table(context != nullptr
                  ? xkb_compose_table_new_from_locale(context, ComposeLocale(), XKB_COMPOSE_COMPILE_NO_FLAGS)
                  : nullptr) {
  if (m_table != nullptr) m_state = xkb_compose_state_new(m_table, XKB_COMPOSE_STATE_NO_FLAGS);
}

KeyCompose::KeyCompose(xkb_context* context, const std::string& table, const char* locale)
    : m_table(xkb_compose_table_new_from_buffer(context, table.data(), table.size(), locale,
                                                XKB_COMPOSE_FORMAT_TEXT_V1, XKB_COMPOSE_COMPILE_NO_FLAGS)) {
  if (m_table != nullptr) m_state = xkb_compose_state_new(m_table, XKB_COMPOSE_STATE_NO_FLAGS);
}

KeyCompose::~KeyCompose() {
  if (m_state != nullptr) xkb_compose_state_unref(m_state);
  if (m_table != nullptr) xkb_compose_table_unref(m_table);
}

KeyCompose::Key KeyCompose::Pressed(xkb_keysym_t keysym, std::string text) {
  if (m_state == nullptr) return {keysym, std::move(text)};
  // Modifiers pressed within a sequence are passed over by the table.
  if (xkb_compose_state_feed(m_state, keysym) == XKB_COMPOSE_FEED_IGNORED) return {keysym, std::move(text)};
  switch (xkb_compose_state_get_status(m_state)) {
    case XKB_COMPOSE_NOTHING:
      return {keysym, std::move(text)};
    case XKB_COMPOSE_COMPOSING:
      // Only the text is held back; the caller still gets the keysym.
      return {keysym, {}};
    case XKB_COMPOSE_COMPOSED: {
      char composed[64] = {};
      xkb_compose_state_get_utf8(m_state, composed, sizeof composed);
      // Read before the reset, which clears the result.
      const xkb_keysym_t symbol = xkb_compose_state_get_one_sym(m_state);
      xkb_compose_state_reset(m_state);
      // A sequence can yield text that has no single keysym; the last key's own then stands in.
      return {symbol != XKB_KEY_NoSymbol ? symbol : keysym, composed};
    }
    case XKB_COMPOSE_CANCELLED:
      xkb_compose_state_reset(m_state);
      // The key that broke the sequence is dropped with it, so its text is not typed either.
      return {keysym, {}};
  }
  return {keysym, std::move(text)};
}

}  // namespace dalvane::wayland
