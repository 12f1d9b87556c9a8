// The scalable icon shows exactly the drawn icon: every pixel covered by one rectangle of its
// own colour, none twice, nothing outside.
#include "icongen/icon_svg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "app/title_image.h"
#include "datagen/still_host.h"
#include "device/frame.h"
#include "icongen/icon_picture.h"

namespace dotveil::icongen {
namespace {

std::string HexOf(const Rgb6& level) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", WidenLevel(level.red), WidenLevel(level.green),
                WidenLevel(level.blue));
  return text;
}

// The colour each pixel gets from the SVG's rectangles; empty where none covers it. A pixel
// covered twice or a rectangle outside the picture fails the test.
std::vector<std::string> PaintedColours(const std::string& svg, int size) {
  std::vector<std::string> painted(static_cast<std::size_t>(size * size));
  const std::regex rect(
      R"re(<rect x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)" fill="(#[0-9a-f]{6})"/>)re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), rect); it != std::sregex_iterator();
       ++it) {
    const int x = std::stoi((*it)[1]), y = std::stoi((*it)[2]);
    const int width = std::stoi((*it)[3]), height = std::stoi((*it)[4]);
    EXPECT_TRUE(x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= size &&
                y + height <= size)
        << it->str();
    for (int row = y; row < y + height && row < size; ++row)
      for (int column = x; column < x + width && column < size; ++column) {
        std::string& pixel = painted[static_cast<std::size_t>(row * size + column)];
        EXPECT_EQ(pixel, "") << "pixel " << column << "," << row << " painted twice";
        pixel = (*it)[5];
      }
  }
  return painted;
}

TEST(IconSvgTest, ShowsEveryPixelOfTheDrawnIconInItsColour) {
  datagen::StillHost host;
  Device device(host, ".");
  const IconPicture icon = DrawIcon(device);
  ASSERT_EQ(icon.size_px, kIconSizePx);
  const std::string svg = IconSvg(icon);
  EXPECT_NE(svg.find("viewBox=\"0 0 16 16\""), std::string::npos) << svg.substr(0, 200);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  const std::vector<std::string> painted = PaintedColours(svg, icon.size_px);
  for (int y = 0; y < icon.size_px; ++y)
    for (int x = 0; x < icon.size_px; ++x) {
      const std::size_t at = static_cast<std::size_t>(y * icon.size_px + x);
      EXPECT_EQ(painted[at], HexOf(icon.palette[icon.pixels[at]])) << "pixel " << x << "," << y;
    }
}

TEST(IconPictureTest, ShowsTheLetterAndItsShadowOverTheSky) {
  datagen::StillHost host;
  Device device(host, ".");
  const IconPicture icon = DrawIcon(device);
  int sky = 0, letter = 0, shadow = 0;
  for (const std::uint8_t colour : icon.pixels) {
    sky += colour >= kTitleBlueFirst && colour <= kTitleBlueLast;
    letter += colour >= kTitleFireFirst && colour <= kTitleFireLast;
    shadow += colour == kTitlePaletteFirst;
  }
  // Every pixel is sky, letter or shadow, and each of them shows.
  EXPECT_EQ(sky + letter + shadow, kIconSizePx * kIconSizePx);
  EXPECT_GT(sky, 0);
  EXPECT_GT(letter, 0);
  EXPECT_GT(shadow, 0);
}

}  // namespace
}  // namespace dotveil::icongen
