// Dead keys and the compose key for the show's keyboard, by the user's
// locale's compose table: a password typed as "´" then "e" reaches the
// check as "é", as it would in any other program of the desktop.
#pragma once

#include <string>

#include <xkbcommon/xkbcommon.h>

struct xkb_compose_table;
struct xkb_compose_state;

namespace dalvane::wayland {

class KeyCompose {
 public:
  // The table of the locale the environment names (LC_ALL, LC_CTYPE, LANG);
  // without one, keys pass through as they are.
  explicit KeyCompose(xkb_context* context);
  // A table of its own, for tests.
  KeyCompose(xkb_context* context, const std::string& table, const char* locale);
  ~KeyCompose();
  KeyCompose(const KeyCompose&) = delete;
  KeyCompose& operator=(const KeyCompose&) = delete;

  struct Key {
    xkb_keysym_t keysym;
    std::string text;
  };
  // A pressed key as the keymap gives it, and what it means after the keys
  // before it: itself; nothing while a sequence is being typed or when one
  // that leads nowhere is dropped; the composed character at its end.
  Key Pressed(xkb_keysym_t keysym, std::string text);

 private:
  xkb_compose_table* m_table = nullptr;
  xkb_compose_state* m_state = nullptr;
};

}  // namespace dalvane::wayland
