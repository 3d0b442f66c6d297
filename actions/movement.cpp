// Effects that move a unit over several frames (the warps, the knock-back family, the three hops
// and the dive), the wall breaker and the two ice hits. The frame-driven ones answer their done
// code only when the movement is over, with the unit's drawing offsets back at 0.
#include <cstdlib>

#include "actions/action.h"
#include "actions/formulas.h"
#include "actions/missiles.h"
#include "core/memory.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/task_types.h"
#include "dungeon/conditions.h"
#include "dungeon/experience.h"
#include "dungeon/hero_monologue.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/step_slide.h"
#include "dungeon/units.h"
#include "files/settings.h"
#include "screen/fx.h"

namespace {


bool is_wall(int x, int y) {
  const int t = map_terrain(x, y);
  return t == TERRAIN_WALL || t == TERRAIN_WALL_FACE;
}

void answer(Task* task) {
  const EffectParams* p = work_as<EffectParams>(task);
  task_send(task, task->parent, p->done_code, nullptr, 0);
}

// Replaces the plain effect block by the extended one, keeping the shared fields.
template <typename T>
T* extend_block(Task* task) {
  T* block = static_cast<T*>(mem_alloc_zeroed(1, sizeof(T)));
  block->base = *work_as<EffectParams>(task);
  std::free(task->work);
  task->work = block;
  return block;
}

// ---- warps ------------------------------------------------------------------------------------

struct WarpParams {
  EffectParams base;
  int32_t frame;  // frames since the rise began, whatever frame_step is
};

int warp_init(Task* task) {
  WarpParams* w = extend_block<WarpParams>(task);
  Unit* t = w->base.target;
  w->frame = 0;
  t->offset_dx = 0;
  t->offset_dy = -1;
  t->offset_dist = 0;
  play_sound_effect(SE_WARP);
  return 0;
}

// The target rises for 17 frames (a heavy one bobs up and back down and stays), then `land`
// puts it down somewhere else.
int warp_frame(Task* task, void (*land)(Unit*)) {
  WarpParams* w = work_as<WarpParams>(task);
  Unit* t = w->base.target;
  if (w->frame <= 16) {
    t->offset_dist += unit_has(t, ABIL_NO_WARP) ? (8 - w->frame) * 2 : w->frame + 16;
    w->frame += 1;
    return 0;
  }
  if (w->frame > 17) return 0;  // answered; the parent ends the effect
  w->frame += 1;
  if (unit_has(t, ABIL_NO_WARP))
    play_sound_effect(SE_THUD);
  else
    land(t);
  t->offset_dist = 0;
  answer(task);
  return 0;
}

void random_cell_of_room(int room, int* x, int* y) {
  *x = random_between(rooms[room].x1, rooms[room].x2);
  *y = random_between(rooms[room].y1, rooms[room].y2);
}

void land_anywhere(Unit* t) { unit_random_warp(t); }

void land_by_stairs(Unit* t) {
  const FloorObject* stairs = nullptr;
  for (int i = 0; i < floor_objects->count && !stairs; i++) {
    const FloorObject* object = static_cast<const FloorObject*>(floor_objects->items[i]);
    if (object->class_ != OBJECT_ITEM) continue;
    const int kind = item_kind(object);
    if (kind == ITEM_STAIRS_UP || kind == ITEM_STAIRS) stairs = object;
  }
  if (!stairs) {
    unit_place_near(t, t->x, t->y);
    return;
  }
  int x = stairs->x, y = stairs->y;
  const int room = room_at(x, y);
  if (room >= 0) random_cell_of_room(room, &x, &y);
  unit_place_near(t, x, y);
}

void land_nearby(Unit* t) {
  int x, y;
  const int room = room_at(t->x, t->y);
  if (room >= 0) {
    random_cell_of_room(room, &x, &y);
  } else {
    x = random_between(t->x - 1, t->x + 1);
    y = random_between(t->y - 1, t->y + 1);
  }
  unit_place_near(t, x, y);
}

// Warps again while the target lands in the room it left; from a corridor one warp does.
void land_far(Unit* t) {
  const int start = room_at(t->x, t->y);
  for (int tries = 0; tries < 102; tries++) {
    unit_random_warp(t);
    if (room_at(t->x, t->y) != start) break;
  }
}

int warp_any_frame(Task* task) { return warp_frame(task, land_anywhere); }
int warp_stairs_frame(Task* task) { return warp_frame(task, land_by_stairs); }
int warp_short_frame(Task* task) { return warp_frame(task, land_nearby); }
int warp_long_frame(Task* task) { return warp_frame(task, land_far); }

// ---- knock-back, hops and dive ----------------------------------------------------------------

struct MoveParams {
  EffectParams base;
  int32_t dest_x, dest_y;
  int32_t step_dx, step_dy;
  int32_t state;  // hops and dive: the phase of the movement
  uint8_t fatal_water;
  uint8_t over;   // the done code was sent
  int32_t hops_left;
  int32_t total;  // hops: frame steps of the current hop
};

MoveParams* start_move(Task* task, int step_dx, int step_dy) {
  MoveParams* m = extend_block<MoveParams>(task);
  m->dest_x = m->base.target->x;
  m->dest_y = m->base.target->y;
  m->step_dx = step_dx;
  m->step_dy = step_dy;
  return m;
}

void finish_move(Task* task) {
  work_as<MoveParams>(task)->over = 1;
  answer(task);
}

// Where a knock-back ends: up to 8 cells along the step, stopped by a wall the target cannot
// pass and by another unit. Water stops only a fire creature, which drowns there.
void knockback_plan(MoveParams* m) {
  Unit* t = m->base.target;
  unit_start_slide(t, m->step_dx, m->step_dy);
  for (int i = 0; i < 8; i++) {
    if (unit_has(t, ABIL_NO_WARP)) return;
    const int nx = m->dest_x + m->step_dx, ny = m->dest_y + m->step_dy;
    if (!map_inside(nx, ny)) return;
    if (is_wall(nx, ny) && !unit_can_enter(t, nx, ny)) return;
    if (unit_at_cell(nx, ny, t)) return;
    m->dest_x = nx;
    m->dest_y = ny;
    const int terrain = map_terrain(nx, ny);
    if (unit_has(t, ABIL_FIRE_ATTRIBUTE) && (terrain == TERRAIN_WATER || terrain == TERRAIN_WATER_EDGE)) {
      m->fatal_water = 1;
      return;
    }
  }
}

int hikiyose_init(Task* task) {
  MoveParams* m = start_move(task, -work_as<EffectParams>(task)->dx, -work_as<EffectParams>(task)->dy);
  report_enemy_hit(task, m->base.user, m->base.target);
  knockback_plan(m);
  return 0;
}

int fukitobasi_init(Task* task) {
  MoveParams* m = start_move(task, work_as<EffectParams>(task)->dx, work_as<EffectParams>(task)->dy);
  report_enemy_hit(task, m->base.user, m->base.target);
  knockback_plan(m);
  return 0;
}

// A blow first; a target that survives it is then knocked away.
int tukitobasi_init(Task* task) {
  MoveParams* m = start_move(task, work_as<EffectParams>(task)->dx, work_as<EffectParams>(task)->dy);
  Unit* u = m->base.user;
  Unit* t = m->base.target;
  const int damage = skill_damage(u, t, DAMAGE_MELEE);
  directed_hit_spray(&m->base);
  play_sound_effect(SE_NORMAL_ATTACK);
  unit_apply_damage(u, t, damage, false, false);
  report_enemy_hit(task, u, t);
  if (t->defeated)
    finish_move(task);
  else
    knockback_plan(m);
  return 0;
}

int knockback_frame(Task* task) {
  MoveParams* m = work_as<MoveParams>(task);
  if (m->over) return 0;
  Unit* t = m->base.target;
  if (t->x == m->dest_x && t->y == m->dest_y) {
    if (m->fatal_water) {
      play_sound_effect(SE_THUNDER);
      unit_defeat(t);
      fx_unit_fade(t);
    } else {
      play_sound_effect(SE_THUD);
    }
    unit_place_near(t, t->x, t->y);
    finish_move(task);
    return 0;
  }
  int32_t* counter = unit_slide_counter(t);
  *counter += 16 * frame_step;
  if (*counter >= 64) {
    *counter = 0;
    t->x += m->step_dx;
    t->y += m->step_dy;
  }
  fx_slide_dust(t->x, t->y, *counter, m->step_dx, m->step_dy);
  return 0;
}

// Moves the target one frame's worth toward the destination along the camera slide.
void glide_toward(MoveParams* m) {
  Unit* t = m->base.target;
  if (t->x == m->dest_x && t->y == m->dest_y) return;
  step_counter += 4 * frame_step;
  if (step_counter >= 64) {
    step_counter = 0;
    t->x += m->step_dx;
    t->y += m->step_dy;
  }
}

// An open landing cell: nobody stands there and the target may step onto it.
bool free_landing(const Unit* t, int x, int y) { return !unit_at_cell(x, y, t) && unit_can_enter(t, x, y); }

int sandantobi_init(Task* task) {
  MoveParams* m = start_move(task, work_as<EffectParams>(task)->dx, work_as<EffectParams>(task)->dy);
  m->hops_left = 3;
  m->total = 0;
  m->state = 0;
  return 0;
}

// Three hops of up to two cells each; a hop clears a unit or water in between but not a wall.
int sandantobi_frame(Task* task) {
  MoveParams* m = work_as<MoveParams>(task);
  if (m->over) return 0;
  Unit* t = m->base.target;
  if (m->state == 0) {
    m->total = 0;
    t->offset_dx = 0;
    t->offset_dy = -1;
    t->offset_dist = 0;
    step_offset_x = -m->step_dx;
    step_offset_y = -m->step_dy;
    step_counter = 0;
    hero_monologue(14 + m->hops_left, nullptr);
    if (m->hops_left == 0) {
      unit_grid_put(t);
      finish_move(task);
      return 0;
    }
    m->hops_left -= 1;
    const int x1 = t->x + m->step_dx, y1 = t->y + m->step_dy;
    const int x2 = x1 + m->step_dx, y2 = y1 + m->step_dy;
    if (free_landing(t, x2, y2) && !is_wall(x1, y1)) {
      m->dest_x = x2;
      m->dest_y = y2;
    } else if (free_landing(t, x1, y1)) {
      m->dest_x = x1;
      m->dest_y = y1;
    } else {
      m->dest_x = t->x;
      m->dest_y = t->y;
    }
    m->state = 1;
    return 0;
  }
  m->total += frame_step;
  glide_toward(m);
  const int rise = m->total - 16;
  t->offset_dist = (256 - rise * rise) / 4;  // an arc peaking at one cell
  if (m->total >= 32) m->state = 0;
  return 0;
}

int senpuku_init(Task* task) {
  MoveParams* m = start_move(task, work_as<EffectParams>(task)->dx, work_as<EffectParams>(task)->dy);
  Unit* t = m->base.target;
  m->state = 0;
  t->offset_dx = 0;
  t->offset_dy = 1;
  t->offset_dist = 0;
  step_offset_x = -m->step_dx;
  step_offset_y = -m->step_dy;
  step_counter = 0;
  if (player_unit) player_unit->sunk = 1;
  const int x1 = t->x + m->step_dx, y1 = t->y + m->step_dy;
  const int x2 = x1 + m->step_dx, y2 = y1 + m->step_dy;
  if (free_landing(t, x2, y2)) {
    m->dest_x = x2;
    m->dest_y = y2;
  } else if (free_landing(t, x1, y1)) {
    m->dest_x = x1;
    m->dest_y = y1;
  }
  return 0;
}

// Sinks under the floor, moves up to two cells whatever lies between, and comes up again.
int senpuku_frame(Task* task) {
  MoveParams* m = work_as<MoveParams>(task);
  if (m->over) return 0;
  Unit* t = m->base.target;
  switch (m->state) {
    case 0:
      t->offset_dist += 6 * frame_step;
      if (t->offset_dist >= 96) m->state = 1;
      break;
    case 1:
      if (t->x == m->dest_x && t->y == m->dest_y)
        m->state = 2;
      else
        glide_toward(m);
      break;
    default:
      t->offset_dist -= 6 * frame_step;
      if (t->offset_dist > 0) break;
      unit_grid_put(t);
      if (player_unit) player_unit->sunk = 0;
      t->offset_dist = 0;
      finish_move(task);
      break;
  }
  return 0;
}

// ---- the wall breaker and the ice hits --------------------------------------------------------

int breakwall_init(Task* task) {
  const EffectParams* p = work_as<EffectParams>(task);
  break_wall_line(p->target->x, p->target->y, p->dx, p->dy);
  answer(task);
  return 0;
}

int ice_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* u = p->user;
  Unit* t = p->target;
  play_sound_effect(SE_REFLECT);
  fx_ice_flash(t->x, t->y);
  fx_shatter(t->x, t->y);
  const int damage =
      t->kind == UNIT_MONSTER && unit_has(t, ABIL_FIRE_ATTRIBUTE) ? 999 : skill_damage(u, t, DAMAGE_SMALL_THUNDER);
  unit_apply_damage(u, t, damage, false, false);
  report_enemy_hit(task, u, t);
  answer(task);
  return 0;
}

// The ice prison: sparks gather on the target for 32 frame steps, and once 64 have passed the
// ice closes: a hit and one of five conditions for 5 turns.
int ice_prison_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  p->scratch1 = 0;  // frame steps so far
  p->scratch2 = 0;  // the ice has struck
  return 0;
}

int ice_prison_frame(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  if (p->scratch2) return 0;
  Unit* u = p->user;
  Unit* t = p->target;
  p->scratch1 += frame_step;
  if (p->scratch1 < 32) fx_converge_sparks(t->x, t->y);
  if (p->scratch1 <= 64) return 0;
  p->scratch2 = 1;
  fx_ice_flash(t->x, t->y);
  play_sound_effect(SE_REFLECT);
  fx_shatter(t->x, t->y);
  const int damage = skill_damage(u, t, DAMAGE_THUNDER);
  unit_apply_damage(u, t, damage, false, false);
  static const int conditions[5] = {ABIL_PARALYSIS, ABIL_CONFUSION, ABIL_POISON, ABIL_SKILL_SEAL,
                                    ABIL_ABILITY_SEAL};
  const int roll = random_between(0, 4);
  unit_apply_status(u, t, conditions[roll], 5);
  report_enemy_hit(task, u, t);
  answer(task);
  return 0;
}

}  // namespace

const TaskType tas_exe_eff_warp = {0, warp_init, warp_any_frame, nullptr, nullptr, "tas_exe_eff_warp"};
const TaskType tas_exe_eff_kaidanwarp = {0, warp_init, warp_stairs_frame, nullptr, nullptr, "tas_exe_eff_kaidanwarp"};
const TaskType tas_exe_eff_shortwarp = {0, warp_init, warp_short_frame, nullptr, nullptr, "tas_exe_eff_shortwarp"};
const TaskType tas_exe_eff_longwarp = {0, warp_init, warp_long_frame, nullptr, nullptr, "tas_exe_eff_longwarp"};
const TaskType tas_exe_eff_hikiyose = {0, hikiyose_init, knockback_frame, nullptr, nullptr, "tas_exe_eff_hikiyose"};
const TaskType tas_exe_eff_fukitobasi = {0, fukitobasi_init, knockback_frame, nullptr, nullptr,
                                         "tas_exe_eff_fukitobasi"};
const TaskType tas_exe_eff_tukitobasi = {0, tukitobasi_init, knockback_frame, nullptr, nullptr,
                                         "tas_exe_eff_tukitobasi"};
const TaskType tas_exe_eff_sandantobi = {0, sandantobi_init, sandantobi_frame, nullptr, nullptr,
                                         "tas_exe_eff_sandantobi"};
const TaskType tas_exe_eff_senpuku = {0, senpuku_init, senpuku_frame, nullptr, nullptr, "tas_exe_eff_senpuku"};
const TaskType tas_exe_eff_breakwall = {0, breakwall_init, nullptr, nullptr, nullptr, "tas_exe_eff_breakwall"};
const TaskType tas_exe_eff_ice = {0, ice_init, nullptr, nullptr, nullptr, "tas_exe_eff_ice"};
const TaskType tas_exe_eff_ice_prison = {0, ice_prison_init, ice_prison_frame, nullptr, nullptr,
                                         "tas_exe_eff_ice_prison"};
