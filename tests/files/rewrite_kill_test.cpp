// Rewrites of the game's files killed at random instants. A writer process rewrites one file
// over and over, in turn with two contents of different sizes, and is killed at a random moment;
// the file must then be the whole old content or the whole new one, never a mix of them, for
// system.dat, keymap.dat, nowdata.dat and a replay slot, in a folder that takes new files and in
// one that takes none (there every rewrite is refused and the old file stays).
// ZORVA_KILL_ROUNDS sets the kills per case (the suite's run: a few each; a long run: 150 and more).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "files/file_io.h"
#include "files/keymap.h"
#include "files/system_file.h"
#include "file_bytes.h"
#include "scratch_dir.h"

namespace fs = std::filesystem;

namespace {

int kill_rounds() {
  const char* rounds = std::getenv("ZORVA_KILL_ROUNDS");
  return rounds != nullptr && std::atoi(rounds) > 0 ? std::atoi(rounds) : 6;
}

std::vector<uint8_t> system_bytes(uint32_t purse) {
  SystemData data;
  system_data_defaults(&data);
  data.purse = purse;
  std::vector<uint8_t> bytes(SYSTEM_FILE_BYTES);
  system_data_encode(&data, bytes.data());
  return bytes;
}

KeyMap key_map_with(uint8_t first_key) {
  KeyMap map;
  keymap_defaults(&map);
  map.key_codes[0] = first_key;
  return map;
}

std::vector<uint8_t> key_map_bytes(uint8_t first_key) {
  const KeyMap map = key_map_with(first_key);
  const std::string path = "keymap.probe";
  keymap_write(&map, path.c_str());
  std::vector<uint8_t> bytes = read_bytes(path);
  fs::remove(path);
  return bytes;
}

// Bytes that differ from place to place, so that any mix of two such files shows.
std::vector<uint8_t> pattern(size_t size, uint8_t salt) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 131 + salt + (i >> 12));
  return bytes;
}

// One file and its two contents, written in turn by the game's writer of that file.
struct Rewrite {
  const char* path;
  std::vector<uint8_t> old_bytes, new_bytes;
  std::function<int(bool fresh)> write;
};

double seconds_now() {
  timespec t = {};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Tally {
  int old_whole = 0, new_whole = 0, torn = 0;
};

// Kills a writer of r at random instants, rounds times, and sorts what each kill left. The kills
// fall anywhere in the first three rewrites: in a write, a flush, a rename or between two.
Tally kill_writers(const Rewrite& r, bool folder_takes_new_files, int rounds, std::mt19937& random) {
  Tally tally;
  const double before = seconds_now();
  r.write(true);
  r.write(false);
  const double rewrite_us = (seconds_now() - before) / 2 * 1e6;
  write_bytes(r.path, r.old_bytes);
  fs::permissions(r.path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
  const fs::path folder = fs::path(r.path).parent_path().empty() ? fs::path(".") : fs::path(r.path).parent_path();
  // Read and enter only, for its owner too; as root the writer becomes an ordinary user.
  const fs::perms open_folder = fs::perms::all;
  const fs::perms closed_folder = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(folder, folder_takes_new_files ? open_folder : closed_folder);
  std::uniform_int_distribution<int> delay_us(0, static_cast<int>(3 * rewrite_us) + 1000);
  for (int round = 0; round < rounds; ++round) {
    const pid_t writer = fork();
    if (writer == 0) {
      // The refused writes log a line each; the parent's output stays readable.
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, 2);
      if (!folder_takes_new_files && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
      for (bool fresh = true;; fresh = !fresh) r.write(fresh);
    }
    if (writer < 0) {
      ADD_FAILURE() << "no writer process";
      break;
    }
    usleep(static_cast<useconds_t>(delay_us(random)));
    kill(writer, SIGKILL);
    int status = 0;
    waitpid(writer, &status, 0);
    if (!WIFSIGNALED(status)) ADD_FAILURE() << "the writer ended on its own: " << status;
    const std::vector<uint8_t> left = read_bytes(r.path);
    if (left == r.old_bytes) ++tally.old_whole;
    else if (left == r.new_bytes) ++tally.new_whole;
    else ++tally.torn;
  }
  fs::permissions(folder, open_folder);
  return tally;
}

}  // namespace

TEST(RewriteKill, AKilledRewriteLeavesTheWholeOldFileOrTheWholeNewOne) {
  ScratchDir dir;
  fs::create_directory("replay");
  const KeyMap map_old = key_map_with('Q'), map_new = key_map_with('W');
  SystemData system_old, system_new;
  system_data_defaults(&system_old);
  system_data_defaults(&system_new);
  system_old.purse = 1111;
  system_new.purse = 987654;
  // The sizes of the fault as found: a save of 450,000 bytes rewritten with 400,000.
  const std::vector<uint8_t> save_old = pattern(450000, 1), save_new = pattern(400000, 2);
  const std::vector<uint8_t> replay_old = pattern(30000, 3), replay_new = pattern(90000, 4);
  const Rewrite rewrites[] = {
      {"system.dat", system_bytes(1111), system_bytes(987654),
       [&](bool fresh) { return system_data_write(fresh ? &system_new : &system_old, "system.dat"); }},
      {"keymap.dat", key_map_bytes('Q'), key_map_bytes('W'),
       [&](bool fresh) { return keymap_write(fresh ? &map_new : &map_old, "keymap.dat"); }},
      {"nowdata.dat", save_old, save_new,
       [&](bool fresh) {
         const std::vector<uint8_t>& b = fresh ? save_new : save_old;
         return file_replace("nowdata.dat", b.data(), b.size());
       }},
      {"replay/zrv_rep03.dat", replay_old, replay_new,
       [&](bool fresh) {
         const std::vector<uint8_t>& b = fresh ? replay_new : replay_old;
         return file_replace("replay/zrv_rep03.dat", b.data(), b.size());
       }},
  };
  const int rounds = kill_rounds();
  std::mt19937 random(27);
  for (const Rewrite& r : rewrites) {
    ASSERT_NE(r.old_bytes, r.new_bytes) << r.path;
    for (bool takes_new_files : {true, false}) {
      SCOPED_TRACE(std::string(r.path) + (takes_new_files ? "" : ", folder takes no new file"));
      const Tally t = kill_writers(r, takes_new_files, rounds, random);
      std::printf("%-22s %-28s %4d kills: %4d whole old, %4d whole new, %d torn\n", r.path,
                  takes_new_files ? "folder takes new files" : "folder takes no new file", rounds, t.old_whole,
                  t.new_whole, t.torn);
      EXPECT_EQ(t.torn, 0);
      // Where nothing can be replaced whole, nothing is replaced.
      if (!takes_new_files) {
        EXPECT_EQ(t.new_whole, 0);
      }
    }
  }
}
