#include "hosts/batch/batch_render.h"

#include "hosts/batch/batch_host.h"
#include "hosts/batch/input_error.h"
#include "hosts/batch/palette_file_input.h"
#include "palette/palette_files.h"
#include "pattern/pattern_generators.h"

namespace dotveil {

namespace {

void ApplyChosenPalette(Device& device, PaletteTable& table, const RenderSettings& settings) {
  if (settings.palette_file) {
    try {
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

}  // namespace dotveil
