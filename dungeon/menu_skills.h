// Four controllers of the dungeon's menus: the big map shown while the map button is held
// (tas_ctr_mapput_shortcut), the in-game settings (tas_ctr_systemsetting), the arrow list that
// shoots an arrow (tas_ctr_arrowselect) and the skill list (tas_ctr_skillselect), which uses a
// skill, registers the two skill shortcuts, reorders the list, and serves the double cast and
// enchant effects as their skill picker. Their windows are in screen/menu_windows.cpp.
#pragma once

#include <cstdint>

struct MenuState;

// Skill list modes: who opened the list.
enum { SKILL_LIST_MENU = 0, SKILL_LIST_DOUBLE_CAST = 1, SKILL_LIST_ENCHANT = 2 };

// The number of skills in the player's list (before the first empty entry).
int skill_list_length();
// The skill list's last page for the player's skills.
int32_t skill_list_last_page();
// Registers the skill under the cursor as shortcut k (0 or 1): a second registration of the same
// skill removes it, and a skill moves out of the other shortcuts.
void skill_shortcut_register(int k, int skill);
// Puts the held skill just before the skill under the cursor (at the end when the cursor is past
// the last skill); the cursor follows it and the hold ends.
void move_skill(MenuState* state);
// The settings menu's cursor moved by (dx, dy); wrapped rows when `wrap`, else clamped.
void settings_cursor_move(MenuState* state, int dx, int dy, bool wrap);
