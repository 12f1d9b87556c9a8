/*
 * Turns the decoded rows of a PNG or JPEG map into depths from 0 to 1 and feeds them to one row
 * scaler for each size wanted. LoadScaledMapFields gives ReadMapRows the callbacks of a
 * ScaledMapRows: the layout comes first and fixes the sizes and buffers, then each row passes
 * through PngDepthRows into the scalers, and the finished fields are moved out at the end.
 * MapSizeOf starts the same reading but leaves it by an exception as soon as the layout is known.
 */
#include "pictures/map_depth_fields.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "files/input_error.h"
#include "pictures/jpeg_depth_map.h"
#include "pictures/png_depth_map.h"
#include "pictures/png_picture.h"

namespace dotveil {

namespace {

// Palette colours are divided by this and not by the largest sample, which in a palette picture
// bounds the indices and says nothing of the colours.
constexpr double kLargestLevel = 255.0;

double Luminance(double red, double green, double blue) {
  return kRedLuminance * red + kGreenLuminance * green + kBlueLuminance * blue;
}

}  // namespace

PngDepthRows::PngDepthRows(const PngPicture& layout) : layout_(layout) {
  // Deeper samples get no table, and Read divides each of them instead. For 8 bits the table holds
  // level / 255, so level 51 gives 0.2.
  if (layout_.bit_depth > kTableBits) return;
  const double largest = layout_.MaxSample();
  for (int level = 0; level <= layout_.MaxSample(); ++level)
    depth_of_level_[static_cast<std::size_t>(level)] = level / largest;
}

void PngDepthRows::Read(const std::uint8_t* samples, std::span<double> depths) const {
  const double largest = layout_.MaxSample();
  const int width = static_cast<int>(depths.size());
  switch (layout_.colours) {
    case PngColours::Grey:
    case PngColours::GreyAlpha:
      if (layout_.bit_depth <= kTableBits) {
        for (int x = 0; x < width; ++x)
          depths[static_cast<std::size_t>(x)] =
              depth_of_level_[static_cast<std::size_t>(layout_.SampleInRow(samples, x, 0))];
        return;
      }
      for (int x = 0; x < width; ++x)
        depths[static_cast<std::size_t>(x)] = layout_.SampleInRow(samples, x, 0) / largest;
      return;
    case PngColours::Rgb:
    case PngColours::RgbAlpha:
      for (int x = 0; x < width; ++x) {
        // The weighted sum is taken in the samples' own scale and divided once; the clamp below
        // keeps rounding from carrying white past 1.
        const double depth =
            Luminance(layout_.SampleInRow(samples, x, 0), layout_.SampleInRow(samples, x, 1),
                      layout_.SampleInRow(samples, x, 2)) /
            largest;
        depths[static_cast<std::size_t>(x)] = std::clamp(depth, 0.0, 1.0);
      }
      return;
    case PngColours::Palette:
      for (int x = 0; x < width; ++x) {
        const auto index = static_cast<std::size_t>(layout_.SampleInRow(samples, x, 0));
        // An index past the palette's end has no colour: black, the far plane.
        double depth = 0.0;
        if (index < layout_.palette.size()) {
          const auto& colour = layout_.palette[index];
          depth = Luminance(colour[0], colour[1], colour[2]) / kLargestLevel;
        }
        depths[static_cast<std::size_t>(x)] = std::clamp(depth, 0.0, 1.0);
      }
      return;
  }
}

namespace {

// A map's rows, read and scaled to each of the sizes wanted as they come.
class ScaledMapRows {
 public:
  explicit ScaledMapRows(const FieldSizesFor& sizes_for) : sizes_for_(sizes_for) {}

  // The callbacks hold this object's address, so it must stay in place until the reading is over.
  PngRowReader Reader() {
    return {[this](const PngPicture& layout) { Start(layout); },
            [this](int y, const std::uint8_t* samples) { TakeRow(y, samples); },
            kMaxHeldInterlacedBytes};
  }

  std::vector<DepthField> Fields() && {
    std::vector<DepthField> fields;
    for (RowScaledDepthField& scaled : scaled_) fields.push_back(std::move(scaled).Scaled());
    return fields;
  }

 private:
  void Start(const PngPicture& layout) {
    // PngDepthRows keeps a reference to the layout it is given, so rows_ is bound to this member
    // and not to the argument, and the copy has to come first.
    layout_ = layout;
    for (const PictureSize& size : sizes_for_(PictureSize{layout.width_px, layout.height_px}))
      scaled_.emplace_back(layout.width_px, layout.height_px, size.width_px, size.height_px);
    rows_.emplace(layout_);
    // Read takes the number of pixels from the length of this buffer, so it must be exactly one
    // row wide.
    depths_.resize(static_cast<std::size_t>(layout.width_px));
  }

  void TakeRow(int y, const std::uint8_t* samples) {
    rows_->Read(samples, depths_);
    for (RowScaledDepthField& scaled : scaled_) scaled.TakeRow(y, depths_);
  }

  const FieldSizesFor& sizes_for_;
  PngPicture layout_;
  std::optional<PngDepthRows> rows_;  // reads layout_, once it is known
  std::vector<double> depths_;
  std::vector<RowScaledDepthField> scaled_;
};

// Thrown by a header's reader to stop before the rows.
struct HeaderRead {
  PictureSize size;
};

}  // namespace

PngPicture ReadMapRows(const std::filesystem::path& path, MapFormat format,
                       const PngRowReader& reader) {
  return format == MapFormat::Png ? ReadPngPictureRows(path, reader)
                                  : ReadJpegGreyRows(path, reader);
}

std::vector<DepthField> LoadScaledMapFields(const std::filesystem::path& path, MapFormat format,
                                            const FieldSizesFor& sizes_for) {
  ScaledMapRows map(sizes_for);
  ReadMapRows(path, format, map.Reader());
  return std::move(map).Fields();
}

std::optional<PictureSize> MapSizeOf(const std::filesystem::path& path, MapFormat format) {
  const PngRowReader header{[](const PngPicture& layout) {
                              throw HeaderRead{{layout.width_px, layout.height_px}};
                            },
                            [](int, const std::uint8_t*) {}};
  // HeaderRead unwinds through the decoder, whose destructors release the file and its state on
  // the way. An InputError ends in nullopt below; any other exception goes on to the caller.
  try {
    ReadMapRows(path, format, header);
  } catch (const HeaderRead& read) {
    return read.size;
  } catch (const InputError&) {
  }
  return std::nullopt;
}

}  // namespace dotveil
