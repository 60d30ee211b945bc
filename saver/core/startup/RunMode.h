// The screen saver's run modes, and the words of its command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dalvane::core {

enum class RunMode {
  None,            // the first argument names no mode: nothing runs
  ChangePassword,  // "A"
  Preview,         // "P"
  Configure,       // "C", also the empty command line
  Saver,           // "S"
  DaemonWindow,    // a screen saver daemon's conventions: the show inside its window
};

// Upper-cases the letters a to z only; every other byte stays as it is, so
// the result never depends on the user's locale.
std::string UpperCaseAscii(std::string_view text);

// Decides the mode from the already upper-cased first argument. Only its
// first one or two characters count: "/S", "-S" and "S..." all mean S.
RunMode DecideRunMode(std::string_view firstArgument);

// The one-letter name of a mode ("" for None).
std::string_view RunModeLetter(RunMode mode);

// Whether the mode opens the desktop's input method: only the dialogs, whose
// fields take text (the settings dialog, its Test show included, and the
// password change). Opening one costs a start several milliseconds (the
// compose table of a UTF-8 locale is read), so the show, the preview and a
// daemon's window open none at the start; the show's password prompt opens
// one for itself when it comes up, for passwords typed with dead keys.
bool OpensInputMethod(RunMode mode);

// A window as a command line names it: the 32 bits of its handle or id.
using WindowId = std::uint32_t;

enum class WindowIdSyntax {
  // "/p 1234": an optional sign and decimal digits in the signed 32-bit
  // range, as handles are written; a negative number stands for its bits.
  SignedDecimal,
  // "--window-id 0x1a00007": decimal or "0x" hex, 1 to 0xFFFFFFFF; X never
  // gives a window the id 0.
  DecimalOrHex,
};

// No blanks and nothing else around the number: anything else is refused so
// that a mistyped id never reaches the window system as some other window.
std::optional<WindowId> ParseWindowId(std::string_view text, WindowIdSyntax syntax);

// The message shown when a window handle of the saver's own command line is no number.
std::string InvalidIntegerMessage(std::string_view text);

}  // namespace dalvane::core
