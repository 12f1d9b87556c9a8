// Turns at drawing: a thread that waits for the disk lends its turn, so another thread draws
// meanwhile, and it has the turn back before it goes on.
#include "hosts/batch/drawing_turns.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>

namespace dotveil {
namespace {

constexpr std::chrono::seconds kPatience{10};

TEST(DrawingTurnsTest, ALentTurnLetsAnotherThreadDrawAndIsTakenBack) {
  DrawingTurns turns(1);
  std::atomic<int> drawing{0};
  std::future<void> other;
  {
    DrawingTurns::Turn turn(turns);
    drawing = 1;
    other = std::async(std::launch::async, [&] {
      const DrawingTurns::Turn own(turns);
      drawing = 2;
    });
    // The only turn is held: the other thread cannot draw yet.
    EXPECT_EQ(other.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    EXPECT_EQ(drawing, 1);
    bool lent_while_other_drew = false;
    turn.Lend(
        [&] { lent_while_other_drew = other.wait_for(kPatience) == std::future_status::ready; });
    EXPECT_TRUE(lent_while_other_drew);
    EXPECT_EQ(drawing, 2);
  }
  // Given back at the end of its scope: a third thread has its turn.
  std::future<void> third =
      std::async(std::launch::async, [&] { const DrawingTurns::Turn own(turns); });
  EXPECT_EQ(third.wait_for(kPatience), std::future_status::ready);
}

TEST(DrawingTurnsTest, AWaitThatThrowsStillTakesTheTurnBack) {
  DrawingTurns turns(1);
  std::future<void> other;
  {
    DrawingTurns::Turn turn(turns);
    EXPECT_THROW(turn.Lend([] { throw std::runtime_error("the disk is full"); }),
                 std::runtime_error);
    // Held again: another thread waits until this scope ends.
    other = std::async(std::launch::async, [&] { const DrawingTurns::Turn own(turns); });
    EXPECT_EQ(other.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  }
  EXPECT_EQ(other.wait_for(kPatience), std::future_status::ready);
}

}  // namespace
}  // namespace dotveil
