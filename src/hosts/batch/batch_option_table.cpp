// dotveil-render's table of options and the option list of --help made from it.
#include "hosts/batch/batch_option_table.h"

#include <algorithm>

#include "hosts/batch/batch_options.h"
#include "inputs/depth_field_input.h"
#include "inputs/model_depth_input.h"
#include "linked/hidden_text.h"
#include "linked/linked_render.h"
#include "sirds/stereo_geometry.h"

namespace dotveil {

namespace {

// Where the help of an option starts, after its names and argument.
constexpr std::size_t kHelpIndent = 21;

// A row gives, in order, the names, the argument as --help shows it, a phrase for the value
// expected, the default and the help. An option that takes no value leaves the argument and the
// phrase empty. Several names in one row must be parted by a comma and one space, since IsNamed
// splits at exactly that. The order of the rows is the order of the list in --help.
std::vector<BatchOption> MakeTable() {
  // Both limits go into the help of --size and apply together: a picture whose sides are each
  // allowed can still have too many pixels.
  const std::string side = std::to_string(kMaxPictureSidePx);
  const std::string pixels = std::to_string(kMaxPicturePixels);
  // Used in the default of --size, which depends on the kind of input. Defaults here are words to
  // print, some of them no value at all (\"one per processor core\"). Those typed as plain text,
  // such as 12 for --fps, do not follow a constant, unlike those of --dpi and --eyesep.
  const std::string linked_default =
      std::to_string(kDefaultLinkedWidthPx) + " x " + std::to_string(kDefaultLinkedHeightPx);
  const std::string model_default =
      std::to_string(kDefaultModelWidthPx) + " x " + std::to_string(kDefaultModelHeightPx);
  // clang-format off
  return {
    {"-o, --output", "OUT", "an output file or folder", "", "the picture to write, a name ending in .png; with several inputs, or when OUT ends in / or is a folder, the folder: OUT/NAME.png for each NAME.EXT"},
    {"--pattern", "KIND", "dots, circles or squares", "dots", "the background pattern: dots, circles or squares"},
    {"--mode", "MODE", "full or preview", "full", "full: the full-screen rendering, as key 1 after Draw RDS; preview: the preview rendering"},
    {"--palette", "P", "1, 2, 3 or a palette file", "1", "1 yellow and blue, 2 random colours, 3 grey, as the viewer's keys 1, 2 and 3; or a palette file, loaded as the viewer's key L loads one"},
    {"--clock", "HH:MM:SS.hh", "a time HH:MM:SS.hh", "the real time", "the time of day the clock stands at while drawing; the pattern is seeded from it, so the same time gives the same picture, bit for bit, as the program drawing at that time"},
    {"--verify", "", "", "", "after drawing, decode the depth back out of the picture and tell how much of it is recovered (below)"},
    {"-j, --jobs", "N", "a whole number from 1 to " + std::to_string(kMaxJobs), "one per processor core", "draw N inputs at once, 1 to " + std::to_string(kMaxJobs) + "; the pictures, messages and exit status are the same for every N"},
    {"--method", "M", "classic or sirds", "classic", "classic, the program's own drawing as above, or sirds, the linked drawing with hidden-surface removal below"},
    {"--check", "STEREOGRAM.png", "a stereogram PNG", "", "decode the depth out of an existing stereogram (below) and tell how much of the one depth input DEPTH is recovered"},
    {"--dpi", "N", "dots per inch, a number", ShortNumber(kDefaultDpi), "the dots per inch, above 0 and at most " + ShortNumber(kMaxDpi)},
    {"--eyesep", "INCHES", "the eye separation in inches, a number", ShortNumber(kDefaultEyeSeparationInches), "the eye separation, above 0 and at most " + ShortNumber(kMaxEyeSeparationInches)},
    {"--depth", "FRACTION", "a fraction between 0 and 1", "1/3", "mu, the near plane's distance in front of the far plane as a fraction of the eyes' distance to it, above 0 and below 1; larger is deeper and harder to see"},
    {"--cross-eyed", "", "", "", "for viewers who cross their eyes: the depth turned round (1 - z)"},
    {"--size", "WxH", "WIDTHxHEIGHT in pixels", "a PNG or JPEG map's own size, " + linked_default + " for data sets, PCX pictures and --text, " + model_default + " for models", "the picture's size in pixels, the guides' band included (below), each side 1 to " + side + ", at most " + pixels + " pixels, wider than E / 2"},
    {"--print", "WxHUNIT", "a print size such as 20x15cm", "", "the picture's size as a print at --dpi, in mm, cm or in, each side round(length x dpi) pixels; not with --size"},
    {"--guides", "", "", "", "two square marks E / 2 pixels apart (the far plane's separation) in a band " + std::to_string(kGuideBandHeightPx) + " pixels high at the top, within --size or --print, else added above; fuse them into three and the eyes are set for the far plane"},
    {"--tileable", "", "", "", "a picture that joins itself side by side without a seam: the far separation reduced to a divisor of the width, told on standard output"},
    {"--texture", "FILE", "a PNG, JPEG, PPM or PGM picture", "", "the free pixels take the picture's colours instead of a pattern's, tiled from its top left corner; the output is a true-colour PNG"},
    {"--seed", "N", "a whole number", "a new random seed", "the pattern (and palette 2) drawn from N, 0 to 2^64 - 1, so the same N gives the same picture"},
    {"--oversample", "N", "a whole number from 1 to " + std::to_string(kMaxOversampling), "1, the two pixels of every linked pair exactly equal", "draw each pixel as N (1 to " + std::to_string(kMaxOversampling) + ") side by side and average them, so depth steps finer than a pixel show; the output is true colour"},
    {"--magnify", "N", "a whole number from 1 to " + std::to_string(kMaxMagnification), "1", "each dot of the pattern, or pixel of the texture, drawn as N x N pixels (1 to " + std::to_string(kMaxMagnification) + "); the picture keeps its size"},
    {"--text", "WORDS", "the words to hide", "", "no depth input: the words in the program's font, wrapped into lines as large as the picture allows, raised as a plane at depth " + ShortNumber(kHiddenTextDepth)},
    {"--up", "y|z", "y or z", "z for STL and 3MF, y for the other models", "the model's axis that points up on the picture"},
    {"--view", "YAW,PITCH[,ROLL]", "YAW,PITCH or YAW,PITCH,ROLL in degrees", "0,0,0, the model's front", "turn the model: yaw about the vertical axis first (positive turns its front to the right), then pitch (positive tips its top toward the viewer), then roll"},
    {"--fov", "DEG", "an angle in degrees", "orthographic", "see the model in perspective, from where it fills this angle, above 0 and below 180"},
    {"--model-relief", "F", "a fraction above 0 and at most 1", "1", "the model spans depths 1 - 0.9 F to 1"},
    {"--save-depth", "FILE.png", "a PNG file or a folder", "", "also write the depth field drawn, before --cross-eyed, as a 16-bit grey PNG of the picture's size; with several inputs a folder DIR/: DIR/NAME-depth.png"},
    {"--reveal", "STEREOGRAM.png", "a stereogram PNG", "", "decode a linked stereogram (below) into a grey depth picture of its size, written to -o, or to OUT/STEM.png for a folder; without geometry options the geometry is found from the picture"},
    {"--animate", "", "", "", "draw the depth inputs in order, or one depth video, as the frames of one animation -o OUT.webp, .gif, .webm, .mp4 or .mkv, by the linked drawing; a texture may be numbered pictures or a video"},
    {"--fps", "N", "a whole number from 1 to " + std::to_string(kMaxFps), "12", "an animation's frames a second"},
    {"--fresh-dots", "", "", "", "draw each frame of an animation with dots of its own, instead of keeping every dot the new depth allows"},
    {"--share", "", "", "", "write a video as yuv420p for players and sites, instead of lossless frames that can be checked"},
    {"--turn", "DEG", "degrees, a number", "", "turn the one model input DEG degrees about its vertical axis over --frames N frames, as an animation"},
    {"--frames", "N", "a whole number from 1 to " + std::to_string(kMaxFrames), "", "the frames of --turn"},
    {"--stereo", "KIND", "side-by-side, anaglyph or wiggle", "", "the stereo views of --picture over the one depth map: side-by-side or anaglyph (a PNG), or wiggle (a .webp or .gif)"},
    {"--picture", "PHOTO.png", "a PNG picture", "", "the picture that --stereo shows"},
    {"--quiet", "", "", "", "no progress bar and no [n/N] lines"},
    {"-h, --help", "", "", "", "print this text and exit"},
    {"--version", "", "", "", "print the version and exit"},
  };
  // clang-format on
}

}  // namespace

// Compares name with whole names of the row, dashes included, so neither \"output\" nor \"--out\"
// finds --output. For \"-o, --output\" the first piece is characters 0 to 1; start then becomes 4,
// no further comma is found, and the second piece runs to the end at 12.
bool BatchOption::IsNamed(std::string_view name) const {
  // The step is taken in the body. After the last name start is size + 2, which ends the loop, and
  // an empty names string never enters it.
  for (std::size_t start = 0; start < names.size();) {
    const std::size_t comma = names.find(", ", start);
    const std::size_t end = comma == std::string::npos ? names.size() : comma;
    // The view avoids a copy of each piece, and substr cannot throw here because start is below
    // the size.
    if (std::string_view(names).substr(start, end - start) == name) return true;
    // Skips the comma and the space.
    start = end + 2;
  }
  return false;
}

// Built on the first call and not changed afterwards, so references and pointers to its rows hold
// until the program's static objects are destroyed. The language makes that first construction
// happen once even when several threads call together.
const std::vector<BatchOption>& BatchOptionTable() {
  static const std::vector<BatchOption> table = MakeTable();
  return table;
}

// Null when no row has the name. The match is exact, so \"--dpi=90\" finds nothing and a value has
// to be split off first. \"-h\" and \"--help\" give the same row.
const BatchOption* FindBatchOption(std::string_view name) {
  const std::vector<BatchOption>& table = BatchOptionTable();
  // Searches from the top, so if two rows shared a name the earlier one would win.
  const auto row = std::find_if(table.begin(), table.end(),
                                [name](const BatchOption& option) { return option.IsNamed(name); });
  // The end iterator must not be dereferenced, hence the test before the address is taken.
  return row == table.end() ? nullptr : &*row;
}

// Makes one entry for each row, in table order.
std::string BatchOptionList() {
  std::string list;
  for (const BatchOption& option : BatchOptionTable()) {
    // \"  -o, --output OUT\" is 18 characters and gets 3 spaces, so its help starts at column 21.
    // \"  --check STEREOGRAM.png\" is 24 and gets 2, so its help starts at 26. The size test also
    // keeps the unsigned subtraction from wrapping round to a huge count of spaces.
    std::string head = "  " + option.names + (option.TakesValue() ? " " + option.argument : "");
    // A head too long for its column keeps two spaces before the help.
    head.append(head.size() + 2 <= kHelpIndent ? kHelpIndent - head.size() : 2, ' ');
    // --fps gets \" (default: 12)\"; a row with an empty default gets nothing, not an empty pair
    // of brackets.
    const std::string fallback =
        option.fallback.empty() ? "" : " (default: " + option.fallback + ")";
    // The default is joined to the help before wrapping, so it flows on as part of the same text.
    // No line break is added between entries here; they rely on WrappedHelp for that.
    list += WrappedHelp(head, option.help + fallback, kHelpIndent);
  }
  return list;
}

}  // namespace dotveil
