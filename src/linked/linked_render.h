// One stereogram drawn by the linked method: the depth field scaled to the picture's size, the
// pattern (or the texture) drawn at that size for the free pixels, the rows linked and coloured
// on as many threads as the picture is worth, and, when asked, the guide band added above it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "classic/classic_picture.h"
#include "device/screen_types.h"
#include "sirds/depth_field.h"
#include "sirds/linked_drawing.h"
#include "sirds/picture_size.h"
#include "sirds/rgb_picture.h"
#include "sirds/stereo_geometry.h"

namespace dotveil {

// The most pixels a picture is drawn with, oversampled pixels counted one by one: about 400 MB
// of working memory.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 25;
// The longest side a picture is drawn with.
inline constexpr int kMaxPictureSidePx = 16384;

struct LinkedSettings {
  StereoGeometry geometry;
  double dpi = kDefaultDpi;         // the geometry's, kept in the picture's file
  std::optional<PictureSize> size;  // none: the input's own size
  std::uint64_t seed = 0;           // of the pattern and the random palette
  std::optional<RgbPicture> texture;
  bool guides = false;
  // Each pixel drawn as this many pixels side by side and their colours averaged (true colour),
  // so depth steps finer than a pixel show; 1 keeps every pixel a pattern colour.
  int oversampling = 1;
  // Rows that wrap round, so that the picture joins itself side by side; geometry then has a
  // background separation that divides the width (TileableSettings).
  bool tileable = false;
  // Each dot of the pattern, or pixel of the texture, drawn as this many pixels square; the
  // links stay per pixel.
  int magnification = 1;
};

// The settings a picture of this width is drawn with: for a tileable picture, the geometry
// reduced to one whose background separation divides the width (see tileable_geometry.h).
// Throws InputError when none does.
LinkedSettings TileableSettings(const LinkedSettings& settings, int width_px);
// "NAME: tileable at a background separation of 120 pixels, --eyesep 2.4 at --dpi 100": the
// geometry a tileable picture was drawn with, as --check takes it.
std::string DescribeTileable(const std::string& input, const LinkedSettings& drawn);

// The part of a texture that pictures of this size use: less as much as its pixels are magnified.
PictureSize TextureWindow(const PictureSize& picture, int magnification);

// The two guide marks: squares of kGuideMarkSizePx, FarSeparation() apart, centred on the
// picture, in a band kGuideBandHeightPx high above it.
inline constexpr int kGuideBandHeightPx = 40;
inline constexpr int kGuideMarkSizePx = 10;
// Where a palette picture keeps the band's and the marks' colours, after the pattern's 16.
inline constexpr std::uint8_t kGuideBandColour = 16;
inline constexpr std::uint8_t kGuideMarkColour = 17;

// Indexed (pixels and palette) or, with a texture or oversampling, true colour.
struct LinkedPicture {
  int width_px = 0;
  int height_px = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<Rgb6> palette;
  std::optional<RgbPicture> true_colour;
};

// The frames of an animation drawn one after the other: the pixels of the frame before as drawn
// (pattern colour numbers, or true colours with a texture; oversampled pixels one by one), and
// how a row of the new frame is coloured from its links and the same row of the frame before.
// Without a colouring, or before the first frame, every frame takes fresh colours.
struct FrameBefore {
  template <class Pixel>
  using Colouring = std::function<void(std::span<const int> same, std::span<const Pixel> before,
                                       std::span<Pixel> row)>;
  Colouring<std::uint8_t> colour_numbers;
  Colouring<Rgb8> true_colours;
  std::vector<std::uint8_t> drawn_numbers;
  std::vector<Rgb8> drawn_colours;
};

// The picture of a field at the given size; palette_of names the pattern's colours (ignored
// with a texture). With before, the frame's rows are coloured from the frame before, which then
// becomes this one. Throws InputError when the picture is too narrow for the geometry.
LinkedPicture RenderLinkedPicture(const DepthField& field, const PictureSize& size,
                                  const LinkedSettings& settings, const RenderSettings& pattern,
                                  FrameBefore* before = nullptr);

// Throws InputError when a picture of this size cannot be drawn with these settings: too narrow
// for the geometry, or too large.
void CheckLinkedPictureSize(const PictureSize& size, const LinkedSettings& settings);

// Whether the pattern is drawn as the linked drawing's own dots of 256 colours: the dots with no
// palette asked for.
bool DrawsWideDots(const RenderSettings& pattern);
// The colours of the pattern's colour numbers: those of the wide dots, or ChosenPatternPalette.
std::vector<Rgb6> LinkedPatternPalette(const RenderSettings& pattern, std::uint64_t seed);

// The fresh colours of a picture of the pattern's colour numbers, each pattern pixel drawn
// `factor` pixels wide, and the pattern magnified: each of its dots magnification x magnification
// pixels.
FreshRow<std::uint8_t> FreshPatternRows(const RenderSettings& pattern, std::uint64_t seed,
                                        const PictureSize& size, int factor, int magnification = 1);

// The guide band of a palette picture, width_px wide, its marks `separation` apart.
std::vector<std::uint8_t> GuideBandColours(int width_px, int separation);
// The pattern's palette with the band's and the marks' colours after it (in place of two of the
// wide dots' colours, which fill the palette).
void AddGuideColours(std::vector<Rgb6>& palette);

}  // namespace dotveil
