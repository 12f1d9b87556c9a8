// Calm dots on hand-made rows and on the links of real rows: each chain keeps the colour most of
// its pixels had, a row whose links did not change keeps every dot, and every chain is one colour.
#include "animation/calm_dots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sirds/row_links.h"
#include "sirds/stereo_geometry.h"

namespace dotveil {
namespace {

constexpr Rgb8 kRed{200, 0, 0};
constexpr Rgb8 kGreen{0, 200, 0};
constexpr Rgb8 kBlue{0, 0, 200};

TEST(CalmDotsTest, EachChainTakesTheColourMostOfItsPixelsHad) {
  struct Case {
    const char* name;
    std::vector<int> partner;
    std::vector<Rgb8> previous;
    std::vector<Rgb8> expected;
  };
  const std::vector<Case> cases = {
      // Chains {0, 3, 6}, {1, 4}, {2, 5, 7}.
      {"majorities",
       {3, 4, 5, 6, 4, 7, 6, 7},
       {kRed, kGreen, kBlue, kRed, kGreen, kRed, kBlue, kBlue},
       {kRed, kGreen, kBlue, kRed, kGreen, kBlue, kRed, kBlue}},
      // Chain {0, 2} ties red against blue: the colour nearer the right end, blue, wins; so
      // for the mirror case.
      {"tie to the right", {2, 1, 2}, {kRed, kGreen, kBlue}, {kBlue, kGreen, kBlue}},
      {"tie mirrored", {2, 1, 2}, {kBlue, kGreen, kRed}, {kRed, kGreen, kRed}},
      // A chain of 5 with two colours of 2 and one of 1: the pair farther right wins.
      {"tie of two among three",
       {1, 2, 3, 4, 4},
       {kGreen, kRed, kRed, kBlue, kGreen},
       {kGreen, kGreen, kGreen, kGreen, kGreen}},
      {"free pixels keep their own", {0, 1, 2}, {kRed, kGreen, kBlue}, {kRed, kGreen, kBlue}},
      // Partners out of range or to the left end their chains instead of looping.
      {"bad partners", {1, -5, 0, 99}, {kRed, kRed, kBlue, kGreen}, {kRed, kRed, kBlue, kGreen}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Rgb8> out(c.previous.size(), Rgb8{1, 1, 1});
    ColourChainsCalmly<Rgb8>(c.partner, c.previous, out);
    EXPECT_EQ(out, c.expected);
  }
}

// The depths of a row with a raised bump of the given width starting at left.
std::vector<double> BumpRow(int width, int left, int bump) {
  std::vector<double> depths(static_cast<std::size_t>(width), 0.0);
  for (int x = left; x < left + bump && x < width; ++x) depths[static_cast<std::size_t>(x)] = 0.8;
  return depths;
}

std::vector<std::uint8_t> SeededColours(int width, std::uint32_t seed) {
  std::vector<std::uint8_t> colours(static_cast<std::size_t>(width));
  for (std::uint8_t& c : colours) {
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<std::uint8_t>((seed >> 16) % 13);
  }
  return colours;
}

TEST(CalmDotsTest, RowsOfRealLinksStayLinkedAndUnchangedRowsKeepEveryDot) {
  constexpr int kWidth = 400;
  const StereoGeometry geometry(80.0, 1.0 / 3.0, false);
  RowLinker linker(kWidth, geometry);
  const std::vector<std::uint8_t> fresh = SeededColours(kWidth, 7);

  // The frame before: a bump at 100, drawn from fresh dots.
  const std::vector<int> before_links = [&] {
    const std::span<const int> links = linker.Link(BumpRow(kWidth, 100, 60), 3);
    return std::vector<int>(links.begin(), links.end());
  }();
  std::vector<std::uint8_t> before(kWidth);
  ColourRow<std::uint8_t>(before_links, fresh, before);

  // The same depths again: every dot kept.
  std::vector<std::uint8_t> same(kWidth);
  ColourChainsCalmly<std::uint8_t>(before_links, before, same);
  EXPECT_EQ(same, before);

  // The bump moved 6 pixels: every pair of linked pixels is equal, and fewer dots change than
  // when the row is drawn again from the same fresh dots.
  const std::span<const int> moved = linker.Link(BumpRow(kWidth, 106, 60), 3);
  std::vector<std::uint8_t> calm(kWidth);
  ColourChainsCalmly<std::uint8_t>(moved, before, calm);
  std::vector<std::uint8_t> redrawn(kWidth);
  ColourRow<std::uint8_t>(moved, fresh, redrawn);
  int calm_changes = 0;
  int redrawn_changes = 0;
  for (std::size_t x = 0; x < kWidth; ++x) {
    EXPECT_EQ(calm[x], calm[static_cast<std::size_t>(moved[x])]) << "x " << x;
    calm_changes += calm[x] != before[x];
    redrawn_changes += redrawn[x] != before[x];
  }
  EXPECT_LT(calm_changes, redrawn_changes);
}

}  // namespace
}  // namespace dotveil
