/*
 * Runs the database screen as two tasks that share one DatabaseScreen. The control task allocates
 * it, takes the completion figures once, and changes page, cursors and indexes when menu messages
 * arrive; its frame function then advances the timers and eases the positions toward those
 * choices. The drawing task holds a pointer to the same struct and paints whatever page it names.
 * The public functions at the end turn the persistent statistics into the known flags and count
 * texts that these tasks work with.
 */
#include "scenes/database.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/memory.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/ability_texts.h"
#include "data/course_table.h"
#include "data/item_table.h"
#include "data/job_table.h"
#include "data/monster_table.h"
#include "data/picture_ids.h"
#include "data/unique_item_table.h"
#include "data/ability_table.h"
#include "dungeon/menu_input.h"
#include "files/settings.h"
#include "files/system_file.h"
#include "platform/kit.h"
#include "platform/sjis.h"
#include "scenes/title.h"
#include "screen/anim.h"
#include "screen/startup.h"
#include "screen/text.h"

namespace {

// Cap for the screen timers. The drawing code multiplies them by at most 20, and 20 * 65535 =
// 1310700 still fits an int, so a screen left open for hours cannot overflow.
constexpr int TIMER_MAX = 65535;
constexpr int GOOD_FIRST_PAGE = 19;  // goods 20..22 open menu entries 1..3

constexpr int UNIQUE_BADGES = 4;  // pieces of the unique badge

// The total line at 448 equals 106 + 9 * 38, so nine course rows fit above it; a change of pitch
// or row count has to move it too.
constexpr int RECORD_TOP = 106, RECORD_PITCH = 38, RECORD_TOTAL_Y = 448;
constexpr int COLUMN_WIDTH = 140;
constexpr int TOP_TEN_ROWS = 7;

DatabaseScreen* state_of(Task* task) { return static_cast<DatabaseScreen*>(task->work); }

int image(int index) { return image_handles[index]; }

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

void advance(int32_t* timer) { *timer = std::min(*timer + frame_step, TIMER_MAX); }

// A fifth of the way per frame, at least one pixel, never past the goal.
void ease(int32_t* value, int goal) {
  const int d = goal - *value;
  if (d == 0) return;
  int step = d / 5;
  // Integer division gives 0 for a gap under 5 pixels, and without this the value would stop short
  // of its goal. From 0 toward 12 it goes 2, 4, 5, 6 and then on by single pixels.
  if (step == 0) step = d > 0 ? 1 : -1;
  *value += step;
}

double rate(int known, int count) { return static_cast<double>(known) * 100.0 / count; }

// Entry 0 is accepted before the lookup because 19 + 0 is the two-jobs good, which has nothing to
// do with the records page.
bool entry_allowed(int entry) { return entry == 0 || goods_owned[GOOD_FIRST_PAGE + entry] == 1; }

// The menu cursor after a move: wrapping on a press, stopping at the ends while held, and
// passing over the pages not bought.
int32_t menu_move(int32_t cursor, int dy, bool repeat) {
  if (dy == 0) return cursor;
  int c = cursor;
  // Four tries visit every entry once and end on the starting one, so the loop ends even when no
  // page is bought. With only good 22 owned, a press down from 0 passes 1 and 2 and lands on 3.
  // While held, running off the end returns the starting cursor, even if locked entries were
  // passed on the way.
  for (int i = 0; i < 4; i++) {
    c += dy;
    if (c < 0 || c > 3) {
      if (repeat) return cursor;
      c = (c + 4) % 4;
    }
    if (entry_allowed(c)) return c;
  }
  return cursor;
}

// Moves a row or catalogue index, keeping it in 0..count - 1. A fresh press wraps, so -1 in a list
// of 148 becomes 147, while a held key stops at the end. The added count keeps the remainder from
// going negative, which holds for steps no larger than the list.
int32_t index_move(int32_t index, int d, int count, bool repeat) {
  const int moved = index + d;
  if (moved >= 0 && moved < count) return moved;
  if (repeat) return index;
  return (moved + count) % count;
}

// Each catalogue keeps its own index, so leaving a page and returning finds the same entry. The
// default branch also takes pages that are not catalogues, so callers check for pages 2..4 first.
int32_t* catalogue_index(DatabaseScreen* s) {
  switch (s->page) {
    case DB_MONSTERS: return &s->monster_index;
    case DB_ITEMS: return &s->item_index;
    default: return &s->artifact_index;
  }
}

int catalogue_count(int page) {
  return page == DB_MONSTERS ? DB_MONSTER_ENTRIES : page == DB_ITEMS ? DB_ITEM_ENTRIES : DB_ARTIFACT_ENTRIES;
}

int menu_entry_y(int i) { return 108 + 60 * i; }
int course_row_y(int r) { return RECORD_TOP + RECORD_PITCH * r; }

// Restarting the timers makes the menu plates slide in again. The menu cursor and the catalogue
// indexes are left alone, so the player comes back to the entry just closed.
void reset_menu(DatabaseScreen* s) {
  s->page = DB_MENU;
  s->t_open = s->t_cursor = s->t_page = 0;
}

void reset_records(DatabaseScreen* s) {
  s->page = DB_RECORDS;
  s->t_page = 0;
  s->course_plate_x = 48;
  s->course_plate_y = course_row_y(s->record_row) - 11;
}

// Replaces the task's work block with a zeroed DatabaseScreen. The zeroes matter: menu entry 0 is
// the one that is always allowed, and each list starts at its first entry.
int database_init(Task* task) {
  DatabaseScreen* s = static_cast<DatabaseScreen*>(mem_alloc_zeroed(1, sizeof(DatabaseScreen)));
  std::free(task->work);
  task->work = s;
  int monsters = 0, items = 0, artifacts = 0;
  for (int i = 0; i < DB_MONSTER_ENTRIES; i++) monsters += database_monster_known(i);
  for (int i = 0; i < DB_ITEM_ENTRIES; i++) items += database_item_known(i);
  for (int i = 0; i < DB_ARTIFACT_ENTRIES; i++) artifacts += database_artifact_known(i);
  s->monster_rate = rate(monsters, DB_MONSTER_ENTRIES);
  s->item_rate = rate(items, DB_ITEM_ENTRIES);
  // The count needs no conversion here, because with 100 artifact entries it is already the
  // percentage.
  s->artifact_rate = artifacts;
  s->slide_dir = 1;
  reset_menu(s);
  // The pointer itself is the work data, not a copy of the struct, which is why database_put_frame
  // dereferences its work twice to reach the live state.
  task_create(task, &tas_scr_database_put, TASK_RUNNING, &s, sizeof s);
  task_create(task, &tas_ctr_selectinput, TASK_PASSIVE, nullptr, 0);
  return 0;
}

int database_frame(Task* task) {
  DatabaseScreen* s = state_of(task);
  advance(&s->t_open);
  advance(&s->t_cursor);
  advance(&s->t_page);
  // The plate eases to the heading position only off the menu. Its starting point is set when an
  // entry is chosen, so the movement begins where the menu drew it.
  if (s->page != DB_MENU) {
    ease(&s->plate_x, 50);
    ease(&s->plate_y, 20);
  }
  if (s->page == DB_TOP_TEN) {
    ease(&s->course_plate_x, 48);
    ease(&s->course_plate_y, 80);
  }
  ease(&s->column_scroll, COLUMN_WIDTH * s->record_column);
  ease(&s->row_band, RECORD_PITCH * s->record_row);
  // One strip position serves all three catalogues. Opening another page therefore scrolls from
  // the last page's position to the new index, and wrapping from the last entry to the first runs
  // back over the whole strip.
  if (s->page >= DB_MONSTERS && s->page <= DB_ARTIFACTS) ease(&s->strip_scroll, 100 * *catalogue_index(s));
  return 0;
}

void on_move(DatabaseScreen* s, int dx, int dy, bool repeat) {
  switch (s->page) {
    case DB_MENU: {
      const int32_t moved = menu_move(s->menu_cursor, dy, repeat);
      // Only a real change restarts the banner's fade; otherwise pressing against the end with a
      // held key would keep it dark.
      if (moved != s->menu_cursor) s->t_cursor = 0;
      s->menu_cursor = moved;
      break;
    }
    case DB_RECORDS:
      if (dx != 0) {
        play_sound_effect(SE_BLIP);
        // Columns stop at both ends on a press as well as on a hold, unlike the rows, which wrap
        // on a press.
        s->record_column = clamp(s->record_column + dx, 0, DB_LAST_COLUMN);
      }
      if (dy != 0) {
        play_sound_effect(SE_BLIP);
        s->record_row = index_move(s->record_row, dy, COURSE_COUNT, repeat);
      }
      break;
    case DB_MONSTERS:
    case DB_ITEMS:
    case DB_ARTIFACTS:
      if (dx != 0) {
        play_sound_effect(SE_BLIP);
        s->t_page = 0;
        // The new entry comes in from the side the player moves toward. With dx = 1 the direction
        // is -1, and draw_catalogue starts the entry at 5 * (0 - 10) * -1 = 50 pixels to the
        // right.
        s->slide_dir = -dx;
        int32_t* index = catalogue_index(s);
        *index = index_move(*index, dx, catalogue_count(s->page), repeat);
      }
      break;
    default: break;
  }
}

// Decide goes one level deeper, from menu to page or from records to a course's top 10, and does
// nothing on the catalogues or the top 10. Cancel goes back by the same steps: top 10 to records,
// any other page to the menu, and the menu to the title through the parent task.
int database_message(TaskMsg* msg) {
  Task* task = msg->target;
  DatabaseScreen* s = state_of(task);
  switch (msg->code) {
    case MENU_DECIDE:
      if (s->page == DB_MENU) {
        // The plate leaves its place in the menu for the page's heading.
        s->plate_x = clamp(5 * (s->t_open - 5 * s->menu_cursor), 0, 50);
        s->plate_y = menu_entry_y(s->menu_cursor) - 8;
        // The page numbers 1..4 follow the order of the menu entries, so both lists must be
        // changed together. Ownership needs no second test, since menu_move never leaves the
        // cursor on a locked entry.
        s->page = s->menu_cursor + 1;
        s->t_open = s->t_page = 0;
        s->slide_dir = -1;
      } else if (s->page == DB_RECORDS) {
        s->page = DB_TOP_TEN;
        s->t_page = 0;
        s->course_plate_x = 48;
        // The same position draw_records uses for this course's plate, so the plate appears to
        // lift off the table before it eases up to y = 80.
        s->course_plate_y = course_row_y(s->record_row) - 11;
      }
      break;
    case MENU_CANCEL:
      if (s->page == DB_MENU)
        task_send(task, task->parent, TITLE_BACK, nullptr, 0);
      else if (s->page == DB_TOP_TEN)
        reset_records(s);
      else
        reset_menu(s);
      break;
    case MENU_MOVE:
    case MENU_MOVE_REPEAT:
      if (msg->data) {
        // The move data is a pair of ints, horizontal step first and vertical step second.
        const int32_t* d = static_cast<const int32_t*>(msg->data);
        on_move(s, d[0], d[1], msg->code == MENU_MOVE_REPEAT);
      }
      break;
    default: break;
  }
  return 0;
}

// ---- drawing ---------------------------------------------------------------------------------

uint32_t grey(int c) { return PackColor(c, c, c); }

// Text fades through its grey level c, so callers pass the page's fade value here as well as to
// the blend mode.
void text_at(int x, int y, const char* text, int c, int font = font_16) {
  DrawTextWithFont(x, y, text, grey(c), font, 0, 0);
}

int width_of(const char* text, int font) {
  return MeasureTextWidth(text, static_cast<int>(std::strlen(text)), font, 0);
}

void text_right(int right, int y, const char* text, int c) { text_at(right - width_of(text, font_16), y, text, c); }

void text_centre(int centre, int y, const char* text, int c, int font) {
  text_at(centre - width_of(text, font) / 2, y, text, c, font);
}

// Up to `lines` lines of at most `bytes` bytes each, never splitting a two-byte character.
void byte_lines(const char* text, int bytes, int x, int y, int pitch, int lines, int c) {
  const char* p = text;
  for (int line = 0; line < lines && *p; line++) {
    int n = 0;
    while (p[n] && n < bytes) {
      // A lead byte directly before the terminator counts as one byte, so the scan cannot step
      // past the end of the text. With a limit of 34, one single-byte character and sixteen
      // two-byte ones make 33; the next would make 35 and goes to the following line.
      const int unit = sjis_is_lead(static_cast<uint8_t>(p[n])) && p[n + 1] ? 2 : 1;
      if (n + unit > bytes) break;
      n += unit;
    }
    // Holds any line as long as the byte limit stays below 128. A larger limit would cut the drawn
    // text while p still moved on by the full n, losing characters.
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.*s", n, p);
    text_at(x, y + pitch * line, buffer, c);
    p += n;
  }
}

void draw_menu(const DatabaseScreen* s) {
  for (int i = 0; i < 4; i++) {
    const int y = menu_entry_y(i);
    // Each entry starts 5 timer units after the one above it. Before its turn the value is
    // negative and the clamps hold the plate at x = 0 and invisible; 10 units later it rests at x
    // = 50.
    const int opened = s->t_open - 5 * i;
    const bool current = i == s->menu_cursor;
    SetBlendMode(BLEND_ADD, current ? clamp(20 * opened, 0, 255) : clamp(10 * opened, 0, 128));
    DrawImage(clamp(5 * opened, 0, 50), y - 8, image(IMAGE_MENU_PLATES + i), 1);
    if (current) {
      SetBlendMode(BLEND_ADD, std::min(10 * s->t_cursor, 255));
      DrawImage(40, y, image(IMAGE_DATABASE_BANNERS + i), 1);
    }
  }
}

void draw_chosen_plate(const DatabaseScreen* s) {
  SetBlendMode(BLEND_ADD, 255);
  DrawImage(s->plate_x, s->plate_y, image(IMAGE_MENU_PLATES + s->menu_cursor), 1);
  DrawImage(s->plate_x - 10, s->plate_y + 8, image(IMAGE_DATABASE_BANNERS + s->menu_cursor), 1);
}

// Formats clears and attempts as one right-aligned text, so the figures line up at the column edge
// whatever their length.
void count_cell(int right, int y, uint32_t clears, uint32_t attempts, int c) {
  char a[24], b[24], text[56];
  database_count_text(a, sizeof a, clears);
  database_count_text(b, sizeof b, attempts);
  std::snprintf(text, sizeof text, "%s/%s", a, b);
  text_right(right, y, text, c);
}

// Fills the table job by job and gathers the row sums in the same pass, so the total column can
// only be drawn after the loop. The grand total is added up from the job totals.
void draw_records(const DatabaseScreen* s, int c) {
  const int s_x = s->column_scroll;
  SetBlendMode(BLEND_NONE, 0);
  // The band is drawn opaque and at a tenth of the brightness before the additive lines, plates
  // and figures, which then stay readable on top of it.
  DrawRect(35, s->row_band + RECORD_TOP, 605, s->row_band + RECORD_TOP + RECORD_PITCH, grey(c / 10), 1);
  SetBlendMode(BLEND_ADD, c);
  for (int r = 0; r < COURSE_COUNT; r++) {
    const int y = course_row_y(r);
    DrawLineSegment(35, y, 605, y, grey(c / 2));
    DrawImage(48, y - 11, image(IMAGE_COURSE_PLATES + r), 1);
  }
  DrawLineSegment(35, RECORD_TOTAL_Y, 605, RECORD_TOTAL_Y, grey(c / 2));
  text_at(96, 458, "計", c);
  text_at(35, 85, "クリア／挑戦回数", c);
  // The job columns scroll, so they are clipped to the area right of the course plates. It shows
  // three columns of 140; at the last stop, 17, these are jobs 17 and 18 and the totals.
  SetClipArea(165, 0, 605, 480);
  uint32_t all_clears = 0, all_attempts = 0;
  uint32_t course_clears[COURSE_COUNT] = {}, course_attempts[COURSE_COUNT] = {};
  for (int j = 0; j < JOB_COUNT; j++) {
    const int x = COLUMN_WIDTH * j - s_x;
    DrawLineSegment(x + 175, 80, x + 175, 480, grey(c / 2));
    text_at(x + 203, 85, job_table[j].short_name, c);
    uint32_t clears = 0, attempts = 0;
    for (int r = 0; r < COURSE_COUNT; r++) {
      // Unsigned, because bit 31 of a counter marks a pending half and must not be read as a sign.
      const uint32_t cl = static_cast<uint32_t>(course_stats[r].job_clears[j]);
      const uint32_t at = static_cast<uint32_t>(course_stats[r].job_attempts[j]);
      count_cell(x + 302, 121 + RECORD_PITCH * r, cl, at, c);
      clears = database_count_add(clears, cl);
      attempts = database_count_add(attempts, at);
      course_clears[r] = database_count_add(course_clears[r], cl);
      course_attempts[r] = database_count_add(course_attempts[r], at);
    }
    count_cell(x + 302, 458, clears, attempts, c);
    all_clears = database_count_add(all_clears, clears);
    all_attempts = database_count_add(all_attempts, attempts);
  }
  // The total column takes the place after the 19 jobs: 19 * 140 + 175 = 2835, with its heading
  // and figures at the same offsets, 203 and 302, as in a job column.
  DrawLineSegment(2835 - s_x, 80, 2835 - s_x, 480, grey(c / 2));
  DrawLineSegment(2975 - s_x, 80, 2975 - s_x, 480, grey(c / 2));
  text_at(2863 - s_x, 85, "    計    ", c);
  for (int r = 0; r < COURSE_COUNT; r++)
    count_cell(2962 - s_x, 121 + RECORD_PITCH * r, course_clears[r], course_attempts[r], c);
  count_cell(2962 - s_x, 458, all_clears, all_attempts, c);
  // Back to the full screen; otherwise later drawing would still be cut to the table area.
  SetClipArea(0, 0, 640, 480);
  // The stored total plus the time since this program start, so the clock runs while the page is
  // open. 3725 seconds show as 1：02：05.
  const uint32_t seconds = (total_play_ms + (GetTickCountMs() - program_start_tick)) / 1000;
  char text[64];
  std::snprintf(text, sizeof text, "総起動時間  %u：%02u：%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
  text_at(410, 20, text, c);
}

// Writes both abbreviations only when both jobs are valid. A lone valid first job gets its longer
// short name, and an invalid first job gives an empty text even if the second is valid.
void job_text(char* text, int size, int32_t first, int32_t second) {
  const bool valid_first = first >= 0 && first < JOB_COUNT;
  if (second >= 0 && second < JOB_COUNT && valid_first)
    std::snprintf(text, size, "%s＆%s", job_table[first].abbreviation, job_table[second].abbreviation);
  else
    std::snprintf(text, size, "%s", valid_first ? job_table[first].short_name : "");
}

void draw_top_ten(const DatabaseScreen* s, int c) {
  SetBlendMode(BLEND_ADD, 255);
  DrawImage(s->course_plate_x, s->course_plate_y, image(IMAGE_COURSE_PLATES + s->record_row), 1);
  SetBlendMode(BLEND_ADD, c);
  const ScoreEntry* table = top_scores[s->record_row];
  for (int k = 0; k < TOP_TEN_ROWS; k++) {
    const int y = 155 + 45 * k;
    char text[96];
    std::snprintf(text, sizeof text, "%s．", fullwidth_digit((k + 1) % 10));
    text_at(90, y, text, c);
    const ScoreEntry& e = table[k];
    // The rank number is already drawn, so an unused place shows its number and nothing else.
    if (e.in_use != 1) continue;
    // append_fullwidth adds to what the buffer holds, so the rank text has to be emptied first.
    text[0] = '\0';
    append_fullwidth(text, sizeof text, std::max(e.score, 0), 10);
    text_at(140, y, text, c);
    // A floor number beyond the course's last floor stands for a cleared run and is shown as a
    // clear instead of a floor.
    if (e.floor_number > course_table[s->record_row].floors) {
      std::snprintf(text, sizeof text, "クリア");
    } else {
      text[0] = '\0';
      append_fullwidth(text, sizeof text, std::max(e.floor_number, 0), 2);
      std::strncat(text, "階", sizeof text - std::strlen(text) - 1);
    }
    text_at(340, y, text, c);
    job_text(text, sizeof text, e.job, e.second_job);
    text_at(420, y, text, c);
    const uint32_t seconds = static_cast<uint32_t>(e.run_play_ms) / 1000;
    std::snprintf(text, sizeof text, "%02u：%02u：%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
    text_at(180, y + 16, text, c);
    const time_t when = static_cast<time_t>(e.date);
    tm local = {};
    if (localtime_r(&when, &local)) {
      std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                    local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
      text_at(290, y + 16, text, c);
    }
  }
}

// Picks the animation row whose first image serves as the item's icon. Weapons are split further
// by kind, which relies on the kinds from ITEM_DAGGER to ITEM_KATANA being consecutive; the other
// categories use the table, and one outside 0..12 falls back to its first row.
int item_icon_row(int kind) {
  static const int ROWS[13] = {323, 327, 403, 404, 326, 324, 321, 322, 328, 329, 325, 320, 330};
  const int category = item_table[kind].category;
  if (category == CAT_WEAPON)
    return kind == ITEM_MACE || kind == ITEM_SCEPTRE ? 401 : kind >= ITEM_DAGGER && kind <= ITEM_KATANA ? 402 : 403;
  return category >= 0 && category < 13 ? ROWS[category] : ROWS[0];
}

// A filled mark means the resistance is among the monster's abilities; the dash keeps the columns
// aligned when it is not.
const char* resist_mark(const MonsterRow* row, int ability) {
  for (int a : row->abilities)
    if (a == ability) return "☆";
  return "－";
}

void draw_monster(DatabaseScreen* s, int x0, int c) {
  const MonsterRow* row = monster_by_entry(s->monster_index);
  if (!row) return;
  text_centre(320 + x0, 190, row->name, c, font_24);
  // Half the name's width plus 350 puts the picture 30 pixels past the right end of the centred
  // name. A name 96 pixels wide gives 48 + 350 = 398.
  const int picture_x = width_of(row->name, font_24) / 2 + 350 + x0;
  // The animation state lives in the shared struct and is passed by pointer, so this function
  // takes a screen that is not const, unlike the item and artifact pages.
  DrawImage(picture_x, 142, image_handles[anim_frame(row->picture, &s->monster_anim)], 1);
  // Unique monsters get the badge made of four pieces instead of stars. Grades 1..6 give that many
  // stars, and other values draw nothing.
  if (row->grade == GRADE_UNIQUE) {
    for (int k = 0; k < UNIQUE_BADGES; k++)
      DrawImage(picture_x + 10 + 8 * k, 230, image(IMAGE_UNIQUE_BADGE + k), 1);
  } else if (row->grade > 0 && row->grade <= 6) {
    for (int k = 0; k < row->grade; k++) DrawImage(picture_x + 10 + 8 * k, 228, image(IMAGE_GRADE_STAR), 1);
  }
  char text[128];
  std::snprintf(text, sizeof text, "ＨＰ   %3d  ＭＰ   %3d", row->hp, row->mp);
  text_at(120 + x0, 230, text, c);
  std::snprintf(text, sizeof text, "攻撃力 %3d  命中率 %3d  回避率 %3d", row->stats[STAT_ATTACK], row->stats[STAT_HIT],
                row->stats[STAT_EVASION]);
  text_at(120 + x0, 254, text, c);
  std::snprintf(text, sizeof text, "防御率 %3d  魔防率 %3d  矢防率 %3d", row->stats[STAT_DEFENCE],
                row->stats[STAT_MAGIC_DEFENCE], row->stats[STAT_RANGED_DEFENCE]);
  text_at(120 + x0, 278, text, c);
  std::snprintf(text, sizeof text, "   毒%s  痺%s  眠%s  混%s  魅%s", resist_mark(row, ABIL_POISON_RESIST),
                resist_mark(row, ABIL_PARALYSIS_RESIST), resist_mark(row, ABIL_SLEEP_RESIST),
                resist_mark(row, ABIL_CONFUSION_RESIST), resist_mark(row, ABIL_CHARM_RESIST));
  text_at(120 + x0, 302, text, c);
  std::snprintf(text, sizeof text, "   狂%s  ス%s  能%s  ダ%s  ア%s", resist_mark(row, ABIL_BERSERK_RESIST),
                resist_mark(row, ABIL_SKILL_SEAL_RESIST), resist_mark(row, ABIL_ABILITY_SEAL_RESIST),
                resist_mark(row, ABIL_DOWN_RESIST), resist_mark(row, ABIL_UNDEAD_RESIST));
  text_at(120 + x0, 326, text, c);
  byte_lines(row->description, 34, 120 + x0, 370, 24, 3, c);
}

void draw_item(const DatabaseScreen* s, int x0, int c) {
  const int kind = item_kind_by_index(s->item_index);
  if (kind < 0) return;
  const ItemRow& row = item_table[kind];
  const int w = width_of(row.kind_name, font_24);
  text_centre(320 + x0, 190, row.kind_name, c, font_24);
  // The 24-pixel icon ends 4 pixels before the left edge of the centred name.
  const int icon_x = 320 + x0 - w / 2 - 28;
  DrawImageStretched(icon_x, 190, icon_x + 24, 214, image_handles[anim_first_image(item_icon_row(kind))], 1);
  byte_lines(row.description, 36, 96 + x0, 240, 24, 3, c);
  static const char* const HEADS[3] = {"武器：", " 盾 ：", "指輪："};
  char lines[3][96];
  int widest = 0;
  for (int i = 0; i < 3; i++) {
    const AbilityPair& pair = row.pairs[i];
    const bool empty = pair.id < 0 || pair.id >= ABIL_NONE;
    std::snprintf(lines[i], sizeof lines[i], "%s%s", HEADS[i], empty ? "－" : ability_label(pair.id, pair.value));
    // The three lines share one left edge, so the widest decides where the block starts. A widest
    // line of 100 pixels starts all three at 320 - 50 = 270, leaving out the slide offset.
    widest = std::max(widest, width_of(lines[i], font_16));
  }
  for (int i = 0; i < 3; i++) text_at(320 + x0 - widest / 2, 350 + 24 * i, lines[i], c);
}

void draw_artifact(const DatabaseScreen* s, int x0, int c) {
  const UniqueItemRow& row = unique_item_table[s->artifact_index];
  text_centre(320 + x0, 190, row.name, c, font_24);
  int line = 0;
  for (const AbilityPair& pair : row.pairs) {
    if (line >= 5) break;
    // Empty slots are skipped without using up a line, so the remaining abilities close up. At
    // most five are shown, ending above the description at y = 390.
    if (pair.id < 0 || pair.id >= ABIL_NONE) continue;
    char text[300];
    std::snprintf(text, sizeof text, "・%s", ability_help(pair.id, pair.value));
    // A text too long for 46 is cut again to 44, which leaves room for the two-byte ellipsis.
    if (text_cut(0, 0, 46, 1, text) == 1) {
      text_cut(0, 0, 44, 1, text);
      std::strncat(text, "…", sizeof text - std::strlen(text) - 1);
    }
    text_at(48 + x0, 240 + 24 * line, text, c);
    line++;
  }
  byte_lines(row.description, 36, 96 + x0, 390, 24, 3, c);
}

// Draws the number strip and rate at full brightness, then the current entry with its own slide
// and fade. The strip relies on the additive mode at 255 that draw_chosen_plate has just set.
void draw_catalogue(DatabaseScreen* s, int c) {
  const int index = *catalogue_index(s);
  const int count = catalogue_count(s->page);
  bool (*known)(int) = s->page == DB_MONSTERS ? database_monster_known
                       : s->page == DB_ITEMS  ? database_item_known
                                              : database_artifact_known;
  char text[64];
  for (int i = 0; i < count; i++) {
    // With the strip at rest the current number sits at x = 295, between the arrow marks. Numbers
    // outside the screen are skipped, so a long list costs little text drawing.
    const int x = 100 * i - s->strip_scroll + 295;
    if (x < -100 || x > 640) continue;
    std::snprintf(text, sizeof text, "No.%03d", i + 1);
    text_at(x, 130, text, known(i) ? 255 : 100);
  }
  text_at(271, 130, ">>        <<", 255);
  const double value = s->page == DB_MONSTERS ? s->monster_rate : s->page == DB_ITEMS ? s->item_rate : s->artifact_rate;
  std::snprintf(text, sizeof text, "達成率：%3.1lf％", value);
  text_at(464, 20, text, 255);
  // The entry starts 50 pixels to one side and reaches its place after 10 timer units. At t_page =
  // 4 and direction -1 it is 5 * -6 * -1 = 30 pixels to the right.
  const int x0 = s->t_page < 10 ? 5 * (s->t_page - 10) * s->slide_dir : 0;
  const int b = std::min(20 * s->t_page, 255);
  SetBlendMode(BLEND_ADD, b);
  // An entry not yet met shows only the question marks, and its table row is not read for drawing.
  if (!known(index)) {
    text_centre(320 + x0, 200, "？？？", b, font_16);
    return;
  }
  if (s->page == DB_MONSTERS) draw_monster(s, x0, b);
  if (s->page == DB_ITEMS) draw_item(s, x0, b);
  if (s->page == DB_ARTIFACTS) draw_artifact(s, x0, b);
}

int database_put_frame(Task* task) {
  DatabaseScreen* s = *static_cast<DatabaseScreen**>(task->work);
  SetBlendMode(BLEND_NONE, 0);
  DrawImage(0, 0, image(IMAGE_SCORE_BACK), 0);
  if (s->page == DB_MENU) {
    draw_menu(s);
  } else {
    draw_chosen_plate(s);
    const int c = std::min(20 * s->t_page, 255);
    if (s->page == DB_RECORDS) draw_records(s, c);
    if (s->page == DB_TOP_TEN) draw_top_ten(s, c);
    if (s->page >= DB_MONSTERS && s->page <= DB_ARTIFACTS) draw_catalogue(s, c);
  }
  // Leaves the blend mode neutral so that the next task's drawing does not inherit the additive
  // one.
  SetBlendMode(BLEND_NONE, 0);
  return 0;
}

}  // namespace

// The kill table is indexed by the monster's row id, not by its catalogue position, so the entry
// is translated first. A missing row or an id outside the table counts as not known.
bool database_monster_known(int entry) {
  const MonsterRow* row = monster_by_entry(entry);
  return row && row->id >= 0 && row->id < SYSTEM_MONSTER_ROWS && monster_kills[row->id] != 0;
}

// The item page has its own order too; an entry without a kind comes back negative and counts as
// not known.
bool database_item_known(int entry) {
  const int kind = item_kind_by_index(entry);
  return kind >= 0 && kind < SYSTEM_ITEM_KINDS && item_seen[kind] != 0;
}

bool database_artifact_known(int entry) {
  return entry >= 0 && entry < SYSTEM_ARTIFACTS && artifact_seen[entry] != 0;
}

void database_count_text(char* text, int size, uint32_t counter) {
  const uint32_t whole = counter & ~JOB_COUNT_HALF;
  std::snprintf(text, static_cast<size_t>(size), (counter & JOB_COUNT_HALF) ? "%u.5" : "%u", whole);
}

// Adds the whole parts and the half bits separately, since a plain sum would push two half bits
// out of the top. For 3.5 + 2.5 there are two halves, so the result is 3 + 2 + 1 = 6 with the half
// bit clear; a single half stays set.
uint32_t database_count_add(uint32_t sum, uint32_t counter) {
  const uint32_t halves = ((sum & JOB_COUNT_HALF) ? 1u : 0u) + ((counter & JOB_COUNT_HALF) ? 1u : 0u);
  const uint32_t whole = (sum & ~JOB_COUNT_HALF) + (counter & ~JOB_COUNT_HALF) + halves / 2;
  return whole | (halves % 2 ? JOB_COUNT_HALF : 0u);
}

const TaskType tas_ctr_database_control = {1, database_init, database_frame, nullptr, database_message,
                                           "tas_ctr_database_control"};
// Needs no init function, because task_create already gives it the screen pointer as its work, and
// no message function, because input goes to the control task.
const TaskType tas_scr_database_put = {4, nullptr, database_put_frame, nullptr, nullptr, "tas_scr_database_put"};
