// "system.dat": whatever file the game reads gives settings it can run with, and what it took
// from the file it writes back whole: read, taken into the game's settings, written and read
// again, the record must not change (a value lost on the way would be a player's record lost).
#include <cstring>

#include "files/settings.h"
#include "files/system_file.h"
#include "fuzz/fuzz_target.h"

void fuzz_target_init() {}

std::vector<FuzzInput> fuzz_target_seeds() {
  std::vector<FuzzInput> seeds;
  SystemData data;
  system_data_defaults(&data);
  FuzzInput bytes(SYSTEM_FILE_BYTES);
  system_data_encode(&data, bytes.data());
  seeds.push_back(bytes);
  // A record with every course's table filled, as after long play.
  for (int c = 0; c < SYSTEM_COURSES; ++c)
    for (int i = 0; i < TOP_SCORE_COUNT; ++i) {
      ScoreEntry& e = data.course_records[c].top_scores[i];
      e.in_use = 1;
      e.course = c;
      e.floor_number = 3 + i;
      e.job = i % SYSTEM_JOBS_USED;
      e.score = 100000 - 777 * i;
      e.date = 1700000000 + i;
      for (int k = 0; k < RUN_COUNTER_COUNT; ++k) e.run_counters[k] = k * i;
    }
  for (int i = 0; i < SYSTEM_MONSTER_ROWS; ++i) data.monster_kills[i] = i;
  data.purse = 12345;
  data.clear_progress = 4;
  system_data_encode(&data, bytes.data());
  seeds.push_back(bytes);
  // The older 8-course layout: the same bytes without the ninth course.
  FuzzInput old(bytes.begin(), bytes.begin() + SYSTEM_FILE_OLD_BYTES);
  seeds.push_back(old);
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_write_file("system.dat", data, size);
  SystemData first;
  const int layout = system_data_read(&first, "system.dat");
  if (layout == SYSTEM_READ_UNREADABLE) fuzz_fail("a readable system.dat counted as unreadable");
  // Through the game's settings and back.
  settings_from_system_data(&first);
  SystemData held;
  settings_to_system_data(&held);
  if (system_data_write(&held, "written.dat") != 0) fuzz_fail("system.dat could not be written");
  SystemData second;
  if (system_data_read(&second, "written.dat") != SYSTEM_READ_CURRENT) fuzz_fail("the written system.dat reads back as another layout");
  FuzzInput a(SYSTEM_FILE_BYTES), b(SYSTEM_FILE_BYTES);
  system_data_encode(&first, a.data());
  system_data_encode(&second, b.data());
  if (a != b) fuzz_fail("system.dat changed on its way through the game and back");
  return 0;
}
