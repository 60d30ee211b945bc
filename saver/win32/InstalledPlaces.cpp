// Windows: the index of places the build made from GeoNames' files, beside
// the program (a build tree, a copy carried about) or where the installer
// put it, in the program's folder under Program Files.
#include <windows.h>
#include <shlobj.h>

#include <filesystem>

#include "common/ReadFile.h"
#include "saver/core/library/CaptionSystem.h"

#ifndef DALVANE_INSTALL_FOLDER
#error "DALVANE_INSTALL_FOLDER must be set by the build"
#endif

namespace dalvane::core {
namespace {

constexpr const wchar_t* kIndexName = L"places.idx";
// The index the build makes is well under a megabyte; a file far larger is
// not one.
constexpr std::uint64_t kMaxIndexBytes = 64ull * 1024 * 1024;

std::optional<std::filesystem::path> BesideTheProgram() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return std::nullopt;
  return std::filesystem::path(path).parent_path() / kIndexName;
}

std::optional<std::filesystem::path> InTheInstallFolder() {
  wchar_t programFiles[MAX_PATH];
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, programFiles))) {
    return std::nullopt;
  }
  return std::filesystem::path(programFiles) / DALVANE_INSTALL_FOLDER / kIndexName;
}

}  // namespace

std::optional<PlaceIndex> LoadSystemPlaces() {
  for (const std::optional<std::filesystem::path>& path : {BesideTheProgram(), InTheInstallFolder()}) {
    if (!path) continue;
    const common::FileBytes file = common::ReadWholeFile(*path, {1, kMaxIndexBytes});
    if (file) return PlaceIndex::Load(file.bytes);
  }
  return std::nullopt;
}

}  // namespace dalvane::core
