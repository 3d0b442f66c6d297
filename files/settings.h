// Settings and persistent progress ("system.dat") and the key map ("keymap.dat").
// In memory the settings are separate globals, read by every subsystem.
#pragma once

#include <cstdint>

extern uint8_t frame_skip_wait;   // 1 = wait out the skipped vertical blanks
extern uint8_t text_antialias;    // 1 = the 24- and 40-pixel fonts are anti-aliased
extern uint8_t dungeon_3d;        // 1 = pseudo-3D dungeon view
extern int32_t frame_step;        // 1, 2 or 4: motion per drawn frame
extern uint8_t window_mode;       // 1 window, 0 full screen
extern uint8_t effects_on;        // 1 = visual effects
extern uint8_t fps_display;       // 1 = show the frame rate
extern uint8_t sound_on;          // 1 = sound effects
extern uint8_t music_on;          // 1 = music

void settings_load();             // "system.dat" and "keymap.dat"; defaults when missing
void settings_save();             // "system.dat"
