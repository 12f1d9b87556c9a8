/*
 * One mutex guards the flags, the count of rows ready from the top and the smallest wait, which
 * together decide when marking wakes waiters.
 */
#include "sirds/ready_rows.h"

#include <algorithm>
#include <cstddef>

namespace dotveil {

ReadyRows::ReadyRows(int rows) : ready_(static_cast<std::size_t>(std::max(rows, 0)), false) {}

void ReadyRows::MarkReady(int first_row, int end_row) {
  bool wake = false;
  {
    const std::lock_guard<std::mutex> hold(lock_);
    const int end = std::min(end_row, rows());
    for (int y = std::max(first_row, 0); y < end; ++y) ready_[static_cast<std::size_t>(y)] = true;
    // Bands 8..15 marked first leave the count at 0; marking 0..7 then carries it to 16.
    while (ready_from_top_ < rows() && ready_[static_cast<std::size_t>(ready_from_top_)])
      ++ready_from_top_;
    wake = ready_from_top_ >= fewest_wanted_;
    if (wake) fewest_wanted_ = std::numeric_limits<int>::max();
  }
  if (wake) changed_.notify_all();
}

bool ReadyRows::WaitFor(int end_row) {
  std::unique_lock<std::mutex> hold(lock_);
  const int wanted = std::min(end_row, rows());
  while (!failed_ && ready_from_top_ < wanted) {
    // Set before wait releases the lock, so no MarkReady can miss this waiter.
    fewest_wanted_ = std::min(fewest_wanted_, wanted);
    changed_.wait(hold);
  }
  // Failure wins even when the rows are ready.
  return !failed_;
}

void ReadyRows::Fail() {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    failed_ = true;
  }
  changed_.notify_all();
}

}  // namespace dotveil
