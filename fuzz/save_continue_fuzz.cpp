// The mid-game save: any "nowdata.dat" is continued from the title as a player continues a run
// after starting the program again, and the run is played on by the bot for a few turns (or
// until the fourth floor it starts, for a run that falls floor after floor). A save
// the game refuses ends the program (caught by the harness); one it takes must play. The target
// sets the fields that bind a save to its installation (the binding picture's last byte, the
// folder's tail) and the length field to what they must be, so that mutations reach the rest.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/suspend.h"
#include "fuzz/recorded_runs.h"
#include "tools/headless/harness.h"

namespace {

constexpr size_t OFF_BINDING = 40, OFF_DIR_TAIL = 41, DIR_TAIL_BYTES = 30;
uint8_t tail[DIR_TAIL_BYTES];

uint8_t binding_byte() {
  const FuzzInput picture = fuzz_read_file("cg/thunder.bmp");
  return picture.empty() ? 0 : picture.back();
}

}  // namespace

void fuzz_target_init() {
  char path[256] = {};
  if (!getcwd(path, sizeof path)) fuzz_fail("no working directory");
  const size_t n = std::strlen(path), keep = n >= DIR_TAIL_BYTES ? DIR_TAIL_BYTES - 1 : n;
  std::memcpy(tail, path + n - keep, keep);
}

std::vector<FuzzInput> fuzz_target_seeds() { return saved_runs(4, 12); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput save(data, data + size);
  if (save.size() >= OFF_DIR_TAIL + DIR_TAIL_BYTES) {
    const int32_t length = static_cast<int32_t>(save.size());
    std::memcpy(save.data(), &length, 4);
    save[OFF_BINDING] = binding_byte();
    std::memcpy(save.data() + OFF_DIR_TAIL, tail, DIR_TAIL_BYTES);
  }
  fuzz_write_file(SUSPEND_FILE, save.data(), save.size());
  PlayOptions options;
  options.turns = 8;
  options.floor_starts = 4;
  options.bot_seed = size;
  SessionResult result;
  const int status = harness_continue(options, &result);
  if (std::getenv("ZORVA_FUZZ_DEBUG")) std::fprintf(stderr, "status %d turns %ld floors %d (%ld started) frames %ld\n", status, result.turns, result.floors, result.floor_starts, result.frames);
  if (result.stalled) fuzz_fail("the continued run stalled");
  if (!result.fault.empty()) {
    std::fprintf(stderr, "invariant: %s\n", result.fault.c_str());
    if (std::getenv("ZORVA_FUZZ_STRICT")) fuzz_fail("a continued run broke an invariant");
  }
  std::remove(SUSPEND_FILE);
  return 0;
}
