/*
 * Carries out the player's steps, dashes, room changes and attacks. player_step changes position,
 * facing and plan at once; dash_step wraps it and turns at corridor bends, and dash_can_continue
 * reads the step and facing left behind to decide whether the run goes on. room_entry_check
 * compares the current room with the one stored in the player data, to announce themed rooms and
 * wake sleepers. Skills, those of monsters included, go through use_skill, which takes the MP and
 * starts an action; when none starts, the controller task is told whether the turn was spent.
 */
#include "dungeon/player_actions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/play_notes.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/monster_table.h"
#include "data/skill_table.h"
#include "dungeon/action_starts.h"
#include "dungeon/conditions.h"
#include "dungeon/hero_monologue.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/input.h"
#include "dungeon/monster_plans.h"
#include "dungeon/shop.h"
#include "dungeon/turn_phases.h"
#include "files/replay.h"
#include "screen/fx.h"
#include "screen/mes_window.h"

namespace {

// The room's rectangle grown by one cell: the walls and doorways around it count as inside.
bool in_grown_room(const Room& room, int x, int y) {
  return x >= room.x1 - 1 && x <= room.x2 + 1 && y >= room.y1 - 1 && y <= room.y2 + 1;
}

// A floor object that stops a dash: any item, or a trap the player has found.
bool object_worth_a_look(const FloorObject* object) {
  // An unnoticed trap gives false, so the dash does not betray it by stopping; dash_can_continue
  // makes the exception for trap sight.
  return object && (object->class_ != OBJECT_TRAP || object->noticed);
}

// Wakes sleepers in the room and on the ring of cells around it. A themed room wakes them without
// a roll; otherwise each sleeper gets its own draw, so changing the order of these tests changes
// the sequence of random numbers.
void wake_room_sleepers(const Room& room, bool themed) {
  const bool stealthy = player_unit->abilities[ABIL_STEALTH] != 0;
  for (int i = 0; i < unit_list->count; i++) {
    Unit* unit = static_cast<Unit*>(unit_list->items[i]);
    if (!in_grown_room(room, unit->x, unit->y) || unit->abilities[ABIL_SLEEP] == 0) continue;
    bool wakes = themed;
    if (!wakes && stealthy) {
      int roll = random_between(0, 4);
      wakes = roll == 0;
    } else if (!wakes) {
      int roll = random_between(0, 2);
      wakes = roll <= 1;
    }
    if (!wakes) continue;
    unit->abilities[ABIL_SLEEP] = 0;
    // Both slots are cleared so that a unit just woken does not act on plans left from before.
    unit->plan[0] = PLAN_NONE;
    unit->plan[1] = PLAN_NONE;
  }
}

// Runs for the room left as well as the room entered. Setting the kind to ROOM_NORMAL makes the
// announcement and the certain waking happen once; later crossings only roll for sleepers, which
// is why `themed` is read first.
void enter_or_leave_room(int index) {
  Room& room = rooms[index];
  const bool themed = room.kind == ROOM_THEMED;
  if (themed) {
    room.kind = ROOM_NORMAL;
    bgm_play(0);
    const char* text = room_announcement(room);
    if (text[0] != '\0') mes_add(text);
    hero_monologue(1);
    if (replay_state == REPLAY_PLAYING) input_lock = 100;  // time to read the announcement
  }
  wake_room_sleepers(room, themed);
}

// The shop's payment dialog answers the controller when it ends.
void talk_to_keeper(Task* controller, const char* speaker, int length) {
  task_create(controller, &tas_ctr_shop_pay, TASK_RUNNING, speaker, length);
}

}  // namespace

// Returns whether the player moved. The facing is set before the checks, so a blocked or paralysed
// player still turns. From (5,5) with direction (1,1), the cells (6,6), (5,6) and (6,5) must all
// be enterable.
bool player_step(Direction dir, bool dashing) {
  Unit* p = player_unit;
  p->dir[0] = dir;
  if (p->abilities[ABIL_PARALYSIS] != 0) return false;
  const int from_x = p->x, from_y = p->y;
  const int x = from_x + dir.dx, y = from_y + dir.dy;
  // A diagonal step never cuts a wall corner.
  if (!unit_can_enter(p, x, y) || !unit_can_enter(p, from_x, y) || !unit_can_enter(p, x, from_y))
    return false;
  Unit* other = unit_at_cell(x, y, nullptr);
  if (other) {
    int row = unit_row_index(other);
    bool may_swap = charmed_or_revived(other) || p->abilities[ABIL_TRADES_PLACES] != 0;
    bool dragon = row >= MONSTER_ICE_DRAGON && row <= MONSTER_FIRE_DRAGON + 2;
    // Changing places needs a monster that is no dragon, held_move at exactly 1 and no dash;
    // otherwise an occupied cell blocks the step.
    if (!may_swap || p->player->held_move != 1 || dashing || other->kind != UNIT_MONSTER || dragon)
      return false;
  }
  p->plan[0] = PLAN_STEPPED;
  p->x = x;
  p->y = y;
  unit_grid_put(p);
  p->step[0] = dir;
  if (other) {
    other->plan[0] = PLAN_STEPPED;
    // The swap uses up the other unit's first slot. A charmed or revived unit idles in its second,
    // while another monster's is left undecided.
    other->plan[1] = PLAN_UNDECIDED;
    if (charmed_or_revived(other)) other->plan[1] = PLAN_IDLE;
    other->last_plan_slot = 0;
    other->dir[0] = other->step[0] = Direction{-dir.dx, -dir.dy};
    other->x = from_x;
    other->y = from_y;
    unit_grid_put(other);
  }
  return true;
}

// Steps, then may change `*dir` for the caller's next step. The result tells only whether this
// step moved, not whether the dash should go on.
bool dash_step(Direction* dir) {
  bool moved = player_step(*dir, true);
  Unit* p = player_unit;
  const bool orthogonal = dir->dx == 0 || dir->dy == 0;
  if (room_at(p->x, p->y) == -1 && orthogonal &&
      !unit_can_enter(p, p->x + dir->dx, p->y + dir->dy)) {
    // Follow a bend of the corridor; at a fork or a dead end keep going straight.
    Direction a = {dir->dy, dir->dx}, b = {-dir->dy, -dir->dx};
    // For direction (1,0) the two sides are (0,1) and (0,-1). Exactly one of them must be open for
    // a turn.
    bool open_a = unit_can_enter(p, p->x + a.dx, p->y + a.dy);
    bool open_b = unit_can_enter(p, p->x + b.dx, p->y + b.dy);
    if (open_a && !open_b) *dir = a;
    if (!open_a && open_b) *dir = b;
    // The facing now differs from step[0]. dash_can_continue therefore takes the bend as the way
    // ahead and not as a side branch that would stop the run.
    p->dir[0] = *dir;
  }
  return moved;
}

// Expects step[0] to hold the step just made and dir[0] the next direction. A wall ahead does not
// stop the dash here; the next player_step fails on it.
bool dash_can_continue() {
  const Unit* p = player_unit;
  const int px = p->x, py = p->y;
  const int sx = p->step[0].dx, sy = p->step[0].dy;
  const int fx = p->dir[0].dx, fy = p->dir[0].dy;
  const bool in_room = room_at(px, py) != -1;
  if (in_room && room_at(px - sx, py - sy) == -1) return false;  // just came in
  if (p->abilities[ABIL_CONFUSION] != 0) return false;
  const bool diagonal_step = sx != 0 && sy != 0;
  for (int i = -1; i <= 1; i++) {
    for (int j = -1; j <= 1; j++) {
      // The cells behind the step were looked at before it.
      if (i == -sx && j == -sy) continue;
      if (sx == 0 && j == -sy) continue;
      if (sy == 0 && i == -sx) continue;
      // After a step (1,1) from (4,4) to (5,5), this skips (4,5) and (5,4), which also touched the
      // old cell.
      if (diagonal_step && ((i == -sx && j == 0) || (i == 0 && j == -sy))) continue;
      const int x = px + i, y = py + j;
      const Unit* other = unit_at_cell(x, y, p);
      if (other && unit_sees(p, other)) return false;
      const bool ahead = i == fx && j == fy;
      const FloorObject* object = floor_object_at(x, y);
      if (ahead && object) {
        if (object_worth_a_look(object)) return false;
        if (p->abilities[ABIL_TRAP_SIGHT] != 0) return false;  // a hidden trap it can see
      }
      // Diagonal neighbours count only for visible units and for an object straight ahead; exits
      // and branches are looked for orthogonally.
      if (i != 0 && j != 0) continue;
      if (fire_pillar_at(x, y) || object_worth_a_look(object)) return false;
      const bool cell_in_room = room_at(x, y) != -1;
      const bool exit = !cell_in_room && unit_can_enter(p, x, y);
      if (ahead) {
        if (!in_room && cell_in_room) return false;  // a room entrance ahead
        if (in_room && exit) return false;
      } else if (i == 0 && j == 0) {
        // The own cell lies in the room when the player does.
      } else if (!in_room && unit_can_enter(p, x, y)) {
        return false;  // a side branch of the corridor
      } else if (in_room && exit) {
        return false;  // an exit beside
      }
    }
  }
  return true;
}

// The text lives in one static buffer that the next call overwrites. A name takes precedence over
// the den; without a name and with a den outside 0 to 6 the text is empty. Colour 2 with den 6
// gives "ブルーモンスターハウスだ！".
const char* room_announcement(const Room& room) {
  static char text[512];
  static const char* const colour_words[4] = {"", "赤い", "青い", "黄色い"};
  static const char* const house_words[4] = {"", "レッド", "ブルー", "イエロー"};
  static const char* const dens[6] = {
      "パワーモンスターの巣窟だ！",   "マジックモンスターの巣窟だ！",
      "アンデッドモンスターの巣窟だ！", "飛び道具モンスターの巣窟だ！",
      "泥棒モンスターの巣窟だ！",     "バッドステータスモンスターの巣窟だ！",
  };
  const int colour = room.colour >= 0 && room.colour <= 3 ? room.colour : 0;
  text[0] = '\0';
  if (room.name[0] != '\0') {
    std::snprintf(text, sizeof text, "%s%s%s", colour_words[colour], room.name, "のすみかだ！");
  } else if (room.den == 6) {
    std::snprintf(text, sizeof text, "%s%s", house_words[colour], "モンスターハウスだ！");
  } else if (room.den >= 0 && room.den <= 5) {
    std::snprintf(text, sizeof text, "%s%s", colour_words[colour], dens[room.den]);
  }
  return text;
}

// Room -1 means a corridor. Going straight from room 2 to room 3 handles 2 first, then 3; without
// a change of room nobody is rolled for again. The stored room is updated last, since it is what
// the comparison rests on.
void room_entry_check() {
  PlayerData* p = player_unit->player;
  const int now = room_at(player_unit->x, player_unit->y);
  const int before = p->room;
  if (now != before) {
    if (before != -1) enter_or_leave_room(before);
    if (now != -1) enter_or_leave_room(now);
  }
  shop_watch();
  p->room = now;
}

// Too little MP, or a seal on anything but the normal attack, turns the plan to idle and still
// spends the turn. `in_view` decides only whether a monster's message is shown.
void use_skill(Task* controller, Unit* unit, int skill) {
  const Unit* player = player_unit;
  bool in_view;
  const int room = room_at(player->x, player->y);
  if (room != -1) {
    in_view = in_grown_room(rooms[room], unit->x, unit->y);
  } else {
    in_view = std::abs(unit->x - player->x) <= 1 && std::abs(unit->y - player->y) <= 1;
  }
  const int cost = skill_mp_cost(skill, unit);
  if (unit->mp < cost || (unit->abilities[ABIL_SKILL_SEAL] != 0 && skill != SKILL_NORMAL_ATTACK)) {
    unit->plan[unit->slot] = PLAN_IDLE;
    task_send(nullptr, controller, REPLY_TURN_SPENT, nullptr, 0);
    return;
  }
  fx_bar_loss(unit, unit, cost, true);
  unit->mp -= cost;
  play_note(NOTE_SKILL, unit, skill);
  const SkillRow* row = &skill_table[skill];
  if (unit->kind == UNIT_MONSTER && in_view && row->use_message[0] != '\0') {
    char line[1024];
    std::snprintf(line, sizeof line, "%s%s", unit_name(unit), row->use_message);
    mes_add(line);
  }
  // Only the action and effect come from the mimicked skill; the cost, the note and the message
  // above belong to SKILL_MIMIC itself.
  if (skill == SKILL_MIMIC) row = &skill_table[player->player->mimic_skill];
  action_start(controller, unit, row->action, row->effect);
}

// A peaceful keeper is never struck from here: the player talks, or no turn passes. With nobody in
// front the attack is still made.
void player_attack_or_talk(Task* controller, bool may_talk) {
  Unit* p = player_unit;
  const Unit* other = unit_at_cell(p->x + p->dir[0].dx, p->y + p->dir[0].dy, nullptr);
  if (other && !shop_state.alarm && shop_state.active && shop_keeper_peaceful(other)) {
    if (!may_talk) {
      task_send(nullptr, controller, REPLY_NO_TURN, nullptr, 0);
      return;
    }
    static const char keeper[] = "店主";
    static const char sister[] = "店主妹";
    if (unit_row_index(other) == MONSTER_SHOPKEEPER) {
      talk_to_keeper(controller, keeper, sizeof keeper);
    } else {
      talk_to_keeper(controller, sister, sizeof sister);
    }
    return;
  }
  p->plan[0] = PLAN_NORMAL_SKILL;
  use_skill(controller, p, SKILL_NORMAL_ATTACK);
}

void player_use_skill(Task* controller, int skill) {
  Unit* p = player_unit;
  if (skill == SKILL_NONE) {
    task_send(nullptr, controller, REPLY_NO_TURN, nullptr, 0);
    return;
  }
  // Checked here as well because use_skill would spend the turn on a shortage. A seal is not
  // checked here, so trying a sealed skill does cost the turn.
  if (p->mp < skill_mp_cost(skill, p)) {
    play_sound_effect(SE_BAD);
    mes_add("ＭＰが足りない。");
    task_send(nullptr, controller, REPLY_NO_TURN, nullptr, 0);
    return;
  }
  p->player->no_use[8] = 0;
  use_skill(controller, p, skill);
}
