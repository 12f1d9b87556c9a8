/*
 * Writes a finished linked picture as a PNG: from its RGB pixels when it has them, otherwise as a
 * palette frame.
 */
#include "hosts/batch/linked_output.h"

#include "device/frame.h"
#include "hosts/common/frame_png.h"
#include "hosts/common/rgb_png.h"

namespace dotveil {

static_assert(sizeof(Rgb8) == 3, "a row of Rgb8 is a row of RGB bytes");

void WriteLinkedPicture(const LinkedPicture& picture, const std::filesystem::path& path) {
  if (picture.true_colour) {
    const RgbPicture& rgb = *picture.true_colour;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(rgb.pixels.data());
    // The length is in bytes, not pixels: 10 pixels make a span of 30.
    WriteRgbPng(rgb.width_px, rgb.height_px, std::span(bytes, rgb.pixels.size() * sizeof(Rgb8)),
                path);
    return;
  }
  WriteFramePng(Frame{picture.width_px, picture.height_px, picture.pixels, picture.palette}, path);
}

}  // namespace dotveil
