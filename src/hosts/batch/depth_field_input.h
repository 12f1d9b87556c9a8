// The depth inputs of the linked drawing, read at full precision into a depth field (0 far,
// 1 near):
// - NAME.png: grey of any bit depth as grey / largest grey (white near, alpha ignored); red,
//   green and blue as their luminance; a palette picture as its colours' luminance. The map's
//   own size.
// - NAME.jpg or NAME.jpeg: grey (colour pictures as their luminance) / 255, the map's own size.
// - NAME.RDS and NAME.PCX: the depth picture of 320 x 200 levels as the classic drawing reads
//   it, level / 15 (levels above 15 taken as 15), so a raised shape stays raised; picture row
//   100, which the planes do not keep, takes the depth of row 101 as the classic drawing does.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

#include "hosts/batch/linked_render.h"
#include "hosts/batch/png_picture.h"
#include "sirds/depth_field.h"

namespace dotveil {

// The size a picture of an RDS or PCX input, or of hidden text, is drawn at by default.
inline constexpr int kDefaultLinkedWidthPx = 640;
inline constexpr int kDefaultLinkedHeightPx = 480;

struct LinkedDepthInput {
  DepthField field;
  // Whether the field comes from a map whose own size is the picture's default size; otherwise
  // the default is kDefaultLinkedWidthPx x kDefaultLinkedHeightPx.
  bool has_own_size = false;
};

// Throws InputError with the reason when the input cannot be read.
LinkedDepthInput LoadLinkedDepthInput(const std::filesystem::path& path);

// The sizes the field of an input is wanted at, given the input's picture size by default (a
// map's own size, otherwise kDefaultLinkedWidthPx x kDefaultLinkedHeightPx). Called once the
// map's header is read, before its rows: it may throw to refuse the input.
using FieldSizesFor = std::function<std::vector<PictureSize>(const PictureSize& own)>;

// The input's field scaled to each of the sizes wanted, in their order, as ScaleDepthField
// scales it. A PNG or JPEG map is scaled row by row as it is decoded, so it is never held whole:
// the memory taken is that of the fields made. Throws InputError as LoadLinkedDepthInput does.
std::vector<DepthField> LoadScaledDepthFields(const std::filesystem::path& path,
                                              const FieldSizesFor& sizes_for);

// The input's picture size by default, from its header alone; the default size when the header
// cannot be read (the input fails when it is drawn).
PictureSize OwnPictureSizeOf(const std::filesystem::path& path);

// The depths of a PNG map's rows, read as above. Made once for the map's layout (every field
// but the samples; its palette is the map's): a grey map of 8 bits and fewer reads its depths
// from a table of its levels, worked out here. Rows may be read on several threads at once.
class PngDepthRows {
 public:
  explicit PngDepthRows(const PngPicture& layout);

  // One row's samples, laid out as the picture's, into depths of the picture's width.
  void Read(const std::uint8_t* samples, std::span<double> depths) const;

 private:
  static constexpr int kTableBits = 8;

  const PngPicture& layout_;
  std::array<double, std::size_t{1} << kTableBits> depth_of_level_{};
};

}  // namespace dotveil
