/*
 * Draws one stereogram on a Device of its own and returns a copy of the screen, or works out just
 * the colours that the same settings lead to. Both paths set the 640 x 480 mode, put the standard
 * colours in place and only then let a shared helper lay the chosen palette over them.
 */
#include "hosts/batch/batch_render.h"

#include <algorithm>

#include "hosts/batch/batch_host.h"
#include "hosts/batch/input_error.h"
#include "hosts/batch/palette_file_input.h"
#include "palette/palette_files.h"
#include "palette/palette_schemes.h"
#include "pattern/pattern_generators.h"

namespace dotveil {

namespace {

void ApplyChosenPalette(Device& device, PaletteTable& table, const RenderSettings& settings) {
  if (settings.palette_file) {
    try {
      // Only the file name is passed, as both callers open the device on FolderOf the same path:
      // art/warm.pal is looked up as warm.pal.
      LoadPaletteTable(device, table, settings.palette_file->filename().string());
    } catch (const DeviceError& failure) {
      throw InputError(
          DescribeFileError("palette file " + settings.palette_file->string(), failure.number()));
    }
    return;
  }
  switch (settings.scheme) {
    case PaletteScheme::Standard:
      break;  // the pattern has applied it
    case PaletteScheme::Random:
      ApplyRandomPalette(device, table);
      break;
    case PaletteScheme::Grey:
      ApplyGreyPalette(device, table);
      break;
  }
}

}  // namespace

FrameCopy RenderStereogramPicture(const DepthPlanes& planes, const RenderSettings& settings) {
  BatchHost host(settings.clock_hundredths);
  // The device touches no file but the palette file.
  Device device(host, settings.palette_file ? FolderOf(*settings.palette_file) : ".");
  // The table as a fresh program holds it; the pattern writes entries 1 to 15.
  PaletteTable table;
  device.SetScreenMode(ScreenMode::Graphics640x480);
  BuildPattern(device, table, settings.pattern_kind);
  RenderStereogram(device, settings.mode, planes.plane1, planes.plane2, DrawingOrder::Fastest);
  ApplyChosenPalette(device, table, settings);
  return CopyOf(device.screen().CurrentFrame());
}

std::vector<Rgb6> ChosenPatternPalette(const RenderSettings& settings, std::uint64_t seed) {
  BatchHost host;
  Device device(host, settings.palette_file ? FolderOf(*settings.palette_file) : ".");
  PaletteTable table;
  device.SetScreenMode(ScreenMode::Graphics640x480);
  // No pattern is built here, so the colours that the helper's Standard case leaves alone are
  // applied directly.
  ApplyStandardPalette(device, table);
  // Must come before the helper, whose random scheme draws from this seed.
  device.SeedRandom(static_cast<double>(seed));
  ApplyChosenPalette(device, table, settings);
  const Frame frame = device.screen().CurrentFrame();
  // The smaller of the two sizes keeps the copy below within the frame's palette.
  const auto entries = std::min<std::size_t>(frame.palette.size(), kPaletteTableEntries);
  return {frame.palette.begin(), frame.palette.begin() + static_cast<std::ptrdiff_t>(entries)};
}

}  // namespace dotveil
