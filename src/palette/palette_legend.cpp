// The menu palette and the legend printed beside the pattern preview: "Light", a downward arrow
// and "Dark " at column 46. The viewer's palette table is not touched.
#include "palette/palette_legend.h"

#include "palette/palette_schemes.h"

namespace dotveil {

namespace {

constexpr int kLegendColumn = 46;
constexpr int kLightRow = 13;
constexpr int kArrowRow = 15;
constexpr int kDarkRow = 16;
constexpr char kArrowText[] = {' ', ' ', '\x19', ' ', ' '};  // code page 437 arrow down
constexpr int kMenuColouredAttributes = 13;                  // the pattern colours 1 to 13

}  // namespace

void DrawPaletteLegend(Device& device) {
  for (int attribute = 1; attribute <= kMenuColouredAttributes; ++attribute) {
    const Rgb6 colour = StandardPaletteColour(attribute);
    device.SetPaletteEntry(static_cast<std::int16_t>(attribute), colour.red, colour.green,
                           colour.blue);
  }
  device.SetPaletteEntry(kLightGreyAttribute, kLightGreyLevel, kLightGreyLevel, kLightGreyLevel);
  device.SetPaletteEntry(kDarkGreyAttribute, kDarkGreyLevel, kDarkGreyLevel, kDarkGreyLevel);
  device.SetPaletteEntry(0, 0, 0, 0);

  device.SetTextPosition(kLightRow, kLegendColumn);
  device.PrintText("Light", TextEnding::LineEnd);
  device.SetTextPosition(kArrowRow, kLegendColumn);
  device.PrintText(std::string_view(kArrowText, sizeof kArrowText), TextEnding::LineEnd);
  device.SetTextPosition(kDarkRow, kLegendColumn);
  device.PrintText("Dark ", TextEnding::LineEnd);
}

}  // namespace dotveil
