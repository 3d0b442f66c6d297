// The database between runs, opened from the title: which pages may be entered, how the cursors
// move, how the statistics are counted and shown, and its screens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "core/random.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/course_table.h"
#include "data/item_table.h"
#include "data/monster_table.h"
#include "dungeon/menu_input.h"
#include "files/settings.h"
#include "platform/compositor.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "scenes/database.h"
#include "scenes/title.h"
#include "scenes/title_fixture.h"
#include "screen/golden_compare.h"
#include "screen/screen_particles.h"
#include "screen/startup.h"

namespace {

// Everything the database reads, saved and put back around each test.
struct Statistics {
  CourseStats courses[SYSTEM_COURSES];
  ScoreEntry scores[SYSTEM_COURSES][TOP_SCORE_COUNT];
  int32_t kills[SYSTEM_MONSTER_ROWS];
  int32_t seen[SYSTEM_ITEM_KINDS];
  int32_t artifacts[SYSTEM_ARTIFACTS];
  uint8_t goods[SYSTEM_GOODS];
  void save() {
    std::memcpy(courses, course_stats, sizeof courses);
    std::memcpy(scores, top_scores, sizeof scores);
    std::memcpy(kills, monster_kills, sizeof kills);
    std::memcpy(seen, item_seen, sizeof seen);
    std::memcpy(artifacts, artifact_seen, sizeof artifacts);
    std::memcpy(goods, goods_owned, sizeof goods);
  }
  void restore() const {
    std::memcpy(course_stats, courses, sizeof courses);
    std::memcpy(top_scores, scores, sizeof scores);
    std::memcpy(monster_kills, kills, sizeof kills);
    std::memcpy(item_seen, seen, sizeof seen);
    std::memcpy(artifact_seen, artifacts, sizeof artifacts);
    std::memcpy(goods_owned, goods, sizeof goods);
  }
};

class Database : public TitleFixture {
 protected:
  void SetUp() override {
    saved_.save();
    for (CourseStats& row : course_stats) {
      std::memset(row.job_attempts, 0, sizeof row.job_attempts);
      std::memset(row.job_clears, 0, sizeof row.job_clears);
    }
    std::memset(top_scores, 0, sizeof top_scores);
    std::memset(monster_kills, 0, sizeof monster_kills);
    std::memset(item_seen, 0, sizeof item_seen);
    std::memset(artifact_seen, 0, sizeof artifact_seen);
    std::memset(goods_owned + 19, 0, 4);
    TitleFixture::SetUp();
  }
  void TearDown() override {
    TitleFixture::TearDown();
    saved_.restore();
  }
  void open() {
    db_ = open_from_title(TITLE_DATABASE, &tas_ctr_database_control);
    ASSERT_NE(db_, nullptr);
  }
  DatabaseScreen* db() { return static_cast<DatabaseScreen*>(db_->work); }
  void move(int dx, int dy, bool repeat = false) {
    const int32_t d[2] = {dx, dy};
    task_send(nullptr, db_, repeat ? MENU_MOVE_REPEAT : MENU_MOVE, d, sizeof d);
  }
  void send(int code) { task_send(nullptr, db_, code, nullptr, 0); }

  Task* db_ = nullptr;
  Statistics saved_;
};

// The catalogue pages are entered only once bought: without them the cursor stays on the
// records; with the item page alone it moves between those two, wrapping on a press and
// stopping while held.
TEST_F(Database, MenuSkipsThePagesNotBought) {
  open();
  move(0, 1);
  move(0, -1);
  EXPECT_EQ(db()->menu_cursor, 0);
  send(MENU_CANCEL);
  frames(1);
  EXPECT_EQ(task_find_child(title_, &tas_ctr_database_control), nullptr);

  goods_owned[21] = 1;
  open();
  move(0, 1);
  EXPECT_EQ(db()->menu_cursor, 2);
  move(0, 1, true);
  EXPECT_EQ(db()->menu_cursor, 2);
  move(0, 1);
  EXPECT_EQ(db()->menu_cursor, 0);
  move(0, -1);
  EXPECT_EQ(db()->menu_cursor, 2);
  send(MENU_DECIDE);
  EXPECT_EQ(db()->page, DB_ITEMS);
  send(MENU_CANCEL);
  EXPECT_EQ(db()->page, DB_MENU);
}

// Catalogue indices wrap on a press and stop while held; record columns stop at both ends and
// rows wrap; decide on a row opens its top 10 and cancel goes back to the records.
TEST_F(Database, CursorsWrapOnAPressAndStopWhileHeld) {
  goods_owned[20] = 1;
  open();
  move(0, 1);
  send(MENU_DECIDE);
  ASSERT_EQ(db()->page, DB_MONSTERS);
  move(-1, 0, true);
  EXPECT_EQ(db()->monster_index, 0);
  move(-1, 0);
  EXPECT_EQ(db()->monster_index, DB_MONSTER_ENTRIES - 1);
  EXPECT_EQ(db()->slide_dir, 1);
  move(1, 0);
  EXPECT_EQ(db()->monster_index, 0);
  send(MENU_CANCEL);
  move(0, -1);
  send(MENU_DECIDE);
  ASSERT_EQ(db()->page, DB_RECORDS);
  for (int i = 0; i < 25; i++) move(1, 0);
  EXPECT_EQ(db()->record_column, DB_LAST_COLUMN);
  move(-1, 0, true);
  EXPECT_EQ(db()->record_column, DB_LAST_COLUMN - 1);
  move(0, -1);
  EXPECT_EQ(db()->record_row, COURSE_COUNT - 1);
  move(0, 1, true);
  EXPECT_EQ(db()->record_row, COURSE_COUNT - 1);
  send(MENU_DECIDE);
  EXPECT_EQ(db()->page, DB_TOP_TEN);
  send(MENU_CANCEL);
  EXPECT_EQ(db()->page, DB_RECORDS);
}

// A pending half shows as ".5"; sums count two halves as one.
TEST_F(Database, HalfCountsAreShownAndSummed) {
  struct Case {
    uint32_t counter;
    const char* text;
  } cases[] = {{0, "0"}, {7, "7"}, {7 | JOB_COUNT_HALF, "7.5"}, {JOB_COUNT_HALF, "0.5"}};
  for (const Case& c : cases) {
    char text[24];
    database_count_text(text, sizeof text, c.counter);
    EXPECT_STREQ(text, c.text);
  }
  EXPECT_EQ(database_count_add(1 | JOB_COUNT_HALF, 2 | JOB_COUNT_HALF), 4u);
  EXPECT_EQ(database_count_add(1 | JOB_COUNT_HALF, 2), 3u | JOB_COUNT_HALF);
  EXPECT_EQ(database_count_add(0, 0), 0u);
}

// Completion counts the catalogue entries met: a monster by its defeats, an item kind by being
// seen, an artifact by being obtained.
TEST_F(Database, CompletionRatesCountTheEntriesMet) {
  monster_kills[monster_by_entry(0)->id] = 3;
  monster_kills[monster_by_entry(10)->id] = 1;
  item_seen[item_kind_by_index(0)] = 1;
  artifact_seen[4] = 2;
  artifact_seen[9] = 1;
  open();
  EXPECT_DOUBLE_EQ(db()->monster_rate, 2 * 100.0 / DB_MONSTER_ENTRIES);
  EXPECT_DOUBLE_EQ(db()->item_rate, 100.0 / DB_ITEM_ENTRIES);
  EXPECT_DOUBLE_EQ(db()->artifact_rate, 2.0);
  EXPECT_TRUE(database_monster_known(10));
  EXPECT_FALSE(database_monster_known(11));
}

// The records with clears and attempts (a half among them), scrolled to the last columns.
TEST_F(Database, RecordsScreen) {
  course_stats[0].job_attempts[0] = 12;
  course_stats[0].job_clears[0] = 3;
  course_stats[0].job_attempts[17] = 5 | static_cast<int32_t>(JOB_COUNT_HALF);
  course_stats[2].job_attempts[17] = 1 | static_cast<int32_t>(JOB_COUNT_HALF);
  course_stats[2].job_clears[18] = 2;
  open();
  send(MENU_DECIDE);
  for (int i = 0; i < DB_LAST_COLUMN; i++) move(1, 0);
  move(0, 1);
  move(0, 1);
  frames(80);
  // The running time is the only thing that moves with the clock.
  total_play_ms = 0;
  program_start_tick = GetTickCountMs();
  frames(1);
  expect_matches_golden("database_records");
}

// A course's top 10: a cleared run, a run with two jobs, an empty place.
TEST_F(Database, TopTenScreen) {
  const char* zone = std::getenv("TZ");
  const std::string previous_zone = zone ? zone : "";
  setenv("TZ", "UTC", 1);
  tzset();
  ScoreEntry cleared = {};
  cleared.in_use = 1;
  cleared.floor_number = course_table[1].floors + 1;
  cleared.job = 0;
  cleared.second_job = SYSTEM_NO_SECOND_JOB;
  cleared.score = 123456;
  cleared.date = 1800000000;
  cleared.run_play_ms = 3723000;
  ScoreEntry pair = cleared;
  pair.floor_number = 7;
  pair.job = 4;
  pair.second_job = 9;
  pair.score = 999;
  top_scores[1][0] = cleared;
  top_scores[1][1] = pair;
  open();
  send(MENU_DECIDE);
  move(0, 1);
  send(MENU_DECIDE);
  frames(60);
  expect_matches_golden("database_top_ten");
  if (zone) setenv("TZ", previous_zone.c_str(), 1); else unsetenv("TZ");
  tzset();
}

// A monster met in a recorded run, with its stats, resistances and description.
TEST_F(Database, MonsterScreen) {
  goods_owned[20] = 1;
  monster_kills[monster_by_entry(1)->id] = 1;
  open();
  move(0, 1);
  send(MENU_DECIDE);
  move(1, 0);
  frames(60);
  expect_matches_golden("database_monster");
}

}  // namespace
