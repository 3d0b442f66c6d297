// Task types whose behaviour is not built yet: named records with their priority and no
// callbacks, so the static tables that name them are complete. A module that builds one
// moves its record out of this file.
#include "core/task_types.h"

