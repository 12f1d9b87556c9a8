// A PCX depth picture: the input written as a file and shown with ShowPcxPicture. The screen
// must then show exactly what the run-length rules make of the bytes, which a plain decoder
// of its own works out here, and the depth ramp.
#include <algorithm>
#include <array>
#include <vector>

#include "depth/data_set_files.h"
#include "depth/pcx_reader.h"
#include "fuzz_session.h"

namespace dotveil::fuzz {

namespace {

constexpr const char* kPictureName = "PICTURE.PCX";

// The picture the rules make of the file: bytes past its end count as 0.
std::vector<std::uint8_t> ExpectedPicture(Bytes file) {
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(kPlaneColumns) * kPictureRows, 0);
  std::size_t at = kPcxHeaderBytes;
  auto next = [&]() -> std::uint8_t { return at < file.size() ? file[at++] : 0; };
  for (int y = 0; y < kPictureRows; ++y) {
    for (int x = 0; x < kPlaneColumns;) {
      const std::uint8_t b = next();
      if ((b & 0xC0) == 0xC0) {
        const int count = b & 0x3F;
        std::uint8_t value = next();
        if (value > 15) value = 15;
        for (int k = 0; k < count && x + k < kPlaneColumns; ++k)
          picture[static_cast<std::size_t>(y * kPlaneColumns + x + k)] = value;
        x += count;
      } else {
        picture[static_cast<std::size_t>(y * kPlaneColumns + x)] = b;
        ++x;
      }
    }
  }
  return picture;
}

}  // namespace

Outcome RunPcxPicture(Bytes input) {
  FuzzSession session("pcx_picture");
  session.WriteFile(kPictureName, input);
  Outcome outcome;
  try {
    ShowPcxPicture(session.device(), kPictureName);
  } catch (const DeviceError& error) {
    outcome.error = error.number();
    return outcome;
  }
  const Screen& screen = session.device().screen();
  if (screen.mode() != ScreenMode::Graphics320x200) {
    outcome.broken = "the picture is not on the 320 x 200 screen";
    return outcome;
  }
  const std::vector<std::uint8_t> expected = ExpectedPicture(input);
  const std::span<const std::uint8_t> shown = screen.CurrentFrame().pixels;
  const auto differs = std::mismatch(shown.begin(), shown.end(), expected.begin(), expected.end());
  if (differs.first != shown.end() || differs.second != expected.end()) {
    const auto at = differs.first - shown.begin();
    outcome.broken = "pixel (" + std::to_string(at % kPlaneColumns) + ", " +
                     std::to_string(at / kPlaneColumns) + ") differs from the decoded picture";
  }
  for (int k = 0; k < 16; ++k) {
    const auto level = static_cast<std::uint8_t>(4 * k);
    if (screen.palette_entry(k) != Rgb6{level, level, 0}) outcome.broken = "the depth ramp is off";
  }
  outcome.checksum = FoldScreen(kFoldStart, screen);
  return outcome;
}

}  // namespace dotveil::fuzz
