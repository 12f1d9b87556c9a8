// PNG files written by the tests themselves, with libpng, in any colour type, bit depth and
// interlacing, from a rule giving each sample; grey JPEG files, with libjpeg-turbo; and small
// depth pictures and PCX files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "depth/depth_picture.h"

namespace dotveil::testing {

struct PngLayout {
  int width_px = 320;
  int height_px = 200;
  int colour_type = 0;  // PNG_COLOR_TYPE_*
  int bit_depth = 8;
  bool interlaced = false;
  int palette_entries = 256;  // for palette pictures
  // The value of channel c of pixel (x, y), within the bit depth.
  std::function<int(int x, int y, int c)> sample;
};

void WritePng(const std::filesystem::path& path, const PngLayout& layout);
// A grey JPEG of width x height, at quality 95, of the levels grey(x, y) gives (0 to 255).
void WriteGreyJpeg(const std::filesystem::path& path, int width_px, int height_px,
                   const std::function<int(int x, int y)>& grey);

// A dome of depth up to 15 in the middle of the 320 x 200 picture, 0 around it.
int DomeDepth(int x, int y);
DepthPicture DomePicture();

// The 128-byte header of a PCX picture of this size and layout (one byte per pixel for 8 bits).
std::vector<std::uint8_t> PcxHeader(int width_px, int height_px, int bits_per_pixel, int planes);
// A PCX file of a 320 x 200 picture of one byte per pixel: its header and each pixel value as a
// single byte (values 0 to 191).
std::vector<std::uint8_t> PcxOf(const std::function<int(int x, int y)>& value);

// The files in a folder, by name.
std::vector<std::string> FolderListing(const std::filesystem::path& folder);

}  // namespace dotveil::testing
