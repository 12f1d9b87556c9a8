// How long the three background patterns take to generate on a headless device.
#include <benchmark/benchmark.h>

#include "palette/palette_table.h"
#include "pattern/pattern_generators.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

namespace dotveil {
namespace {

void BM_BuildPattern(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  testing::TestHost host;
  testing::TempFolder folder;
  Device device(host, folder.path());
  PaletteTable table;
  host.SetClock(10 * 60 * 60 * 100, 1);  // a new seed every run
  for (auto _ : state) {
    BuildPattern(device, table, kind);
    benchmark::DoNotOptimize(device.screen().ReadPixel(639, 479));
  }
}
BENCHMARK(BM_BuildPattern)->ArgName("kind")->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotveil
