// The turn's phase tasks that follow a step or an action (pick-up, monster traps, countdowns,
// explosions, splits, level-ups, the monsters' action phase, the floor event): their task
// types are declared in core/task_types.h; these start the three checks that answer their
// parent with the code they are given.
#pragma once

struct Task;

void start_bomb_check(Task* parent, int reply_code);
void start_division_check(Task* parent, int reply_code);
void start_levelup_check(Task* parent, int reply_code);
