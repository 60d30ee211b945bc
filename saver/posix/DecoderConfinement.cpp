#include "saver/posix/DecoderConfinement.h"

#include <fcntl.h>
#include <malloc.h>
#include <seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "saver/core/library/OtherFormats.h"

namespace dalvane::posix {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves terabytes of address space for its shadow, so
// the sanitizer build bounds the decoder through its allocator instead (see
// PhotoDecoderMain.cpp), and its watch over the memory reads /proc.
constexpr bool kAddressSpaceLimited = false;
constexpr bool kMayReadFiles = true;
#else
constexpr bool kAddressSpaceLimited = true;
constexpr bool kMayReadFiles = false;
#endif

std::uint64_t g_baseAddressSpace = 0;

// What the process has mapped now, from /proc before the filter.
std::uint64_t MappedBytes() {
  std::unique_ptr<std::FILE, decltype(&std::fclose)> statm(std::fopen("/proc/self/statm", "re"), &std::fclose);
  unsigned long long pages = 0;
  if (!statm || std::fscanf(statm.get(), "%llu", &pages) != 1) return 0;
  return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// Decoding, its threads, its memory and the exchange with the show; nothing
// that reaches a file by name, the network or another process. Anything
// else fails with EPERM rather than killing, so a library that asks the
// system something on the way gets a plain error.
constexpr int kAllowed[] = {
    SCMP_SYS(read), SCMP_SYS(write), SCMP_SYS(readv), SCMP_SYS(writev), SCMP_SYS(pread64),
    SCMP_SYS(recvmsg), SCMP_SYS(sendmsg), SCMP_SYS(recvfrom), SCMP_SYS(sendto), SCMP_SYS(close), SCMP_SYS(fstat), SCMP_SYS(newfstatat),
    SCMP_SYS(lseek), SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(madvise), SCMP_SYS(brk),
    SCMP_SYS(futex), SCMP_SYS(exit), SCMP_SYS(exit_group), SCMP_SYS(rt_sigreturn), SCMP_SYS(rt_sigprocmask),
    SCMP_SYS(sigaltstack), SCMP_SYS(clock_gettime), SCMP_SYS(clock_nanosleep), SCMP_SYS(nanosleep),
    SCMP_SYS(getrusage), SCMP_SYS(prlimit64), SCMP_SYS(getrlimit), SCMP_SYS(setrlimit), SCMP_SYS(clone),
    SCMP_SYS(clone3), SCMP_SYS(set_robust_list), SCMP_SYS(rseq), SCMP_SYS(sched_getaffinity),
    SCMP_SYS(sched_yield), SCMP_SYS(gettid), SCMP_SYS(getpid), SCMP_SYS(membarrier), SCMP_SYS(getrandom),
};

bool InstallFilter() {
  std::unique_ptr<void, decltype(&seccomp_release)> filter(seccomp_init(SCMP_ACT_ERRNO(EPERM)), &seccomp_release);
  if (!filter) return false;
  bool added = true;
  for (const int call : kAllowed) added = seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, call, 0) == 0 && added;
  // Memory, never code: no mapping is made or turned executable.
  for (const int call : {SCMP_SYS(mmap), SCMP_SYS(mprotect)}) {
    added = seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, call, 1, SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0)) == 0 &&
            added;
  }
  if (kMayReadFiles) {
    added = seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, SCMP_SYS(openat), 1,
                             SCMP_A2(SCMP_CMP_MASKED_EQ, O_ACCMODE | O_CREAT, O_RDONLY)) == 0 &&
            added;
  }
  return added && seccomp_load(filter.get()) == 0;
}

}  // namespace

bool ConfineDecoder() {
  // The decoders' libraries make their one-time set-up now (libheif's
  // decoders are looked up on first use).
  (void)core::LibraryExtensions();
  // One arena: each further one reserves 64 MB of address space.
  mallopt(M_ARENA_MAX, 1);
  g_baseAddressSpace = MappedBytes();
  const rlimit none{0, 0};
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0 ||
      ::setrlimit(RLIMIT_CORE, &none) != 0 || ::setrlimit(RLIMIT_FSIZE, &none) != 0) {
    return false;
  }
  if (kAddressSpaceLimited) {
    if (g_baseAddressSpace == 0) return false;
    // The most any one picture is given; each picture's own limit lies below.
    const std::uint64_t most = g_baseAddressSpace + kDecodeWorkBytes + 2 * core::kMaxPhotoFileBytes;
    const rlimit space{most, most};
    if (::setrlimit(RLIMIT_AS, &space) != 0) return false;
  }
  return InstallFilter();
}

bool LimitForPicture(std::uint64_t pictureBytes) {
  rusage used{};
  if (::getrusage(RUSAGE_SELF, &used) != 0) return false;
  const auto seconds = static_cast<rlim_t>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) + 1;
  // Past it SIGXCPU ends the process (the filter lets no handler be set).
  // The hard limit stays open: once lowered it could not be raised for the
  // next picture. A decode that blocks the signal is ended by the show's
  // own wait, which lets no picture take long.
  const rlimit cpu{seconds + kDecodeCpuSeconds, RLIM_INFINITY};
  if (::setrlimit(RLIMIT_CPU, &cpu) != 0) return false;
  if (!kAddressSpaceLimited) return true;
  rlimit space{};
  if (::getrlimit(RLIMIT_AS, &space) != 0) return false;
  space.rlim_cur = std::min<rlim_t>(space.rlim_max, g_baseAddressSpace + kDecodeWorkBytes + pictureBytes);
  return ::setrlimit(RLIMIT_AS, &space) == 0;
}

}  // namespace dalvane::posix
