// Whether a linked picture's shape shows, as the classic check's advice asks it: the same verdict
// as the whole check's, for pictures that pass, that fail by a little or by far, and for a depth
// with no shape, although a picture that cannot pass is given up part way through its decoding.
#include <gtest/gtest.h>

#include <random>

#include "linked/linked_check.h"
#include "linked/linked_render.h"

namespace dotveil::testing {
namespace {

constexpr int kWidthPx = 400;
constexpr int kHeightPx = 160;

// A raised disc on the far plane, or nothing at all.
DepthField DiscField(bool with_disc) {
  DepthField field(kWidthPx, kHeightPx);
  for (int y = 0; y < kHeightPx; ++y)
    for (int x = 0; x < kWidthPx; ++x) {
      const int dx = x - kWidthPx / 2, dy = y - kHeightPx / 2;
      field.at(x, y) = with_disc && dx * dx + dy * dy < 60 * 60 ? 0.6 : 0.0;
    }
  return field;
}

struct VerdictCase {
  const char* name;
  bool with_disc;
  int noise_rows;  // rows from the top whose colours are replaced by noise
  bool shows;
};

void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }

class LinkedShapeVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(LinkedShapeVerdictTest, IsTheVerdictOfTheWholeCheck) {
  const VerdictCase& c = GetParam();
  const DepthField field = DiscField(c.with_disc);
  LinkedSettings settings;
  settings.seed = 5;
  const LinkedPicture picture =
      RenderLinkedPicture(field, {kWidthPx, kHeightPx}, settings, RenderSettings{});
  ColourGrid colours = ColoursOfLinkedPicture(picture, 0);
  std::mt19937_64 random(9);
  for (int y = 0; y < c.noise_rows; ++y)
    for (int x = 0; x < kWidthPx; ++x) colours.at(x, y) = random();

  const bool whole = CheckLinkedStereogram(colours, field, settings.geometry).ShapeShows();
  EXPECT_EQ(whole, c.shows) << "the case no longer shows what it was made to";
  EXPECT_EQ(LinkedShapeShows(colours, field, settings.geometry), whole);
}

INSTANTIATE_TEST_SUITE_P(Pictures, LinkedShapeVerdictTest,
                         ::testing::Values(VerdictCase{"drawn", true, 0, true},
                                           VerdictCase{"tenth_noise", true, kHeightPx / 10, true},
                                           VerdictCase{"third_noise", true, kHeightPx / 3, false},
                                           VerdictCase{"all_noise", true, kHeightPx, false},
                                           VerdictCase{"no_shape", false, 0, false}),
                         [](const ::testing::TestParamInfo<VerdictCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace dotveil::testing
