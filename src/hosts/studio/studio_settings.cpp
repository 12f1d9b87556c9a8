/*
 * Reads the page's control texts into StudioSettings, refusing the first text it cannot take with
 * a StudioSettingError that names the control. Control looks a text up by id; NumberOf and
 * WholeNumberOf demand that the entire text is one number within its range. A missing control
 * leaves its default, so a map with just "dpi" in it is enough to read that one value. The
 * resolution, eye separation and depth are read before the geometry made from them, and the depth
 * file before the model's angles.
 */
#include "hosts/studio/studio_settings.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include "inputs/depth_input.h"

namespace dotveil {

namespace {

// The ranges of dotveil-render's options of the same names.
constexpr double kStudioMaxDpi = 10000.0;
constexpr double kStudioMaxEyeSeparationInches = 100.0;
constexpr int kStudioMaxPictureSidePx = 16384;

// Holds a reference, so the map must outlive it and the pointers Find returns.
struct Control {
  const std::map<std::string, std::string>& controls;

  // Null means a missing control; an empty text comes back as a pointer, and NumberOf and
  // WholeNumberOf refuse it.
  const std::string* Find(const std::string& id) const {
    const auto found = controls.find(id);
    return found == controls.end() ? nullptr : &found->second;
  }
  bool Checked(const std::string& id) const {
    const std::string* text = Find(id);
    return text && *text == "true";
  }
};

[[noreturn]] void Refuse(const std::string& label, const std::string& text,
                         const std::string& wanted) {
  throw StudioSettingError(label + ": \"" + text + "\" is not " + wanted + ".");
}

// A finite decimal number and nothing else, above low and at most high (below it when open).
double NumberOf(const std::string& label, const std::string& text, double low, double high,
                bool high_open, const std::string& wanted) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double value = 0.0;
  in >> std::noskipws >> value;
  // fail() has to be asked first: a number that ends the text sets eofbit, and peek() on such a
  // stream sets failbit. For "1.5x" peek() finds the x and the text is refused.
  const bool whole = !in.fail() && in.peek() == std::char_traits<char>::eof();
  // low itself is outside: for 0 to 1 with high_open, 0.5 passes while 0 and 1 are refused.
  const bool within = value > low && (high_open ? value < high : value <= high);
  if (text.empty() || !whole || !std::isfinite(value) || !within) Refuse(label, text, wanted);
  return value;
}

template <class Whole>
Whole WholeNumberOf(const std::string& label, const std::string& text, Whole low, Whole high,
                    const std::string& wanted) {
  Whole value = 0;
  const char* end = text.data() + text.size();
  // from_chars skips no blanks and takes no plus sign, and no minus for an unsigned type; "12px"
  // stops at the p, short of end, and too large a number sets error.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < low || value > high)
    Refuse(label, text, wanted);
  return value;
}

std::optional<int> SideOf(const std::string& label, const std::string* text) {
  // Missing and empty both leave the side unset, while "0" is refused.
  if (!text || text->empty()) return std::nullopt;
  return WholeNumberOf<int>(
      label, *text, 1, kStudioMaxPictureSidePx,
      "a number of pixels from 1 to " + std::to_string(kStudioMaxPictureSidePx) + ", or empty");
}

// A turn of the model in degrees: any finite number, as --view takes it.
double TurnOf(const Control& control, const std::string& id, const std::string& label) {
  const std::string* text = control.Find(id);
  // A missing turn is 0, but an empty one goes on to NumberOf and is refused.
  if (!text) return 0;
  constexpr double kUnbounded = std::numeric_limits<double>::infinity();
  return NumberOf(label, *text, -kUnbounded, kUnbounded, false, "a number of degrees");
}

}  // namespace

StudioSettings ReadStudioSettings(const std::map<std::string, std::string>& controls) {
  const Control control{controls};
  StudioSettings settings;
  double eye_separation = kDefaultEyeSeparationInches;
  double depth_of_field = kDefaultDepthOfField;
  if (const std::string* text = control.Find("dpi"))
    settings.dpi = NumberOf("Dots per inch", *text, 0.0, kStudioMaxDpi, false,
                            "a number above 0 and at most 10000");
  if (const std::string* text = control.Find("eyesep"))
    eye_separation = NumberOf("Eye separation", *text, 0.0, kStudioMaxEyeSeparationInches, false,
                              "a number of inches above 0 and at most 100");
  if (const std::string* text = control.Find("depth"))
    depth_of_field = NumberOf("Depth", *text, 0.0, 1.0, true, "a share above 0 and below 1");
  settings.geometry = StereoGeometry::FromInches(settings.dpi, eye_separation, depth_of_field,
                                                 control.Checked("cross-eyed"));
  settings.width_px = SideOf("Width", control.Find("width"));
  settings.height_px = SideOf("Height", control.Find("height"));
  if (const std::string* text = control.Find("seed"))
    settings.seed =
        WholeNumberOf<std::uint64_t>("Seed", *text, 0, std::numeric_limits<std::uint64_t>::max(),
                                     "a whole number from 0 to 2^64 - 1");
  if (const std::string* text = control.Find("pattern")) {
    if (*text == "dots")
      settings.pattern_kind = PatternKind::Dots;
    else if (*text == "circles")
      settings.pattern_kind = PatternKind::Circles;
    else if (*text == "squares")
      settings.pattern_kind = PatternKind::Squares;
    else
      Refuse("Pattern", *text, "dots, circles or squares");
  }
  // static_cast does not check its value, so the number is held to 1 to 3 before it.
  if (const std::string* text = control.Find("palette"))
    settings.scheme = static_cast<PaletteScheme>(
        WholeNumberOf<int>("Palette", *text, 1, 3, "a palette scheme from 1 to 3"));
  settings.guides = control.Checked("guides");
  settings.reveal = control.Checked("reveal");
  if (const std::string* text = control.Find("text")) settings.text = *text;
  if (const std::string* text = control.Find("depthFile")) settings.depth_file = *text;
  if (const std::string* text = control.Find("textureFile")) settings.texture_file = *text;
  // An unreadable yaw or pitch text therefore does not refuse a depth map or a hidden text.
  if (!settings.depth_file.empty() &&
      KindOfDepthInput(settings.depth_file) == DepthInputKind::Model) {
    settings.model_view.yaw_deg = TurnOf(control, "yaw", "Yaw");
    settings.model_view.pitch_deg = TurnOf(control, "pitch", "Pitch");
  }
  return settings;
}

}  // namespace dotveil
