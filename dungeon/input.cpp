/*
 * Reads one command per frame from the devices or the replay log, turns it into a turn code and
 * runs the tasks that act out a step. keyinput_frame sends the command to its parent; when that is
 * tas_ctr_dninput, dninput_message checks the direction, applies confusion and answers its own
 * parent. The step tasks let the monsters plan and fill the shared slide values, which step_frame
 * counts down before it reports the step done. The dash pauses itself after a cell and resumes
 * once its message chain has run the rest of that turn.
 */
#include "dungeon/input.h"

#include <cstring>

#include "core/frame.h"
#include "core/random.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/monster_table.h"
#include "data/skill_table.h"
#include "dungeon/conditions.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/experience.h"
#include "dungeon/floor_map.h"
#include "dungeon/monster_plans.h"
#include "dungeon/player_actions.h"
#include "dungeon/shop.h"
#include "dungeon/step_slide.h"
#include "dungeon/turn.h"
#include "dungeon/turn_phases.h"
#include "dungeon/upkeep.h"
#include "files/replay.h"
#include "files/settings.h"
#include "platform/kit.h"
#include "screen/mes_window.h"

// Starting from CMD_NONE makes the first key pressed differ from the last command, so it goes out
// with its base code.
int32_t input_last_command = CMD_NONE;
int32_t input_last_dx = 0;
int32_t input_last_dy = 0;
int32_t input_held_time = 0;
int32_t turn_lock = 0;
int32_t input_lock = 0;

void input_lock_reset() { input_lock = 0; }

void input_reset() {
  input_last_command = CMD_NONE;
  input_last_dx = input_last_dy = 0;
  input_held_time = 0;
  turn_lock = 0;
  input_lock = 0;
}

namespace {

// Windows virtual-key codes of the arrows and the numeric keypad.
enum {
  VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
  VK_NUMPAD1 = 0x61, VK_NUMPAD2, VK_NUMPAD3, VK_NUMPAD4, VK_NUMPAD5, VK_NUMPAD6, VK_NUMPAD7,
  VK_NUMPAD8, VK_NUMPAD9,
};

struct Command {
  int32_t dx;
  int32_t dy;
};

// A slot with an empty mask can never count as pressed; a mask of several bits needs just one of
// them.
bool has(int bits, int slot) { return (bits & static_cast<int>(key_map.pad_masks[slot])) != 0; }

// The pad bits with the keyboard folded in: arrows and keypad as directions, and each key-map
// key as its slot's button.
int device_bits() {
  int bits = ReadPadState(1);
  uint8_t keys[256] = {};
  GetKeyboardSnapshot(keys);
  // Only the upper four bits count as down, so a key byte of 0x01 does not.
  auto down = [&](int vk) { return (keys[vk] & 0xF0) != 0; };
  // The corner keys of the keypad set two directions at once: 1 gives down and left. 5 sets none.
  if (down(VK_DOWN) || down(VK_NUMPAD1) || down(VK_NUMPAD2) || down(VK_NUMPAD3)) bits |= PAD_DOWN;
  if (down(VK_UP) || down(VK_NUMPAD7) || down(VK_NUMPAD8) || down(VK_NUMPAD9)) bits |= PAD_UP;
  if (down(VK_LEFT) || down(VK_NUMPAD1) || down(VK_NUMPAD4) || down(VK_NUMPAD7)) bits |= PAD_LEFT;
  if (down(VK_RIGHT) || down(VK_NUMPAD3) || down(VK_NUMPAD6) || down(VK_NUMPAD9)) bits |= PAD_RIGHT;
  // Keys end up as pad masks, so two slots with the same mask cannot be told apart after this
  // loop; the order of tests in keyinput_frame then decides.
  for (int slot = 0; slot < KEYMAP_SLOTS; ++slot)
    if (down(key_map.key_codes[slot])) bits |= static_cast<int>(key_map.pad_masks[slot]);
  return bits;
}

// The data a recorded command can carry: a direction step of -1..1 on each axis; the skill
// buttons carry the shortcut's skill number (or, outside the dungeon, a step) instead of the
// first one. A file holding anything else is damaged.
bool command_data_sound(int32_t code, int32_t a, int32_t b) {
  auto step = [](int32_t v) { return v >= -1 && v <= 1; };
  // Only codes 128 to 170 carry steps or skills. Others, such as the byte pairs of an item name,
  // pass unchecked here.
  if (code < CMD_ATTACK || code > CMD_SKILL3 + 2) return true;
  if (code >= CMD_SKILL1) return a >= -1 && a <= SKILL_NONE && step(b);
  return step(a) && step(b);
}

// Playback: the recorded commands stand in for the devices, which only ask for the playback
// menu or hold the normal speed. Held cancel frames are skipped at fast speed.
void playback_frame(Task* task, int bits) {
  int32_t code = REPLAY_END, a = 0, b = 0;
  for (;;) {
    // Floor changes and snapshots are read by the floor change only; meeting one here means
    // the log does not fit the run.
    int next = replay_peek();
    // The record is only peeked at so far, so one that does not fit is never consumed or sent.
    bool input_record = (next >= CMD_ATTACK && next <= CMD_SKILL3 + 2) || next == REPLAY_SYNC ||
                        next == REPLAY_ITEM_NAME || next == REPLAY_NAME_CANCEL;
    if (!input_record) {
      dungeon_playback_broken();
      return;
    }
    replay_next(&code, &a, &b);
    if (!command_data_sound(code, a, b)) {
      dungeon_playback_broken();
      return;
    }
    if (has(bits, KEYMAP_MENU)) replay_menu_request = 1;
    // With the dash button down the loop ends after one record, so held cancel frames take a frame
    // each, as they did when recorded.
    if (has(bits, KEYMAP_DASH)) {
      replay_fast_forward = 0;
      break;
    }
    replay_fast_forward = 1;
    // Codes 133 and 134 are swallowed and the loop reads on within the same frame; the first
    // cancel, 132, is still sent.
    if (code != CMD_CANCEL + 1 && code != CMD_CANCEL + 2) break;
  }
  // The recorded code already includes its held variant, so playback leaves the input_last values
  // and input_held_time alone.
  const Command command = {a, b};
  task_send(task, task->parent, code, &command, sizeof command);
}

}  // namespace

void replay_menu_watch() {
  if (replay_state == REPLAY_PLAYING && has(device_bits(), KEYMAP_MENU)) replay_menu_request = 1;
}

namespace {

// One frame of the reader: the lock first, then playback, then the live devices. A live frame
// picks a base command from the buttons, adds 0, 1 or 2 for how long it has been held, and records
// and sends the sum.
int keyinput_frame(Task* task) {
  // A locked frame returns before playback is looked at, so it takes no record from the log
  // either. The lock may end below zero, which reads as unlocked.
  if (input_lock > 0) {
    input_lock -= frame_step;
    return 0;
  }
  const int bits = device_bits();
  if (replay_state == REPLAY_PLAYING) {
    playback_frame(task, bits);
    return 0;
  }

  int command = CMD_NONE;
  int dx = 0, dy = 0;
  if (bits != 0) {
    // Opposite arrows cancel out: up and down together give 1 - 1 = 0.
    dy = ((bits & PAD_DOWN) != 0) - ((bits & PAD_UP) != 0);
    dx = ((bits & PAD_RIGHT) != 0) - ((bits & PAD_LEFT) != 0);
    const bool same_direction = dx == input_last_dx && dy == input_last_dy;
    // The order of the tests is the priority, and pairs come before their single buttons: dash
    // tested alone first would swallow dash with diagonal.
    if (has(bits, KEYMAP_ATTACK)) {
      command = CMD_ATTACK;
    } else if (has(bits, KEYMAP_DASH) && has(bits, KEYMAP_DIAGONAL)) {
      command = same_direction ? CMD_NONE : CMD_DASH_DIAGONAL;
    } else if (has(bits, KEYMAP_DASH)) {
      // A dash goes out only when the direction changes. With dash and right pressed together, the
      // first frame sends 135, the second 132 because the direction is the same, the third 133.
      command = same_direction ? CMD_CANCEL : CMD_DASH;
    } else if (has(bits, KEYMAP_TURN) && has(bits, KEYMAP_DIAGONAL)) {
      command = CMD_TURN_DIAGONAL;
    } else if (has(bits, KEYMAP_TURN)) {
      command = CMD_TURN;
      // A diagonal facing is kept for a moment while the turn key stays down, so that
      // releasing the two arrows one after the other does not turn the player.
      if (input_last_command == CMD_TURN && input_last_dx != 0 && input_last_dy != 0 &&
          turn_lock < 16) {
        // The kept pair is stored as the last direction again below, so the next frame still finds
        // a diagonal. Once turn_lock reaches 16 the real arrows count again.
        dx = input_last_dx;
        dy = input_last_dy;
        turn_lock += frame_step;
      } else {
        turn_lock = 0;
      }
    } else if (has(bits, KEYMAP_MENU)) {
      command = CMD_MENU;
    } else if (has(bits, KEYMAP_REST)) {
      command = CMD_REST;
    } else if (has(bits, KEYMAP_MAP)) {
      command = CMD_MAP;
    } else if (has(bits, KEYMAP_SKILL_1) || has(bits, KEYMAP_SKILL_2) || has(bits, KEYMAP_SKILL_3)) {
      // The lowest slot wins when several are down; the base codes are 162, 165 and 168.
      int k = has(bits, KEYMAP_SKILL_1) ? 0 : has(bits, KEYMAP_SKILL_2) ? 1 : 2;
      command = CMD_SKILL1 + 3 * k;
      // In the dungeon the skill number takes the place of the horizontal step. It is recorded
      // with the command, so playback uses the number from the log and not the current shortcut.
      if (in_dungeon == 1 && player_unit) dx = player_unit->player->shortcuts[k];
    } else if (has(bits, KEYMAP_DIAGONAL)) {
      command = CMD_DIAGONAL;
    } else if (dx != 0 || dy != 0) {
      command = CMD_MOVE;
    }
  }

  // The time before this frame decides the variant. At a frame step of 1, frame 1 sends the base
  // code, frames 2 to 21 see 0 to 19 and send the second code, and frame 22 sees 20 and sends the
  // third.
  const int32_t held_before = input_held_time;
  input_held_time += frame_step;
  if (command != CMD_NONE) {
    int variant = 0;
    // For the other commands a changed arrow does not end the hold: attack held while the arrows
    // change still goes out as 129 or 130.
    bool direction_matters = command == CMD_DASH || command == CMD_MOVE || command == CMD_DASH_DIAGONAL;
    if (command == input_last_command &&
        (!direction_matters || (dx == input_last_dx && dy == input_last_dy)))
      variant = held_before < HELD_LONG ? 1 : 2;
    if (variant == 0) input_held_time = 0;
    if (replay_state == REPLAY_RECORDING) replay_put(command + variant, dx, dy);
    input_last_command = command;
    input_last_dx = dx;
    input_last_dy = dy;
    const Command data = {dx, dy};
    task_send(task, task->parent, command + variant, &data, sizeof data);
    return 0;
  }
  // A frame without a command ends the hold, so the same key pressed again starts at its base
  // code.
  input_last_command = command;
  input_last_dx = dx;
  input_last_dy = dy;
  return 0;
}

// ---- tas_ctr_dninput -------------------------------------------------------------------------

void answer(Task* task, int code, const void* data, int length) {
  task_send(task, task->parent, code, data, length);
}

// The first rule that matches decides who controls the turn. Only the last branch creates the
// reader; the others answer at once, so such a turn takes no command from the devices or the log.
int dninput_init(Task* task) {
  const Unit* p = player_unit;
  if (p->player->state != 3) {
    answer(task, TURN_EVENT, nullptr, 0);
  } else if (p->abilities[ABIL_SLEEP] != 0) {
    answer(task, TURN_ASLEEP, nullptr, 0);
  } else if (p->abilities[ABIL_CHARM] != 0 || p->abilities[ABIL_BERSERK] != 0 ||
             p->abilities[ABIL_REVIVED] != 0 ||
             (p->abilities[ABIL_ATTACKS_ALLIES] != 0 && ally_adjacent(p))) {
    answer(task, TURN_AUTO, nullptr, 0);
  } else {
    task_create(task, &tas_exe_keyinput, TASK_RUNNING, nullptr, 0);
  }
  return 0;
}

int dninput_message(TaskMsg* msg) {
  Task* task = msg->target;
  Direction dir = {0, 0};
  if (msg->data) std::memcpy(&dir, msg->data, sizeof dir);
  // Both tests look at the direction as commanded, before confusion, so a confused diagonal
  // command can still become a straight step.
  const bool diagonal = dir.dx != 0 && dir.dy != 0;
  const bool none = dir.dx == 0 && dir.dy == 0;
  PlayerData* p = player_unit->player;
  switch (msg->code) {
    case CMD_ATTACK:
      confuse_direction(&dir);
      answer(task, TURN_ATTACK, &dir, sizeof dir);
      break;
    case CMD_ATTACK + 1:
    case CMD_ATTACK + 2:
      confuse_direction(&dir);
      answer(task, TURN_ATTACK_REPEAT, &dir, sizeof dir);
      break;
    case CMD_DASH:
      // Tested before confuse_direction, so a dash without arrows draws no random numbers. The
      // reader never sends a dash as held, which is why 136 and 137 have no case.
      if (none) break;
      confuse_direction(&dir);
      answer(task, TURN_DASH, &dir, sizeof dir);
      break;
    case CMD_TURN:
      // The first press ignores the arrows and looks for a unit next to the player; the held codes
      // below turn by the arrows instead.
      dir = next_target_direction();
      if (dir.dx != 0 || dir.dy != 0) answer(task, TURN_FACE, &dir, sizeof dir);
      break;
    case CMD_TURN + 1:
    case CMD_TURN + 2:
      if (!none) answer(task, TURN_FACE, &dir, sizeof dir);
      break;
    case CMD_MENU:
      answer(task, TURN_MENU, nullptr, 0);
      break;
    case CMD_REST:
      answer(task, TURN_REST, &dir, sizeof dir);
      break;
    case CMD_REST + 1:
    case CMD_REST + 2:
      answer(task, TURN_REST_REPEAT, &dir, sizeof dir);
      break;
    case CMD_DIAGONAL:
    case CMD_DIAGONAL + 1:
    case CMD_DIAGONAL + 2:
      if (!diagonal) break;
      // Set only by the third code, after 20 frame steps of holding; a shorter press clears it
      // again.
      p->held_move = msg->code == CMD_DIAGONAL + 2;
      confuse_direction(&dir);
      answer(task, TURN_MOVE, &dir, sizeof dir);
      break;
    case CMD_MOVE:
    case CMD_MOVE + 1:
    case CMD_MOVE + 2:
      p->held_move = msg->code == CMD_MOVE + 2;
      confuse_direction(&dir);
      answer(task, TURN_MOVE, &dir, sizeof dir);
      break;
    case CMD_DASH_DIAGONAL:
      if (!diagonal) break;
      confuse_direction(&dir);
      answer(task, TURN_DASH, &dir, sizeof dir);
      break;
    case CMD_TURN_DIAGONAL:
      dir = next_target_direction();
      if (dir.dx != 0 && dir.dy != 0) answer(task, TURN_FACE, &dir, sizeof dir);
      break;
    case CMD_TURN_DIAGONAL + 1:
    case CMD_TURN_DIAGONAL + 2:
      if (diagonal) answer(task, TURN_FACE, &dir, sizeof dir);
      break;
    case CMD_MAP:
    case CMD_MAP + 1:
    case CMD_MAP + 2:
      answer(task, TURN_MAP, &dir, sizeof dir);
      break;
    case CMD_SKILL1:
    case CMD_SKILL2:
      if (player_unit->abilities[ABIL_SKILL_SEAL] == 0) answer(task, TURN_SKILL_SHORTCUT, &dir, sizeof dir);
      break;
    default:
      break;
  }
  return 0;
}

// ---- step tasks -------------------------------------------------------------------------------

int32_t step_start() {
  // A counter of zero lets step_frame finish on its first call.
  if (replay_state == REPLAY_PLAYING && replay_fast_forward == 1) return 0;
  // At a frame step of 1 this is 60, which step_frame lowers by 4 a frame, so the slide lasts 15
  // frames; at 2 it is 56, lowered by 8, for 7 frames.
  return (16 - frame_step) * 4;
}

// The slide of every step task; the step is over when it has run out.
int step_frame(Task* task) {
  step_counter -= frame_step * 4;
  if (step_counter > 0) return 0;
  // The last subtraction can pass zero, as 0 - 4 does in fast playback, and the remainder must not
  // stay in the shared counter.
  step_counter = 0;
  answer(task, TURN_STEP_DONE, nullptr, 0);
  return 0;
}

void slide(int32_t dx, int32_t dy, int32_t counter) {
  step_offset_x = dx;
  step_offset_y = dy;
  step_counter = counter;
}

int move_init(Task* task) {
  Direction dir = {0, 0};
  if (task->work) std::memcpy(&dir, task->work, sizeof dir);
  // A refused step leaves before the monsters plan, so they gain nothing from a move that spends
  // no turn.
  if (!player_step(dir, false)) {
    answer(task, REPLY_NO_TURN, nullptr, 0);
    return 0;
  }
  // Comes after player_step, so the monsters plan against the player's new cell.
  monsters_plan_turn();
  slide(player_unit->dir[0].dx, player_unit->dir[0].dy, step_start());
  return 0;
}

// The player stays put: the offset is zero, but the counter still runs and gives the turn the
// length of a step.
int monsters_step_init(Task*) {
  monsters_plan_turn();
  slide(0, 0, step_start());
  return 0;
}

// The player's unit is planned like a monster's, by monster_decide. An attack hands over to
// use_skill and auto_message completes the turn; otherwise the step or the wait starts here.
int auto_init(Task* task) {
  Unit* p = player_unit;
  monster_decide(p);
  if (p->plan[0] == PLAN_NORMAL_SKILL) {
    // Without the pause step_frame would run during the attack and report the step done too early.
    task_pause(task);
    use_skill(task, p, SKILL_NORMAL_ATTACK);
    return 0;
  }
  monsters_plan_turn();
  // A paralysed player falls into the other branch and spends the turn standing still.
  if (p->plan[0] == PLAN_STEPPED && p->abilities[ABIL_PARALYSIS] == 0) {
    p->dir[0] = p->step[0];
    slide(p->step[0].dx, p->step[0].dy, step_start());
  } else {
    slide(0, 0, step_start());
  }
  return 0;
}

int auto_message(TaskMsg* msg) {
  if (msg->code != REPLY_TURN_SPENT) return 0;
  Task* task = msg->target;
  if (msg->sender != task) task_kill(msg->sender);
  // The monsters plan only now, after the attack, so a unit it defeated has already been dealt
  // with for experience.
  player_gain_exp();
  monsters_plan_turn();
  slide(0, 0, (16 - frame_step) * 4);  // the attack's own slide is not shortened in playback
  task_resume(task);
  return 0;
}

// Tells whether a unit is a reason to disturb a rest. It reads the unit's plans, so
// monsters_plan_turn has to run first.
bool hostile_acts(const Unit* u) {
  if (u == player_unit || on_player_side(u)) return false;
  if (u->abilities[ABIL_SLEEP] != 0 || u->abilities[ABIL_PARALYSIS] != 0) return false;
  if (u->abilities[ABIL_INVISIBLE] != 0 && player_unit->abilities[ABIL_SEE_INVISIBLE] == 0) return false;
  if (shop_keeper_peaceful(u)) return false;
  auto can_do = [&](int plan) {
    if (plan == PLAN_NORMAL_SKILL || plan == PLAN_SPECIAL_SKILL) {
      const MonsterRow* r = unit_row(u);
      if (!r) return false;
      int skill = plan == PLAN_NORMAL_SKILL ? r->normal_skill : r->special_skill;
      // A planned skill counts only if it can be paid for, and under a seal only the normal attack
      // does.
      return u->mp >= skill_mp_cost(skill, u) && (u->abilities[ABIL_SKILL_SEAL] == 0 || skill == SKILL_NORMAL_ATTACK);
    }
    return plan != PLAN_NONE && plan != PLAN_IDLE;
  };
  return can_do(u->plan[0]) || can_do(u->plan[1]);
}

// Rests one turn and decides how the next held rest behaves. byte_4637 set to 1 stops a held rest;
// byte_4636 remembers that a hostile unit was in the area at the last rest.
int rest_init(Task* task) {
  const uint8_t held = task->work ? *static_cast<uint8_t*>(task->work) : 0;
  Unit* player = player_unit;
  PlayerData* p = player->player;
  if (p->byte_4637 == 1 && held == 1) {  // a held rest that was stopped waits for a new press
    answer(task, REPLY_NO_TURN, nullptr, 0);
    return 0;
  }
  p->byte_4637 = 0;
  monsters_plan_turn();
  int x1, y1, x2, y2;
  surroundings_box(player->x, player->y, &x1, &y1, &x2, &y2);
  bool found = false;
  for (int i = 0; i < unit_list->count && !found; ++i) {
    const Unit* u = static_cast<const Unit*>(unit_list->items[i]);
    if (!hostile_acts(u)) continue;
    int ddx = u->x - player->x, ddy = u->y - player->y;
    // A neighbour stops the held rest even if it was in the area before. The search ends with the
    // first unit found inside the box.
    if (ddx >= -1 && ddx <= 1 && ddy >= -1 && ddy <= 1) p->byte_4637 = 1;
    found = u->x >= x1 && u->x <= x2 && u->y >= y1 && u->y <= y2;
  }
  if (p->hit_flag == 1) p->byte_4637 = 1;
  if (!found) {
    // An undisturbed rest takes one frame and runs the animations fast.
    p->byte_4636 = 0;
    fast_anim_flag = 1;
    answer(task, TURN_STEP_DONE, nullptr, 0);
    return 0;
  }
  // When a monster comes into view byte_4636 is still 0 and the held rest stops. After a new press
  // it is 1, so holding goes on until a monster is adjacent or the player is hit.
  if (p->byte_4636 == 0) p->byte_4637 = 1;  // a monster has just come into the area
  p->byte_4636 = 1;
  slide(0, 0, step_start());
  return 0;
}

// ---- the dash ---------------------------------------------------------------------------------

int dash_frame(Task* task) {
  Direction* dir = static_cast<Direction*>(task->work);
  PlayerData* p = player_unit->player;
  // Cleared before the step, so at the end of the chain it reflects this cell only.
  p->dash_stop = 0;
  if (!dir || !dash_step(dir)) {
    answer(task, REPLY_NO_TURN, nullptr, 0);
    return 0;
  }
  p->turn += 1;
  fast_anim_flag = 1;
  monsters_plan_turn();
  // Paused until the chain in dash_message reaches its end; otherwise the next frame would take
  // another cell in the middle of this turn.
  task_pause(task);
  const uint8_t from_dash = 1;
  task_create(task, &tas_ctr_object_gather, TASK_RUNNING, &from_dash, 1);
  return 0;
}

// The dash's own copy of the turn chain, one round per cell.
int dash_message(TaskMsg* msg) {
  Task* self = msg->target;
  auto kill_sender = [&] {
    if (msg->sender != self) task_kill(msg->sender);
  };
  // The stages run in the order of the cases. Codes without a case go to turn_chain_step, which
  // carries the stages between them.
  switch (msg->code) {
    case TURN_TIMERS_DONE:
      kill_sender();
      start_bomb_check(self, TURN_BOMBS_AFTER_ACTION);
      break;
    case TURN_BOMBS_AFTER_ACTION:
      kill_sender();
      player_gain_exp();
      start_division_check(self, TURN_SPLITS_AFTER_ACTION);
      break;
    case TURN_LOG_SHOWN_AFTER_ACTION:
      task_create(self, &tas_ctr_dnenemyatack, TASK_PASSIVE, nullptr, 0);
      break;
    case TURN_MONSTERS_DONE:
      kill_sender();
      start_bomb_check(self, TURN_BOMBS_AFTER_STEP);
      break;
    case TURN_LOG_SHOWN_AFTER_STEP:
      room_entry_check();
      player_gain_exp();
      turn_finish();
      start_bomb_check(self, TURN_BOMBS_AT_END);
      break;
    case TURN_LOG_SHOWN_AT_END:
      // Resumed before the test, so that a plain break lets dash_frame take the next cell.
      task_resume(self);
      // Anything reported during the cell, or anything worth a look, ends the dash.
      if (player_unit->player->dash_stop != 1 && dash_can_continue()) break;
      answer(self, REPLY_NO_TURN, nullptr, 0);
      break;
    default:
      turn_chain_step(msg);
      break;
  }
  return 0;
}

}  // namespace

void confuse_direction(Direction* dir) {
  Unit* p = player_unit;
  if (p->abilities[ABIL_CONFUSION] == 0) return;
  int dx, dy;
  // Drawing both again until one is nonzero leaves eight equally likely directions, at the cost of
  // a varying number of draws.
  do {
    dx = random_between(-1, 1);
    dy = random_between(-1, 1);
  } while (dx == 0 && dy == 0);
  dir->dx = dx;
  dir->dy = dy;
  p->dir[0] = *dir;
}

Direction next_target_direction() {
  static const Direction ring[8] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0},
                                    {1, 1},   {0, 1},  {-1, 1}, {-1, 0}};
  const Unit* p = player_unit;
  // A facing that is not in the ring starts the search as if it were the first entry.
  int start = 0;
  for (int i = 0; i < 8; ++i)
    if (ring[i].dx == p->dir[0].dx && ring[i].dy == p->dir[0].dy) start = i;
  // Facing up is entry 1, so the search begins at entry 2, up and right, and comes back to entry 1
  // as the last one tried.
  for (int k = 1; k <= 8; ++k) {
    const Direction d = ring[(start + k) % 8];
    const Unit* u = unit_at_cell(p->x + d.dx, p->y + d.dy, nullptr);
    if (!u) continue;
    // A unit the player cannot see is passed over, so turning does not give its cell away.
    if (u->abilities[ABIL_INVISIBLE] == 0 || p->abilities[ABIL_SEE_INVISIBLE] != 0) return d;
  }
  return p->dir[0];
}

const TaskType tas_exe_keyinput = {0, nullptr, keyinput_frame, nullptr, nullptr, "tas_exe_keyinput"};
const TaskType tas_ctr_dninput = {1, dninput_init, nullptr, nullptr, dninput_message,
                                  "tas_ctr_dninput"};
const TaskType tas_exe_move = {0, move_init, step_frame, nullptr, nullptr, "tas_exe_move"};
const TaskType tas_exe_rest = {0, rest_init, step_frame, nullptr, nullptr, "tas_exe_rest"};
// Sleeping and waiting for the monsters' steps share their functions and differ only in the type.
const TaskType tas_exe_sleep = {0, monsters_step_init, step_frame, nullptr, nullptr, "tas_exe_sleep"};
const TaskType tas_exe_enemy_move = {0, monsters_step_init, step_frame, nullptr, nullptr,
                                     "tas_exe_enemy_move"};
const TaskType tas_exe_auto = {0, auto_init, step_frame, nullptr, auto_message, "tas_exe_auto"};
const TaskType tas_exe_dash = {0, nullptr, dash_frame, nullptr, dash_message, "tas_exe_dash"};
