// Placeholder until start-up and asset loading are built: the kit is started, nothing loaded.
#include "screen/startup.h"

#include "platform/kit.h"

int image_handles[IMAGE_COUNT];
int font_16 = -1, font_16_thin = -1, font_8 = -1, font_10 = -1, font_24 = -1, font_40 = -1;

void game_init() { KitStartup(); }
void load_base() {}
void load_graphics() {}
void loading_progress(const char*, int, int) {}
