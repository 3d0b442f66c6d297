// Placeholder until the settings files are built: the defaults, nothing read or written.
#include "files/settings.h"

uint8_t frame_skip_wait = 0;
uint8_t text_antialias = 0;
uint8_t dungeon_3d = 1;
int32_t frame_step = 1;
uint8_t window_mode = 1;
uint8_t effects_on = 1;
uint8_t fps_display = 0;
uint8_t sound_on = 1;
uint8_t music_on = 1;

void settings_load() {}
void settings_save() {}
