// The database between runs: a menu of four pages (records, monsters, items, artifacts). The
// records page tables every course's clears and attempts per job and opens a course's top 10;
// the three catalogue pages, open once their shop goods are owned, show the monsters defeated,
// the item kinds identified and the artifacts obtained in recorded runs, with completion rates.
// tas_ctr_database_control is opened from the title and drawn by tas_scr_database_put; it only
// reads the persistent statistics and the static tables.
#pragma once

#include <cstdint>

#include "screen/anim.h"

enum DatabasePage {
  DB_MENU = 0,
  DB_RECORDS = 1,
  DB_MONSTERS = 2,
  DB_ITEMS = 3,
  DB_ARTIFACTS = 4,
  DB_TOP_TEN = 5,
};

constexpr int DB_MONSTER_ENTRIES = 148;
constexpr int DB_ITEM_ENTRIES = 173;
constexpr int DB_ARTIFACT_ENTRIES = 100;
constexpr int DB_LAST_COLUMN = 17;  // the record table scrolls by job columns 0..17

struct DatabaseScreen {
  int32_t page;
  double monster_rate, item_rate, artifact_rate;  // completion in percent, taken at opening
  int32_t menu_cursor;
  int32_t record_column, record_row;
  int32_t monster_index, item_index, artifact_index;
  int32_t strip_scroll;   // catalogue numbers, eased toward 100 x the index
  int32_t column_scroll;  // record columns, eased toward 140 x the column
  int32_t row_band;       // record row band, eased toward 38 x the row
  int32_t t_open, t_cursor, t_page;
  int32_t plate_x, plate_y;              // the chosen menu entry's plate on pages 1..5
  int32_t course_plate_x, course_plate_y;  // the chosen course's plate on the top 10
  int32_t slide_dir;
  AnimState monster_anim;
};

// Whether entry i of a catalogue page has been met in a recorded run.
bool database_monster_known(int entry);
bool database_item_known(int entry);
bool database_artifact_known(int entry);

// A statistics counter as the records show it: the whole count, then ".5" when its half bit is
// set. Summing counters counts two halves as one.
void database_count_text(char* text, int size, uint32_t counter);
uint32_t database_count_add(uint32_t sum, uint32_t counter);
