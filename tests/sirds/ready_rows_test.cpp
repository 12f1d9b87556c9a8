// Rows handed on between threads: a waiter goes on once every row from the top up to what it
// needs is ready, whatever the order the bands came in, and a failure frees every waiter.
#include "sirds/ready_rows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace dotveil {
namespace {

TEST(ReadyRowsTest, AWaiterGoesOnOnceTheRowsFromTheTopAreAllReady) {
  ReadyRows rows(30);
  std::atomic<bool> through{false};
  std::thread waiter([&] {
    EXPECT_TRUE(rows.WaitFor(20));
    through = true;
  });
  rows.MarkReady(10, 20);  // a later band first: rows 0 .. 9 are still missing
  rows.MarkReady(20, 30);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(through);
  rows.MarkReady(0, 10);
  waiter.join();
  EXPECT_TRUE(through);
  EXPECT_TRUE(rows.WaitFor(30));  // all ready: no wait
  EXPECT_TRUE(rows.WaitFor(99));  // past the end: the rows there are
}

TEST(ReadyRowsTest, AFailureFreesEveryWaiterNowAndLater) {
  ReadyRows rows(8);
  rows.MarkReady(0, 4);
  std::thread first([&] { EXPECT_FALSE(rows.WaitFor(8)); });
  std::thread second([&] { EXPECT_FALSE(rows.WaitFor(5)); });
  rows.Fail();
  first.join();
  second.join();
  EXPECT_FALSE(rows.WaitFor(1));
}

}  // namespace
}  // namespace dotveil
