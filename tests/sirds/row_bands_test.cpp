// Rows handed out to threads: each row exactly once whatever the number of rows and threads,
// and a failure in one band reaches the caller.
#include "sirds/row_bands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace dotveil {
namespace {

TEST(RowBandsTest, EveryRowOnce) {
  for (const int rows : {0, 1, 7, 8, 9, 1081})
    for (const unsigned threads : {0u, 1u, 3u, 64u}) {
      std::vector<std::atomic<int>> visits(static_cast<std::size_t>(rows));
      ForEachRowBand(
          rows,
          [&](int first, int end) {
            ASSERT_LT(first, end);
            for (int y = first; y < end; ++y) ++visits[static_cast<std::size_t>(y)];
          },
          threads);
      for (int y = 0; y < rows; ++y)
        EXPECT_EQ(visits[static_cast<std::size_t>(y)], 1) << rows << " rows, row " << y;
    }
}

TEST(RowBandsTest, AFailureReachesTheCaller) {
  EXPECT_THROW(ForEachRowBand(
                   100,
                   [](int first, int) {
                     if (first == 40) throw std::runtime_error("band at 40");
                   },
                   4),
               std::runtime_error);
}

}  // namespace
}  // namespace dotveil
