// The scheduler's order of calls, kills and reaping, and message delivery; the pointer
// list's growth and edge cases; the start-up check that every task type of the game has its
// behaviour.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/task.h"
#include "core/task_types.h"

namespace {

// Shared log for the whole file: callbacks append to it and tests compare it with the exact
// expected sequence. Tests also clear it midway, so that a check covers only the calls made since
// then.
std::vector<std::string> calls;  // "name:frame", "name:end", "name:message <code>"

const char* name_of(Task* task) { return task->type->name; }

int log_frame(Task* task) {
  calls.push_back(std::string(name_of(task)) + ":frame");
  return 0;
}

// The checks run inside the callback, so every test that kills a task using this type function
// also verifies the state in which the end call arrives.
int log_end(Task* task) {
  // During its end callback a task is already dead, unlinked and childless.
  EXPECT_EQ(task->state, TASK_DEAD);
  EXPECT_EQ(task->parent, nullptr);
  EXPECT_EQ(plist_count(task->children), 0);
  calls.push_back(std::string(name_of(task)) + ":end");
  // A distinctive non-zero value: the kill test expects task_kill to hand it back, and can tell it
  // from the 0 that a repeated kill returns.
  return 7;
}

int log_message(TaskMsg* msg) {
  calls.push_back(std::string(name_of(msg->target)) + ":message " + std::to_string(msg->code));
  return 0;
}

// The initialiser follows the field order priority, init, frame, end, message, name. The empty
// name zero-fills the array, and copying at most size - 1 characters keeps the last zero, so a
// longer name is cut but still terminated. Tests replace single callbacks afterwards.
TaskType make_type(const char* name, int priority) {
  TaskType type = {priority, nullptr, log_frame, log_end, log_message, ""};
  std::strncpy(type.name, name, sizeof type.name - 1);
  return type;
}

// Gives each test an empty scheduler with the frame counter at 0. Callbacks that compare
// task_frame_count() with a fixed number depend on that.
class Scheduler : public ::testing::Test {
 protected:
  void SetUp() override {
    task_system_init();
    // Cleared after the init, so anything logged while the scheduler is being reset does not count
    // towards the test.
    calls.clear();
  }
  void TearDown() override { task_system_free(); }
};

// Keeps the order of the log but drops end and message entries, so a test about frame order is not
// disturbed by a kill in the same frame, which logs "victim:end" for example.
std::vector<std::string> frames_only() {
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (c.find(":frame") != std::string::npos) out.push_back(c);
  return out;
}

}  // namespace

// ---- pointer list ---------------------------------------------------------------------------

TEST(PtrListTest, InsertAppendsForOutOfRangeIndexesAndShiftsOtherwise) {
  // Insert returns the new count. The list grows as a; a b; a b c; then d at 0 gives d a b c, and
  // e at 2 gives d a e b c.
  PtrList* list = plist_new();
  int a, b, c, d, e;
  EXPECT_EQ(plist_insert(list, &a, -1), 1);
  EXPECT_EQ(plist_insert(list, &b, 1), 2);    // index = count appends
  EXPECT_EQ(plist_insert(list, &c, 99), 3);   // beyond the count appends
  // Three of the four slots are used here. Growth comes with the fourth insert, not the fifth, so
  // the list enlarges while one slot is still free.
  EXPECT_EQ(list->capacity, 4);
  EXPECT_EQ(plist_insert(list, &d, 0), 4);    // the fourth element doubles the capacity
  EXPECT_EQ(list->capacity, 8);
  EXPECT_EQ(plist_insert(list, &e, 2), 5);
  void* expected[] = {&d, &a, &e, &b, &c};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(plist_get(list, i), expected[i]) << i;

  // From d a e b c, removing e leaves d a b c, and removing index 0 leaves a b c. Index 3 is then
  // one past the end and yields null. The pop takes c, leaving a b.
  EXPECT_EQ(plist_remove(list, &e), &e);
  EXPECT_EQ(plist_remove(list, &e), nullptr);  // no longer there
  EXPECT_EQ(plist_remove_at(list, 0), &d);
  EXPECT_EQ(plist_remove_at(list, 3), nullptr);
  EXPECT_EQ(plist_remove_at(list, -1), nullptr);
  EXPECT_EQ(plist_pop(list), &c);
  EXPECT_EQ(plist_count(list), 2);
  EXPECT_EQ(plist_get(list, 0), &a);
  EXPECT_EQ(plist_get(list, 1), &b);
  plist_free(list);
}

// The count tells a null list (-1) from an empty one (0). Insert and append report 0 on a null
// list, which no successful insert can return, since that gives the new count of at least 1.
TEST(PtrListTest, NullAndEmptyListsAnswerWithoutHarm) {
  int a;
  EXPECT_EQ(plist_insert(nullptr, &a, 0), 0);
  EXPECT_EQ(plist_append(nullptr, &a), 0);
  EXPECT_EQ(plist_remove_at(nullptr, 0), nullptr);
  EXPECT_EQ(plist_pop(nullptr), nullptr);
  EXPECT_EQ(plist_get(nullptr, 0), nullptr);
  EXPECT_EQ(plist_count(nullptr), -1);
  plist_free(nullptr);
  PtrList* empty = plist_new();
  EXPECT_EQ(plist_pop(empty), nullptr);
  EXPECT_EQ(plist_remove_at(empty, 0), nullptr);
  EXPECT_EQ(plist_count(empty), 0);
  plist_free(empty);
}

namespace {
std::vector<int> destroyed;
// Dereferences its argument without a check, so it relies on plist_destroy skipping null elements.
void record_destroy(void* element) { destroyed.push_back(*static_cast<int*>(element)); }
}  // namespace

TEST(PtrListTest, DestroyCallsTheDestructorOnNonNullElementsInOrder) {
  // Deliberately not in numeric order, so the expected 3, 1, 2 can only come from walking the list
  // from front to back.
  int values[] = {3, 1, 2};
  PtrList* list = plist_new();
  plist_append(list, &values[0]);
  plist_append(list, nullptr);
  plist_append(list, &values[1]);
  plist_append(list, &values[2]);
  destroyed.clear();
  plist_destroy(list, record_destroy);
  EXPECT_EQ(destroyed, (std::vector<int>{3, 1, 2}));
}

// ---- frame order ----------------------------------------------------------------------------

TEST_F(Scheduler, FrameCallsRunInPriorityThenStartOrder) {
  TaskType p5 = make_type("p5", 5), p1a = make_type("p1a", 1), p3 = make_type("p3", 3),
           p1b = make_type("p1b", 1), p0 = make_type("p0", 0);
  task_create(nullptr, &p5, TASK_RUNNING, nullptr, 0);
  task_create(nullptr, &p1a, TASK_RUNNING, nullptr, 0);
  task_create(nullptr, &p3, TASK_RUNNING, nullptr, 0);
  task_create(nullptr, &p1b, TASK_RUNNING, nullptr, 0);
  // Moves the first four tasks into the run list, so the two created next have to be merged into
  // an already ordered list: p0 goes to the front, and the second p1a behind p1b but before p3.
  task_run_frame();
  // Started in a later frame, equal priorities still keep their order behind earlier ones.
  task_create(nullptr, &p1a, TASK_RUNNING, nullptr, 0);
  task_create(nullptr, &p0, TASK_RUNNING, nullptr, 0);
  calls.clear();
  task_run_frame();
  EXPECT_EQ(frames_only(), (std::vector<std::string>{"p0:frame", "p1a:frame", "p1b:frame",
                                                     "p1a:frame", "p3:frame", "p5:frame"}));
  EXPECT_EQ(task_frame_count(), 2u);
}

namespace {
// At namespace scope because the init callback receives only the task and has no other way to
// reach the type.
TaskType child_of_init = make_type("child", 4);
int create_child_in_init(Task* task) {
  task_create(task, &child_of_init, TASK_RUNNING, nullptr, 0);
  return 0;
}
}  // namespace

// Equal priorities run in start order, so the expected result means that a child made during init
// takes its place ahead of the parent whose creation is still under way.
TEST_F(Scheduler, ChildCreatedInInitRunsBeforeItsParentOfEqualPriority) {
  TaskType parent = make_type("parent", 4);
  parent.init = create_child_in_init;
  Task* top = task_create(nullptr, &parent, TASK_RUNNING, nullptr, 0);
  EXPECT_EQ(task_find_child(top, &child_of_init), plist_get(top->children, 0));
  task_run_frame();
  EXPECT_EQ(frames_only(), (std::vector<std::string>{"child:frame", "parent:frame"}));
}

namespace {
TaskType late = make_type("late", 0);
TaskType doomed = make_type("doomed", 0);
int create_late_and_doomed(Task* task) {
  calls.push_back("creator:frame");
  // The counter already reads 1 while the first frame's callbacks run. The guard limits creation
  // to that frame; otherwise each later frame would add another pair and the counts of the second
  // frame would not hold.
  if (task_frame_count() == 1) {
    task_create(task, &late, TASK_RUNNING, nullptr, 0);
    // Killed while still waiting to start, so it never gets a frame call.
    task_kill(task_create(task, &doomed, TASK_RUNNING, nullptr, 0));
  }
  return 0;
}
}  // namespace

TEST_F(Scheduler, TasksCreatedDuringAFrameStartInTheNextAndKilledOnesAreReaped) {
  TaskType creator = make_type("creator", 1);
  creator.frame = create_late_and_doomed;
  task_create(nullptr, &creator, TASK_RUNNING, nullptr, 0);
  task_run_frame();
  // Frame 1: only the creator; "doomed" was killed in its creation frame and is gone.
  EXPECT_EQ(frames_only(), (std::vector<std::string>{"creator:frame"}));
  // Only "late" is still waiting, and only the creator is in the run list.
  EXPECT_EQ(task_start_queue_count(), 1);
  EXPECT_EQ(task_run_list_count(), 1);
  calls.clear();
  task_run_frame();
  // Frame 2: "late" has the lower priority number, so it now runs first.
  EXPECT_EQ(frames_only(), (std::vector<std::string>{"late:frame", "creator:frame"}));
  EXPECT_EQ(task_run_list_count(), 2);
  EXPECT_EQ(task_start_queue_count(), 0);
}

namespace {
// The test must set both pointers before the frame runs, as the callback uses them unchecked. It
// runs a single frame because the victim is freed at the end of it, and a second call would kill
// through a stale pointer.
Task* victim = nullptr;
Task* sleeper = nullptr;
int kill_and_wake(Task*) {
  calls.push_back("actor:frame");
  task_kill(victim);
  task_resume(sleeper);
  return 0;
}
}  // namespace

TEST_F(Scheduler, KilledTasksMissTheirCallAndStayUntilTheFrameEnds) {
  TaskType actor = make_type("actor", 0), victim_type = make_type("victim", 2),
           sleeper_type = make_type("sleeper", 3);
  // Priorities 0, 2 and 3 put the actor first, so both changes happen before the other tasks'
  // turns. The sleeper is created paused yet is called in this same frame, which shows that the
  // state is examined when a task's turn comes.
  actor.frame = kill_and_wake;
  task_create(nullptr, &actor, TASK_RUNNING, nullptr, 0);
  victim = task_create(nullptr, &victim_type, TASK_RUNNING, nullptr, 0);
  sleeper = task_create(nullptr, &sleeper_type, TASK_PAUSED, nullptr, 0);
  task_run_frame();  // start them all; the actor kills the victim before its call
  EXPECT_EQ(frames_only(), (std::vector<std::string>{"actor:frame", "sleeper:frame"}));
  EXPECT_EQ(task_run_list_count(), 2);  // the victim is reaped at the end of the frame
}

// ---- kill -----------------------------------------------------------------------------------

TEST_F(Scheduler, KillEndsChildrenLastCreatedFirstThenTheTask) {
  TaskType top = make_type("top", 1), c1 = make_type("c1", 1), c2 = make_type("c2", 1),
           c3 = make_type("c3", 1), g = make_type("g", 1), outsider = make_type("outsider", 1);
  // The tree is outsider > top > c1, c2, c3, with g below c1. Children end from last to first,
  // each after its own subtree: c3, c2, then g before c1, and top last. The outsider must survive,
  // with top unlinked from it.
  Task* parent = task_create(nullptr, &outsider, TASK_RUNNING, nullptr, 0);
  Task* t = task_create(parent, &top, TASK_RUNNING, nullptr, 0);
  Task* first = task_create(t, &c1, TASK_RUNNING, nullptr, 0);
  task_create(first, &g, TASK_RUNNING, nullptr, 0);
  task_create(t, &c2, TASK_RUNNING, nullptr, 0);
  task_create(t, &c3, TASK_RUNNING, nullptr, 0);
  EXPECT_EQ(task_kill(t), 7);  // the end callback's result
  EXPECT_EQ(calls, (std::vector<std::string>{"c3:end", "c2:end", "g:end", "c1:end", "top:end"}));
  EXPECT_EQ(plist_count(parent->children), 0);
  EXPECT_EQ(parent->state, TASK_RUNNING);
  // A second kill before the task is freed does not end it again.
  calls.clear();
  EXPECT_EQ(task_kill(t), 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(task_kill(nullptr), 0);
  // Starts the outsider and frees the killed tasks, so one task remains in the run list.
  task_run_frame();
  EXPECT_EQ(task_run_list_count(), 1);
}

namespace {
int kill_reporter(TaskMsg* msg) {
  calls.push_back("boss:message " + std::to_string(msg->code));
  task_kill(msg->sender);
  return 0;
}
// The send runs the parent's message callback before it returns, so the lines after it execute in
// a task that is already dead.
int report_then_use_work(Task* task) {
  task_send(task, task->parent, 20, nullptr, 0);
  // Killed inside the send; its record and work block stay valid until the frame ends.
  calls.push_back("worker state " + std::to_string(task->state) + " work " +
                  std::to_string(*static_cast<int*>(task->work)));
  return 0;
}
}  // namespace

TEST_F(Scheduler, ATaskKilledByTheParentItReportsToMayFinishItsCallback) {
  TaskType boss = make_type("boss", 1), worker = make_type("worker", 0);
  boss.message = kill_reporter;
  // A passive task without a frame callback still receives messages, which is all the boss is
  // needed for.
  boss.frame = nullptr;
  worker.frame = report_then_use_work;
  Task* b = task_create(nullptr, &boss, TASK_PASSIVE, nullptr, 0);
  int param = 41;
  Task* w = task_create(b, &worker, TASK_RUNNING, &param, sizeof param);
  param = 0;  // the work block is the task's own copy
  EXPECT_NE(w->work, static_cast<void*>(&param));
  task_run_frame();
  // The order proves that the kill is carried out within the send: the end callback runs before
  // the worker's remaining lines. State 3 is TASK_DEAD, and 41 is the value param held at
  // creation, not the later 0.
  EXPECT_EQ(calls, (std::vector<std::string>{"boss:message 20", "worker:end",
                                             "worker state 3 work 41"}));
  EXPECT_EQ(task_run_list_count(), 1);
}

// ---- messages -------------------------------------------------------------------------------

namespace {
// Kept only to compare addresses after the send. The text is copied to seen_text during the
// callback, so no test reads through this pointer later.
const void* seen_data = nullptr;
std::string seen_text;
int read_and_scribble(TaskMsg* msg) {
  seen_data = msg->data;
  seen_text = msg->data ? static_cast<const char*>(msg->data) : "(null)";
  // Comes after seen_text is taken. If the scheduler passed on the sender's own buffer, the
  // sender's "hello" would turn into "Xello" and the test would fail.
  if (msg->data) static_cast<char*>(msg->data)[0] = 'X';  // the copy is the receiver's
  calls.push_back(std::string(name_of(msg->target)) + " from " +
                  (msg->sender ? name_of(msg->sender) : "nobody") + " code " +
                  std::to_string(msg->code));
  return 0;
}
}  // namespace

TEST_F(Scheduler, MessagesCarryAPrivateCopyAndReachEveryStateOfTarget) {
  TaskType receiver = make_type("receiver", 1), sender = make_type("sender", 1),
           mute = make_type("mute", 1);
  receiver.message = read_and_scribble;
  mute.message = nullptr;
  Task* r = task_create(nullptr, &receiver, TASK_RUNNING, nullptr, 0);
  Task* s = task_create(nullptr, &sender, TASK_RUNNING, nullptr, 0);
  char text[] = "hello";
  task_send(s, r, 5, text, sizeof text);
  EXPECT_EQ(seen_text, "hello");
  EXPECT_NE(seen_data, static_cast<const void*>(text));
  EXPECT_STREQ(text, "hello");
  task_send(nullptr, r, 6, nullptr, 0);
  EXPECT_EQ(seen_text, "(null)");

  task_pause(r);
  task_send(s, r, 7, nullptr, 0);
  task_kill(r);
  calls.clear();
  // No frame has run since the kill, so the receiver's record still exists. After a
  // task_run_frame() the pointer could no longer be used.
  task_send(s, r, 8, nullptr, 0);  // dead but not yet freed: still delivered
  EXPECT_EQ(calls, (std::vector<std::string>{"receiver from sender code 8"}));

  calls.clear();
  task_send(s, nullptr, 9, text, sizeof text);  // dropped silently
  // A target whose type has no message callback is accepted, and nothing is logged.
  task_send(s, task_create(nullptr, &mute, TASK_RUNNING, nullptr, 0), 10, nullptr, 0);
  EXPECT_TRUE(calls.empty());
}

// ---- pause and resume -----------------------------------------------------------------------

TEST_F(Scheduler, PauseAndResumeSparePassiveAndDeadTasksButReachBelowThem) {
  // The tree is top (passive) > a and b (passive) > below, with corpse standing alone. Pausing top
  // must pass through the passive b to reach below, while corpse, outside the tree, keeps running.
  TaskType top = make_type("top", 1), a = make_type("a", 2), b = make_type("b", 3),
           below_passive = make_type("below", 4), corpse = make_type("corpse", 5);
  Task* t = task_create(nullptr, &top, TASK_PASSIVE, nullptr, 0);
  Task* ta = task_create(t, &a, TASK_RUNNING, nullptr, 0);
  Task* tb = task_create(t, &b, TASK_PASSIVE, nullptr, 0);
  Task* tc = task_create(tb, &below_passive, TASK_RUNNING, nullptr, 0);
  Task* td = task_create(nullptr, &corpse, TASK_RUNNING, nullptr, 0);
  task_pause(t);
  EXPECT_EQ(t->state, TASK_PASSIVE);
  EXPECT_EQ(ta->state, TASK_PAUSED);
  EXPECT_EQ(tb->state, TASK_PASSIVE);
  EXPECT_EQ(tc->state, TASK_PAUSED);
  task_run_frame();
  EXPECT_EQ(frames_only(), (std::vector<std::string>{"corpse:frame"}));
  task_resume(t);
  EXPECT_EQ(t->state, TASK_PASSIVE);
  EXPECT_EQ(ta->state, TASK_RUNNING);
  EXPECT_EQ(tb->state, TASK_PASSIVE);
  EXPECT_EQ(tc->state, TASK_RUNNING);
  task_kill(td);
  task_resume(td);  // a killed task stays dead until it is freed
  task_pause(td);
  EXPECT_EQ(td->state, TASK_DEAD);
  task_pause(nullptr);
  task_resume(nullptr);
  calls.clear();
  // Frees corpse and calls a (priority 2) before below (priority 4). The passive top and b get no
  // call although their types have a frame callback.
  task_run_frame();
  EXPECT_EQ(frames_only(), (std::vector<std::string>{"a:frame", "below:frame"}));
}

TEST_F(Scheduler, FindChildReturnsTheFirstOfItsTypeInCreationOrder) {
  TaskType top = make_type("top", 1), kind = make_type("kind", 1), other = make_type("other", 1);
  Task* t = task_create(nullptr, &top, TASK_RUNNING, nullptr, 0);
  task_create(t, &other, TASK_RUNNING, nullptr, 0);
  Task* first = task_create(t, &kind, TASK_RUNNING, nullptr, 0);
  task_create(t, &kind, TASK_RUNNING, nullptr, 0);
  // The match is on the type's address, and the search covers direct children only: "other" is
  // skipped, and the first of the two "kind" tasks is found.
  EXPECT_EQ(task_find_child(t, &kind), first);
  EXPECT_EQ(task_find_child(first, &kind), nullptr);
  EXPECT_EQ(task_find_child(nullptr, &kind), nullptr);
  task_kill(first);
  // A kill unlinks the task from its parent at once, without waiting for the end of the frame, so
  // the search can no longer return it.
  EXPECT_NE(task_find_child(t, &kind), first);
}

TEST_F(Scheduler, SystemInitResetsTheFrameCounterAndDropsLeftoverTasks) {
  TaskType any = make_type("any", 1);
  task_create(nullptr, &any, TASK_RUNNING, nullptr, 0);
  task_run_frame();
  // Leaves one task in the run list and one in the start queue, so the init has to empty both.
  task_create(nullptr, &any, TASK_RUNNING, nullptr, 0);
  EXPECT_EQ(task_frame_count(), 1u);
  task_system_init();
  EXPECT_EQ(task_frame_count(), 0u);
  EXPECT_EQ(task_run_list_count(), 0);
  EXPECT_EQ(task_start_queue_count(), 0);
  calls.clear();
  task_run_frame();
  EXPECT_TRUE(frames_only().empty());
}

// Every type the game names has at least one callback, each is listed once, and the check names
// the first type that has none, whichever callback the others carry.
TEST(TaskTypes, EveryTypeHasItsBehaviourAndTheCheckNamesOneWithout) {
  EXPECT_EQ(task_type_without_behaviour(task_type_table, task_type_count), nullptr);
  // A set drops repeated pointers, so its size falls below the table's count if a type is listed
  // twice.
  const std::set<const TaskType*> distinct(task_type_table, task_type_table + task_type_count);
  EXPECT_EQ(static_cast<int>(distinct.size()), task_type_count);

  const TaskType only_end = {0, nullptr, nullptr, log_end, nullptr, "only end"};
  const TaskType only_message = {0, nullptr, nullptr, nullptr, log_message, "only message"};
  const TaskType nothing = {0, nullptr, nullptr, nullptr, nullptr, "nothing"};
  const TaskType nothing_either = {0, nullptr, nullptr, nullptr, nullptr, "nothing either"};
  const TaskType* const table[] = {&only_end, &only_message, &nothing, &nothing_either};
  // The count bounds the search: the first two entries each have one callback, so null comes back.
  // With all four, the answer is the entry at index 2, not the equally bare one after it.
  EXPECT_EQ(task_type_without_behaviour(table, 2), nullptr);
  EXPECT_EQ(task_type_without_behaviour(table, 4), &nothing);
}
