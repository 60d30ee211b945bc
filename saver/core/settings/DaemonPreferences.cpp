/*
 * Picks a picture folder out of X resource text by asking for the switch first and the directory
 * second, so a directory named while the switch is off or absent gives nothing.
 */
#include "saver/core/settings/DaemonPreferences.h"

#include <algorithm>
#include <cctype>

#include "common/XResourceText.h"

namespace dalvane::core {
namespace {

bool IsResourceYes(std::string_view value) {
  std::string lower(value);
  // Going through unsigned char matters: std::tolower is undefined for the negative values a plain
  // char may hold.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "true" || lower == "on" || lower == "yes";
}

}  // namespace

std::optional<std::string> DaemonPictureFolder(std::string_view preferences, std::string_view home) {
  const std::optional<std::string> chosen = common::ResourceValue(preferences, "chooseRandomImages");
  if (!chosen || !IsResourceYes(*chosen)) return std::nullopt;
  std::optional<std::string> folder = common::ResourceValue(preferences, "imageDirectory");
  if (!folder || folder->empty()) return std::nullopt;
  // substr(1) keeps the slash, so "~/Pics" with home "/home/u" gives "/home/u/Pics"; with an empty
  // home the text stays as written.
  if (folder->starts_with("~/") && !home.empty()) *folder = std::string(home) + folder->substr(1);
  return folder;
}

}  // namespace dalvane::core
