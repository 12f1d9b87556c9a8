// Decodes the run-coded pixel bytes of a PCX depth picture onto the 320 x 200 screen. The file
// is read in large chunks rather than a byte per device call: a file of megabytes of empty runs
// must still be got through quickly, and every byte read counts.
#include "depth/pcx_reader.h"

#include <cstdint>
#include <string>

#include "depth/data_set_files.h"
#include "depth/data_set_loader.h"

namespace dotveil {

namespace {

constexpr int kChannel = 1;
constexpr int kChunkBytes = 65536;

// The file's bytes from a position on, one after the other; bytes past its end read as 0, as
// the byte access gives them.
class ByteStream {
 public:
  ByteStream(Device& device, std::int64_t first_position)
      : device_(device), next_chunk_position_(first_position) {}

  int Next() {
    if (index_ == chunk_.size()) {
      chunk_ = device_.ReadAt(kChannel, next_chunk_position_, kChunkBytes);
      next_chunk_position_ += kChunkBytes;
      index_ = 0;
    }
    return static_cast<unsigned char>(chunk_[index_++]);
  }

 private:
  Device& device_;
  std::int64_t next_chunk_position_;
  std::string chunk_;
  std::size_t index_ = 0;
};

void DecodePicture(Device& device) {
  // Positions count from 1, so the byte after the header is at header size + 1.
  ByteStream bytes(device, kPcxHeaderBytes + 1);
  DecodePcxPixels([&bytes] { return bytes.Next(); },
                  [&device](int y, int x, int, int drawn, int value, bool is_run) {
                    if (is_run && value > kHighestPcxRunValue) value = kHighestPcxRunValue;
                    for (int column = x; column < x + drawn; ++column)
                      device.PlotPixel(column, y, value);
                  });
}

// The picture open on kChannel, shown and closed.
void ShowOpenPicture(Device& device) {
  device.SetScreenMode(ScreenMode::Graphics320x200);
  SetDepthRamp(device);
  DecodePicture(device);
  device.CloseFile(kChannel);
}

}  // namespace

void ShowPcxPicture(Device& device, std::string_view file_name) {
  device.OpenFile(kChannel, file_name, FileMode::ForBytes);
  ShowOpenPicture(device);
}

void ShowPcxPicture(Device& device, file_io::UniqueFd picture) {
  device.files().AttachForBytes(kChannel, std::move(picture));
  ShowOpenPicture(device);
}

}  // namespace dotveil
