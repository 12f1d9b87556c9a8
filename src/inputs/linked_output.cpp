/*
 * Chooses the PNG's form by whether the picture carries true colour; when it does, its colour
 * numbers and palette are left out of the file.
 */
#include "inputs/linked_output.h"

#include "device/frame.h"
#include "pictures/frame_png.h"
#include "pictures/rgb_png.h"

namespace dotveil {

void WriteLinkedPicture(const LinkedPicture& picture, const std::filesystem::path& path,
                        double dpi) {
  if (picture.true_colour) {
    WriteRgbPng(*picture.true_colour, path, dpi);
    return;
  }
  WriteFramePng(Frame{picture.width_px, picture.height_px, picture.pixels, picture.palette}, path,
                dpi);
}

}  // namespace dotveil
