// Effect emitters the rules call with a cell, until the emitter module exists: they only draw,
// so standing in for them with nothing changes no rule.
#pragma once

#include <cstdint>

void fx_barrier_flash(int x, int y, uint32_t colour);
void fx_shrink_rings(int x, int y);
void fx_magic_circles(int x, int y, uint32_t colour);
struct Unit;
void fx_unit_fade(const Unit* unit);
void fx_bar_loss(const Unit* attacker, const Unit* target, int amount, bool is_mp);
