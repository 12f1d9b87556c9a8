/*
 * Reads a photo and a depth map, makes the left and right views from them and writes one file in
 * the form asked for. The photo is read first because the map is scaled to its size. A failed read
 * is thrown on with the file's name put before the reason.
 */
#include "motion/stereo_output.h"

#include <utility>
#include <vector>

#include "files/input_error.h"
#include "inputs/depth_field_input.h"
#include "motion/animation_file.h"
#include "pictures/rgb_png.h"
#include "pictures/texture_input.h"

namespace dotveil {

namespace {

RgbPicture PictureOfFrame(const RgbFrame& frame) {
  return {frame.width_px, frame.height_px, frame.values};
}

}  // namespace

void WriteStereoViews(const std::filesystem::path& map, const std::filesystem::path& picture,
                      StereoOutput output_kind, const StereoGeometry& geometry, bool swapped,
                      const FrameSinkOptions& sink, const std::filesystem::path& output) {
  RgbFrame photo;
  try {
    RgbPicture read = ReadTexture(picture);
    photo.width_px = read.width_px;
    photo.height_px = read.height_px;
    photo.values = std::move(read.pixels);
  } catch (const InputError& failure) {
    throw InputError(picture.string() + ": " + failure.what());
  }
  const PictureSize size{photo.width_px, photo.height_px};
  DepthField depth;
  try {
    // The callback ignores the map's own size and asks for the photo's alone, so depth and photo
    // match pixel for pixel.
    depth = std::move(LoadScaledDepthFields(map, KindOfDepthInput(map), [size](const PictureSize&) {
                        return std::vector<PictureSize>{size};
                      }).front());
  } catch (const InputError& failure) {
    throw InputError(map.string() + ": " + failure.what());
  }
  StereoPair views = MakeStereoViews(photo, depth, geometry);
  // Swapped before the form is chosen, so it acts on all three; side by side keeps kLeftViewLeft
  // and simply finds the right eye's view in views.left.
  if (swapped) std::swap(views.left, views.right);
  switch (output_kind) {
    case StereoOutput::kSideBySide:
      WriteRgbPng(PictureOfFrame(SideBySide(views, SideBySideOrder::kLeftViewLeft)), output);
      return;
    case StereoOutput::kAnaglyph:
      WriteRgbPng(PictureOfFrame(Anaglyph(views)), output);
      return;
    case StereoOutput::kWiggle: {
      AnimationFile file(output, AnimationFormatFor(output), sink);
      AddWiggle(file, views, 1);
      file.Finish();
      return;
    }
  }
}

}  // namespace dotveil
