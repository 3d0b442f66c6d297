// Stand-in until the score screen exists: the end of a run goes straight back to the title,
// which frees the run's replay record on the way.
#include "core/root.h"
#include "core/task.h"
#include "core/task_types.h"

namespace {

int score_standin_frame(Task* task) {
  task_send(task, task->parent, SCENE_TITLE_AFTER_RUN, nullptr, 0);
  return 0;
}

}  // namespace

const TaskType tas_ctr_putscore_control = {1, nullptr, score_standin_frame, nullptr, nullptr,
                                           "tas_ctr_putscore_control"};
