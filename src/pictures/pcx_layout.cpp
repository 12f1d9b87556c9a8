/*
 * Works out what a PCX file's header claims and what the import's decoding takes from its data,
 * and puts the difference into words. ReadPcxLayoutOfFile fetches the file's start and passes it
 * to ReadPcxLayout, which reads the header fields and then runs DecodePcxPixels only to count,
 * keeping no picture. DescribePcxLayout turns those counts into lines of text, and the two
 * predicates on PcxLayout tell whether there is anything to report.
 */
#include "pictures/pcx_layout.h"

#include <algorithm>

#include "depth/depth_picture.h"
#include "depth/pcx_reader.h"
#include "device/device_error.h"
#include "device/file_io.h"

namespace dotveil {

namespace {

// Header fields, as byte offsets.
constexpr std::size_t kBitsPerPixelAt = 3;
constexpr std::size_t kWindowAt = 4;  // xmin, ymin, xmax, ymax: 16-bit words, low byte first
constexpr std::size_t kPlanesAt = 65;
constexpr std::size_t kBytesPerLineAt = 66;
// The most bytes the import's decoding can read: two for each of the 320 x 200 pixels.
constexpr std::size_t kMostDecodedBytes = 2 * kPlaneColumns * kPictureRows;

// The shift binds tighter than the or: bytes 0x40 and 0x01 give 64 + 256 = 320. The caller makes
// sure that at + 1 lies within the file.
int WordAt(std::span<const std::uint8_t> file, std::size_t at) {
  return file[at] | file[at + 1] << 8;
}

std::string Plural(std::int64_t count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

bool PcxLayout::LaidOutAsTheImportReadsIt() const {
  return width_px == kPlaneColumns && height_px == kPictureRows && bits_per_pixel == 8 &&
         planes == 1;
}

bool PcxLayout::AsTheImportReadsIt() const {
  return LaidOutAsTheImportReadsIt() && clipped_run_pixels == 0 && high_single_pixels == 0;
}

std::optional<PcxLayout> ReadPcxLayout(std::span<const std::uint8_t> file) {
  // This one check covers the fixed offsets read below, the last of which is byte 67.
  if (file.size() < static_cast<std::size_t>(kPcxHeaderBytes)) return std::nullopt;
  PcxLayout layout;
  layout.bits_per_pixel = file[kBitsPerPixelAt];
  // Both window corners are inclusive, hence the 1: xmin 0 and xmax 319 make 320 columns. Corners
  // in reverse order can give zero or a negative size.
  layout.width_px = WordAt(file, kWindowAt + 4) - WordAt(file, kWindowAt) + 1;
  layout.height_px = WordAt(file, kWindowAt + 6) - WordAt(file, kWindowAt + 2) + 1;
  layout.planes = file[kPlanesAt];
  layout.bytes_per_line = WordAt(file, kBytesPerLineAt);

  std::size_t next = static_cast<std::size_t>(kPcxHeaderBytes);
  std::int64_t pixel_bytes = 0;  // the picture's own bytes taken, cut runs included
  // Past the end the decoder is fed zeros, and next still advances, so that next > file.size()
  // marks data the file does not hold.
  DecodePcxPixels([&] { return next < file.size() ? file[next++] : (++next, 0); },
                  [&](int, int, int count, int drawn, int value, bool is_run) {
                    // A run whose value byte is missing is left out too, as reading it has already
                    // moved next past the end.
                    if (next <= file.size()) pixel_bytes += count;
                    if (value > kHighestPcxRunValue) {
                      if (is_run)
                        layout.clipped_run_pixels += drawn;
                      else
                        layout.high_single_pixels += 1;
                    }
                  });
  const std::int64_t row_bytes = std::int64_t{layout.bytes_per_line} * layout.planes;
  // Rounded up, so a row begun counts as drawn: 64000 bytes at 640 a row give 100 rows, and one
  // byte more gives 101. Without the test a header with no planes or no bytes per line would
  // divide by zero; rows_drawn then stays 0.
  if (row_bytes > 0 && layout.height_px > 0)
    layout.rows_drawn = static_cast<int>(
        std::min<std::int64_t>(layout.height_px, (pixel_bytes + row_bytes - 1) / row_bytes));
  return layout;
}

std::optional<PcxLayout> ReadPcxLayoutOfFile(int fd) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kPcxHeaderBytes) + kMostDecodedBytes);
  try {
    // Cut to the bytes really read, so that a short file ends where its data does and not in the
    // buffer's zeros.
    bytes.resize(file_io::ReadAtOffset(fd, std::as_writable_bytes(std::span(bytes)), 0));
  } catch (const DeviceError&) {
    return std::nullopt;
  }
  return ReadPcxLayout(bytes);
}

std::string DrawnPartOf(const PcxLayout& layout) {
  return "rows 1 to " + std::to_string(layout.rows_drawn) + " of the " +
         std::to_string(layout.width_px) + " x " + std::to_string(layout.height_px) + " picture";
}

std::vector<std::string> DescribePcxLayout(const PcxLayout& layout) {
  std::vector<std::string> lines;
  if (!layout.LaidOutAsTheImportReadsIt())
    lines.push_back("a " + std::to_string(layout.width_px) + " x " +
                    std::to_string(layout.height_px) + " PCX picture of " +
                    Plural(layout.bits_per_pixel, "bit", "bits") + " per pixel in " +
                    Plural(layout.planes, "plane", "planes") +
                    "; the import reads every PCX "
                    "picture as 320 x 200 pixels of one byte each, so what is drawn comes from " +
                    DrawnPartOf(layout) + ", garbled where its layout differs");
  if (layout.clipped_run_pixels > 0)
    lines.push_back(Plural(layout.clipped_run_pixels, "pixel", "pixels") +
                    " of values above 15 (in runs) are drawn as 15");
  if (layout.high_single_pixels > 0)
    lines.push_back(Plural(layout.high_single_pixels, "pixel", "pixels") +
                    " of values 16 to 191 (single bytes) are drawn as those values, depths "
                    "beyond 15");
  // Must come last, as it depends on whether any line above was added.
  if (!lines.empty())
    lines.push_back(
        "for a grey depth map, give it as a PNG instead: its grey levels are scaled to the "
        "depths 0 to 15");
  return lines;
}

}  // namespace dotveil
