// Names the game and padwright read that stand for no regular file: a FIFO, a folder, a device.
// A FIFO held the game in its open for ever (no log line, no window); each now counts as an
// unreadable file of its kind, and start-up, the title, the replay list and padwright reach their
// normal screens within a bound. Every case runs in a child process, killed when it overruns.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/root.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "dungeon/menu_input.h"
#include "files/keymap.h"
#include "files/settings.h"
#include "files/system_file.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "platform/kit_test_support.h"
#include "scenes/replay_screens.h"
#include "scenes/title.h"
#include "linked_assets.h"
#include "scratch_dir.h"
#include "screen/startup.h"
#include "settings_editor/editor.h"

namespace fs = std::filesystem;

namespace {

constexpr int BOUND_SECONDS = 30;  // start-up to the replay list takes well under a second

// Runs f in a child process: f's answer (its exit code), or -1 when the child did not end
// within the bound (it is then killed) or ended otherwise.
int within_bound(const std::function<int()>& f) {
  const pid_t child = fork();
  if (child == 0) _exit(f());
  if (child < 0) return -1;
  int status = 0;
  for (int waited_ms = 0; waitpid(child, &status, WNOHANG) == 0; waited_ms += 10) {
    if (waited_ms > BOUND_SECONDS * 1000) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    usleep(10000);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

enum Kind { FIFO, FOLDER, DEVICE };
const char* const KIND_NAMES[] = {"a FIFO", "a folder", "a device"};

// Puts what kind names under path, in place of a file.
void make_not_a_file(const std::string& path, Kind kind) {
  fs::remove(path);
  switch (kind) {
    case FIFO: ASSERT_EQ(mkfifo(path.c_str(), 0666), 0) << path; break;
    case FOLDER: ASSERT_TRUE(fs::create_directory(path)) << path; break;
    case DEVICE: fs::create_symlink("/dev/zero", path); break;
  }
}

Task* title() { return task_find_child(root_task(), &tas_ctr_title); }

// The game from its start to the replay list, opened from the title as a player would; the
// answer says where it went wrong, 0 when every screen came.
int start_to_replay_list(const std::function<int()>& check_after_start) {
  select_headless_without_drawing();
  entry_start();
  for (int i = 0; i < 600 && title() == nullptr; ++i) entry_loop(1);
  if (title() == nullptr) return 10;
  if (const int wrong = check_after_start()) return wrong;
  TitleState* t = static_cast<TitleState*>(title()->work);
  t->cursor = TITLE_REPLAY;
  task_send(nullptr, title(), MENU_DECIDE, nullptr, 0);
  entry_loop(1);
  Task* list = task_find_child(title(), &tas_ctr_replayload_control);
  if (list == nullptr) return 11;
  if (static_cast<ReplaySlots*>(list->work)->slot_used[0] != 0) return 12;
  entry_loop(5);
  entry_finish(false);
  return 0;
}

}  // namespace

// The data files: each is read as an unreadable file of its kind. An unreadable system.dat gives
// the defaults and is kept, which the one message box after start-up says; an unreadable key map
// gives the default keys; an unreadable mid-game save offers no continue; an unreadable replay
// slot shows as empty. A link to a regular file is still read.
TEST(NotAFile, DataFilesAreTakenAsUnreadableAndEveryScreenComes) {
  const struct {
    const char* name;
    std::function<int()> check;
  } files[] = {
      {"system.dat",
       [] {
         const auto& boxes = headless_message_boxes();
         return boxes.size() == 1 && boxes[0].find("system.dat") != std::string::npos && purse == 0 ? 0 : 1;
       }},
      {"keymap.dat",
       [] {
         KeyMap defaults;
         keymap_defaults(&defaults);
         return std::memcmp(defaults.pad_masks, key_map.pad_masks, sizeof defaults.pad_masks) == 0 &&
                        std::memcmp(defaults.key_codes, key_map.key_codes, sizeof defaults.key_codes) == 0
                    ? 0
                    : 2;
       }},
      {"nowdata.dat",
       [] {
         const TitleState* t = static_cast<TitleState*>(title()->work);
         return t->continue_available == 0 && t->cursor != TITLE_CONTINUE ? 0 : 3;
       }},
      {"replay/zrv_rep00.dat", [] { return 0; }},
  };
  for (const auto& file : files) {
    for (Kind kind : {FIFO, FOLDER, DEVICE}) {
      SCOPED_TRACE(std::string(file.name) + " is " + KIND_NAMES[kind]);
      ScratchDir dir;
      link_assets({});
      fs::create_directory("replay");
      make_not_a_file(file.name, kind);
      EXPECT_EQ(within_bound([&] { return start_to_replay_list(file.check); }), 0);
    }
  }
  // A system.dat that is a link to a regular file is read through it.
  ScratchDir dir;
  link_assets({});
  SystemData data;
  system_data_defaults(&data);
  data.purse = 4321;
  ASSERT_EQ(system_data_write(&data, "records.dat"), 0);
  fs::create_symlink("records.dat", "system.dat");
  EXPECT_EQ(within_bound([] { return start_to_replay_list([] { return purse == 4321 ? 0 : 4; }); }), 0);
}

// A picture, an effect and a music track that are no files are refused like missing ones, and
// start-up goes on to the title. (The sound loader with an audio device is the SDL backend's.)
TEST(NotAFile, AssetsAreRefusedLikeMissingOnesAndStartUpGoesOn) {
  const std::string track = std::string(music_tracks[0].stem) + "ogg";
  const struct {
    std::string path;
    std::function<bool()> refused;
  } assets[] = {
      {"cg/thunder.bmp", [] { return image_handles[1995] == -1; }},
      {"wav/fire.wav", [] { return sound_effect_handles[0] == -1; }},
      {track, [] { return music_tracks[0].handle == -1; }},
  };
  for (const auto& asset : assets) {
    for (Kind kind : {FIFO, FOLDER, DEVICE}) {
      SCOPED_TRACE(asset.path + " is " + KIND_NAMES[kind]);
      ScratchDir dir;
      link_assets({asset.path});
      make_not_a_file(asset.path, kind);
      EXPECT_EQ(within_bound([&] { return start_to_replay_list([&] { return asset.refused() ? 0 : 5; }); }), 0);
    }
  }
}

// padwright reads keymap.dat and system.dat: an unreadable key map is a missing one (the default
// keys, the dialog comes), and an unreadable system.dat gives the defaults and is not written.
TEST(NotAFile, PadwrightComesWithItsDefaults) {
  for (const char* name : {"keymap.dat", "system.dat"}) {
    for (Kind kind : {FIFO, FOLDER, DEVICE}) {
      SCOPED_TRACE(std::string(name) + " is " + KIND_NAMES[kind]);
      ScratchDir dir;
      make_not_a_file(name, kind);
      EXPECT_EQ(within_bound([] {
                  SettingsEditor editor;
                  if (editor.load("keymap.dat", "system.dat") != 1) return 1;
                  SystemData defaults;
                  system_data_defaults(&defaults);
                  std::vector<uint8_t> want(SYSTEM_FILE_BYTES), got(SYSTEM_FILE_BYTES);
                  system_data_encode(&defaults, want.data());
                  system_data_encode(&editor.system_data(), got.data());
                  return want == got ? 0 : 2;
                }),
                0);
    }
  }
}

// The log is written, not read, but a FIFO in its place held the first log line's open until a
// reader came. A log that is no regular file is left alone: the game starts, logs and goes on.
TEST(NotAFile, ALogThatIsNoFileIsLeftAlone) {
  for (Kind kind : {FIFO, FOLDER, DEVICE}) {
    SCOPED_TRACE(std::string("AppLog.txt is ") + KIND_NAMES[kind]);
    ScratchDir dir;
    link_assets({});
    fs::create_directory("replay");
    make_not_a_file("AppLog.txt", kind);
    EXPECT_EQ(within_bound([] {
                return start_to_replay_list([] {
                  kit_log("a line for a log that is no file");
                  return 0;
                });
              }),
              0);
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status("AppLog.txt")));
  }
}
