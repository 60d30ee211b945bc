// The names iso-codes' catalogue knows the countries by: its message ids,
// the short name where it has one ("Bolivia" for "Bolivia, Plurinational
// State of"), else the ISO name. Made at build time from iso_3166-1.json.
#pragma once

#include <string_view>

namespace dalvane::posix {

// Empty for a code the catalogue does not know.
std::string_view IsoCountryMessage(std::string_view code);

}  // namespace dalvane::posix
