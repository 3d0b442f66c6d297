// Task types whose behaviour is not built yet: named records with their priority and no
// callbacks, so the static tables that name them are complete. A module that builds one
// moves its record out of this file.
#include "core/task_types.h"

const TaskType tas_ctr_database_control = {1, nullptr, nullptr, nullptr, nullptr, "tas_ctr_database_control"};
const TaskType tas_scr_database_put = {4, nullptr, nullptr, nullptr, nullptr, "tas_scr_database_put"};
