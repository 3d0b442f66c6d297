/*
 * Carries out the phases of a turn that follow the player's command, along with run events such as
 * a new floor or a death. A phase is a task that keeps its progress in its work block, moves
 * itself on with private messages, and starts actions or effects whose replies bring it to its
 * next piece of work. When nothing is left it answers its parent with a code, and the parent kills
 * it and picks what follows. The bomb, split and level-up checks run at several points of a turn,
 * so the caller supplies their answer code.
 */
#include "dungeon/turn_phases.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "core/memory.h"
#include "core/play_notes.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/appearance_table.h"
#include "data/course_table.h"
#include "data/item_table.h"
#include "data/job_table.h"
#include "data/monster_table.h"
#include "data/run_knowledge.h"
#include "data/skill_table.h"
#include "data/trap_table.h"
#include "dungeon/action_starts.h"
#include "dungeon/conditions.h"
#include "dungeon/floor_map.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/experience.h"
#include "dungeon/floor_objects.h"
#include "dungeon/menu_input.h"
#include "dungeon/monster_plans.h"
#include "dungeon/player_actions.h"
#include "dungeon/run_values.h"
#include "dungeon/shop.h"
#include "dungeon/units.h"
#include "files/replay.h"
#include "files/settings.h"
#include "screen/fx.h"
#include "screen/mes_window.h"

namespace {

// Private codes of the phases.
enum {
  DIVENT_NEW_FLOOR = 75,
  DIVENT_SHOW_FLOOR = 76,
  BOMB_NEXT_PASS = 41,
  SPLIT_COLLECT = 55,
  SPLIT_NEXT = 56,
  LEVELUP_COLLECT = 60,
  LEVELUP_NEXT = 61,
  MONSTERS_NEXT = 21,
  TRAPS_NEXT = 48,
};

// Returns the task's work block, allocated zeroed on first use, so a phase started without a
// payload begins with its index or count at 0. The type has to be the same at each call for a
// task, as an existing block is not resized.
template <typename T>
T* work_of(Task* task) {
  if (!task->work) task->work = mem_alloc_zeroed(1, sizeof(T));
  return static_cast<T*>(task->work);
}

// Carries the task as sender so that the parent can kill it on receipt.
void answer(Task* task, int code) { task_send(task, task->parent, code, nullptr, 0); }

void send_self(Task* task, int code) { task_send(nullptr, task, code, nullptr, 0); }

Unit* unit_at(PtrList* list, int i) { return static_cast<Unit*>(list->items[i]); }

bool is_monster(const Unit* unit) { return unit->kind == UNIT_MONSTER; }

// ---- run events -----------------------------------------------------------------------------

// A cleared course counts for the job; with two jobs each counts half, the second job first.
void count_clear() {
  CourseStats& row = course_stats[course];
  if (second_job == JOB_NONE) {
    row.job_clears[job] += 1;
  } else {
    for (int j : {second_job, job}) {
      // The top bit holds the half and the low 31 bits the whole clears: 3 becomes 0x80000003 for
      // three and a half, and the next half gives 0x80000004 with the top bit masked off, which is
      // 4. Equal jobs receive two halves, one whole clear.
      uint32_t entry = static_cast<uint32_t>(row.job_clears[j]);
      if ((entry & 0x80000000u) == 0)
        entry |= 0x80000000u;
      else
        entry = (entry + 1) & 0x7FFFFFFFu;
      row.job_clears[j] = static_cast<int32_t>(entry);
    }
  }
  if (course >= clear_progress) clear_progress = course + 1;
}

void divent_show_floor(Task* task) {
  fx_set_bright(0, 0, 0);
  task_resume(dungeon_task);
  task_create(task, &tas_scr_floor_move, TASK_RUNNING, nullptr, 0);
}

// Picks the event from the player's state and stores the reply to give once the floor has been
// shown: a new floor spends the turn, a resumed run does not. Death goes to the game-over tasks
// instead and ends with RUN_OVER. Any other state sends nothing, so the phase must be started in
// one of these three.
int divent_init(Task* task) {
  int32_t* reply = work_of<int32_t>(task);
  switch (player_unit->player->state) {
    case RUN_STATE_NEW_FLOOR:
      *reply = REPLY_TURN_SPENT;
      send_self(task, DIVENT_NEW_FLOOR);
      break;
    case RUN_STATE_DIED:
      bgm_play(12);
      replay_recording = 0;
      task_create(task, &tas_ctr_gameover_itemcheck, TASK_RUNNING, nullptr, 0);
      break;
    case RUN_STATE_RESUMED:
      *reply = REPLY_NO_TURN;
      send_self(task, DIVENT_SHOW_FLOOR);
      break;
    default: break;
  }
  return 0;
}

int divent_message(TaskMsg* msg) {
  Task* task = msg->target;
  int32_t* reply = work_of<int32_t>(task);
  switch (msg->code) {
    case DIVENT_NEW_FLOOR:
      // Going past the last floor clears the course. The clear is counted only while recording, so
      // watching a replay leaves the statistics alone.
      if (floor_number > last_floor) {
        bgm_play(8);
        warning_loop(0);
        if (replay_state == REPLAY_RECORDING) count_clear();
        answer(task, RUN_OVER);
        break;
      }
      divent_show_floor(task);
      break;
    case DIVENT_SHOW_FLOOR: divent_show_floor(task); break;
    case REPLY_NO_TURN:
      task_kill(msg->sender);
      answer(task, *reply);
      break;
    case GAMEOVER_ITEMS_DONE:
      task_kill(msg->sender);
      task_create(task, &tas_scr_gameover, TASK_RUNNING, nullptr, 0);
      break;
    case RUN_OVER:
      task_kill(msg->sender);
      answer(task, RUN_OVER);
      break;
    default: break;
  }
  return 0;
}

const char* const GAMEOVER_QUESTION =
    "所持アイテムを見ますか？? ?　　　　 は　い　　　　 　　　　　 いいえ";

int gameover_itemcheck_init(Task* task) {
  if (replay_state != REPLAY_RECORDING) {
    answer(task, GAMEOVER_ITEMS_DONE);
    return 0;
  }
  // Carried items are identified before the question, so the list already shows them as known if
  // the player answers yes. Traps are skipped because the loop works through the item pointer.
  for (int i = 0; i < inventory->count; i++) {
    FloorObject* object = static_cast<FloorObject*>(inventory->items[i]);
    if (object->class_ == OBJECT_TRAP) continue;
    kind_knowledge(object->item->kind_row).kind_identified = 1;
    object->item->identified = 1;
  }
  // The payload is the pointer, not the characters, so the string has to outlive the menu.
  task_create(task, &tas_ctr_yesnoselect, TASK_RUNNING, &GAMEOVER_QUESTION, sizeof GAMEOVER_QUESTION);
  return 0;
}

int gameover_itemcheck_message(TaskMsg* msg) {
  Task* task = msg->target;
  switch (msg->code) {
    case MENU_YES: {
      task_kill(msg->sender);
      task_send(task, dungeon_task, OVERLAYS_HIDE, nullptr, 0);
      int32_t mode = 0;
      task_create(task, &tas_ctr_itemselect, TASK_RUNNING, &mode, sizeof mode);
      break;
    }
    case MENU_NO:
    case MENU_ITEM_CANCELLED:
      task_kill(msg->sender);
      answer(task, GAMEOVER_ITEMS_DONE);
      break;
    default: break;
  }
  return 0;
}

// ---- explosions -----------------------------------------------------------------------------

struct BombCheck {
  int32_t code;
  int32_t pending;
};

// Places a chain bomb one cell further along (dx, dy), with one power less. A bomb of power 2 at
// (5, 5) puts bombs of power 1 at (4, 5), (6, 5), (5, 4) and (5, 6); the one at (4, 5) later adds
// a bomb of power 0 at (3, 5), which ends the line. The bomb joins blast_bombs and goes off when
// explodes_now holds for it.
Unit* make_bomb(const Unit* from, int dx, int dy) {
  Unit* bomb = monster_create(MONSTER_BOMB);
  bomb->x = from->x + dx;
  bomb->y = from->y + dy;
  bomb->bomb_dx = dx;
  bomb->bomb_dy = dy;
  bomb->abilities[ABIL_BOMB_POWER] = from->abilities[ABIL_BOMB_POWER] - 1;
  plist_append(blast_bombs, bomb);
  return bomb;
}

// The exploded flag lets a unit go off once per check, even if a later blast burns it again.
bool explodes_now(const Unit* unit) { return unit->burnt && !unit->exploded && unit->abilities[ABIL_EXPLODES] != 0; }

void start_blast(Task* task, const Unit* unit) {
  int32_t cell[2] = {unit->x, unit->y};
  task_create(task, &tas_exe_bomb, TASK_RUNNING, cell, sizeof cell);
}

// Starts the blasts due now and waits for them, or, when there are none, resets the flags and
// answers. Passes repeat because further units may be burnt by the time the blasts have ended, and
// the next pass picks them up.
void bomb_pass(Task* task) {
  BombCheck* w = static_cast<BombCheck*>(task->work);
  w->pending = 0;
  int count = unit_list->count;
  for (int i = 0; i < count; i++) {
    Unit* unit = unit_at(unit_list, i);
    if (!explodes_now(unit)) continue;
    w->pending += 1;
    unit->burnt = 0;
    unit->exploded = 1;
    if (unit_row_index(unit) == MONSTER_BOMB && unit->abilities[ABIL_BOMB_POWER] > 0) {
      static const int OFFSETS[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
      for (const auto& o : OFFSETS) make_bomb(unit, o[0], o[1]);
    }
    start_blast(task, unit);
  }
  // A chain bomb's line grows by one bomb per pass in its own direction.
  for (int i = 0; i < blast_bombs->count; i++) {
    // The bound is read afresh on each turn of the loop, unlike the fixed count above, so bombs
    // appended in this pass are looked at too.
    Unit* bomb = unit_at(blast_bombs, i);
    if (!explodes_now(bomb)) continue;
    w->pending += 1;
    bomb->burnt = 0;
    bomb->exploded = 1;
    if (unit_row_index(bomb) == MONSTER_BOMB && bomb->abilities[ABIL_BOMB_POWER] > 0)
      make_bomb(bomb, bomb->bomb_dx, bomb->bomb_dy);
    start_blast(task, bomb);
  }
  if (w->pending > 0) return;
  // The chain is over: survivors lose both marks so that they can burn and explode in a later
  // check, while a defeated unit that blew up keeps its exploded flag and cannot go off a second
  // time.
  for (PtrList* list : {unit_list, blast_bombs}) {
    for (int i = 0; i < list->count; i++) {
      Unit* unit = unit_at(list, i);
      if (unit->defeated) continue;
      unit->exploded = 0;
      unit->burnt = 0;
    }
  }
  answer(task, w->code);
}

int bombcheck_init(Task* task) {
  send_self(task, BOMB_NEXT_PASS);
  return 0;
}

int bombcheck_message(TaskMsg* msg) {
  Task* task = msg->target;
  BombCheck* w = static_cast<BombCheck*>(task->work);
  switch (msg->code) {
    case BOMB_NEXT_PASS: bomb_pass(task); break;
    case ACT_BOMB_DONE:
      task_kill(msg->sender);
      w->pending -= 1;
      // The next pass waits for the last blast: with three started, the first two replies leave
      // pending at 2 and 1.
      if (w->pending == 0) {
        for (int i = 0; i < unit_list->count; i++) unit_at(unit_list, i)->blast_pending = 0;
        send_self(task, BOMB_NEXT_PASS);
      }
      break;
    default: break;
  }
  return 0;
}

// ---- splits and level-ups -------------------------------------------------------------------

struct PendingCheck {
  int32_t code;
  // Owned by the task: freed by pending_next when it runs empty, or by pending_end if the task
  // ends earlier.
  PtrList* pending;
};

// Applies the effect to the units of the list one at a time, last added first; answers the
// return code once the list is empty.
void pending_next(Task* task, const TaskType* effect) {
  PendingCheck* w = static_cast<PendingCheck*>(task->work);
  if (w->pending->count == 0) {
    plist_free(w->pending);
    w->pending = nullptr;
    answer(task, w->code);
    return;
  }
  Unit* unit = static_cast<Unit*>(plist_pop(w->pending));
  effect_apply(task, effect, nullptr, unit, nullptr, ACT_EFFECT_DONE, 0, 0);
}

int pending_end(Task* task) {
  PendingCheck* w = static_cast<PendingCheck*>(task->work);
  if (w && w->pending) {
    plist_free(w->pending);
    w->pending = nullptr;
  }
  return 0;
}

void collect_splits(PendingCheck* w) {
  for (int i = 0; i < unit_list->count; i++) {
    Unit* unit = unit_at(unit_list, i);
    if (!unit->defeated && unit->damaged && unit->abilities[ABIL_SPLITS] != 0) {
      // Both bounds are included, so a damaged monster that can split does so 1 time in 4. Any
      // other unit needs a second roll of 1 in 3, which makes 1 in 12.
      int r = random_between(0, 3);
      if (r == 0) {
        if (is_monster(unit)) {
          plist_append(w->pending, unit);
        } else {
          int s = random_between(0, 2);
          if (s == 0) plist_append(w->pending, unit);
        }
      }
    }
    // Cleared for units that were not eligible or lost the roll as well, so a hit is rolled for in
    // one check and not again in the next.
    unit->damaged = 0;
  }
}

int divisioncheck_init(Task* task) {
  send_self(task, SPLIT_COLLECT);
  return 0;
}

int divisioncheck_message(TaskMsg* msg) {
  Task* task = msg->target;
  switch (msg->code) {
    case SPLIT_COLLECT:
      collect_splits(static_cast<PendingCheck*>(task->work));
      send_self(task, SPLIT_NEXT);
      break;
    case ACT_EFFECT_DONE:
      task_kill(msg->sender);
      pending_next(task, &tas_exe_eff_bunretu_difcolor);
      break;
    case SPLIT_NEXT: pending_next(task, &tas_exe_eff_bunretu_difcolor); break;
    default: break;
  }
  return 0;
}

int levelupcheck_init(Task* task) {
  send_self(task, LEVELUP_COLLECT);
  return 0;
}

int levelupcheck_message(TaskMsg* msg) {
  Task* task = msg->target;
  PendingCheck* w = static_cast<PendingCheck*>(task->work);
  switch (msg->code) {
    case LEVELUP_COLLECT:
      for (int i = 0; i < unit_list->count; i++) {
        Unit* unit = unit_at(unit_list, i);
        // The mark is cleared as the monster is queued, so a later check in the turn does not play
        // the effect again.
        if (!is_monster(unit) || unit->monster->level_up != 1) continue;
        plist_append(w->pending, unit);
        unit->monster->level_up = 0;
      }
      send_self(task, LEVELUP_NEXT);
      break;
    case ACT_EFFECT_DONE:
      task_kill(msg->sender);
      pending_next(task, &tas_exe_eff_level_up1);
      break;
    case LEVELUP_NEXT: pending_next(task, &tas_exe_eff_level_up1); break;
    default: break;
  }
  return 0;
}

// ---- the monsters' action phase -------------------------------------------------------------

bool can_pay(const Unit* unit, int skill) {
  return unit->mp >= skill_mp_cost(skill, unit) &&
         (unit->abilities[ABIL_SKILL_SEAL] == 0 || skill == SKILL_NORMAL_ATTACK);
}

void act_with(Task* task, Unit* unit, int skill) {
  if (unit->target == player_unit) {
    player_unit->player->hit_flag = 1;
    player_unit->player->dash_stop = 1;
  }
  // Neither the slot nor the index moves on here. When the phase returns to this unit it finds
  // PLAN_NONE, starts nothing and passes to the next slot; with the plan left in place the monster
  // could act on it again.
  unit->plan[unit->slot] = PLAN_NONE;
  use_skill(task, unit, skill);
}

// Runs monsters until one starts a skill (the phase then waits for its end) or every monster
// has had both of its slots.
void monsters_next(Task* task) {
  int32_t* index = work_of<int32_t>(task);
  // Until a monster acts nothing changes but the slots, so the feasibility tests' item searches
  // are held; they are let go before the action starts.
  std::optional<FloorObjectSearchHold> items(std::in_place);
  while (*index < unit_list->count) {
    Unit* unit = unit_at(unit_list, *index);
    if (unit->kind == UNIT_PLAYER || unit->defeated || unit->slot > 1) {
      *index += 1;
      continue;
    }
    // Feasibility is judged at the moment of acting, since earlier monsters may have changed
    // things after the plan was made. A plan that fails here, or whose cost cannot be paid, uses
    // up its slot without an action.
    if (plan_feasible(unit)) {
      int plan = unit->plan[unit->slot];
      const MonsterRow* row = unit_row(unit);
      int normal = row ? row->normal_skill : 0;
      int special = row ? row->special_skill : 0;
      if (plan == PLAN_NORMAL_SKILL && can_pay(unit, normal)) {
        items.reset();
        act_with(task, unit, normal);
        return;
      }
      if (plan == PLAN_SPECIAL_SKILL && can_pay(unit, special)) {
        items.reset();
        act_with(task, unit, special);
        return;
      }
      if (plan == PLAN_PICK_UP || plan == PLAN_EAT) {
        items.reset();
        unit->plan[unit->slot] = PLAN_NONE;
        use_skill(task, unit, plan == PLAN_PICK_UP ? SKILL_PICK_UP_ITEM : SKILL_EAT_ITEM);
        return;
      }
    }
    // An idle monster goes from slot 0 to 1 and is looked at again, then from 1 to 2, which also
    // moves the index to the next unit.
    int old_slot = unit->slot;
    unit->slot += 1;
    if (old_slot == 1) *index += 1;
  }
  items.reset();
  answer(task, TURN_MONSTERS_DONE);
}

int dnenemyatack_init(Task* task) {
  for (int i = 0; i < unit_list->count; i++) unit_at(unit_list, i)->slot = 0;
  *work_of<int32_t>(task) = 0;
  send_self(task, MONSTERS_NEXT);
  return 0;
}

int dnenemyatack_message(TaskMsg* msg) {
  Task* task = msg->target;
  switch (msg->code) {
    case MONSTERS_NEXT: monsters_next(task); break;
    case REPLY_TURN_SPENT:
      task_kill(msg->sender);
      player_gain_exp();
      // This check answers the present task, its parent, so the dispatcher's case for the same
      // code is not reached. Its explosions and the messages come before MONSTERS_NEXT lets
      // another monster act.
      start_bomb_check(task, TURN_BOMBS_AFTER_ACTION);
      break;
    case TURN_BOMBS_AFTER_ACTION:
      task_kill(msg->sender);
      mes_flush(task, MONSTERS_NEXT);
      break;
    default: break;
  }
  return 0;
}

// ---- countdowns -----------------------------------------------------------------------------

void sealing_stone_opens(Unit* unit) {
  play_sound_effect(SE_TRANSFORM);
  fx_spark_burst(unit->x, unit->y, 0xFFFFFF);
  int colour = random_between(1, 3);
  unit->colour = colour;
  int row;
  if (course == 5) {
    row = random_between(1, 115);
  } else {
    // On floor 1 the range would be empty (0..-1); it draws from floor 1's own rows instead.
    int top = floor_number - 2 < 0 ? 0 : floor_number - 2;
    if (top > APPEARANCE_FLOORS - 2) top = APPEARANCE_FLOORS - 2;
    // On floor 10 top is 8, so f runs from 0 to 8 and the table is read at 1 to 9, the floors
    // before the current one. The cap keeps f + 1 at APPEARANCE_FLOORS - 1 or less.
    int f = random_between(0, top);
    int r = random_between(0, 15);
    row = appearance_table[course][f + 1][r];
  }
  monster_change_species(unit, row);
}

// Counts down the monsters' conditions and sealing stones and the time bombs of monsters and
// player alike, then answers at once if no fuse ran out. The player's own conditions are not
// touched here.
int timer_bomb_init(Task* task) {
  int32_t* pending = work_of<int32_t>(task);
  int count = unit_list->count;
  for (int i = 0; i < count; i++) {
    Unit* unit = unit_at(unit_list, i);
    if (is_monster(unit)) {
      for (int id : {ABIL_INVINCIBLE, ABIL_PARALYSIS, ABIL_CONFUSION, ABIL_BERSERK})
        if (unit->abilities[id] > 0) unit->abilities[id] -= 1;
      if (unit->abilities[ABIL_SEALING_STONE] > 0) {
        unit->abilities[ABIL_SEALING_STONE] -= 1;
        if (unit->abilities[ABIL_SEALING_STONE] == 0) sealing_stone_opens(unit);
      }
    }
    int32_t& fuse = is_monster(unit) ? unit->abilities[ABIL_TIME_BOMB] : unit->player->timed_abilities[ABIL_TIME_BOMB];
    if (fuse > 0) {
      fuse -= 1;
      if (fuse == 0) {
        *pending += 1;
        action_start(task, unit, &tas_exe_act_me, &tas_exe_eff_bomb);
      }
    }
  }
  if (*pending == 0) answer(task, TURN_TIMERS_DONE);
  return 0;
}

int timer_bomb_message(TaskMsg* msg) {
  Task* task = msg->target;
  int32_t* pending = work_of<int32_t>(task);
  if (msg->code != REPLY_TURN_SPENT) return 0;
  task_kill(msg->sender);
  *pending -= 1;
  // Several fuses can end in one turn: with two, the first reply leaves pending at 1 and the
  // second sends the answer.
  if (*pending == 0) answer(task, TURN_TIMERS_DONE);
  return 0;
}

// ---- monsters on traps ----------------------------------------------------------------------

void traps_next(Task* task) {
  int32_t* index = work_of<int32_t>(task);
  if (*index >= unit_list->count) {
    answer(task, TURN_TRAPS_DONE);
    return;
  }
  Unit* unit = unit_at(unit_list, *index);
  *index += 1;
  // The index has already moved on, so the action's reply continues with the next unit. Fire is
  // tested before the trap, and a unit on both gets just the fire.
  if (fire_pillar_at(unit->x, unit->y)) {
    action_start(task, unit, &tas_exe_act_trap, &tas_exe_eff_fire1);
    return;
  }
  if (const TrapRow* trap = trap_triggered_by(unit)) {
    play_note(NOTE_TRAP, unit, static_cast<int32_t>(trap - trap_table));
    action_start(task, unit, trap->action, trap->effect);
    return;
  }
  send_self(task, TRAPS_NEXT);
}

int enemy_trap_init(Task* task) {
  *work_of<int32_t>(task) = 0;
  send_self(task, TRAPS_NEXT);
  return 0;
}

int enemy_trap_message(TaskMsg* msg) {
  Task* task = msg->target;
  switch (msg->code) {
    case REPLY_TURN_SPENT:
      task_kill(msg->sender);
      traps_next(task);
      break;
    case TRAPS_NEXT: traps_next(task); break;
    default: break;
  }
  return 0;
}

// ---- what lies under the player -------------------------------------------------------------

void say_about(const FloorObject* object, const char* before, const char* after) {
  std::string line = before;
  line += item_name(object);
  line += after;
  mes_add(line.c_str());
}

// Steps onto an unrevealed trap: it is announced and fires 4 times in 5. Returns true when an
// action was started (its end answers the phase).
bool step_on_trap(Task* task, FloorObject* trap) {
  Unit* player = player_unit;
  if (trap->noticed || player->abilities[ABIL_TRAP_SIGHT] != 0) {
    player->player->dash_stop = 1;
    return false;
  }
  // Marked before the roll, so a trap that misses will not fire on a later step either.
  trap->noticed = 1;
  std::string line = trap->trap ? trap->trap->name : "";
  line += "だ！";
  mes_add(line.c_str());
  int r = random_between(0, 4);
  if (r != 0 && player->abilities[ABIL_TRAP_AVOIDANCE] == 0 && trap->trap) {
    play_note(NOTE_TRAP, player, static_cast<int32_t>(trap->trap - trap_table));
    action_start(task, player, trap->trap->action, trap->trap->effect);
    return true;
  }
  mes_add("?しかし罠にはかからなかった。");
  return false;
}

void pick_up(FloorObject* object) {
  Unit* player = player_unit;
  PlayerData* p = player->player;
  int category = item_category(object);
  play_note(NOTE_ITEM_ACTION, object, ACTION_PICK_UP);
  // Coins and stacked arrows are handled before the space check, so they can be picked up with a
  // full inventory. Their object is freed once its count has been added, which is why the message
  // is written first.
  if (category == CAT_COIN) {
    say_about(object, "", "を拾った。");
    p->gold += object->item->count;
    plist_remove(floor_objects, object);
    floor_object_free(object);
    play_sound_effect(SE_COIN);
    return;
  }
  int stack = item_kind(object) - ITEM_ARROW_FIRST;
  // Six arrow kinds have a stack of their own: the kind at ITEM_ARROW_FIRST + 2 with count 5 takes
  // stack 2 from 10 to 15. Arrows owned by the shop go on as ordinary items and keep their own
  // object.
  if (category == CAT_ARROW && !object->item->shop_owned && stack >= 0 && stack < 6) {
    say_about(object, "", "を拾った。");
    p->arrow_stacks[stack]->item->count += object->item->count;
    plist_remove(floor_objects, object);
    floor_object_free(object);
    play_sound_effect(SE_GET);
    item_record_seen();
    return;
  }
  // Each page holds 11 items, so with 2 pages the 23rd is refused and stays on the floor.
  if (inventory->count >= p->pages * 11) {
    say_about(object, "持ち物がいっぱいで", "を持つことができない。");
    return;
  }
  say_about(object, "", "を拾った。");
  plist_remove(floor_objects, object);
  plist_append(inventory, object);
  play_sound_effect(SE_GET);
  object->item->smell = 0;
  item_record_seen();
}

int object_gather_init(Task* task) {
  bool in_dash = task->work && *static_cast<uint8_t*>(task->work) == 1;
  Unit* player = player_unit;
  FloorObject* object = floor_object_at(player->x, player->y);
  if (object && object->class_ == OBJECT_TRAP) {
    // The answer waits for the trap's REPLY_TURN_SPENT; answering here as well would start the
    // next phase twice.
    if (step_on_trap(task, object)) return 0;
  } else if (object) {
    bool can_pick = object->item->kind_row && object->item->kind_row->permissions[0] != 0;
    // A dash passes over items, naming those that could be picked up; one without a kind row or
    // the permission is passed over in silence.
    if (in_dash || !can_pick) {
      if (can_pick) say_about(object, "", "の上に乗った。");
    } else if (player->plan[0] == PLAN_STEPPED) {
      // With another plan in slot 0 the item stays where it is and no message appears.
      pick_up(object);
    }
  }
  answer(task, TURN_GATHER_DONE);
  return 0;
}

int object_gather_message(TaskMsg* msg) {
  if (msg->code != REPLY_TURN_SPENT) return 0;
  task_kill(msg->sender);
  answer(msg->target, TURN_GATHER_DONE);
  return 0;
}

Task* start_pending_check(Task* parent, const TaskType* type, int code) {
  PendingCheck block = {code, plist_new()};
  return task_create(parent, type, TASK_RUNNING, &block, sizeof block);
}

}  // namespace


const TaskType tas_ctr_divent = {1, divent_init, nullptr, nullptr, divent_message, "tas_ctr_divent"};
const TaskType tas_ctr_gameover_itemcheck = {1, gameover_itemcheck_init, nullptr, nullptr,
                                             gameover_itemcheck_message, "tas_ctr_gameover_itemcheck"};
const TaskType tas_ctr_bombcheck = {1, bombcheck_init, nullptr, nullptr, bombcheck_message, "tas_ctr_bombcheck"};
// pending_end covers a check that is killed while its list still exists.
const TaskType tas_ctr_divisioncheck = {1, divisioncheck_init, nullptr, pending_end, divisioncheck_message,
                                        "tas_ctr_divisioncheck"};
const TaskType tas_ctr_levelupcheck = {1, levelupcheck_init, nullptr, pending_end, levelupcheck_message,
                                       "tas_ctr_levelupcheck"};
const TaskType tas_ctr_dnenemyatack = {1, dnenemyatack_init, nullptr, nullptr, dnenemyatack_message,
                                       "tas_ctr_dnenemyatack"};
const TaskType tas_ctr_timer_bomb = {1, timer_bomb_init, nullptr, nullptr, timer_bomb_message,
                                     "tas_ctr_timer_bomb"};
const TaskType tas_ctr_enemy_trap = {1, enemy_trap_init, nullptr, nullptr, enemy_trap_message,
                                     "tas_ctr_enemy_trap"};
const TaskType tas_ctr_object_gather = {1, object_gather_init, nullptr, nullptr, object_gather_message,
                                        "tas_ctr_object_gather"};

Task* start_bomb_check(Task* parent, int code) {
  BombCheck block = {code, 0};
  return task_create(parent, &tas_ctr_bombcheck, TASK_RUNNING, &block, sizeof block);
}

Task* start_division_check(Task* parent, int code) {
  return start_pending_check(parent, &tas_ctr_divisioncheck, code);
}

Task* start_levelup_check(Task* parent, int code) {
  return start_pending_check(parent, &tas_ctr_levelupcheck, code);
}

