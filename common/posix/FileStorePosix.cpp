// Replacing a file on POSIX: unique temporary, fchmod, write, fsync, rename,
// fsync of the folder. Program state works inside its checked folder's
// descriptor and also takes appends.
#include "common/FileStore.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string>

#include "common/posix/FileDescriptor.h"
#include "common/posix/StateFolder.h"

namespace dalvane::common {
namespace fs = std::filesystem;
namespace {

// As the system's own path lookup gives up (ELOOP).
constexpr int kMaxLinkHops = 40;
constexpr int kNameAttempts = 100;
// What an ordinary create asks for; the umask takes its share.
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kStateFileMode = 0600;

struct Target {
  fs::path path;
  std::optional<mode_t> existingMode;  // empty when the file is still to be made
};

// Follows links to the file that is really written; a dangling link ends at
// the file it names. Empty for anything but a regular file or a missing one.
std::optional<Target> WriteTarget(fs::path path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      if (errno == ENOENT) return Target{path, std::nullopt};
      return std::nullopt;
    }
    if (S_ISREG(info.st_mode)) return Target{path, info.st_mode & 07777};
    if (!S_ISLNK(info.st_mode)) return std::nullopt;
    std::error_code error;
    const fs::path next = fs::read_symlink(path, error);
    if (error) return std::nullopt;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return std::nullopt;
}

std::string RandomSuffix() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char random[12] = {};
  std::size_t got = 0;
  while (got < sizeof random) {
    const ssize_t n = ::getrandom(random + got, sizeof random - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    got += static_cast<std::size_t>(n);
  }
  std::string suffix;
  for (const unsigned char byte : random) suffix += kLetters[byte % (sizeof kLetters - 1)];
  return suffix;
}

// A new file beside the target that nobody else can have opened: exclusive
// create, and a link planted at the name is refused rather than followed.
// `target` is relative to `folder` (AT_FDCWD: to the working folder).
FileDescriptor CreateTemporary(int folder, const fs::path& target, mode_t mode, fs::path& name) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = target;
    name += "." + RandomSuffix() + ".tmp";
    FileDescriptor file(::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (file.Valid() || errno != EEXIST) return file;
  }
  return FileDescriptor();
}

bool WriteAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t n = ::write(fd, contents.data(), contents.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    contents.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The rename is made durable by syncing the folder that holds the names.
void SyncFolder(const fs::path& folder) {
  FileDescriptor directory(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.Valid()) ::fsync(directory.Get());
}

bool FillTemporary(FileDescriptor& file, std::optional<mode_t> mode, std::string_view contents) {
  // The mode is settled on the descriptor before a byte is written, so the
  // contents are never readable by more people than the old file allowed.
  if (mode && ::fchmod(file.Get(), *mode) != 0) return false;
  return WriteAll(file.Get(), contents) && ::fsync(file.Get()) == 0 && file.Close();
}

// Writes a temporary beside `target` (relative to `folder`) and renames it
// over the target.
bool WriteAndRename(int folder, const fs::path& target, mode_t createMode, std::optional<mode_t> mode,
                    std::string_view contents) {
  fs::path temporary;
  FileDescriptor file = CreateTemporary(folder, target, createMode, temporary);
  if (!file.Valid()) return false;
  if (!FillTemporary(file, mode, contents) || ::renameat(folder, temporary.c_str(), folder, target.c_str()) != 0) {
    ::unlinkat(folder, temporary.c_str(), 0);
    return false;
  }
  return true;
}

bool ReplaceUserFile(const fs::path& path, std::string_view contents) {
  const std::optional<Target> target = WriteTarget(path);
  if (!target) return false;
  // A file without its write bit is the user's way of keeping it as it is:
  // refused as a direct write would be, though a rename could go through.
  if (target->existingMode && (*target->existingMode & S_IWUSR) == 0) return false;
  const fs::path folder = target->path.parent_path();
  std::error_code error;
  if (!folder.empty()) fs::create_directories(folder, error);
  if (error) return false;
  const mode_t createMode = target->existingMode ? 0600 : kNewFileMode;
  if (!WriteAndRename(AT_FDCWD, target->path, createMode, target->existingMode, contents)) return false;
  SyncFolder(folder);
  return true;
}

bool ReplaceStateFile(const fs::path& path, std::string_view contents) {
  const FileDescriptor folder = OpenStateFolder(path.parent_path(), StateAccess::Write);
  if (!folder.Valid()) return false;
  const fs::path name = path.filename();
  struct stat info {};
  if (::fstatat(folder.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    // A link in the file's place is replaced, never followed; a read-only
    // file is kept, as the user's file is.
    const bool replaceable = S_ISLNK(info.st_mode) || (S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) != 0);
    if (!replaceable) return false;
  } else if (errno != ENOENT) {
    return false;
  }
  if (!WriteAndRename(folder.Get(), name, kStateFileMode, kStateFileMode, contents)) return false;
  ::fsync(folder.Get());
  return true;
}

}  // namespace

bool ReplaceWholeFile(const fs::path& path, std::string_view contents, FileKind kind) {
  return kind == FileKind::ProgramState ? ReplaceStateFile(path, contents) : ReplaceUserFile(path, contents);
}

bool AppendToStateFile(const fs::path& path, std::string_view contents) {
  const FileDescriptor folder = OpenStateFolder(path.parent_path(), StateAccess::Write);
  if (!folder.Valid()) return false;
  FileDescriptor file(::openat(folder.Get(), path.filename().c_str(),
                               O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.Valid()) return false;
  // One name only: a hard link made to somebody's file is not ours to extend.
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
      info.st_nlink != 1) {
    return false;
  }
  return WriteAll(file.Get(), contents) && file.Close();
}

}  // namespace dalvane::common
