// The studio page's controls as the linked drawing takes them: each control's text read as the
// number or word that dotveil-render's option of the same name takes, so that a picture drawn on
// the page with the same file, controls and seed is the one dotveil-render draws.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "models/model_view.h"
#include "palette/palette_schemes.h"
#include "sirds/dot_patterns.h"
#include "sirds/stereo_geometry.h"

namespace dotveil {

// A control whose text cannot be taken; what() says which and what it takes, as a line for the
// page.
class StudioSettingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct StudioSettings {
  StereoGeometry geometry;
  double dpi = kDefaultDpi;
  // None: the input's own size on that side.
  std::optional<int> width_px;
  std::optional<int> height_px;
  std::uint64_t seed = 0;
  PatternKind pattern_kind = PatternKind::Dots;
  PaletteScheme scheme = PaletteScheme::Standard;
  bool guides = false;
  bool reveal = false;
  std::string text;          // hidden instead of a map when there is none
  std::string depth_file;    // the map's path among the module's files; empty: none
  std::string texture_file;  // the texture's path; empty: none
  // How a 3-D model is seen: its yaw and pitch as --view YAW,PITCH gives them, the rest as
  // dotveil-render's defaults.
  ModelView model_view;
};

// The controls by their ids (depth, eyesep, dpi, width, height, seed, pattern, palette,
// cross-eyed, guides, reveal, text, and yaw and pitch, read only when the depth file is a model)
// and the files' paths (depthFile, textureFile); a control that is missing keeps its default.
// Throws StudioSettingError.
StudioSettings ReadStudioSettings(const std::map<std::string, std::string>& controls);

}  // namespace dotveil
