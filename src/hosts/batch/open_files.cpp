/*
 * Fits a wanted number of threads to the process's limit of open files, after trying to raise that
 * limit.
 */
#include "hosts/batch/open_files.h"

#include <sys/resource.h>

#include <algorithm>

namespace dotveil {

unsigned ThreadsWithinOpenFiles(unsigned wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return wanted;
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  if (limit.rlim_cur == RLIM_INFINITY) return wanted;
  const rlim_t usable = limit.rlim_cur > kFilesKeptBack ? limit.rlim_cur - kFilesKeptBack : 0;
  // A limit of 1024 leaves 1008 usable, which fits 252 threads; a limit of 16 or less still allows
  // one.
  const rlim_t fitting = std::max<rlim_t>(1, usable / kFilesPerInputThread);
  return static_cast<unsigned>(std::min<rlim_t>(wanted, fitting));
}

}  // namespace dotveil
