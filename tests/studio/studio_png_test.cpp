// The studio's saved PNG: the picture's pixels, read back by libpng, and its dots per inch in
// the resolution chunk.
#include "hosts/studio/studio_png.h"

#include <gtest/gtest.h>
#include <png.h>

namespace dotveil {
namespace {

TEST(StudioPng, HoldsThePixelsAndTheResolution) {
  // Six pixels for 3 by 2. Red climbs in steps of 40, green falls from 255 and blue counts the
  // pixels, so swapped channels or rows would not compare equal.
  StudioPicture picture{3, 2, {}, {}};
  for (int i = 0; i < 6; ++i)
    picture.rgba.insert(picture.rgba.end(),
                        {static_cast<std::uint8_t>(i * 40), static_cast<std::uint8_t>(255 - i),
                         static_cast<std::uint8_t>(i), 255});
  for (const double dpi : {72.0, 100.0, 300.0}) {
    const std::vector<std::uint8_t> file = EncodeStudioPng(picture, dpi);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()));
    // The format is set between the two read calls: PNG_IMAGE_SIZE depends on it, giving 3 * 2 * 4
    // = 24 bytes here.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> read(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr)) << image.message;
    EXPECT_EQ(read, picture.rgba);

    // The chunk, checked by libpng's full reader (which checks its CRC too).
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    struct Source {
      const std::vector<std::uint8_t>& bytes;
      std::size_t at = 0;
    } source{file};
    // A lambda without captures converts to libpng's plain function pointer, so the read position
    // travels through the io pointer. png_error does not return, so a short file never reaches the
    // copy.
    png_set_read_fn(png, &source, [](png_structp p, png_bytep out, png_size_t n) {
      auto& s = *static_cast<Source*>(png_get_io_ptr(p));
      if (s.at + n > s.bytes.size()) png_error(p, "short");
      std::copy_n(s.bytes.begin() + static_cast<std::ptrdiff_t>(s.at), n, out);
      s.at += n;
    });
    png_read_info(png, info);
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    ASSERT_TRUE(png_get_pHYs(png, info, &x, &y, &unit));
    EXPECT_EQ(x, PixelsPerMetre(dpi));
    EXPECT_EQ(y, PixelsPerMetre(dpi));
    EXPECT_EQ(unit, PNG_RESOLUTION_METER);
    png_destroy_read_struct(&png, &info, nullptr);
  }
  // 100 / 0.0254 is 3937.008, stored as a whole number.
  EXPECT_EQ(PixelsPerMetre(100.0), 3937u);
}

}  // namespace
}  // namespace dotveil
