// One libFuzzer target: every input goes through the entry named DOTVEIL_FUZZ_ENTRY, and an
// outcome that is a fault (an unexpected error number or a broken rule) stops the run.
#include <sched.h>

#include <cstdio>
#include <cstdlib>

#include "fuzz_entries.h"

namespace {
volatile std::uint64_t result_sink = 0;
}  // namespace

// The coverage counters and comparison tables that libFuzzer reads are shared by all threads: the
// program's work spread over cores fights over them and runs many times slower than on one core
// (the more cores, the slower). Inputs are run one at a time anyway, so the target keeps to the
// core it started on.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const int core = sched_getcpu();
  if (core >= 0) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    sched_setaffinity(0, sizeof one, &one);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const dotveil::fuzz::Entry* const entry = dotveil::fuzz::FindEntry(DOTVEIL_FUZZ_ENTRY);
  if (!entry) std::abort();
  const dotveil::fuzz::Outcome outcome = entry->run(dotveil::fuzz::Bytes(data, size));
  result_sink = result_sink ^ outcome.checksum;
  const std::string fault = dotveil::fuzz::FaultOf(*entry, outcome);
  if (!fault.empty()) {
    std::fprintf(stderr, "%s: %s\n", DOTVEIL_FUZZ_ENTRY, fault.c_str());
    std::abort();
  }
  return 0;
}
