// The map shortcut, the settings menu, the arrow list and the skill list: what each answers, how
// their cursors move, the settings they change, the arrow they shoot, and the skill list's uses,
// refusals, shortcuts and reordering.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/task.h"
#include "core/task_types.h"
#include "data/skill_table.h"
#include "dungeon/conditions.h"
#include "dungeon/input.h"
#include "dungeon/menu.h"
#include "dungeon/menu_skills.h"
#include "dungeon_fixture.h"
#include "files/replay.h"
#include "files/settings.h"
#include "platform/kit.h"
#include "platform/kit_test_support.h"
#include "screen/mes_log.h"
#include "sound_probe.h"

namespace {

// Each test opens one menu task under the probe and drives it with the menu messages the input
// reader would send. What the menu replies to its opener lands in `answers`, so an empty `answers`
// means the menu is still open or still waiting for an effect to finish.
class SkillMenus : public ProbeFixture {
 protected:
  // The headless kit must be chosen and started before the base fixture sets up. The replay
  // globals then describe a run being recorded, the state in which settings and shortcuts may be
  // changed; tests about playback override them afterwards.
  void SetUp() override {
    select_headless_without_drawing();
    ASSERT_EQ(KitStartup(), 0);
    ProbeFixture::SetUp();
    sounds = std::make_unique<SoundProbe>();
    replay_state = REPLAY_RECORDING;
    replay_recording = 1;
    help_line_on = 1;
    input_reset();
  }
  // Undone in the reverse order of SetUp: the kit goes last, and the replay globals return to 0 so
  // that no later test inherits a recording.
  void TearDown() override {
    sounds.reset();
    ProbeFixture::TearDown();
    replay_state = 0;
    replay_recording = 0;
    KitShutdown();
  }

  // A menu may answer while it is being created, so `answers` can already hold a reply when this
  // returns.
  Task* open(const TaskType* type) { return task_create(probe, type, TASK_RUNNING, nullptr, 0); }
  static MenuState* state(Task* t) { return static_cast<MenuState*>(t->work); }
  // The two deltas go along with every code, also with those that carry no direction, such as
  // MENU_DECIDE.
  static void send(Task* t, int code, int dx = 0, int dy = 0) {
    const int32_t d[2] = {dx, dy};
    task_send(nullptr, t, code, d, sizeof d);
  }
  // Packs the skills at the front and fills the rest with SKILL_NONE. The vector must not be
  // longer than PLAYER_SKILLS, as the second loop does not check.
  void give_skills(std::vector<int> skills) {
    int32_t* list = player_unit->player->skills;
    for (int i = 0; i < PLAYER_SKILLS; ++i) list[i] = SKILL_NONE;
    for (size_t i = 0; i < skills.size(); ++i) list[i] = skills[i];
  }
  // Reads only as many entries as skill_list_length() counts, so the empty tail does not appear in
  // comparisons.
  std::vector<int> skills() const {
    std::vector<int> out;
    for (int i = 0; i < skill_list_length(); ++i) out.push_back(player_unit->player->skills[i]);
    return out;
  }

  std::unique_ptr<SoundProbe> sounds;
};

// A skill with and one without an enchant effect (other than 123, the double cast).
int skill_where(bool enchantable) {
  // Skills without an MP cost are passed over because the tests need a price to fall short of and
  // to see paid. The result is the first match, or -1 if the table has none.
  for (int s = 1; s < SKILL_COUNT; ++s)
    if (s != 123 && skill_table[s].mp_cost > 0 && (skill_table[s].enchant_effect != nullptr) == enchantable)
      return s;
  return -1;
}

}  // namespace

// ---- map shortcut -------------------------------------------------------------------------------

TEST_F(SkillMenus, TheMapStaysWhileItsButtonIsHeldAndOnlyThePressIsRecorded) {
  Task* map = open(&tas_ctr_mapput_shortcut);
  EXPECT_EQ(replay_recording, 0) << "the held button is not recorded";
  ASSERT_NE(task_find_child(map, &tas_exe_keyinput), nullptr);
  // Held for several frames: every frame the reader reports it.
  for (int i = 0; i < 5; ++i) {
    // The held report has to arrive anew before each frame: the map closes in the first frame that
    // passes without one. The move sent with it shows that another command does not close the map
    // either.
    task_send(nullptr, map, CMD_MAP + 1, nullptr, 0);
    task_send(nullptr, map, CMD_MOVE, nullptr, 0);
    task_run_frame();
  }
  EXPECT_TRUE(answers.empty());
  task_run_frame();  // the first frame without the button
  EXPECT_EQ(answers, std::vector<int>{REPLY_NO_TURN});
  EXPECT_EQ(replay_recording, 1);
}

// No frame is run here: the reply comes during creation. Closing must also leave replay_recording
// at 0, since there was no recording to resume.
TEST_F(SkillMenus, TheMapOfAReplayClosesAtOnce) {
  replay_state = REPLAY_PLAYING;
  replay_recording = 0;
  open(&tas_ctr_mapput_shortcut);
  EXPECT_EQ(answers, std::vector<int>{REPLY_NO_TURN});
  EXPECT_EQ(replay_recording, 0);
}

// ---- settings -----------------------------------------------------------------------------------

TEST_F(SkillMenus, SettingsCursorWrapsRowsAndClampsColumns) {
  struct Case {
    int row, column, dx, dy;
    bool wrap;
    int to_row, to_column;
  };
  // Rows run 0..5, with columns 0..1, except row 5, which has 0..2. So (5,2) moved up lands on
  // (4,1), its column cut from 2 to 1. The wrap flag concerns rows only: (4,1) moved right stays
  // at column 1 even with wrap set.
  const Case cases[] = {
      {5, 2, 0, -1, true, 4, 1},   // up from the frame-step row keeps to the two columns
      {0, 0, 0, -1, true, 5, 0},   {5, 0, 0, 1, true, 0, 0},  {0, 0, 0, -1, false, 0, 0},
      {5, 1, 0, 1, false, 5, 1},   {4, 1, 1, 0, true, 4, 1},  {5, 1, 1, 0, true, 5, 2},
      {5, 2, 1, 0, true, 5, 2},    {2, 0, -1, 0, true, 2, 0}, {4, 1, 0, 1, true, 5, 1},
  };
  for (const Case& c : cases) {
    MenuState m{};
    m.aux_b = c.row;
    m.aux_a = c.column;
    settings_cursor_move(&m, c.dx, c.dy, c.wrap);
    EXPECT_EQ(m.aux_b, c.to_row) << c.row << "," << c.column << " by " << c.dx << "," << c.dy;
    EXPECT_EQ(m.aux_a, c.to_column) << c.row << "," << c.column << " by " << c.dx << "," << c.dy;
  }
}

TEST_F(SkillMenus, SettingsTakeEffectAtOnce) {
  // The settings are globals that outlive the test, so the values changed below are put back at
  // its end.
  const uint8_t saved_name = name_entry_select, saved_fps = fps_display, saved_music = music_on;
  const int32_t saved_step = frame_step;
  const uint8_t saved_window = window_mode;
  Task* menu = open(&tas_ctr_systemsetting);
  EXPECT_EQ(replay_recording, 0) << "the settings are not part of the recorded run";
  MenuState* m = state(menu);
  struct Case {
    int row, column;
    const void* setting;
    int expected;
  };
  // In rows 0, 2, 3 and 4 column 0 means on and column 1 off; each is switched both ways. Row 5
  // gives frame steps 1, 2 and 4 for columns 0, 1 and 2. Row 1, the window, is checked separately
  // below.
  const Case cases[] = {
      {0, 1, &name_entry_select, 0}, {0, 0, &name_entry_select, 1}, {2, 1, &sound_on, 0},
      {2, 0, &sound_on, 1},          {3, 1, &music_on, 0},          {3, 0, &music_on, 1},
      {4, 0, &fps_display, 1},       {4, 1, &fps_display, 0},       {5, 2, &frame_step, 4},
      {5, 1, &frame_step, 2},        {5, 0, &frame_step, 1},
  };
  for (const Case& c : cases) {
    m->aux_b = c.row;
    m->aux_a = c.column;
    send(menu, MENU_DECIDE);
    // frame_step is a 32-bit value and the others are single bytes, so the address decides how
    // wide the read is.
    const int value = c.setting == &frame_step ? frame_step : *static_cast<const uint8_t*>(c.setting);
    EXPECT_EQ(value, c.expected) << "row " << c.row << " column " << c.column;
  }
  // Choosing the window while already in one changes nothing (and reloads nothing).
  window_mode = 1;
  m->aux_b = 1;
  m->aux_a = 1;
  send(menu, MENU_DECIDE);
  EXPECT_EQ(window_mode, 1);
  // Twelve decides have gone by without a reply: deciding applies a setting but keeps the menu
  // open, and only cancel answers.
  EXPECT_TRUE(answers.empty());
  send(menu, MENU_CANCEL);
  EXPECT_EQ(answers, std::vector<int>{REPLY_NO_TURN});
  EXPECT_EQ(replay_recording, 1);
  name_entry_select = saved_name;
  fps_display = saved_fps;
  music_on = saved_music;
  frame_step = saved_step;
  window_mode = saved_window;
}

// The menu answers during creation and gets no input child, so no key can reach the settings.
TEST_F(SkillMenus, SettingsCannotBeChangedFromAReplaysMenu) {
  replay_state = REPLAY_PLAYING;
  Task* menu = open(&tas_ctr_systemsetting);
  EXPECT_EQ(answers, std::vector<int>{REPLY_NO_TURN});
  EXPECT_EQ(task_find_child(menu, &tas_ctr_selectinput), nullptr);
}

// ---- arrow list ---------------------------------------------------------------------------------

TEST_F(SkillMenus, AnEmptyStackShootsNothing) {
  PlayerData* p = player_unit->player;
  // Set before opening, because the list takes its first row from arrow_cursor.
  p->arrow_cursor = 2;
  p->arrow_stacks[2]->item->count = 0;
  Task* list = open(&tas_ctr_arrowselect);
  EXPECT_EQ(state(list)->cursor, 2);
  // Reads off the sounds made so far, so that the next check sees those of the decide alone.
  sounds->played();
  send(list, MENU_DECIDE);
  EXPECT_EQ(sounds->played(), std::vector<int>{4});
  EXPECT_EQ(list->state, TASK_RUNNING);
  // A shot that never happens must not clear the flag; the next test shows a real one clearing it.
  EXPECT_EQ(p->no_use[3], 1);
  EXPECT_TRUE(answers.empty());
}

// Deciding takes the arrow at once (3 to 2) but the turn is answered only after the flight, which
// needs frames to run. Until then the list is paused without its input child, so no second shot
// can be chosen.
TEST_F(SkillMenus, ShootingTakesOneArrowAndSpendsTheTurnWhenItLands) {
  PlayerData* p = player_unit->player;
  p->arrow_stacks[1]->item->count = 3;
  Task* list = open(&tas_ctr_arrowselect);
  send(list, MENU_MOVE, 0, 1);
  send(list, MENU_DECIDE);
  EXPECT_EQ(p->arrow_stacks[1]->item->count, 2);
  EXPECT_EQ(p->no_use[3], 0) << "the arrows' no-use flag is cleared";
  EXPECT_EQ(list->state, TASK_PAUSED) << "the list waits for the arrow";
  EXPECT_EQ(task_find_child(list, &tas_ctr_selectinput), nullptr);
  EXPECT_EQ(task_find_child(list, &tas_scr_arrowtextput)->state, TASK_RUNNING) << "and stays on screen";
  // The bound of 2000 frames turns an arrow that never lands into a failure instead of an endless
  // loop.
  for (int i = 0; i < 2000 && answers.empty(); ++i) task_run_frame();
  EXPECT_EQ(answers, std::vector<int>{REPLY_TURN_SPENT});
  task_kill(list);
  EXPECT_EQ(p->arrow_cursor, 1) << "the list remembers its row";
}

// There are six rows, 0..5. A fresh press goes from 0 up to 5 and from 5 down to 0, while a held
// direction stops at the edge.
TEST_F(SkillMenus, ArrowCursorWrapsOnAMoveAndStopsWhenHeld) {
  Task* list = open(&tas_ctr_arrowselect);
  send(list, MENU_MOVE, 0, -1);
  EXPECT_EQ(state(list)->cursor, 5);
  send(list, MENU_MOVE_REPEAT, 0, 1);
  EXPECT_EQ(state(list)->cursor, 5);
  send(list, MENU_MOVE, 0, 1);
  EXPECT_EQ(state(list)->cursor, 0);
  send(list, MENU_CANCEL);
  EXPECT_EQ(answers, std::vector<int>{REPLY_NO_TURN});
}

// ---- skill list ---------------------------------------------------------------------------------

TEST_F(SkillMenus, TheLastPageComesFromTheNumberOfSkills) {
  // A page holds 11 skills, so the last page is (n - 1) / 11: 22 skills give 21 / 11 = 1, and 23
  // give 22 / 11 = 2. An empty list still has page 0.
  const struct {
    int skills, last_page;
  } cases[] = {{0, 0}, {1, 0}, {11, 0}, {12, 1}, {22, 1}, {23, 2}};
  for (const auto& c : cases) {
    give_skills(std::vector<int>(static_cast<size_t>(c.skills), 1));
    EXPECT_EQ(skill_list_last_page(), c.last_page) << c.skills << " skills";
  }
}

// The rule throughout is that a skill sits in at most one shortcut: registering it elsewhere
// empties the old place, and registering it in the same place again takes it out.
TEST_F(SkillMenus, ShortcutRegistration) {
  int32_t* shortcuts = player_unit->player->shortcuts;
  skill_shortcut_register(0, 5);
  EXPECT_EQ(shortcuts[0], 5);
  skill_shortcut_register(0, 5);
  EXPECT_EQ(shortcuts[0], SKILL_NONE) << "registering shortcut 1's skill again removes it";
  skill_shortcut_register(1, 7);
  skill_shortcut_register(0, 7);
  EXPECT_EQ(shortcuts[0], 7) << "shortcut 2's skill moves to shortcut 1";
  EXPECT_EQ(shortcuts[1], SKILL_NONE);
  shortcuts[2] = 9;
  skill_shortcut_register(1, 9);
  EXPECT_EQ(shortcuts[1], 9);
  EXPECT_EQ(shortcuts[2], SKILL_NONE);
  // An empty row has no skill to register; shortcut 1 must keep its 7 rather than be wiped.
  skill_shortcut_register(0, SKILL_NONE);
  EXPECT_EQ(shortcuts[0], 7);
  // Six registrations but five sounds: the last one, with SKILL_NONE, is silent.
  EXPECT_EQ(sounds->played(), (std::vector<int>{13, 13, 13, 13, 13}));
}

TEST_F(SkillMenus, ShortcutsRegisterOnlyWhileRecording) {
  give_skills({3, 4});
  Task* list = open(&tas_ctr_skillselect);
  // Page right registers the skill under the cursor as shortcut 2 (index 1), page left as shortcut
  // 1 (index 0).
  send(list, MENU_PAGE_RIGHT);
  EXPECT_EQ(player_unit->player->shortcuts[1], 3);
  replay_state = REPLAY_PLAYING;
  send(list, MENU_MOVE, 0, 1);
  send(list, MENU_PAGE_LEFT);
  EXPECT_EQ(player_unit->player->shortcuts[0], SKILL_NONE);
}

// Moving the first of five skills: onto the place after the last (row 5) it ends up last; onto
// the last skill (row 4) just before it; further up the list it goes before the skill there.
TEST_F(SkillMenus, MovingASkillPutsItBeforeTheSkillUnderTheCursor) {
  struct Case {
    int held, place;
    std::vector<int> expected;
    int cursor;
  };
  // Moving down, the held skill's removal shifts the rows, so it ends one above the chosen place:
  // row 0 to place 4 ends on row 3. Moving up, it takes the place itself (3 to 1). Its own row
  // changes nothing, and place 9, beyond the five skills, counts as the end.
  const Case cases[] = {
      {0, 5, {11, 12, 13, 14, 10}, 4},
      {0, 4, {11, 12, 13, 10, 14}, 3},
      {3, 1, {10, 13, 11, 12, 14}, 1},
      {2, 2, {10, 11, 12, 13, 14}, 2},
      {1, 9, {10, 12, 13, 14, 11}, 4},
  };
  for (const Case& c : cases) {
    give_skills({10, 11, 12, 13, 14});
    MenuState m{};
    // A hold is set up by hand: active marks it and aux_b names the held row. The move must end
    // it.
    m.active = 1;
    m.aux_a = 0;
    m.aux_b = c.held;
    m.cursor = c.place;
    move_skill(&m);
    EXPECT_EQ(skills(), c.expected) << c.held << " to " << c.place;
    EXPECT_EQ(m.cursor, c.cursor) << "the cursor follows the skill";
    EXPECT_EQ(m.active, 0);
  }
}

TEST_F(SkillMenus, HoldingAndMovingThroughMessages) {
  std::vector<int> list;
  for (int s = 0; s < 13; ++s) list.push_back(20 + s);
  give_skills(list);
  Task* menu = open(&tas_ctr_skillselect);
  MenuState* m = state(menu);
  // page_count holds the index of the last page, not the number of pages: 13 skills fill the 11
  // rows of page 0 and two of page 1.
  EXPECT_EQ(m->page_count, 1);
  send(menu, MENU_DETAIL);  // holds skill 20
  EXPECT_EQ(m->active, 1);
  send(menu, MENU_MOVE, 0, -1);
  EXPECT_EQ(m->cursor, 11) << "while holding, row 11 is the place after the page's last row";
  send(menu, MENU_MOVE, 1, 0);
  EXPECT_EQ(m->page, 1);
  // During a hold cancel only drops the hold; the list stays open, and it takes another cancel to
  // close it.
  send(menu, MENU_CANCEL);
  EXPECT_EQ(m->active, 0);
  EXPECT_EQ(m->page, 0) << "a cancelled hold goes back to the held skill";
  EXPECT_EQ(m->cursor, 0);
  EXPECT_TRUE(answers.empty());
  send(menu, MENU_DETAIL);
  send(menu, MENU_MOVE, 1, 0);
  send(menu, MENU_MOVE_REPEAT, 0, 1);
  // Skill 20 is held from index 0 and the cursor is on page 1, row 1, index 12. Taking 20 out
  // moves 21..31 up to 0..10, so 20 lands at index 11, which is page 1, row 0.
  send(menu, MENU_DECIDE);  // before skill 32, the second on page 1
  EXPECT_EQ(player_unit->player->skills[10], 31);
  EXPECT_EQ(player_unit->player->skills[11], 20);
  EXPECT_EQ(player_unit->player->skills[12], 32);
  EXPECT_EQ(m->page, 1) << "the cursor follows the skill";
  EXPECT_EQ(m->cursor, 0);
  // The wrap goes to row 10 although page 1 has only two skills: empty rows can be visited.
  send(menu, MENU_MOVE, 0, -1);
  EXPECT_EQ(m->cursor, 10) << "without a hold the rows wrap at 10";
  send(menu, MENU_CANCEL);
  EXPECT_EQ(answers, std::vector<int>{REPLY_NO_TURN});
  task_kill(menu);
  EXPECT_EQ(player_unit->player->skill_page, 1) << "the list remembers its place";
  EXPECT_EQ(player_unit->player->skill_cursor, 10);
}

// The refusal comes during creation: a line in the message log, the reply, and no input child.
TEST_F(SkillMenus, UnderASkillSealTheListClosesAtOnce) {
  give_skills({3});
  player_unit->abilities[ABIL_SKILL_SEAL] = 1;
  Task* menu = open(&tas_ctr_skillselect);
  EXPECT_EQ(answers, std::vector<int>{REPLY_NO_TURN});
  EXPECT_EQ(task_find_child(menu, &tas_ctr_selectinput), nullptr);
  EXPECT_NE(mes_log_text().find("スキルは封印されている。"), std::string::npos);
}

TEST_F(SkillMenus, UsingASkillFromTheList) {
  const int skill = skill_where(true);
  give_skills({skill});
  Unit* u = player_unit;
  const int cost = skill_mp_cost(skill, u);
  ASSERT_GT(cost, 0);
  // One MP short, the closest case that must still be refused.
  u->mp = cost - 1;
  Task* menu = open(&tas_ctr_skillselect);
  send(menu, MENU_MOVE, 0, 1);
  send(menu, MENU_DECIDE);
  EXPECT_TRUE(answers.empty()) << "an empty row chooses nothing";
  send(menu, MENU_MOVE, 0, -1);
  send(menu, MENU_DECIDE);
  EXPECT_EQ(answers, std::vector<int>{REPLY_NO_TURN}) << "too little MP";
  EXPECT_NE(mes_log_text().find("ＭＰが足りない。"), std::string::npos);
  task_kill(menu);

  answers.clear();
  // Five MP above the cost, so exactly 5 must remain. The MP is paid on the decide itself, before
  // a frame has run, while the turn is answered once the skill's effect is over.
  u->mp = u->max_mp = cost + 5;
  menu = open(&tas_ctr_skillselect);
  send(menu, MENU_DECIDE);
  EXPECT_EQ(u->player->no_use[8], 0);
  EXPECT_EQ(u->mp, 5);
  for (int i = 0; i < 2000 && answers.empty(); ++i) task_run_frame();
  EXPECT_EQ(answers, std::vector<int>{REPLY_TURN_SPENT});
}

// A picker is the skill list opened by a skill's effect to choose another skill. Double cast
// refuses 123, the double cast itself; enchant refuses a skill without an enchant effect.
TEST_F(SkillMenus, TheEffectsPickersRefuseWhatTheyCannotTake) {
  const int plain = skill_where(false), enchantable = skill_where(true);
  ASSERT_GE(plain, 0);
  give_skills({123, plain, enchantable});
  Unit* u = player_unit;
  u->mp = u->max_mp = 999;
  struct Case {
    int mode, row, answer;
  };
  const Case cases[] = {
      {SKILL_LIST_DOUBLE_CAST, 0, REPLY_NO_TURN},
      {SKILL_LIST_ENCHANT, 1, REPLY_NO_TURN},
      {SKILL_LIST_ENCHANT, 2, REPLY_TURN_SPENT},
  };
  for (const Case& c : cases) {
    answers.clear();
    Task* menu = open(&tas_ctr_skillselect);
    // The list is opened as usual and then turned into a picker by setting its mode and row
    // directly.
    state(menu)->skill_mode = c.mode;
    state(menu)->cursor = c.row;
    send(menu, MENU_DECIDE);
    EXPECT_EQ(answers, std::vector<int>{c.answer}) << "mode " << c.mode << " row " << c.row;
    send(menu, MENU_CANCEL);
    task_kill(menu);
  }
  EXPECT_EQ(u->enchant_skill, enchantable);
  // MP is paid for the accepted pick alone; the two refusals before it cost nothing.
  EXPECT_EQ(u->mp, 999 - skill_mp_cost(enchantable, u));
  // A picker closed without a choice hands back to its effect.
  answers.clear();
  Task* menu = open(&tas_ctr_skillselect);
  state(menu)->skill_mode = SKILL_LIST_ENCHANT;
  send(menu, MENU_CANCEL);
  // REPLY_BACK instead of the plain list's REPLY_NO_TURN lets the waiting effect tell that nothing
  // was chosen.
  EXPECT_EQ(answers, std::vector<int>{REPLY_BACK});
}
