// Headless playback end to end: a fixed bot run is recorded once, then its replay file is played
// back from the root's start to the end of the log with drawing skipped and no state hashing.
// Reports turns (turn boundaries) and frames per second, end to end and over the frames alone.
// The run is the first of a fixed list of bot seeds that lasts 1,000 turns, so that the playback
// and not the start-up is measured whatever the bot's play.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "tools/headless/harness.h"

namespace {

const std::string& recorded_replay() {
  static std::string path;
  if (path.empty()) {
    path = "/tmp/zorva_replay_bench.dat";
    PlayOptions o;
    o.seed = 77;
    o.course = 0;
    o.job = 11;
    o.turns = 20000;
    SessionResult r;
    for (o.bot_seed = 1; o.bot_seed <= 50 && r.turns < 1000; o.bot_seed++) {
      r = SessionResult{};
      if (harness_play(o, path.c_str(), &r) != 0) std::fprintf(stderr, "cannot record %s\n", path.c_str());
    }
  }
  return path;
}

void BM_ReplayEndToEnd(benchmark::State& state) {
  const std::string& path = recorded_replay();
  long turns = 0, frames = 0;
  double seconds = 0, frame_seconds = 0;
  for (auto _ : state) {
    SessionResult r;
    ReplayOptions replay;
    replay.trace = false;
    harness_replay(path.c_str(), replay, &r);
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
BENCHMARK(BM_ReplayEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
