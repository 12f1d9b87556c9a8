// One libFuzzer target: every input goes through the entry named DOTVEIL_FUZZ_ENTRY, and an
// outcome that is a fault (an unexpected error number or a broken rule) stops the run.
#include <cstdio>
#include <cstdlib>

#include "fuzz_entries.h"

namespace {
volatile std::uint64_t result_sink = 0;
}  // namespace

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
