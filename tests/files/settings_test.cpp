// The game's settings globals: loading at start, saving at the end, the running time.
#include "files/settings.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/root.h"
#include "data/course_table.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/input.h"
#include "dungeon/run_values.h"
#include "files/replay.h"
#include "files/rules.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "platform/kit_test_support.h"
#include "scratch_dir.h"

TEST(Settings, NoFilesGiveTheDefaults) {
  ScratchDir dir;
  frame_step = 4;
  window_mode = 0;
  music_on = 0;
  purse = 77;
  std::memset(goods_owned, 0, sizeof goods_owned);
  top_scores[2][3].in_use = 1;
  course_stats[1].job_attempts[5] = 9;
  key_map.key_codes[0] = 'J';
  rules_version = 1;
  extra2_last_seed = 123;
  replay_state = 2;
  replay_recording = 1;
  pending_vblank_waits = 3;
  in_dungeon = 1;
  input_lock = 12;
  settings_load();
  app_run_state_reset();  // what a start of the program does next
  EXPECT_EQ(frame_step, 1);
  EXPECT_EQ(window_mode, 1);
  EXPECT_EQ(music_on, 1);
  EXPECT_EQ(sound_on, 1);
  EXPECT_EQ(purse, 0);
  EXPECT_EQ(goods_owned[1] + goods_owned[2] + goods_owned[3] + goods_owned[12] + goods_owned[13] +
                goods_owned[14],
            6);
  EXPECT_EQ(top_scores[2][3].in_use, 0);
  EXPECT_EQ(course_stats[1].job_attempts[5], 0);
  EXPECT_EQ(key_map.key_codes[KEYMAP_ATTACK], 'C');
  EXPECT_EQ(rules_version, 3);
  EXPECT_EQ(extra2_last_seed, -1);
  EXPECT_EQ(replay_state, 0);
  EXPECT_EQ(replay_recording, 0);
  EXPECT_EQ(pending_vblank_waits, 0);
  EXPECT_EQ(in_dungeon, 0);
  EXPECT_EQ(input_lock, 0);
}

TEST(Settings, ProgressSurvivesARestart) {
  ScratchDir dir;
  settings_load();
  frame_step = 2;
  fps_display = 1;
  name_entry_select = 0;
  clear_progress = 4;
  course_stats[8].job_clears[18] = static_cast<int32_t>(JOB_COUNT_HALF | 3);
  course_stats[0].cleared_counters[19] = 6;
  ScoreEntry& entry = top_scores[8][0];
  entry.in_use = 1;
  entry.course = 8;
  entry.floor_number = 41;
  entry.job = 18;
  entry.second_job = 2;
  entry.score = 987654;
  entry.run_counters[7] = 5;
  monster_kills[192] = 3;
  item_seen[215] = 1;
  artifact_seen[99] = 1;
  goods_owned[19] = 1;
  purse = 4321;
  settings_save();

  frame_step = 1;
  entry = ScoreEntry{};
  purse = 0;
  monster_kills[192] = 0;
  settings_load();
  EXPECT_EQ(frame_step, 2);
  EXPECT_EQ(fps_display, 1);
  EXPECT_EQ(name_entry_select, 0);
  EXPECT_EQ(clear_progress, 4);
  EXPECT_EQ(course_stats[8].job_clears[18], static_cast<int32_t>(JOB_COUNT_HALF | 3));
  EXPECT_EQ(course_stats[0].cleared_counters[19], 6);
  EXPECT_EQ(top_scores[8][0].in_use, 1);
  EXPECT_EQ(top_scores[8][0].floor_number, 41);
  EXPECT_EQ(top_scores[8][0].second_job, 2);
  EXPECT_EQ(top_scores[8][0].score, 987654);
  EXPECT_EQ(top_scores[8][0].run_counters[7], 5);
  EXPECT_EQ(monster_kills[192], 3);
  EXPECT_EQ(item_seen[215], 1);
  EXPECT_EQ(artifact_seen[99], 1);
  EXPECT_EQ(goods_owned[19], 1);
  EXPECT_EQ(purse, 4321);
}

TEST(Settings, EachSaveWritesTheRunningTimeUpToThatMoment) {
  ScratchDir dir;
  SystemData data;
  system_data_defaults(&data);
  data.total_play_ms = 0xFFFFFF00u;  // the sum wraps around in 32 bits
  ASSERT_EQ(system_data_write(&data, "system.dat"), 0);
  settings_load();
  ASSERT_EQ(total_play_ms, 0xFFFFFF00u);
  for (int save = 0; save < 2; ++save) {
    const uint32_t before = GetTickCountMs() - program_start_tick;
    settings_save();
    const uint32_t after = GetTickCountMs() - program_start_tick;
    SystemData written;
    ASSERT_EQ(system_data_read(&written, "system.dat"), SYSTEM_READ_CURRENT);
    const uint32_t elapsed = written.total_play_ms - 0xFFFFFF00u;
    EXPECT_GE(elapsed, before);
    EXPECT_LE(elapsed, after);
    EXPECT_EQ(total_play_ms, 0xFFFFFF00u);  // the global is left as read
  }
}

TEST(Settings, KeyMapFileIsReadAtLoad) {
  ScratchDir dir;
  KeyMap map;
  keymap_defaults(&map);
  map.key_codes[KEYMAP_MENU] = 0x20;
  map.pad_masks[KEYMAP_MENU] = 0x8000;
  ASSERT_EQ(keymap_write(&map, "keymap.dat"), 0);
  settings_load();
  EXPECT_EQ(key_map.key_codes[KEYMAP_MENU], 0x20);
  EXPECT_EQ(key_map.pad_masks[KEYMAP_MENU], 0x8000u);
  settings_save();
  EXPECT_EQ(read_bytes("keymap.dat").size(), size_t{KEYMAP_FILE_BYTES});  // never rewritten
}

// Two whole runs of the program on the headless kit: what the first changed in memory is
// written at its end and is what the second starts with, play time included.
TEST(Settings, SurviveARestartOfTheProgram) {
  ScratchDir dir;
  kit_select_backend(KitBackend::Headless);
  HeadlessConfig config;
  config.draw = false;
  headless_configure(config);
  headless_reset();

  entry_start();
  EXPECT_EQ(purse, 0);
  purse = 777;
  frame_step = 4;
  goods_owned[19] = 1;
  top_scores[0][0].in_use = 1;
  top_scores[0][0].score = 4242;
  entry_loop(30);
  entry_finish();
  SystemData first;
  ASSERT_EQ(system_data_read(&first, "system.dat"), SYSTEM_READ_CURRENT);
  EXPECT_GT(first.total_play_ms, 0u);

  purse = 0;
  frame_step = 1;
  goods_owned[19] = 0;
  top_scores[0][0] = ScoreEntry{};
  entry_start();
  EXPECT_EQ(purse, 777);
  EXPECT_EQ(frame_step, 4);
  EXPECT_EQ(goods_owned[19], 1);
  EXPECT_EQ(top_scores[0][0].score, 4242);
  EXPECT_EQ(total_play_ms, first.total_play_ms);
  entry_loop(30);
  entry_finish();
  SystemData second;
  ASSERT_EQ(system_data_read(&second, "system.dat"), SYSTEM_READ_CURRENT);
  EXPECT_GT(second.total_play_ms, first.total_play_ms);
}

namespace {

// Runs f in a child process that has no more rights than an ordinary player (as root, file
// modes would not hold it back): the child's exit code is f's answer; -1 when it did not end.
int as_player(const std::function<int()>& f) {
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    _exit(f());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A system.dat with a purse of 4321 and everything else at its defaults.
std::vector<uint8_t> system_file_with_purse() {
  SystemData data;
  system_data_defaults(&data);
  data.purse = 4321;
  std::vector<uint8_t> bytes(SYSTEM_FILE_BYTES);
  system_data_encode(&data, bytes.data());
  return bytes;
}

}  // namespace

// A system.dat that is there but cannot be read holds the player's records: the game runs on
// the defaults, says so once (the kit's log and a message box), and never writes over it.
// A read-only one is kept too.
TEST(Settings, ASystemFileThatCannotBeReadOrWrittenIsKept) {
  ScratchDir dir;
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);  // the player may make files here
  const std::vector<uint8_t> kept = system_file_with_purse();
  write_bytes("system.dat", kept);
  std::filesystem::permissions("system.dat", std::filesystem::perms::none);
  EXPECT_EQ(as_player([] {
              select_headless_without_drawing();
              settings_load();
              if (purse != 0) return 1;  // the defaults
              settings_report_kept_file();
              settings_report_kept_file();
              const std::vector<std::string> boxes = headless_message_boxes();
              if (boxes.size() != 1 ||
                  boxes[0] != "エラー|system.datを読み込めませんでした。このファイルには記録を保存しません。")
                return 2;
              purse = 5;
              settings_save();
              return 0;
            }),
            0);
  std::filesystem::permissions("system.dat", std::filesystem::perms::owner_read);
  EXPECT_EQ(read_bytes("system.dat"), kept);
  EXPECT_FALSE(std::filesystem::exists("system.dat.tmp"));

  // Read-only: read as usual, not written.
  select_headless_without_drawing();
  settings_load();
  EXPECT_EQ(purse, 4321);
  settings_report_kept_file();
  EXPECT_TRUE(headless_message_boxes().empty());
  purse = 5;
  settings_save();
  EXPECT_EQ(read_bytes("system.dat"), kept);
  std::filesystem::permissions("system.dat", std::filesystem::perms::owner_all);
}

// In a folder that takes no new files system.dat cannot be replaced whole: written in place, a
// kill part-way would leave new bytes and the old tail. The save fails as any failed save does
// (logged, the game goes on) and the old file is kept, even though it may itself be written.
TEST(Settings, AReadOnlyFolderKeepsTheOldSettingsRatherThanWriteInPlace) {
  ScratchDir dir;
  write_bytes("system.dat", system_file_with_purse());
  std::filesystem::permissions("system.dat", std::filesystem::perms::all);
  // Read and enter only, for its owner too.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                               std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                               std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  EXPECT_EQ(as_player([] {
              select_headless_without_drawing();
              settings_load();
              if (purse != 4321) return 1;
              purse = 1234;
              settings_save();
              return 0;
            }),
            0);
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
  SystemData data;
  EXPECT_EQ(system_data_read(&data, "system.dat"), SYSTEM_READ_CURRENT);
  EXPECT_EQ(data.purse, 4321);
  EXPECT_FALSE(std::filesystem::exists("system.dat.tmp"));
}

// Writers killed before their rename leave "<file>.tmp" behind; the next start removes those of
// the game's own files and nothing else.
TEST(Settings, StaleTemporaryFilesGoAtStart) {
  ScratchDir dir;
  std::filesystem::create_directory("replay");
  const char* const stale[] = {"system.dat.tmp", "keymap.dat.tmp", "nowdata.dat.tmp", "replay/zrv_rep05.dat.tmp",
                               "replay/zrv_rep99.dat.tmp"};
  const char* const others[] = {"notes.tmp", "replay/zrv_rep05.dat", "replay/other.tmp"};
  for (const char* name : stale) write_bytes(name, {1, 2, 3});
  for (const char* name : others) write_bytes(name, {1, 2, 3});
  settings_load();
  for (const char* name : stale) EXPECT_FALSE(std::filesystem::exists(name)) << name;
  for (const char* name : others) EXPECT_TRUE(std::filesystem::exists(name)) << name;
}
