// Replay files: any slot file goes through the replay list's header reader and the playback
// load, and a loaded log is read through to its end as playback reads it (floor snapshots
// restored into the run's lists), without the game around it. A log the game accepted is
// written back as the game saves it and must load again to the same records.
// The input's first byte: even, the rest is the file as it is; odd, the rest is the inflated log,
// which the target compresses first (mutations then reach the records rather than zlib).
#include <cstring>

#include "files/replay.h"
#include "fuzz/recorded_runs.h"

void fuzz_target_init() {}

std::vector<FuzzInput> fuzz_target_seeds() {
  std::vector<FuzzInput> seeds;
  for (const FuzzInput& log : recorded_logs(3, 60)) {
    FuzzInput raw{1};
    raw.insert(raw.end(), log.begin(), log.end());
    seeds.push_back(raw);
    FuzzInput file{0};
    const FuzzInput z = deflated(log.data(), log.size());
    file.insert(file.end(), z.begin(), z.end());
    seeds.push_back(file);
  }
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (data[0] & 1) {
    const FuzzInput z = deflated(data + 1, size - 1);
    fuzz_write_file("replay.dat", z.data(), z.size());
  } else {
    fuzz_write_file("replay.dat", data + 1, size - 1);
  }
  ReplayHeader header;
  replay_read_header_path("replay.dat", &header);
  if (replay_begin(REPLAY_PLAYING, "replay.dat") == 0) {
    // The records as loaded, written back and loaded again.
    const int32_t readable = replay_readable;
    const std::vector<ReplayRecord> loaded(replay_log, replay_log + readable);
    if (replay_save_path("again.dat") != 0) fuzz_fail("a loaded log could not be written back");
    int32_t code, a, b;
    for (int32_t n = 0; n <= readable && replay_next(&code, &a, &b) != REPLAY_END; ++n) {}
    if (!replay_ended) fuzz_fail("playback read past the records it had");
    if (replay_begin(REPLAY_PLAYING, "again.dat") != 0 || replay_readable < readable ||
        std::memcmp(replay_log, loaded.data(), loaded.size() * sizeof(ReplayRecord)) != 0)
      fuzz_fail("a log written back does not load to the same records");
  }
  replay_free();
  replay_state = 0;
  return 0;
}
