// The playback menu of a replay: tas_ctr_replay_menu, opened by the turn dispatcher between two
// turns when the viewer pressed the menu button. It stops the replay while it is open and offers
// the inventory, the character sheet, the skill tree, a jump to the start of another recorded
// floor (tas_ctr_replay_menu_floor_move asks for the floor), the settings and the end of the
// replay.
#pragma once

#include <cstdint>

// The floor entry's answer to the playback menu; data: one int32, the floor (0 none).
constexpr int REPLAY_FLOOR_CHOSEN = 127;
constexpr int REPLAY_MENU_ENTRIES = 6;
constexpr int REPLAY_MENU_FLOOR_ENTRY = 3;  // the entry that jumps to another floor

// The playback menu's cursor after a move by dy: a single move wraps, a held one stops.
int32_t replay_menu_cursor_move(int32_t cursor, int32_t dy, bool repeat);
// The floor typed into the floor entry (Shift-JIS, at most two bytes) for a recording whose
// reachable floors are 1..last: the floor, 0 when nothing or something unusable was typed.
// *refused is set when the text was not empty but is no floor to jump to.
int32_t replay_floor_parse(const char* text, int32_t last, bool* refused);
