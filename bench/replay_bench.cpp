// Headless playback end to end: a fixed bot run is recorded once, then its replay file is played
// back from the root's start to the end of the log with drawing skipped, without state hashing
// and traced (state hash and invariants at every turn boundary, as a soak does). Reports turns
// (turn boundaries) and frames per second, end to end and over the frames alone. The run is the
// first of a fixed list of bot runs that lasts 4,000 turns (else the longest of them), so that
// the playback and not the start-up and floor building is measured whatever the bot's play.
// The whole process is measured too: zorva-headless started as a child to play the file back,
// from its start to its exit, as a soak's children and a person running it pay for it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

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

extern "C" char** environ;

// zorva-headless replay FILE as a child process, its output dropped: the wall time from the
// spawn to the child's end and the processor time it took, user and system; false when it could
// not be started or did not end well.
bool replay_in_child(const std::string& path, double* wall, double* cpu) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const char* argv[] = {ZORVA_HEADLESS, "replay", path.c_str(), nullptr};
  const double start = harness_clock();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, ZORVA_HEADLESS, &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  rusage usage = {};
  if (wait4(child, &status, 0, &usage) != child) return false;
  *wall = harness_clock() - start;
  *cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The whole process: turns per second at the fastest and at the median run (the machine may be
// shared, so both are given), with the wall and processor times of each.
void BM_ReplayWholeProcess(benchmark::State& state) {
  const std::string& path = recorded_replay();
  SessionResult in_process;
  ReplayOptions options;
  options.trace = false;
  harness_replay(path.c_str(), options, &in_process);
  std::vector<double> walls, cpus;
  for (auto _ : state) {
    double wall = 0, cpu = 0;
    if (!replay_in_child(path, &wall, &cpu)) {
      state.SkipWithError("zorva-headless could not play the bench run back");
      return;
    }
    walls.push_back(wall);
    cpus.push_back(cpu);
  }
  std::sort(walls.begin(), walls.end());
  std::sort(cpus.begin(), cpus.end());
  const double turns = static_cast<double>(in_process.turns);
  const double wall_median = walls[walls.size() / 2], cpu_median = cpus[cpus.size() / 2];
  state.counters["turns"] = turns;
  state.counters["turns/s fastest"] = turns / walls.front();
  state.counters["turns/s median"] = turns / wall_median;
  state.counters["wall ms min"] = walls.front() * 1e3;
  state.counters["wall ms median"] = wall_median * 1e3;
  state.counters["cpu ms min"] = cpus.front() * 1e3;
  state.counters["cpu ms median"] = cpu_median * 1e3;
}
BENCHMARK(BM_ReplayWholeProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(11);

}  // namespace
