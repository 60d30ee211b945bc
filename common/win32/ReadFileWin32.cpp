// Whole-file reads on Windows: one open handle, checked and read.
#include "common/ReadFile.h"

#include <windows.h>

#include "common/BoundedRead.h"

namespace dalvane::common {
namespace {

struct HandleCloser {
  HANDLE handle;
  ~HandleCloser() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

ReadStatus StatusOfOpenError(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ReadStatus::Missing : ReadStatus::Failed;
}

// While a writer renames its new file over this one, the name is briefly
// held with exclusive access; a reader then waits a moment and tries again.
HANDLE OpenForReading(const std::filesystem::path& path, DWORD flags) {
  constexpr int kAttempts = 50;
  constexpr DWORD kPauseMilliseconds = 2;
  for (int attempt = 0;; ++attempt) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, flags, nullptr);
    const DWORD error = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    const bool busy = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
    if (!busy || attempt + 1 == kAttempts) {
      SetLastError(error);
      return file;
    }
    Sleep(kPauseMilliseconds);
  }
}

bool IsReparsePoint(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

}  // namespace

FileBytes ReadWholeFile(const std::filesystem::path& path, SizeBounds bounds, FileKind kind) {
  FileBytes result;
  const bool state = kind == FileKind::ProgramState;
  if (state && path.has_parent_path() && IsReparsePoint(GetFileAttributesW(path.parent_path().c_str()))) {
    return result;
  }
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    result.status = StatusOfOpenError(GetLastError());
    return result;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    result.status = ReadStatus::Folder;
    return result;
  }
  if (state && IsReparsePoint(attributes)) {
    result.status = ReadStatus::NotRegular;
    return result;
  }
  // State is opened as the name itself: a link put there meanwhile is not followed.
  HandleCloser file{OpenForReading(path, FILE_ATTRIBUTE_NORMAL | (state ? FILE_FLAG_OPEN_REPARSE_POINT : 0))};
  if (file.handle == INVALID_HANDLE_VALUE) {
    result.status = StatusOfOpenError(GetLastError());
    return result;
  }
  // Checked on the handle itself: a pipe or a device put in the file's place
  // meanwhile is never read.
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(file.handle) != FILE_TYPE_DISK ||
      (state && (!GetFileInformationByHandle(file.handle, &info) || IsReparsePoint(info.dwFileAttributes)))) {
    result.status = ReadStatus::NotRegular;
    return result;
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.handle, &size)) return result;
  if (!WithinBounds(static_cast<std::uint64_t>(size.QuadPart), bounds)) {
    result.status = ReadStatus::OutOfBounds;
    return result;
  }
  result.bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  result.status = ReadToBound(bounds, result.bytes, [&](std::uint8_t* buffer, std::size_t count) {
    DWORD got = 0;
    if (!ReadFile(file.handle, buffer, static_cast<DWORD>(count), &got, nullptr)) return std::optional<std::size_t>();
    return std::optional<std::size_t>(got);
  });
  if (result.status != ReadStatus::Read) result.bytes.clear();
  return result;
}

}  // namespace dalvane::common
