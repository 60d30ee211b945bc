// Replacing a file on POSIX: unique temporary, fchmod, write, fsync, rename,
// fsync of the folder.
#include "common/FileStore.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string>

#include "common/posix/FileDescriptor.h"

namespace dalvane::common {
namespace fs = std::filesystem;
namespace {

// As the system's own path lookup gives up (ELOOP).
constexpr int kMaxLinkHops = 40;
constexpr int kNameAttempts = 100;
// What an ordinary create asks for; the umask takes its share.
constexpr mode_t kNewFileMode = 0666;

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
FileDescriptor CreateTemporary(const fs::path& target, mode_t mode, fs::path& name) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = target;
    name += "." + RandomSuffix() + ".tmp";
    FileDescriptor file(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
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

bool FillTemporary(FileDescriptor& file, const Target& target, std::string_view contents) {
  // The mode is settled on the descriptor before a byte is written, so the
  // contents are never readable by more people than the old file allowed.
  if (target.existingMode && ::fchmod(file.Get(), *target.existingMode) != 0) return false;
  return WriteAll(file.Get(), contents) && ::fsync(file.Get()) == 0 && file.Close();
}

}  // namespace

bool ReplaceWholeFile(const fs::path& path, std::string_view contents) {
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
  fs::path temporary;
  FileDescriptor file = CreateTemporary(target->path, createMode, temporary);
  if (!file.Valid()) return false;
  if (!FillTemporary(file, *target, contents) || ::rename(temporary.c_str(), target->path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

}  // namespace dalvane::common
