// dotveil-lookmeasure: measures how a stereogram looks before it is fused, and makes the maps and
// textures the look is measured with (see docs/look-measures.md and scripts/compare-look.sh).
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/command_line.h"
#include "linked/hidden_text.h"
#include "linked/linked_render.h"
#include "pictures/rgb_png.h"
#include "lookmeasure/grey16_png.h"
#include "lookmeasure/hidden_links.h"
#include "lookmeasure/look_measures.h"
#include "lookmeasure/measured_inputs.h"
#include "lookmeasure/smooth_textures.h"
#include "lookmeasure/test_maps.h"

namespace {

using namespace dotveil;
using namespace dotveil::look;

// The status for input that cannot be read, output that cannot be written or a measure that
// throws; arguments refused by BadArguments end with kToolExitBadArguments instead, so a calling
// script can tell the two apart.
constexpr int kExitFailed = 1;

constexpr std::string_view kDescription =
    R"(Measures how a stereogram looks to an eye that has not fused it, and makes the depth maps
and textures it is measured on.

  measure STEREOGRAM.png DEPTH
      STEREOGRAM.png: any PNG (palette, grey or colour, 8 or 16 bits; alpha left out), taken
      as luminance L = 0.299 R + 0.587 G + 0.114 B on the scale of 8-bit samples (0 to 255).
      DEPTH: its depth map, read as dotveil-render --method sirds reads one (0 far, 1 near;
      grey PNG as grey / largest grey, white near), scaled bilinearly to the stereogram's
      size if it has another. Prints:
      - the luminance spread of each of 8 horizontal bands (band b: rows floor(b H / 8) to
        floor((b + 1) H / 8) - 1, the whole width), the standard deviation of L over the
        band's pixels (divided by their number); then the smallest, the largest and
        smallest / largest;
      - how much the shape shows through, over the whole blocks of 16 x 16 pixels from the
        top left corner (a remnant at the right or bottom edge left out): Pearson's
        correlation of each block's detail, the mean |L(p) - L(q)| over the 480 pairs of
        horizontal or vertical neighbours inside it, with the block's mean depth, and with
        its slope, the mean over its pixels of the depth's gradient magnitude
        sqrt(gx^2 + gy^2) (central differences, one-sided at the picture's edges).
        "undefined" where the detail or the depth does not vary.
  hidden STEREOGRAM.png DEPTH EYESEP_PX DEPTH_OF_FIELD
      how many of the points hidden from one eye look linked all the same (their two pixels
      one separation apart of one colour), for wall-eyed viewing at an eye separation of
      EYESEP_PX pixels (dpi times inches) and a depth of field above 0 and below 1; an odd
      separation's extra pixel is taken on the side the seen points of rows of that parity
      are linked by. Prints the hidden points, those of them linked all the same, and their
      share in percent.
  sphere WxH OUT.png
      a sphere on the far plane, centred, of radius 0.45 of the shorter side, as a 16-bit
      grey PNG (level round(z x 65535), white near).
  text WORDS WxH OUT.png
      the words as dotveil-render --text draws them at its default geometry, as a 16-bit
      grey PNG.
  texture marble|blobs WxH SEED OUT.png
      a smooth texture tile that repeats without a seam, as an RGB PNG: a veined marble, or
      coarse coloured blobs. The same SEED (0 to 2^64 - 1) gives the same picture.

Exit status: 0 when done, 1 when an input cannot be read or an output written, 2 for bad
arguments.
)";

// Counted with the command word, the commands take from 3 operands (measure, sphere) to 5 (hidden,
// texture); Run checks the exact count for each command itself.
const tools::ToolUsage kUsage{
    "dotveil-lookmeasure",
    "measure STEREOGRAM.png DEPTH | hidden STEREOGRAM.png DEPTH EYESEP_PX DEPTH_OF_FIELD | "
    "sphere WxH OUT.png | text WORDS WxH OUT.png | "
    "texture marble|blobs WxH SEED OUT.png",
    kDescription, 3, 5};

// Reads the whole of text as a number from least to most, both included. Number is deduced from
// both bounds, so they must have the same type unless the caller names it.
template <typename Number>
std::optional<Number> WholeNumber(std::string_view text, Number least, Number most) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number followed by anything else is refused: for "12x" the parse succeeds but stops at the
  // x, short of the end. Empty text and a value too large for Number come back as an error.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  if (value < least || value > most) return std::nullopt;
  return value;
}

// Decimal point and exponent forms both parse ("2.5", "1e3"), whatever the locale. from_chars also
// accepts "inf" and "nan", so the finite test is needed to keep them out of the range checks and
// the geometry.
std::optional<double> Decimal(std::string_view text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// Splits at the first x, so "640x480" gives 640 and 480, while "640x480x2" fails because its
// second part, "480x2", is not a whole number. A missing side is empty text and fails too.
std::optional<PictureSize> SizeOf(std::string_view text) {
  const std::size_t by = text.find('x');
  if (by == std::string_view::npos) return std::nullopt;
  const auto width = WholeNumber(text.substr(0, by), 1, kMaxPictureSidePx);
  const auto height = WholeNumber(text.substr(by + 1), 1, kMaxPictureSidePx);
  // The product is taken in 64 bits, so that two sides within their own limit cannot overflow an
  // int before the comparison with the pixel limit.
  if (!width || !height || std::int64_t{*width} * *height > kMaxPicturePixels) return std::nullopt;
  return PictureSize{*width, *height};
}

// Prints the reason and hands back the exit status, so that a check can report and leave Run in a
// single return statement.
int BadArguments(const std::string& why) {
  std::cerr << kUsage.name << ": " << why << " (see --help)\n";
  return tools::kToolExitBadArguments;
}

// Formats in a stream of its own, so the precision set on std::cout is left as it was. For
// example, 0.12345 gives "0.123", and a correlation that does not exist gives a word instead of a
// number.
std::string Figure(const std::optional<double>& value) {
  if (!value) return "undefined";
  std::ostringstream text;
  text << std::fixed << std::setprecision(3) << *value;
  return text.str();
}

void PrintMeasures(const LuminanceGrid& picture, const DepthField& depth) {
  // Both measures are worked out before anything is printed: a picture too small for either throws
  // here, and main reports it with no half-finished result on standard output.
  const BandSpreads bands = MeasureBandSpreads(picture);
  const ShowThrough shape = MeasureShowThrough(picture, depth);
  std::cout << std::fixed << std::setprecision(1) << "band spreads:";
  for (const double spread : bands.spreads) std::cout << ' ' << spread;
  std::cout << "\nband spread smallest " << bands.smallest << " largest " << bands.largest
            << std::setprecision(3) << " ratio " << bands.ratio << '\n';
  std::cout << "detail correlation over " << shape.blocks << " blocks: depth "
            << Figure(shape.with_depth) << " slope " << Figure(shape.with_slope) << '\n';
}

// Reads operand 1 as the picture (with read) and operand 2 as its depth map at the picture's
// size; false, with one line naming the operand, when either cannot be read.
template <class Picture, class Read>
bool ReadPictureAndMap(const std::vector<std::string>& operands, Read read, Picture& picture,
                       DepthField& depth) {
  std::size_t reading = 1;  // the operand being read, named in the message of a failure
  try {
    // The picture must be read first, because the depth map is scaled to its width and height. The
    // index moves on between the two reads, so the message names the file that failed.
    picture = read(operands[1]);
    reading = 2;
    depth = ReadDepthAtSize(operands[2], picture.width_px, picture.height_px);
    return true;
  } catch (const std::exception& error) {
    std::cerr << kUsage.name << ": " << operands[reading] << ": " << error.what() << '\n';
    return false;
  }
}

// The command and its operands; returns the exit status.
int Run(const std::vector<std::string>& operands) {
  // Read without a check, so the list must hold at least the command word.
  const std::string& command = operands[0];
  // Leaves out the command word, which makes operands[count] the last operand.
  const std::size_t count = operands.size() - 1;
  if (command == "measure") {
    if (count != 2) return BadArguments("measure takes STEREOGRAM.png DEPTH");
    LuminanceGrid picture;
    DepthField depth;
    // The reason has already been printed with the file's name, so only the status is returned
    // here; errors from the measuring itself pass on to main.
    if (!ReadPictureAndMap(operands, ReadLuminance, picture, depth)) return kExitFailed;
    PrintMeasures(picture, depth);
    return 0;
  }
  if (command == "hidden") {
    if (count != 4)
      return BadArguments("hidden takes STEREOGRAM.png DEPTH EYESEP_PX DEPTH_OF_FIELD");
    const auto eye_px = Decimal(operands[3]), mu = Decimal(operands[4]);
    if (!eye_px || *eye_px <= 0.0)
      return BadArguments("\"" + operands[3] + "\" is not an eye separation in pixels");
    // The absent value is tested first, since the comparisons after it read through mu. Both ends
    // are refused: 0 and 1 are not valid depths of field here.
    if (!mu || *mu <= 0.0 || *mu >= 1.0)
      return BadArguments("\"" + operands[4] + "\" is not a depth of field between 0 and 1");
    // Exact colour keys are used rather than luminance, because two different colours can have the
    // same luminance and would then count as one.
    ColourKeyGrid colours;
    DepthField depth;
    if (!ReadPictureAndMap(operands, ReadColourKeys, colours, depth)) return kExitFailed;
    const HiddenLinks links = MeasureHiddenLinks(colours, depth, *eye_px, *mu);
    // With no hidden points the share is given as 0 instead of dividing by zero. For example, 10
    // linked out of 40 hidden prints 25.0%.
    const double share = links.hidden > 0 ? 100.0 * static_cast<double>(links.linked) /
                                                 static_cast<double>(links.hidden)
                                           : 0.0;
    std::cout << "hidden points " << links.hidden << ", linked all the same " << links.linked
              << " (" << std::fixed << std::setprecision(1) << share << "%)\n";
    return 0;
  }
  if (command == "sphere" || command == "text") {
    // The number of operands also locates the last two: the size is at wanted - 1 and the output
    // file at wanted. That is 1 and 2 for sphere, 2 and 3 for text, whose words come first.
    const std::size_t wanted = command == "sphere" ? 2 : 3;
    if (count != wanted)
      return BadArguments(command == "sphere" ? "sphere takes WxH OUT.png"
                                              : "text takes WORDS WxH OUT.png");
    const auto size = SizeOf(operands[wanted - 1]);
    if (!size) return BadArguments("\"" + operands[wanted - 1] + "\" is not a size WxH");
    // TextDepth would throw for such words as well, but main would turn that into kExitFailed;
    // checking here reports it as a bad argument.
    if (command == "text" && HiddenTextCharacters(operands[1]).empty())
      return BadArguments("the words hold nothing to draw");
    WriteDepthPng16(command == "sphere" ? SphereDepth(*size) : TextDepth(operands[1], *size),
                    operands[wanted]);
    return 0;
  }
  if (command == "texture") {
    if (count != 4) return BadArguments("texture takes marble|blobs WxH SEED OUT.png");
    SmoothTexture texture{};
    if (!SmoothTextureNamed(operands[1], texture))
      return BadArguments("\"" + operands[1] + "\" is not marble or blobs");
    const auto size = SizeOf(operands[2]);
    if (!size) return BadArguments("\"" + operands[2] + "\" is not a size WxH");
    // The type is named because the bounds 0 and UINT64_MAX differ in type and could not be
    // deduced. Being unsigned, it also refuses a minus sign, so "-1" does not wrap round to a huge
    // seed.
    const auto seed = WholeNumber<std::uint64_t>(operands[3], 0, UINT64_MAX);
    if (!seed) return BadArguments("\"" + operands[3] + "\" is not a seed from 0 to 2^64 - 1");
    WriteRgbPng(size->width_px, size->height_px,
                DrawSmoothTexture(texture, size->width_px, size->height_px, *seed), operands[4]);
    return 0;
  }
  return BadArguments("unknown command " + command);
}

}  // namespace

int main(int argc, char** argv) {
  const tools::ToolArguments arguments =
      tools::ReadToolArguments(argc, argv, kUsage, std::cout, std::cerr);
  // A status set at this point means the run is already over, so the operands must not be used.
  if (arguments.exit_status) return *arguments.exit_status;
  try {
    return Run(arguments.operands);
  } catch (const std::exception& error) {
    // Catches what the commands let through, such as a picture too small to measure; no file is
    // named here unless the error's own text does so.
    std::cerr << kUsage.name << ": " << error.what() << '\n';
    return kExitFailed;
  }
}
