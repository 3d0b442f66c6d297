// Stand-in until damage, defeats and experience are built: damage only moves HP within its
// bounds, a unit at 0 HP is marked defeated, and nothing is won.
#include "dungeon/experience.h"

#include "dungeon/units.h"

void unit_apply_damage(Unit*, Unit* target, int32_t amount, bool, bool) {
  target->hp -= amount;
  if (target->hp < 0) target->hp = 0;
  if (target->hp > target->max_hp) target->hp = target->max_hp;
  if (target->hp == 0) unit_defeat(target);
}
void unit_defeat(Unit* unit) { unit->defeated = 1; }
void player_gain_exp() {}
