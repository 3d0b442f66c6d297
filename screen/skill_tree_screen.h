// The skill tree screen tas_scr_skilltreeput: the whole-screen picture of the player's tree under
// tas_ctr_skilltree (dungeon/skill_tree.h). Every frame it glides the scroll toward the
// controller's target, draws the turning magic circle, the link lines (bright where the way is
// open), the nodes (learned bright, learnable glowing, the rest dim) with their labels, the
// cursor, the bonus points and the fading flash of the node learned last, and shows the cursor
// node's help in the message window.
#pragma once

#include <cstddef>

struct MenuState;

// The message-window help of node n: what it gives and why.
void skill_tree_help_text(int n, char* text, size_t size);
// The label under node n; empty for connectors and empty steps.
void skill_tree_node_label(int n, char* text, size_t size);
// One frame of the screen's clock and scroll: the frame count (saturating) and each scroll axis
// a fifth of its way to the target, truncated.
void skill_tree_screen_step(MenuState* state);
