// Rounding to the nearest integer with halves to the even neighbour, as the pattern colours and
// the grey scheme use it.
#include "device/rounding.h"

#include <gtest/gtest.h>

namespace dotveil {
namespace {

TEST(RoundHalfEvenTest, HalvesGoToTheEvenNeighbourOthersToTheNearest) {
  const std::pair<double, double> cases[] = {
      {0.0, 0.0},       {0.5, 0.0},          {1.5, 2.0},       {2.5, 2.0},
      {7.5, 8.0},       {12.5, 12.0},        {0.49, 0.0},      {0.51, 1.0},
      {3.4999998, 3.0}, {5.4999999702, 5.0}, {2.5000001, 3.0}, {63.0, 63.0},
      {-0.5, 0.0},      {-1.5, -2.0},        {-2.5, -2.0},     {-2.6, -3.0}};
  for (const auto& [value, rounded] : cases) EXPECT_EQ(RoundHalfEven(value), rounded) << value;
  EXPECT_EQ(RoundHalfEvenToInt(6.5), 6);
  EXPECT_EQ(RoundHalfEvenToInt(13.5), 14);
}

}  // namespace
}  // namespace dotveil
