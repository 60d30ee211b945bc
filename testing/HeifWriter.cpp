/*
 * Encodes RGBA pictures into one HEIF file in memory through libheif. EncodeHeif uses a single
 * context and encoder for the whole call: each source becomes a libheif image and is encoded into
 * the context, which is written out only after the primary picture is set. Errors reported by
 * libheif pass through Check and become exceptions, and the Owned pointers release the C objects
 * on the way out.
 */
#include "testing/HeifWriter.h"

#include <libheif/heif.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace dalvane::test {
namespace {

void Check(heif_error error, const char* action) {
  if (error.code != heif_error_Ok) throw std::runtime_error(std::string(action) + ": " + error.message);
}

// One overload for each libheif type, so the same deleter serves every Owned pointer and the
// pointer's type picks the matching release call.
struct Deleters {
  void operator()(heif_context* context) const { heif_context_free(context); }
  void operator()(heif_encoder* encoder) const { heif_encoder_release(encoder); }
  void operator()(heif_image* image) const { heif_image_release(image); }
  void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
  void operator()(heif_encoding_options* options) const { heif_encoding_options_free(options); }
};
template <class T>
using Owned = std::unique_ptr<T, Deleters>;

Owned<heif_image> ToHeifImage(const HeifImage& source, bool alpha) {
  heif_image* made = nullptr;
  Check(heif_image_create(source.width, source.height, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &made),
        "create image");
  Owned<heif_image> image(made);
  Check(heif_image_add_plane(image.get(), heif_channel_interleaved, source.width, source.height, 8), "add plane");
  int stride = 0;
  std::uint8_t* plane = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
  const int channels = alpha ? 4 : 3;
  for (int y = 0; y < source.height; ++y) {
    for (int x = 0; x < source.width; ++x) {
      // Rows in the plane are stride bytes apart, which may be more than width * channels, while
      // the source is tightly packed at 4 bytes a pixel. With width 5, pixel (2, 1) is read from
      // byte (1 * 5 + 2) * 4 = 28. Copying 3 bytes instead of 4 drops the alpha.
      std::memcpy(plane + y * stride + x * channels, &source.rgba[(static_cast<std::size_t>(y) * source.width + x) * 4],
                  static_cast<std::size_t>(channels));
    }
  }
  return image;
}

}  // namespace

Bytes EncodeHeif(const std::vector<HeifImage>& images, const HeifOptions& options, std::size_t primary) {
  Owned<heif_context> context(heif_context_alloc());
  heif_encoder* found = nullptr;
  Check(heif_context_get_encoder_for_format(
            context.get(), options.codec == HeifCodec::Hevc ? heif_compression_HEVC : heif_compression_AV1, &found),
        "find encoder");
  Owned<heif_encoder> encoder(found);
  Check(heif_encoder_set_lossy_quality(encoder.get(), options.quality), "set quality");
  // The quick setting has a different name and value type for each codec, so the codec decides
  // which call is made.
  if (options.fast && options.codec == HeifCodec::Hevc) {
    Check(heif_encoder_set_parameter_string(encoder.get(), "preset", "ultrafast"), "set preset");
  } else if (options.fast) {
    Check(heif_encoder_set_parameter_integer(encoder.get(), "speed", 9), "set speed");
  }
  Owned<heif_encoding_options> encoding(heif_encoding_options_alloc());
  encoding->image_orientation = static_cast<heif_orientation>(options.orientation);
  std::vector<Owned<heif_image_handle>> handles;
  for (const HeifImage& source : images) {
    const Owned<heif_image> image = ToHeifImage(source, options.alpha);
    heif_image_handle* handle = nullptr;
    Check(heif_context_encode_image(context.get(), image.get(), encoder.get(), encoding.get(), &handle), "encode");
    // The vector owns the handle from here on; the raw pointer stays valid for the EXIF call
    // below, and the primary picture is chosen from these handles after the loop.
    handles.emplace_back(handle);
    if (!options.exif.empty()) {
      Check(heif_context_add_exif_metadata(context.get(), handle, options.exif.data(),
                                           static_cast<int>(options.exif.size())),
            "add EXIF");
    }
  }
  // An index past the last image, or an empty image list, makes at() throw std::out_of_range.
  Check(heif_context_set_primary_image(context.get(), handles.at(primary).get()), "set primary");
  Bytes out;
  // The lambda captures nothing so that it converts to the C callback; the output vector reaches
  // it as the user pointer passed to heif_context_write. It appends, so data arriving in several
  // pieces stays in order.
  heif_writer writer{1, [](heif_context*, const void* data, size_t size, void* user) {
                       auto& bytes = *static_cast<Bytes*>(user);
                       const auto* begin = static_cast<const std::uint8_t*>(data);
                       bytes.insert(bytes.end(), begin, begin + size);
                       return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
                     }};
  Check(heif_context_write(context.get(), &writer, &out), "write");
  return out;
}

}  // namespace dalvane::test
