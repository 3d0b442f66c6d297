/*
 * Plays short bot runs through the headless harness and turns the files they leave into seeds:
 * replay logs are inflated and trimmed, saves kept byte for byte. Run options depend only on the
 * run's index and the turn count. Runs share one file name, so each file is read, then removed
 * before the next run.
 */
#include "fuzz/recorded_runs.h"

#include <zlib.h>

#include <cstdio>

#include "tools/headless/harness.h"

namespace {

FuzzInput inflated(const FuzzInput& file) {
  FuzzInput out;
  z_stream stream = {};
  if (inflateInit(&stream) != Z_OK) return out;
  stream.next_in = const_cast<Bytef*>(file.data());
  stream.avail_in = static_cast<uInt>(file.size());
  uint8_t buffer[65536];
  int result = Z_OK;
  // Ends at Z_STREAM_END or on an error, such as Z_BUF_ERROR for a cut stream; the bytes inflated
  // until then are kept.
  while (result == Z_OK) {
    stream.next_out = buffer;
    stream.avail_out = sizeof buffer;
    result = inflate(&stream, Z_NO_FLUSH);
    out.insert(out.end(), buffer, buffer + (sizeof buffer - stream.avail_out));
  }
  inflateEnd(&stream);
  // The file holds whole blocks of records; the zeros after the last record carry nothing.
  while (out.size() >= 12 && out[out.size() - 12] == 0 && out[out.size() - 11] == 0 && out[out.size() - 10] == 0 &&
         out[out.size() - 9] == 0)
    out.resize(out.size() - 12);
  return out;
}

PlayOptions run_options(int i, int turns) {
  PlayOptions o;
  o.seed = 1000 + 37 * i;
  o.course = i % 9;
  o.job = (3 * i) % 19;
  // Run 1 gets job 3 and second job 6; run 0 gets 19, one past the 0 to 18 the modulo can give.
  o.second_job = i % 3 == 1 ? (i + 5) % 19 : 19;
  o.turns = turns;
  o.bot_seed = 7 + static_cast<uint64_t>(i);
  return o;
}

}  // namespace

std::vector<FuzzInput> recorded_logs(int runs, int turns) {
  std::vector<FuzzInput> logs;
  for (int i = 0; i < runs; ++i) {
    SessionResult result;
    if (harness_play(run_options(i, turns), "seed-run.dat", &result) != 0) fuzz_fail("a seed run was not recorded");
    logs.push_back(inflated(fuzz_read_file("seed-run.dat")));
    std::remove("seed-run.dat");
  }
  return logs;
}

std::vector<FuzzInput> saved_runs(int runs, int at) {
  std::vector<FuzzInput> saves;
  for (int i = 0; i < runs; ++i) {
    // Five turns more than the save needs, so that play goes on after it: at = 12 gives 17.
    PlayOptions o = run_options(i, at + 5);
    o.suspend_turn = at;
    o.keep_save = "seed-save.dat";
    SessionResult result;
    harness_play(o, nullptr, &result);
    FuzzInput save = fuzz_read_file("seed-save.dat");
    if (!result.resumed || save.empty()) fuzz_fail("a seed run was not saved and continued");
    saves.push_back(save);
    std::remove("seed-save.dat");
  }
  return saves;
}

FuzzInput deflated(const uint8_t* data, size_t size) {
  uLongf capacity = compressBound(static_cast<uLong>(size));
  FuzzInput out(capacity);
  if (compress2(out.data(), &capacity, data, static_cast<uLong>(size), 1) != Z_OK) fuzz_fail("deflate failed");
  // compress2 has replaced the worst-case bound in capacity with the real length.
  out.resize(capacity);
  return out;
}
