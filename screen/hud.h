// The dungeon's head-up display, four screen tasks that are children of the dungeon run and
// draw over the dungeon view every frame:
// - tas_scr_bigmap (9): the minimap of the cells seen so far, as a translucent overlay or, on
//   BIGMAP_FULL, as the whole-floor map with direction guides from the player's cell;
// - tas_scr_bigmap_point (10): dots for items, traps and units on the minimap;
// - tas_scr_status (11): the status bar (level, HP, MP, experience, gold, fullness and HP/MP
//   bars, the LED, the replay indicator) and, on STATUS_SHOW_GAIN, a signed gain below the
//   experience for 500 frame steps;
// - tas_scr_enemy_status (11): on ENEMY_STATUS_SHOW, a popup with the monster's picture, name,
//   HP and MP as they were at that moment, for 500 frame steps.
// The message codes are the dungeon run's (dungeon/dungeon_run.h); others are ignored.
#pragma once

#include <cstdint>

#include "screen/anim.h"

constexpr int HUD_SHOW_STEPS = 500;  // frame steps the popup and the gain stay

// The work block of tas_scr_status.
struct StatusWork {
  int32_t gain_timer;
  int32_t gain_value;
  int32_t replay_pulse;  // 0..511: brightness of the replay indicator
};

// The work block of tas_scr_enemy_status: what the popup shows, copied when it is asked.
struct EnemyStatusWork {
  int32_t timer;
  int32_t anim_row;
  AnimState anim;
  int32_t name_width;  // pixels in font_8
  char name[256];
  char hp_text[64];
  char mp_text[64];
  int32_t hp_bar;  // pixels of the 50-pixel bars
  int32_t mp_bar;
};
static_assert(sizeof(EnemyStatusWork) == 412);

// The LED's blinking, shared by every status bar of the program: the scheduler frame of the
// next toggle and the toggle itself.
extern uint32_t led_next_toggle_frame;
extern uint8_t led_toggle;
