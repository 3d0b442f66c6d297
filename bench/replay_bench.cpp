// Headless playback end to end: a fixed bot run is recorded once, then its replay file is played
// back from the root's start to the end of the log with drawing skipped, without state hashing
// and traced (state hash and invariants at every turn boundary, as a soak does). Reports turns
// (turn boundaries) and frames per second, end to end and over the frames alone. The run is the
// first of a fixed list of bot runs that lasts 4,000 turns (else the longest of them), so that
// the playback and not the start-up and floor building is measured whatever the bot's play.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "tools/headless/harness.h"

namespace {

const std::string& recorded_replay() {
  static std::string path;
  if (path.empty()) {
    path = "/tmp/zorva_replay_bench.dat";
    struct Run {
      int32_t seed, course, job;
      uint64_t bot;
    };
    const Run runs[] = {{13, 0, 13, 13}, {720, 7, 12, 20}, {321, 3, 4, 21}, {77, 0, 11, 1},
                        {321, 4, 2, 24}, {321, 4, 2, 25}, {321, 4, 2, 4}};
    long longest = -1;
    const Run* chosen = &runs[0];
    for (const Run& run : runs) {
      PlayOptions o;
      o.seed = run.seed, o.course = run.course, o.job = run.job, o.bot_seed = run.bot;
      o.turns = 20000;
      SessionResult r;
      harness_play(o, nullptr, &r);
      if (r.turns > longest) longest = r.turns, chosen = &run;
      if (r.turns >= 4000) break;
    }
    PlayOptions o;
    o.seed = chosen->seed, o.course = chosen->course, o.job = chosen->job, o.bot_seed = chosen->bot;
    o.turns = 20000;
    SessionResult r;
    if (harness_play(o, path.c_str(), &r) != 0) std::fprintf(stderr, "cannot record %s\n", path.c_str());
  }
  return path;
}

void replay(benchmark::State& state, bool trace) {
  const std::string& path = recorded_replay();
  long turns = 0, frames = 0;
  double seconds = 0, frame_seconds = 0;
  for (auto _ : state) {
    SessionResult r;
    ReplayOptions options;
    options.trace = trace;
    harness_replay(path.c_str(), options, &r);
    turns += r.turns;
    frames += r.frames;
    seconds += r.seconds;
    frame_seconds += r.play_seconds;
  }
  state.counters["turns/s"] = seconds > 0 ? turns / seconds : 0;
  state.counters["frames/s"] = seconds > 0 ? frames / seconds : 0;
  state.counters["frames alone turns/s"] = frame_seconds > 0 ? turns / frame_seconds : 0;
  state.counters["turns"] = static_cast<double>(turns) / static_cast<double>(state.iterations());
}

void BM_ReplayEndToEnd(benchmark::State& state) { replay(state, false); }
void BM_ReplayTraced(benchmark::State& state) { replay(state, true); }
BENCHMARK(BM_ReplayEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReplayTraced)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
