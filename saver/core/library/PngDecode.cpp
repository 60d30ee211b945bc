// PNG through libpng's row reader, so that a decode stops between rows once
// it is cancelled. libpng reports errors by a longjmp back to the setjmp in
// RunGuarded, the only function that calls it; the steps it runs keep
// nothing but trivially destructible locals, so the jump skips no destructor.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "saver/core/library/FormatDecoders.h"

namespace dalvane::core {
namespace {

struct Session {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::span<const std::uint8_t> data;
  std::size_t offset = 0;
  png_bytep row = nullptr;  // the row ReadRow fills

  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session() { png_destroy_read_struct(&png, &info, nullptr); }
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto& session = *static_cast<Session*>(png_get_io_ptr(png));
  if (session.data.size() - session.offset < length) png_error(png, "the file ends early");
  std::memcpy(out, session.data.data() + session.offset, length);
  session.offset += length;
}

[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

using Step = void (*)(Session&);

bool RunGuarded(Session& session, Step step) {
  if (setjmp(png_jmpbuf(session.png)) != 0) return false;
  step(session);
  return true;
}

// Whatever the file holds, rows come out as 8-bit pixels in Image's layout
// with an alpha byte, opaque where the file has no transparency.
void ReadHeaderAndChooseOutput(Session& session) {
  png_structp png = session.png;
  png_read_info(png, session.info);
  png_set_expand(png);  // palette and small grey to 8 bits, the transparent colour to alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  if (kLittleEndian) {
    png_set_bgr(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  } else {
    png_set_add_alpha(png, 0xFF, PNG_FILLER_BEFORE);
    png_set_swap_alpha(png);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, session.info);
}

void ReadRow(Session& session) { png_read_row(session.png, session.row, nullptr); }

// The date and the position of an eXIf chunk before the pixels, the TIFF
// structure as EXIF has it. Its orientation is not applied: PNG viewers
// mostly leave it, and the picture shows as it always did here.
PhotoTags ExifTagsOf(const Session& session) {
  png_uint_32 size = 0;
  png_bytep exif = nullptr;
  if (png_get_eXIf_1(session.png, session.info, &size, &exif) == 0 || exif == nullptr) return {};
  PhotoTags tags = ReadTiffTags(std::span<const std::uint8_t>(exif, size));
  tags.orientation = 1;
  return tags;
}

}  // namespace

DecodedPhoto DecodePng(std::span<const std::uint8_t> data, const OtherFormatRequest& request) {
  DecodedPhoto photo;
  Session session;
  session.data = data;
  session.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (session.png == nullptr) return photo;
  session.info = png_create_info_struct(session.png);
  if (session.info == nullptr) return photo;
  png_set_read_fn(session.png, &session, ReadFromMemory);
  if (!RunGuarded(session, ReadHeaderAndChooseOutput)) return photo;

  const png_uint_32 width = png_get_image_width(session.png, session.info);
  const png_uint_32 height = png_get_image_height(session.png, session.info);
  const std::uint64_t pixels = std::uint64_t{width} * height;
  if (pixels == 0 || pixels > std::min(request.maxPixels, kMaxDecodePixels)) return photo;
  if (png_get_rowbytes(session.png, session.info) != std::size_t{width} * sizeof(Pixel)) return photo;
  std::optional<Image> picture = AllocatePicture(static_cast<int>(width), static_cast<int>(height));
  if (!picture) return photo;
  // An interlaced picture comes in seven passes over the rows, each filling
  // in more of every row it touches.
  const int passes = png_set_interlace_handling(session.png);
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < picture->height; ++y) {
      if (Cancelled(request.cancel)) {
        photo.status = PhotoStatus::Cancelled;
        return photo;
      }
      session.row = reinterpret_cast<png_bytep>(picture->Row(y));
      if (!RunGuarded(session, ReadRow)) return photo;
    }
  }
  OverBlack(picture->pixels.data(), picture->pixels.size());
  return ReadyPhoto(std::move(*picture), ExifTagsOf(session));
}

}  // namespace dalvane::core
