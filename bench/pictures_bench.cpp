// Loading every game picture as start-up does, with drawing on: the time it takes and the heap
// the pictures (and the fonts loaded beside them) then hold, in megabytes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "platform/headless.h"
#include "platform/kit.h"
#include "screen/startup.h"

namespace {

void BM_LoadPictures(benchmark::State& state) {
  if (KitIsRunning()) KitShutdown();
  kit_select_backend(KitBackend::Headless);
  headless_configure(HeadlessConfig{});
  headless_reset();
  KitStartup();
  double held = 0;
  for (auto _ : state) {
    DeleteAllImages(0);
    const size_t before = mallinfo2().uordblks;
    load_base();
    load_graphics();
    held = static_cast<double>(mallinfo2().uordblks - before) / (1024.0 * 1024.0);
  }
  state.counters["MB_held"] = held;
  KitShutdown();
}
BENCHMARK(BM_LoadPictures)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
