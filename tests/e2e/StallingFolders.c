/* The file opens of the test copy of the saver, with some that never answer,
   as in a network folder that has stalled: an open (of a file, or of a
   folder to list it) whose path holds $DALVANE_TEST_STALL waits for good.
   Each stall adds a line to $DALVANE_TEST_STALL_NOTE first, so a test can
   wait for it. Defined in the program, these come before the C library's,
   for its own calls and for those of the C++ library's folder listing. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

typedef int (*OpenAtFunction)(int, const char*, int, ...);

static OpenAtFunction RealOpenAt(void) {
  static OpenAtFunction real;
  if (real == NULL) real = (OpenAtFunction)dlsym(RTLD_NEXT, "openat");
  return real;
}

static void StallIfMarked(const char* path) {
  const char* marker = getenv("DALVANE_TEST_STALL");
  if (marker == NULL || *marker == '\0' || path == NULL || strstr(path, marker) == NULL) return;
  const char* note = getenv("DALVANE_TEST_STALL_NOTE");
  if (note != NULL) {
    const int fd = RealOpenAt()(AT_FDCWD, note, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) {
      const size_t length = strlen(path);
      if (write(fd, path, length) == (ssize_t)length) (void)!write(fd, "\n", 1);
      close(fd);
    }
  }
  for (;;) pause();
}

static mode_t ModeArgument(int flags, va_list arguments) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? (mode_t)va_arg(arguments, int) : 0;
}

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  StallIfMarked(path);
  return RealOpenAt()(AT_FDCWD, path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  StallIfMarked(path);
  return RealOpenAt()(folder, path, flags, mode);
}
