// Reading dotveil-render's command line into BatchOptions, with a message for every argument
// that does not fit.
#include "hosts/batch/batch_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "hosts/batch/batch_option_table.h"
#include "hosts/common/time_of_day.h"
#include "inputs/depth_input.h"
#include "linked/hidden_text.h"
#include "linked/print_size.h"

namespace dotveil {

namespace {

constexpr std::string_view kEndOfOptions = "--";

// What was typed, kept as raw words until the whole line is read. An empty optional means the
// option was not given, which a default filled in here would hide: the refusals further down must
// tell "--dpi at its default value" from "no --dpi". A new option needs a row in the table, a
// member here and a line in FlagSlot or ValueSlot, and then a place in each list that has to
// refuse it.
struct OptionValues {
  std::optional<std::string> output;
  std::optional<std::string> pattern;
  std::optional<std::string> mode;
  std::optional<std::string> palette;
  std::optional<std::string> clock;
  std::optional<std::string> check;
  std::optional<std::string> reveal;
  std::optional<std::string> method;
  std::optional<std::string> dpi;
  std::optional<std::string> eyesep;
  std::optional<std::string> depth;
  std::optional<std::string> size;
  std::optional<std::string> print;
  std::optional<std::string> seed;
  std::optional<std::string> texture;
  std::optional<std::string> text;
  std::optional<std::string> oversample;
  std::optional<std::string> magnify;
  std::optional<std::string> jobs;
  std::optional<std::string> save_depth;
  // The words of --up, --view, --fov and --model-relief, kept together so that Any() can ask for
  // the four at once and ModelViewOf can read them in one call.
  ModelViewWords model;
  std::optional<std::string> fps, turn, frames, stereo, picture;
  bool animate = false, fresh_dots = false, share = false, quiet = false;
  bool verify = false;
  bool cross_eyed = false;
  bool guides = false;
  bool tileable = false;
  // In the order typed, wherever they stood between the options.
  std::vector<std::string> inputs;
};

// Where the value of each option of the table is kept while the line is read.
bool* FlagSlot(OptionValues& values, std::string_view name) {
  // The name is compared as it was typed, so a second name for a switch would need its own test
  // here. The pointer leads into values and lasts no longer than it does.
  if (name == "--verify") return &values.verify;
  if (name == "--cross-eyed") return &values.cross_eyed;
  if (name == "--guides") return &values.guides;
  if (name == "--animate") return &values.animate;
  if (name == "--fresh-dots") return &values.fresh_dots;
  if (name == "--share") return &values.share;
  if (name == "--quiet") return &values.quiet;
  if (name == "--tileable") return &values.tileable;
  // ReadArguments turns this null into a logic_error: the table lists a switch that has no member
  // here.
  return nullptr;
}

// The same for options that take a value. Both names of one option lead to one slot, which is how
// "-o a.png --output b.png" is noticed as given twice.
std::optional<std::string>* ValueSlot(OptionValues& values, std::string_view name) {
  if (name == "-o" || name == "--output") return &values.output;
  if (name == "--pattern") return &values.pattern;
  if (name == "--mode") return &values.mode;
  if (name == "--palette") return &values.palette;
  if (name == "--clock") return &values.clock;
  if (name == "--check") return &values.check;
  if (name == "--reveal") return &values.reveal;
  if (name == "--method") return &values.method;
  if (name == "--dpi") return &values.dpi;
  if (name == "--eyesep") return &values.eyesep;
  if (name == "--depth") return &values.depth;
  if (name == "--size") return &values.size;
  if (name == "--print") return &values.print;
  if (name == "--seed") return &values.seed;
  if (name == "--texture") return &values.texture;
  if (name == "--text") return &values.text;
  if (name == "--oversample") return &values.oversample;
  if (name == "--magnify") return &values.magnify;
  if (name == "-j" || name == "--jobs") return &values.jobs;
  if (name == "--save-depth") return &values.save_depth;
  if (name == "--up") return &values.model.up;
  if (name == "--view") return &values.model.view;
  if (name == "--fov") return &values.model.fov;
  if (name == "--model-relief") return &values.model.relief;
  if (name == "--fps") return &values.fps;
  if (name == "--turn") return &values.turn;
  if (name == "--frames") return &values.frames;
  if (name == "--stereo") return &values.stereo;
  if (name == "--picture") return &values.picture;
  return nullptr;
}

// Sorts the line into switches, values and inputs, and checks no more than that names are known,
// given once and followed by a value. What the values mean, and which options go together, is
// decided by the callers. A mistake of the user throws UsageError; a table row without a slot
// throws logic_error, and does so when that option is first used, not at the start.
OptionValues ReadArguments(std::span<const std::string> arguments) {
  OptionValues values;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // The length test comes before argument[0] and makes both the empty string and a lone "-"
    // inputs.
    if (options_ended || argument.size() < 2 || argument[0] != '-') {
      values.inputs.push_back(argument);
      continue;
    }
    if (argument == kEndOfOptions) {
      options_ended = true;
      continue;
    }
    // The whole argument is looked up first, which finds switches. "--jobs=4" is no name in the
    // table, so it falls through to be split at the equals sign below.
    const BatchOption* option = FindBatchOption(argument);
    if (option && !option->TakesValue()) {
      bool* flag = FlagSlot(values, argument);
      if (!flag) throw std::logic_error("the switch " + argument + " has no place to be kept");
      if (*flag) throw UsageError(argument + " is given twice");
      *flag = true;
      continue;
    }
    // --name=value or --name value.
    const std::size_t equals = argument.starts_with("--") ? argument.find('=') : std::string::npos;
    // With no equals sign the position is npos and substr returns the whole argument. Short
    // options are not split, so "-j4" and "-j=4" stay whole and are refused as unknown; "-j 4" is
    // the short form.
    const std::string name = argument.substr(0, equals);
    option = FindBatchOption(name);
    // A switch with a value, such as --verify=1, ends here too, since its row takes none.
    if (!option || !option->TakesValue()) throw UsageError("unknown option " + name);
    std::optional<std::string>* slot = ValueSlot(values, name);
    if (!slot) throw std::logic_error("the option " + name + " has no place to be kept");
    if (*slot) throw UsageError(name + " is given twice");
    // Built before the value is read, because both a missing value and an empty one are answered
    // with it.
    const std::string missing = name + " needs a value: " + option->wants;
    if (equals != std::string::npos) {
      *slot = argument.substr(equals + 1);
    } else {
      // The next argument is the value whatever it looks like, so "--turn -30" works without an
      // equals sign, and "-o --quiet" makes --quiet the output. Advancing i keeps the loop from
      // reading the value again as an argument.
      if (i + 1 == arguments.size()) throw UsageError(missing);
      *slot = arguments[++i];
    }
    // Refuses "--output=" as well as an empty next argument. Later code relies on it: a filled
    // slot is never an empty string, so save_depth can use the empty string for "not given" and
    // SetPalette's test for digits never sees an empty value.
    if ((*slot)->empty()) throw UsageError(missing);
  }
  return values;
}

// Names are matched exactly, so "Dots" is refused.
PatternKind PatternKindOf(const std::string& name) {
  if (name == "dots") return PatternKind::Dots;
  if (name == "circles") return PatternKind::Circles;
  if (name == "squares") return PatternKind::Squares;
  throw UsageError("unknown pattern \"" + name + "\": give dots, circles or squares");
}

RenderMode RenderModeNamed(const std::string& name) {
  if (name == "full") return RenderMode::FullScreen;
  if (name == "preview") return RenderMode::Preview;
  throw UsageError("unknown mode \"" + name + "\": give full or preview");
}

// Takes a scheme's number or a file's path. Scheme 1 leaves settings.scheme as it stands but still
// sets palette_chosen, so asking for it differs from giving no --palette. "7" and "12" are refused
// as unknown schemes; a file called 12 can be given as ./12. The file is not opened here.
void SetPalette(const std::string& value, RenderSettings& settings) {
  settings.palette_chosen = true;
  if (value == "1") return;
  if (value == "2") {
    settings.scheme = PaletteScheme::Random;
    return;
  }
  if (value == "3") {
    settings.scheme = PaletteScheme::Grey;
    return;
  }
  // A number is meant as a scheme, never as a file name.
  if (std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
    throw UsageError("unknown palette scheme " + value + ": give 1, 2, 3 or a palette file");
  settings.palette_file = value;
}

bool HasRenderOptions(const OptionValues& values) {
  return values.output || values.pattern || values.mode || values.palette || values.clock ||
         values.verify || values.method || values.dpi || values.eyesep || values.depth ||
         values.cross_eyed || values.size || values.print || values.seed || values.texture || values.text ||
         values.oversample || values.magnify || values.guides || values.tileable || values.jobs || values.save_depth ||
         values.model.Any();
         values.oversample || values.guides || values.jobs || values.animate || values.fps ||
         values.fresh_dots || values.share || values.turn || values.frames || values.stereo ||
         values.picture || values.quiet;
}

// Also called just to compare a given --method with Sirds, and then an unknown name throws from
// here before the comparison is made.
DrawingMethod DrawingMethodOf(const std::string& name) {
  if (name == "classic") return DrawingMethod::Classic;
  if (name == "sirds") return DrawingMethod::Sirds;
  throw UsageError("unknown method \"" + name + "\": give classic or sirds");
}

// The values a number option takes: above low, and up to high (or below it, when high is open).
struct NumberRange {
  // Itself never allowed: --dpi 0 is refused.
  double low;
  double high;
  bool high_open;
  const char* what;  // what the option wants, for its message
};

constexpr NumberRange kDpiRange{0.0, kMaxDpi, false,
                                "a number of dots per inch above 0 and at most 10000"};
constexpr NumberRange kEyeSeparationRange{0.0, kMaxEyeSeparationInches, false,
                                          "an eye separation in inches above 0 and at most 100"};
constexpr NumberRange kDepthOfFieldRange{0.0, 1.0, true, "a fraction above 0 and below 1"};
// A hundred full turns either way, both ends left out. Negative angles and 0 are accepted.
constexpr NumberRange kTurnRange{-36000.0, 36000.0, true,
                                 "a number of degrees between -36000 and 36000"};

// A finite decimal number and nothing else, within the range.
double NumberOf(const std::string& name, const std::string& text, const NumberRange& range) {
  // from_chars leaves this 0 when the number does not fit a double, and 0 lies inside the turn
  // range. The test of error is therefore what refuses "--turn 1e999"; the range alone would let
  // it through as 0.
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Written as what is allowed, so that "nan", which from_chars reads, fails both comparisons and
  // is refused.
  const bool within =
      value > range.low && (range.high_open ? value < range.high : value <= range.high);
  if (error != std::errc() || stop != end || !std::isfinite(value) || !within)
    throw UsageError("\"" + text + "\" is not " + range.what + " for " + name);
  return value;
}

// Options that only the linked drawing reads: an error with the classic one, whose pictures
// they would not change.
void RefuseLinkedOptionsForClassic(const OptionValues& values) {
  // The first option given, in this order, is the one the message names. An option that only the
  // linked method reads belongs in this list, or the classic method would ignore it without a
  // word.
  const std::pair<bool, const char*> linked[] = {{values.dpi.has_value(), "--dpi"},
                                                 {values.eyesep.has_value(), "--eyesep"},
                                                 {values.depth.has_value(), "--depth"},
                                                 {values.cross_eyed, "--cross-eyed"},
                                                 {values.size.has_value(), "--size"},
                                                 {values.seed.has_value(), "--seed"},
                                                 {values.texture.has_value(), "--texture"},
                                                 {values.text.has_value(), "--text"},
                                                 {values.oversample.has_value(), "--oversample"},
                                                 {values.guides, "--guides"},
                                                 {values.save_depth.has_value(), "--save-depth"},
                                                 {values.print.has_value(), "--print"},
                                                 {values.tileable, "--tileable"},
                                                 {values.magnify.has_value(), "--magnify"}};
  for (const auto& [given, name] : linked)
    if (given) throw UsageError(std::string(name) + " applies to --method sirds only");
}

// The counterpart for the linked method. ParseBatchArguments calls one of the two once
// options.method is settled, so --mode and --clock are refused even when a model input, not
// --method, chose the linked drawing.
void RefuseClassicOptionsForLinked(const OptionValues& values) {
  const std::pair<bool, const char*> classic[] = {{values.mode.has_value(), "--mode"},
                                                  {values.clock.has_value(), "--clock"}};
  for (const auto& [given, name] : classic)
    if (given) throw UsageError(std::string(name) + " applies to --method classic only");
}

// A whole number of decimal digits and nothing else, from low to high.
template <class Whole>
std::optional<Whole> WholeNumberOf(std::string_view text, Whole low, Whole high) {
  Whole value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The empty test must come before front(). The sign test matters for signed types, where "-0"
  // would otherwise be read as 0. The comparison with end refuses trailing characters, as in
  // "12px", and error catches numbers too large for Whole.
  if (text.empty() || text.front() == '-' || error != std::errc() || stop != end || value < low ||
      value > high)
    return std::nullopt;
  return value;
}

// A whole number from 1 to most for the option name; UsageError for anything else.
int CountOf(const std::string& name, const std::string& text, int most) {
  const std::optional<int> count = WholeNumberOf<int>(text, 1, most);
  if (!count)
    throw UsageError("\"" + text + "\" is not a whole number from 1 to " + std::to_string(most) +
                     " for " + name);
  return *count;
}

// Splits at the first x: "640x480" gives 640 and 480. In "640x480x2" the second part is "480x2",
// which is no whole number, so it is refused; so are "640x" and "x480", where one part is empty.
PictureSize PictureSizeOf(const std::string& text) {
  const std::size_t by = text.find('x');
  const std::optional<int> width =
      by == std::string::npos
          ? std::nullopt
          : WholeNumberOf<int>(std::string_view(text).substr(0, by), 1, kMaxPictureSidePx);
  const std::optional<int> height =
      by == std::string::npos
          ? std::nullopt
          : WholeNumberOf<int>(std::string_view(text).substr(by + 1), 1, kMaxPictureSidePx);
  if (!width || !height)
    throw UsageError("\"" + text + "\" is not a size WIDTHxHEIGHT of 1 to " +
                     std::to_string(kMaxPictureSidePx) + " pixels each for --size");
  // The sides were bounded one by one, this bounds the area. The width is widened before the
  // multiplication, since the product of two ints could overflow.
  if (static_cast<std::int64_t>(*width) * *height > kMaxPicturePixels)
    throw UsageError("--size " + text + " is larger than " + std::to_string(kMaxPicturePixels) +
                     " pixels");
  return {*width, *height};
}

// The picture's size of --size or --print, the guides' band taken out of its height.
std::optional<PictureSize> StereogramSizeOf(const OptionValues& values, double dpi) {
  if (values.size && values.print) throw UsageError("give --size or --print, not both");
  // No size asked for: LinkedSettingsOf leaves linked.size empty and skips its checks on it.
  if (!values.size && !values.print) return std::nullopt;
  PictureSize size;
  if (values.size) {
    size = PictureSizeOf(*values.size);
  } else {
    // PrintSizeOf and StereogramWithin do not throw: they return either a size or the words of a
    // refusal, which become a UsageError here.
    const PrintSize print = PrintSizeOf(*values.print, dpi);
    if (!print.size) throw UsageError(print.refusal);
    size = *print.size;
  }
  // What is returned can be smaller than what was typed, so the later checks measure the
  // stereogram itself and not the whole picture with its guides.
  const PrintSize within = StereogramWithin(size, values.guides);
  if (!within.size) throw UsageError(within.refusal);
  return within.size;
}

// Geometry and dpi must come from the same values, since --print is turned into pixels with dpi
// and the result is then measured against geometry. ParseBatchArguments calls DpiOf for both.
LinkedSettings LinkedSettingsOf(const OptionValues& values, StereoGeometry geometry, double dpi) {
  LinkedSettings linked;
  linked.geometry = geometry;
  linked.dpi = dpi;
  // Used in messages alone. With neither option given it reads "--print " and is not shown,
  // because linked.size is then empty.
  const std::string option = values.size ? "--size " + *values.size : "--print " + values.print.value_or("");
  // Read before the size, whose check multiplies by it.
  if (values.oversample)
    linked.oversampling = CountOf("--oversample", *values.oversample, kMaxOversampling);
  linked.size = StereogramSizeOf(values, dpi);
  if (linked.size) {
    // The factor counts once, not squared: 4000x3000 oversampled 4 times is 48,000,000. The cast
    // on the first operand makes the whole product 64 bits wide. The message reads
    // *values.oversample, so the factor must not exceed 1 unless the option was given.
    if (linked.oversampling > 1 &&
        static_cast<std::int64_t>(linked.size->width_px) * linked.size->height_px *
                linked.oversampling >
            kMaxPicturePixels)
      throw UsageError(option + " oversampled " + *values.oversample +
                       " times is larger than " + std::to_string(kMaxPicturePixels) + " pixels");
    // A point on the far plane is drawn as two pixels this far apart, and a picture no wider than
    // that has no room for such a pair. With a separation of 300, a width of 300 is refused and
    // 301 passes.
    if (linked.size->width_px <= geometry.FarSeparation())
      throw UsageError(option + " is not wider than the far plane's separation of " +
                       std::to_string(geometry.FarSeparation()) +
                       " pixels: give a wider size, or a smaller --dpi or --eyesep");
  }
  if (values.seed) {
    // The full range of 64 bits, 0 included, so any seed drawn at random below could also be
    // typed.
    const std::optional<std::uint64_t> seed =
        WholeNumberOf<std::uint64_t>(*values.seed, 0, std::numeric_limits<std::uint64_t>::max());
    if (!seed)
      throw UsageError("\"" + *values.seed + "\" is not a whole number from 0 to " +
                       std::to_string(std::numeric_limits<std::uint64_t>::max()) + " for --seed");
    linked.seed = *seed;
  } else {
    // Two draws, one for the upper 32 bits and one for the lower. The first is widened before the
    // shift, because shifting a 32-bit value by 32 is undefined. Without --seed each run thus
    // draws a new seed.
    linked.seed = (std::uint64_t{std::random_device{}()} << 32) | std::random_device{}();
  }
  linked.guides = values.guides;
  linked.tileable = values.tileable;
  if (values.magnify) linked.magnification = CountOf("--magnify", *values.magnify, kMaxMagnification);
  return linked;
}

// Shared by GeometryOf and the linked settings so that both work from one value. The range is
// checked for a typed number, not for the default.
double DpiOf(const OptionValues& values) {
  return values.dpi ? NumberOf("--dpi", *values.dpi, kDpiRange) : kDefaultDpi;
}

StereoGeometry GeometryOf(const OptionValues& values) {
  const double dpi = DpiOf(values);
  const double eyesep = values.eyesep ? NumberOf("--eyesep", *values.eyesep, kEyeSeparationRange)
                                      : kDefaultEyeSeparationInches;
  const double depth =
      values.depth ? NumberOf("--depth", *values.depth, kDepthOfFieldRange) : kDefaultDepthOfField;
  // Each number has passed its own range by now; what follows tests the three together, since
  // values that are fine alone can still bring the near plane's pixels too close.
  const StereoGeometry geometry = StereoGeometry::FromInches(dpi, eyesep, depth, values.cross_eyed);
  // The near plane must keep its two pixels apart, or it could not be drawn.
  if (geometry.NearSeparation() < 1)
    throw UsageError(
        "the near plane's two pixels would be less than one pixel apart: give a larger --dpi or "
        "--eyesep, or a smaller --depth");
  return geometry;
}

// A 3-D model is drawn by the linked method, chosen for it; the view's options need a model.
DrawingMethod MethodOf(const OptionValues& values) {
  // One model among the inputs is enough to choose the method for the whole run. With no inputs,
  // as with --text, there is no model and the view's options are refused.
  const bool models = std::any_of(
      values.inputs.begin(), values.inputs.end(),
      [](const auto& input) { return KindOfDepthInput(input) == DepthInputKind::Model; });
  if (values.model.Any() && !models)
    throw UsageError("--up, --view, --fov and --model-relief apply to 3-D model inputs only");
  // A given --method comes first, then the presence of a model, then classic. A model with an
  // explicit classic is refused below instead of being overruled.
  const DrawingMethod method = values.method ? DrawingMethodOf(*values.method)
                               : models      ? DrawingMethod::Sirds
                                             : DrawingMethod::Classic;
  if (models && method == DrawingMethod::Classic)
    throw UsageError("a 3-D model is drawn by --method sirds only");
  return method;
}

// Reads the eye separation and the oversampling out of linked, so those must be set before the
// call. Callers run it for inputs that are not models too; MethodOf has then already made sure
// that no view option was given. ModelViewOf reports bad words as invalid_argument, which becomes
// a UsageError here so that it reaches the user like other mistakes on the line.
ModelDrawing ModelDrawingOf(const OptionValues& values, const LinkedSettings& linked) {
  try {
    return {ModelViewOf(values.model), linked.geometry.eye_separation_px(), linked.oversampling};
  } catch (const std::invalid_argument& failure) {
    throw UsageError(failure.what());
  }
}

}  // namespace

// Options of drawing (all but -o, --method, --guides and the geometry's): refused with the
// reason, and so are the extra ones given.
void RefuseDrawingOptions(const OptionValues& values,
                          std::initializer_list<std::pair<bool, const char*>> extra,
                          const std::string& reason) {
  // The name and the reason are joined as they are, so a reason must begin with a space: "--seed"
  // and " does not apply to --check, ...".
  for (const auto& [given, name] : extra)
    if (given) throw UsageError(std::string(name) + reason);
  const std::pair<bool, const char*> drawing[] = {{values.pattern.has_value(), "--pattern"},
                                                  {values.mode.has_value(), "--mode"},
                                                  {values.palette.has_value(), "--palette"},
                                                  {values.clock.has_value(), "--clock"},
                                                  {values.verify, "--verify"},
                                                  {values.size.has_value(), "--size"},
                                                  {values.seed.has_value(), "--seed"},
                                                  {values.texture.has_value(), "--texture"},
                                                  {values.text.has_value(), "--text"},
                                                  {values.oversample.has_value(), "--oversample"},
                                                  {values.jobs.has_value(), "-j"},
                                                  {values.save_depth.has_value(), "--save-depth"},
                                                  {values.print.has_value(), "--print"},
                                                  {values.tileable, "--tileable"},
                                                  {values.magnify.has_value(), "--magnify"}};
  for (const auto& [given, name] : drawing)
    if (given) throw UsageError(std::string(name) + reason);
}

// --animate, --turn and --stereo: the linked drawing of every input into one file.
void SetMotionOptions(const OptionValues& values, BatchOptions& options) {
  MotionOptions& motion = options.motion;
  const std::pair<bool, const char*> motion_only[] = {{values.fps.has_value(), "--fps"},
                                                      {values.fresh_dots, "--fresh-dots"},
                                                      {values.share, "--share"},
                                                      {values.frames.has_value(), "--frames"},
                                                      {values.picture.has_value(), "--picture"}};
  // Counts how many of the three were given: 0 means no motion, 1 is valid, and more are refused.
  const int kinds = int{values.animate} + int{values.turn.has_value()} + values.stereo.has_value();
  if (kinds > 1) throw UsageError("give one of --animate, --turn and --stereo");
  for (const auto& [given, name] : motion_only)
    if (given && kinds == 0)
      throw UsageError(std::string(name) + " applies to --animate, --turn and --stereo only");
  // Leaves options.motion and options.method untouched; ParseBatchArguments then chooses the
  // method.
  if (kinds == 0) return;
  const std::string which = values.animate ? "--animate" : values.turn ? "--turn" : "--stereo";
  if (values.method && DrawingMethodOf(*values.method) != DrawingMethod::Sirds)
    throw UsageError(which + " draws by --method sirds only");
  // --text is refused here, before ParseBatchArguments comes to it, so the branch for hidden text
  // never meets a motion.
  for (const auto& [given, name] : {std::pair{values.text.has_value(), "--text"},
                                    {values.verify, "--verify"},
                                    {values.jobs.has_value(), "-j"},
                                    {values.save_depth.has_value(), "--save-depth"},
                                    {values.tileable, "--tileable"}})
    if (given) throw UsageError(std::string(name) + " does not apply to " + which);
  // Set here because a plain depth picture would otherwise get the classic method.
  // ParseBatchArguments keeps this choice whenever motion.kind is not None.
  options.method = DrawingMethod::Sirds;
  if (values.fps) motion.sink.fps = CountOf("--fps", *values.fps, kMaxFps);
  motion.sink.share = values.share;
  motion.fresh_dots = values.fresh_dots;
  motion.kind = values.animate ? MotionKind::Animate
                : values.turn  ? MotionKind::Turn
                               : MotionKind::Stereo;
  if (values.turn) motion.turn_deg = NumberOf("--turn", *values.turn, kTurnRange);
  // The two need each other: neither --turn alone nor --frames alone passes.
  if (values.turn && !values.frames) throw UsageError("--turn needs --frames N");
  if (values.frames && !values.turn) throw UsageError("--frames applies to --turn only");
  if (values.frames) motion.frames = CountOf("--frames", *values.frames, kMaxFrames);
  if (values.stereo) {
    const std::string& kind = *values.stereo;
    // An unknown word falls through to side by side for a moment; the test after it throws before
    // that value can be used.
    motion.stereo = kind == "anaglyph" ? StereoOutput::kAnaglyph
                    : kind == "wiggle" ? StereoOutput::kWiggle
                                       : StereoOutput::kSideBySide;
    if (kind != "side-by-side" && kind != "anaglyph" && kind != "wiggle")
      throw UsageError("unknown --stereo \"" + kind + "\": give side-by-side, anaglyph or wiggle");
    if (!values.picture) throw UsageError("--stereo needs --picture PHOTO.png");
    motion.picture = *values.picture;
    RefuseDrawingOptions(values, {{values.guides, "--guides"}, {values.fresh_dots, "--fresh-dots"}},
                         " does not apply to --stereo, which takes -o, --picture and the geometry");
  }
  // --animate takes several inputs, the other two exactly one. For those two an empty line of
  // inputs is reported here as "not 0"; for --animate ParseBatchArguments reports it.
  if (!values.animate && values.inputs.size() != 1)
    throw UsageError(which + " takes one input, not " + std::to_string(values.inputs.size()));
}

// --check of a linked stereogram takes the geometry it was drawn with; of a classic one, nothing.
void SetCheckOptions(const OptionValues& values, BatchOptions& options) {
  // A model given as the depth input selects the linked check even without --method.
  options.method = MethodOf(values);
  if (options.method == DrawingMethod::Classic) {
    if (HasRenderOptions(values))
      throw UsageError("--check takes a stereogram and one depth input, and no other options");
    return;
  }
  // -o has its own test because RefuseDrawingOptions leaves it out of its list.
  if (values.output) throw UsageError("--check writes nothing: give no -o with it");
  RefuseDrawingOptions(values, {},
                       " does not apply to --check, which takes --method, --guides and the "
                       "geometry options");
  options.geometry = GeometryOf(values);
  // The geometry is kept twice: ModelDrawingOf takes the eye separation from options.linked, so
  // this copy must be made before the call below.
  options.linked.geometry = options.geometry;
  options.linked.guides = values.guides;
  options.model = ModelDrawingOf(values, options.linked);
}

// --reveal reads one stereogram and the geometry it was drawn with, and writes one picture.
BatchOptions RevealOptionsOf(const OptionValues& values) {
  // Called once --reveal is known to be given, so its value can be read without a test.
  BatchOptions options;
  options.action = BatchAction::Reveal;
  options.stereogram = *values.reveal;
  if (values.check) throw UsageError("--reveal and --check cannot be given together");
  if (!values.inputs.empty())
    throw UsageError("--reveal takes one stereogram, not also " + values.inputs.front());
  RefuseDrawingOptions(values,
                       {{values.method.has_value(), "--method"},
                        {values.guides, "--guides"},
                        {values.model.Any(), "--up, --view, --fov or --model-relief"}},
                       " does not apply to --reveal, which takes -o and the geometry options");
  if (!values.output) throw UsageError("no output given: --reveal STEREOGRAM.png -o DEPTH.png");
  options.output = *values.output;
  options.geometry = GeometryOf(values);
  // True when no geometry option was given at all. A single one, say --dpi 300, makes it false,
  // and the others then count at their defaults. options.geometry is filled in either case.
  options.finds_geometry = !values.dpi && !values.eyesep && !values.depth && !values.cross_eyed;
  return options;
}

// Turns the line into options or throws UsageError at the first thing that does not fit. The order
// matters: --help and --version, then --reveal and --check, which return early, then the drawing,
// where the motion and --text settle the method before the options that depend on it are checked.
BatchOptions ParseBatchArguments(std::span<const std::string> arguments) {
  BatchOptions options;
  // A pass of its own ahead of the real reading, so that "--bogus --help" shows the help and not
  // an error. It does not know which arguments are values: "-o --help" asks for help too.
  for (const std::string& argument : arguments) {
    if (argument == kEndOfOptions) break;
    if (argument == "--help" || argument == "-h") {
      options.action = BatchAction::Help;
      return options;
    }
    if (argument == "--version") {
      options.action = BatchAction::Version;
      return options;
    }
  }
  const OptionValues values = ReadArguments(arguments);
  // Before the inputs are looked at, because --reveal takes none and has its own message for them.
  if (values.reveal) return RevealOptionsOf(values);
  options.depth_inputs = values.inputs;

  if (values.check) {
    options.action = BatchAction::Check;
    options.stereogram = *values.check;
    SetCheckOptions(values, options);
    if (values.inputs.size() != 1)
      throw UsageError("--check needs exactly one depth input after the stereogram, not " +
                       std::to_string(values.inputs.size()));
    return options;
  }

  // Must run before the method is chosen below, which depends on motion.kind.
  SetMotionOptions(values, options);
  options.quiet = values.quiet;
  if (values.text) {
    if (!values.inputs.empty())
      throw UsageError("--text draws its own depth: give no depth input with it");
    if (values.method && DrawingMethodOf(*values.method) != DrawingMethod::Sirds)
      throw UsageError("--text applies to --method sirds only");
    options.method = DrawingMethod::Sirds;
    options.hidden_text = HiddenTextCharacters(*values.text);
    // A text of which no character is left would hide nothing, so it is refused.
    if (options.hidden_text->empty())
      throw UsageError("--text \"" + *values.text +
                       "\" has no character the program's font can show");
  } else if (values.inputs.empty()) {
    throw UsageError("no depth input given");
  }
  if (!values.output) throw UsageError("no output given: -o OUT.png, or -o DIR/ for several");
  options.output = *values.output;
  // MethodOf is called even when its result is dropped, for --text and for motion: it also refuses
  // view options without a model and a model with --method classic.
  if (const DrawingMethod method = MethodOf(values);
      !values.text && options.motion.kind == MotionKind::None)
    options.method = method;
  if (values.texture && (values.pattern || values.palette))
    throw UsageError(
        "--texture gives the dots their colours: give no --pattern or --palette with it");
  // The method is final from here on. The linked branch builds in order: the geometry, then the
  // settings measured against it, then the model's drawing, which reads both.
  if (options.method == DrawingMethod::Classic) {
    RefuseLinkedOptionsForClassic(values);
  } else {
    RefuseClassicOptionsForLinked(values);
    options.geometry = GeometryOf(values);
    options.linked = LinkedSettingsOf(values, options.geometry, DpiOf(values));
    if (values.texture) options.texture = *values.texture;
    options.model = ModelDrawingOf(values, options.linked);
    // The empty string stands for "not given"; an empty path cannot be typed, since ReadArguments
    // refuses it.
    options.save_depth = values.save_depth.value_or("");
  }
  // --pattern and --palette serve both methods. --mode and --clock get this far with the classic
  // one alone, having been refused for the other above.
  if (values.pattern) options.settings.pattern_kind = PatternKindOf(*values.pattern);
  if (values.mode) options.settings.mode = RenderModeNamed(*values.mode);
  if (values.palette) SetPalette(*values.palette, options.settings);
  if (values.clock) {
    options.settings.clock_hundredths = ParseTimeOfDay(*values.clock);
    if (!options.settings.clock_hundredths)
      throw UsageError("\"" + *values.clock + "\" is not a time HH:MM:SS.hh for --clock");
  }
  options.verify = values.verify;
  // The message says -j even when --jobs was typed. CountOf returns at least 1, so the cast to
  // unsigned cannot wrap.
  if (values.jobs) options.jobs = static_cast<unsigned>(CountOf("-j", *values.jobs, kMaxJobs));
  return options;
}

}  // namespace dotveil
