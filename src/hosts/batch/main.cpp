// dotveil-render: stereograms of depth pictures drawn without the menu, as PNG pictures; see
// dotveil-render --help.
#include <malloc.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "hosts/batch/batch_run.h"
#include "files/recorded_temporaries.h"

namespace {

// Every input takes and gives back the same large buffers (screens, rows, compressor state).
// Kept in the heap once given back, they serve the next input without the kernel mapping and
// clearing fresh pages for each: a batch takes about a tenth fewer processor cycles.
constexpr int kMmapThresholdBytes = 32 << 20;
constexpr int kTrimThresholdBytes = 256 << 20;

}  // namespace

int main(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);
  mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
  // Ended from outside, the run leaves none of its temporaries behind. A reader of the results
  // that goes away is a failure to write them, which the run reports and ends on.
  dotveil::RemoveTemporariesOnEndingSignals();
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return dotveil::RunBatch(arguments, std::cout, std::cerr);
}
