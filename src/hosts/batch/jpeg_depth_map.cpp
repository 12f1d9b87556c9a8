/*
 * Loads a JPEG file whole into memory and decodes it with TurboJPEG to one grey byte a pixel, laid
 * out as a PngPicture. The file's size is checked before its buffer is made, and the header's
 * dimensions before the picture's buffer is made. Device and decoder failures leave as InputError.
 */
#include "hosts/batch/jpeg_depth_map.h"

#include <turbojpeg.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "device/device_error.h"
#include "hosts/batch/input_error.h"

namespace dotveil {

namespace {

// Read through the one descriptor that was checked to be a regular file.
std::vector<unsigned char> ReadWholeFile(const std::filesystem::path& path) {
  const file_io::UniqueFd fd = OpenInputFile(path);
  struct stat status {};
  if (fstat(fd.get(), &status) != 0)
    throw InputError(std::string("cannot be read: ") + std::strerror(errno));
  const auto size = static_cast<std::uintmax_t>(status.st_size);
  if (size == 0) throw InputError("the file is empty");
  // Tested before the buffer is allocated. A file of exactly the limit, 67,108,864 bytes, is still
  // accepted.
  if (size > kMaxJpegFileBytes) throw InputError("the file is too large for a JPEG depth map");
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  try {
    // A count below the size seen by fstat means the file shrank in between, and the rest of the
    // buffer would be zeros.
    if (file_io::ReadAtOffset(fd.get(), std::as_writable_bytes(std::span(bytes)), 0) != size)
      throw InputError("cannot be read: it ended early");
  } catch (const DeviceError& failure) {
    throw InputError(DescribeFileError("the file", failure.number()));
  }
  return bytes;
}

}  // namespace

PngPicture ReadJpegGreyPicture(const std::filesystem::path& path) {
  std::vector<unsigned char> bytes = ReadWholeFile(path);
  tjhandle decoder = tjInitDecompress();
  if (!decoder) throw InputError("out of memory reading the JPEG");
  // Destroys the decoder on every way out, the throws below included.
  struct Release {
    tjhandle handle;
    ~Release() { tjDestroy(handle); }
  } release{decoder};
  // The error text belongs to the decoder, so it is copied into a string while the handle still
  // exists.
  const auto fail = [&] {
    return InputError(std::string("cannot read the JPEG: ") + tjGetErrorStr2(decoder));
  };
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  if (tjDecompressHeader3(decoder, bytes.data(), static_cast<unsigned long>(bytes.size()), &width,
                          &height, &subsampling, &colourspace) != 0)
    throw fail();
  // Must come before the casts below, which would turn a negative size into a huge one.
  if (width <= 0 || height <= 0) throw InputError("the picture has no pixels");
  // Each side is widened before multiplying, so the product is not formed in int. A 4000 x 3000
  // picture needs 12,000,000 bytes, one a pixel.
  const std::size_t samples = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (samples > kMaxPngPictureBytes)
    throw InputError("the picture is too large (" + std::to_string(width) + " x " +
                     std::to_string(height) + " pixels)");
  PngPicture picture;
  picture.width_px = width;
  picture.height_px = height;
  picture.colours = PngColours::Grey;
  picture.bit_depth = 8;
  picture.channels = 1;
  // Rows follow each other without padding; this must equal the pitch given to tjDecompress2,
  // which is width too.
  picture.row_bytes = static_cast<std::size_t>(width);
  picture.bytes.resize(samples);
  // A progressive file of absurdly many scans is refused rather than decoded for ever.
  if (tjDecompress2(decoder, bytes.data(), static_cast<unsigned long>(bytes.size()),
                    picture.bytes.data(), width, width, height, TJPF_GRAY,
                    TJFLAG_ACCURATEDCT | TJFLAG_LIMITSCANS) != 0)
    throw fail();
  return picture;
}

}  // namespace dotveil
