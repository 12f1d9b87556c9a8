/*
 * Draws one stereogram on an in-memory screen: the pattern first, the depth over it, the chosen
 * colours last. The steps work on one device and one palette table, so pixels, palette and random
 * source carry over from each step to the next. A screen may also take a finished pattern from
 * another one, and then exactly that state is copied into it.
 */
#include "classic/classic_picture.h"

#include <algorithm>
#include <span>

#include "classic/memory_host.h"
#include "files/input_error.h"
#include "palette/palette_file_input.h"
#include "palette/palette_files.h"
#include "palette/palette_schemes.h"
#include "pattern/pattern_generators.h"

namespace dotveil {

namespace {

// The classic drawing's number of a pattern, as the program's own state keeps it.
std::int16_t ClassicPatternNumber(PatternKind kind) {
  switch (kind) {
    case PatternKind::Circles:
      return kCircles;
    case PatternKind::Squares:
      return kSquares;
    // Dots shares the return after the switch, which also gives a result for a value outside the
    // enumeration.
    case PatternKind::Dots:
      break;
  }
  return kDots;
}

void ApplyChosenPalette(Device& device, PaletteTable& table, const RenderSettings& settings) {
  if (settings.palette_file) {
    try {
      // Only the file name is passed, because the device was constructed with the palette file's
      // folder.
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

StereogramScreen::StereogramScreen(const RenderSettings& settings)
    : settings_(settings),
      host_(settings.clock_hundredths),
      // The device touches no file but the palette file.
      device_(host_, settings.palette_file ? FolderOf(*settings.palette_file) : ".") {}

void StereogramScreen::BuildPattern() {
  device_.SetScreenMode(ScreenMode::Graphics640x480);
  dotveil::BuildPattern(device_, table_, ClassicPatternNumber(settings_.pattern_kind));
}

BuiltPattern StereogramScreen::PatternAsBuilt() {
  const Frame frame = picture();
  return {{frame.pixels.begin(), frame.pixels.end()},
          {frame.palette.begin(), frame.palette.end()},
          table_,
          device_.random()};
}

void StereogramScreen::BuildPattern(SharedPattern& shared) {
  // Get either runs the lambda on this screen or hands back what another screen built. The flag
  // tells the two apart: a screen that built the pattern itself already holds it and needs no
  // copy.
  bool built_here = false;
  const BuiltPattern& built = shared.Get([&] {
    BuildPattern();
    built_here = true;
    return PatternAsBuilt();
  });
  if (built_here) return;
  device_.SetScreenMode(ScreenMode::Graphics640x480);
  Screen& screen = device_.screen();
  std::copy(built.pixels.begin(), built.pixels.end(), screen.GraphicsPixels().begin());
  // The pixels were written straight into the screen's buffer, past its drawing calls, so the
  // change has to be reported separately.
  screen.MarkChanged();
  for (std::size_t entry = 0; entry < built.palette.size(); ++entry) {
    const Rgb6 colour = built.palette[entry];
    screen.SetPaletteEntry(static_cast<std::int16_t>(entry), colour.red, colour.green, colour.blue);
  }
  table_ = built.table;
  // With the random source copied too, later draws continue as if the pattern had been built here.
  device_.random() = built.random;
}

void StereogramScreen::Draw(const DepthPlanes& planes, unsigned threads) {
  // Any count above one means two threads, and a preview goes through the ordinary renderer
  // whatever the count.
  if (threads > 1 && settings_.mode == RenderMode::FullScreen)
    RenderFullScreenOnTwoThreads(device_, planes.plane1, planes.plane2);
  else
    RenderStereogram(device_, settings_.mode, planes.plane1, planes.plane2, DrawingOrder::Fastest);
  ApplyChosenPalette(device_, table_, settings_);
}

FrameCopy RenderStereogramPicture(const DepthPlanes& planes, const RenderSettings& settings) {
  StereogramScreen screen(settings);
  screen.BuildPattern();
  screen.Draw(planes);
  return CopyOf(screen.picture());
}

// No screen is drawn for this, and the seed plays no part when a palette file is given.
std::vector<Rgb6> ChosenPatternPalette(const RenderSettings& settings, std::uint64_t seed) {
  const PatternColours colours = settings.palette_file
                                     ? ReadPaletteFileColours(*settings.palette_file)
                                     : SchemeColours(settings.scheme, seed);
  return {colours.begin(), colours.end()};
}

}  // namespace dotveil
