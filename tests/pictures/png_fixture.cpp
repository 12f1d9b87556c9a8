/*
 * Turns rules that give each sample into PNG and JPEG files on disk or PCX bytes in memory, so a
 * test knows the value a reader should find at each pixel. A PNG goes from its layout through row
 * packing to libpng, a JPEG from its levels straight to TurboJPEG. When an encoder refuses a
 * picture, its handles are released first and a std::runtime_error is thrown after that. The
 * functions share no state and may be called in any order.
 */
#include "pictures/png_fixture.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace dotveil::testing {

namespace {

// Samples per pixel. Grey and palette pictures both take the default, since a palette pixel is a
// single index.
int ChannelsOf(int colour_type) {
  switch (colour_type) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return 4;
    default:
      return 1;
  }
}

// The packed rows of the picture as PNG stores them, samples below 8 bits high bits first.
std::vector<std::vector<png_byte>> PackedRows(const PngLayout& layout) {
  const int channels = ChannelsOf(layout.colour_type);
  // A row's bits are rounded up to whole bytes: 5 grey pixels of 2 bits make 10 bits and take 2
  // bytes. The rows must start as zeros because samples below 8 bits are ORed in.
  const std::size_t bits = static_cast<std::size_t>(layout.width_px) * channels * layout.bit_depth;
  std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(layout.height_px),
                                          std::vector<png_byte>((bits + 7) / 8, 0));
  for (int y = 0; y < layout.height_px; ++y)
    for (int x = 0; x < layout.width_px; ++x)
      for (int c = 0; c < channels; ++c) {
        const unsigned value = static_cast<unsigned>(layout.sample(x, y, c));
        const std::size_t index = static_cast<std::size_t>(x) * channels + c;
        std::vector<png_byte>& row = rows[static_cast<std::size_t>(y)];
        if (layout.bit_depth == 16) {
          // PNG keeps 16-bit samples high byte first, whatever the byte order of the machine.
          row[2 * index] = static_cast<png_byte>(value >> 8);
          row[2 * index + 1] = static_cast<png_byte>(value);
        } else if (layout.bit_depth == 8) {
          row[index] = static_cast<png_byte>(value);
        } else {
          const std::size_t bit = index * layout.bit_depth;
          // At 2 bits, sample 1 starts at bit 2 and is shifted left by 8 - 2 - 2 = 4. The value is
          // not masked, so one too large for the bit depth would spill into the sample before it.
          const int shift = 8 - layout.bit_depth - static_cast<int>(bit % 8);
          row[bit / 8] = static_cast<png_byte>(row[bit / 8] | value << shift);
        }
      }
  return rows;
}

bool WriteStream(std::FILE* file, const PngLayout& layout, std::vector<png_bytep>& rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, which runs no destructors on the way. The row
  // vectors and the file therefore belong to the caller, and this function holds plain data only.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width_px),
               static_cast<png_uint_32>(layout.height_px), layout.bit_depth, layout.colour_type,
               layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[256];
  if (layout.colour_type == PNG_COLOR_TYPE_PALETTE) {
    for (int i = 0; i < 256; ++i)
      palette[i] = png_color{static_cast<png_byte>(255 - i), static_cast<png_byte>(i),
                             static_cast<png_byte>(i / 2)};
    // A palette may not be longer than the bit depth can index: 256 entries at 4 bits are cut to
    // 16. Red and green alone make each entry's colour unique.
    png_set_PLTE(png, info, palette, std::min(layout.palette_entries, 1 << layout.bit_depth));
  }
  png_write_info(png, info);
  // Takes complete rows for Adam7 as well; libpng picks out the pixels of each pass.
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

void WritePng(const std::filesystem::path& path, const PngLayout& layout) {
  std::vector<std::vector<png_byte>> packed = PackedRows(layout);
  std::vector<png_bytep> rows;
  // The pointers look into packed, whose rows must not be resized or freed before WriteStream
  // returns.
  for (auto& row : packed) rows.push_back(row.data());
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path.string());
  const bool written = WriteStream(file, layout, rows);
  // Closed before the result is checked, so that the throw below leaves no file open.
  std::fclose(file);
  if (!written) throw std::runtime_error("libpng refused " + path.string());
}

void WriteGreyJpeg(const std::filesystem::path& path, int width_px, int height_px,
                   const std::function<int(int x, int y)>& grey) {
  constexpr int kQuality = 95;
  std::vector<unsigned char> samples;
  for (int y = 0; y < height_px; ++y)
    for (int x = 0; x < width_px; ++x) samples.push_back(static_cast<unsigned char>(grey(x, y)));
  tjhandle encoder = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  // The null buffer makes TurboJPEG allocate the output, which is why tjFree follows on both
  // outcomes. The pitch equals the width because the rows have no padding.
  const int failed = tjCompress2(encoder, samples.data(), width_px, width_px, height_px, TJPF_GRAY,
                                 &jpeg, &size, TJSAMP_GRAY, kQuality, 0);
  if (!failed) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(jpeg), static_cast<std::streamsize>(size));
  }
  tjFree(jpeg);
  tjDestroy(encoder);
  if (failed) throw std::runtime_error("cannot write the JPEG " + path.string());
}

// Half an ellipsoid around (160, 100), with radii of 70 columns and 60 rows. At (195, 100) dx is
// 0.5 and r2 0.25, so the depth is 15 x 0.866, rounded to 13. From r2 = 1 outwards it is 0, which
// also keeps the square root off negative numbers.
int DomeDepth(int x, int y) {
  const double dx = (x - 160) / 70.0;
  const double dy = (y - 100) / 60.0;
  const double r2 = dx * dx + dy * dy;
  return r2 >= 1.0 ? 0 : static_cast<int>(std::lround(15.0 * std::sqrt(1.0 - r2)));
}

DepthPicture DomePicture() {
  DepthPicture picture;
  for (int y = 0; y < kPictureRows; ++y)
    for (int x = 0; x < kPlaneColumns; ++x)
      picture.at(x, y) = static_cast<std::int16_t>(DomeDepth(x, y));
  return picture;
}

std::vector<std::uint8_t> PcxHeader(int width_px, int height_px, int bits_per_pixel, int planes) {
  std::vector<std::uint8_t> header(128, 0);
  // Words are stored low byte first: 319 becomes 3F 01.
  const auto put_word = [&header](std::size_t at, int word) {
    header[at] = static_cast<std::uint8_t>(word & 0xFF);
    header[at + 1] = static_cast<std::uint8_t>(word >> 8);
  };
  header[0] = 10;  // the PCX maker's mark, then version 5 and run coding
  header[1] = 5;
  header[2] = 1;
  header[3] = static_cast<std::uint8_t>(bits_per_pixel);
  // PCX holds the last column and row rather than the size, so 320 x 200 is stored as 319 and 199.
  put_word(8, width_px - 1);
  put_word(10, height_px - 1);
  header[65] = static_cast<std::uint8_t>(planes);
  put_word(66, (width_px * bits_per_pixel + 7) / 8);
  return header;
}

// In a PCX body a byte of 192 or more announces a run, so only smaller values can stand for
// themselves as written here.
std::vector<std::uint8_t> PcxOf(const std::function<int(int x, int y)>& value) {
  std::vector<std::uint8_t> bytes = PcxHeader(kPlaneColumns, kPictureRows, 8, 1);
  for (int y = 0; y < kPictureRows; ++y)
    for (int x = 0; x < kPlaneColumns; ++x) bytes.push_back(static_cast<std::uint8_t>(value(x, y)));
  return bytes;
}

std::vector<std::string> FolderListing(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // directory_iterator promises no order; sorting lets a test compare the list with a fixed one.
  // Subfolders are named too, but not entered.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace dotveil::testing
