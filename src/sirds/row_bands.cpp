#include "sirds/row_bands.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace dotveil {

namespace {

// Small enough that cores finishing early find work left, large enough to keep the hand-out cheap.
constexpr int kRowsPerBand = 8;

}  // namespace

unsigned UsableCores() {
#ifdef __linux__
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0)
    return static_cast<unsigned>(CPU_COUNT(&cores));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

void ForEachRowBand(int rows, const std::function<void(int, int)>& work, unsigned threads) {
  if (rows <= 0) return;
  const int bands = (rows + kRowsPerBand - 1) / kRowsPerBand;
  if (threads == 0) threads = UsableCores();
  threads = std::min(threads, static_cast<unsigned>(bands));

  std::atomic<int> next_band{0};
  std::atomic<bool> failed{false};
  std::exception_ptr failure;
  std::mutex failure_lock;
  const auto run = [&] {
    for (int band = next_band++; band < bands && !failed; band = next_band++) {
      try {
        const int first = band * kRowsPerBand;
        work(first, std::min(rows, first + kRowsPerBand));
      } catch (...) {
        const std::lock_guard<std::mutex> hold(failure_lock);
        if (!failure) failure = std::current_exception();
        failed = true;
      }
    }
  };
  {
    // std::thread joined by hand, as the web page's C++ library has no std::jthread: the helpers
    // are joined however the block is left, also when starting one of them fails.
    std::vector<std::thread> helpers;
    struct JoinAll {
      std::vector<std::thread>& threads;
      ~JoinAll() {
        for (std::thread& thread : threads) thread.join();
      }
    } join_all{helpers};
    for (unsigned i = 1; i < threads; ++i) helpers.emplace_back(run);
    run();
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace dotveil
