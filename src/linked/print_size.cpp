/*
 * Turns a print size typed as text into a pixel size, and takes the guides' band off a picture's
 * height. PrintSizeOf splits the text into two lengths and a unit, converts each side at the given
 * dpi and tests the result against the drawing limits. Bad input comes back as a refusal text
 * beside an empty size, not as an exception. For a print that is too large, the same conversion
 * and test then search for a smaller size to name in the refusal.
 */
#include "linked/print_size.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string_view>

#include "linked/linked_render.h"

namespace dotveil {

namespace {

struct LengthUnit {
  std::string_view name;
  double per_inch;
};
constexpr LengthUnit kUnits[] = {{"mm", 25.4}, {"cm", 2.54}, {"in", 1.0}};
// The largest print that fits is named to this many decimals of its unit, rounded down.
constexpr double kNamedSteps = 10.0;

// A decimal number of digits and at most one point, nothing else (no sign, no exponent).
std::optional<double> LengthOf(std::string_view text) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // The last test refuses a lone ".", which passes the other two.
  if (text.empty() || std::count(text.begin(), text.end(), '.') > 1 ||
      !std::all_of(text.begin(), text.end(), [&](char c) { return digit(c) || c == '.'; }) ||
      std::none_of(text.begin(), text.end(), digit))
    return std::nullopt;
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  double value = 0.0;
  in >> value;
  // A number too large for a double sets the stream's fail state, so it is refused here, as zero
  // is.
  if (!in || !std::isfinite(value) || value <= 0.0) return std::nullopt;
  return value;
}

// Takes doubles so that a huge size is compared before any cast to int. Both limits matter: 16384
// x 2048 just reaches the pixel limit, while 16384 x 16384 is eight times over it.
bool Drawable(double width_px, double height_px) {
  return width_px >= 1 && height_px >= 1 && width_px <= kMaxPictureSidePx &&
         height_px <= kMaxPictureSidePx && width_px * height_px <= kMaxPicturePixels;
}

std::string Named(double width, double height, std::string_view unit) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << std::fixed << std::setprecision(1) << width << 'x' << height << unit;
  return text.str();
}

}  // namespace

PrintSize PrintSizeOf(const std::string& text, double dpi) {
  const std::string wanted = "\"" + text + "\" is not a print size WIDTHxHEIGHT in mm, cm or in " +
                             "(such as 20x15cm) for --print";
  const LengthUnit* unit = nullptr;
  for (const LengthUnit& known : kUnits)
    if (text.ends_with(known.name)) unit = &known;
  const std::size_t by = text.find('x');
  if (!unit || by == std::string::npos) return {std::nullopt, wanted};
  const std::string_view lengths =
      std::string_view(text).substr(0, text.size() - unit->name.size());
  // The units hold no 'x', so the one found lies within lengths and by + 1 is at most its size. A
  // second 'x' stays in the height, where LengthOf refuses it.
  const std::optional<double> width = LengthOf(lengths.substr(0, by));
  const std::optional<double> height = LengthOf(lengths.substr(by + 1));
  if (!width || !height) return {std::nullopt, wanted};
  // At 100 dpi, 20x15cm gives 787.4 and 590.6, so 787 x 591 pixels.
  const auto pixels = [&](double length) { return std::round(length / unit->per_inch * dpi); };
  const double width_px = pixels(*width), height_px = pixels(*height);
  if (Drawable(width_px, height_px))
    return {PictureSize{static_cast<int>(width_px), static_cast<int>(height_px)}, {}};
  std::ostringstream dpi_text;
  dpi_text.imbue(std::locale::classic());
  dpi_text << dpi;
  // Must come before the scale below, which divides by both sides.
  if (width_px < 1 || height_px < 1)
    return {std::nullopt,
            "--print " + text + " is less than a pixel across at " + dpi_text.str() + " dpi"};
  // The same shape scaled down until it can be drawn, then named a tenth of the unit at a time.
  double scale =
      std::min({kMaxPictureSidePx / width_px, kMaxPictureSidePx / height_px,
                std::sqrt(static_cast<double>(kMaxPicturePixels) / (width_px * height_px))});
  // For 200x200cm at 300 dpi, 23622 pixels a side, the pixel count sets the scale: about 0.2452,
  // so 49.04 is cut to 49.0.
  double fit_width = std::floor(*width * scale * kNamedSteps) / kNamedSteps;
  double fit_height = std::floor(*height * scale * kNamedSteps) / kNamedSteps;
  // Rounding to whole pixels can still push a side or the product just over a limit.
  while (!Drawable(pixels(fit_width), pixels(fit_height)) && fit_width > 0 && fit_height > 0) {
    fit_width -= 1 / kNamedSteps;
    fit_height -= 1 / kNamedSteps;
  }
  return {std::nullopt, "--print " + text + " at " + dpi_text.str() + " dpi would be " +
                            std::to_string(static_cast<std::int64_t>(width_px)) + " x " +
                            std::to_string(static_cast<std::int64_t>(height_px)) +
                            " pixels, more than can be drawn: the largest print of its shape at " +
                            dpi_text.str() + " dpi is " + Named(fit_width, fit_height, unit->name)};
}

PrintSize StereogramWithin(PictureSize picture, bool guides) {
  if (!guides) return {picture, {}};
  if (picture.height_px <= kGuideBandHeightPx)
    return {std::nullopt, "the picture's height of " + std::to_string(picture.height_px) +
                              " pixels leaves no room below the guides' band of " +
                              std::to_string(kGuideBandHeightPx)};
  picture.height_px -= kGuideBandHeightPx;
  return {picture, {}};
}

}  // namespace dotveil
