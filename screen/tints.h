// Tints of the dungeon view, all made with the kit's draw brightness, which modulates every
// image drawn after it is set and holds until it is set again: the red flash when the player
// is badly hurt (tas_scr_screenred), the two darkness tasks that keep the player's darkness
// applied after each particle layer (tas_scr_screendark_b, tas_scr_screendark_f), the fade-in
// after entering a floor with its floor label (tas_scr_floor_move, answering REPLY_NO_TURN)
// and the fade to black after death with its label (tas_scr_gameover, answering RUN_OVER).
// Every brightness change goes through fx_set_bright, so nothing is tinted while the visual
// effects are off; the fades still take their full time then.
#pragma once

#include <cstdint>

constexpr int32_t RED_FLASH_START = 16;    // the flash's counter when it (re)starts
constexpr int32_t FLOOR_FADE_DARK = 32;    // progress the floor stays black
constexpr int32_t FLOOR_FADE_END = 287;    // progress at which the floor fade answers
constexpr int32_t GAMEOVER_FADE_OUT = 256; // progress at which the view is black
constexpr int32_t GAMEOVER_END = 320;      // progress after which the game-over fade answers

// "地下" + the floor number in full-width digits + "階" (Shift-JIS), in a static buffer that
// the next call overwrites.
const char* floor_label(int floor);
