// Dead keys and the compose key as the Wayland show reads them: the
// sequences of a table of the test's own, and the locale's own table.
#include "saver/wayland/KeyCompose.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dalvane::wayland {
namespace {

struct Context {
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  ~Context() { xkb_context_unref(context); }
};

const std::string kTable =
    "<dead_acute> <e> : \"\xC3\xA9\" eacute\n"
    "<Multi_key> <o> <c> : \"\xC2\xA9\" copyright\n";

// Each press gives what the prompt gets: its text, and the key it is.
TEST(KeyCompose, SequencesComposeAndEverythingElsePasses) {
  struct Press {
    xkb_keysym_t keysym;
    std::string text;
  };
  struct Typed {
    xkb_keysym_t keysym;
    std::string text;
    bool operator==(const Typed&) const = default;
  };
  const struct {
    const char* name;
    std::vector<Press> presses;
    std::vector<Typed> typed;
  } cases[] = {
      {"plain keys", {{XKB_KEY_a, "a"}, {XKB_KEY_Return, "\r"}}, {{XKB_KEY_a, "a"}, {XKB_KEY_Return, "\r"}}},
      {"dead key", {{XKB_KEY_dead_acute, ""}, {XKB_KEY_e, "e"}, {XKB_KEY_a, "a"}},
       {{XKB_KEY_dead_acute, ""}, {XKB_KEY_eacute, "\xC3\xA9"}, {XKB_KEY_a, "a"}}},
      {"shift inside a sequence",
       {{XKB_KEY_Multi_key, ""}, {XKB_KEY_Shift_L, ""}, {XKB_KEY_o, "o"}, {XKB_KEY_c, "c"}},
       {{XKB_KEY_Multi_key, ""}, {XKB_KEY_Shift_L, ""}, {XKB_KEY_o, ""}, {XKB_KEY_copyright, "\xC2\xA9"}}},
      // A sequence that leads nowhere is dropped; the key that ended it
      // stays the key it is, so Enter still submits and Escape cancels.
      {"broken sequence", {{XKB_KEY_dead_acute, ""}, {XKB_KEY_Return, "\r"}, {XKB_KEY_b, "b"}},
       {{XKB_KEY_dead_acute, ""}, {XKB_KEY_Return, ""}, {XKB_KEY_b, "b"}}},
  };
  Context context;
  for (const auto& c : cases) {
    KeyCompose compose(context.context, kTable, "C");
    std::vector<Typed> typed;
    for (const Press& press : c.presses) {
      KeyCompose::Key key = compose.Pressed(press.keysym, press.text);
      typed.push_back({key.keysym, std::move(key.text)});
    }
    EXPECT_EQ(typed, c.typed) << c.name;
  }
}

TEST(KeyCompose, WithoutATableKeysPassThrough) {
  Context context;
  KeyCompose compose(context.context, "this is no compose table", "C");
  const KeyCompose::Key key = compose.Pressed(XKB_KEY_dead_acute, "");
  EXPECT_EQ(compose.Pressed(XKB_KEY_e, "e").text, "e");
  EXPECT_EQ(key.keysym, XKB_KEY_dead_acute);
}

// The table of the locale the environment names, as the desktop's other
// programs read it.
TEST(KeyCompose, TheLocalesOwnTable) {
  setenv("LC_ALL", "C.UTF-8", 1);
  Context context;
  KeyCompose compose(context.context);
  EXPECT_EQ(compose.Pressed(XKB_KEY_dead_acute, "").text, "");
  EXPECT_EQ(compose.Pressed(XKB_KEY_e, "e").text, "\xC3\xA9");
}

}  // namespace
}  // namespace dalvane::wayland
