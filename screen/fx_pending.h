// Effect emitters the rules call with a cell, until the emitter module exists: they only draw,
// so standing in for them with nothing changes no rule.
#pragma once

#include <cstdint>

struct Unit;

void fx_barrier_flash(int x, int y, uint32_t colour);
void fx_shrink_rings(int x, int y);
void fx_spark_burst(int x, int y, uint32_t colour);
void fx_damage_number(int x, int y, int value);
void fx_bar_loss(const Unit* attacker, const Unit* target, int amount, bool is_mp);
void fx_unit_fade(const Unit* unit);
void fx_level_up(int x, int y);
void fx_chain_number(int x, int y, int count, int colour);
void fx_heal_sparkle(int x, int y, int kind);
void fx_hit_spray(int x, int y, int dx, int dy);
void fx_spin_circle(int x, int y, uint32_t colour);
void fx_magic_circles(int x, int y, uint32_t colour);
void fx_shatter(int x, int y);
void fx_blast_fire(int x, int y);
void fx_blast_dark(int x, int y);
