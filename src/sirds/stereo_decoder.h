// Reading the separations back out of a single-image stereogram, knowing nothing of how it was
// drawn: at each pixel, the distance s at which the picture repeats itself, judged by colour
// equality over a small window. A point seen through the pixels x - s/2 and x - s/2 + s makes
// those two equal, and so do its neighbours of about the same depth; the window's share of equal
// pairs is near one at the point's own separation and at chance level elsewhere.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "sirds/pixel_grid.h"
#include "sirds/stereo_geometry.h"

namespace dotveil {

// A picture as colours that are equal exactly when the pixels look the same.
using ColourGrid = PixelGrid<std::uint64_t>;

// The separations tried, both included.
struct SeparationRange {
  int shortest = 0;
  int longest = 0;
};

// The separations a decoder of a picture drawn with this geometry tries: the near plane's to the
// far plane's, widened by a tenth of the far plane's (at least two pixels) on either side, so
// that a picture drawn with slightly other rounding or eye separation still decodes.
SeparationRange SearchRangeOf(const StereoGeometry& geometry);

struct DecoderWindow {
  int half_width_px = 4;
  // The window is as many rows high as it takes for its pairs, all equal, to be unlikely by
  // chance: pairs x -log2(chance) bits at least, from three rows up to the most. Few colours (black
  // and white dots) need more rows than many.
  int min_half_height_px = 1;
  int max_half_height_px = 3;
  double min_evidence_bits = 40.0;
  // Where the wide window finds nothing (a steep slope, whose separations change within it), a
  // window of 2 x fine_half_width_px + 1 columns and the same rows is tried, when its pairs carry
  // at least min_fine_evidence_bits; fewer colours than that allow, and it is not tried.
  int fine_half_width_px = 1;
  double min_fine_evidence_bits = 24.0;
  // A separation is found where the window's share of equal pairs lies at least this part of the
  // way from the chance level to one. Half way lets a point whose window straddles a step of one
  // pixel in separation keep either, while chance alone seldom gets there.
  double min_share_above_chance = 0.5;
};

// The share of pixel pairs at the separations of the range that are equal by chance: the median
// over the separations of each one's share of equal pairs in the picture (most separations of the
// range are no point's, so their share is chance alone). Near 1 / colours for random dots.
double ChanceOfEqualPairs(const ColourGrid& picture, SeparationRange range);

// The separation found at each pixel; 0 where none is.
using SeparationGrid = PixelGrid<std::int32_t>;

// The share of pixels, 0 to 1, where no separation is found.
double NoneFoundShare(const SeparationGrid& separations);

// The window's half height in rows for a picture of this chance level.
int HalfHeightFor(const DecoderWindow& window, double chance);
// Whether the fine window is tried, for a picture of this chance level and half height.
bool FineWindowTried(const DecoderWindow& window, double chance, int half_height_px);

// Told of each band of rows as soon as it is decoded, one band at a time: the grid holds the
// band's rows first_row .. end_row - 1 by then. False stops the decoding: the bands not yet begun
// are left 0.
using BandDecoded =
    std::function<bool(const SeparationGrid& separations, int first_row, int end_row)>;

// At each pixel x of each row, the separation s of the range whose pairs (x - s/2 + k,
// x - s/2 + k + s) over the window are most often equal, if that share reaches the window's
// minimum above the picture's chance level; on equal shares the shorter separation, the nearest
// repeat, wins. Rows are decoded on up to threads cores (0: all), bands of rows from the top
// down. Throws std::invalid_argument for a range that is empty or starts below 1.
SeparationGrid DecodeSeparations(const ColourGrid& picture, SeparationRange range,
                                 const DecoderWindow& window = {}, unsigned threads = 0,
                                 const BandDecoded& band_decoded = {});

}  // namespace dotveil
