#include "dungeon/skill_tree_menu.h"

#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "dungeon/menu.h"
#include "dungeon/skill_tree.h"
#include "files/replay.h"
#include "screen/mes_window.h"

namespace {

constexpr int FLASH_FRAMES = 20;

int skilltree_init(Task* task) {
  MenuState* m = menu_state_create(task);
  m->cursor = 0;
  m->aux_a = 0;  // the node learned last
  m->aux_b = 0;  // its flash
  m->arrow_left = AnimState{};
  m->arrow_right = AnimState{};
  const SkillNode first = player_node(0);
  m->scroll_x = m->target_x = first.x - 100;
  m->scroll_y = m->target_y = first.y - 50;
  resistance_node_amounts();
  m->anchor = 0;
  menu_open(task, &tas_scr_skilltreeput, m);
  return 0;
}

int skilltree_message(TaskMsg* msg) {
  Task* task = msg->target;
  MenuState* m = static_cast<MenuState*>(task->work);
  switch (msg->code) {
    case MENU_DECIDE:
      // The playback menu's tree (no replay running) only shows.
      if (replay_state != REPLAY_PLAYING && replay_state != REPLAY_RECORDING) break;
      if (skill_tree_learn(m->cursor)) {
        m->aux_a = m->cursor;
        m->aux_b = FLASH_FRAMES;
      }
      break;
    case MENU_CANCEL:
      if (help_line_on == 1) mes_clear();
      task_send(task, task->parent, REPLY_NO_TURN, nullptr, 0);
      break;
    case MENU_MOVE:
    case MENU_MOVE_REPEAT: {
      const Direction d = menu_move_of(msg);
      skill_tree_move(m, d.dx, d.dy);
      break;
    }
    default: break;
  }
  return 0;
}

}  // namespace

bool skill_tree_move(MenuState* m, int dx, int dy) {
  if (dx != 0 && dy != 0) dy = 0;
  const int to = skill_tree_next_node(m->cursor, m->anchor, dx, dy);
  if (to < 0) return false;
  play_sound_effect(SE_BLIP);
  const SkillNode k = player_node(m->cursor);
  const SkillNode b = player_node(to);
  // A turn of the way (a sideways move to another row, an upright one to another column) starts
  // from here: later ties go to the nodes nearest this one.
  if ((dx != 0 && b.y != k.y) || (dy != 0 && b.x != k.x)) m->anchor = m->cursor;
  m->cursor = to;
  if (b.x - m->scroll_x < 100) m->target_x = b.x - 100;
  if (b.x - m->scroll_x > 494) m->target_x = b.x - 494;
  if (b.y - m->scroll_y < 50) m->target_y = b.y - 50;
  if (b.y - m->scroll_y > 225) m->target_y = b.y - 225;
  return true;
}

const TaskType tas_ctr_skilltree = {1, skilltree_init, task_noop, task_noop, skilltree_message,
                                    "tas_ctr_skilltree"};
