/*
 * Runs a countdown in a child task: wait_start puts the frame count and reply code into the work
 * block, and the handlers message the parent from there.
 */
#include "actions/wait.h"

#include "core/task.h"
#include "core/task_types.h"
#include "files/settings.h"

namespace {

int wait_init(Task* task) {
  const WaitParams* w = static_cast<const WaitParams*>(task->work);
  // A wait of zero or less replies already from init.
  if (w->frames <= 0) task_send(task, task->parent, w->reply, nullptr, 0);
  return 0;
}

int wait_frame(Task* task) {
  WaitParams* w = static_cast<WaitParams*>(task->work);
  // With 5 frames and a frame_step of 2 the count goes 3, 1, -1, so the reply goes out on the
  // third frame.
  w->frames -= frame_step;
  if (w->frames <= 0) task_send(task, task->parent, w->reply, nullptr, 0);
  return 0;
}

}  // namespace

Task* wait_start(Task* task, int frames, int reply) {
  const WaitParams params = {frames, reply};
  return task_create(task, &tas_exe_etc_wait, TASK_RUNNING, &params, sizeof params);
}

const TaskType tas_exe_etc_wait = {0, wait_init, wait_frame, nullptr, nullptr, "tas_exe_etc_wait"};
