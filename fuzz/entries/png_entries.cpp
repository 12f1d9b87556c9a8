// PNG files as dotveil-render reads them: a depth map through the real reading and scaling into
// the two depth planes, and a stereogram through the real --check (its reading, the depth map
// beside it and the depth recovery). libpng refuses a chunk whose checksum is wrong before it
// looks at the content, which would hold a fuzzer at the checksums; so the checksum of every
// whole chunk of the input is put right before the file is written.
#include <zlib.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_session.h"
#include "depth/depth_picture.h"
#include "files/input_error.h"
#include "hosts/batch/batch_run.h"
#include "pictures/png_depth_map.h"

namespace dotveil::fuzz {

namespace {

constexpr std::size_t kSignatureBytes = 8;
constexpr std::size_t kLengthBytes = 4;
constexpr std::size_t kTypeBytes = 4;
constexpr std::size_t kCrcBytes = 4;

std::uint32_t BigEndian32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 |
         static_cast<std::uint32_t>(at[2]) << 8 | at[3];
}

}  // namespace

std::vector<std::uint8_t> WithPngChecksumsMended(Bytes input) {
  std::vector<std::uint8_t> bytes(input.begin(), input.end());
  std::size_t at = kSignatureBytes;
  while (at + kLengthBytes + kTypeBytes <= bytes.size()) {
    const std::uint32_t length = BigEndian32(bytes.data() + at);
    const std::size_t covered = kTypeBytes + static_cast<std::size_t>(length);
    const std::size_t crc_at = at + kLengthBytes + covered;
    if (length > bytes.size() || crc_at + kCrcBytes > bytes.size()) break;
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, bytes.data() + at + kLengthBytes, static_cast<uInt>(covered)));
    for (std::size_t k = 0; k < kCrcBytes; ++k)
      bytes[crc_at + k] = static_cast<std::uint8_t>(crc >> (8 * (kCrcBytes - 1 - k)));
    at = crc_at + kCrcBytes;
  }
  return bytes;
}

Outcome RunPngDepthMap(Bytes input) {
  FuzzSession session("png_depth_map");
  session.WriteFile("MAP.png", WithPngChecksumsMended(input));
  // The map drawn as dotveil-render draws it, the clock standing, and its depth decoded back.
  const std::filesystem::path picture = session.folder() / "OUT.png";
  const std::vector<std::string> arguments = {(session.folder() / "MAP.png").string(),
                                              "-o",
                                              picture.string(),
                                              "--clock",
                                              "00:00:00.00",
                                              "--verify"};
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunBatch(arguments, out, err);
  Outcome outcome;
  const bool drawn = status == kExitAllMade || status == kExitShapeHidden;
  if (!drawn && status != kExitSomeFailed)
    outcome.broken = "a map ended with status " + std::to_string(status);
  // A proper refusal says why; a drawn map is written and judged.
  if (status == kExitSomeFailed && err.str().find("MAP.png") == std::string::npos)
    outcome.broken = "a refusal without a reason";
  if (drawn && !std::filesystem::is_regular_file(picture))
    outcome.broken = "a map drawn but no picture written";
  if (drawn && out.str().find("recovered") == std::string::npos)
    outcome.broken = "a map drawn but not judged";
  outcome.checksum = Fold(Fold(kFoldStart, out.str()), err.str());
  // The same map read by the picture library into the planes the classic drawing takes: every
  // depth point a level of 0 to 15, and the plane rows no picture row fills stay 0.
  DepthPlanes planes;
  try {
    planes = PlanesOfPicture(ReadPngDepthMap(session.folder() / "MAP.png"));
  } catch (const InputError& failure) {
    if (std::string(failure.what()).empty()) outcome.broken = "a refusal without a reason";
    outcome.checksum = Fold(outcome.checksum, failure.what());
    return outcome;
  }
  for (const DepthPlane* plane : {&planes.plane1, &planes.plane2}) {
    for (int row = 0; row < kPlaneRows; ++row)
      for (int x = 0; x < kPlaneColumns; ++x) {
        const int level = plane->at(x, row);
        if (level < 0 || level > 15) outcome.broken = "a depth level outside 0 to 15";
        if (row == kPlaneRows - 1 && level != 0) outcome.broken = "row 100 of a plane is not 0";
      }
    outcome.checksum = FoldWords(outcome.checksum, plane->words());
  }
  return outcome;
}

Outcome RunStereogramCheck(Bytes input) {
  FuzzSession session("stereogram_check");
  session.WriteFile("S.png", WithPngChecksumsMended(input));
  // The depth picture to judge it against: a PCX picture of a raised square.
  session.WriteFile("DEPTH.PCX", SquarePcx());
  const std::string stereogram = (session.folder() / "S.png").string();
  const std::string depth = (session.folder() / "DEPTH.PCX").string();
  std::ostringstream out;
  std::ostringstream err;
  const std::vector<std::string> arguments = {"--check", stereogram, depth};
  Outcome outcome;
  const int status = RunBatch(arguments, out, err);
  if (status != kExitAllMade && status != kExitSomeFailed)
    outcome.broken = "--check ended with status " + std::to_string(status);
  if (out.str().empty() && err.str().empty()) outcome.broken = "--check said nothing";
  outcome.checksum = Fold(Fold(kFoldStart, out.str()), err.str());
  return outcome;
}

}  // namespace dotveil::fuzz
