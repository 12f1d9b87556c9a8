// Reading a JPEG's grey samples with libjpeg's scanline interface. libjpeg reports its errors by
// longjmp, so every call into it happens in the two functions that hold setjmp, whose frames
// keep only plain values; the row buffer is made by the caller in between.
#include "pictures/jpeg_depth_map.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// jpeglib.h leaves the C library's types to the file that includes it.
#include <jpeglib.h>

#include "files/input_error.h"
#include "pictures/file_stream.h"

namespace dotveil {

namespace {

// A progressive file of absurdly many scans is refused rather than decoded for ever.
constexpr int kMostScans = 500;

struct JpegReadState {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  jpeg_progress_mgr progress{};
  std::jmp_buf jump;
  std::array<char, JMSG_LENGTH_MAX> text{};
};

JpegReadState& StateOf(j_common_ptr info) {
  return *reinterpret_cast<JpegReadState*>(reinterpret_cast<char*>(info) -
                                           offsetof(JpegReadState, info));
}

[[noreturn]] void OnJpegError(j_common_ptr info) {
  JpegReadState& state = StateOf(info);
  (*info->err->format_message)(info, state.text.data());
  std::longjmp(state.jump, 1);
}

// A warning (corrupt data, a file that ends early) fails the reading as an error does: the
// picture would otherwise be drawn from samples the file does not hold.
void OnJpegMessage(j_common_ptr info, int level) {
  if (level < 0) OnJpegError(info);
}

void OnJpegProgress(j_common_ptr info) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->progressive_mode && decompress->input_scan_number > kMostScans) {
    JpegReadState& state = StateOf(info);
    std::snprintf(state.text.data(), state.text.size(),
                  "Progressive JPEG image has more than %d scans", kMostScans);
    std::longjmp(state.jump, 1);
  }
}

bool CreateDecompress(JpegReadState& state) {
  if (setjmp(state.jump)) return false;
  jpeg_create_decompress(&state.info);
  return true;
}

// Reads the header and asks for grey samples, decoded exactly (the slow integer transform).
bool ReadHeader(std::FILE* file, JpegReadState& state, bool colour) {
  if (setjmp(state.jump)) return false;
  jpeg_stdio_src(&state.info, file);
  jpeg_read_header(&state.info, TRUE);
  state.info.out_color_space = colour ? JCS_RGB : JCS_GRAYSCALE;
  state.info.dct_method = JDCT_ISLOW;
  jpeg_calc_output_dimensions(&state.info);
  return true;
}

// What a progressive picture holds of its coefficients while it is decoded.
std::size_t CoefficientBytes(const jpeg_decompress_struct& info) {
  std::size_t bytes = 0;
  for (int i = 0; i < info.num_components; ++i)
    bytes += static_cast<std::size_t>(info.comp_info[i].width_in_blocks) *
             info.comp_info[i].height_in_blocks * DCTSIZE2 * sizeof(JCOEF);
  return bytes;
}

// Each decoded row handed to row_whole(context, y, samples). Plain pointers, as this holds setjmp.
struct RowTarget {
  void (*row_whole)(void* context, int y, const std::uint8_t* samples);
  void* context;
};

bool ReadRows(JpegReadState& state, std::uint8_t* row, const RowTarget& target) {
  if (setjmp(state.jump)) return false;
  jpeg_start_decompress(&state.info);
  JSAMPROW rows[1] = {row};
  while (state.info.output_scanline < state.info.output_height) {
    const auto y = static_cast<int>(state.info.output_scanline);
    if (jpeg_read_scanlines(&state.info, rows, 1) != 1) continue;
    target.row_whole(target.context, y, row);
  }
  jpeg_finish_decompress(&state.info);
  return true;
}

file_io::UniqueFd OpenJpegFile(const std::filesystem::path& path) {
  file_io::UniqueFd fd = OpenInputFile(path);
  struct stat status {};
  if (fstat(fd.get(), &status) != 0)
    throw InputError(std::string("cannot be read: ") + std::strerror(errno));
  const auto size = static_cast<std::uintmax_t>(status.st_size);
  if (size == 0) throw InputError("the file is empty");
  if (size > kMaxJpegFileBytes) throw InputError("the file is too large for a JPEG depth map");
  return fd;
}

// The file decoded, its layout handed to layout_known and each row to the target.
template <class LayoutKnown>
void DecodeJpeg(const std::filesystem::path& path, LayoutKnown layout_known,
                const RowTarget& target, bool colour = false) {
  const FileStream stream = StreamOf(OpenJpegFile(path));
  std::FILE* file = stream.get();

  JpegReadState state;
  state.info.err = jpeg_std_error(&state.errors);
  state.errors.error_exit = OnJpegError;
  state.errors.emit_message = OnJpegMessage;
  const auto fail = [&state] {
    return InputError(std::string("cannot read the JPEG: ") + state.text.data());
  };
  if (!CreateDecompress(state)) throw fail();
  struct Release {
    JpegReadState& state;
    ~Release() { jpeg_destroy_decompress(&state.info); }
  } release{state};
  state.progress.progress_monitor = OnJpegProgress;
  state.info.progress = &state.progress;

  if (!ReadHeader(file, state, colour)) throw fail();
  const int width = static_cast<int>(state.info.output_width);
  const int height = static_cast<int>(state.info.output_height);
  if (width <= 0 || height <= 0) throw InputError("the picture has no pixels");
  const auto too_large = [&] {
    return InputError("the picture is too large (" + std::to_string(width) + " x " +
                      std::to_string(height) + " pixels)");
  };
  if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > kMaxPngPictureBytes)
    throw too_large();
  if (jpeg_has_multiple_scans(&state.info) &&
      CoefficientBytes(state.info) > kMaxJpegCoefficientBytes)
    throw too_large();

  PngPicture layout;
  layout.width_px = layout.source_width_px = width;
  layout.height_px = layout.source_height_px = height;
  layout.colours = colour ? PngColours::Rgb : PngColours::Grey;
  layout.bit_depth = 8;
  layout.channels = colour ? 3 : 1;
  layout.row_bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(layout.channels);
  layout_known(layout);
  std::vector<std::uint8_t> row(layout.row_bytes);
  if (!ReadRows(state, row.data(), target)) throw fail();
}

// Every row of the file handed over, grey or in colour.
PngPicture ReadJpegRows(const std::filesystem::path& path, const PngRowReader& reader,
                        bool colour) {
  PngPicture picture;
  const RowTarget target{[](void* context, int y, const std::uint8_t* samples) {
                           static_cast<const PngRowReader*>(context)->row_whole(y, samples);
                         },
                         const_cast<PngRowReader*>(&reader)};
  DecodeJpeg(
      path,
      [&](const PngPicture& layout) {
        picture = layout;
        reader.layout_known(layout);
      },
      target, colour);
  return picture;
}

}  // namespace

PngPicture ReadJpegGreyRows(const std::filesystem::path& path, const PngRowReader& reader) {
  return ReadJpegRows(path, reader, false);
}

PngPicture ReadJpegRgbRows(const std::filesystem::path& path, const PngRowReader& reader) {
  return ReadJpegRows(path, reader, true);
}

PngPicture ReadJpegGreyPicture(const std::filesystem::path& path, const PngSampling& sampling) {
  struct Sampled {
    PngPicture picture;
    std::vector<std::size_t> columns;  // the file's column of each grid column
    std::vector<int> rows;             // the file's row of each grid row
    std::size_t next_row = 0;
  } sampled;
  const RowTarget target{
      [](void* context, int y, const std::uint8_t* samples) {
        auto& self = *static_cast<Sampled*>(context);
        PngPicture& picture = self.picture;
        for (; self.next_row < self.rows.size() && self.rows[self.next_row] == y; ++self.next_row) {
          picture.bytes.resize((self.next_row + 1) * picture.row_bytes);
          std::uint8_t* out = picture.bytes.data() + self.next_row * picture.row_bytes;
          for (std::size_t x = 0; x < self.columns.size(); ++x) out[x] = samples[self.columns[x]];
        }
      },
      &sampled};
  DecodeJpeg(
      path,
      [&](const PngPicture& layout) {
        sampled.picture = layout;
        sampled.picture.width_px = sampling.width_px;
        sampled.picture.height_px = sampling.height_px;
        sampled.picture.row_bytes = static_cast<std::size_t>(sampling.width_px);
        for (const std::size_t x : NearestSources(layout.width_px, sampling.width_px))
          sampled.columns.push_back(x);
        for (const std::size_t y : NearestSources(layout.height_px, sampling.height_px))
          sampled.rows.push_back(static_cast<int>(y));
      },
      target);
  return std::move(sampled.picture);
}

}  // namespace dotveil
