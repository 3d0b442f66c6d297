/*
 * Gives the emitters that the rules call empty bodies, so those calls link and return at once.
 * Linking a second definition of the same functions beside these would clash.
 */
#include "screen/fx_pending.h"

void fx_barrier_flash(int, int, uint32_t) {}
void fx_shrink_rings(int, int) {}
void fx_spark_burst(int, int, uint32_t) {}
void fx_damage_number(int, int, int) {}
void fx_bar_loss(const Unit*, const Unit*, int, bool) {}
void fx_unit_fade(const Unit*) {}
void fx_level_up(int, int) {}
void fx_chain_number(int, int, int, int) {}
void fx_heal_sparkle(int, int, int) {}
void fx_hit_spray(int, int, int, int) {}
void fx_spin_circle(int, int, uint32_t) {}
void fx_magic_circles(int, int, uint32_t) {}
void fx_shatter(int, int) {}
void fx_blast_fire(int, int) {}
void fx_blast_dark(int, int) {}
