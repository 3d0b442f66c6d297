// Game start-up: window and kit set-up, and loading of every image, font, music track and
// sound effect behind the progress screen. Images are addressed by index into image_handles.
#pragma once

#include <cstdint>

constexpr int IMAGE_COUNT = 2493;        // indices 0..2492; 2493 ends an animation row
extern int image_handles[IMAGE_COUNT];
extern int font_16, font_16_thin, font_8, font_10, font_24, font_40;

void game_init();
void load_base();
void load_graphics();
void loading_progress(const char* label, int step, int total);
