// Work spread over threads, results taken in order: every result once, in the order of its
// index, on the calling thread; a failure thrown where its result would have been taken.
#include "device/ordered_jobs.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace dotveil {
namespace {

TEST(OrderedJobsTest, ResultsAreTakenInOrderOnTheCallingThread) {
  for (const unsigned threads : {1u, 2u, 7u, 64u}) {
    SCOPED_TRACE(threads);
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::size_t> taken;
    RunInOrder<std::size_t>(
        50, threads, [](std::size_t i) { return i * i; },
        [&](std::size_t i, std::size_t&& square) {
          EXPECT_EQ(std::this_thread::get_id(), caller);
          EXPECT_EQ(square, i * i);
          taken.push_back(i);
        });
    std::vector<std::size_t> expected(50);
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = i;
    EXPECT_EQ(taken, expected);
  }
}

TEST(OrderedJobsTest, AFailureIsThrownAfterTheResultsBeforeIt) {
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    std::vector<std::size_t> taken;
    const auto work = [](std::size_t i) -> int {
      if (i == 3) throw std::runtime_error("input 3");
      return static_cast<int>(i);
    };
    EXPECT_THROW(RunInOrder<int>(20, threads, work,
                                 [&](std::size_t i, int&&) { taken.push_back(i); }),
                 std::runtime_error);
    EXPECT_EQ(taken, (std::vector<std::size_t>{0, 1, 2}));
  }
}

}  // namespace
}  // namespace dotveil
