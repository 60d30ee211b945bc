// POSIX file handling for the preferences file.
#include "linux/PrefsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace dalvane::setup {
namespace {

// Reads a text file whole, and replaces one through a temporary file. A replacement first settles
// which name to write to, then creates the temporary beside it; the rename comes only after mode,
// text, sync and close have all succeeded. A failure on the way removes the temporary and leaves
// the target as it was.
constexpr mode_t kNewFileMode = 0644;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  int Get() const { return m_fd; }
  // The descriptor is forgotten first so the destructor cannot close it again. The result matters
  // because close can report a delayed write error.
  bool Close() {
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0;
  }

 private:
  int m_fd;
};

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // A write may take only part of the text: if 4 of 10 bytes go out, the next round starts at
    // offset 4 with 6 left.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The file a write must replace: the target of a link, else the path itself.
std::string ResolvedTarget(const std::string& path) {
  char resolved[PATH_MAX];
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
      ::realpath(path.c_str(), resolved) != nullptr) {
    return resolved;
  }
  return path;
}

bool WriteTemporary(FileDescriptor& file, const std::string& text, mode_t mode) {
  // mkostemp creates the file with mode 0600, so the wanted mode is set explicitly; fchmod ignores
  // the umask.
  return ::fchmod(file.Get(), mode) == 0 && WriteAll(file.Get(), text) && ::fsync(file.Get()) == 0 &&
         file.Close();
}

}  // namespace

std::optional<FileText> ReadTextFile(const std::string& path) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) {
    if (errno == ENOENT) return FileText{};
    return std::nullopt;
  }
  FileText result{true, {}};
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return result;
    result.text.append(buffer, static_cast<std::size_t>(n));
  }
}

bool ReplaceTextFile(const std::string& path, const std::string& text) {
  const std::string target = ResolvedTarget(path);
  struct stat info {};
  // The mask drops the file type bits: 0100600 becomes 0600.
  const mode_t mode = ::stat(target.c_str(), &info) == 0 ? (info.st_mode & 07777) : kNewFileMode;
  std::vector<char> name(target.begin(), target.end());
  const std::string suffix = ".XXXXXX";
  name.insert(name.end(), suffix.begin(), suffix.end());
  name.push_back('\0');
  // mkostemp overwrites the six X's in place, so it needs a writable, null-terminated buffer,
  // which afterwards holds the real name.
  FileDescriptor file(::mkostemp(name.data(), O_CLOEXEC));
  if (file.Get() < 0) return false;
  if (!WriteTemporary(file, text, mode) || ::rename(name.data(), target.c_str()) != 0) {
    ::unlink(name.data());
    return false;
  }
  return true;
}

}  // namespace dalvane::setup
