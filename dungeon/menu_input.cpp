// tas_ctr_selectinput: the menus' input task.
#include "dungeon/menu_input.h"

#include "core/task.h"
#include "core/task_types.h"
#include "dungeon/action_starts.h"
#include "dungeon/input.h"
#include "files/replay.h"

namespace {

constexpr int DECIDE_DELAY = 50;  // frame steps a recorded decide waits at normal playback speed

void to_parent(Task* task, int code, const void* data = nullptr, int length = 0) {
  task_send(task, task->parent, code, data, length);
}

// The key reader runs as a child, and its commands come back as messages to selectinput_message.
int selectinput_init(Task* task) {
  task_create(task, &tas_exe_keyinput, TASK_RUNNING, nullptr, 0);
  return 0;
}

int selectinput_message(TaskMsg* msg) {
  Task* task = msg->target;
  switch (msg->code) {
    case CMD_ATTACK:
      // Key input is paused for the wait, so no later command overtakes the decide.
      if (replay_state == 1 && replay_fast_forward == 0) {
        // A viewer sees the cursor for a moment before the recorded choice is carried out.
        task_pause(task_find_child(task, &tas_exe_keyinput));
        wait_start(task, DECIDE_DELAY, MENU_DECIDE_DELAYED);
      } else {
        to_parent(task, MENU_DECIDE);
      }
      break;
    case MENU_DECIDE_DELAYED:
      task_kill(msg->sender);
      // Reading resumes before the decide goes up: the parent may pause or close its menu in
      // answer, and a resume after that would undo the pause.
      task_resume(task_find_child(task, &tas_exe_keyinput));
      to_parent(task, MENU_DECIDE);
      break;
    case CMD_CANCEL: to_parent(task, MENU_CANCEL); break;
    case CMD_MENU: to_parent(task, MENU_DETAIL); break;
    // The 8 bytes are the two 32-bit numbers of {dx, dy}; a move without data goes up empty, and
    // menu_move_of reads it as {0, 0}.
    case CMD_MOVE: to_parent(task, MENU_MOVE, msg->data, msg->data ? 8 : 0); break;
    case CMD_MOVE + 2: to_parent(task, MENU_MOVE_REPEAT, msg->data, msg->data ? 8 : 0); break;
    case CMD_SKILL1: to_parent(task, MENU_PAGE_LEFT); break;
    case CMD_SKILL2: to_parent(task, MENU_PAGE_RIGHT); break;
    default: break;
  }
  return 0;
}

}  // namespace

const TaskType tas_ctr_selectinput = {1, selectinput_init, nullptr, nullptr, selectinput_message,
                                      "tas_ctr_selectinput"};
