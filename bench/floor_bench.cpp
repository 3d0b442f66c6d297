// Floor generation: one random floor per seed over a fixed set of seeds and courses. Reports
// the median, 90th percentile and mean time per floor in microseconds. The slow tail comes from
// floors whose rivers keep failing the reachability test: every failed test still takes all of
// its draws.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <vector>

#include "core/random.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/run_values.h"
#include "dungeon/units.h"

namespace {

double now_us() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e6 + t.tv_nsec * 1e-3;
}

void BM_FloorGenerate(benchmark::State& state) {
  const int seeds = 3000;
  std::vector<double> times;
  times.reserve(seeds);
  for (auto _ : state) {
    times.clear();
    for (int seed = 0; seed < seeds; seed++) {
      course = seed % 9;
      floor_number = 1 + seed % 50;
      // A shop brings its keepers and goods: fresh lists for every floor.
      unit_lists_destroy();
      unit_lists_create();
      floor_object_lists_destroy();
      floor_object_lists_create();
      SeedRandom(seed);
      double start = now_us();
      generate_random_floor();
      times.push_back(now_us() - start);
    }
  }
  std::sort(times.begin(), times.end());
  double sum = 0;
  for (double t : times) sum += t;
  state.counters["median_us"] = times[times.size() / 2];
  state.counters["p90_us"] = times[times.size() * 9 / 10];
  state.counters["mean_us"] = sum / times.size();
  state.counters["max_us"] = times.back();
}

BENCHMARK(BM_FloorGenerate)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
