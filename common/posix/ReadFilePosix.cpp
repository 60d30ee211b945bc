// Whole-file reads on POSIX: one non-blocking open, fstat, read.
#include "common/ReadFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "common/BoundedRead.h"
#include "common/posix/FileDescriptor.h"
#include "common/posix/StateFolder.h"

namespace dalvane::common {
namespace {

ReadStatus StatusOfOpenError(int error) {
  if (error == ELOOP) return ReadStatus::NotRegular;  // a link where no link is followed
  return error == ENOENT || error == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
}

// Non-blocking, so opening a pipe returns at once instead of waiting for a
// writer; no controlling terminal taken from a device.
constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

FileDescriptor OpenToRead(const std::filesystem::path& path, FileKind kind) {
  if (kind == FileKind::UserFile) return FileDescriptor(::open(path.c_str(), kOpenFlags));
  const FileDescriptor folder = OpenStateFolder(path.parent_path(), StateAccess::Read);
  if (!folder.Valid()) return FileDescriptor();
  return FileDescriptor(::openat(folder.Get(), path.filename().c_str(), kOpenFlags | O_NOFOLLOW));
}

ReadStatus StatusOfKind(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return ReadStatus::Folder;
  return S_ISREG(info.st_mode) ? ReadStatus::Read : ReadStatus::NotRegular;
}

// One read(2), tried again when a signal cut it short.
std::optional<std::size_t> ReadSome(int fd, std::uint8_t* buffer, std::size_t count) {
  for (;;) {
    const ssize_t got = ::read(fd, buffer, count);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return std::nullopt;
  }
}

}  // namespace

FileBytes ReadWholeFile(const std::filesystem::path& path, SizeBounds bounds, FileKind kind) {
  FileBytes result;
  const FileDescriptor file = OpenToRead(path, kind);
  if (!file.Valid()) {
    result.status = StatusOfOpenError(errno);
    return result;
  }
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) return result;
  result.status = StatusOfKind(info);
  if (result.status != ReadStatus::Read) return result;
  // State somebody else put in the user's folder is not the program's.
  if (kind == FileKind::ProgramState && info.st_uid != ::geteuid()) {
    result.status = ReadStatus::Failed;
    return result;
  }
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (!WithinBounds(size, bounds)) {
    result.status = ReadStatus::OutOfBounds;
    return result;
  }
  result.bytes.reserve(static_cast<std::size_t>(size));
  result.status = ReadToBound(bounds, result.bytes, [&](std::uint8_t* buffer, std::size_t count) {
    return ReadSome(file.Get(), buffer, count);
  });
  if (result.status != ReadStatus::Read) result.bytes.clear();
  return result;
}

}  // namespace dalvane::common
