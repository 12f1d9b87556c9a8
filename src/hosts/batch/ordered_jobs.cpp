#include "hosts/batch/ordered_jobs.h"

#include <sched.h>

namespace dotveil {

unsigned UsableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  // The cores the process is allowed (taskset, a container's share), else all of the machine's.
  if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0)
    return static_cast<unsigned>(CPU_COUNT(&cores));
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace dotveil
