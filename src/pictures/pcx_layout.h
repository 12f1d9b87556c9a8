// What a PCX picture holds, from its header, next to what the import draws of it. The import
// reads every PCX picture as 320 x 200 pixels of one byte each, run values above 15 cut to 15,
// whatever its header says (that stays so: it is the interactive program's import). A picture of
// another size or layout is drawn all the same, garbled or in part; this says so, and what part.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dotveil {

struct PcxLayout {
  // From the header: the picture window's size, and the layout of its pixel data.
  int width_px = 0;
  int height_px = 0;
  int bits_per_pixel = 0;
  int planes = 0;
  int bytes_per_line = 0;
  // From decoding as the import decodes: the picture rows its 200 screen rows take their bytes
  // from (rows 1 to rows_drawn), pixels of runs whose values above 15 were drawn as 15, and
  // single-byte pixels of 16 to 191, drawn as those values (depths beyond 15).
  int rows_drawn = 0;
  std::int64_t clipped_run_pixels = 0;
  std::int64_t high_single_pixels = 0;

  // A 320 x 200 picture of one byte per pixel: the import draws all of it, in its place.
  bool LaidOutAsTheImportReadsIt() const;
  // And all its values are depths 0..15.
  bool AsTheImportReadsIt() const;
};

// nullopt for a file shorter than the 128-byte header.
std::optional<PcxLayout> ReadPcxLayout(std::span<const std::uint8_t> file);
// The same for a file open for reading, read from its start where it lies (the descriptor's
// offset is left as it is); nullopt also when it cannot be read.
std::optional<PcxLayout> ReadPcxLayoutOfFile(int fd);

// The lines that say what was found and what is drawn, for standard error; none for a picture
// the import reads as it is.
std::vector<std::string> DescribePcxLayout(const PcxLayout& layout);

// "rows 1 to 100 of the 640 x 480 picture": the part of the picture that was drawn.
std::string DrawnPartOf(const PcxLayout& layout);

}  // namespace dotveil
