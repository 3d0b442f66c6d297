// The area tasks (blast, area magic, bomb), the meteor showers, the blast rows, the bomb ring and
// the room attacks. Effects answer inside effect_apply, so every counter is raised before the
// call, and the area tasks hold one count of their own until their closing wait is over.
#include "actions/area_actions.h"

#include <algorithm>

#include "actions/action.h"
#include "actions/missiles.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/item_table.h"
#include "data/monster_table.h"
#include "dungeon/conditions.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/shop.h"
#include "dungeon/units.h"
#include "platform/kit.h"
#include "screen/fx.h"

namespace {

// For the action types only; the blast, area magic and bomb tasks keep their own records and must
// read them through work_as with that type.
ActionParams* params(Task* task) { return work_as<ActionParams>(task); }
// Sent without a sender, so kill_sender finds nothing to kill when the message arrives.
void send_self(Task* task, int code) { task_send(nullptr, task, code, nullptr, 0); }
// Names this task as the sender so that the parent can kill it. The task may be gone afterwards,
// which is why its callers here do nothing more with it.
void answer_parent(Task* task, int code) { task_send(task, task->parent, code, nullptr, 0); }
// The sender is none when effect_apply answered by itself, for a defeated unit or one behind a
// light wall.
void kill_sender(const TaskMsg* msg) {
  if (msg->sender) task_kill(msg->sender);
}
Unit* unit_of(PtrList* list, int i) { return static_cast<Unit*>(list->items[i]); }

// The nine cells of a 3 x 3 square, x offset outer, y offset inner.
template <typename Visit>
void each_cell_around(int x, int y, Visit visit) {
  // The flag is true on the fifth visit alone: around (5, 5) the calls go (4, 4), (4, 5), (4, 6),
  // (5, 4), then (5, 5) with the flag set.
  for (int ox = -1; ox <= 1; ox++)
    for (int oy = -1; oy <= 1; oy++) visit(x + ox, y + oy, ox == 0 && oy == 0);
}

// Run after an explosion so that the next one can strike the same units again.
void clear_blast_marks() {
  for (int i = 0; i < unit_list->count; i++) unit_of(unit_list, i)->blast_pending = 0;
}

// ---- the blast ----------------------------------------------------------------------------------

int bigfire_init(Task* task) {
  BlastParams* b = work_as<BlastParams>(task);
  play_sound_effect(SE_FIRE);
  if (b->emitter) b->emitter(b->x, b->y);
  // The task's own share of the count. Without it the first effect to answer at once would bring
  // the count to 0 and end the blast with cells still unvisited.
  b->pending = 1;
  send_self(task, ACT_CONTINUE);
  return 0;
}

// The centre's unit gets the centre effect; the ring spares the user; neither the skipped unit
// nor a dragon's limb is ever struck, so that a blast over several limbs does not strike the core
// through each of them.
const TaskType* blast_effect_for(const BlastParams* b, const Unit* u, bool centre) {
  // The skipped unit is ruled out before the centre is looked at. A user who is not also passed as
  // `skip` therefore takes the centre effect when standing on the centre cell.
  if (u == b->skip || unit_is_dragon_part(u)) return nullptr;
  if (centre) return b->centre_effect;
  return u == b->user ? nullptr : b->ring_effect;
}

// Two struck units that answer at once take the count 1, 2, 1, 2, 1, and the closing wait brings
// it to 0. If they answer later it climbs to 3 and whichever answer comes last, wait or effect,
// ends the blast.
int bigfire_message(TaskMsg* msg) {
  Task* task = msg->target;
  BlastParams* b = work_as<BlastParams>(task);
  switch (msg->code) {
    case ACT_CONTINUE:
      each_cell_around(b->x, b->y, [&](int x, int y, bool centre) {
        Unit* u = unit_at_cell(x, y, nullptr);
        if (!u) return;
        const TaskType* effect = blast_effect_for(b, u, centre);
        // Spared units leave before the count is raised, since no answer will come for them.
        if (!effect) return;
        b->pending += 1;
        effect_apply(task, effect, b->user, u, nullptr, ACT_EFFECT_DONE, 0, 0);
      });
      // The wait ends with the effects' own code, so the same case gives back the task's share of
      // the count.
      wait_start(task, view_wait_frames(5, nullptr, b->x, b->y), ACT_EFFECT_DONE);
      break;
    case ACT_EFFECT_DONE:
      kill_sender(msg);
      b->pending -= 1;
      if (b->pending == 0) answer_parent(task, ACT_BIGFIRE_DONE);
      break;
    default: break;
  }
  return 0;
}

// ---- area magic ---------------------------------------------------------------------------------

int areamagic_init(Task* task) {
  work_as<AreaMagicParams>(task)->pending = 1;
  send_self(task, ACT_CONTINUE);
  return 0;
}

// Counts like the blast but leaves nobody out: the user is treated too, and a dragon's limb passes
// the effect on to its core through effect_apply. On an empty square the count stays 1 until the
// wait ends, so the parent is still answered.
int areamagic_message(TaskMsg* msg) {
  Task* task = msg->target;
  AreaMagicParams* m = work_as<AreaMagicParams>(task);
  switch (msg->code) {
    case ACT_CONTINUE:
      each_cell_around(m->x, m->y, [&](int x, int y, bool) {
        Unit* u = unit_at_cell(x, y, nullptr);
        if (!u) return;
        m->pending += 1;
        effect_apply(task, m->effect, m->user, u, nullptr, ACT_EFFECT_DONE, 0, 0);
      });
      wait_start(task, view_wait_frames(5, nullptr, m->x, m->y), ACT_EFFECT_DONE);
      break;
    case ACT_EFFECT_DONE:
      kill_sender(msg);
      m->pending -= 1;
      if (m->pending == 0) answer_parent(task, ACT_AREAMAGIC_DONE);
      break;
    default: break;
  }
  return 0;
}

// ---- the bomb -----------------------------------------------------------------------------------

const Direction split_offsets[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

// A chain bomb on the cell leaves four smaller bombs around it for the explosion phase to set off.
void split_chain_bomb(int x, int y) {
  const Unit* u = unit_at_cell(x, y, nullptr);
  if (!u || u->kind != UNIT_MONSTER || unit_row_index(u) != MONSTER_BOMB || u->abilities[ABIL_BOMB_POWER] <= 0)
    return;
  // Each split lowers the power by one: a bomb of power 2 leaves four of power 1, those leave
  // bombs of power 0, and these no longer split, which ends the chain.
  const int left = u->abilities[ABIL_BOMB_POWER] - 1;
  for (const Direction& d : split_offsets) {
    Unit* bomb = monster_create(MONSTER_BOMB);
    bomb->x = x + d.dx;
    bomb->y = y + d.dy;
    bomb->bomb_dx = d.dx;
    bomb->bomb_dy = d.dy;
    bomb->abilities[ABIL_BOMB_POWER] = left;
    // bomb_message goes through this list as well as the units, so the new bombs lie within reach
    // of the very explosion that made them.
    plist_append(blast_bombs, bomb);
  }
}

// Compares coordinates instead of asking for the unit on a cell, so several units sharing a cell
// are all found, and so are bombs held in blast_bombs.
bool in_square(const Unit* u, int x, int y) { return u->x >= x - 1 && u->x <= x + 1 && u->y >= y - 1 && u->y <= y + 1; }

int bomb_init(Task* task) {
  const BombParams* b = work_as<BombParams>(task);
  play_sound_effect(SE_EXPLOSION);
  fx_blast_bomb(b->x, b->y);
  // Done before the wait and the strikes that follow it, while the chain bomb still stands on its
  // cell with its power intact.
  split_chain_bomb(b->x, b->y);
  send_self(task, ACT_CONTINUE);
  return 0;
}

// Unlike the blast, the bomb strikes after its wait and keeps no count. Its effects answer with a
// code of their own, which just gets them killed, and the parent is told as soon as both lists
// have been gone through.
int bomb_message(TaskMsg* msg) {
  Task* task = msg->target;
  const BombParams* b = work_as<BombParams>(task);
  switch (msg->code) {
    case ACT_CONTINUE: wait_start(task, view_wait_frames(10, nullptr, b->x, b->y), ACT_EFFECT_DONE); break;
    case ACT_EFFECT_DONE: {
      kill_sender(msg);
      for (PtrList* list : {unit_list, blast_bombs}) {
        for (int i = 0; i < list->count; i++) {
          Unit* u = unit_of(list, i);
          if (in_square(u, b->x, b->y))
            effect_apply(task, &tas_exe_eff_bombin, nullptr, u, nullptr, ACT_ROOM_EFFECT_DONE, 0, 0);
        }
      }
      answer_parent(task, ACT_BOMB_DONE);
      break;
    }
    case ACT_ROOM_EFFECT_DONE: kill_sender(msg); break;
    default: break;
  }
  return 0;
}

// ---- meteor showers -----------------------------------------------------------------------------

// One meteor per 15 cells of the area box and one more, at most 30, twice that with the stronger
// meteors (ABIL_METEOR_UP).
int shower_size(const Unit* actor) {
  int x1, y1, x2, y2;
  surroundings_box(actor->x, actor->y, &x1, &y1, &x2, &y2);
  // A box of 15 by 10 cells gives 150 / 15 + 1 = 11 meteors, or 22 with the stronger ones. The cap
  // comes before the doubling, so a large room can reach 60.
  int n = (x2 - x1 + 1) * (y2 - y1 + 1) / 15 + 1;
  n = std::min(n, 30);
  if (actor->abilities[ABIL_METEOR_UP] != 0) n *= 2;
  return n;
}

// `rounds` counts meteors still to launch and `pending` answers still to come. Setting the full
// number at once keeps early answers from closing the shower between two launches.
void shower_begin(Task* task, int meteors) {
  ActionParams* p = params(task);
  p->flag_b = 0;
  p->rounds = meteors;
  p->pending = meteors;
  send_self(task, ACT_NEXT_ROUND);
}

int meteo_init(Task* task) {
  shower_begin(task, shower_size(params(task)->actor));
  return 0;
}

// The dragons' own showers; any other caster gets the ordinary count.
int meteo_boss_init(Task* task) {
  const Unit* a = params(task)->actor;
  const int row = unit_row_index(a);
  // The fixed numbers pass over the area, the cap and the doubling by ABIL_METEOR_UP.
  shower_begin(task, row == MONSTER_ICE_DRAGON ? 15 : row == MONSTER_FIRE_DRAGON ? 10 : shower_size(a));
  return 0;
}

void launch_meteor(Task* task) {
  ActionParams* p = params(task);
  // The effect field holds the meteor's own action type here, so it is started as an action and
  // given no effect.
  action_start(task, p->actor, p->effect, nullptr);
  p->rounds -= 1;
  // After the last launch no further wait is started; from then on the answers alone move the task
  // forward.
  if (p->rounds > 0) wait_start(task, view_wait_frames(1, p->actor, 0, 0), ACT_CONTINUE);
}

// The rhythm the shower and the bomb ring share: a round now and one after each delay while
// rounds are left; each child's answer (`child_done`) counts down the pending ones, and the last
// starts the closing wait.
int rounds_message(TaskMsg* msg, void (*launch)(Task*), int child_done) {
  // A shower of 3 launches on ACT_NEXT_ROUND and on two ACT_CONTINUE. Three answers then take
  // `pending` from 3 to 0, the closing wait runs, and its ACT_EFFECT_DONE sends the parent the
  // final reply. Launches and answers may mix in any order.
  Task* task = msg->target;
  ActionParams* p = params(task);
  if (msg->code == ACT_NEXT_ROUND) {
    launch(task);
  } else if (msg->code == ACT_CONTINUE) {
    kill_sender(msg);
    launch(task);
  } else if (msg->code == child_done) {
    kill_sender(msg);
    // Each bomb of the ring ends its explosion wave.
    if (child_done == ACT_BOMB_DONE) clear_blast_marks();
    p->pending -= 1;
    if (p->pending == 0) wait_start(task, view_wait_frames(5, p->actor, 0, 0), ACT_EFFECT_DONE);
  } else if (msg->code == ACT_EFFECT_DONE) {
    kill_sender(msg);
    answer_parent(task, REPLY_TURN_SPENT);
  }
  return 0;
}

// The meteors answer with the same code this task later sends its own parent; the two do not clash
// because they go to different tasks.
int meteo_message(TaskMsg* msg) { return rounds_message(msg, launch_meteor, REPLY_TURN_SPENT); }

// ---- blast rows ---------------------------------------------------------------------------------

// Eight blasts, on the cells 7, 5, 3 and 1 behind the actor and 1, 3, 5 and 7 ahead, walls or not.
constexpr int ROW_FIRST = 7;
constexpr int ROW_START_FRAMES = 32;

int blast_row_init(Task* task) {
  ActionParams* p = params(task);
  const Unit* a = p->actor;
  const Direction d = unit_facing(a);
  p->counter = ROW_FIRST;
  p->line_dx = d.dx;
  p->line_dy = d.dy;
  // An actor at (10, 10) facing (1, 0) starts the row at x = 3, and steps of 2 carry it over 5, 7,
  // 9, 11, 13 and 15 to 17. The actor's own cell is thus no centre.
  p->line_x = a->x - ROW_FIRST * d.dx;
  p->line_y = a->y - ROW_FIRST * d.dy;
  // Both rows share this init, and the type's address tells them apart.
  const uint32_t colour = task->type == &tas_exe_act_bakuenken ? PackColor(128, 0, 0) : PackColor(0, 0, 0);
  fx_slash_streaks(p->line_x, p->line_y, d.dx, d.dy, colour);
  play_sound_effect(SE_SWING);
  // This wait is not shortened by the view, so the opening streaks take their full time anywhere
  // on the floor.
  wait_start(task, ROW_START_FRAMES, ACT_CONTINUE);
  return 0;
}

// Called when a blast has answered, so the blasts of a row never overlap in time. The counter
// starts at 7 and the row ends below 0, which makes eight blasts: after the first it is 6, after
// the eighth -1.
void next_row_blast(Task* task) {
  ActionParams* p = params(task);
  p->line_x += 2 * p->line_dx;
  p->line_y += 2 * p->line_dy;
  p->counter -= 1;
  if (p->counter < 0)
    answer_parent(task, REPLY_TURN_SPENT);
  else
    wait_start(task, view_wait_frames(1, p->actor, 0, 0), ACT_CONTINUE);
}

// The bomb row spares nobody, its actor included.
int bakuenken_message(TaskMsg* msg) {
  Task* task = msg->target;
  ActionParams* p = params(task);
  switch (msg->code) {
    case ACT_CONTINUE:
      kill_sender(msg);
      bomb_start(task, p->line_x, p->line_y);
      break;
    case ACT_BOMB_DONE:
      kill_sender(msg);
      // Neighbouring blasts share a line of cells: centred 3 and 5 cells ahead they cover 2 to 4
      // and 4 to 6. Without the clearing a unit on the shared line could still carry the mark of
      // the blast before.
      clear_blast_marks();
      next_row_blast(task);
      break;
    default: break;
  }
  return 0;
}

// The dark row spares its actor.
int anenken_message(TaskMsg* msg) {
  Task* task = msg->target;
  ActionParams* p = params(task);
  switch (msg->code) {
    case ACT_CONTINUE:
      kill_sender(msg);
      // The actor is passed twice: as user it is spared on the ring, as the skipped unit also on
      // the centre, should it stand there when the blast goes off.
      blast_start(task, p->line_x, p->line_y, p->actor, p->actor, &tas_exe_eff_darkbigfire_center,
                  &tas_exe_eff_darkbigfire_other, fx_blast_dark);
      break;
    case ACT_BIGFIRE_DONE:
      kill_sender(msg);
      next_row_blast(task);
      break;
    default: break;
  }
  return 0;
}

// ---- the bomb ring ------------------------------------------------------------------------------

// Seven rings of eight bombs at distances 0 to 6 around the actor, the first all on its own cell.
constexpr int RING_ROUNDS = 7;
const Direction neighbour_offsets[8] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

int bomb_chain_init(Task* task) {
  ActionParams* p = params(task);
  // All 56 bombs are counted before the first is started, so the ring cannot close while later
  // rounds are due.
  p->pending = RING_ROUNDS * 8;
  p->rounds = RING_ROUNDS;
  send_self(task, ACT_NEXT_ROUND);
  return 0;
}

void launch_ring(Task* task) {
  ActionParams* p = params(task);
  // With 7 rounds left the distance is 0, with 1 left it is 6. The count must therefore be lowered
  // after the bombs are placed.
  const int distance = RING_ROUNDS - p->rounds;
  for (const Direction& d : neighbour_offsets)
    bomb_start(task, p->actor->x + distance * d.dx, p->actor->y + distance * d.dy);
  p->rounds -= 1;
  // In view a round follows after 5 frames while each bomb waits 10 before it strikes, so the next
  // ring is set before the last one has gone off.
  if (p->rounds > 0) wait_start(task, view_wait_frames(5, p->actor, 0, 0), ACT_CONTINUE);
}

int bomb_chain_message(TaskMsg* msg) { return rounds_message(msg, launch_ring, ACT_BOMB_DONE); }

// ---- room attacks -------------------------------------------------------------------------------

enum RoomFilter { ALL_BUT_ACTOR, ALL_BUT_PLAYER, EVERYONE };

// The filters differ in more than their names say: the actor is taken by the last two unless it is
// the player under ALL_BUT_PLAYER, and a peaceful keeper is spared by the first alone.
bool room_takes(RoomFilter filter, const Unit* actor, const Unit* u) {
  switch (filter) {
    case ALL_BUT_ACTOR: return u != actor && !shop_keeper_peaceful(u);  // a peaceful keeper is spared
    case ALL_BUT_PLAYER: return u->kind != UNIT_PLAYER;
    case EVERYONE: return true;
  }
  return false;
}

// The targets are fixed here, so units that enter the room during the attack are not reached.
// `pending` starts equal to the length of the list.
void room_gather(Task* task, RoomFilter filter) {
  ActionParams* p = params(task);
  p->targets = plist_new();
  p->flag_b = 0;
  p->pending = 0;
  int x1, y1, x2, y2;
  surroundings_box(p->actor->x, p->actor->y, &x1, &y1, &x2, &y2);
  for (int i = 0; i < unit_list->count; i++) {
    Unit* u = unit_of(unit_list, i);
    if (u->x < x1 || u->x > x2 || u->y < y1 || u->y > y2 || !room_takes(filter, p->actor, u)) continue;
    plist_append(p->targets, u);
    p->pending += 1;
  }
  send_self(task, ACT_CONTINUE);
}

int roomatack_init(Task* task) {
  room_gather(task, ALL_BUT_ACTOR);
  return 0;
}
int nomychara_init(Task* task) {
  room_gather(task, ALL_BUT_PLAYER);
  return 0;
}
int hakai_init(Task* task) {
  room_gather(task, EVERYONE);
  return 0;
}

// The items of the room (the special ones but the torch left out), gathered for the actor's
// effect on each.
int room_object_init(Task* task) {
  // Fills `objects` and leaves `targets` none; room_next tells an item action from a unit attack
  // by that.
  ActionParams* p = params(task);
  p->objects = plist_new();
  p->flag_b = 0;
  p->pending = 0;
  int x1, y1, x2, y2;
  surroundings_box(p->actor->x, p->actor->y, &x1, &y1, &x2, &y2);
  for (int i = 0; i < floor_objects->count; i++) {
    FloorObject* o = static_cast<FloorObject*>(floor_objects->items[i]);
    if (o->class_ != OBJECT_ITEM || o->x < x1 || o->x > x2 || o->y < y1 || o->y > y2) continue;
    if (item_category(o) == CAT_SPECIAL && item_kind(o) != ITEM_TORCH) continue;
    plist_append(p->objects, o);
    p->pending += 1;
  }
  send_self(task, ACT_CONTINUE);
  return 0;
}

// The next of the gathered units (the last gathered first), or the closing wait when all are
// treated. A reflecting unit turns the attack back on the actor.
void room_next(Task* task, bool reflection) {
  ActionParams* p = params(task);
  Unit* a = p->actor;
  // Tested before the count is lowered, so an empty room goes straight to the closing wait and
  // nothing is taken from an empty list.
  if (p->flag_b == 1 && p->pending == 0) {
    wait_start(task, view_wait_frames(5, a, 0, 0), ACT_LAST_STEP);
    return;
  }
  // Counts targets not yet started, not answers: it reaches 0 when the last one is taken, and the
  // next call, after that one's answer and pause, ends the attack.
  p->pending -= 1;
  const Direction d = unit_facing(a);
  if (p->objects) {
    FloorObject* o = static_cast<FloorObject*>(plist_pop(p->objects));
    // The actor is user and target at once and the item rides along. The checks of effect_apply
    // therefore fall on the actor, whose own light wall would swallow an item effect that is not
    // exempt.
    effect_apply(task, p->effect, a, a, o, ACT_ROOM_EFFECT_DONE, d.dx, d.dy);
    return;
  }
  Unit* t = static_cast<Unit*>(plist_pop(p->targets));
  if (reflection && unit_reflects(t)) {
    fx_barrier_flash(t->x, t->y, 0xFFFFFF);
    play_sound_effect(SE_REFLECT);
    monster_wake(a);
    // From here the actor is both user and target; the reflecting unit gets no effect at all.
    t = a;
  }
  effect_apply(task, p->effect, a, t, nullptr, ACT_ROOM_EFFECT_DONE, d.dx, d.dy);
}

// A room attack holds one of the two lists, so plist_free is also called with null here. Clearing
// both pointers keeps room_end from freeing a list again.
void free_gathered(ActionParams* p) {
  plist_free(p->targets);
  p->targets = nullptr;
  plist_free(p->objects);
  p->objects = nullptr;
}

// Targets are treated one at a time: ACT_ROOM_EFFECT_DONE comes from the effect and starts a
// pause, whose ACT_EFFECT_DONE takes the next target. Two targets give effect, pause, effect,
// pause, then the closing wait and the reply.
int room_message_with(TaskMsg* msg, bool reflection) {
  Task* task = msg->target;
  ActionParams* p = params(task);
  switch (msg->code) {
    case ACT_CONTINUE:
      p->flag_b = 1;
      room_next(task, reflection);
      break;
    case ACT_EFFECT_DONE:
      kill_sender(msg);
      room_next(task, reflection);
      break;
    case ACT_ROOM_EFFECT_DONE:
      kill_sender(msg);
      wait_start(task, view_wait_frames(10, p->actor, 0, 0), ACT_EFFECT_DONE);
      break;
    case ACT_LAST_STEP:
      kill_sender(msg);
      // The lists go before the answer, because the parent may kill the task on receiving it.
      free_gathered(p);
      answer_parent(task, REPLY_TURN_SPENT);
      break;
    default: break;
  }
  return 0;
}

int room_message(TaskMsg* msg) { return room_message_with(msg, true); }
int room_message_noreflex(TaskMsg* msg) { return room_message_with(msg, false); }

// Also covers an attack killed halfway, whose lists are still held.
int room_end(Task* task) {
  if (ActionParams* p = params(task)) free_gathered(p);
  return 0;
}

}  // namespace

Task* blast_start(Task* parent, int x, int y, Unit* user, Unit* skip, const TaskType* centre, const TaskType* ring,
                  void (*emitter)(int x, int y)) {
  BlastParams b{};
  b.x = x;
  b.y = y;
  b.user = user;
  b.skip = skip;
  b.centre_effect = centre;
  b.ring_effect = ring;
  b.emitter = emitter;
  return task_create(parent, &tas_exe_bigfire, TASK_RUNNING, &b, sizeof b);
}

Task* area_magic_start(Task* parent, int x, int y, Unit* user, const TaskType* effect) {
  AreaMagicParams m{};
  m.x = x;
  m.y = y;
  m.user = user;
  m.effect = effect;
  return task_create(parent, &tas_exe_areamagic, TASK_RUNNING, &m, sizeof m);
}

// Whoever starts a bomb should clear the units' blast marks on ACT_BOMB_DONE, as the callers here
// do; the bomb task leaves them set.
Task* bomb_start(Task* parent, int x, int y) {
  const BombParams b = {x, y};
  return task_create(parent, &tas_exe_bomb, TASK_RUNNING, &b, sizeof b);
}

const TaskType tas_exe_bigfire = {0, bigfire_init, nullptr, nullptr, bigfire_message, "tas_exe_bigfire"};
const TaskType tas_exe_areamagic = {0, areamagic_init, nullptr, nullptr, areamagic_message, "tas_exe_areamagic"};
const TaskType tas_exe_bomb = {0, bomb_init, nullptr, nullptr, bomb_message, "tas_exe_bomb"};
const TaskType tas_exe_act_meteo = {0, meteo_init, nullptr, nullptr, meteo_message, "tas_exe_act_meteo"};
// Differs from the ordinary shower in the number of meteors alone; the messages are handled alike.
const TaskType tas_exe_act_meteo_boss = {0, meteo_boss_init, nullptr, nullptr, meteo_message, "tas_exe_act_meteo_boss"};
const TaskType tas_exe_act_bakuenken = {0, blast_row_init, nullptr, nullptr, bakuenken_message, "tas_exe_act_bakuenken"};
const TaskType tas_exe_act_anenken = {0, blast_row_init, nullptr, nullptr, anenken_message, "tas_exe_act_anenken"};
const TaskType tas_exe_act_bomb_chain = {0, bomb_chain_init, nullptr, nullptr, bomb_chain_message,
                                         "tas_exe_act_bomb_chain"};
// The room types are the ones with an end callback, since they alone here own lists that must be
// freed.
const TaskType tas_exe_act_roomatack = {0, roomatack_init, nullptr, room_end, room_message, "tas_exe_act_roomatack"};
const TaskType tas_exe_act_noreflex_roomatack = {0, roomatack_init, nullptr, room_end, room_message_noreflex,
                                                 "tas_exe_act_noreflex_roomatack"};
const TaskType tas_exe_act_nomychara_roomatack = {0, nomychara_init, nullptr, room_end, room_message,
                                                  "tas_exe_act_nomychara_roomatack"};
const TaskType tas_exe_act_hakai_sc_roomatack = {0, hakai_init, nullptr, room_end, room_message,
                                                 "tas_exe_act_hakai_sc_roomatack"};
// The choice of message callback makes no difference to reflection here: room_next returns from
// its item branch before it looks at the flag.
const TaskType tas_exe_act_room_object = {0, room_object_init, nullptr, room_end, room_message_noreflex,
                                          "tas_exe_act_room_object"};
