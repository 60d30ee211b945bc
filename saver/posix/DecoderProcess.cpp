/*
 * Hands each picture to a separate decoder program and takes back the fitted frame. A picture's
 * bytes go into a sealed memory file and a second memory file is sized for the frame; both
 * descriptors travel with the question over a socket pair, and the answer is checked before the
 * frame is read. The decoder is started by the first question and kept between pictures. The
 * channel and process id are the shared state: starting sets both, stopping clears both, and any
 * failed or cancelled wait stops the decoder.
 */
#include "saver/posix/DecoderProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "saver/core/library/DecodeExchange.h"

namespace dalvane::posix {
namespace {

using Clock = std::chrono::steady_clock;

// How often a wait for the answer looks at the cancel flag: the end of the
// show waits for the decoder's worker no longer than this.
constexpr std::chrono::milliseconds kCancelPoll{20};
// The first number after the three standard streams; Start puts the decoder's end of the socket
// pair here.
constexpr int kDecoderChannel = 3;

// Owns one descriptor and closes it on every way out of a function; -1 means it holds none.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : m_fd(fd) {}
  ~Descriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  // Release leaves the source at -1, so the descriptor is closed once.
  Descriptor(Descriptor&& other) noexcept : m_fd(other.Release()) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return m_fd; }
  bool Valid() const { return m_fd >= 0; }
  int Release() { return std::exchange(m_fd, -1); }

 private:
  int m_fd;
};

// A write may take only part of the bytes, so the span shrinks by what went out. A write of 0
// counts as failure, or the loop could spin for ever.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

// The picture's bytes in a memory file the decoder can read and nobody can
// change any more, so what it reads is what was checked here.
Descriptor FileForDecoder(std::span<const std::uint8_t> bytes) {
  Descriptor file(::memfd_create("dalvane-photo", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  // The bytes must be in before F_SEAL_WRITE, which refuses every later write. F_SEAL_SEAL then
  // stops further seals from being added.
  if (!file.Valid() || !WriteAll(file.Get(), bytes) ||
      ::fcntl(file.Get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
    return Descriptor();
  }
  return file;
}

// The answer's buffer, of a size the decoder cannot change: the frame is
// read back from it here with pread, so it never reads past what it holds.
Descriptor BufferForAnswer(std::size_t bytes) {
  Descriptor buffer(::memfd_create("dalvane-frame", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  // The size is set before the shrink and grow seals fix it. F_SEAL_WRITE is left out because the
  // decoder has to write the frame here.
  if (!buffer.Valid() || ::ftruncate(buffer.Get(), static_cast<off_t>(bytes)) != 0 ||
      ::fcntl(buffer.Get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
    return Descriptor();
  }
  return buffer;
}

// Fills the whole span or fails: reaching the end of the file early gives 0 from pread and so
// false. pread also ignores the file offset, which the decoder's copy of the descriptor shares.
bool ReadAt(int fd, std::size_t offset, std::span<std::uint8_t> into) {
  while (!into.empty()) {
    const ssize_t read = ::pread(fd, into.data(), into.size(), static_cast<off_t>(offset));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) return false;
    into = into.subspan(static_cast<std::size_t>(read));
    offset += static_cast<std::size_t>(read);
  }
  return true;
}

}  // namespace

std::string DecoderProgramPath() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", error);
  const std::filesystem::path built = DALVANE_DECODER_BUILT;
  const std::filesystem::path buildRoot = std::filesystem::weakly_canonical(DALVANE_BUILD_ROOT, error);
  // Compared part by part, not as text: /src/build2/dalvane is not inside /src/build. An empty
  // root would match every path, so it is ruled out below.
  const auto [rootEnd, selfAt] = std::mismatch(buildRoot.begin(), buildRoot.end(), self.begin(), self.end());
  if (!self.empty() && !buildRoot.empty() && rootEnd == buildRoot.end()) return built.string();
  // Installed as <prefix>/bin/dalvane: the decoder of that same prefix.
  return (self.parent_path().parent_path() / DALVANE_DECODER_INSTALLED).string();
}

DecoderProcess::DecoderProcess(std::string program, std::chrono::milliseconds limit)
    : m_program(std::move(program)), m_limit(limit) {}

DecoderProcess::~DecoderProcess() { Stop(); }

bool DecoderProcess::Start() {
  int pair[2];
  // SOCK_SEQPACKET keeps message borders, so one send is one whole question and one recv one whole
  // answer.
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return false;
  Descriptor ours(pair[0]);
  // This copy closes when Start returns. Were it kept open, the decoder's death would not show as
  // a hang-up on our end.
  Descriptor theirs(pair[1]);
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return false;
  }
  // Only its channel and the standard streams; no environment of the
  // user's (nothing in it is for the decoder), and the show's signal
  // handling left behind.
  sigset_t none;
  // A blocked signal stays blocked across exec, so the decoder is given an empty mask.
  sigemptyset(&none);
  bool ready = posix_spawn_file_actions_adddup2(&actions, theirs.Get(), kDecoderChannel) == 0 &&
               posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0 &&
               posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
               posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK) == 0;
  char* argv[] = {const_cast<char*>("dalvane-decoder"), nullptr};
  char* envp[] = {nullptr};
  pid_t process = -1;
  if (ready) ready = posix_spawn(&process, m_program.c_str(), &actions, &attributes, argv, envp) == 0;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (!ready) {
    if (!m_startFailureSaid) std::fprintf(stderr, "dalvane: cannot start the picture decoder %s\n", m_program.c_str());
    m_startFailureSaid = true;
    return false;
  }
  m_process = process;
  m_channel = ours.Release();
  ++m_starts;
  return true;
}

// Harmless when nothing runs, and leaves the object ready for Start. The check for a positive id
// matters, since kill with -1 signals every process the user may signal; waitpid then reaps the
// child so no zombie stays.
void DecoderProcess::Stop() {
  if (m_channel >= 0) ::close(m_channel);
  m_channel = -1;
  if (m_process > 0) {
    ::kill(m_process, SIGKILL);
    while (::waitpid(m_process, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  m_process = -1;
}

// The descriptors go in a fixed order, picture first and buffer second. MSG_NOSIGNAL turns a
// vanished decoder into a false return instead of a SIGPIPE that could end the show.
bool DecoderProcess::Ask(const core::PhotoRequest& request, int file, std::uint64_t fileBytes, int buffer) {
  core::DecodeQuestion question = core::MakeQuestion(request, fileBytes);
  const int fds[2] = {file, buffer};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof fds)] = {};
  iovec part{&question, sizeof question};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  cmsghdr* header = CMSG_FIRSTHDR(&message);
  header->cmsg_level = SOL_SOCKET;
  header->cmsg_type = SCM_RIGHTS;
  header->cmsg_len = CMSG_LEN(sizeof fds);
  std::memcpy(CMSG_DATA(header), fds, sizeof fds);
  return ::sendmsg(m_channel, &message, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof question);
}

DecoderProcess::Wait DecoderProcess::AwaitAnswer(const std::atomic<bool>* cancel, Clock::time_point deadline) {
  for (;;) {
    if (cancel != nullptr && cancel->load()) return Wait::Cancelled;
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return Wait::Failed;
    const auto slice = std::min<Clock::duration>(deadline - now, kCancelPoll);
    pollfd wait{m_channel, POLLIN, 0};
    // Rounded up: with 0.4 ms left the wait is 1 ms, where rounding down would give 0 and spin
    // until the deadline.
    const int ready = ::poll(&wait, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(slice).count()));
    if (ready < 0 && errno != EINTR) return Wait::Failed;
    if (ready > 0) return (wait.revents & POLLIN) != 0 ? Wait::Answered : Wait::Failed;
  }
}

core::PreparedPhoto DecoderProcess::Prepare(std::span<const std::uint8_t> file, const core::PhotoRequest& request,
                                            const std::atomic<bool>* cancel) {
  core::PreparedPhoto damaged;
  const fx::Size area = request.area;
  // Checked before the sides are used to size the answer's buffer.
  if (area.width <= 0 || area.height <= 0 || area.width > core::kMaxAnswerSide ||
      area.height > core::kMaxAnswerSide || file.empty()) {
    return damaged;
  }
  const Descriptor bytes = FileForDecoder(file);
  const Descriptor buffer = BufferForAnswer(core::AnswerBufferBytes(request));
  if (!bytes.Valid() || !buffer.Valid()) return damaged;
  // Set before the question, so a restart uses up the same allowance.
  const Clock::time_point deadline = Clock::now() + m_limit;
  // A decoder that died since the last picture is found out by the question
  // and started again, once.
  bool asked = m_channel >= 0 && Ask(request, bytes.Get(), file.size(), buffer.Get());
  if (!asked) {
    Stop();
    asked = Start() && Ask(request, bytes.Get(), file.size(), buffer.Get());
  }
  const Wait waited = asked ? AwaitAnswer(cancel, deadline) : Wait::Failed;
  core::DecodeAnswer raw{};
  // A closed channel can also poll as readable; recv then gives 0, which is no answer.
  const ssize_t length = waited == Wait::Answered ? ::recv(m_channel, &raw, sizeof raw, 0) : -1;
  const std::optional<core::DecodeAnswer> answer =
      length > 0 ? core::CheckAnswer(std::span(reinterpret_cast<const std::uint8_t*>(&raw),
                                               static_cast<std::size_t>(length)),
                                     request)
                 : std::nullopt;
  // Stopping also drops the channel, so a late answer to this picture can't be taken for the next
  // one's.
  if (!answer) {
    // Dead, out of time, cancelled, or saying what it should not: it goes,
    // and the next picture has a new one.
    Stop();
    if (waited == Wait::Cancelled) damaged.status = core::PhotoStatus::Cancelled;
    return damaged;
  }
  return core::TakeAnswer(*answer, [&](std::size_t offset, std::span<std::uint8_t> into) {
    return ReadAt(buffer.Get(), offset, into);
  });
}

}  // namespace dalvane::posix
