/*
 * Runs the screens on which a player picks a course, for one course a seed as well, and then one
 * job or a pair. A control task handles the course list and, on a decision, pauses itself and
 * creates a second control task for the seed and job steps, which reports back by message with a
 * choice or a step back. Two draw tasks paint these screens from the same TitleState, which each
 * task reaches through a pointer in its work area. The control tasks advance the shared timers,
 * and the draw code turns them into positions and brightness. A finished choice is written to the
 * run globals and counted before the parent is told to start.
 */
#include "scenes/course_select.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "actions/wait.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/course_table.h"
#include "data/picture_ids.h"
#include "dungeon/menu_input.h"
#include "dungeon/run_values.h"
#include "files/settings.h"
#include "platform/kit.h"
#include "scenes/title.h"
#include "screen/screen_particles.h"
#include "screen/startup.h"

namespace {

constexpr int TIMER_MAX = 65535;
// This is also the first cell of page 1. That page lists five entries, so its cells run from 4 to
// 8, and a further page starting at 8 would overlap it.
constexpr int COURSES_PER_PAGE = 4;
// The slides count their pictures from the job pictures; course 0's bonus lies right after them.
constexpr int EASY_PLUS_PICTURE = IMAGE_EASY_PLUS - IMAGE_JOB_PICTURES;

constexpr int SEED_ROW_Y[5] = {200, 250, 280, 310, 340};  // header, then rows 0..3
constexpr int JOB_PICTURE_X = 40, JOB_PICTURE_Y = 115;
constexpr int STRIP_X = 380, STRIP_HEIGHT = 80;
constexpr int SEED_ENTRY_BYTES = 5;

// The work area holds a pointer to the state, not the state itself, so a change made by one task
// is seen by the others.
TitleState* state_of(Task* task) { return *static_cast<TitleState**>(task->work); }

int image(int index) { return image_handles[index]; }

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

int last_course_entry(const TitleState* t) { return t->course_page == 0 ? 3 : 4; }

int32_t chosen_course(const TitleState* t) { return t->course_cursor + COURSES_PER_PAGE * t->course_page; }

// Where entry i of the course list stands on its page.
int course_entry_y(const TitleState* t, int i) { return 108 + (t->course_page == 0 ? 60 : 45) * i; }

// Stops at TIMER_MAX instead of wrapping, so an animation that has finished does not start again,
// and the small products formed from timers when drawing stay well inside int.
void advance(int32_t* timer) { *timer = *timer + frame_step > TIMER_MAX ? TIMER_MAX : *timer + frame_step; }

// Both control tasks count the screen's timers; only one of them runs at a time.
int selection_frame(Task* task) {
  TitleState* t = state_of(task);
  advance(&t->t_open);
  advance(&t->t_cursor);
  advance(&t->t_fade);
  return 0;
}

const int32_t* move_of(const TaskMsg* msg) { return static_cast<const int32_t*>(msg->data); }

// ---- the course list ---------------------------------------------------------------------------

int extra_init(Task* task) {
  // The page is read but not set here, so it has to be chosen before this task starts.
  TitleState* t = state_of(task);
  t->course_cursor = 0;
  t->t_open = 0;
  t->t_cursor = 0;
  t->t_fade = 0;
  task_create(task, &tas_scr_extra_put, TASK_RUNNING, &t, sizeof t);
  // The job screen draws from plate positions and a job cursor that chara_init fills in, so it is
  // paused at once and resumed only when a course is decided.
  Task* job_screen = task_create(task, &tas_scr_chara_put, TASK_RUNNING, &t, sizeof t);
  task_pause(job_screen);
  task_create(task, &tas_ctr_selectinput, TASK_PASSIVE, nullptr, 0);
  return 0;
}

// Relies on job_decide having stored job and second_job before its message was sent. Saving the
// seed as the last one also makes the "last" and "last + 1" rows available the next time the seed
// step is shown.
void start_run(Task* task, Task* job_selection) {
  TitleState* t = state_of(task);
  course = chosen_course(t);
  if (course == COURSE_EXTRA2_SEED) {
    extra2_seed = t->chosen_seed;
    extra2_last_seed = t->chosen_seed;
  }
  count_job_attempt(course, job, second_job);
  task_kill(job_selection);
  task_send(task, task->parent, TITLE_START_RUN, nullptr, 0);
}

int extra_message(TaskMsg* msg) {
  Task* task = msg->target;
  TitleState* t = state_of(task);
  switch (msg->code) {
    case MENU_DECIDE: {
      const int32_t c = chosen_course(t);
      // The number later indexes course_stats, so a list entry without a course behind it is
      // ignored.
      if (c < 0 || c >= COURSE_COUNT) break;
      // 0 means a seed must still be picked, 1 that one was picked, and 2 that the course takes
      // none. The job step opens at once for anything but 0.
      t->seed_state = c == COURSE_EXTRA2_SEED ? 0 : 2;
      task_pause(task);
      task_resume(task_find_child(task, &tas_scr_chara_put));
      task_create(task, &tas_ctr_chara_select, TASK_RUNNING, &t, sizeof t);
      break;
    }
    case MENU_CANCEL:
      clear_particles(title_particles);
      task_send(task, task->parent, TITLE_BACK, nullptr, 0);
      break;
    case MENU_MOVE:
    case MENU_MOVE_REPEAT: {
      if (!msg->data) break;
      const int32_t moved =
          course_cursor_move(t->course_cursor, move_of(msg)[1], last_course_entry(t), msg->code == MENU_MOVE_REPEAT);
      // The banner fades in again only after a real move. Holding a direction against the end of
      // the list leaves it lit.
      if (moved != t->course_cursor) t->t_cursor = 0;
      t->course_cursor = moved;
      break;
    }
    case COURSE_JOB_BACK:
      // The job selection used the same timers, so they restart here and the plates slide in
      // afresh. The background timer is left alone, so the backdrop does not fade in a second
      // time.
      t->t_open = 0;
      t->t_cursor = 0;
      task_kill(msg->sender);
      task_resume(task);
      task_pause(task_find_child(task, &tas_scr_chara_put));
      break;
    case COURSE_JOB_CHOSEN: start_run(task, msg->sender); break;
    default: break;
  }
  return 0;
}

void draw_background(const TitleState* t) {
  const int back = image(t->course_page == 0 ? IMAGE_SELECT_BACK_1 : IMAGE_SELECT_BACK_2);
  SetBlendMode(BLEND_ADD, t->t_fade < 255 ? t->t_fade : 255);
  DrawImage(0, 0, back, 1);
  // The second additive pass brightens twice as fast as the first: at t_fade 100 the two use 100
  // and 200, and from 255 on both are full.
  SetBlendMode(BLEND_ADD, 2 * t->t_fade < 255 ? 2 * t->t_fade : 255);
  DrawImage(0, 0, back, 1);
}

int ambience_mode(const TitleState* t) { return t->course_page == 0 ? 1 : 0; }

// The plates slide in one after the other; the cursor's course shows its banner and picture.
int extra_put_frame(Task* task) {
  const TitleState* t = state_of(task);
  draw_background(t);
  for (int i = 0; i <= last_course_entry(t); ++i) {
    const int cell = i + COURSES_PER_PAGE * t->course_page;
    const int y = course_entry_y(t, i);
    // Each plate starts 5 timer steps after the one above. With t_open at 12, plate 0 has 12 and
    // stands at x 50, plate 1 has 7 and stands at 35, and plate 3 has -3, which the clamps turn
    // into x 0 and brightness 0.
    const int opened = t->t_open - 5 * i;
    const bool current = i == t->course_cursor;
    SetBlendMode(BLEND_ADD, current ? clamp(20 * opened, 0, 255) : clamp(10 * opened, 0, 128));
    DrawImage(clamp(5 * opened, 0, 50), y - 8, image(IMAGE_COURSE_PLATES + cell), 1);
    if (!current) continue;
    const int shown = t->t_cursor * 10 < 255 ? t->t_cursor * 10 : 255;
    SetBlendMode(BLEND_ADD, shown);
    DrawImage(40, y, image(IMAGE_COURSE_BANNERS + cell), 1);
    SetBlendMode(BLEND_ADD, shown * 2 / 3);
    DrawImage(120, 360, image(IMAGE_COURSE_PICTURES + cell), 1);
  }
  SetBlendMode(BLEND_NONE, 0);
  spawn_title_ambience(title_particles, ambience_mode(t));
  return 0;
}

// ---- the job and seed selection ----------------------------------------------------------------

bool seed_settled(const TitleState* t) { return t->seed_state != 0; }

// The start values match where the list left the chosen plate, and where the seed header comes to
// rest, so both glide on from there without a jump.
void reset_pictures(TitleState* t) {
  t->plate_x = 50;
  t->plate_y = course_entry_y(t, t->course_cursor) - 8;
  t->seed_plate_x = 50;
  t->seed_plate_y = SEED_ROW_Y[0];
  t->strip_x = JOB_PICTURE_X;
  t->t_open = 0;
  t->t_cursor = 0;
}

int chara_init(Task* task) {
  TitleState* t = state_of(task);
  t->job_cursor = first_owned_job();
  t->seed_row = 0;
  t->typing = 0;
  t->second_step = 0;
  t->move_dir = 1;
  reset_pictures(t);
  task_create(task, &tas_ctr_selectinput, TASK_PASSIVE, nullptr, 0);
  return 0;
}

void seed_chosen(TitleState* t, int32_t seed) {
  t->chosen_seed = seed;
  t->seed_state = 1;
  t->t_cursor = 0;
}

// The blocking one-line entry; the wait before it let the entry box be drawn once.
void seed_entry(TitleState* t) {
  char text[SEED_ENTRY_BYTES + 3] = {};
  const int result = InputTextLine(210, 360, SEED_ENTRY_BYTES, text, 1);
  t->typing = 0;
  if (result != 1) return;
  const int32_t seed = seed_parse(text);
  if (seed < 0) {
    play_sound_effect(SE_BAD);
    return;
  }
  seed_chosen(t, seed);
}

void seed_decide(Task* task, TitleState* t) {
  switch (t->seed_row) {
    case 0: {
      // Drawn from the game generator: the seed is that of a run, recorded with it.
      const int32_t seed = random_between(0, SEED_MAX);
      seed_chosen(t, seed);
      break;
    }
    case 1:
      t->typing = 1;
      // The draw task sees typing set and paints the box during this wait. The blocking entry
      // opens only when the wait's message arrives.
      wait_start(task, frame_step + 1, SEED_ENTRY_READY);
      break;
    case 2: seed_chosen(t, extra2_last_seed); break;
    // The seed after SEED_MAX is 0, which keeps the result in range. This row and the one above
    // can be reached only while a last seed exists, because seed_row_count bounds the cursor.
    case 3: seed_chosen(t, extra2_last_seed >= SEED_MAX ? 0 : extra2_last_seed + 1); break;
    default: break;
  }
}

// In the second step job already holds the first pick, so only second_job is written. Otherwise
// the cursor's job is the sole one and any earlier second job is cleared.
void job_decide(Task* task, TitleState* t) {
  if (t->second_step) {
    second_job = t->job_cursor;
  } else {
    job = t->job_cursor;
    second_job = SYSTEM_NO_SECOND_JOB;
  }
  task_send(task, task->parent, COURSE_JOB_CHOSEN, nullptr, 0);
}

void job_move(TitleState* t, int32_t dx) {
  if (dx == 0) return;
  // The old picture leaves the screen the other way.
  spawn_job_slide(title_particles, t->job_cursor, -dx);
  if (chosen_course(t) == 0) spawn_job_slide(title_particles, EASY_PLUS_PICTURE, -dx);
  t->job_cursor = job_cursor_move(t->job_cursor, dx);
  t->move_dir = dx;
  t->t_cursor = 0;
}

int chara_message(TaskMsg* msg) {
  Task* task = msg->target;
  TitleState* t = state_of(task);
  // Tested before the typing check, because typing is still set when this message arrives. Dropped
  // there, it would never open the entry, and all later input would stay ignored.
  if (msg->code == SEED_ENTRY_READY) {
    task_kill(msg->sender);
    seed_entry(t);
    return 0;
  }
  if (t->typing) return 0;  // the entry is about to open
  switch (msg->code) {
    case MENU_DECIDE:
      if (!seed_settled(t)) {
        seed_decide(task, t);
      } else {
        job_decide(task, t);
      }
      break;
    case MENU_DETAIL:
      // With the two-jobs good, the first press stores the first job and the second press confirms
      // the pair.
      if (goods_owned[GOOD_TWO_JOBS] != 1 || !seed_settled(t)) break;
      if (t->second_step) {
        job_decide(task, t);
      } else {
        job = t->job_cursor;
        t->second_step = 1;
      }
      break;
    // Cancel undoes one layer at a time: the second job, then a picked seed, then the whole
    // selection. Resetting strip_x lets the first job's strip slide out again if the second step
    // is re-entered.
    case MENU_CANCEL:
      if (t->second_step) {
        t->second_step = 0;
        t->strip_x = JOB_PICTURE_X;
      } else if (chosen_course(t) == COURSE_EXTRA2_SEED && t->seed_state == 1) {
        t->seed_state = 0;
        t->job_cursor = first_owned_job();
        reset_pictures(t);
      } else {
        task_send(task, task->parent, COURSE_JOB_BACK, nullptr, 0);
      }
      break;
    case MENU_MOVE:
    case MENU_MOVE_REPEAT: {
      if (!msg->data) break;
      const int32_t dx = move_of(msg)[0], dy = move_of(msg)[1];
      if (seed_settled(t)) {
        if (msg->code == MENU_MOVE) job_move(t, dx);  // holding a direction does not page
      } else {
        t->seed_row = course_cursor_move(t->seed_row, dy, seed_row_count() - 1, msg->code == MENU_MOVE_REPEAT);
      }
      break;
    }
    default: break;
  }
  return 0;
}

// A fifth of the distance per frame, ending exactly on the target.
void glide(int32_t* pos, int target) {
  // Integer division gives 0 once fewer than 5 pixels remain, and the position then snaps to the
  // target. From 50 to 100 it goes 60, 68, 74 and so on to 96, then 100.
  const int step = (target - *pos) / 5;
  *pos = step != 0 ? *pos + step : target;
}

void draw_seed_step(const TitleState* t) {
  if (t->typing) {
    SetBlendMode(BLEND_ALPHA, 120);
    DrawImage(198, 348, image(IMAGE_ITEM_NAME_WINDOW + 1), 1);
    SetBlendMode(BLEND_NONE, 0);
    DrawImage(198, 348, image(IMAGE_ITEM_NAME_WINDOW), 1);
  }
  // The header, then the rows, each sliding in 5 frames after the one above it.
  const int rows = 1 + seed_row_count();
  for (int k = 0; k < rows; ++k) {
    // Row k waits 5k steps, then opens over 10. At t_open 10 the header is done at x 50, while row
    // 0 is half open at x 75.
    const int opened = clamp(t->t_open - 5 * k, 0, 10);
    const bool bright = k == 0 || k - 1 == t->seed_row;
    SetBlendMode(BLEND_ADD, (bright ? 255 : 128) * opened / 10);
    DrawImage(100 - 5 * opened, SEED_ROW_Y[k], image(IMAGE_SEED_PLATES + k), 1);
  }
}

void draw_job_step(const TitleState* t) {
  const int a = t->t_cursor * 20 < 255 ? t->t_cursor * 20 : 255;
  // The new picture enters from the side given by move_dir. With 1 it starts at x 295, and with -1
  // the halved offset starts it at -87. Either way it rests at 40 once t_cursor reaches 13.
  int offset = (255 - a) * t->move_dir;
  if (t->move_dir < 0) offset /= 2;
  const int x = JOB_PICTURE_X + offset;
  SetBlendMode(BLEND_ADD, t->t_cursor * 10 < 255 ? t->t_cursor * 10 : 255);
  DrawImage(x, JOB_PICTURE_Y, image(IMAGE_JOB_PICTURES + t->job_cursor), 1);
  if (chosen_course(t) == 0) DrawImage(x, JOB_PICTURE_Y, image(IMAGE_EASY_PLUS), 1);
  if (t->second_step) {
    SetBlendMode(BLEND_ADD, 255);
    // Shows only an 80 pixel high strip of the first job's picture. The clip area must go back to
    // the full screen afterwards, or later drawing would be cut to the strip.
    SetClipArea(t->strip_x, JOB_PICTURE_Y, t->strip_x + 400, JOB_PICTURE_Y + STRIP_HEIGHT);
    DrawImage(t->strip_x, JOB_PICTURE_Y, image(IMAGE_JOB_PICTURES + job), 1);
    SetClipArea(0, 0, 640, 480);
  }
}

int chara_put_frame(Task* task) {
  TitleState* t = state_of(task);
  draw_background(t);
  if (goods_owned[GOOD_TWO_JOBS] == 1) {
    SetBlendMode(BLEND_ADD, 255);
    DrawImage(300, 450, image(IMAGE_SECOND_JOB_HINT), 1);
  }
  // The chosen course moves to the top; the others fade out to the left.
  const bool seed_shown = t->course_page == 1 && t->seed_state == 1;
  // The positions change while drawing, one step per call, so their speed does not follow
  // frame_step as the timers do.
  glide(&t->plate_x, 50);
  glide(&t->plate_y, seed_shown ? 5 : 30);
  const int fading = t->t_open < 10 ? t->t_open : 10;
  for (int i = 0; i <= last_course_entry(t); ++i) {
    const int cell = i + COURSES_PER_PAGE * t->course_page;
    if (i == t->course_cursor) {
      SetBlendMode(BLEND_ADD, 255);
      DrawImage(t->plate_x, t->plate_y, image(IMAGE_COURSE_PLATES + cell), 1);
      DrawImage(t->plate_x - 10, t->plate_y + 8, image(IMAGE_COURSE_BANNERS + cell), 1);
    } else if (fading < 10) {
      SetBlendMode(BLEND_ADD, 128 * (10 - fading) / 10);
      DrawImage(50 - 5 * fading, course_entry_y(t, i) - 8, image(IMAGE_COURSE_PLATES + cell), 1);
    }
  }
  if (seed_shown) {
    glide(&t->seed_plate_x, 100);
    glide(&t->seed_plate_y, 50);
    SetBlendMode(BLEND_ADD, 255);
    DrawImage(t->seed_plate_x, t->seed_plate_y, image(IMAGE_SEED_PLATES), 1);
    char seed[16];
    std::snprintf(seed, sizeof seed, "%d", t->chosen_seed);
    SetBlendMode(BLEND_NONE, 0);
    DrawTextWithFont(t->seed_plate_x + 190, t->seed_plate_y + 18, seed, PackColor(255, 255, 255), font_24, 0, 0);
  }
  if (t->seed_state == 0) {
    draw_seed_step(t);
  } else {
    if (t->second_step) glide(&t->strip_x, STRIP_X);
    draw_job_step(t);
  }
  SetBlendMode(BLEND_NONE, 0);
  spawn_title_ambience(title_particles, 0);
  return 0;
}

}  // namespace

const TaskType tas_ctr_extra_select = {1, extra_init, selection_frame, nullptr, extra_message,
                                       "tas_ctr_extra_select"};
const TaskType tas_scr_extra_put = {4, nullptr, extra_put_frame, nullptr, nullptr, "tas_scr_extra_put"};
const TaskType tas_ctr_chara_select = {1, chara_init, selection_frame, nullptr, chara_message,
                                       "tas_ctr_chara_select"};
const TaskType tas_scr_chara_put = {4, nullptr, chara_put_frame, nullptr, nullptr, "tas_scr_chara_put"};

// A single press wraps around and a held direction stops at the end. With last 3, moving down from
// 3 gives 0 on a press and 3 on a repeat.
int32_t course_cursor_move(int32_t cursor, int32_t dy, int32_t last, bool repeat) {
  cursor += dy;
  if (cursor < 0) cursor = repeat ? 0 : last;
  if (cursor > last) cursor = repeat ? last : 0;
  return cursor;
}

// Steps in the direction of dx to the next owned job, wrapping at both ends. Adding
// SYSTEM_JOBS_USED keeps the remainder from going negative, so -1 from job 0 reaches the last job.
// With no other job owned, the same index comes back.
int32_t job_cursor_move(int32_t job_index, int32_t dx) {
  int32_t j = job_index;
  for (int tries = 0; tries < SYSTEM_JOBS_USED; ++tries) {
    j = (j + dx + SYSTEM_JOBS_USED) % SYSTEM_JOBS_USED;
    if (goods_owned[j] == 1) return j;
  }
  return job_index;
}

int32_t first_owned_job() {
  for (int32_t j = 0; j < SYSTEM_JOBS_USED; ++j) {
    if (goods_owned[j] == 1) return j;
  }
  return 0;
}

int32_t seed_row_count() { return extra2_last_seed >= 0 ? 4 : 2; }

// Returns -1 for any character that is not a digit and for values above SEED_MAX. Testing after
// each digit stops a long number before it can overflow. Text without characters gives 0.
int32_t seed_parse(const char* text) {
  int32_t value = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return -1;
    value = value * 10 + (*p - '0');
    if (value > SEED_MAX) return -1;
  }
  return value;
}

void count_job_attempt(int32_t course_index, int32_t job_index, int32_t second_job_index) {
  int32_t* attempts = course_stats[course_index].job_attempts;
  if (second_job_index == SYSTEM_NO_SECOND_JOB) {
    attempts[job_index] += 1;
    return;
  }
  // Each job of a pair counts half a run: the first half sets bit 31, the second completes it.
  for (int32_t j : {second_job_index, job_index}) {
    const uint32_t counter = static_cast<uint32_t>(attempts[j]);
    attempts[j] = static_cast<int32_t>((counter & JOB_COUNT_HALF) ? (counter + 1) & ~JOB_COUNT_HALF
                                                                  : counter | JOB_COUNT_HALF);
  }
}
