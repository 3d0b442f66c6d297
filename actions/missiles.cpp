// Spells, thrown items and arrows in flight; the monsters' shots and throws; the aimed throw; the
// bolt and the fire pillars. A flying object advances one cell each time its progress reaches 64;
// it stops at a wall, at the end of its range or on a unit. Out of the player's sight a flight
// runs to its end within one frame, so its draws come in the same order either way.
#include "actions/missiles.h"

#include <cmath>
#include <cstring>

#include "actions/action.h"
#include "actions/area_actions.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/item_table.h"
#include "data/monster_table.h"
#include "data/picture_ids.h"
#include "data/skill_table.h"
#include "dungeon/conditions.h"
#include "dungeon/experience.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/menu.h"
#include "dungeon/player_actions.h"
#include "dungeon/shop.h"
#include "dungeon/units.h"
#include "files/rules.h"
#include "files/settings.h"
#include "screen/anim.h"
#include "screen/dungeon_view.h"
#include "screen/flight_sprites.h"
#include "screen/fx.h"
#include "screen/mes_window.h"

bool unit_reflects(const Unit* unit) {
  if (unit->abilities[ABIL_REFLECT] != 0) return true;
  int roll = random_between(0, 99);
  return roll < unit->abilities[ABIL_MAGIC_REFLECT_CHANCE];
}

void break_wall_line(int x, int y, int dx, int dy) {
  if (dx != 0 && dy != 0) return;
  int taken = 0;
  int ex = x, ey = y;
  while (taken < 10) {
    const int nx = ex + dx, ny = ey + dy;
    if (nx < 10 || nx > 70 || ny < 10 || ny > 48) break;
    const int t = map_terrain(nx, ny);
    if (t != TERRAIN_WALL && t != TERRAIN_WALL_FACE) break;
    ex = nx;
    ey = ny;
    taken += 1;
  }
  for (int i = 1; i <= taken; i++) {
    map_set_tile(x + i * dx, y + i * dy, TERRAIN_CORRIDOR);
    fx_spark_burst(x + i * dx, y + i * dy, 0xFFFFFF);
  }
}

namespace {

constexpr int SPELL_REACH = 64;   // progress at which the object enters the next cell
constexpr int ITEM_LIST_THROW = 5;

ActionParams* params(Task* task) { return work_as<ActionParams>(task); }
void send_self(Task* task, int code) { task_send(nullptr, task, code, nullptr, 0); }
void answer_parent(Task* task) { task_send(task, task->parent, REPLY_TURN_SPENT, nullptr, 0); }
void kill_sender(const TaskMsg* msg) {
  if (msg->sender) task_kill(msg->sender);
}
void closing_wait(Task* task) {
  wait_start(task, view_wait_frames(5, params(task)->actor, 0, 0), ACT_ROOM_EFFECT_DONE);
}

// Walls stop every flight; the map's edge counts as wall.
bool is_wall(int x, int y) {
  if (!map_inside(x, y)) return true;
  const int t = map_terrain(x, y);
  return t == TERRAIN_WALL || t == TERRAIN_WALL_FACE;
}

// ---- flight start -------------------------------------------------------------------------------

struct SpriteOf {
  const TaskType* action;
  const TaskType* sprite;
};

const SpriteOf flight_sprites[] = {
    {&tas_exe_act_magicarrow, &tas_scr_magicarrow_item},
    {&tas_exe_act_putifire, &tas_scr_flyobject_fire1},
    {&tas_exe_act_megafire, &tas_scr_flyobject_fire3},
    {&tas_exe_act_fireball1, &tas_scr_flyobject_fire1},
    {&tas_exe_act_fireball2, &tas_scr_flyobject_fire2},
    {&tas_exe_act_fireball3, &tas_scr_flyobject_fire3},
    {&tas_exe_act_darkfire, &tas_scr_flyobject_darkfire},
    {&tas_exe_act_spell, &tas_scr_flyobject_spell},
    {&tas_exe_act_firebarn, &tas_scr_flyobject_fire2},
    {&tas_exe_act_breakwallspell, &tas_scr_flyobject_spell},
    {&tas_exe_act_itemthrow, &tas_scr_flyobject_item},
    {&tas_exe_act_itemfukitobasi, &tas_scr_flyobject_item},
    {&tas_exe_act_kantu_itemthrow, &tas_scr_flyobject_item},
    {&tas_exe_act_firearrow_itemthrow, &tas_scr_firearrow_item},
    {&tas_exe_act_firearrow_kantu_itemthrow, &tas_scr_firearrow_item},
};

const TaskType* sprite_for(const TaskType* action) {
  for (const SpriteOf& s : flight_sprites)
    if (s.action == action) return s.sprite;
  return &tas_scr_flyobject_spell;
}

// The object leaves the actor's cell (the blown item keeps the cell it was given) in the actor's
// direction; its sprite reads the flight from now on.
void flight_start(Task* task, bool from_actor, bool sound) {
  ActionParams* p = params(task);
  if (sound) play_sound_effect(SE_WHOOSH);
  FlightState& f = p->flight;
  if (from_actor) {
    f.x = p->actor->x;
    f.y = p->actor->y;
  }
  const Direction d = unit_facing(p->actor);
  f.launch_dx = f.dx = d.dx;
  f.launch_dy = f.dy = d.dy;
  f.progress = 0;
  p->reflected = 0;
  flight_sprite_start(task, sprite_for(task->type), &p->flight);
}

int magicarrow_init(Task* task) {
  ActionParams* p = params(task);
  const Direction d = unit_facing(p->actor);
  p->flight.picture = IMAGE_FLYING_ARROW + delta_to_dir(d.dx, d.dy);
  p->range = 8 + p->actor->abilities[ABIL_RANGE_UP];
  flight_start(task, true, true);
  return 0;
}

int short_spell_init(Task* task) {
  ActionParams* p = params(task);
  p->range = unit_has(p->actor, ABIL_PSYCHIC_REACH) ? 3 : 2;
  flight_start(task, true, false);
  return 0;
}

int spell_init(Task* task) {
  flight_start(task, true, false);
  return 0;
}

int throw_init(Task* task) {
  flight_start(task, true, true);
  return 0;
}

int blown_item_init(Task* task) {
  flight_start(task, false, true);
  return 0;
}

// ---- flights ------------------------------------------------------------------------------------

// Runs one frame of a flight: steps while the object is out of the near box, until a step sends
// the action its code (true) or the object comes into sight.
void fly(Task* task, bool (*step)(Task*)) {
  ActionParams* p = params(task);
  while (!step(task) && !in_near_box(p->flight.x, p->flight.y) && task->state == TASK_RUNNING) {
  }
}

// A spell moves on; true when it sent its code. `ranged` spells also stop after their range.
bool spell_step(Task* task, bool ranged) {
  ActionParams* p = params(task);
  FlightState& f = p->flight;
  f.progress += frame_step * 16;
  if (f.progress < SPELL_REACH) return false;
  f.x += f.dx;
  f.y += f.dy;
  f.progress = 0;
  if (is_wall(f.x, f.y)) {
    send_self(task, ACT_FLIGHT_OVER);
    return true;
  }
  p->target = unit_at_cell(f.x, f.y, nullptr);
  if (p->target) {
    send_self(task, ACT_HIT);
    return true;
  }
  if (!ranged) return false;
  p->range -= 1;
  if (p->range > 0) return false;
  send_self(task, ACT_FLIGHT_OVER);
  return true;
}

bool walls_step(Task* task) { return spell_step(task, false); }
bool range_step(Task* task) { return spell_step(task, true); }

// A monster that gathers items catches what is thrown at it until its row's limit.
bool catches(const Unit* unit) {
  if (unit->kind != UNIT_MONSTER || !unit_has(unit, ABIL_ITEM_SYNTHESIS)) return false;
  const MonsterRow* row = unit_row(unit);
  return row && unit->monster->items_received < row->extra[MONSTER_EXTRA_ITEM_LIMIT];
}

// A thrown object moves on; it stays in front of a wall, and one throw in ten misses the unit it
// reaches. A piercing object flies on past the units it hits or misses and counts only the
// empty cells against its range.
bool throw_step(Task* task, bool piercing) {
  ActionParams* p = params(task);
  FlightState& f = p->flight;
  if (f.progress == 0 && is_wall(f.x + f.dx, f.y + f.dy)) {
    send_self(task, ACT_FLIGHT_OVER);
    return true;
  }
  f.progress += frame_step * 16;
  if (f.progress < SPELL_REACH) return false;
  f.x += f.dx;
  f.y += f.dy;
  f.progress = 0;
  p->target = unit_at_cell(f.x, f.y, nullptr);
  if (p->target) {
    if (!piercing && catches(p->target)) {
      send_self(task, ACT_CAUGHT);
      return true;
    }
    int roll = random_between(0, 9);
    if (roll != 0) {
      send_self(task, ACT_HIT);
      return true;
    }
    fx_damage_number(p->target->x, p->target->y, DAMAGE_MISS);
    if (!piercing) send_self(task, ACT_FLIGHT_OVER);
    return true;
  }
  p->range -= 1;
  if (p->range > 0) return false;
  send_self(task, ACT_FLIGHT_OVER);
  return true;
}

bool plain_throw_step(Task* task) { return throw_step(task, false); }
bool piercing_step(Task* task) { return throw_step(task, true); }

int walls_frame(Task* task) {
  fly(task, walls_step);
  return 0;
}
int range_frame(Task* task) {
  fly(task, range_step);
  return 0;
}
int throw_frame(Task* task) {
  fly(task, plain_throw_step);
  return 0;
}
int piercing_frame(Task* task) {
  fly(task, piercing_step);
  return 0;
}

// ---- spell messages -----------------------------------------------------------------------------

// A spell reaching a reflecting unit turns back toward the caster, once per flight.
bool spell_turned_back(Task* task) {
  ActionParams* p = params(task);
  if (!unit_reflects(p->target) || p->reflected != 0) return false;
  p->reflected = 1;
  fx_barrier_flash(p->target->x, p->target->y, 0xFFFFFF);
  p->flight.dx = -p->flight.dx;
  p->flight.dy = -p->flight.dy;
  play_sound_effect(SE_REFLECT);
  monster_wake(p->target);
  return true;
}

void spell_strikes(Task* task) {
  ActionParams* p = params(task);
  task_pause(task);
  effect_apply(task, p->effect, p->actor, p->target, nullptr, ACT_EFFECT_DONE, p->flight.dx, p->flight.dy);
}

// The codes every spell treats alike after its hit; false for any other code.
bool spell_after_hit(TaskMsg* msg) {
  Task* task = msg->target;
  switch (msg->code) {
    case ACT_EFFECT_DONE:
      kill_sender(msg);
      closing_wait(task);
      return true;
    case ACT_ROOM_EFFECT_DONE:
      kill_sender(msg);
      answer_parent(task);
      return true;
    default: return false;
  }
}

int spell_message(TaskMsg* msg) {
  Task* task = msg->target;
  if (spell_after_hit(msg)) return 0;
  if (msg->code == ACT_HIT && !spell_turned_back(task)) spell_strikes(task);
  if (msg->code == ACT_FLIGHT_OVER) answer_parent(task);
  return 0;
}

// The magic arrow is never turned back.
int magicarrow_message(TaskMsg* msg) {
  Task* task = msg->target;
  if (spell_after_hit(msg)) return 0;
  if (msg->code == ACT_HIT) spell_strikes(task);
  if (msg->code == ACT_FLIGHT_OVER) answer_parent(task);
  return 0;
}

// At the wall the spell opens the wall line beyond the last open cell it crossed.
int breakwall_message(TaskMsg* msg) {
  Task* task = msg->target;
  ActionParams* p = params(task);
  if (spell_after_hit(msg)) return 0;
  if (msg->code == ACT_HIT && !spell_turned_back(task)) spell_strikes(task);
  if (msg->code == ACT_FLIGHT_OVER) {
    const FlightState& f = p->flight;
    break_wall_line(f.x - f.dx, f.y - f.dy, f.dx, f.dy);
    answer_parent(task);
  }
  return 0;
}

// A fire burst of the given centre and ring effects where the missile's flight stands; the
// blast answers with ACT_BIGFIRE_DONE.
void burst_here(Task* task, const TaskType* centre, const TaskType* ring) {
  ActionParams* p = params(task);
  blast_start(task, p->flight.x, p->flight.y, p->actor, nullptr, centre, ring, fx_blast_fire);
}

// The burst's answer: the blast is done and the missile answers its action.
void burst_over(TaskMsg* msg) {
  kill_sender(msg);
  answer_parent(msg->target);
}

// The bursting fire ball explodes where it stops: on the unit it reaches, or on the wall cell.
int firebarn_message(TaskMsg* msg) {
  Task* task = msg->target;
  switch (msg->code) {
    case ACT_HIT:
      if (spell_turned_back(task)) break;
      [[fallthrough]];
    case ACT_FLIGHT_OVER:
      task_pause(task);
      burst_here(task, &tas_exe_eff_bigfire_center, &tas_exe_eff_bigfire_other);
      break;
    case ACT_BIGFIRE_DONE: burst_over(msg); break;
    default: break;
  }
  return 0;
}

// ---- thrown items and arrows --------------------------------------------------------------------

// A thrown item is used up by its hit; a grass that is not cursed makes itself known.
void throw_strikes(Task* task) {
  ActionParams* p = params(task);
  task_pause(task);
  // The item leaves the action before the effect, which may end the action as it answers.
  FloorObject* item = p->item;
  p->item = nullptr;
  if (item_category(item) == CAT_GRASS && !item->item->cursed) item_announce_identify(item);
  effect_apply(task, p->effect, p->actor, p->target, item, ACT_EFFECT_DONE, p->flight.dx, p->flight.dy);
  floor_object_free(item);
}

// The catcher takes the object into its bag; the action then closes as after a hit.
void throw_caught(Task* task) {
  ActionParams* p = params(task);
  task_pause(task);
  monster_take_item(p->target, p->item);
  p->item = nullptr;
  send_self(task, ACT_EFFECT_DONE);
}

void drop_item(ActionParams* p) {
  if (!p->item) return;
  item_drop(p->item, p->flight.x, p->flight.y, true);
  p->item = nullptr;
}

void free_item(ActionParams* p) {
  floor_object_free(p->item);
  p->item = nullptr;
}

// Every thrown object has left the action (dropped, caught or used up) by its answer; one still
// held is the action's to free when it is cut short.
int release_item(Task* task) {
  ActionParams* p = params(task);
  if (p) free_item(p);
  return 0;
}

int itemthrow_message(TaskMsg* msg) {
  Task* task = msg->target;
  ActionParams* p = params(task);
  if (spell_after_hit(msg)) return 0;
  switch (msg->code) {
    case ACT_FLIGHT_OVER:
      drop_item(p);
      answer_parent(task);
      break;
    case ACT_HIT: throw_strikes(task); break;
    case ACT_CAUGHT: throw_caught(task); break;
    default: break;
  }
  return 0;
}

// A piercing arrow strikes without stopping and is used up where its flight ends.
int kantu_message(TaskMsg* msg) {
  Task* task = msg->target;
  ActionParams* p = params(task);
  switch (msg->code) {
    case ACT_HIT:
      effect_apply(task, p->effect, p->actor, p->target, nullptr, ACT_EFFECT_DONE, p->flight.dx, p->flight.dy);
      break;
    case ACT_EFFECT_DONE: kill_sender(msg); break;
    case ACT_FLIGHT_OVER:
      free_item(p);
      answer_parent(task);
      break;
    default: break;
  }
  return 0;
}

void arrow_blast(Task* task) {
  burst_here(task, &tas_exe_eff_firearrow_center_arrow, &tas_exe_eff_firearrow_other_arrow);
}

// A fire arrow bursts where it stops, on a unit or not.
int firearrow_message(TaskMsg* msg) {
  Task* task = msg->target;
  ActionParams* p = params(task);
  if (spell_after_hit(msg)) return 0;
  switch (msg->code) {
    case ACT_FLIGHT_OVER:
    case ACT_HIT:
      task_pause(task);
      arrow_blast(task);
      free_item(p);
      break;
    case ACT_CAUGHT: throw_caught(task); break;
    case ACT_BIGFIRE_DONE: burst_over(msg); break;
    default: break;
  }
  return 0;
}

// A piercing fire arrow bursts on every unit it hits and once more where its flight ends; the
// action ends with the answer of a blast after the last one has started.
int firearrow_kantu_message(TaskMsg* msg) {
  Task* task = msg->target;
  ActionParams* p = params(task);
  switch (msg->code) {
    case ACT_HIT: arrow_blast(task); break;
    case ACT_FLIGHT_OVER:
      task_pause(task);
      p->final_blast = 1;
      arrow_blast(task);
      break;
    case ACT_BIGFIRE_DONE:
      kill_sender(msg);
      if (p->final_blast == 1) {
        free_item(p);
        answer_parent(task);
      }
      break;
    default: break;
  }
  return 0;
}

// ---- the bolt -----------------------------------------------------------------------------------

// The bolt strikes every unit between the actor and the first wall in its direction at once.
int thunder_init(Task* task) {
  ActionParams* p = params(task);
  Unit* a = p->actor;
  p->targets = plist_new();
  p->flag_b = 0;
  p->pending = 0;
  const Direction d = unit_facing(a);
  int x = a->x, y = a->y;
  for (;;) {
    x += d.dx;
    y += d.dy;
    if (is_wall(x, y) || (d.dx == 0 && d.dy == 0)) break;
    if (Unit* u = unit_at_cell(x, y, nullptr)) {
      plist_append(p->targets, u);
      p->pending += 1;
    }
  }
  fx_shatter(x, y);
  play_sound_effect(SE_THUNDER);
  fx_thunder_bolt(a->x, a->y, d.dx, d.dy, x, y);
  send_self(task, ACT_CONTINUE);
  return 0;
}

void thunder_finish_if_over(Task* task) {
  ActionParams* p = params(task);
  if (p->flag_b != 1 || p->pending != 0 || !p->targets) return;
  plist_free(p->targets);
  p->targets = nullptr;
  closing_wait(task);
}

int thunder_message(TaskMsg* msg) {
  Task* task = msg->target;
  ActionParams* p = params(task);
  switch (msg->code) {
    case ACT_CONTINUE: {
      const Direction d = unit_facing(p->actor);
      const int count = p->targets->count;
      for (int i = 0; i < count; i++) {
        Unit* u = static_cast<Unit*>(p->targets->items[i]);
        effect_apply(task, p->effect, p->actor, u, nullptr, ACT_EFFECT_DONE, d.dx, d.dy);
      }
      p->flag_b = 1;
      thunder_finish_if_over(task);
      break;
    }
    case ACT_EFFECT_DONE:
      kill_sender(msg);
      p->pending -= 1;
      thunder_finish_if_over(task);
      break;
    case ACT_ROOM_EFFECT_DONE:
      kill_sender(msg);
      answer_parent(task);
      break;
    default: break;
  }
  return 0;
}

// ---- fire pillars -------------------------------------------------------------------------------

int firetree_skill_init(Task* task) {
  const Unit* a = params(task)->actor;
  const Direction d = unit_facing(a);
  fire_pillar_add(a->x + d.dx, a->y + d.dy);
  play_sound_effect(SE_FIRE);
  answer_parent(task);
  return 0;
}

int firetree_hell_init(Task* task) {
  const Unit* a = params(task)->actor;
  // Near the map's edge the square reaches past it; those cells hold no floor anyway.
  for (int ox = -15; ox <= 15; ox++)
    for (int oy = -15; oy <= 15; oy++)
      if (map_inside(a->x + ox, a->y + oy)) fire_pillar_add(a->x + ox, a->y + oy);
  play_sound_effect(SE_FIRE);
  answer_parent(task);
  return 0;
}

// Five pillars in a row ahead of the actor, one every 5 frames.
constexpr int PILLAR_ROW = 5, PILLAR_DELAY = 5;

int firetree_init(Task* task) {
  params(task)->counter = 0;
  wait_start(task, PILLAR_DELAY, ACT_EFFECT_DONE);
  return 0;
}

int firetree_message(TaskMsg* msg) {
  if (msg->code != ACT_EFFECT_DONE) return 0;
  Task* task = msg->target;
  ActionParams* p = params(task);
  kill_sender(msg);
  p->counter += 1;
  const Direction d = unit_facing(p->actor);
  fire_pillar_add(p->actor->x + p->counter * d.dx, p->actor->y + p->counter * d.dy);
  play_sound_effect(SE_FIRE);
  if (p->counter < PILLAR_ROW)
    wait_start(task, PILLAR_DELAY, ACT_EFFECT_DONE);
  else
    answer_parent(task);
  return 0;
}

// ---- monster launchers --------------------------------------------------------------------------

// A launcher's child (the shot, the throw or the attack instead) ends the launcher with it.
int launcher_message(TaskMsg* msg) {
  if (msg->code != REPLY_TURN_SPENT) return 0;
  kill_sender(msg);
  answer_parent(msg->target);
  return 0;
}

struct ArrowShot {
  const TaskType* action;
  int kind;  // -1: a random one of the first five kinds
};

const ArrowShot arrow_shots[] = {
    {&tas_exe_act_randamarrow_enemy, -1},
    {&tas_exe_act_normalarrow_enemy, ITEM_BONE_ARROW},
    {&tas_exe_act_silverarrow_enemy, ITEM_SILVER_ARROW},
    {&tas_exe_act_statusarrow_enemy, ITEM_STATUS_ARROW},
    {&tas_exe_act_pentarrow_enemy, ITEM_PIERCING_ARROW},
    {&tas_exe_act_ironarrow_enemy, ITEM_IRON_ARROW},
    {&tas_exe_act_firearrow_enemy, ITEM_FIRE_ARROW},
};

// A carried object leaves the bag for the throw, marked seen so that it shows where it lands.
FloorObject* seen(FloorObject* item) {
  item->noticed = 1;
  return item;
}

int arrow_launcher_init(Task* task) {
  ActionParams* p = params(task);
  int kind = ITEM_ARROW_FIRST;
  for (const ArrowShot& s : arrow_shots)
    if (s.action == task->type) kind = s.kind;
  if (kind < 0) {
    int pick = random_between(0, 4);
    kind = ITEM_ARROW_FIRST + pick;
  }
  FloorObject* arrow = seen(item_create(kind));
  arrow->item->count = 1;
  action_start_arrow_shot(task, arrow, p->actor);
  return 0;
}

void throw_object(Task* task, FloorObject* item) {
  action_start_throw(task, seen(item), params(task)->actor, anim_first_image(item->picture));
}

// The HP-lowering or the MP-lowering grass.
int downgrass_init(Task* task) {
  int pick = random_between(0, 1);
  throw_object(task, item_create(ITEM_HP_DOWN_GRASS + pick));
  return 0;
}

PtrList* bag_of(const Unit* unit) { return unit->kind == UNIT_MONSTER ? unit->monster->bag : nullptr; }

bool bag_empty(const Unit* unit) {
  const PtrList* bag = bag_of(unit);
  return !bag || bag->count == 0;
}

// With nothing to throw the monster gets the cost of its special skill back.
void refund_special_skill(Unit* unit) {
  const MonsterRow* row = unit_row(unit);
  if (row && row->special_skill >= 0 && row->special_skill < SKILL_COUNT) unit->mp += rules_skill(row->special_skill).mp_cost;
  unit_clamp_stats(unit);
}

// Throws the last thing in the bag, or attacks instead when the bag is empty.
int gather_throw_init(Task* task) {
  Unit* a = params(task)->actor;
  if (!bag_empty(a)) {
    throw_object(task, static_cast<FloorObject*>(plist_pop(bag_of(a))));
    return 0;
  }
  refund_special_skill(a);
  action_start(task, a, &tas_exe_act_atnormal, &tas_exe_eff_normalat);
  return 0;
}

// Throws the last thing in the bag, or lunges to steal when there is nothing to throw.
int pick_throw_init(Task* task) {
  Unit* a = params(task)->actor;
  if (!bag_empty(a)) {
    throw_object(task, static_cast<FloorObject*>(plist_pop(bag_of(a))));
    return 0;
  }
  action_start(task, a, &tas_exe_act_skill_front, &tas_exe_eff_pickitem);
  return 0;
}

// ---- the aimed throw ----------------------------------------------------------------------------

constexpr int ARC_FRAMES = 32;

// The eight directions clockwise from up-left.
const Direction clockwise[8] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};

int clockwise_index(Direction d) {
  for (int i = 0; i < 8; i++)
    if (clockwise[i].dx == d.dx && clockwise[i].dy == d.dy) return i;
  return 0;
}

double angle_of(int dx, int dy, bool wrap) {
  double a = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
  if (wrap && a < 0) a += 6.283184;
  return a;
}

bool aim_candidate(const Unit* p, const Unit* u) {
  if (u == p) return false;
  const int row = unit_row_index(u);
  if (row == MONSTER_SHOPKEEPER && !shop_state.shopkeeper_hostile) return false;
  if (row == MONSTER_SHOP_SISTER && !shop_state.shop_sister_hostile) return false;
  if (row == MONSTER_BOMB || row == MONSTER_SEALING_STONE) return false;
  if (unit_has(u, ABIL_CHARM) || unit_has(u, ABIL_REVIVED)) return false;
  const int reach = 8 + p->abilities[ABIL_RANGE_UP];
  return std::abs(u->x - p->x) <= reach && std::abs(u->y - p->y) <= reach;
}

// The nearest monster in the quarter circle the player faces (the first found wins a tie).
Unit* aimed_target(const Unit* p) {
  const int i = clockwise_index(unit_facing(p));
  const Direction lo = clockwise[(i + 7) % 8], hi = clockwise[(i + 1) % 8];
  const bool wrap = i == 0 || i == 7;
  const double from = angle_of(lo.dx, lo.dy, wrap), to = angle_of(hi.dx, hi.dy, wrap);
  Unit* best = nullptr;
  int best_distance = 0;
  for (int k = 0; k < unit_list->count; k++) {
    Unit* u = static_cast<Unit*>(unit_list->items[k]);
    if (!aim_candidate(p, u)) continue;
    const double a = angle_of(u->x - p->x, u->y - p->y, wrap);
    if (a < from || a > to) continue;
    const int distance = unit_distance(p, u);
    if (!best || distance < best_distance) {
      best = u;
      best_distance = distance;
    }
  }
  return best;
}

int gather_throw_all_init(Task* task) {
  ActionParams* p = params(task);
  Unit* a = p->actor;
  if (a->kind == UNIT_PLAYER) {
    task_pause(task);
    p->target = aimed_target(a);
    const Direction d = unit_facing(a);
    p->aim_x = p->target ? p->target->x : a->x + 2 * d.dx;
    p->aim_y = p->target ? p->target->y : a->y + 2 * d.dy;
    p->counter = 0;
    const int32_t mode = ITEM_LIST_THROW;
    task_create(task, &tas_ctr_itemselect, TASK_RUNNING, &mode, sizeof mode);
    return 0;
  }
  if (!bag_empty(a)) {
    p->target = a->target;
    if (!p->target) {
      answer_parent(task);
      return 0;
    }
    p->aim_x = p->target->x;
    p->aim_y = p->target->y;
    p->counter = 0;
    p->item = seen(static_cast<FloorObject*>(plist_pop(bag_of(a))));
    play_sound_effect(SE_WHOOSH);
    return 0;
  }
  task_pause(task);
  refund_special_skill(a);
  action_start(task, a, &tas_exe_act_atnormal, &tas_exe_eff_normalat);
  return 0;
}

// The player's choice from the list: the throw goes on with the item out of the inventory.
void aimed_item_chosen(Task* task, FloorObject* item) {
  ActionParams* p = params(task);
  if (help_line_on == 1) mes_clear();
  if (item->item->equipped) {
    if (rules_version >= 3 && item->item->cursed) {
      play_sound_effect(SE_BAD);
      mes_add("呪われていて装備を外す事ができない。");
      answer_parent(task);
      return;
    }
    // Older rules throw an equipped item as it is, still marked equipped.
    if (rules_version >= 3) {
      item->item->equipped = 0;
      player_equip_abilities();
    }
  }
  p->item = item;
  plist_remove(inventory, item);
  task_resume(task);
}

// The object lands: on the target (one throw in ten misses it) or on the aimed cell.
void aimed_lands(Task* task) {
  ActionParams* p = params(task);
  task_pause(task);
  // The item leaves the action before anything may answer and end it.
  FloorObject* item = p->item;
  p->item = nullptr;
  if (!p->target) {
    item_drop(item, p->aim_x, p->aim_y, true);
    answer_parent(task);
    return;
  }
  int roll = random_between(0, 9);
  if (roll == 0) {
    fx_damage_number(p->target->x, p->target->y, DAMAGE_MISS);
    item_drop(item, p->target->x, p->target->y, true);
    answer_parent(task);
    return;
  }
  if (item_category(item) == CAT_GRASS && !item->item->cursed) item_announce_identify(item);
  const TaskType* effect = item->item->cursed ? &tas_exe_eff_throwitem : item->item->kind_row->use_effect;
  effect_apply(task, effect, p->actor, p->target, nullptr, ACT_EFFECT_DONE, 0, 0);
  floor_object_free(item);
}

// The object's arc from the thrower to the aimed cell, drawn directly, 32 frames whatever the view.
int gather_throw_all_frame(Task* task) {
  ActionParams* p = params(task);
  if (!p->item) return 0;
  if (p->counter >= ARC_FRAMES) {
    aimed_lands(task);
    return 0;
  }
  const Unit* a = p->actor;
  const int px = player_unit ? player_unit->x : a->x, py = player_unit ? player_unit->y : a->y;
  int sx, sy;
  view_camera_slide(&sx, &sy);
  const int c = p->counter;
  const int x = (a->x - px) * VIEW_CELL + c * ((p->aim_x - a->x) * VIEW_CELL / ARC_FRAMES) - sx + 288;
  const int y = (a->y - py) * VIEW_CELL + c * ((p->aim_y - a->y) * VIEW_CELL / ARC_FRAMES) + (c - 16) * (c - 16) / 4 -
                sy + 144;
  fx_image_once(x, y, anim_first_image(p->item->picture));
  p->counter += frame_step;
  return 0;
}

int gather_throw_all_message(TaskMsg* msg) {
  Task* task = msg->target;
  switch (msg->code) {
    case MENU_ITEM_CHOSEN: {
      FloorObject* item = nullptr;
      if (msg->data) std::memcpy(&item, msg->data, sizeof item);
      kill_sender(msg);
      if (item) {
        aimed_item_chosen(task, item);
      } else {
        answer_parent(task);
      }
      break;
    }
    case MENU_ITEM_NONE:
      kill_sender(msg);
      play_sound_effect(SE_BAD);
      mes_add("投げるアイテムがない。");
      answer_parent(task);
      break;
    case ACT_EFFECT_DONE:
    case REPLY_TURN_SPENT:
      kill_sender(msg);
      answer_parent(task);
      break;
    default: break;  // the list's cancel: the player must choose
  }
  return 0;
}

}  // namespace

const TaskType tas_exe_act_magicarrow = {0, magicarrow_init, range_frame, nullptr, magicarrow_message,
                                         "tas_exe_act_magicarrow"};
const TaskType tas_exe_act_putifire = {0, short_spell_init, range_frame, nullptr, spell_message, "tas_exe_act_putifire"};
const TaskType tas_exe_act_megafire = {0, short_spell_init, range_frame, nullptr, spell_message, "tas_exe_act_megafire"};
const TaskType tas_exe_act_fireball1 = {0, spell_init, walls_frame, nullptr, spell_message, "tas_exe_act_fireball1"};
const TaskType tas_exe_act_fireball2 = {0, spell_init, walls_frame, nullptr, spell_message, "tas_exe_act_fireball2"};
const TaskType tas_exe_act_fireball3 = {0, spell_init, walls_frame, nullptr, spell_message, "tas_exe_act_fireball3"};
const TaskType tas_exe_act_darkfire = {0, spell_init, walls_frame, nullptr, spell_message, "tas_exe_act_darkfire"};
const TaskType tas_exe_act_spell = {0, spell_init, walls_frame, nullptr, spell_message, "tas_exe_act_spell"};
const TaskType tas_exe_act_firebarn = {0, spell_init, walls_frame, nullptr, firebarn_message, "tas_exe_act_firebarn"};
const TaskType tas_exe_act_breakwallspell = {0, spell_init, walls_frame, nullptr, breakwall_message,
                                             "tas_exe_act_breakwallspell"};
const TaskType tas_exe_act_itemthrow = {0, throw_init, throw_frame, release_item, itemthrow_message, "tas_exe_act_itemthrow"};
const TaskType tas_exe_act_itemfukitobasi = {0, blown_item_init, throw_frame, release_item, itemthrow_message,
                                             "tas_exe_act_itemfukitobasi"};
const TaskType tas_exe_act_kantu_itemthrow = {0, throw_init, piercing_frame, release_item, kantu_message,
                                              "tas_exe_act_kantu_itemthrow"};
const TaskType tas_exe_act_firearrow_itemthrow = {0, throw_init, throw_frame, release_item, firearrow_message,
                                                  "tas_exe_act_firearrow_itemthrow"};
const TaskType tas_exe_act_firearrow_kantu_itemthrow = {0, throw_init, piercing_frame, release_item,
                                                        firearrow_kantu_message, "tas_exe_act_firearrow_kantu_itemthrow"};
const TaskType tas_exe_act_randamarrow_enemy = {0, arrow_launcher_init, nullptr, nullptr, launcher_message,
                                                "tas_exe_act_randamarrow_enemy"};
const TaskType tas_exe_act_normalarrow_enemy = {0, arrow_launcher_init, nullptr, nullptr, launcher_message,
                                                "tas_exe_act_normalarrow_enemy"};
const TaskType tas_exe_act_silverarrow_enemy = {0, arrow_launcher_init, nullptr, nullptr, launcher_message,
                                                "tas_exe_act_silverarrow_enemy"};
const TaskType tas_exe_act_statusarrow_enemy = {0, arrow_launcher_init, nullptr, nullptr, launcher_message,
                                                "tas_exe_act_statusarrow_enemy"};
const TaskType tas_exe_act_pentarrow_enemy = {0, arrow_launcher_init, nullptr, nullptr, launcher_message,
                                              "tas_exe_act_pentarrow_enemy"};
const TaskType tas_exe_act_ironarrow_enemy = {0, arrow_launcher_init, nullptr, nullptr, launcher_message,
                                              "tas_exe_act_ironarrow_enemy"};
const TaskType tas_exe_act_firearrow_enemy = {0, arrow_launcher_init, nullptr, nullptr, launcher_message,
                                              "tas_exe_act_firearrow_enemy"};
const TaskType tas_exe_act_gather_throw_enemy = {0, gather_throw_init, nullptr, nullptr, launcher_message,
                                                 "tas_exe_act_gather_throw_enemy"};
const TaskType tas_exe_act_pick_throw_enemy = {0, pick_throw_init, nullptr, nullptr, launcher_message,
                                               "tas_exe_act_pick_throw_enemy"};
const TaskType tas_exe_act_downgrass_enemy = {0, downgrass_init, nullptr, nullptr, launcher_message,
                                              "tas_exe_act_downgrass_enemy"};
const TaskType tas_exe_act_gather_throw_all_enemy = {0, gather_throw_all_init, gather_throw_all_frame, release_item,
                                                     gather_throw_all_message, "tas_exe_act_gather_throw_all_enemy"};
const TaskType tas_exe_act_thunder = {0, thunder_init, nullptr, action_free_targets, thunder_message,
                                      "tas_exe_act_thunder"};
const TaskType tas_exe_act_firetree = {0, firetree_init, nullptr, nullptr, firetree_message, "tas_exe_act_firetree"};
const TaskType tas_exe_act_firetree_skill = {0, firetree_skill_init, nullptr, nullptr, nullptr,
                                             "tas_exe_act_firetree_skill"};
const TaskType tas_exe_act_firetree_hell_skill = {0, firetree_hell_init, nullptr, nullptr, nullptr,
                                                  "tas_exe_act_firetree_hell_skill"};
