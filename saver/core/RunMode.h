// Turns the screen saver's command line into the run mode it asks for.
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
};

// Upper-cases the letters a to z only; every other byte stays as it is, so
// the result never depends on the user's locale.
std::string UpperCaseAscii(std::string_view text);

// Decides the mode from the already upper-cased first argument. Only its
// first one or two characters count: "/S", "-S" and "S..." all mean S.
RunMode DecideRunMode(std::string_view firstArgument);

// The one-letter name of a mode ("" for None).
std::string_view RunModeLetter(RunMode mode);

// A window id on the command line: an optional sign and decimal digits, no
// blanks, in the signed 32-bit range. Anything else is refused so that a
// mistyped id never reaches the window system as some other window.
std::optional<std::int32_t> ParseWindowId(std::string_view text);

// The message shown when ParseWindowId refuses its text.
std::string InvalidIntegerMessage(std::string_view text);

}  // namespace dalvane::core
