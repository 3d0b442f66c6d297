// The tree screen's controller tas_ctr_skilltree (core/task_types.h), opened from the command
// menu and the playback menu: the cursor walks the player's tree, the decide key learns the node
// under it (only while a run is played or recorded), cancel closes the screen.
#pragma once

struct MenuState;

// Moves the cursor of the tree screen's state by (dx, dy): the node, the anchor and the scroll
// target. False when no node lies that way.
bool skill_tree_move(MenuState* state, int dx, int dy);
