// Reading a PNG's samples with libpng. libpng reports its errors by longjmp, so every call into
// it happens in the two functions that hold setjmp, whose frames keep only plain values; the
// buffers are made by the caller in between.
#include "pictures/png_picture.h"

#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <optional>
#include <string>

#include "files/input_error.h"
#include "pictures/file_stream.h"

namespace dotveil {

namespace {

constexpr std::size_t kErrorTextSize = 200;
constexpr std::size_t kSignatureBytes = 8;
// Signature, IHDR length and type, width and height: enough to see a picture of no pixels.
constexpr std::size_t kHeadBytes = 24;
constexpr std::size_t kWidthOffset = 16;
constexpr std::size_t kHeightOffset = 20;

struct PngReadState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::jmp_buf jump;
  std::array<char, kErrorTextSize> text{};
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngReadState*>(png_get_error_ptr(png));
  std::snprintf(state->text.data(), state->text.size(), "%s", message);
  std::longjmp(state->jump, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

struct PngLayout {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int colour_type = 0;
  int bit_depth = 0;
  int channels = 0;
  std::size_t row_bytes = 0;
  png_colorp palette = nullptr;
  int palette_entries = 0;
  int passes = 1;  // more than one for an interlaced picture
};

// Where each decoded row goes: the buffer to decode row y into (in every pass), and what to do
// with the row once its last pass is in. Plain pointers, as ReadRows holds setjmp.
struct RowTarget {
  png_bytep (*buffer_for)(void* context, png_uint_32 y);
  void (*finished)(void* context, png_uint_32 y);
  void* context;
};

// Reads the header and sets the transforms: samples below 8 bits one to a byte (values kept),
// interlaced pictures put together, nothing else changed.
bool ReadLayout(std::FILE* file, PngReadState& state, PngLayout& layout) {
  if (setjmp(state.jump)) return false;
  png_init_io(state.png, file);
  png_read_info(state.png, state.info);
  layout.width = png_get_image_width(state.png, state.info);
  layout.height = png_get_image_height(state.png, state.info);
  layout.colour_type = png_get_color_type(state.png, state.info);
  layout.bit_depth = png_get_bit_depth(state.png, state.info);
  if (!(png_get_PLTE(state.png, state.info, &layout.palette, &layout.palette_entries) &
        PNG_INFO_PLTE))
    layout.palette_entries = 0;
  if (layout.bit_depth < 8) png_set_packing(state.png);
  layout.passes = png_set_interlace_handling(state.png);
  png_read_update_info(state.png, state.info);
  layout.channels = png_get_channels(state.png, state.info);
  layout.row_bytes = png_get_rowbytes(state.png, state.info);
  return true;
}

// Every row of every pass, so that the whole file is checked as it is decoded.
bool ReadRows(PngReadState& state, int passes, png_uint_32 height, const RowTarget& target) {
  if (setjmp(state.jump)) return false;
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(state.png, target.buffer_for(target.context, y), nullptr);
      if (pass == passes - 1) target.finished(target.context, y);
    }
  png_read_end(state.png, nullptr);
  return true;
}

// Keeps the sampled pixels of the rows as they are decoded. A picture read in one pass needs
// one row at a time; an interlaced one fills its rows over several passes, so the rows a grid
// point falls on are each held whole until the last pass, and every other row goes to scratch.
// A whole picture read in one pass is decoded into its own rows; a picture handed over row by row
// keeps none.
class RowSampler {
 public:
  RowSampler(const PngLayout& layout, const PngSampling& sampling, PngPicture& picture,
             const PngRowReader* reader)
      : picture_(picture),
        interlaced_(layout.passes > 1),
        reader_(reader),
        in_place_(!reader && !interlaced_ &&
                  static_cast<png_uint_32>(sampling.width_px) == layout.width &&
                  static_cast<png_uint_32>(sampling.height_px) == layout.height),
        scratch_(in_place_ ? 0 : layout.row_bytes) {
    pixel_bytes_ = picture.row_bytes / static_cast<std::size_t>(sampling.width_px);
    source_columns_ = NearestSources(static_cast<int>(layout.width), sampling.width_px);
    for (const std::size_t row : NearestSources(static_cast<int>(layout.height), sampling.height_px)) {
      const auto source_row = static_cast<png_uint_32>(row);
      source_rows_.push_back(source_row);
      if (kept_rows_.empty() || kept_rows_.back() != source_row) kept_rows_.push_back(source_row);
    }
    if (interlaced_) held_.resize(kept_rows_.size());
  }

  // The bytes an interlaced picture holds at most while it is read.
  static std::size_t HeldBytes(const PngLayout& layout, const PngSampling& sampling) {
    if (layout.passes == 1) return layout.row_bytes;
    const std::size_t rows = std::min<std::size_t>(static_cast<std::size_t>(sampling.height_px),
                                                   layout.height);
    return rows * layout.row_bytes;
  }

  RowTarget Target() { return {BufferFor, Finished, this}; }

 private:
  // The place of row y among the kept rows, or -1.
  std::ptrdiff_t KeptIndex(png_uint_32 y) const {
    const auto at = std::lower_bound(kept_rows_.begin(), kept_rows_.end(), y);
    return at != kept_rows_.end() && *at == y ? at - kept_rows_.begin() : -1;
  }

  static png_bytep BufferFor(void* context, png_uint_32 y) {
    auto& self = *static_cast<RowSampler*>(context);
    if (self.in_place_) return self.GridRow(y);
    if (!self.interlaced_) return self.scratch_.data();
    const std::ptrdiff_t kept = self.KeptIndex(y);
    if (kept < 0) return self.scratch_.data();
    std::vector<std::uint8_t>& row = self.held_[static_cast<std::size_t>(kept)];
    if (row.empty()) row.resize(self.scratch_.size());
    return row.data();
  }

  static void Finished(void* context, png_uint_32 y) {
    auto& self = *static_cast<RowSampler*>(context);
    if (self.reader_)
      self.HandOver(y);
    else if (!self.in_place_)
      self.Keep(y);
  }

  void HandOver(png_uint_32 y) {
    // Every row is kept, as the whole picture is read.
    std::vector<std::uint8_t>& row =
        interlaced_ ? held_[static_cast<std::size_t>(KeptIndex(y))] : scratch_;
    reader_->row_whole(static_cast<int>(y), row.data());
    if (interlaced_) std::vector<std::uint8_t>().swap(row);
  }

  void Keep(png_uint_32 y) {
    const std::ptrdiff_t kept = KeptIndex(y);
    if (kept < 0) return;
    std::vector<std::uint8_t>& held =
        interlaced_ ? held_[static_cast<std::size_t>(kept)] : scratch_;
    const auto first = std::lower_bound(source_rows_.begin(), source_rows_.end(), y);
    for (auto at = first; at != source_rows_.end() && *at == y; ++at)
      CopySamples(held, static_cast<std::size_t>(at - source_rows_.begin()));
    if (interlaced_) std::vector<std::uint8_t>().swap(held);
  }

  // Grid row y, the rows above it made as they come: a file that stops short of its header's
  // claim has taken only the rows it held.
  std::uint8_t* GridRow(std::size_t y) {
    std::vector<std::uint8_t>& bytes = picture_.bytes;
    const std::size_t end = (y + 1) * picture_.row_bytes;
    if (bytes.size() < end) bytes.resize(end);
    return bytes.data() + y * picture_.row_bytes;
  }

  void CopySamples(const std::vector<std::uint8_t>& row, std::size_t grid_row) {
    std::uint8_t* out = GridRow(grid_row);
    if (pixel_bytes_ == 1) {  // grey or palette maps: one byte a pixel, picked out directly
      for (std::size_t x = 0; x < source_columns_.size(); ++x) out[x] = row[source_columns_[x]];
      return;
    }
    for (std::size_t x = 0; x < source_columns_.size(); ++x)
      std::copy_n(row.data() + source_columns_[x] * pixel_bytes_, pixel_bytes_,
                  out + x * pixel_bytes_);
  }

  PngPicture& picture_;
  bool interlaced_;
  const PngRowReader* reader_;
  bool in_place_;
  std::vector<std::uint8_t> scratch_;
  std::size_t pixel_bytes_ = 0;
  std::vector<std::size_t> source_columns_;
  std::vector<png_uint_32> source_rows_;  // the picture row of each grid row
  std::vector<png_uint_32> kept_rows_;    // the same without repeats
  std::vector<std::vector<std::uint8_t>> held_;
};

std::uint32_t BigEndian32(const std::array<std::uint8_t, kHeadBytes>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) << 24 |
         static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// The signature and the picture's size, before libpng sees the file.
void CheckHead(std::FILE* file) {
  std::array<std::uint8_t, kHeadBytes> head{};
  const std::size_t got = std::fread(head.data(), 1, head.size(), file);
  if (got == 0) throw InputError("the file is empty");
  if (got < kSignatureBytes || png_sig_cmp(head.data(), 0, kSignatureBytes) != 0)
    throw InputError("not a PNG file");
  if (got == kHeadBytes) {
    const std::uint32_t width = BigEndian32(head, kWidthOffset);
    const std::uint32_t height = BigEndian32(head, kHeightOffset);
    if (width == 0 || height == 0)
      throw InputError("the picture has no pixels (" + std::to_string(width) + " x " +
                       std::to_string(height) + ")");
  }
  std::rewind(file);
}

// Whether the file is long enough for the compressed rows its header claims (deflate makes at
// most kMostInflatedBytes bytes of each byte it is given): only then is the picture's memory
// taken at once rather than row by row as the rows come.
constexpr std::uintmax_t kMostInflatedBytes = 1032;

bool CouldHoldItsRows(std::FILE* file, const PngLayout& layout) {
  struct stat status {};
  if (fstat(fileno(file), &status) != 0) return false;
  const std::uintmax_t stored_row_bytes =
      (std::uintmax_t{layout.width} * static_cast<std::uintmax_t>(layout.channels) *
           static_cast<std::uintmax_t>(layout.bit_depth) +
       7) / 8 + 1;  // and the filter byte
  return static_cast<std::uintmax_t>(status.st_size) * kMostInflatedBytes >=
         stored_row_bytes * layout.height;
}

PngColours ColoursOf(int colour_type) {
  switch (colour_type) {
    case PNG_COLOR_TYPE_PALETTE:
      return PngColours::Palette;
    case PNG_COLOR_TYPE_GRAY:
      return PngColours::Grey;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return PngColours::GreyAlpha;
    case PNG_COLOR_TYPE_RGB:
      return PngColours::Rgb;
    default:
      return PngColours::RgbAlpha;
  }
}

PngPicture Decode(std::FILE* file, std::optional<PngSampling> sampling,
                  const PngRowReader* reader) {
  CheckHead(file);
  PngReadState state;
  state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
  if (state.png) state.info = png_create_info_struct(state.png);
  if (!state.info) {
    png_destroy_read_struct(&state.png, nullptr, nullptr);
    throw InputError("out of memory reading the PNG");
  }
  struct Release {
    PngReadState& state;
    ~Release() { png_destroy_read_struct(&state.png, &state.info, nullptr); }
  } release{state};

  PngLayout layout;
  if (!ReadLayout(file, state, layout))
    throw InputError(std::string("cannot read the PNG: ") + state.text.data());
  // The whole picture, unless only some of its pixels are asked for.
  const PngSampling grid = sampling.value_or(
      PngSampling{static_cast<int>(layout.width), static_cast<int>(layout.height)});
  const std::size_t pixel_bytes = layout.row_bytes / layout.width;
  const std::size_t grid_row_bytes = static_cast<std::size_t>(grid.width_px) * pixel_bytes;
  const std::size_t most_held = reader ? reader->most_held_bytes : kMaxPngPictureBytes;
  if (grid_row_bytes * static_cast<std::size_t>(grid.height_px) > kMaxPngPictureBytes ||
      RowSampler::HeldBytes(layout, grid) > most_held)
    throw InputError("the picture is too large (" + std::to_string(layout.width) + " x " +
                     std::to_string(layout.height) + " pixels)");

  PngPicture picture;
  picture.width_px = grid.width_px;
  picture.height_px = grid.height_px;
  picture.source_width_px = static_cast<int>(layout.width);
  picture.source_height_px = static_cast<int>(layout.height);
  picture.colours = ColoursOf(layout.colour_type);
  picture.bit_depth = layout.bit_depth;
  picture.channels = layout.channels;
  picture.row_bytes = grid_row_bytes;
  for (int i = 0; i < layout.palette_entries; ++i)
    picture.palette.push_back(
        {layout.palette[i].red, layout.palette[i].green, layout.palette[i].blue});
  if (reader)
    reader->layout_known(picture);
  else if (CouldHoldItsRows(file, layout))
    picture.bytes.reserve(grid_row_bytes * static_cast<std::size_t>(grid.height_px));
  RowSampler sampler(layout, grid, picture, reader);
  if (!ReadRows(state, layout.passes, layout.height, sampler.Target()))
    throw InputError(std::string("cannot read the PNG: ") + state.text.data());
  return picture;
}

// The file opened and decoded, whole or sampled.
PngPicture ReadPng(const std::filesystem::path& path, std::optional<PngSampling> sampling,
                   const PngRowReader* reader = nullptr) {
  const FileStream stream = StreamOf(OpenInputFile(path));
  std::FILE* file = stream.get();
  return Decode(file, sampling, reader);
}

}  // namespace

std::vector<std::size_t> NearestSources(int from, int to) {
  std::vector<std::size_t> sources;
  sources.reserve(static_cast<std::size_t>(to));
  for (int i = 0; i < to; ++i)
    sources.push_back(static_cast<std::size_t>(static_cast<std::uint64_t>(i) *
                                               static_cast<std::uint64_t>(from) /
                                               static_cast<std::uint64_t>(to)));
  return sources;
}

PngPicture ReadPngPicture(const std::filesystem::path& path) {
  return ReadPng(path, std::nullopt);
}

PngPicture ReadPngPicture(const std::filesystem::path& path, const PngSampling& sampling) {
  return ReadPng(path, sampling);
}

PngPicture ReadPngPictureRows(const std::filesystem::path& path, const PngRowReader& reader) {
  return ReadPng(path, std::nullopt, &reader);
}

}  // namespace dotveil
