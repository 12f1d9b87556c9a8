// Reading a PNG's samples with libpng. libpng reports its errors by longjmp, so every call into
// it happens in the two functions that hold setjmp, whose frames keep only plain values; the
// buffers are made by the caller in between.
#include "hosts/batch/png_picture.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <string>

#include "hosts/batch/input_error.h"

namespace dotveil {

namespace {

constexpr std::size_t kErrorTextSize = 200;
constexpr std::size_t kSignatureBytes = 8;
// Signature, IHDR length and type, width and height: enough to see a picture of no pixels.
constexpr std::size_t kHeadBytes = 24;
constexpr std::size_t kWidthOffset = 16;
constexpr std::size_t kHeightOffset = 20;

// Shared by the decoding functions and the error callback. libpng keeps a pointer to it, so it
// must stay at one address while png exists. The text lies here so that it outlives the jump out
// of a failed call.
struct PngReadState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::jmp_buf jump;
  std::array<char, kErrorTextSize> text{};
};

// libpng does not expect its error handler to return, hence the jump to whichever setjmp was made
// last. The message is copied first and cut to 199 characters and the terminator.
void OnPngError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngReadState*>(png_get_error_ptr(png));
  std::snprintf(state->text.data(), state->text.size(), "%s", message);
  std::longjmp(state->jump, 1);
}

// Replaces libpng's own handler, which would print to stderr; a warning does not stop the
// decoding.
void OnPngWarning(png_structp, png_const_charp) {}

// Filled in by ReadLayout but owned by its caller, so the values survive its return. The palette
// pointer refers to memory of the info struct and is valid only until that is destroyed.
struct PngLayout {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int colour_type = 0;
  int bit_depth = 0;
  int channels = 0;
  std::size_t row_bytes = 0;
  png_colorp palette = nullptr;
  int palette_entries = 0;
};

// Reads the header and sets the transforms: samples below 8 bits one to a byte (values kept),
// interlaced pictures put together, nothing else changed.
bool ReadLayout(std::FILE* file, PngReadState& state, PngLayout& layout) {
  // An error in any libpng call below lands here a second time, with a nonzero value. The jump
  // runs no destructors, so no object that needs one may be made in this function.
  if (setjmp(state.jump)) return false;
  png_init_io(state.png, file);
  png_read_info(state.png, state.info);
  layout.width = png_get_image_width(state.png, state.info);
  layout.height = png_get_image_height(state.png, state.info);
  layout.colour_type = png_get_color_type(state.png, state.info);
  // Taken before the transforms are applied: after packing, libpng would report 8 for a 4-bit
  // picture, and the range of its values would be lost.
  layout.bit_depth = png_get_bit_depth(state.png, state.info);
  // Without a palette chunk the call returns 0; a count of zero then makes Decode copy no colours.
  if (!(png_get_PLTE(state.png, state.info, &layout.palette, &layout.palette_entries) &
        PNG_INFO_PLTE))
    layout.palette_entries = 0;
  if (layout.bit_depth < 8) png_set_packing(state.png);
  png_set_interlace_handling(state.png);
  png_read_update_info(state.png, state.info);
  layout.channels = png_get_channels(state.png, state.info);
  // Right only after png_read_update_info. Ten 1-bit grey pixels take 2 bytes in the file but 10
  // once unpacked, and the buffers are sized by this number.
  layout.row_bytes = png_get_rowbytes(state.png, state.info);
  return true;
}

// Needs one pointer for each row, each to row_bytes of space. The setjmp is made anew because the
// one in ReadLayout ended when that function returned.
bool ReadRows(PngReadState& state, png_bytepp rows) {
  if (setjmp(state.jump)) return false;
  png_read_image(state.png, rows);
  // Reads on to the end of the file's chunks, so an error raised after the last row fails the
  // picture too.
  png_read_end(state.png, nullptr);
  return true;
}

// The bytes are widened before the shift, since a top byte of 128 or more shifted by 24 would not
// fit in an int. Bytes 0, 0, 1, 2 give 258.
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
  // A file with a good signature but fewer than 24 bytes goes on to libpng, which reports the
  // fault itself.
  if (got == kHeadBytes) {
    const std::uint32_t width = BigEndian32(head, kWidthOffset);
    const std::uint32_t height = BigEndian32(head, kHeightOffset);
    if (width == 0 || height == 0)
      throw InputError("the picture has no pixels (" + std::to_string(width) + " x " +
                       std::to_string(height) + ")");
  }
  // libpng reads the signature again, so it must start from the first byte.
  std::rewind(file);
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

PngPicture Decode(std::FILE* file) {
  CheckHead(file);
  PngReadState state;
  state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
  if (state.png) state.info = png_create_info_struct(state.png);
  // One test covers both failures, as info stays null when png could not be made. Destroying a
  // null png does nothing.
  if (!state.info) {
    png_destroy_read_struct(&state.png, nullptr, nullptr);
    throw InputError("out of memory reading the PNG");
  }
  // Declared after state, so it runs before state goes, on a throw as well as on return.
  struct Release {
    PngReadState& state;
    ~Release() { png_destroy_read_struct(&state.png, &state.info, nullptr); }
  } release{state};

  PngLayout layout;
  if (!ReadLayout(file, state, layout))
    throw InputError(std::string("cannot read the PNG: ") + state.text.data());
  // Counts decoded bytes, not pixels, before the buffer is made: 1000 x 1000 pixels of 16-bit RGB
  // are 6,000,000.
  if (layout.row_bytes * layout.height > kMaxPngPictureBytes)
    throw InputError("the picture is too large (" + std::to_string(layout.width) + " x " +
                     std::to_string(layout.height) + " pixels)");

  PngPicture picture;
  picture.width_px = static_cast<int>(layout.width);
  picture.height_px = static_cast<int>(layout.height);
  picture.colours = ColoursOf(layout.colour_type);
  picture.bit_depth = layout.bit_depth;
  picture.channels = layout.channels;
  picture.row_bytes = layout.row_bytes;
  for (int i = 0; i < layout.palette_entries; ++i)
    picture.palette.push_back(
        {layout.palette[i].red, layout.palette[i].green, layout.palette[i].blue});
  picture.bytes.resize(layout.row_bytes * layout.height);
  // The pointers lead into picture.bytes, which must not be resized from here until the rows are
  // read. With 300 bytes a row, row 2 starts at byte 600.
  std::vector<png_bytep> rows(layout.height);
  for (png_uint_32 y = 0; y < layout.height; ++y)
    rows[y] = picture.bytes.data() + static_cast<std::size_t>(y) * layout.row_bytes;
  if (!ReadRows(state, rows.data()))
    throw InputError(std::string("cannot read the PNG: ") + state.text.data());
  return picture;
}

}  // namespace

PngPicture ReadPngPicture(const std::filesystem::path& path) {
  file_io::UniqueFd fd = OpenInputFile(path);
  std::FILE* file = fdopen(fd.get(), "rb");
  if (!file) throw InputError("cannot be opened");
  // From here the stream owns the descriptor and fclose closes it; keeping it in fd as well would
  // close it twice. Had fdopen failed, fd would still hold it.
  fd.Release();
  struct Close {
    std::FILE* file;
    ~Close() { std::fclose(file); }
  } close{file};
  return Decode(file);
}

}  // namespace dotveil
