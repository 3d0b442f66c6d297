// The blows at close range: the normal attack (tas_exe_act_atnormal), the spinning attack, the
// lunge that carries a skill to the unit in front and its possession twin, the dash attack, and
// the melee hit the normal attack carries (tas_exe_eff_normalat) with the two live
// counter-attacks.
#include <cstdlib>
#include <cstring>

#include "actions/action.h"
#include "actions/formulas.h"
#include "core/memory.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/monster_table.h"
#include "data/skill_table.h"
#include "dungeon/conditions.h"
#include "dungeon/experience.h"
#include "dungeon/hero_monologue.h"
#include "dungeon/floor_map.h"
#include "dungeon/player_actions.h"
#include "dungeon/shop.h"
#include "dungeon/step_slide.h"
#include "dungeon/units.h"
#include "files/rules.h"
#include "files/settings.h"
#include "screen/fx.h"

namespace {


int sign(int v) { return (v > 0) - (v < 0); }

// The message carries no sender, which is why the handlers test msg->sender before they kill the
// task that answered.
void send_self(Task* task, int code) { task_send(nullptr, task, code, nullptr, 0); }

// The bounds are tested before the map is read, so a cell outside columns 10 to 70 or rows 10 to
// 48 counts as closed and map_terrain is not asked about it.
bool terrain_open(int x, int y) {
  if (x < 10 || x > 70 || y < 10 || y > 48) return false;
  int t = map_terrain(x, y);
  return t != TERRAIN_WALL && t != TERRAIN_WALL_FACE;
}

// A blow from (ax, ay) reaches (bx, by): a neighbour, and no wall corner cut on a diagonal.
bool melee_reach(int ax, int ay, int bx, int by) {
  // For a blow from (20,20) to (21,21) the cells (21,21), (21,20) and (20,21) must all be open. On
  // a straight blow the two side tests fall on the target's cell and the attacker's own, so they
  // add no corner rule.
  return std::abs(bx - ax) <= 1 && std::abs(by - ay) <= 1 && terrain_open(bx, by) && terrain_open(bx, ay) &&
         terrain_open(ax, by);
}

// ---- the normal attack ------------------------------------------------------------------------

// The eight candidate directions in the order they are tried; `count` of them apply.
int attack_directions(const Unit* a, Direction out[8]) {
  // The facing comes first, then two directions for the three-way attack, then five more for the
  // all-round one. That is at most 1 + 2 + 5 = 8, which exactly fills the caller's array.
  const int fx = a->dir[a->slot].dx, fy = a->dir[a->slot].dy;
  int n = 0;
  out[n++] = {fx, fy};
  const bool diagonal = fx != 0 && fy != 0;
  // Adds the two neighbours of the facing on the ring: (1,1) gains (0,1) and (1,0), while (1,0)
  // gains (1,1) and (1,-1). The all-round attack needs them too, since its own block adds just the
  // other five.
  if (unit_has(a, ABIL_THREE_WAY_ATTACK) || unit_has(a, ABIL_ALL_ROUND_ATTACK)) {
    if (diagonal) {
      out[n++] = {0, fy};
      out[n++] = {fx, 0};
    } else if (fy == 0) {
      out[n++] = {fx, 1};
      out[n++] = {fx, -1};
    } else {
      out[n++] = {1, fy};
      out[n++] = {-1, fy};
    }
  }
  if (unit_has(a, ABIL_ALL_ROUND_ATTACK)) {
    if (diagonal) {
      const Direction more[5] = {{fx, -fy}, {-fx, fy}, {0, -fy}, {-fx, 0}, {-fx, -fy}};
      for (const Direction& d : more) out[n++] = d;
    } else if (fy == 0) {
      const Direction more[5] = {{0, -fx}, {0, fx}, {-fx, 1}, {-fx, -1}, {-fx, 0}};
      for (const Direction& d : more) out[n++] = d;
    } else {
      const Direction more[5] = {{-fy, 0}, {fy, 0}, {1, -fy}, {-1, -fy}, {0, -fy}};
      for (const Direction& d : more) out[n++] = d;
    }
  }
  return n;
}

// The unit a blow in direction d reaches, or none; `far` tells a blow two cells away.
Unit* attack_target(Unit* a, Direction d, bool* far) {
  *far = false;
  const int x = a->x + d.dx, y = a->y + d.dy;
  Unit* u = unit_at_cell(x, y, nullptr);
  bool counts;
  // These three abilities let a diagonal blow pass a wall corner. Without them both cells beside
  // the diagonal must be open as well as the target's.
  if (unit_has(a, ABIL_THREE_WAY_ATTACK) || unit_has(a, ABIL_CORNER_STRIKE) || unit_has(a, ABIL_ALL_ROUND_ATTACK))
    counts = u && unit_cell_open(a, x, y);
  else
    counts = u && unit_cell_open(a, x, y) && unit_cell_open(a, a->x, y) && unit_cell_open(a, x, a->y);
  if (counts) return u;
  // Only the corner strike goes on to the second cell, and only through an open first cell, so a
  // wall directly in front stops the long blow.
  if (!unit_has(a, ABIL_CORNER_STRIKE) || !unit_cell_open(a, x, y)) return nullptr;
  u = unit_at_cell(x, y, nullptr);
  // The long reach needs 4 MP in hand, but nothing is deducted here. The caller pays once for the
  // whole swing after all directions have been tried.
  if (u || a->mp < 4) return u;
  u = unit_at_cell(a->x + 2 * d.dx, a->y + 2 * d.dy, nullptr);
  if (!u || !unit_cell_open(a, a->x + 2 * d.dx, a->y + 2 * d.dy)) return nullptr;
  *far = true;
  return u;
}

// Chooses all targets before the swing moves, so later frames work on a fixed list. flag_a will
// mean that the swing has turned back, flag_b that it has ended, and pending counts the targets
// whose blow is not yet settled.
int atnormal_init(Task* task) {
  ActionParams* p = work_as<ActionParams>(task);
  Unit* a = p->actor;
  p->targets = plist_new();
  p->flag_a = p->flag_b = 0;
  p->pending = 0;
  Direction dirs[8];
  const int n = attack_directions(a, dirs);
  bool any_far = false;
  for (int i = 0; i < n; i++) {
    bool far = false;
    Unit* u = attack_target(a, dirs[i], &far);
    // A berserk player's blows spare no keeper.
    const bool berserk = player_unit && unit_has(player_unit, ABIL_BERSERK);
    // A peaceful shopkeeper is left out of the list altogether, so a swing at one behaves as a
    // swing at nothing, with the shorter reach and no roll to hit.
    if (!u || (!berserk && shop_keeper_peaceful(u))) continue;
    plist_append(p->targets, u);
    p->pending += 1;
    any_far = any_far || far;
  }
  // One charge of 4 covers the swing however many far units it reaches. Since the loop leaves MP
  // alone and a far target required at least 4, the charge cannot take it below 0.
  if (any_far) a->mp -= 4;
  a->offset_dist = 0;
  a->offset_dx = a->dir[a->slot].dx;
  a->offset_dy = a->dir[a->slot].dy;
  a->attacking = 1;
  return 0;
}

// Runs once, at the farthest point of the swing, and settles the hit or miss of the listed
// targets. Setting flag_a first turns later steps into the way back.
void swing_out_ends(Task* task) {
  ActionParams* p = work_as<ActionParams>(task);
  Unit* a = p->actor;
  p->flag_a = 1;
  const Direction f = a->dir[a->slot];
  const int wx = a->x + f.dx, wy = a->y + f.dy;
  // A wall breaks only when the swing has no target and faces straight along a row or column. The
  // limits match those of terrain_open, so the outermost cells of the map stay whole.
  if (p->targets->count == 0 && unit_has(a, ABIL_WALL_BREAKING) && (f.dx == 0 || f.dy == 0) && wx >= 10 &&
      wx <= 70 && wy >= 10 && wy <= 48) {
    int t = map_terrain(wx, wy);
    if (t == TERRAIN_WALL || t == TERRAIN_WALL_FACE) {
      map_set_tile(wx, wy, TERRAIN_CORRIDOR);
      fx_spark_burst(wx, wy, 0xFFFFFF);
    }
  }
  bool monologue_said = false;
  const int count = p->targets->count;
  for (int i = 0; i < count; i++) {
    Unit* target = static_cast<Unit*>(p->targets->items[i]);
    int roll = random_between(0, 99);
    // The difference is a percentage: hit 90 against evasion 20 lets rolls below 70 strike. A
    // difference of 0 or less always misses, and one of 100 or more always hits.
    if (roll < a->hit - target->evasion) {
      // The signs reduce the offset to a single step, so a target two cells to the right still
      // gives a direction of 1 rather than 2.
      effect_apply(task, p->effect, a, target, nullptr, ACT_EFFECT_DONE, sign(target->x - a->x),
                   sign(target->y - a->y));
    } else {
      // Several misses in one swing bring a single remark from the hero.
      if (a->kind == UNIT_PLAYER && !monologue_said) {
        hero_monologue(2, nullptr);
        monologue_said = true;
      }
      fx_damage_number(target->x, target->y, DAMAGE_MISS);
      // A miss starts no effect that could answer, so the task answers itself. Without this
      // pending would stay above 0 and the turn would not end.
      send_self(task, ACT_MISSED);
    }
  }
}

// One frame's worth of the swing; true when the swing is over.
bool swing_step(Task* task) {
  ActionParams* p = work_as<ActionParams>(task);
  Unit* a = p->actor;
  // At a frame_step of 1 the offset grows by 4 a call, turning at 16 after four calls, or at 8
  // after two when there is nobody to hit. The way back starts on the following call.
  if (!p->flag_a) {
    a->offset_dist += frame_step * 4;
    if (a->offset_dist >= (p->targets->count == 0 ? 8 : 16)) swing_out_ends(task);
    return false;
  }
  a->offset_dist -= frame_step * 4;
  if (a->offset_dist >= 1) return false;
  a->offset_dist = 0;
  a->attacking = 0;
  // Tells the message handler that the movement is done. Blows may still be unanswered, so the
  // turn is not reported from here.
  send_self(task, ACT_CONTINUE);
  return true;
}

int atnormal_frame(Task* task) {
  ActionParams* p = work_as<ActionParams>(task);
  // Without this return the frame handler would run swing_step again after the swing had ended and
  // send further ACT_CONTINUE messages while the task waits for its effects.
  if (p->flag_b) return 0;  // the swing is over; only answers are awaited
  // Out of the player's sight the swing runs to its end within the frame.
  while (!swing_step(task) && !in_near_box(p->actor->x, p->actor->y) && task->state == TASK_RUNNING) {
  }
  return 0;
}

// The last blow may be answered before or after the swing returns, so this is tried after both
// kinds of message. Clearing targets also marks the reply as sent: a later call finds it null and
// does not report the turn twice.
void atnormal_finish_if_over(Task* task) {
  ActionParams* p = work_as<ActionParams>(task);
  if (p->flag_b != 1 || p->pending > 0 || !p->targets) return;
  plist_free(p->targets);
  p->targets = nullptr;
  task_send(task, task->parent, REPLY_TURN_SPENT, nullptr, 0);
}

int atnormal_message(TaskMsg* msg) {
  Task* task = msg->target;
  ActionParams* p = work_as<ActionParams>(task);
  switch (msg->code) {
    case ACT_CONTINUE: p->flag_b = 1; break;
    case ACT_EFFECT_DONE:
      // The effect task that answered is finished with and is removed here, before its share of
      // pending is given up.
      if (msg->sender) task_kill(msg->sender);
      p->pending -= 1;
      break;
    case ACT_MISSED: p->pending -= 1; break;
    default: return 0;
  }
  atnormal_finish_if_over(task);
  return 0;
}

// ---- the spinning attack ---------------------------------------------------------------------

// The eight directions clockwise, starting below-left.
const Direction ring_directions[8] = {{-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}};

// Gives -1 for a direction that is not on the ring, such as (0,0). abareru_init relies on that to
// recognise a unit facing nowhere.
int ring_index(Direction d) {
  for (int i = 0; i < 8; i++)
    if (ring_directions[i].dx == d.dx && ring_directions[i].dy == d.dy) return i;
  return -1;
}

// The unit one swing of the spin reaches in direction d; a blow two cells away sets far_hit.
Unit* spin_target(ActionParams* p, Direction d) {
  Unit* a = p->actor;
  const int x = a->x + d.dx, y = a->y + d.dy;
  Unit* u = nullptr;
  // The first try follows the ordinary rule, with both cells beside a diagonal open. The abilities
  // come into play only when it finds nobody.
  if (unit_cell_open(a, x, y) && unit_cell_open(a, a->x, y) && unit_cell_open(a, x, a->y)) u = unit_at_cell(x, y, nullptr);
  if (u || !(unit_has(a, ABIL_CORNER_STRIKE) || unit_has(a, ABIL_PSYCHIC_REACH)) || !unit_cell_open(a, x, y)) return u;
  // The first try may have failed because of a wall corner rather than an empty cell, so the same
  // cell is looked up again, now without the corner rule. Only if it is really empty does the blow
  // reach on.
  u = unit_at_cell(x, y, nullptr);
  if (u || a->mp < 4) return u;
  const int fx = a->x + 2 * d.dx, fy = a->y + 2 * d.dy;
  if (!unit_cell_open(a, fx, fy)) return nullptr;
  u = unit_at_cell(fx, fy, nullptr);
  // The flag just records that a long blow took place. spin_swing charges for it at the end, so
  // several far hits in one spin cost the same as one.
  if (u) p->far_hit = 1;
  return u;
}

// Turns the actor one step clockwise and strikes what stands there.
void spin_swing(Task* task) {
  ActionParams* p = work_as<ActionParams>(task);
  Unit* a = p->actor;
  // From (1,0), index 5, the next direction is (1,1), index 6. The remainder takes index 7 back to
  // 0.
  const Direction d = ring_directions[(ring_index(a->dir[a->slot]) + 1) % 8];
  a->dir[a->slot] = d;
  if (Unit* u = spin_target(p, d)) {
    int roll = random_between(0, 99);
    if (roll < a->hit - u->evasion) {
      // Only a hit adds to pending, because a miss in the spin starts no effect and sends no
      // answer.
      p->pending += 1;
      effect_apply(task, p->effect, a, u, nullptr, ACT_EFFECT_DONE, d.dx, d.dy);
    } else {
      fx_damage_number(u->x, u->y, DAMAGE_MISS);
    }
  }
  // The spin ends when it faces its starting direction again, so that direction is struck last and
  // the full turn makes eight swings. Until then a pause task leads to the next swing through
  // ACT_SWING_PAUSE_OVER.
  if (d.dx != p->line_dx || d.dy != p->line_dy) {
    wait_start(task, frame_step + 1, ACT_SWING_PAUSE_OVER);
    return;
  }
  // A far blow costs 4 MP once the spin is over, whatever is left: a counter set off by a blow may
  // have lowered the spinner's MP since it reached out, and then the spin leaves it below 0.
  if (p->far_hit) a->mp -= 4;
  send_self(task, ACT_CONTINUE);
}

int abareru_init(Task* task) {
  ActionParams* p = work_as<ActionParams>(task);
  Unit* a = p->actor;
  hero_monologue(18, nullptr);
  // A unit facing nowhere spins once round from the first ring direction.
  const Direction start = ring_index(a->dir[a->slot]) < 0 ? ring_directions[7] : a->dir[a->slot];
  a->dir[a->slot] = start;
  p->line_dx = start.dx;
  p->line_dy = start.dy;
  // The one stands for the spin itself and is given up on ACT_CONTINUE. It keeps early answers
  // from bringing the count to 0 while swings are still to come.
  p->pending = 1;
  p->far_hit = 0;
  send_self(task, ACT_NEXT_SWING);
  return 0;
}

int abareru_message(TaskMsg* msg) {
  Task* task = msg->target;
  ActionParams* p = work_as<ActionParams>(task);
  switch (msg->code) {
    case ACT_NEXT_SWING: spin_swing(task); return 0;
    case ACT_SWING_PAUSE_OVER:
      task_kill(msg->sender);
      spin_swing(task);
      return 0;
    // An answered blow and the end of the spin both fall through to the shared countdown, so
    // whichever comes last reports the turn.
    case ACT_EFFECT_DONE:
      if (msg->sender) task_kill(msg->sender);
      break;
    case ACT_CONTINUE: break;
    default: return 0;
  }
  p->pending -= 1;
  if (p->pending == 0) task_send(task, task->parent, REPLY_TURN_SPENT, nullptr, 0);
  return 0;
}

// ---- the lunges -------------------------------------------------------------------------------

int lunge_init(Task* task) {
  ActionParams* p = work_as<ActionParams>(task);
  Unit* a = p->actor;
  const Direction d = a->dir[a->slot];
  p->line_dx = d.dx;
  p->line_dy = d.dy;
  p->target = unit_at_cell(a->x + d.dx, a->y + d.dy, nullptr);
  // The second cell is looked at only when the first holds nobody, so the reach does not pass over
  // a unit standing directly in front.
  if (!p->target && unit_has(a, ABIL_PSYCHIC_REACH))
    p->target = unit_at_cell(a->x + 2 * d.dx, a->y + 2 * d.dy, nullptr);
  // flag_a marks the turn back, flag_b the end of the movement, and flag_c that the effect has
  // answered or there was nothing to strike.
  p->flag_a = p->flag_b = p->flag_c = 0;
  a->offset_dist = 0;
  a->offset_dx = d.dx;
  a->offset_dy = d.dy;
  return 0;
}

// One frame's worth of the lunge out and back; true when it is over.
bool lunge_step(Task* task) {
  ActionParams* p = work_as<ActionParams>(task);
  Unit* a = p->actor;
  if (!p->flag_a) {
    a->offset_dist += frame_step * 4;
    // At a frame_step of 1 the fourth call reaches 16 and sends the strike. The way back goes on
    // without waiting for the effect.
    if (a->offset_dist > 15) {
      p->flag_a = 1;
      send_self(task, p->target ? ACT_STRIKE : ACT_MISSED);
    }
    return false;
  }
  a->offset_dist -= frame_step * 4;
  if (a->offset_dist >= 1) return false;
  a->offset_dist = 0;
  send_self(task, ACT_CONTINUE);
  return true;
}

// The possession lunge goes a full cell into the target and snaps back.
bool possession_step(Task* task) {
  ActionParams* p = work_as<ActionParams>(task);
  Unit* a = p->actor;
  a->offset_dist += frame_step * 4;
  // 64 is the length of a whole cell, reached after sixteen calls at a frame_step of 1. There is
  // no return phase: the strike and the end of the movement are announced in the same call.
  if (a->offset_dist < 64) return false;
  send_self(task, p->target ? ACT_STRIKE : ACT_MISSED);
  a->offset_dist = 0;
  send_self(task, ACT_CONTINUE);
  return true;
}

// Out of the player's sight the lunge runs to its end within the frame.
int run_lunge(Task* task, bool (*step)(Task*)) {
  ActionParams* p = work_as<ActionParams>(task);
  // The task outlives its movement while the effect is running, so a finished lunge must not be
  // stepped again.
  if (p->flag_b) return 0;
  while (!step(task) && !in_near_box(p->actor->x, p->actor->y) && task->state == TASK_RUNNING) {
  }
  return 0;
}

int skill_front_frame(Task* task) { return run_lunge(task, lunge_step); }
int noriuturi_frame(Task* task) { return run_lunge(task, possession_step); }

int lunge_message(TaskMsg* msg) {
  Task* task = msg->target;
  ActionParams* p = work_as<ActionParams>(task);
  switch (msg->code) {
    case ACT_STRIKE:
      effect_apply(task, p->effect, p->actor, p->target, nullptr, ACT_EFFECT_DONE, p->line_dx, p->line_dy);
      return 0;
    case ACT_EFFECT_DONE:
      if (msg->sender) task_kill(msg->sender);
      p->flag_c = 1;
      break;
    case ACT_MISSED: p->flag_c = 1; break;
    case ACT_CONTINUE: p->flag_b = 1; break;
    default: return 0;
  }
  // Movement and effect finish in either order, and the turn is reported by whichever message sets
  // the second flag.
  if (p->flag_b && p->flag_c) task_send(task, task->parent, REPLY_TURN_SPENT, nullptr, 0);
  return 0;
}

// ---- the dash attack --------------------------------------------------------------------------

int dash_init(Task* task) {
  ActionParams* p = work_as<ActionParams>(task);
  Unit* a = p->actor;
  const Direction d = a->dir[a->slot];
  p->line_dx = d.dx;
  p->line_dy = d.dy;
  unit_start_slide(a, d.dx, d.dy);
  // flag_c starts at 1 because no blow is outstanding. It drops to 0 only between a hit and its
  // answer, so a run that meets nobody can end on flag_b alone.
  p->flag_c = 1;
  p->flag_b = 0;
  // The count is lowered before the test for 0, so the dash covers at most four cells: 5 becomes
  // 4, 3, 2 and 1 with a move each, and the fifth check stops it.
  p->range = 5;
  return 0;
}

// The dasher runs through the units in its way, striking each as it reaches the cell before it;
// the unit grid keeps it at its start until the run is over.
int dash_frame(Task* task) {
  ActionParams* p = work_as<ActionParams>(task);
  if (p->flag_b) return 0;
  Unit* a = p->actor;
  const int dx = p->line_dx, dy = p->line_dy;
  int32_t* progress = unit_slide_counter(a);
  // Choices are made only on a cell boundary. Progress then becomes greater than 0 in the same
  // call, so a dash resumed after a blow moves on instead of striking the same unit again.
  if (*progress == 0) {
    // The strike comes before the tests for a blocked way and for range, so a unit in front is
    // still hit when the dash can go no farther.
    if (Unit* u = unit_at_cell(a->x + dx, a->y + dy, a)) {
      p->target = u;
      send_self(task, ACT_HIT);
    }
    // The two side cells must be enterable as well, which keeps a diagonal dash from cutting a
    // corner.
    if (!(unit_can_enter(a, a->x + dx, a->y + dy) && unit_can_enter(a, a->x, a->y + dy) &&
          unit_can_enter(a, a->x + dx, a->y))) {
      send_self(task, ACT_FLIGHT_OVER);
      return 0;
    }
    p->range -= 1;
    if (p->range <= 0) {
      send_self(task, ACT_FLIGHT_OVER);
      return 0;
    }
  }
  *progress += frame_step * 16;
  // At a frame_step of 1 a cell takes four frames of 16. Setting progress back to 0 before the
  // coordinates move makes the next frame choose again from the new cell.
  if (*progress >= 64) {
    *progress = 0;
    a->x += dx;
    a->y += dy;
  }
  return 0;
}

int dash_message(TaskMsg* msg) {
  Task* task = msg->target;
  ActionParams* p = work_as<ActionParams>(task);
  switch (msg->code) {
    case ACT_HIT:
      // The run is paused until the effect answers, so the dasher neither moves on nor replaces
      // the target in the meantime.
      p->flag_c = 0;
      task_pause(task);
      effect_apply(task, p->effect, p->actor, p->target, nullptr, ACT_EFFECT_DONE, p->line_dx, p->line_dy);
      return 0;
    case ACT_EFFECT_DONE:
      p->flag_c = 1;
      if (msg->sender) task_kill(msg->sender);
      task_resume(task);
      break;
    case ACT_FLIGHT_OVER:
      p->flag_b = 1;
      // The run changed x and y directly, so the dasher is placed properly at its final position
      // before the turn can be reported.
      unit_place_near(p->actor, p->actor->x, p->actor->y);
      break;
    default: return 0;
  }
  if (p->flag_b && p->flag_c) task_send(task, task->parent, REPLY_TURN_SPENT, nullptr, 0);
  return 0;
}

// ---- the melee hit ----------------------------------------------------------------------------

struct MeleeHitParams {
  // It must stay the first member: the work block begins as plain EffectParams and is enlarged in
  // normalat_init, so the values already there have to keep their offsets.
  EffectParams base;
  int32_t pending;  // answers still awaited: itself and each child effect started
};

// A unit without a table row is not unique. The caller decides whether copies count, which
// critical_blow ties to rules version 3 and later.
bool is_unique_target(const Unit* t, bool copies_count) {
  const MonsterRow* row = unit_row(t);
  if (!row) return false;
  return row->grade == GRADE_UNIQUE || (copies_count && row->grade == GRADE_UNIQUE_COPY);
}

// Stored power decides before the roll is made. The critical ability is a percentage, and after it
// the matching slayer abilities make the blow critical without further chance.
bool critical_blow(const Unit* u, const Unit* t) {
  if (unit_has(u, ABIL_STORED_POWER)) return true;
  int roll = random_between(0, 99);
  if (roll < u->abilities[ABIL_CRITICAL_HIT]) return true;
  if (unit_has(u, ABIL_TREE_SLAYER) && unit_has(t, ABIL_TREE)) return true;
  if (unit_has(u, ABIL_STONE_BREAKER) && unit_has(t, ABIL_STONE)) return true;
  if (unit_has(u, ABIL_UNDEAD_SLAYER) && unit_has(t, ABIL_UNDEAD)) return true;
  if (unit_has(u, ABIL_UNIQUE_SLAYER) && is_unique_target(t, rules_version >= 3)) return true;
  if (unit_has(u, ABIL_DRAGON_SLAYER) && unit_has(t, ABIL_DRAGON)) return true;
  if (unit_has(u, ABIL_RED_SLAYER) && t->colour == 1) return true;
  if (unit_has(u, ABIL_SNEAK_ATTACK)) {
    // Depends on the order of AbilityId: an ability inserted between these two values would also
    // open its bearer to sneak attacks.
    for (int id = ABIL_POISON; id <= ABIL_MP_BARRIER; id++)  // any condition or buff up to the MP barrier
      if (unit_has(t, static_cast<AbilityId>(id))) return true;
    if (unit_has(t, ABIL_SKILL_SEAL) || unit_has(t, ABIL_ABILITY_SEAL) || t->woken) return true;
  }
  return false;
}

// Counts the child before starting it, so its answer always has an entry to take away. The
// direction stays that of the original blow even when the defender is the user, and counter_strike
// depends on this.
void start_child(Task* task, const TaskType* type, Unit* user, Unit* target) {
  MeleeHitParams* m = work_as<MeleeHitParams>(task);
  m->pending += 1;
  const int dx = m->base.dx, dy = m->base.dy;
  effect_apply(task, type, user, target, nullptr, ACT_CHILD_EFFECT_DONE, dx, dy);
}

struct RolledEffect {
  AbilityId ability;
  const TaskType* type;
};

// The attacker's ability value is the percentage chance of the effect beside it. Rows are rolled
// separately, so one blow may start several effects or none.
const RolledEffect on_hit_effects[] = {
    {ABIL_EXTRA_UNDEAD, &tas_exe_eff_fusyoku},
    {ABIL_EXTRA_CHAOS, &tas_exe_eff_panic},
    {ABIL_EXTRA_HEAL, &tas_exe_eff_recovery1},
    {ABIL_EXTRA_FIRE, &tas_exe_eff_fire1},
    {ABIL_EXTRA_THUNDER, &tas_exe_eff_thunder_little},
    {ABIL_EXTRA_ICE, &tas_exe_eff_ice},
    {ABIL_EXTRA_POISON, &tas_exe_eff_poison},
    {ABIL_EXTRA_PARALYSIS, &tas_exe_eff_stan},
    {ABIL_EXTRA_CONFUSION, &tas_exe_eff_confuse},
    {ABIL_EXTRA_CHARM, &tas_exe_eff_charm},
    {ABIL_EXTRA_BERSERK, &tas_exe_eff_berserk},
    {ABIL_EXTRA_SKILL_SEAL, &tas_exe_eff_tokugifuuinn},
    {ABIL_EXTRA_ABILITY_SEAL, &tas_exe_eff_nouryokufuuinn},
    {ABIL_EXTRA_BLAST, &tas_exe_eff_bomb},
    {ABIL_EXTRA_HASTE, &tas_exe_eff_dualmove},
    {ABIL_EXTRA_WARP, &tas_exe_eff_warp},
    {ABIL_EXTRA_DOWN, &tas_exe_eff_double_down_skill},
};

// Read against the defender's abilities, with the attacker as target. Thunder and ice have no row
// here, and sleep is rolled apart from both tables.
const RolledEffect counter_effects[] = {
    {ABIL_COUNTER_UNDEAD, &tas_exe_eff_fusyoku},
    {ABIL_COUNTER_CHAOS, &tas_exe_eff_panic},
    {ABIL_COUNTER_HEAL, &tas_exe_eff_recovery1},
    {ABIL_COUNTER_FIRE, &tas_exe_eff_fire1},
    {ABIL_COUNTER_POISON, &tas_exe_eff_poison},
    {ABIL_COUNTER_PARALYSIS, &tas_exe_eff_stan},
    {ABIL_COUNTER_CONFUSION, &tas_exe_eff_confuse},
    {ABIL_COUNTER_CHARM, &tas_exe_eff_charm},
    {ABIL_COUNTER_BERSERK, &tas_exe_eff_berserk},
    {ABIL_COUNTER_SKILL_SEAL, &tas_exe_eff_tokugifuuinn},
    {ABIL_COUNTER_ABILITY_SEAL, &tas_exe_eff_nouryokufuuinn},
    {ABIL_COUNTER_BLAST, &tas_exe_eff_bomb},
    {ABIL_COUNTER_HASTE, &tas_exe_eff_dualmove},
    {ABIL_COUNTER_WARP, &tas_exe_eff_warp},
    {ABIL_COUNTER_DOWN, &tas_exe_eff_double_down_skill},
};

int normalat_init(Task* task) {
  MeleeHitParams* m = static_cast<MeleeHitParams*>(mem_resize(task->work, sizeof(MeleeHitParams)));
  task->work = m;
  // The one is the hit's own share, given up by the message at the end of this function. Until
  // then no child's answer can finish the hit while others are still being started.
  m->pending = 1;
  Unit* u = m->base.user;
  Unit* t = m->base.target;
  int damage = skill_damage(u, t, DAMAGE_MELEE);
  directed_hit_spray(&m->base);
  play_sound_effect(SE_NORMAL_ATTACK);
  if (critical_blow(u, t)) {
    fx_spin_circle(t->x, t->y, 0xFFFF00);
    // Whole-number arithmetic rounds down, so 15 becomes 22. The slayer bonuses are added
    // afterwards and are not multiplied: 20 against a tree becomes 30, then 35.
    damage = damage * 3 / 2;
    hero_monologue(3, nullptr);
    unit_spend_stored_power(u);
  }
  if (unit_has(u, ABIL_TREE_SLAYER) && unit_has(t, ABIL_TREE)) damage += 5;
  if (unit_has(u, ABIL_UNDEAD_SLAYER) && unit_has(t, ABIL_UNDEAD)) damage += 10;
  if (unit_has(u, ABIL_STONE_BREAKER) && unit_has(t, ABIL_STONE)) damage += 5;
  if (unit_has(u, ABIL_DRAGON_SLAYER) && unit_has(t, ABIL_DRAGON)) damage += 5;
  // Replaces the damage worked out so far, critical and bonuses included. One roll in four gives
  // 999, or 1 against a unique monster or a boss core, and the other three give 1.
  if (unit_has(u, ABIL_VITAL_STRIKE)) {
    int roll = random_between(0, 3);
    if (roll != 0) {
      damage = 1;
    } else {
      const MonsterRow* row = unit_row(t);
      damage = row && (row->grade == GRADE_UNIQUE || row->grade == GRADE_BOSS_CORE) ? 1 : 999;
    }
  }
  // The order sets the priority: each of these lines overwrites the one before, so the damage-one
  // ability wins even against a shopkeeper.
  if (unit_has(u, ABIL_SHOPKEEPER_SLAYER) && unit_has(t, ABIL_SHOPKEEPER)) damage = 999;
  if (unit_has(u, ABIL_CUTS_SOFT_BODIES) && unit_has(t, ABIL_SOFT_BODY)) damage = 1;
  if (unit_has(u, ABIL_DAMAGE_ONE)) damage = 1;
  int guard = random_between(0, 99);
  // Halving comes last and rounds down, so it also applies to the fixed amounts: 999 becomes 499
  // and 1 becomes 0.
  if (guard < t->abilities[ABIL_CRITICAL_GUARD] || (unit_has(t, ABIL_BLUE_SLAYER) && u->colour == 2)) {
    fx_spin_circle(t->x, t->y, 0x0000FF);
    damage = damage / 2;
  }
  unit_apply_damage(u, t, damage, false, false);

  // A blow from two cells away deals its damage but fails this test, so it brings no enchantment
  // and no added effects.
  if (melee_reach(u->x, u->y, t->x, t->y)) {
    if (unit_has(u, ABIL_ENCHANT)) {
      int skill = u->enchant_skill;
      if (skill >= 0 && skill < SKILL_COUNT && skill_table[skill].enchant_effect)
        start_child(task, skill_table[skill].enchant_effect, u, t);
      // The enchantment is used up by a blow within reach even when its skill number is out of
      // range or has no effect to start.
      unit_spend_enchant(u);
    }
    for (const RolledEffect& e : on_hit_effects) {
      int roll = random_between(0, 99);
      if (roll < u->abilities[e.ability]) start_child(task, e.type, u, t);
    }
  }
  // Stands outside the reach test, so a far blow uncovers an invisible target too.
  if (unit_has(u, ABIL_EXTRA_IDENTIFY) && unit_has(t, ABIL_INVISIBLE)) {
    fx_spark_burst(t->x, t->y, 0xFFFFFF);
    t->abilities[ABIL_INVISIBLE] = 0;
  }
  u->hp += u->abilities[ABIL_HP_ON_ATTACK];
  unit_clamp_stats(u);
  u->mp += u->abilities[ABIL_MP_ON_ATTACK];
  unit_clamp_stats(u);
  // Must come before visibility is worked out below: an attacker uncovered here can be countered
  // by this same blow.
  if (unit_has(t, ABIL_COUNTER_IDENTIFY) && unit_has(u, ABIL_INVISIBLE)) {
    fx_spark_burst(u->x, u->y, 0xFFFFFF);
    u->abilities[ABIL_INVISIBLE] = 0;
  }
  // The positions are tested afresh, since an effect started above may have moved one of the two.
  if (melee_reach(u->x, u->y, t->x, t->y)) {
    const bool visible = !unit_has(u, ABIL_INVISIBLE) || unit_has(t, ABIL_SEE_INVISIBLE);
    if (unit_has(t, ABIL_COUNTER_ATTACK) && visible) start_child(task, &tas_exe_eff_hanngeki_2, t, u);
    // Asks for 5 MP but takes 4, so the defender keeps at least 1.
    if (unit_has(t, ABIL_MAGIC_COUNTER) && t->mp >= 5 && visible) {
      t->mp -= 4;
      start_child(task, &tas_exe_eff_magiccounter_real, t, u);
    }
    for (const RolledEffect& e : counter_effects) {
      int roll = random_between(0, 99);
      if (roll < t->abilities[e.ability] && visible) start_child(task, e.type, t, u);
    }
    int sleep = random_between(0, 99);
    // The attacker's own sleep effect does not depend on being seen. Only the defender's answers
    // are held back by invisibility.
    if (sleep < u->abilities[ABIL_EXTRA_SLEEP]) start_child(task, &tas_exe_eff_sleep, u, t);
    sleep = random_between(0, 99);
    if (sleep < t->abilities[ABIL_COUNTER_SLEEP] && visible) start_child(task, &tas_exe_eff_sleep, t, u);
  }
  report_enemy_hit(task, u, t);
  send_self(task, ACT_CHILD_EFFECT_DONE);
  return 0;
}

int normalat_message(TaskMsg* msg) {
  if (msg->code != ACT_CHILD_EFFECT_DONE) return 0;
  Task* task = msg->target;
  MeleeHitParams* m = work_as<MeleeHitParams>(task);
  m->pending -= 1;
  // The answer goes out once, when the hit's own share and those of its children are all gone.
  // done_code is whatever the starting action asked to be told.
  if (m->pending == 0) task_send(task, task->parent, m->base.done_code, nullptr, 0);
  return 0;
}

// The counter strikes back only while the attacker still stands where the blow came from.
void counter_strike(Task* task, int damage) {
  EffectParams* p = work_as<EffectParams>(task);
  Unit* c = p->user;
  Unit* a = p->target;
  const int dx = p->dx, dy = p->dy;
  // The direction runs from attacker to defender: an attacker at (20,20) with (1,0) is answered
  // only by a defender at (21,20). A blow from two cells away fails this, as does a closed cell on
  // the way back.
  if (a->x + dx == c->x && a->y + dy == c->y && unit_cell_open(c, c->x - dx, c->y - dy) &&
      unit_cell_open(c, c->x, c->y - dy) && unit_cell_open(c, c->x - dx, c->y)) {
    fx_hit_spray(a->x, a->y, -dx, -dy);
    unit_apply_damage(c, a, unit_has(a, ABIL_INVINCIBLE) ? 0 : damage, false, false);
  }
  report_enemy_hit(task, c, a);
  // Sent even when no blow was struck, because the melee hit has already counted this counter and
  // waits for it.
  task_send(task, task->parent, p->done_code, nullptr, 0);
}

int hanngeki_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  // The attacker is passed as the striker, so the counter returns a share of the attacker's own
  // strength against the defender: 40 damage at an ability value of 50 gives back 20.
  int damage = skill_damage(p->target, p->user, DAMAGE_MELEE) * p->user->abilities[ABIL_COUNTER_ATTACK] / 100;
  counter_strike(task, damage);
  return 0;
}

int magiccounter_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  // Here the defender is the striker, so the damage rests on its formula against the attacker and
  // is not scaled by an ability value.
  int damage = skill_damage(p->user, p->target, DAMAGE_MAGIC_COUNTER);
  counter_strike(task, damage);
  return 0;
}

}  // namespace

const TaskType tas_exe_act_atnormal = {0, atnormal_init, atnormal_frame, action_free_targets, atnormal_message,
                                       "tas_exe_act_atnormal"};
// No frame handler is needed, since the spin advances entirely through messages and pause tasks.
const TaskType tas_exe_act_abareru = {0, abareru_init, nullptr, nullptr, abareru_message, "tas_exe_act_abareru"};
const TaskType tas_exe_act_skill_front = {0, lunge_init, skill_front_frame, nullptr, lunge_message,
                                          "tas_exe_act_skill_front"};
// Shares its start and its messages with the skill lunge above. Only the movement in the frame
// handler differs.
const TaskType tas_exe_act_skill_noriuturi = {0, lunge_init, noriuturi_frame, nullptr, lunge_message,
                                              "tas_exe_act_skill_noriuturi"};
const TaskType tas_exe_act_dash = {0, dash_init, dash_frame, nullptr, dash_message, "tas_exe_act_dash"};
const TaskType tas_exe_eff_normalat = {0, normalat_init, nullptr, nullptr, normalat_message,
                                       "tas_exe_eff_normalat"};
// Both counters do their work and send their answer during init, so they have neither a frame nor
// a message handler.
const TaskType tas_exe_eff_hanngeki_2 = {0, hanngeki_init, nullptr, nullptr, nullptr, "tas_exe_eff_hanngeki_2"};
const TaskType tas_exe_eff_magiccounter_real = {0, magiccounter_init, nullptr, nullptr, nullptr,
                                                "tas_exe_eff_magiccounter_real"};
