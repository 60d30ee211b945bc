// dalvane-decoder: decodes the photo library's pictures for the show, one
// at a time, confined (see DecoderConfinement.h). The show starts it with
// one end of a socket pair as descriptor 3 and asks over it: a question
// with two descriptors, the picture's bytes (a sealed memory file) and the
// buffer for the answer; the answer says what the buffer holds. It ends
// when the show closes its end.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "saver/core/library/DecodeExchange.h"
#include "saver/posix/DecoderConfinement.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build cannot limit its address space (see
// DecoderConfinement.cpp): its allocator gives up at about the same bound
// instead, and no leak check runs at the end, which the filter would stop.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0:allocator_may_return_null=1:max_allocation_size_mb=768:hard_rss_limit_mb=1536";
}
#endif

namespace {

using namespace dalvane;

constexpr int kChannel = 3;

struct Mapping {
  void* address = MAP_FAILED;
  std::size_t size = 0;
  Mapping(int descriptor, std::size_t bytes, int protection, int flags) : size(bytes) {
    if (bytes > 0) address = ::mmap(nullptr, bytes, protection, flags, descriptor, 0);
  }
  ~Mapping() {
    if (address != MAP_FAILED) ::munmap(address, size);
  }
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;
  bool Mapped() const { return address != MAP_FAILED; }
  std::uint8_t* Bytes() const { return static_cast<std::uint8_t*>(address); }
};

struct Descriptors {
  std::array<int, 2> fds{-1, -1};
  ~Descriptors() {
    for (const int fd : fds) {
      if (fd >= 0) ::close(fd);
    }
  }
};

std::uint64_t SizeOf(int descriptor) {
  struct stat info {};
  return descriptor >= 0 && ::fstat(descriptor, &info) == 0 && info.st_size >= 0
             ? static_cast<std::uint64_t>(info.st_size)
             : 0;
}

// One question read, with its two descriptors; nothing once the show has gone.
std::optional<core::AskedFor> Receive(Descriptors& received, bool& ended) {
  core::DecodeQuestion question{};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof received.fds)];
  iovec part{&question, sizeof question};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  const ssize_t length = ::recvmsg(kChannel, &message, MSG_CMSG_CLOEXEC);
  ended = length <= 0;
  if (ended) return std::nullopt;
  for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header)) {
    if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS &&
        header->cmsg_len == CMSG_LEN(sizeof received.fds)) {
      std::memcpy(received.fds.data(), CMSG_DATA(header), sizeof received.fds);
    }
  }
  if ((message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0) return std::nullopt;
  return core::ReadQuestion(std::span(reinterpret_cast<const std::uint8_t*>(&question), static_cast<std::size_t>(length)));
}

core::DecodeAnswer Decode(const core::AskedFor& asked, const Descriptors& received) {
  const core::DecodeAnswer damaged = core::StatusAnswer(core::PhotoStatus::Damaged);
  const std::size_t bufferBytes = core::AnswerBufferBytes(asked.request);
  if (asked.fileBytes == 0 || SizeOf(received.fds[0]) != asked.fileBytes ||
      SizeOf(received.fds[1]) < bufferBytes || !posix::LimitForPicture(asked.fileBytes + bufferBytes)) {
    return damaged;
  }
  const Mapping file(received.fds[0], asked.fileBytes, PROT_READ, MAP_PRIVATE);
  const Mapping buffer(received.fds[1], bufferBytes, PROT_READ | PROT_WRITE, MAP_SHARED);
  if (!file.Mapped() || !buffer.Mapped()) return damaged;
  return core::AnswerQuestion(std::span(file.Bytes(), file.size), asked, std::span(buffer.Bytes(), buffer.size));
}

// Ends without exit handlers: nothing is left to flush but standard output,
// and the sanitizer build's leak check at exit needs system calls the
// filter refuses.
[[noreturn]] void End(int status) {
  std::fflush(stdout);
  ::_exit(status);
}

// `--try-escape`: confined as for decoding, tries what a decoder taken
// over would try, and says what the system allowed; the tests run it.
[[noreturn]] void TryEscape() {
  const auto say = [](const char* what, bool allowed) { std::printf("%s %s\n", what, allowed ? "allowed" : "refused"); };
  const int file = ::open("/etc/passwd", O_RDONLY | O_CLOEXEC);
  say("open", file >= 0);
  const int made = ::open("/tmp", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  say("create", made >= 0);
  const int network = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  say("socket", network >= 0);
  char* argv[] = {const_cast<char*>("/bin/true"), nullptr};
  char* envp[] = {nullptr};
  ::execve("/bin/true", argv, envp);
  say("exec", false);
  void* code = ::mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  say("code", code != MAP_FAILED);
  End(0);
}

}  // namespace

int main(int argc, char** argv) {
  // Whatever the show held open besides the channel stays out of reach.
  ::close_range(kChannel + 1, ~0U, 0);
  if (!posix::ConfineDecoder()) {
    std::fputs("dalvane-decoder: cannot confine the decoder\n", stderr);
    End(1);
  }
  if (argc == 2 && std::string_view(argv[1]) == "--try-escape") TryEscape();
  for (;;) {
    Descriptors received;
    bool ended = false;
    const std::optional<core::AskedFor> asked = Receive(received, ended);
    if (ended) End(0);
    // A question that is not ours ends the exchange: the show starts anew.
    if (!asked) End(1);
    const core::DecodeAnswer answer = Decode(*asked, received);
    if (::send(kChannel, &answer, sizeof answer, MSG_NOSIGNAL) != sizeof answer) End(1);
  }
}
