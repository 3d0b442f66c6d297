// The task scheduler and the pointer list.
#include "core/task.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "core/memory.h"
#include "core/play_notes.h"
#include "platform/kit.h"

// ---- pointer list ---------------------------------------------------------------------------

PtrList* plist_new() {
  PtrList* list = static_cast<PtrList*>(mem_alloc(sizeof(PtrList)));
  list->items = static_cast<void**>(mem_alloc_zeroed(4, sizeof(void*)));
  list->count = 0;
  list->capacity = 4;
  return list;
}

int plist_insert(PtrList* list, void* element, int index) {
  if (!list) return 0;
  // Grows one insertion early: a list of capacity c holds at most c - 1 elements.
  if (list->count + 1 >= list->capacity) {
    list->items = static_cast<void**>(
        mem_resize(list->items, sizeof(void*) * static_cast<size_t>(list->capacity) * 2));
    list->capacity *= 2;
  }
  if (index < 0 || index >= list->count) {
    list->items[list->count] = element;
  } else {
    std::memmove(&list->items[index + 1], &list->items[index],
                 sizeof(void*) * static_cast<size_t>(list->count - index));
    list->items[index] = element;
  }
  list->count += 1;
  return list->count;
}

int plist_append(PtrList* list, void* element) { return plist_insert(list, element, -1); }

void* plist_remove_at(PtrList* list, int index) {
  if (!list || list->count == 0 || index < 0 || index >= list->count) return nullptr;
  void* element = list->items[index];
  std::memmove(&list->items[index], &list->items[index + 1],
               sizeof(void*) * static_cast<size_t>(list->count - index - 1));
  list->count -= 1;
  list->items[list->count] = nullptr;
  return element;
}

void* plist_remove(PtrList* list, void* element) {
  for (int i = 0; i < list->count; ++i) {
    if (list->items[i] == element) return plist_remove_at(list, i);
  }
  return nullptr;
}

void* plist_pop(PtrList* list) {
  if (!list || list->count == 0) return nullptr;
  return plist_remove_at(list, list->count - 1);
}

void* plist_get(PtrList* list, int index) {
  if (!list) return nullptr;
  return list->items[index];
}

int plist_count(PtrList* list) { return list ? list->count : -1; }

void plist_free(PtrList* list) {
  if (!list) return;
  std::free(list->items);
  std::free(list);
}

void plist_destroy(PtrList* list, void (*destructor)(void*)) {
  if (!list) return;
  for (int i = 0; i < list->count; ++i) {
    if (list->items[i]) destructor(list->items[i]);
  }
  plist_free(list);
}

// ---- scheduler ------------------------------------------------------------------------------

void (*play_note_hook)(int note, const void* what, int32_t id) = nullptr;

static PtrList* task_run_list = nullptr;     // started tasks, ascending priority
static PtrList* task_start_queue = nullptr;  // created since the frame began, in order
static uint32_t frame_counter = 0;

// Finished task records wait here, linked through `parent`, for the next task: a turn starts and
// ends about ten tasks, and each would otherwise take its record and child list from the heap and
// give them back. A kept record keeps its child list and the list's storage.
static Task* spare_tasks = nullptr;

static void task_free(void* element) {
  Task* task = static_cast<Task*>(element);
  plist_free(task->children);
  std::free(task->work);
  std::free(task);
}

// A dead task's record goes to the spares; its children have all been unlinked by its kill.
static void task_recycle(Task* task) {
  std::free(task->work);
  task->work = nullptr;
  PtrList* children = task->children;
  for (int i = 0; i < children->count; ++i) children->items[i] = nullptr;
  children->count = 0;
  task->parent = spare_tasks;
  spare_tasks = task;
}

// Drops every task record in both lists and the spares. At start-up there are none; at
// shut-down the root's kill has already run every end callback, so only memory is left to
// return.
static void task_lists_destroy() {
  plist_destroy(task_run_list, task_free);
  plist_destroy(task_start_queue, task_free);
  task_run_list = nullptr;
  task_start_queue = nullptr;
  while (spare_tasks) {
    Task* next = spare_tasks->parent;
    task_free(spare_tasks);
    spare_tasks = next;
  }
}

void task_system_init() {
  frame_counter = 0;
  task_lists_destroy();
  task_run_list = plist_new();
  task_start_queue = plist_new();
}

void task_system_free() { task_lists_destroy(); }

Task* task_create(Task* parent, const TaskType* type, int state, const void* data, int length) {
  Task* task = spare_tasks;
  if (task) {
    spare_tasks = task->parent;
  } else {
    task = static_cast<Task*>(mem_alloc_zeroed(1, sizeof(Task)));
    task->children = plist_new();
  }
  task->work = nullptr;
  if (data) {
    size_t size = length > 0 ? static_cast<size_t>(length) : 0;
    task->work = mem_alloc(size);
    if (size > 0) std::memcpy(task->work, data, size);
  }
  task->state = state;
  task->type = type;
  task->parent = parent;
  if (parent) plist_append(parent->children, task);
  play_note(NOTE_TASK_STARTED, type, 0);
  // Children created inside init are queued before their parent, so with equal priority
  // they get their frame calls first.
  if (type->init) type->init(task);
  plist_append(task_start_queue, task);
  return task;
}

int task_kill(Task* task) {
  if (!task) return 0;
  // A task killed twice before it is freed (a child reporting to a parent that kills it,
  // then ending itself) runs its end callback only once.
  if (task->state == TASK_DEAD) return 0;
  task->state = TASK_DEAD;
  if (task->parent) {
    plist_remove(task->parent->children, task);
    task->parent = nullptr;
  }
  // Last created first; each kill unlinks the child from this list.
  while (plist_count(task->children) > 0) {
    task_kill(static_cast<Task*>(plist_get(task->children, task->children->count - 1)));
  }
  if (task->type->end) return task->type->end(task);
  return 0;
}

void task_send(Task* sender, Task* target, int code, const void* data, int length) {
  if (!target || !target->type->message) return;
  TaskMsg msg;
  msg.sender = sender;
  msg.target = target;
  msg.code = code;
  msg.data = nullptr;
  // The receiver gets its own copy, valid only for this call: on the stack when it is small, as
  // nearly every block is.
  alignas(std::max_align_t) unsigned char local[256];
  void* heap = nullptr;
  if (data) {
    size_t size = length > 0 ? static_cast<size_t>(length) : 0;
    if (size <= sizeof local) {
      msg.data = local;
    } else {
      msg.data = heap = mem_alloc(size);
    }
    if (size > 0) std::memcpy(msg.data, data, size);
  }
  target->type->message(&msg);
  std::free(heap);
}

// Depth-first, parent before children in creation order; passive and dead tasks keep
// their state but the walk goes on below them.
static void task_set_subtree(Task* task, int from, int to) {
  if (!task) return;
  if (task->state == from) task->state = to;
  for (int i = 0; i < plist_count(task->children); ++i) {
    task_set_subtree(static_cast<Task*>(plist_get(task->children, i)), from, to);
  }
}

void task_pause(Task* task) { task_set_subtree(task, TASK_RUNNING, TASK_PAUSED); }

void task_resume(Task* task) { task_set_subtree(task, TASK_PAUSED, TASK_RUNNING); }

Task* task_find_child(Task* task, const TaskType* type) {
  if (!task) return nullptr;
  for (int i = 0; i < plist_count(task->children); ++i) {
    Task* child = static_cast<Task*>(plist_get(task->children, i));
    if (child->type == type) return child;
  }
  return nullptr;
}

// Keeps the run list sorted: after the last task of lower or equal priority, so tasks of
// one priority keep the order in which they were started.
static void task_start(Task* task) {
  int priority = task->type->priority;
  int index = task_run_list->count - 1;
  while (index >= 0 && static_cast<Task*>(task_run_list->items[index])->type->priority > priority) {
    --index;
  }
  plist_insert(task_run_list, task, index + 1);
}

static void task_reap(PtrList* list) {
  int kept = 0;
  for (int i = 0; i < list->count; ++i) {
    Task* task = static_cast<Task*>(list->items[i]);
    if (task->state == TASK_DEAD) {
      task_recycle(task);
    } else {
      list->items[kept++] = task;
    }
  }
  for (int i = kept; i < list->count; ++i) list->items[i] = nullptr;
  list->count = kept;
}

void task_run_frame() {
  frame_counter += 1;

  int queued = task_start_queue->count;
  for (int i = 0; i < queued; ++i) {
    task_start(static_cast<Task*>(plist_remove_at(task_start_queue, 0)));
  }

  // The run list does not change during the calls: new tasks go to the start queue and
  // killed ones stay in place in the dead state until the reaping below.
  int running = task_run_list->count;
  for (int i = 0; i < running; ++i) {
    Task* task = static_cast<Task*>(task_run_list->items[i]);
    if (task->state == TASK_RUNNING && task->type->frame) task->type->frame(task);
  }

  task_reap(task_run_list);
  task_reap(task_start_queue);

  SleepMs(1);
}

uint32_t task_frame_count() { return frame_counter; }

int task_run_list_count() { return plist_count(task_run_list); }

int task_start_queue_count() { return plist_count(task_start_queue); }

int task_noop(Task*) { return 0; }
