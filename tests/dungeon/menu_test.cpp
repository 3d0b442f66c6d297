// The menus on their own: the command menu's grid moves, menu input from reader commands (and the
// decide delay of a replay at normal speed), trap search, the action list's rules, the inventory
// order, the item list's pages and names, help lines, the equipment preview, the yes/no box and
// what the look cursor shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/task.h"
#include "core/task_types.h"
#include "data/monster_table.h"
#include "data/run_knowledge.h"
#include "data/trap_table.h"
#include "dungeon/conditions.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/input.h"
#include "dungeon/item_actions.h"
#include "dungeon/menu.h"
#include "dungeon/menu_lists.h"
#include "dungeon_fixture.h"
#include "files/replay.h"
#include "files/settings.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "screen/menu_windows.h"
#include "screen/mes_window.h"
#include "screen/text.h"
#include "platform/kit_test_support.h"

namespace {

struct Heard {
  int32_t code, dx, dy;
  bool operator==(const Heard&) const = default;
};
std::vector<Heard> heard;

int listener_message(TaskMsg* msg) {
  Heard h = {msg->code, 0, 0};
  if (msg->data && (msg->code == MENU_MOVE || msg->code == MENU_MOVE_REPEAT)) {
    const int32_t* d = static_cast<const int32_t*>(msg->data);
    h.dx = d[0];
    h.dy = d[1];
  }
  heard.push_back(h);
  return 0;
}
// The opener of a list; its work block begins with the item to put on (the equip command's).
const TaskType listener = {1, nullptr, nullptr, nullptr, listener_message, "listener"};

int first_kind_of(int category) {
  for (const ItemRow& row : item_table)
    if (row.category == category && row.permissions[0]) return row.id;
  return -1;
}

class Menus : public DungeonFixture {
 protected:
  void SetUp() override {
    DungeonFixture::SetUp();
    select_headless_without_drawing();
    ASSERT_EQ(KitStartup(), 0);
    task_system_init();
    input_reset();
    frame_step = 1;
    help_line_on = 1;
    heard.clear();
    make_player();
    // The lists below hold only what each test carries.
    while (inventory->count) floor_object_free(static_cast<FloorObject*>(plist_pop(inventory)));
    player_equip_abilities();
    opener = task_create(nullptr, &listener, TASK_PASSIVE, nullptr, 0);
  }
  void TearDown() override {
    task_system_free();
    KitShutdown();
    replay_state = 0;
    replay_fast_forward = 0;
    DungeonFixture::TearDown();
  }

  FloorObject* carry(int kind, bool equipped = false) {
    FloorObject* o = item_create(kind);
    o->item->equipped = equipped ? 1 : 0;
    o->item->cursed = 0;
    plist_append(inventory, o);
    return o;
  }
  FloorObject* lay(FloorObject* o, int x, int y) {
    o->x = x;
    o->y = y;
    plist_append(floor_objects, o);
    return o;
  }
  static std::vector<int32_t> actions_of(const FloorObject* o, bool carried) {
    int32_t actions[MENU_ACTIONS_MAX];
    int n = action_list_build(o, carried, actions);
    return std::vector<int32_t>(actions, actions + n);
  }
  Task* open(const TaskType* type, const void* data = nullptr, int length = 0) {
    return task_create(opener, type, TASK_RUNNING, data, length);
  }
  static MenuState* state(Task* t) { return static_cast<MenuState*>(t->work); }
  static void move(Task* t, int code, int dx, int dy) {
    const int32_t d[2] = {dx, dy};
    task_send(nullptr, t, code, d, sizeof d);
  }

  Task* opener = nullptr;
};

}  // namespace

TEST_F(Menus, CommandMenuCursorMovesWithoutWrapping) {
  const struct {
    int from, dx, dy, to;
  } cases[] = {
      {0, -1, 0, 0}, {2, 1, 0, 2},  {7, 0, 1, 7},  {4, 1, 1, 8},  {5, 1, 1, 8},
      {3, -1, 0, 3}, {6, -1, -1, 3}, {4, 0, -1, 1}, {1, 0, -1, 1}, {8, -1, -1, 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(menu_cursor_move(c.from, c.dx, c.dy), c.to) << c.from << " by " << c.dx << "," << c.dy;
}

TEST_F(Menus, SelectInputTurnsCommandsIntoMenuMessages) {
  Task* input = task_create(opener, &tas_ctr_selectinput, TASK_PASSIVE, nullptr, 0);
  const struct {
    int code;
    std::vector<Heard> expected;
  } cases[] = {
      {CMD_ATTACK, {{MENU_DECIDE, 0, 0}}},
      {CMD_CANCEL, {{MENU_CANCEL, 0, 0}}},
      {CMD_MENU, {{MENU_DETAIL, 0, 0}}},
      {CMD_MOVE, {{MENU_MOVE, 1, -1}}},
      {CMD_MOVE + 1, {}},
      {CMD_MOVE + 2, {{MENU_MOVE_REPEAT, 1, -1}}},
      {CMD_SKILL1, {{MENU_PAGE_LEFT, 0, 0}}},
      {CMD_SKILL2, {{MENU_PAGE_RIGHT, 0, 0}}},
      {CMD_SKILL3, {}},
      {CMD_ATTACK + 1, {}},
      {CMD_CANCEL + 2, {}},
      {CMD_DASH, {}},
      {CMD_DIAGONAL, {}},
      {CMD_TURN, {}},
      {CMD_REST, {}},
      {CMD_MAP, {}},
  };
  for (const auto& c : cases) {
    heard.clear();
    move(input, c.code, 1, -1);
    EXPECT_EQ(heard, c.expected) << "command " << c.code;
  }
}

// During playback at normal speed a recorded decide is carried out 50 frame steps later, with the
// reader paused meanwhile; at fast speed at once.
TEST_F(Menus, RecordedDecideWaitsAtNormalPlaybackSpeed) {
  replay_state = REPLAY_PLAYING;
  for (int fast = 0; fast < 2; ++fast) {
    replay_fast_forward = static_cast<uint8_t>(fast);
    heard.clear();
    Task* input = task_create(opener, &tas_ctr_selectinput, TASK_PASSIVE, nullptr, 0);
    task_send(nullptr, input, CMD_ATTACK, nullptr, 0);
    if (fast) {
      EXPECT_EQ(heard, (std::vector<Heard>{{MENU_DECIDE, 0, 0}}));
    } else {
      EXPECT_EQ(task_find_child(input, &tas_exe_keyinput)->state, TASK_PAUSED);
      int frames = 0;
      while (heard.empty() && frames < 100) {
        task_run_frame();
        ++frames;
      }
      EXPECT_EQ(frames, 50);
      EXPECT_EQ(heard, (std::vector<Heard>{{MENU_DECIDE, 0, 0}}));
      EXPECT_EQ(task_find_child(input, &tas_exe_keyinput)->state, TASK_RUNNING);
      EXPECT_EQ(task_find_child(input, &tas_exe_etc_wait), nullptr);
    }
    task_kill(input);
  }
}

TEST_F(Menus, TrapSearchCostsFullnessAndRevealsTheRoomAndItsMargin) {
  FloorObject* margin = lay(trap_create(2), 19, 25);
  FloorObject* beyond = lay(trap_create(2), 18, 25);
  FloorObject* inside = lay(trap_create(3), 30, 22);
  player_unit->player->fullness = 9;
  open(&tas_ctr_trapmode);
  EXPECT_EQ(heard, (std::vector<Heard>{{MENU_CANCEL, 0, 0}}));
  EXPECT_EQ(player_unit->player->fullness, 9);
  EXPECT_EQ(inside->noticed, 0);

  heard.clear();
  player_unit->player->fullness = 10;
  open(&tas_ctr_trapmode);
  EXPECT_EQ(heard, (std::vector<Heard>{{REPLY_TURN_SPENT, 0, 0}}));
  EXPECT_EQ(player_unit->player->fullness, 0);
  EXPECT_EQ(margin->noticed, 1);
  EXPECT_EQ(inside->noticed, 1);
  EXPECT_EQ(beyond->noticed, 0);

  // In a corridor only the eight cells around the player.
  for (int x = 10; x <= 19; x++) map_set_tile(x, 25, TERRAIN_CORRIDOR);
  unit_grid_remove(player_unit);
  player_unit->x = 17;
  player_unit->y = 25;
  unit_grid_put(player_unit);
  FloorObject* near = lay(trap_create(2), 16, 25);
  FloorObject* far = lay(trap_create(2), 15, 25);
  player_unit->player->fullness = 50;
  open(&tas_ctr_trapmode);
  EXPECT_EQ(beyond->noticed, 1);
  EXPECT_EQ(near->noticed, 1);
  EXPECT_EQ(far->noticed, 0);
}

TEST_F(Menus, ActionListRules) {
  const int sword = 120, stairs = ITEM_STAIRS;
  item_knowledge[sword].kind_identified = 0;
  FloorObject* blade = item_create(sword);
  FloorObject* step = item_create(stairs);
  FloorObject* trap = trap_create(1);
  const struct {
    const char* what;
    FloorObject* object;
    bool carried, equipped, self;
    std::vector<int32_t> expected;
  } cases[] = {
      {"sword carried", blade, true, false, false, {4, 10, 11, 12}},
      {"sword carried with self", blade, true, false, true, {4, 9, 10, 11, 12}},
      {"sword worn", blade, true, true, false, {6, 10, 11, 12}},
      {"sword underfoot", blade, false, false, false, {0, 11, 12}},
      {"sword underfoot with self", blade, false, false, true, {0, 9, 11, 12}},
      {"stairs", step, false, false, false, {ACTION_STAIRS}},
      {"trap", trap, false, false, false, {ACTION_STEP_ON, ACTION_DISARM}},
  };
  for (const auto& c : cases) {
    blade->item->equipped = c.equipped ? 1 : 0;
    player_unit->abilities[204] = c.self ? 1 : 0;
    EXPECT_EQ(actions_of(c.object, c.carried), c.expected) << c.what;
  }
  item_knowledge[sword].kind_identified = 1;
  blade->item->equipped = 0;
  player_unit->abilities[204] = 0;
  EXPECT_EQ(actions_of(blade, true), (std::vector<int32_t>{4, 10, 11})) << "a named kind";
  floor_object_free(blade);
  floor_object_free(step);
  floor_object_free(trap);
}

TEST_F(Menus, InventorySortKeepsOrderWithinACategory) {
  const int weapon = first_kind_of(CAT_WEAPON), meat = first_kind_of(CAT_MEAT),
            grass = first_kind_of(CAT_GRASS), scroll = first_kind_of(CAT_SCROLL),
            arrow = first_kind_of(CAT_ARROW);
  FloorObject* w = carry(weapon);
  FloorObject* m1 = carry(meat);
  FloorObject* g = carry(grass);
  FloorObject* a = carry(arrow);
  FloorObject* m2 = carry(meat);
  FloorObject* s = carry(scroll);
  sort_inventory();
  std::vector<void*> order(inventory->items, inventory->items + inventory->count);
  EXPECT_EQ(order, (std::vector<void*>{a, m1, m2, g, s, w}));
}

TEST_F(Menus, ItemListPagesFiltersAndLongNames) {
  const int grass = first_kind_of(CAT_GRASS), weapon = first_kind_of(CAT_WEAPON);
  // The player's name for the unknown kind, as long as a typed name can be.
  item_knowledge[grass].kind_identified = 0;
  item_knowledge[grass].kind_named = 1;
  std::strcpy(item_knowledge[grass].player_name, "とてもとてもとてもとても長い長い長い名前の草");
  for (int i = 0; i < 12; ++i) carry(grass);
  carry(weapon);

  // Mode 4 lists only worn weapons and shields: none, so the opener hears so at once.
  int32_t mode = 4;
  Task* list = open(&tas_ctr_itemselect, &mode, sizeof mode);
  EXPECT_EQ(heard, (std::vector<Heard>{{MENU_ITEM_NONE, 0, 0}}));
  EXPECT_EQ(state(list)->page_objects[0], nullptr);
  task_kill(list);

  heard.clear();
  mode = 0;
  list = open(&tas_ctr_itemselect, &mode, sizeof mode);
  MenuState* m = state(list);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(std::string(m->label), "Page(1/3)");
  // A name too long for its line ends in "…" and fits on it.
  std::string text = m->text;
  const std::string first = text.substr(0, text.find('?'));
  EXPECT_EQ(first.substr(first.size() - 2), "…");
  std::vector<char> line(first.begin(), first.end());
  line.push_back(0);
  EXPECT_EQ(text_cut(4, 3, 36, 4, line.data()), 0);

  move(list, MENU_MOVE, 1, 0);  // next page: the twelfth grass and the weapon
  EXPECT_EQ(std::string(m->label), "Page(2/3)");
  EXPECT_EQ(m->page_objects[1], inventory->items[12]);
  EXPECT_EQ(m->page_objects[2], nullptr);
  move(list, MENU_MOVE, 1, 0);
  move(list, MENU_MOVE, 1, 0);  // past the last page back to the first, empty pages included
  EXPECT_EQ(m->page, 0);
  move(list, MENU_MOVE, -1, 0);
  EXPECT_EQ(m->page, 2);
  EXPECT_EQ(m->page_objects[0], nullptr);

  move(list, MENU_MOVE, 0, -1);
  EXPECT_EQ(m->cursor, 10);
  move(list, MENU_MOVE, 0, 1);
  EXPECT_EQ(m->cursor, 0);
  move(list, MENU_MOVE_REPEAT, 0, -1);
  EXPECT_EQ(m->cursor, 0);
  heard.clear();
  task_send(nullptr, list, MENU_DECIDE, nullptr, 0);  // an empty row: nothing
  EXPECT_TRUE(heard.empty());
  move(list, MENU_MOVE, -1, 0);
  move(list, MENU_MOVE, -1, 0);
  task_send(nullptr, list, MENU_DECIDE, nullptr, 0);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].code, MENU_ITEM_CHOSEN);

  // Hidden: no focus, the input paused; shown again: both back.
  task_send(nullptr, list, MENU_LIST_HIDE, nullptr, 0);
  EXPECT_EQ(m->active, 0);
  EXPECT_EQ(task_find_child(task_find_child(list, &tas_ctr_selectinput), &tas_exe_keyinput)->state,
            TASK_PAUSED);
  task_send(nullptr, list, MENU_LIST_SHOW, nullptr, 0);
  EXPECT_EQ(m->active, 1);
  EXPECT_EQ(task_find_child(task_find_child(list, &tas_ctr_selectinput), &tas_exe_keyinput)->state,
            TASK_RUNNING);
}

TEST_F(Menus, HelpLines) {
  const int grass = first_kind_of(CAT_GRASS);
  char text[ITEM_HELP_SIZE];
  const std::string note = "@0※メニューボタンで詳細表示";

  FloorObject* g = item_create(grass);
  item_knowledge[grass].kind_identified = 0;
  item_help_text(g, text);
  EXPECT_EQ(std::string(text), "識別されていない。");

  // Identified equipment with details: the note stands on the third line. The long sword's
  // description, 7 full-width letters (14 columns), fills one line of 50 columns and leaves the
  // second empty; the heavy shield's, 28 letters (56 columns), takes two.
  const int long_sword = 124, heavy_shield = 136;
  FloorObject* w = item_create(long_sword);
  w->item->identified = 1;
  item_knowledge[long_sword].kind_identified = 1;
  item_help_text(w, text);
  EXPECT_EQ(std::string(text), "標準的な長剣。? ?" + note);
  FloorObject* s = item_create(heavy_shield);
  s->item->identified = 1;
  item_knowledge[heavy_shield].kind_identified = 1;
  item_help_text(s, text);
  EXPECT_EQ(std::string(text), "分厚く重い鉄の盾。防御力は非常に高いがとても動きにくい。?" + note);

  FloorObject* trap = trap_create(4);
  item_help_text(trap, text);
  EXPECT_EQ(std::string(text), trap->trap->description);
  floor_object_free(g);
  floor_object_free(w);
  floor_object_free(s);
  floor_object_free(trap);
}

TEST_F(Menus, EquipmentPreview) {
  const int weapon = 120, shield = first_kind_of(CAT_SHIELD);
  FloorObject* worn = carry(weapon, true);
  FloorObject* other = carry(122);
  FloorObject* guard = carry(shield);
  player_equip_abilities();
  unit_clamp_stats(player_unit);
  const int32_t attack_before = player_unit->attack, hp = player_unit->hp;

  // The stats with exactly the given items worn.
  auto worn_stats = [&](std::vector<FloorObject*> items) {
    for (int i = 0; i < inventory->count; ++i)
      static_cast<FloorObject*>(inventory->items[i])->item->equipped = 0;
    for (FloorObject* o : items) o->item->equipped = 1;
    player_equip_abilities();
    std::vector<int32_t> s = {player_unit->attack, player_unit->hit, player_unit->defence,
                              player_unit->evasion};
    for (int i = 0; i < inventory->count; ++i)
      static_cast<FloorObject*>(inventory->items[i])->item->equipped = 0;
    worn->item->equipped = 1;
    player_equip_abilities();
    return s;
  };
  auto preview = [&](FloorObject* o) {
    int32_t p[4];
    equipment_preview(o, p);
    return std::vector<int32_t>(p, p + 4);
  };
  EXPECT_EQ(preview(other), worn_stats({other})) << "a swap";
  EXPECT_EQ(preview(worn), worn_stats({})) << "taking off";
  EXPECT_EQ(preview(guard), worn_stats({worn, guard})) << "a shield beside the sword";
  player_unit->player->base_abilities[183] = 1;
  player_equip_abilities();
  EXPECT_EQ(preview(other), worn_stats({worn, other})) << "a second weapon";
  guard->item->equipped = 1;
  EXPECT_EQ(preview(other), (std::vector<int32_t>{-1, -1, -1, -1})) << "hands full";
  guard->item->equipped = 0;
  player_unit->player->base_abilities[183] = 0;
  player_equip_abilities();
  EXPECT_EQ(player_unit->attack, attack_before);
  EXPECT_EQ(player_unit->hp, hp);
  EXPECT_EQ(worn->item->equipped, 1);
  EXPECT_EQ(other->item->equipped, 0);
}

TEST_F(Menus, YesNoBoxMovesSidewaysAndAnswers) {
  const char* question = "よろしいですか？";
  const struct {
    std::vector<std::pair<int, int>> moves;  // {dx, dy} of MENU_MOVE
    int code;                                // then this message
    int answer;
  } cases[] = {
      {{}, MENU_DECIDE, MENU_YES},
      {{{1, 0}}, MENU_DECIDE, MENU_NO},
      {{{1, 0}, {1, 0}, {-1, 0}}, MENU_DECIDE, MENU_YES},
      {{{0, 1}}, MENU_DECIDE, MENU_YES},
      {{}, MENU_CANCEL, MENU_NO},
  };
  for (const auto& c : cases) {
    heard.clear();
    Task* box = open(&tas_ctr_yesnoselect, &question, sizeof question);
    EXPECT_EQ(std::string(state(box)->text), question);
    for (auto [dx, dy] : c.moves) move(box, MENU_MOVE, dx, dy);
    task_send(nullptr, box, c.code, nullptr, 0);
    EXPECT_EQ(heard, (std::vector<Heard>{{c.answer, 0, 0}}));
    task_kill(box);
  }
}

namespace {

// What the dungeon hears from the look cursor: whose status to show (null: hide it).
std::vector<const Unit*> status_shown;
int status_message(TaskMsg* msg) {
  if (msg->code == ENEMY_STATUS_SHOW) status_shown.push_back(*static_cast<Unit* const*>(msg->data));
  if (msg->code == ENEMY_STATUS_HIDE) status_shown.push_back(nullptr);
  return 0;
}
const TaskType status_listener = {1, nullptr, nullptr, nullptr, status_message, "status listener"};

class Look : public Menus {
 protected:
  void SetUp() override {
    Menus::SetUp();
    status_shown.clear();
    dungeon_task = task_create(nullptr, &status_listener, TASK_PASSIVE, nullptr, 0);
    window = task_create(nullptr, &tas_scr_textput, TASK_RUNNING, nullptr, 0);
    for (int k = 0; k < ABILITY_SLOTS; k++) player_unit->abilities[k] = 0;
    player_unit->player->job = 0;
    player_unit->player->second_job = 19;
    place(player_unit, 25, 25);
  }
  void TearDown() override {
    task_kill(window);  // its end lets go of the message window the mes_* calls reach
    task_kill(dungeon_task);
    dungeon_task = nullptr;
    Menus::TearDown();
  }
  // Looks at the player's cell plus (dx, dy): the unit and object found and the text shown.
  struct Seen {
    const Unit* unit;
    const FloorObject* object;
    std::string text;
  };
  Seen look(int dx, int dy) {
    MenuState m{};
    m.aux_a = dx;
    m.aux_b = dy;
    m.unit = player_unit;  // what the last look found is forgotten first
    status_shown.clear();
    look_describe(&m, window);
    const MesWindow* w = static_cast<MesWindow*>(window->work);
    return {m.unit, m.object, w->timer > 0 ? w->shown_text : ""};  // a cleared window shows nothing
  }
  // The monster taken off the floor (the unit list keeps it).
  static void lift(Unit* unit) {
    unit_grid_remove(unit);
    unit->x = unit->y = 0;
  }
  Task* window = nullptr;
};

TEST_F(Look, DragonPartsStandForTheirCore) {
  // The ice dragon's parts (156, 157) stand for its core (155), the fire dragon's (159, 160) for
  // theirs (158): the name and the status shown are the core's. Without a core the part stays.
  Unit* ice_core = make_monster(MONSTER_ICE_DRAGON, 30, 28);
  Unit* fire_core = make_monster(MONSTER_FIRE_DRAGON, 33, 28);
  struct Case {
    int row;
    const Unit* shown;  // null: the part itself
  };
  const Case cases[] = {{156, ice_core}, {157, ice_core}, {159, fire_core}, {160, fire_core}, {1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Unit* part = make_monster(c.row, 26, 25);
    const Unit* expected = c.shown ? c.shown : part;
    const Seen seen = look(1, 0);
    EXPECT_EQ(seen.unit, expected);
    EXPECT_EQ(seen.text, unit_name(expected));
    EXPECT_EQ(status_shown, std::vector<const Unit*>{expected});
    lift(part);
  }
  lift(ice_core);
  plist_remove(unit_list, ice_core);
  Unit* part = make_monster(157, 26, 25);
  EXPECT_EQ(look(1, 0).unit, part) << "no ice core: the part is shown";
  unit_list_add(ice_core);
}

TEST_F(Look, TheCursorStaysInReachAndDecideOpensThePageOfWhatItShows) {
  // Moves are held to -4..4 across and -3..3 up and down. Deciding on a fire dragon's part opens
  // the page of its core; closing the page gives the cursor back. On an empty cell nothing opens.
  Unit* core = make_monster(MONSTER_FIRE_DRAGON, 33, 28);
  make_monster(159, 29, 22);
  Task* cursor = open(&tas_ctr_look);
  move(cursor, MENU_MOVE, 9, -9);
  EXPECT_EQ(state(cursor)->aux_a, 4);
  EXPECT_EQ(state(cursor)->aux_b, -3);
  task_send(nullptr, cursor, MENU_DECIDE, nullptr, 0);
  Task* page = task_find_child(cursor, &tas_ctr_chara_info);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(state(page)->unit, core);
  EXPECT_EQ(cursor->state, TASK_PAUSED);
  task_send(page, cursor, INFO_PAGE_CLOSED, nullptr, 0);
  EXPECT_EQ(task_find_child(cursor, &tas_ctr_chara_info), nullptr);
  EXPECT_EQ(cursor->state, TASK_RUNNING);
  move(cursor, MENU_MOVE, -1, 0);  // (28, 22): nobody, nothing
  task_send(nullptr, cursor, MENU_DECIDE, nullptr, 0);
  EXPECT_EQ(task_find_child(cursor, &tas_ctr_chara_info), nullptr);
  EXPECT_EQ(task_find_child(cursor, &tas_ctr_object_info), nullptr);
  EXPECT_EQ(cursor->state, TASK_RUNNING);
  task_kill(cursor);
}

TEST_F(Look, TheHeroKnowsHimself) {
  // Job or second job 17 (hero) without ability 205: the hero's line instead of his name.
  struct Case {
    int job, second_job, ability_205;
    bool hero_line;
  };
  const Case cases[] = {{17, 19, 0, true}, {3, 17, 0, true}, {17, 19, 1, false}, {3, 19, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.job << "/" << c.second_job << " " << c.ability_205);
    player_unit->player->job = c.job;
    player_unit->player->second_job = c.second_job;
    player_unit->abilities[205] = c.ability_205;
    const Seen seen = look(0, 0);
    EXPECT_EQ(seen.unit, player_unit);
    EXPECT_EQ(seen.text, c.hero_line ? std::string("わたしこそ しんの ゆうしゃだ！")
                                     : std::string(unit_name(player_unit)));
    EXPECT_EQ(status_shown, std::vector<const Unit*>{}) << "no status for the player";
  }
}

TEST_F(Look, InvisibleMonstersAndUnfoundTrapsAreNotShown) {
  // An invisible monster is passed over (what lies under it shows instead) unless the player sees
  // the invisible (105); so is a defeated one. A trap not yet noticed shows nothing unless the
  // player sees traps (103).
  const int grass = first_kind_of(CAT_GRASS);
  struct Case {
    const char* what;
    bool monster, invisible, defeated, see_invisible;
    int under;  // 0 nothing, 1 an item, 2 a trap not noticed, 3 a noticed trap
    bool trap_sight;
    int shown;  // 0 nothing, 1 the monster, 2 the object
  };
  const Case cases[] = {
      {"a monster", true, false, false, false, 1, false, 1},
      {"an invisible monster over an item", true, true, false, false, 1, false, 2},
      {"an invisible monster over nothing", true, true, false, false, 0, false, 0},
      {"an invisible monster, seen", true, true, false, true, 1, false, 1},
      {"a defeated monster over an item", true, false, true, false, 1, false, 2},
      {"a hidden trap", false, false, false, false, 2, false, 0},
      {"a noticed trap", false, false, false, false, 3, false, 2},
      {"a hidden trap with trap sight", false, false, false, false, 2, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Unit* m = nullptr;
    if (c.monster) {
      m = make_monster(1, 27, 24);
      m->abilities[ABIL_INVISIBLE] = c.invisible;
      m->defeated = c.defeated;
    }
    player_unit->abilities[ABIL_SEE_INVISIBLE] = c.see_invisible;
    player_unit->abilities[ABIL_TRAP_SIGHT] = c.trap_sight;
    FloorObject* o = nullptr;
    if (c.under == 1) o = lay(item_create(grass), 27, 24);
    if (c.under >= 2) {
      o = lay(trap_create(4), 27, 24);
      o->noticed = c.under == 3;
    }
    const Seen seen = look(2, -1);
    EXPECT_EQ(seen.unit, c.shown == 1 ? m : nullptr);
    EXPECT_EQ(seen.object, c.shown == 2 ? o : nullptr);
    EXPECT_EQ(seen.text, c.shown == 2 ? std::string(item_name(o)) : c.shown == 1 ? unit_name(m) : "");
    EXPECT_EQ(status_shown, std::vector<const Unit*>{c.shown == 1 ? m : nullptr});
    if (m) lift(m);
    if (o) floor_object_free(static_cast<FloorObject*>(plist_remove(floor_objects, o)));
  }
}

TEST_F(Look, TheViewBox) {
  // The cursor sees the player's room grown by one cell (room 20..40 x 20..30: 19..41 x 19..31),
  // in a corridor the 3 x 3 cells around him, and with light (175) x - 10 .. x + 10,
  // y - 5 .. y + 5, which holds every cell the cursor reaches.
  for (int x = 42; x <= 60; x++) map_set_tile(x, 45, TERRAIN_CORRIDOR);
  struct Case {
    const char* what;
    int px, py;  // the player
    int dx, dy;  // the monster, from the player
    bool light;
    bool seen;
  };
  const Case cases[] = {
      {"the room's far edge + 1", 38, 25, 3, 0, false, true},
      {"beyond it", 38, 25, 4, 0, false, false},
      {"above the room + 1", 25, 22, 0, -3, false, true},
      {"beyond it, with light", 38, 25, 4, 0, true, true},
      {"a corridor neighbour", 50, 45, 1, 1, false, true},
      {"two cells down a corridor", 50, 45, 2, 0, false, false},
      {"further down a corridor, with light", 50, 45, 4, 3, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    place(player_unit, c.px, c.py);
    player_unit->abilities[ABIL_LIGHT] = c.light;
    Unit* m = make_monster(1, c.px + c.dx, c.py + c.dy);
    EXPECT_EQ(look(c.dx, c.dy).unit, c.seen ? m : nullptr);
    lift(m);
  }
}

}  // namespace
