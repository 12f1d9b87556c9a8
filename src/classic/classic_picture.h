// One stereogram drawn as the menu's Draw RDS draws it: the pattern built from the clock, the
// full-screen or preview rendering over it, the palette chosen afterwards as the viewer's keys
// would choose it; the result is the 640 x 480 screen with its palette.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "depth/depth_picture.h"
#include "device/device.h"
#include "device/frame.h"
#include "device/random_generator.h"
#include "classic/memory_host.h"
#include "palette/palette_schemes.h"
#include "palette/palette_table.h"
#include "pattern/pattern_generators.h"
#include "render/stereogram_renderer.h"
#include "render/two_thread_rendering.h"
#include "sirds/dot_patterns.h"

namespace dotveil {

struct RenderSettings {
  PatternKind pattern_kind = PatternKind::Dots;
  RenderMode mode = RenderMode::FullScreen;
  PaletteScheme scheme = PaletteScheme::Standard;
  // Loaded after the drawing instead of a scheme when given (see palette_file_input.h).
  std::optional<std::filesystem::path> palette_file;
  // A palette was asked for (--palette): the linked drawing's dots keep the pattern's 16 colours
  // instead of its own 256.
  bool palette_chosen = false;
  // The time of day the clock stands at; none: the real local time.
  std::optional<int> clock_hundredths;
};

// A pattern as it was built, for other screens to start from: the screen's pixels and palette,
// the palette table and the random source as the pattern left them.
struct BuiltPattern {
  std::vector<std::uint8_t> pixels;
  std::vector<Rgb6> palette;
  PaletteTable table;
  RandomGenerator random;
};

// One pattern for every screen of a batch whose clock stands at a given time, which all build
// the same one: built by the first screen that asks for it, copied by the others.
class SharedPattern {
 public:
  // Calls build once (again after a build that threw) and hands every caller the result.
  const BuiltPattern& Get(const std::function<BuiltPattern()>& build) {
    std::call_once(once_, [&] { pattern_ = build(); });
    return pattern_;
  }

 private:
  std::once_flag once_;
  BuiltPattern pattern_;
};

// The screen one stereogram is drawn on, with the device and the host it needs: the pattern is
// built first (it does not depend on the depth, so it may be built while the depth is read),
// then the depth drawn over it. The picture is taken from where it was drawn.
class StereogramScreen {
 public:
  explicit StereogramScreen(const RenderSettings& settings);
  StereogramScreen(const StereogramScreen&) = delete;
  StereogramScreen& operator=(const StereogramScreen&) = delete;

  void BuildPattern();
  // The same, the pattern taken from shared when it has been built there; for settings with the
  // clock standing, all of whose screens build the same pattern.
  void BuildPattern(SharedPattern& shared);
  // After BuildPattern: the depth drawn over the pattern, then the palette chosen. Throws
  // InputError when the palette file cannot be used. With two threads, the full-screen
  // rendering draws the top half of its row pairs on a thread of its own meanwhile.
  void Draw(const DepthPlanes& planes, unsigned threads = 1);
  // The screen as it stands; it lives as long as this.
  Frame picture() const { return device_.screen().CurrentFrame(); }

 private:
  BuiltPattern PatternAsBuilt();

  const RenderSettings settings_;
  MemoryHost host_;
  Device device_;
  // The table as a fresh program holds it; the pattern writes entries 1 to 15.
  PaletteTable table_;
};

// The same in one go, the screen as a value that outlives the device it was drawn on. Throws
// InputError as Draw does.
FrameCopy RenderStereogramPicture(const DepthPlanes& planes, const RenderSettings& settings);

// The colours of the pattern's 16 colour numbers as the settings' scheme or palette file gives
// them, the random scheme drawn from the seed. Throws InputError as above.
std::vector<Rgb6> ChosenPatternPalette(const RenderSettings& settings, std::uint64_t seed);

}  // namespace dotveil
