// Game start-up: window and kit set-up, and loading of every image, font, music track and
// sound effect behind the progress screen. Images are addressed by index into image_handles:
// each graphics file fills a fixed stretch of indices, and the game's tables store those
// indices. A file that fails to load leaves -1 in its handles; indices no file fills stay 0.
#pragma once

#include <cstdint>

#include "data/picture_ids.h"

// Window message hook handed to the kit at start-up; the window icon comes from the kit.
int wnd_hook(void* window, unsigned message, uintptr_t wparam, intptr_t lparam);

extern int image_handles[IMAGE_COUNT];
extern int font_16, font_16_thin, font_8, font_10, font_24, font_40;

// The whole start-up, once, after the settings are loaded: window, kit, every asset.
void game_init();
// Discards every image and font and loads what the progress screen needs.
void load_base();
// Loads the graphics files and creates the five game fonts, showing the progress screen.
void load_graphics();
// One frame of the progress screen: the picture and "<label><step>/<total>".
void loading_progress(const char* label, int step, int total);
// Switches between window (1) and full screen (0); the switch discards every image and font,
// which are loaded again. Sound handles survive it.
void game_switch_window_mode(int mode);
