// A PNG or JPEG depth map read at full precision into depth fields (0 far, 1 near), scaled to
// the sizes wanted row by row as it is decoded, so that it is never held whole:
// - PNG: grey of any bit depth as grey / largest grey (white near, alpha ignored); red, green
//   and blue as their luminance; a palette picture as its colours' luminance.
// - JPEG: grey (colour pictures as their luminance) / 255.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "pictures/png_picture.h"
#include "sirds/depth_field.h"
#include "sirds/picture_size.h"

namespace dotveil {

// The two formats of a depth map, each read by its own reader behind one call.
enum class MapFormat { Png, Jpeg };

// The map's rows as they are decoded, handed to reader (a JPEG map as grey, 8 bits). Throws
// InputError as ReadPngPictureRows does.
PngPicture ReadMapRows(const std::filesystem::path& path, MapFormat format,
                       const PngRowReader& reader);

// The sizes the fields of a map are wanted at, given the map's own size. Called once the map's
// header is read, before its rows: it may throw to refuse the input.
using FieldSizesFor = std::function<std::vector<PictureSize>(const PictureSize& own)>;

// The map's field scaled to each of the sizes wanted, in their order, as ScaleDepthField scales
// it; the memory taken is that of the fields made. Throws InputError when the map cannot be read.
std::vector<DepthField> LoadScaledMapFields(const std::filesystem::path& path, MapFormat format,
                                            const FieldSizesFor& sizes_for);

// The map's own size, from its header alone; none when the header cannot be read.
std::optional<PictureSize> MapSizeOf(const std::filesystem::path& path, MapFormat format);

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
