// One stereogram drawn as the menu's Draw RDS draws it: the pattern built from the clock, the
// full-screen or preview rendering over it, the palette chosen afterwards as the viewer's keys
// would choose it; the result is the 640 x 480 screen with its palette.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "depth/depth_picture.h"
#include "device/frame.h"
#include "palette/palette_schemes.h"
#include "pattern/pattern_generators.h"
#include "render/stereogram_renderer.h"

namespace dotveil {

struct RenderSettings {
  std::int16_t pattern_kind = kDots;
  RenderMode mode = RenderMode::FullScreen;
  PaletteScheme scheme = PaletteScheme::Standard;
  // Loaded after the drawing instead of a scheme when given (see palette_file_input.h).
  std::optional<std::filesystem::path> palette_file;
  // The time of day the clock stands at; none: the real local time.
  std::optional<int> clock_hundredths;
};

// Throws InputError when the palette file cannot be used.
// The screen as a value that outlives the device it was drawn on.
FrameCopy RenderStereogramPicture(const DepthPlanes& planes, const RenderSettings& settings);

// The colours of the pattern's 16 colour numbers as the settings' scheme or palette file gives
// them, the random scheme drawn from the seed. Throws InputError as above.
std::vector<Rgb6> ChosenPatternPalette(const RenderSettings& settings, std::uint64_t seed);

}  // namespace dotveil
