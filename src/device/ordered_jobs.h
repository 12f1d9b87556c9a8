// Work on many inputs at once, with the results taken in the inputs' order: each result is
// handed over, on the calling thread, as soon as it and every one before it are done, so what
// is printed about the inputs comes out exactly as if they had been worked on one by one.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace dotveil {

// Calls work(i) for i = 0 .. count - 1 on up to `threads` threads (1: on this thread, one after
// another) and take(i, result) on this thread in the order of i. An exception thrown by work(i)
// is thrown again here in place of take(i, ...); the work already started is finished first.
template <typename Result>
void RunInOrder(std::size_t count, unsigned threads, const std::function<Result(std::size_t)>& work,
                const std::function<void(std::size_t, Result&&)>& take) {
  if (threads <= 1 || count <= 1) {
    for (std::size_t i = 0; i < count; ++i) take(i, work(i));
    return;
  }
  struct Slot {
    std::optional<Result> result;
    std::exception_ptr failure;
    bool done = false;
  };
  std::vector<Slot> slots(count);
  std::mutex mutex;
  std::condition_variable finished;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stopping{false};
  const auto worker = [&] {
    for (std::size_t i = next++; i < count && !stopping; i = next++) {
      Slot slot;
      try {
        slot.result.emplace(work(i));
      } catch (...) {
        slot.failure = std::current_exception();
      }
      slot.done = true;
      {
        const std::lock_guard lock(mutex);
        slots[i] = std::move(slot);
      }
      finished.notify_all();
    }
  };
  std::vector<std::jthread> pool;
  const std::size_t pool_size = std::min<std::size_t>(threads, count);
  for (std::size_t t = 0; t < pool_size; ++t) pool.emplace_back(worker);
  // The pool is joined before an exception leaves: no thread outlives what it works on.
  const auto stop = [&] {
    stopping = true;
    for (std::jthread& thread : pool) thread.join();
  };
  for (std::size_t i = 0; i < count; ++i) {
    Slot slot;
    {
      std::unique_lock lock(mutex);
      finished.wait(lock, [&] { return slots[i].done; });
      slot = std::move(slots[i]);
    }
    if (slot.failure) {
      stop();
      std::rethrow_exception(slot.failure);
    }
    try {
      take(i, std::move(*slot.result));
    } catch (...) {
      stop();
      throw;
    }
  }
}

}  // namespace dotveil
