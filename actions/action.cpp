/*
 * Starts the tasks that carry out a unit's deeds and decides what a hit does before its effect
 * exists. The starters fill a zeroed ActionParams, with thrown and shot items adding their effect,
 * picture and range, and hand it to task_create under the caller's parent. When such an action
 * reaches a unit, effect_apply picks the unit that really takes the hit, then either creates the
 * effect task or answers the parent at once. The view functions measure a cell against the
 * player's room or surroundings to shorten waits nobody would watch.
 */
#include "actions/action.h"

#include "core/random.h"
#include "core/task_types.h"
#include "data/item_table.h"
#include "data/monster_table.h"
#include "data/picture_ids.h"
#include "dungeon/conditions.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/shop.h"
#include "dungeon/turn_phases.h"
#include "dungeon/units.h"
#include "files/settings.h"

// Matched by address, so an effect missing from this list is swallowed by a light wall; the order
// of the entries has no bearing.
const TaskType* const barrier_exempt_effects[] = {
    &tas_exe_eff_bigfire,
    &tas_exe_eff_darkbigfire,
    &tas_exe_eff_bomb,
    &task_exe_eff_kyouka_object,
    &task_exe_eff_zousyoku_object,
    &task_exe_eff_pan_object,
    &task_exe_eff_hakai_object,
    &task_exe_eff_sikibetu_object,
    &task_exe_eff_curse_object,
    &task_exe_eff_smell_object,
    &task_exe_eff_allkaijyu_object,
    &task_exe_eff_kaijyu_object,
    &task_exe_eff_composition_sc_object,
    &task_exe_eff_trap_sc_object,
    &tas_exe_eff_sandantobi,
    &tas_exe_eff_senpuku,
    &tas_exe_eff_breakwall,
    &tas_exe_eff_kaijyu_skill,
    &tas_exe_eff_double_cast,
    &tas_exe_eff_itembreak_skill,
    &tas_exe_eff_monsterhouse_sc,
    &tas_exe_eff_uniqcome_sc,
    &tas_exe_eff_kyomupower,
    &tas_exe_eff_itemcomposition,
    &tas_exe_eff_tousi,
    &tas_exe_eff_syoukan_sc,
    &tas_exe_eff_monster_sc,
    &tas_exe_eff_firetree_sc,
    &tas_exe_eff_doll_sc,
    &tas_exe_eff_itemcollect,
    &tas_exe_eff_monstercollect,
    &tas_exe_eff_rimocon,
    &tas_exe_eff_linebombset,
    &tas_exe_eff_bombset,
    &tas_exe_eff_doll_sk,
    &tas_exe_eff_callfriend,
    &tas_exe_eff_egg_throw,
    &tas_exe_eff_boss,
    &tas_exe_eff_bomb_one_throw,
    &tas_exe_eff_star_throw,
    &tas_exe_eff_conf_poison_throw,
    &tas_exe_eff_sleep_poison_throw,
    &tas_exe_eff_extraction_from_meet,
    &tas_exe_eff_extraction_from_scroll,
    &tas_exe_eff_extraction_from_staff,
    &tas_exe_eff_extraction_from_equip,
    &tas_exe_eff_pouring_staff,
    &tas_exe_eff_makearrow_from_meet,
    &tas_exe_eff_makearrow_from_meet_sp,
    &tas_exe_eff_makearrow_from_equip,
    &tas_exe_eff_makearrow_from_equip_sp,
    &tas_exe_eff_sosei1,
    &tas_exe_eff_sosei2,  // the three revival strengths are one effect under one name
    &tas_exe_eff_sosei3,
    &tas_exe_eff_objectbomb,
};
// The header declares the array without a bound, so other files cannot take its size themselves
// and need this count.
const int barrier_exempt_count = sizeof barrier_exempt_effects / sizeof barrier_exempt_effects[0];

namespace {

bool barrier_exempt(const TaskType* effect) {
  for (int i = 0; i < barrier_exempt_count; i++)
    if (barrier_exempt_effects[i] == effect) return true;
  return false;
}

// With no unit the row is -1, so the dragon tests below fail instead of reading through null.
int monster_row_of(const Unit* unit) { return unit ? unit_row_index(unit) : -1; }

// The first monster of the row in acting order, or none.
Unit* first_of_row(int row) {
  for (int i = 0; i < unit_list->count; i++) {
    Unit* unit = static_cast<Unit*>(unit_list->items[i]);
    if (unit->kind == UNIT_MONSTER && unit_row_index(unit) == row) return unit;
  }
  return nullptr;
}

Task* start_action(Task* parent, const TaskType* type, const ActionParams& block) {
  return task_create(parent, type, TASK_RUNNING, &block, sizeof block);
}

// The player's room widened by `margin` cells, or the square of that half-width around the
// player in a corridor (bounds included).
bool in_player_box(int x, int y, int room_margin, int corridor_margin) {
  const Unit* p = player_unit;
  if (!p) return true;
  // In a corridor with margin 2 and the player at (10, 10) the box runs from 8 to 12 both ways. In
  // a room this square is replaced, not merged: a room spanning x 4 to 9 with margin 1 gives 3 to
  // 10. Without a player each cell counts as inside, so waits keep their full length.
  int x1 = p->x - corridor_margin, y1 = p->y - corridor_margin;
  int x2 = p->x + corridor_margin, y2 = p->y + corridor_margin;
  int r = room_at(p->x, p->y);
  if (r >= 0) {
    x1 = rooms[r].x1 - room_margin;
    y1 = rooms[r].y1 - room_margin;
    x2 = rooms[r].x2 + room_margin;
    y2 = rooms[r].y2 + room_margin;
  }
  return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

}  // namespace

int action_free_targets(Task* task) {
  ActionParams* p = work_as<ActionParams>(task);
  if (p && p->targets) {
    plist_free(p->targets);
    // Cleared so that a second call finds nothing left to free.
    p->targets = nullptr;
  }
  return 0;
}

// The effect may be none for actions that choose their own, such as the bomb ring, which starts
// bombs.
Task* action_start(Task* parent, Unit* actor, const TaskType* action, const TaskType* effect) {
  ActionParams block{};
  block.actor = actor;
  block.effect = effect;
  return start_action(parent, action, block);
}

Task* action_start_throw(Task* parent, FloorObject* item, Unit* thrower, int picture) {
  ActionParams block{};
  block.actor = thrower;
  // A cursed item loses the use effect of its kind and lands with the common throw effect instead.
  block.effect = item->item->cursed ? &tas_exe_eff_throwitem : item->item->kind_row->use_effect;
  block.flight.picture = picture;
  block.item = item;
  // A thrower whose range ability is 2 reaches 8 + 2 = 10 cells.
  block.range = 8 + thrower->abilities[ABIL_RANGE_UP];
  return start_action(parent, &tas_exe_act_itemthrow, block);
}

const TaskType* arrow_shot_type(int kind, bool pierces) {
  switch (kind) {
    case ITEM_BONE_ARROW:
    case ITEM_SILVER_ARROW:
    case ITEM_STATUS_ARROW:
    case ITEM_IRON_ARROW: return pierces ? &tas_exe_act_kantu_itemthrow : &tas_exe_act_itemthrow;
    // Piercing arrows go through units whatever the bow; for the other kinds the shooter's ability
    // decides.
    case ITEM_PIERCING_ARROW: return &tas_exe_act_kantu_itemthrow;
    case ITEM_FIRE_ARROW: return pierces ? &tas_exe_act_firearrow_kantu_itemthrow : &tas_exe_act_firearrow_itemthrow;
    default: return nullptr;
  }
}

Task* action_start_arrow_shot(Task* parent, FloorObject* arrow, Unit* shooter) {
  const TaskType* type = arrow_shot_type(item_kind(arrow), shooter->abilities[ABIL_STRONG_BOW] != 0);
  // Leaves before any task exists, so for an item that is no arrow the parent gets no answer and
  // must act on the null.
  if (!type) return nullptr;
  const Direction d = unit_facing(shooter);
  ActionParams block{};
  block.actor = shooter;
  block.effect = arrow->item->kind_row->use_effect;
  // The arrow pictures follow one another by direction number, so the facing is added to the first
  // one.
  block.flight.picture = IMAGE_FLYING_ARROW + delta_to_dir(d.dx, d.dy);
  block.item = arrow;
  block.range = 8 + shooter->abilities[ABIL_RANGE_UP];
  block.final_blast = 0;
  return start_action(parent, type, block);
}

// Returns null when the hit ends here. The done code then reaches the parent with no sender,
// before this function returns, so callers must count the hit beforehand and test the sender
// before killing it.
Task* effect_apply(Task* parent, const TaskType* effect, Unit* user, Unit* target, FloorObject* item,
                   int done_code, int dx, int dy) {
  // A blow at a dragon's limb lands on its core.
  int row = monster_row_of(target);
  if (row == MONSTER_ICE_DRAGON + 1 || row == MONSTER_ICE_DRAGON + 2) {
    // With no core on the unit list the limb itself takes the hit.
    if (Unit* core = first_of_row(MONSTER_ICE_DRAGON)) target = core;
  }
  // Read again because the target may have just become the ice dragon's core.
  row = monster_row_of(target);
  if (row == MONSTER_FIRE_DRAGON + 1 || row == MONSTER_FIRE_DRAGON + 2) {
    if (Unit* core = first_of_row(MONSTER_FIRE_DRAGON)) target = core;
  }
  // Tested after the switch to the core, whose state is the one that counts. The answer is still
  // sent, or a parent counting its targets would wait forever.
  if (target->defeated) {
    task_send(nullptr, parent, done_code, nullptr, 0);
    return nullptr;
  }
  const bool exempt = barrier_exempt(effect);
  monster_wake(target);
  if (effect != &tas_exe_eff_normalat) player_remember_mimic(user, target);
  // Stands before the light wall test, so a hit the wall absorbs still angers the shopkeepers and
  // ends a charm.
  if (user && user->kind == UNIT_PLAYER && target->kind == UNIT_MONSTER) {
    row = unit_row_index(target);
    if (row == MONSTER_SHOPKEEPER) shop_state.shopkeeper_hostile = 1;
    if (row == MONSTER_SHOP_SISTER) shop_state.shop_sister_hostile = 1;
    // A charmed ally the player strikes turns back into an enemy.
    if (target->abilities[ABIL_CHARM] != 0) target->abilities[ABIL_CHARM] = 0;
  }
  // The wall takes the hit and no effect is created; exempt effects go on below without touching
  // the wall.
  if (target->abilities[ABIL_LIGHT_WALL] != 0 && !exempt) {
    unit_light_wall_hit(target);
    task_send(nullptr, parent, done_code, nullptr, 0);
    return nullptr;
  }
  EffectParams block{};
  block.user = user;
  block.target = target;
  block.item = item;
  block.dx = dx;
  block.dy = dy;
  block.done_code = done_code;
  return task_create(parent, effect, TASK_RUNNING, &block, sizeof block);
}

int view_wait_frames(int n, const Unit* unit, int x, int y) {
  if (unit) {
    x = unit->x;
    y = unit->y;
  }
  // Out of view the wait is 1 frame rather than 0, so the waiting task still gets its code through
  // the same steps. A wait of 10 frames thus becomes 1.
  return in_player_box(x, y, 2, 2) ? n : 1;
}

bool in_near_box(int x, int y) { return in_player_box(x, y, 1, 1); }

bool unit_is_dragon_part(const Unit* unit) {
  int row = monster_row_of(unit);
  // The cores themselves are not limbs and give false, as does no unit.
  return row == MONSTER_ICE_DRAGON + 1 || row == MONSTER_ICE_DRAGON + 2 || row == MONSTER_FIRE_DRAGON + 1 || row == MONSTER_FIRE_DRAGON + 2;
}
