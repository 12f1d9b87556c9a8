// The rows of a picture that are ready, for threads that hand rows on to each other: bands of rows
// are marked ready in any order, and a thread that needs rows from the top waits until they all
// are. A failure anywhere wakes every waiter, so that no thread waits for rows that will not come.
#pragma once

#include <condition_variable>
#include <limits>
#include <mutex>
#include <vector>

namespace dotveil {

class ReadyRows {
 public:
  explicit ReadyRows(int rows);

  int rows() const { return static_cast<int>(ready_.size()); }
  // Marks rows first .. end - 1 ready.
  void MarkReady(int first_row, int end_row);
  // Waits until rows 0 .. end_row - 1 are ready (true), or until the work has failed (false).
  bool WaitFor(int end_row);
  // The work has failed: every waiter returns false, now and from now on.
  void Fail();

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<bool> ready_;
  int ready_from_top_ = 0;  // rows 0 .. ready_from_top_ - 1 are all ready
  // No waiter needs fewer rows than this, so marking rows short of it wakes none; waiters woken
  // too early say again what they need.
  int fewest_wanted_ = std::numeric_limits<int>::max();
  bool failed_ = false;
};

}  // namespace dotveil
