/*
 * Runs the save and load lists of recorded runs on one shared set of task functions. Starting a
 * screen reads the slot headers once into a ReplaySlots block and creates a particle layer, a
 * drawing task that reads the block through a pointer, and an input task whose messages move the
 * cursor or pick a slot. Picking loads a replay, or asks for a name and writes the file, and the
 * parent then hears a message code. Pages sliding away read the same block through shown_slots,
 * which is cleared when the screen ends.
 */
#include "scenes/replay_screens.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "actions/wait.h"
#include "core/memory.h"
#include "core/random.h"
#include "core/scene_codes.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/course_table.h"
#include "data/job_table.h"
#include "data/picture_ids.h"
#include "dungeon/menu_input.h"
#include "dungeon/run_values.h"
#include "files/course_label.h"
#include "files/rules.h"
#include "files/settings.h"
#include "platform/kit.h"
#include "scenes/title.h"
#include "screen/particles.h"
#include "screen/screen_particles.h"
#include "screen/startup.h"

Task* replay_particles = nullptr;

namespace {

constexpr int NAME_BYTES = 16;
constexpr int NAME_READY = 0;               // the wait's reply: the name box has been drawn
constexpr int T_PAGE_MAX = 65535;
constexpr int ROW_Y = 90, ROW_SPACING = 37;
constexpr int SLIDE_SPEED = 5 * 1024;       // a leaving page moves 5 pixels per frame step
const char* const LOAD_FAILED_TITLE = "リプレイ";

// The list the screen now shows, for the page that slides away on the particle layer.
const ReplaySlots* shown_slots = nullptr;

ReplaySlots* slots_of(Task* task) { return static_cast<ReplaySlots*>(task->work); }

int image(int index) { return image_handles[index]; }

// text must be a terminated buffer of REPLAY_LINE_BYTES. The bound leaves room for the terminator,
// so a line that grows too long is cut short.
void append(char* text, const char* more) {
  std::strncat(text, more, REPLAY_LINE_BYTES - 1 - std::strlen(text));
}

// n as `digits` full-width digits with leading zeros (negative values count as 0).
void append_digits(char* text, int64_t n, int digits) {
  if (n < 0) n = 0;
  // place starts at the highest wanted digit: 7 with 2 digits gives 0, then 7. Higher digits of a
  // larger n are dropped, so 123 with 2 digits gives 23.
  int64_t place = 1;
  for (int i = 1; i < digits; ++i) place *= 10;
  for (; place >= 1; place /= 10) append(text, fullwidth_digit(static_cast<int>(n / place % 10)));
}

void append_jobs(char* text, int32_t first, int32_t second) {
  if (second == JOB_NONE) {
    append(text, job_table[first].short_name);
    return;
  }
  append(text, job_table[first].abbreviation);
  append(text, "＆");
  append(text, job_table[second].abbreviation);
}

// The rows of one page: lines of used slots, the number of empty ones. The caller sets the
// blend; fade is the grey level of the rows, the cursor row (-1 none) at full strength of it.
void draw_page(const ReplaySlots* s, int page, int x, int cursor, int fade) {
  for (int i = 0; i < REPLAY_PAGE_ROWS; ++i) {
    const int slot = page * REPLAY_PAGE_ROWS + i;
    // At fade 255 the cursor row gets 255 and the others 100; at fade 51 they get 51 and 20. Both
    // callers blend additively, so grey 0 leaves the background as it is.
    const int g = fade * (i == cursor ? 255 : 100) / 255;
    const uint32_t colour = PackColor(g, g, g);
    const int y = ROW_Y + ROW_SPACING * i;
    if (s->slot_used[slot]) {
      DrawTextWithFont(x + 40, y, s->slot_lines[slot][0], colour, font_16, 0, 0);
      DrawTextWithFont(x + 248, y, s->slot_lines[slot][1], colour, font_16, 0, 0);
      DrawTextWithFont(x + 10, y + 16, s->slot_lines[slot][2], colour, font_16, 0, 0);
      continue;
    }
    // list_replay_files writes no lines for an empty slot, so its number is built here: slot 7
    // shows as ０７．
    char number[REPLAY_LINE_BYTES] = "";
    append_digits(number, slot, 2);
    append(number, "．");
    DrawTextWithFont(x + 40, y, number, colour, font_16, 0, 0);
  }
}

void draw_page_particle(Particle* p) {
  // Positions are in 1/1024 pixel, and life doubles as the grey level. Once the list's screen has
  // ended shown_slots is null and nothing is drawn.
  if (shown_slots) draw_page(shown_slots, p->param[0], p->x / 1024, -1, p->life);
}

// The old page leaving the screen in the given direction, fading as it goes.
void spawn_page_slide(Task* layer, int page, int direction) {
  Particle p = {};
  p.vx = direction * SLIDE_SPEED;
  p.alpha = 255;
  p.life = 255;
  p.life_step = 20;
  p.floor_y = PARTICLE_NO_FLOOR;
  p.blend = BLEND_ADD;
  p.param[0] = page;
  p.draw = draw_page_particle;
  particle_post(layer, p, PARTICLE_ADD);
}

void slot_path(const ReplaySlots* s, char* path) { replay_slot_path(s->page * REPLAY_PAGE_ROWS + s->row, path); }

// ---- the two control tasks ------------------------------------------------------------------

int screen_start(Task* task, uint8_t save_mode) {
  ReplaySlots* s = static_cast<ReplaySlots*>(mem_alloc_zeroed(1, sizeof(ReplaySlots)));
  std::free(task->work);
  task->work = s;
  s->save_mode = save_mode;
  s->slide_dir = -1;
  shown_slots = s;
  replay_particles = task_create(task, &tas_scr_event_particle, TASK_RUNNING, nullptr, 0);
  // The list is filled before the drawing task exists. That task is given a ReplaySlots* as its
  // data, not the block itself.
  list_replay_files(s);
  task_create(task, &tas_scr_replay_fileselect_put, TASK_RUNNING, &s, sizeof s);
  task_create(task, &tas_ctr_selectinput, TASK_PASSIVE, nullptr, 0);
  return 0;
}

int load_init(Task* task) { return screen_start(task, 0); }

int save_init(Task* task) {
  // Only a recorded run has a log to save.
  if (replay_state != REPLAY_RECORDING) {
    task_send(task, task->parent, SCENE_TITLE_AFTER_RUN, nullptr, 0);
    return 0;
  }
  return screen_start(task, 1);
}

int screen_frame(Task* task) {
  ReplaySlots* s = slots_of(task);
  // The limit keeps the products in fileselect_frame within an int however long a page stays up.
  if (s && s->t_page < T_PAGE_MAX) s->t_page += 1;
  return 0;
}

int screen_end(Task* task) {
  // Pages still sliding draw nothing from here on. The comparison spares the pointer if another
  // screen's block has been registered since.
  if (task->work == shown_slots) shown_slots = nullptr;
  replay_particles = nullptr;
  return 0;
}

void load_decide(Task* task, ReplaySlots* s) {
  const int slot = s->page * REPLAY_PAGE_ROWS + s->row;
  if (!s->slot_used[slot]) {
    play_sound_effect(SE_BAD);
    return;
  }
  clear_particles(replay_particles);
  char path[32];
  slot_path(s, path);
  if (replay_begin(REPLAY_PLAYING, path) != 0) {
    // The file changed or broke since it was listed: the player is told why and may choose
    // another slot.
    ShowMessageBox(replay_error(), LOAD_FAILED_TITLE, MESSAGE_BOX_OK);
    // The slot counts as empty for the rest of this listing: its row shows only the number, and
    // choosing it again just plays the error sound.
    s->slot_used[slot] = 0;
    return;
  }
  // The run has to play under the rules it was recorded with. The title leaves rules_version alone
  // for a loaded replay, so it is set before the message goes out.
  rules_version = s->slot_version[slot];
  task_send(task, task->parent, TITLE_REPLAY_LOADED, nullptr, 0);
}

// The wait let the name box be drawn; now the blocking entry, then the file.
void save_named(Task* task, ReplaySlots* s) {
  // Cleared first so that each way out below, cancel and a failed write included, leaves a list
  // that answers the keys again.
  s->naming = 0;
  char name[NAME_BYTES + 3] = {};
  // Result 1 keeps the typed name and 2 cancels; any other result still saves, with an empty name.
  const int result = InputTextLine(210, 360, NAME_BYTES, name, 1);
  if (result == 2) return;  // cancelled: back to the list, nothing written
  if (result != 1) name[0] = '\0';
  replay_finish_header(name);
  if (replay_save_file(s->page * REPLAY_PAGE_ROWS + s->row) != 0) {
    play_sound_effect(SE_BAD);
    return;
  }
  task_send(task, task->parent, SCENE_TITLE_AFTER_RUN, nullptr, 0);
}

int screen_message(TaskMsg* msg) {
  Task* task = msg->target;
  ReplaySlots* s = slots_of(task);
  if (!s) return 0;
  switch (msg->code) {
    case MENU_DECIDE:
      if (s->naming) break;
      if (!s->save_mode) {
        load_decide(task, s);
        break;
      }
      clear_particles(replay_particles);
      // naming makes fileselect_frame draw the name box and holds off decide, cancel and moves
      // until the wait replies with NAME_READY.
      s->naming = 1;
      wait_start(task, frame_step + 1, NAME_READY);
      break;
    case MENU_CANCEL:
      if (s->naming) break;
      clear_particles(replay_particles);
      task_send(task, task->parent, s->save_mode ? static_cast<int>(SCENE_TITLE_AFTER_RUN) : static_cast<int>(TITLE_BACK), nullptr,
                0);
      break;
    case MENU_MOVE:
    case MENU_MOVE_REPEAT: {
      if (!msg->data || s->naming) break;
      const int32_t* d = static_cast<const int32_t*>(msg->data);
      // Kept because replay_cursor_move overwrites s->page, while the particle must show the page
      // being left.
      const int32_t old_page = s->page;
      if (replay_cursor_move(s, d[0], d[1], msg->code == MENU_MOVE_REPEAT)) {
        s->t_page = 0;
        // A move right (dx 1) gives -1: the old page leaves to the left and the new one comes in
        // from the right.
        s->slide_dir = -d[0];
        spawn_page_slide(replay_particles, old_page, -d[0]);
      }
      break;
    }
    case NAME_READY:
      if (!s->save_mode || !s->naming) break;
      task_kill(msg->sender);
      save_named(task, s);
      break;
    default: break;
  }
  return 0;
}

// ---- drawing --------------------------------------------------------------------------------

int fileselect_frame(Task* task) {
  const ReplaySlots* s = *static_cast<ReplaySlots**>(task->work);
  DrawImage(0, 0, image(IMAGE_SCORE_BACK), 0);
  SetBlendMode(BLEND_ADD, 255);
  DrawImage(0, 20, image(s->save_mode ? IMAGE_REPLAY_SAVE_HEADING : IMAGE_REPLAY_LOAD_HEADING), 1);
  // The new page slides in against the direction of the change and is in place after 10 frames.
  int x = 5 * (s->t_page - 10) * s->slide_dir;
  if ((x < 0) == (s->slide_dir < 0)) x = 0;
  const int fade = 20 * s->t_page < 255 ? 20 * s->t_page : 255;
  draw_page(s, s->page, x, s->row, fade);
  SetBlendMode(BLEND_NONE, 0);
  if (s->naming) {
    SetBlendMode(BLEND_ALPHA, 120);
    DrawImage(198, 348, image(IMAGE_ITEM_NAME_WINDOW + 1), 1);
    SetBlendMode(BLEND_NONE, 0);
    DrawImage(198, 348, image(IMAGE_ITEM_NAME_WINDOW), 1);
  }
  return 0;
}

}  // namespace

// Both screens share their frame, end and message functions; the init functions differ, and the
// save_mode they set steers the rest.
const TaskType tas_ctr_replayload_control = {1, load_init, screen_frame, screen_end, screen_message,
                                             "tas_ctr_replayload_control"};
const TaskType tas_ctr_replaysave_control = {1, save_init, screen_frame, screen_end, screen_message,
                                             "tas_ctr_replaysave_control"};
const TaskType tas_scr_replay_fileselect_put = {4, nullptr, fileselect_frame, nullptr, nullptr,
                                                "tas_scr_replay_fileselect_put"};

void list_replay_files(ReplaySlots* slots) {
  for (int s = 0; s < REPLAY_SLOTS; ++s) {
    // Each slot starts out as empty and is marked used only after its lines are formatted, so a
    // negative version leaves a complete empty entry.
    slots->slot_used[s] = 0;
    slots->slot_version[s] = 3;
    ReplayHeader header;
    const int version = replay_read_header(s, &header);
    if (version < 0) continue;
    slots->slot_version[s] = version;
    format_run_line(s, header, slots->slot_lines[s]);
    slots->slot_used[s] = 1;
  }
}

void format_run_line(int slot, const ReplayHeader& h, char lines[3][REPLAY_LINE_BYTES]) {
  for (int i = 0; i < 3; ++i) lines[i][0] = '\0';
  append_digits(lines[0], slot, 2);
  append(lines[0], "．");
  append(lines[0], h.name);

  const char* label = course_label(h.course, h.extra2_seed);
  append(lines[1], label);
  // Short labels are padded with full-width spaces: a strlen of 12 adds (23 - 12) / 2 = 5, and 22
  // or more adds none.
  const int length = static_cast<int>(std::strlen(label));
  if (length < 22)
    for (int i = 0; i < (23 - length) / 2; ++i) append(lines[1], "　");
  // A cleared run carries a floor past the last one: on a 10-floor course 11 reads as cleared and
  // 10 as the tenth floor.
  if (h.last_floor > course_table[h.course].floors) {
    append(lines[1], "クリア");
  } else {
    append_digits(lines[1], h.last_floor, 2);
    append(lines[1], "階");
  }
  append(lines[1], "  ");
  append_jobs(lines[1], h.job, h.second_job);

  append(lines[2], "　　　");
  append_digits(lines[2], h.score, 10);
  // Negative times count as 0. 3725000 ms is 3725 s and prints as 01：02：05.
  const int32_t seconds = (h.play_ms < 0 ? 0 : h.play_ms) / 1000;
  char more[128];
  std::snprintf(more, sizeof more, "　　%02d：%02d：%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  append(lines[2], more);
  // localtime_r converts to the machine's time zone and counts years from 1900 and months from 0,
  // hence the additions below.
  const std::time_t date = h.date;
  std::tm local = {};
  localtime_r(&date, &local);
  std::snprintf(more, sizeof more, "　　%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  append(lines[2], more);
}

bool replay_cursor_move(ReplaySlots* s, int32_t dx, int32_t dy, bool repeat) {
  // The row moves even when the page changes too. From row 9 a single step down lands on 0, a held
  // one stays on 9.
  s->row += dy;
  if (s->row < 0) s->row = repeat ? 0 : REPLAY_PAGE_ROWS - 1;
  if (s->row >= REPLAY_PAGE_ROWS) s->row = repeat ? REPLAY_PAGE_ROWS - 1 : 0;
  if (repeat || dx == 0) return false;
  // A remainder can be negative in C++, so REPLAY_PAGES is added before the second one: page 0
  // with dx -1 gives -1, then 9.
  s->page = ((s->page + dx) % REPLAY_PAGES + REPLAY_PAGES) % REPLAY_PAGES;
  return true;
}
