// The confinement of the photo decoder process: the limits it decodes each
// picture under, and the system calls it may make once its libraries are
// ready (no file is opened, no socket made, no program started).
#pragma once

#include <cstdint>

namespace dalvane::posix {

// What one picture's decode may use beyond the program's own mappings and
// the picture's bytes and answer buffer: the largest progressive JPEG the
// library takes (600 MB of coefficients, kMaxCoefficientBytes) fits, and so
// does a 32-megapixel picture decoded whole (128 MB) with libheif's colour
// planes and its codec's reference pictures; the hostile files met so far
// asked for 2 to 7 GB.
inline constexpr std::uint64_t kDecodeWorkBytes = 768ull * 1024 * 1024;
// Processor time one picture may take, all decoding threads together: a
// 48-tile phone HEIC takes under a second, a 200-megapixel JPEG about two;
// grids nested thousands deep took minutes.
inline constexpr unsigned kDecodeCpuSeconds = 10;

// Everything that must happen before the filter: the decoders' libraries
// initialised, the memory the program maps at rest measured, no new
// privileges, no core files, no file larger than nothing written. Then the
// system call filter. False when any of it failed: the decoder must not run
// unconfined.
bool ConfineDecoder();

// Before each picture: its address space and processor time, from what the
// process holds and has used now. False when the system refused.
bool LimitForPicture(std::uint64_t pictureBytes);

}  // namespace dalvane::posix
