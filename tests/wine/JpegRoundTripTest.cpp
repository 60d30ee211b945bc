// Encodes pictures in memory and decodes them again with the cross-built
// libjpeg-turbo: proves the static library, its SIMD code and the
// setjmp/longjmp error path all work in a Windows program.
#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

// Makes a JPEG in memory from a function that gives each pixel's colour, decodes it and measures
// how far the result strays from that same function. Encode feeds Decode, which leaves the libjpeg
// calls to DecodeInto and returns a Decoded with either pixels or an error text. Decoding errors
// travel from TrapError by longjmp back into DecodeInto, so bad input becomes a failed result
// instead of ending the program.
struct Rgb {
  uint8_t r, g, b;
};
using PixelFn = std::function<Rgb(int x, int y)>;

// mgr must stay the first member: libjpeg only knows a pointer to it, and TrapError casts that
// pointer back to the whole ErrorTrap.
struct ErrorTrap {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  std::string message;
};

// libjpeg requires that error_exit does not return. The text is formatted and stored first,
// because the jump abandons this frame.
void TrapError(j_common_ptr cinfo) {
  auto* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  trap->message = text;
  std::longjmp(trap->jump, 1);
}

// Uses libjpeg's standard error handler, so a fatal error while encoding ends the whole process;
// only decoding is trapped.
std::vector<uint8_t> Encode(int width, int height, const PixelFn& pixel) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  // Given a null buffer, libjpeg allocates and grows one itself. out and outSize are final only
  // after jpeg_finish_compress, and the buffer is then ours to free.
  jpeg_mem_dest(&cinfo, &out, &outSize);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = static_cast<int>(cinfo.next_scanline);
    for (int x = 0; x < width; ++x) {
      const Rgb c = pixel(x, y);
      row[x * 3] = c.r;
      row[x * 3 + 1] = c.g;
      row[x * 3 + 2] = c.b;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<uint8_t> bytes(out, out + outSize);
  std::free(out);
  return bytes;
}

struct Decoded {
  bool ok = false;
  int width = 0;
  int height = 0;
  long warnings = 0;
  std::string error;
  std::vector<uint8_t> rgb;

  Rgb At(int x, int y) const {
    // Rows are packed without padding: in a picture 17 wide, pixel (2, 1) starts at byte (17 + 2)
    // * 3 = 57.
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// Kept free of C++ objects with destructors between setjmp and longjmp.
bool DecodeInto(const std::vector<uint8_t>& bytes, Decoded& result) {
  jpeg_decompress_struct cinfo{};
  ErrorTrap trap{};
  cinfo.err = jpeg_std_error(&trap.mgr);
  trap.mgr.error_exit = TrapError;
  trap.mgr.output_message = [](j_common_ptr) {};  // warnings are counted, not printed
  // Set before jpeg_create_decompress, since any call from there on may raise an error. cinfo was
  // zeroed above, so destroying it works even if creation failed early.
  if (setjmp(trap.jump)) {
    result.error = trap.message;
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  // The bytes are read in place, so they must outlive the decoding. A length of zero already
  // raises an error here.
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  result.width = static_cast<int>(cinfo.output_width);
  result.height = static_cast<int>(cinfo.output_height);
  const size_t stride = static_cast<size_t>(result.width) * 3;
  result.rgb.resize(stride * result.height);
  while (cinfo.output_scanline < cinfo.output_height) {
    // Each row is decoded straight into its place in the result; jpeg_read_scanlines advances
    // output_scanline, which ends the loop.
    JSAMPROW rows[1] = {result.rgb.data() + stride * cinfo.output_scanline};
    jpeg_read_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_decompress(&cinfo);
  result.warnings = trap.mgr.num_warnings;
  jpeg_destroy_decompress(&cinfo);
  return true;
}

Decoded Decode(const std::vector<uint8_t>& bytes) {
  Decoded result;
  result.ok = DecodeInto(bytes, result);
  return result;
}

// The largest difference in any single channel, not a sum or an average: wanting 200, 40, 90 and
// getting 201, 37, 90 gives 3. The loops take their size from the decoded picture, so the caller
// checks that size separately.
int MaxDifference(const Decoded& picture, const PixelFn& pixel) {
  int worst = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const Rgb want = pixel(x, y);
      const Rgb got = picture.At(x, y);
      worst = std::max({worst, std::abs(want.r - got.r), std::abs(want.g - got.g),
                        std::abs(want.b - got.b)});
    }
  }
  return worst;
}

struct RoundTripCase {
  const char* name;
  int width;
  int height;
  PixelFn pixel;
  int tolerance;
};

// GoogleTest finds this overload by name and prints the case with it in place of the raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* out) {
  *out << c.name << " " << c.width << "x" << c.height;
}

class JpegRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(JpegRoundTrip, DecodesWhatWasEncoded) {
  const RoundTripCase& c = GetParam();
  const Decoded picture = Decode(Encode(c.width, c.height, c.pixel));
  ASSERT_TRUE(picture.ok) << picture.error;
  EXPECT_EQ(picture.width, c.width);
  EXPECT_EQ(picture.height, c.height);
  EXPECT_EQ(picture.warnings, 0);
  EXPECT_LE(MaxDifference(picture, c.pixel), c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, JpegRoundTrip,
    testing::Values(
        RoundTripCase{"SinglePixel", 1, 1, [](int, int) { return Rgb{200, 40, 90}; }, 4},
        // Not a multiple of the 16x16 block the chroma is sampled in.
        RoundTripCase{"OddSizeRed", 17, 9, [](int, int) { return Rgb{255, 0, 0}; }, 4},
        RoundTripCase{"ScreenSizeGradient", 1024, 768,
                      [](int x, int y) {
                        // Spans the full range without overflow: x = 1023 gives 255, and so does y
                        // = 767.
                        return Rgb{static_cast<uint8_t>(x / 4), static_cast<uint8_t>(y / 3),
                                   128};
                      },
                      8},
        // Grey blocks on MCU boundaries keep the colour edges out of the chroma.
        RoundTripCase{"AlignedGreyBlocks", 64, 48,
                      [](int x, int y) {
                        // A checkerboard of 16-pixel squares: (0, 0) gives 20, (16, 0) gives 230
                        // and (16, 16) gives 20 again.
                        const uint8_t v = ((x / 16 + y / 16) % 2) ? 230 : 20;
                        return Rgb{v, v, v};
                      },
                      8}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

TEST(JpegErrors, NotAJpegIsReportedThroughTheErrorHandler) {
  const Decoded picture = Decode({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'i', 'n', 'e'});
  EXPECT_FALSE(picture.ok);
  EXPECT_NE(picture.error.find("Not a JPEG file"), std::string::npos) << picture.error;
}

TEST(JpegErrors, EmptyInputIsAnError) {
  const Decoded picture = Decode({});
  EXPECT_FALSE(picture.ok);
  EXPECT_FALSE(picture.error.empty());
}

// Half the bytes still hold the headers, so the size is known. When the data runs out, libjpeg's
// memory source warns and supplies an end marker instead of failing, so the decoding succeeds.
// Only the first row, 320 * 3 = 960 bytes, is compared, wrapped in a Decoded of height 1.
TEST(JpegErrors, CutOffPictureDecodesWithAWarning) {
  const PixelFn blue = [](int, int) { return Rgb{0, 0, 255}; };
  std::vector<uint8_t> bytes = Encode(320, 240, blue);
  bytes.resize(bytes.size() / 2);
  const Decoded picture = Decode(bytes);
  ASSERT_TRUE(picture.ok) << picture.error;
  EXPECT_EQ(picture.width, 320);
  EXPECT_GT(picture.warnings, 0);
  // The top rows arrived before the cut.
  EXPECT_LE(MaxDifference(Decoded{true, 320, 1, 0, {}, {picture.rgb.begin(),
                                                        picture.rgb.begin() + 320 * 3}},
                          blue),
            4);
}

}  // namespace
