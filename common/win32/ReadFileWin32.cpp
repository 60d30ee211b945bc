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
HANDLE OpenForReading(const std::filesystem::path& path) {
  constexpr int kAttempts = 50;
  constexpr DWORD kPauseMilliseconds = 2;
  for (int attempt = 0;; ++attempt) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD error = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    const bool busy = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
    if (!busy || attempt + 1 == kAttempts) {
      SetLastError(error);
      return file;
    }
    Sleep(kPauseMilliseconds);
  }
}

}  // namespace

FileBytes ReadWholeFile(const std::filesystem::path& path, SizeBounds bounds) {
  FileBytes result;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    result.status = StatusOfOpenError(GetLastError());
    return result;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    result.status = ReadStatus::Folder;
    return result;
  }
  HandleCloser file{OpenForReading(path)};
  if (file.handle == INVALID_HANDLE_VALUE) {
    result.status = StatusOfOpenError(GetLastError());
    return result;
  }
  // Checked on the handle itself: a pipe or a device put in the file's place
  // meanwhile is never read.
  if (GetFileType(file.handle) != FILE_TYPE_DISK) {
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
