// Replacing a file on Windows: a unique temporary made with CREATE_NEW,
// written and flushed, then moved over the target with write-through.
// Program state also takes appends, and follows no reparse point.
#include "common/FileStore.h"

#include <windows.h>

#include <string>

namespace dalvane::common {
namespace fs = std::filesystem;
namespace {

constexpr int kNameAttempts = 100;
constexpr int kMaxLinkHops = 40;

// A link is written through to the file it finally names, a dangling one too.
bool ResolveLinks(fs::path& path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return !error || error == std::errc::no_such_file_or_directory;
    const fs::path next = fs::read_symlink(path, error);
    if (error) return false;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return false;
}

std::wstring RandomSuffix(unsigned attempt) {
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  const unsigned long long mix =
      static_cast<unsigned long long>(counter.QuadPart) ^ (static_cast<unsigned long long>(GetCurrentProcessId()) << 32) ^
      (static_cast<unsigned long long>(GetCurrentThreadId()) << 16) ^ attempt;
  wchar_t text[24] = {};
  wsprintfW(text, L"%08lx%08lx", static_cast<unsigned long>(mix >> 32), static_cast<unsigned long>(mix));
  return text;
}

// CREATE_NEW fails when anything, a link included, has the name already.
HANDLE CreateTemporary(const fs::path& target, fs::path& name) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = target;
    name += L"." + RandomSuffix(static_cast<unsigned>(attempt)) + L".tmp";
    const HANDLE file =
        CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE file, std::string_view contents) {
  while (!contents.empty()) {
    const DWORD ask = contents.size() > 1u << 30 ? 1u << 30 : static_cast<DWORD>(contents.size());
    DWORD written = 0;
    if (!WriteFile(file, contents.data(), ask, &written, nullptr) || written == 0) return false;
    contents.remove_prefix(written);
  }
  return true;
}

bool IsReparsePoint(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// A state folder is a plain folder, not a link to one.
bool StateFolderUsable(const fs::path& folder) {
  if (folder.empty()) return true;
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
         !IsReparsePoint(attributes);
}

struct HandleCloser {
  HANDLE handle;
  ~HandleCloser() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

}  // namespace

bool ReplaceWholeFile(const fs::path& link, std::string_view contents, FileKind kind) {
  fs::path path = link;
  // State: a link in the file's place is replaced by the move, never followed.
  if (kind == FileKind::UserFile && !ResolveLinks(path)) return false;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    // Only a plain file is replaced; a read-only one is the user's way of keeping it.
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_READONLY)) return false;
  } else if (GetLastError() != ERROR_FILE_NOT_FOUND && GetLastError() != ERROR_PATH_NOT_FOUND) {
    return false;
  }
  std::error_code error;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
  if (error) return false;
  if (kind == FileKind::ProgramState && !StateFolderUsable(path.parent_path())) return false;
  fs::path temporary;
  const HANDLE file = CreateTemporary(path, temporary);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool filled = WriteAll(file, contents) && FlushFileBuffers(file);
  const bool closed = CloseHandle(file) != 0;
  if (!filled || !closed ||
      !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}

bool AppendToStateFile(const fs::path& path, std::string_view contents) {
  if (!StateFolderUsable(path.parent_path())) return false;
  // Shared for deletion too, so another show replacing the file meanwhile
  // is not refused.
  HandleCloser file{CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr)};
  if (file.handle == INVALID_HANDLE_VALUE || GetFileType(file.handle) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file.handle, &info) || IsReparsePoint(info.dwFileAttributes) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || info.nNumberOfLinks != 1) {
    return false;
  }
  return WriteAll(file.handle, contents);
}

}  // namespace dalvane::common
