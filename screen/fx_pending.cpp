#include "screen/fx_pending.h"

void fx_barrier_flash(int, int, uint32_t) {}
void fx_shrink_rings(int, int) {}
void fx_magic_circles(int, int, uint32_t) {}
void fx_unit_fade(const Unit*) {}
void fx_bar_loss(const Unit*, const Unit*, int, bool) {}
