// Actions aimed at the actor itself (a skill or item on oneself, a trap's effect on the unit that
// stepped on it, a boss's strike at the player) and the single meteors a meteor shower drops.
#include "actions/action.h"
#include "actions/area_actions.h"
#include "actions/formulas.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/monster_table.h"
#include "dungeon/conditions.h"
#include "dungeon/experience.h"
#include "dungeon/floor_map.h"
#include "dungeon/units.h"
#include "files/settings.h"
#include "screen/fx.h"

namespace {


void answer_parent(Task* task) { task_send(task, task->parent, REPLY_TURN_SPENT, nullptr, 0); }

// ---- the self actions -------------------------------------------------------------------------

void apply_to_target(Task* task) {
  ActionParams* p = work_as<ActionParams>(task);
  const Direction d = unit_facing(p->actor);
  effect_apply(task, p->effect, p->actor, p->target, nullptr, ACT_EFFECT_DONE, d.dx, d.dy);
}

int me_init(Task* task) {
  ActionParams* p = work_as<ActionParams>(task);
  p->target = p->actor;
  apply_to_target(task);
  return 0;
}

// The player is the user of every trap's effect, whoever stepped on the trap.
int trap_init(Task* task) {
  ActionParams* p = work_as<ActionParams>(task);
  p->target = p->actor;
  p->actor = player_unit;
  apply_to_target(task);
  return 0;
}

int boss_me_init(Task* task) {
  ActionParams* p = work_as<ActionParams>(task);
  Unit* a = p->actor;
  fx_magic_circles(a->x + 1, a->y, unit_row_index(a) == MONSTER_ICE_DRAGON ? 0x0000FF : 0xFF0000);
  p->target = player_unit;
  wait_start(task, view_wait_frames(5, a, 0, 0), ACT_LAST_STEP);
  return 0;
}

// After the effect a short closing wait, then the turn is spent.
int self_message(TaskMsg* msg) {
  Task* task = msg->target;
  ActionParams* p = work_as<ActionParams>(task);
  switch (msg->code) {
    case ACT_LAST_STEP:
      task_kill(msg->sender);
      apply_to_target(task);
      break;
    case ACT_EFFECT_DONE:
      if (msg->sender) task_kill(msg->sender);
      wait_start(task, view_wait_frames(5, p->actor, 0, 0), ACT_ROOM_EFFECT_DONE);
      break;
    case ACT_ROOM_EFFECT_DONE:
      task_kill(msg->sender);
      answer_parent(task);
      break;
    default: break;
  }
  return 0;
}

// ---- the single meteors -----------------------------------------------------------------------

void meteor_launch(Task* task, int sx, int sy, int dx, int dy, const TaskType* sprite) {
  ActionParams* p = work_as<ActionParams>(task);
  p->flight.x = sx;
  p->flight.y = sy;
  p->flight.dx = p->flight.launch_dx = dx;
  p->flight.dy = p->flight.launch_dy = dy;
  p->flight.progress = 0;
  p->reflected = 0;
  p->range = 10;
  FlightState* flight = &p->flight;
  task_create(task, sprite, TASK_RUNNING, &flight, sizeof flight);
}

// A meteor lands on a random cell of the caster's surroundings, falling in from ten cells up-left.
void meteor_in_room(Task* task, const TaskType* sprite) {
  const Unit* a = work_as<ActionParams>(task)->actor;
  play_sound_effect(SE_WHOOSH);
  int x1, y1, x2, y2;
  surroundings_box(a->x, a->y, &x1, &y1, &x2, &y2);
  const int tx = random_between(x1, x2);
  const int ty = random_between(y1, y2);
  meteor_launch(task, tx - 10, ty - 10, 1, 1, sprite);
}

int meteo_one_init(Task* task) {
  meteor_in_room(task, &tas_scr_flyobject_fire2);
  return 0;
}

int darkmeteo_one_init(Task* task) {
  meteor_in_room(task, &tas_scr_flyobject_darkfire);
  return 0;
}

int meteo2_one_init(Task* task) {
  play_sound_effect(SE_WHOOSH);
  const Unit* player = player_unit;
  const int tx = random_between(player->x - 6, player->x + 6);
  const int ty = random_between(player->y - 4, player->y + 4);
  meteor_launch(task, tx - 10, ty - 10, 1, 1, &tas_scr_flyobject_fire2);
  return 0;
}

// The ice meteor drops straight down close to the player.
int icemeteo_one_init(Task* task) {
  const Unit* player = player_unit;
  const int tx = random_between(player->x - 2, player->x + 2);
  const int ty = random_between(player->y - 2, player->y + 2);
  meteor_launch(task, tx, ty - 10, 0, 1, &tas_scr_flyobject_icemeteo);
  return 0;
}

// Nothing stops a meteor and it is never hurried: it always falls ten cells.
int meteor_fall(Task* task) {
  ActionParams* p = work_as<ActionParams>(task);
  if (p->range <= 0) return 0;
  p->flight.progress += frame_step * 16;
  if (p->flight.progress < 64) return 0;
  p->flight.x += p->flight.dx;
  p->flight.y += p->flight.dy;
  p->flight.progress = 0;
  p->range -= 1;
  if (p->range <= 0) task_send(nullptr, task, ACT_FLIGHT_OVER, nullptr, 0);
  return 0;
}

void start_blast(Task* task, const TaskType* centre, const TaskType* ring, void (*emitter)(int, int)) {
  ActionParams* p = work_as<ActionParams>(task);
  task_pause(task);
  blast_start(task, p->flight.x, p->flight.y, p->actor, p->actor, centre, ring, emitter);
}

bool is_dragon(const Unit* unit) {
  const int row = unit_row_index(unit);
  return row >= MONSTER_ICE_DRAGON && row <= MONSTER_FIRE_DRAGON + 2;
}

// A fire or dark meteor lands in a blast that spares its caster; a fire meteor of a caster with
// stronger meteors also leaves a fire pillar, except under a dragon.
int blast_landing(TaskMsg* msg, bool fire) {
  Task* task = msg->target;
  ActionParams* p = work_as<ActionParams>(task);
  switch (msg->code) {
    case ACT_FLIGHT_OVER: {
      const int x = p->flight.x, y = p->flight.y;
      if (fire && p->actor->abilities[ABIL_METEOR_UP] != 0) {
        const Unit* there = unit_at_cell(x, y, nullptr);
        if (!there || !is_dragon(there)) fire_pillar_add(x, y);
      }
      if (fire)
        start_blast(task, &tas_exe_eff_bigfire_center, &tas_exe_eff_bigfire_other, fx_blast_fire);
      else
        start_blast(task, &tas_exe_eff_darkbigfire_center, &tas_exe_eff_darkbigfire_other, fx_blast_dark);
      break;
    }
    case ACT_BIGFIRE_DONE:
      task_kill(msg->sender);
      answer_parent(task);
      break;
    default: break;
  }
  return 0;
}

int fire_landing(TaskMsg* msg) { return blast_landing(msg, true); }
int dark_landing(TaskMsg* msg) { return blast_landing(msg, false); }

// The ice meteor strikes the unit it lands on directly, with no effect task between (no light
// wall, no waking), and may leave it with one condition.
int ice_landing(TaskMsg* msg) {
  if (msg->code != ACT_FLIGHT_OVER) return 0;
  Task* task = msg->target;
  ActionParams* p = work_as<ActionParams>(task);
  Unit* a = p->actor;
  const int x = p->flight.x, y = p->flight.y;
  task_pause(task);
  play_sound_effect(SE_BREAK);
  fx_shatter(x, y);
  Unit* u = unit_at_cell(x, y, nullptr);
  if (u && u != a && !unit_is_dragon_part(u)) {
    const int damage = skill_damage(a, u, DAMAGE_THUNDER);  // the ice meteor shares the bolt's formula
    unit_apply_damage(a, u, damage, false, false);
    static const int conditions[5] = {ABIL_PARALYSIS, ABIL_CONFUSION, ABIL_POISON, ABIL_SKILL_SEAL,
                                      ABIL_ABILITY_SEAL};
    const int roll = random_between(0, 10);
    if (roll < 5) unit_apply_status(a, u, conditions[roll], 5);
  }
  answer_parent(task);
  return 0;
}

}  // namespace

const TaskType tas_exe_act_me = {0, me_init, nullptr, nullptr, self_message, "tas_exe_act_me"};
const TaskType tas_exe_act_trap = {0, trap_init, nullptr, nullptr, self_message, "tas_exe_act_trap"};
const TaskType tas_exe_act_boss_me = {0, boss_me_init, nullptr, nullptr, self_message, "tas_exe_act_boss_me"};
const TaskType tas_exe_act_meteo_one = {0, meteo_one_init, meteor_fall, nullptr, fire_landing,
                                        "tas_exe_act_meteo_one"};
const TaskType tas_exe_act_darkmeteo_one = {0, darkmeteo_one_init, meteor_fall, nullptr, dark_landing,
                                            "tas_exe_act_darkmeteo_one"};
const TaskType tas_exe_act_meteo2_one = {0, meteo2_one_init, meteor_fall, nullptr, fire_landing,
                                         "tas_exe_act_meteo2_one"};
const TaskType tas_exe_act_icemeteo_one = {0, icemeteo_one_init, meteor_fall, nullptr, ice_landing,
                                           "tas_exe_act_icemeteo_one"};
