// Holding a child process (of a death test) to a little more address space than it has, so that
// a test can show that some work takes little memory: beyond the limit an allocation fails and
// the child ends abnormally. AddressSanitizer reserves far more address space for its shadow
// memory than any such limit allows, so the tests that use this skip under it.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#define DOTVEIL_ADDRESS_SPACE_LIMITS 0
#else
#define DOTVEIL_ADDRESS_SPACE_LIMITS 1
#endif

namespace dotveil::testing {

inline constexpr rlim_t kMebibyte = rlim_t{1} << 20;

// Lets the calling process grow by at most more_bytes of address space from here on.
inline void LimitAddressSpaceGrowth(rlim_t more_bytes) {
  std::ifstream statm("/proc/self/statm");
  rlim_t pages = 0;
  statm >> pages;
  rlimit limit{};
  limit.rlim_cur = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + more_bytes;
  limit.rlim_max = RLIM_INFINITY;
  setrlimit(RLIMIT_AS, &limit);
}

}  // namespace dotveil::testing
