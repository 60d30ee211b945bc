// libjpeg reports errors through a callback that must not return. We leave it
// with longjmp back into RunGuarded, the only function that calls setjmp; the
// steps it runs keep nothing but trivially destructible locals, so the jump
// skips no destructor. Everything that allocates in C++ runs between steps.
#include "saver/core/pictures/JpegDecode.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "common/ReadFile.h"

#include <jerror.h>
#include <jpeglib.h>

namespace dalvane::core {
namespace {

// 0xFFRRGGBB words in native byte order.
constexpr J_COLOR_SPACE kPixelSpace =
    std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// libjpeg's own working memory: what any picture needs besides its
// coefficients (row buffers, tables, the scaled output's context), and the
// coefficients a progressive or multi-scan picture keeps whole, 128 bytes an
// 8x8 block, which this picture's header tells. Past the cap libjpeg asks for
// a backing store it does not have and fails instead of growing.
constexpr std::uint64_t kLibjpegWorkingMemory = 64ull * 1024 * 1024;

struct ErrorManager {
  jpeg_error_mgr base;  // first, so libjpeg's pointer to it is a pointer to us
  std::jmp_buf jump;
  DecodeError error;
};

// libjpeg calls this between the passes of its work; a scan beyond the
// allowance ends the decode, as libjpeg-turbo advises for untrusted files.
struct ScanLimit {
  jpeg_progress_mgr base;  // first, so libjpeg's pointer to it is a pointer to us
  int maxScans;
  const std::atomic<bool>* cancel;
};

struct Session {
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  ScanLimit scanLimit{};
  std::span<const std::uint8_t> data;
  Image* image = nullptr;

  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  // Safe also when creation failed: libjpeg checks its memory manager first.
  ~Session() { jpeg_destroy_decompress(&info); }
};

ErrorManager& ErrorsOf(j_common_ptr info) { return *reinterpret_cast<ErrorManager*>(info->err); }

[[noreturn]] void OnError(j_common_ptr info) {
  ErrorManager& errors = ErrorsOf(info);
  const int code = info->err->msg_code;
  const bool outOfMemory = code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE;
  if (errors.error == DecodeError::None) errors.error = outOfMemory ? DecodeError::TooLarge : DecodeError::NotJpeg;
  std::longjmp(errors.jump, 1);
}

// Level -1 is a warning. When the data ends early, or a marker (a cut file's
// appended end marker, say) interrupts the picture data, libjpeg would pad the
// rest of the picture with grey and carry on; a half-grey picture is a damaged
// file to us, so we stop there. Other warnings (stray bytes between markers)
// leave the picture whole and are ignored.
void OnMessage(j_common_ptr info, int level) {
  const int code = info->err->msg_code;
  if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) {
    ErrorManager& errors = ErrorsOf(info);
    errors.error = DecodeError::Truncated;
    std::longjmp(errors.jump, 1);
  }
}

void Silent(j_common_ptr) {}

void CheckScanCount(j_common_ptr common) {
  auto* info = reinterpret_cast<j_decompress_ptr>(common);
  const auto* limit = reinterpret_cast<const ScanLimit*>(common->progress);
  const bool cancelled = limit->cancel != nullptr && limit->cancel->load(std::memory_order_relaxed);
  if (info->input_scan_number > limit->maxScans || cancelled) {
    ErrorManager& errors = ErrorsOf(common);
    errors.error = cancelled ? DecodeError::Cancelled : DecodeError::TooManyScans;
    std::longjmp(errors.jump, 1);
  }
}

using Step = void (*)(Session&);

bool RunGuarded(Session& session, Step step) {
  if (setjmp(session.errors.jump) != 0) return false;
  step(session);
  return true;
}

void CreateAndReadHeader(Session& session) {
  jpeg_create_decompress(&session.info);
  session.info.mem->max_memory_to_use = static_cast<long>(kLibjpegWorkingMemory);
  jpeg_mem_src(&session.info, session.data.data(), static_cast<unsigned long>(session.data.size()));
  // Only APP1 is kept, where cameras put the EXIF data; 64 kB at most.
  jpeg_save_markers(&session.info, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&session.info, TRUE);
}

void StartDecompress(Session& session) { jpeg_start_decompress(&session.info); }

void ReadScanlines(Session& session) {
  jpeg_decompress_struct& info = session.info;
  constexpr int kBatch = 16;
  JSAMPROW rows[kBatch];
  while (info.output_scanline < info.output_height) {
    const JDIMENSION first = info.output_scanline;
    const JDIMENSION count = std::min<JDIMENSION>(kBatch, info.output_height - first);
    for (JDIMENSION i = 0; i < count; ++i) {
      rows[i] = reinterpret_cast<JSAMPROW>(session.image->Row(static_cast<int>(first + i)));
    }
    jpeg_read_scanlines(&info, rows, count);
  }
  jpeg_finish_decompress(&info);
}

bool IsCmyk(J_COLOR_SPACE space) { return space == JCS_CMYK || space == JCS_YCCK; }

// Photoshop writes CMYK with every sample inverted (255 = no ink) and marks it
// with its APP14 marker; without that marker the samples are taken as plain ink.
void ConvertCmyk(Image& image, bool adobeInverted) {
  for (Pixel& pixel : image.pixels) {
    std::uint8_t ink[4];
    std::memcpy(ink, &pixel, sizeof ink);
    int paper[4];
    for (int i = 0; i < 4; ++i) paper[i] = adobeInverted ? ink[i] : 255 - ink[i];
    const auto channel = [&](int i) { return static_cast<std::uint8_t>((paper[i] * paper[3] + 127) / 255); };
    pixel = MakePixel(channel(0), channel(1), channel(2));
  }
}

std::span<const std::uint8_t> ExifSegment(const jpeg_decompress_struct& info) {
  static constexpr std::uint8_t kSignature[] = {'E', 'x', 'i', 'f', 0, 0};
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next) {
    if (marker->marker == JPEG_APP0 + 1 && marker->data_length >= sizeof kSignature &&
        std::memcmp(marker->data, kSignature, sizeof kSignature) == 0) {
      return {marker->data, marker->data_length};
    }
  }
  return {};
}

// As libjpeg sizes its whole-picture coefficient arrays: each component's
// blocks, rounded up to whole groups of its sampling factors. A picture of
// one interleaved scan decodes row by row and keeps none.
std::uint64_t CoefficientBytes(jpeg_decompress_struct& info) {
  if (!jpeg_has_multiple_scans(&info)) return 0;
  const auto roundUp = [](std::uint64_t value, std::uint64_t step) { return (value + step - 1) / step * step; };
  std::uint64_t bytes = 0;
  for (int i = 0; i < info.num_components; ++i) {
    const jpeg_component_info& component = info.comp_info[i];
    bytes += roundUp(component.width_in_blocks, component.h_samp_factor) *
             roundUp(component.height_in_blocks, component.v_samp_factor) * sizeof(JBLOCK);
  }
  return bytes;
}

void ChooseOutput(jpeg_decompress_struct& info, DecodeTarget target) {
  info.scale_num = 1;
  info.scale_denom = static_cast<unsigned>(
      ScaleDenominatorFor(static_cast<int>(info.image_width), static_cast<int>(info.image_height), target));
  info.out_color_space = IsCmyk(info.jpeg_color_space) ? JCS_CMYK : kPixelSpace;
}

}  // namespace

int MaxScansFor(std::uint64_t pixels) {
  const std::uint64_t allowance = kScanPixelBudget / std::max<std::uint64_t>(pixels, 1);
  return static_cast<int>(std::clamp<std::uint64_t>(allowance, kMinScanAllowance, kMaxScans));
}

int ScaleDenominatorFor(int pictureWidth, int pictureHeight, DecodeTarget target) {
  if (target.width <= 0 || target.height <= 0) return 1;
  const auto scaled = [](int size, int denom) { return (size + denom - 1) / denom; };
  int denom = 1;
  while (denom < 8 && scaled(pictureWidth, denom * 2) >= target.width &&
         scaled(pictureHeight, denom * 2) >= target.height) {
    denom *= 2;
  }
  return denom;
}

DecodeResult DecodeJpeg(std::span<const std::uint8_t> data, DecodeTarget target) {
  return DecodeJpeg(data, DecodeOptions{[target](const JpegHeader&) { return target; }});
}

DecodeResult DecodeJpeg(std::span<const std::uint8_t> data, const DecodeOptions& options) {
  DecodeResult result;
  Session session;
  session.data = data;
  session.info.err = jpeg_std_error(&session.errors.base);
  session.errors.base.error_exit = OnError;
  session.errors.base.emit_message = OnMessage;
  session.errors.base.output_message = Silent;
  session.errors.error = DecodeError::None;

  const auto fail = [&](DecodeError error) {
    result.error = error;
    result.image = Image();
    return std::move(result);
  };
  if (!RunGuarded(session, CreateAndReadHeader)) return fail(session.errors.error);
  const std::uint64_t pixels = std::uint64_t{session.info.image_width} * session.info.image_height;
  if (pixels > options.maxPixels) return fail(DecodeError::TooLarge);
  const std::uint64_t coefficients = CoefficientBytes(session.info);
  if (coefficients > kMaxCoefficientBytes) return fail(DecodeError::TooLarge);
  session.info.mem->max_memory_to_use = static_cast<long>(kLibjpegWorkingMemory + coefficients);

  session.scanLimit.base.progress_monitor = CheckScanCount;
  session.scanLimit.maxScans = MaxScansFor(pixels);
  session.scanLimit.cancel = options.cancel;
  session.info.progress = &session.scanLimit.base;
  const JpegHeader header{static_cast<int>(session.info.image_width), static_cast<int>(session.info.image_height),
                          ExifSegment(session.info)};
  ChooseOutput(session.info, options.target ? options.target(header) : DecodeTarget{});
  if (!RunGuarded(session, StartDecompress)) return fail(session.errors.error);
  if (session.info.output_components != 4) return fail(DecodeError::NotJpeg);
  if (std::uint64_t{session.info.output_width} * session.info.output_height > kMaxDecodePixels) {
    return fail(DecodeError::TooLarge);
  }
  try {
    result.image = Image(static_cast<int>(session.info.output_width), static_cast<int>(session.info.output_height));
  } catch (const std::bad_alloc&) {
    return fail(DecodeError::TooLarge);
  }
  session.image = &result.image;
  if (!RunGuarded(session, ReadScanlines)) return fail(session.errors.error);
  if (IsCmyk(session.info.jpeg_color_space)) ConvertCmyk(result.image, session.info.saw_Adobe_marker);
  return result;
}

DecodeResult DecodeJpegFile(const std::filesystem::path& path, DecodeTarget target, std::size_t maxBytes) {
  const common::FileBytes file = common::ReadWholeFile(path, {0, maxBytes});
  if (!file) return DecodeResult{Image(), DecodeError::Unreadable};
  return DecodeJpeg(file.bytes, target);
}

}  // namespace dalvane::core
