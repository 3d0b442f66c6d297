// Playback: any recorded log is played back by the whole game on the headless kit (drawing off),
// from the title to the log's end or its first damaged record, as the replay list plays a file.
// The input is the inflated log; the target compresses it into a replay file. A playback that
// stops moving (no turn for 50,000 frames) is a finding, as is any crash.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "fuzz/recorded_runs.h"
#include "tools/headless/harness.h"

void fuzz_target_init() {}

// Short runs keep the inputs small and fast; the longer ones change floors.
std::vector<FuzzInput> fuzz_target_seeds() {
  std::vector<FuzzInput> seeds = recorded_logs(3, 12);
  for (FuzzInput& log : recorded_logs(4, 40)) seeds.push_back(log);
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FuzzInput z = deflated(data, size);
  fuzz_write_file("replay.dat", z.data(), z.size());
  ReplayOptions options;
  SessionResult result;
  harness_replay("replay.dat", options, &result);
  if (std::getenv("ZORVA_FUZZ_DEBUG")) std::fprintf(stderr, "turns %ld floors %d frames %ld\n", result.turns, result.floors, result.frames);
  if (result.stalled) fuzz_fail("playback stalled");
  if (!result.fault.empty()) {
    std::fprintf(stderr, "invariant: %s\n", result.fault.c_str());
    if (std::getenv("ZORVA_FUZZ_STRICT")) fuzz_fail("a played-back run broke an invariant");
  }
  return 0;
}
