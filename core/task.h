// The task scheduler and PtrList, the one growable container of the game.
// Every kind of task is a static TaskType record of callbacks and a priority; tasks form one
// tree under the root, get one frame call per scheduler frame in ascending priority, and talk
// by synchronous messages whose data block is copied for the call.
#pragma once

#include <cstdint>

struct PtrList {
  int32_t count;
  void** items;
  int32_t capacity;
};

struct Task;
struct TaskMsg;

struct TaskType {
  int32_t priority;
  int (*init)(Task*);
  int (*frame)(Task*);
  int (*end)(Task*);
  int (*message)(TaskMsg*);
  char name[260];
};

enum { TASK_RUNNING = 0, TASK_PAUSED = 1, TASK_PASSIVE = 2, TASK_DEAD = 3 };

struct Task {
  int32_t state;
  const TaskType* type;
  void* work;
  Task* parent;
  PtrList* children;
};

struct TaskMsg {
  Task* sender;
  Task* target;
  int32_t code;
  void* data;
};

// Replies of a finished child to its parent, the same for every parent of the game.
enum ReplyCode {
  REPLY_NO_TURN = 18,     // finished without spending the turn
  REPLY_BACK = 19,        // back to the previous menu
  REPLY_TURN_SPENT = 20,  // finished and the turn is spent
};

// Pointer list.
PtrList* plist_new();
int plist_insert(PtrList* list, void* element, int index);
int plist_append(PtrList* list, void* element);
void* plist_remove_at(PtrList* list, int index);
void* plist_remove(PtrList* list, void* element);
void* plist_pop(PtrList* list);
void* plist_get(PtrList* list, int index);
int plist_count(PtrList* list);
void plist_free(PtrList* list);
void plist_destroy(PtrList* list, void (*destructor)(void*));

// Scheduler.
void task_system_init();
void task_system_free();
Task* task_create(Task* parent, const TaskType* type, int state, const void* data, int length);
int task_kill(Task* task);
void task_send(Task* sender, Task* target, int code, const void* data, int length);
void task_pause(Task* task);
void task_resume(Task* task);
Task* task_find_child(Task* task, const TaskType* type);
void task_run_frame();
uint32_t task_frame_count();
int task_noop(Task* task);
// Sizes of the run list (started tasks, the dead ones until the frame ends) and of the
// start queue: for tests and the headless driver's checks.
int task_run_list_count();
int task_start_queue_count();
