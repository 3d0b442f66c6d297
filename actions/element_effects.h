// Effects that deal fire, dark fire, light and thunder damage. The fire family shares
// elemental_hit, which also marks the target burnt and lets a fire-attribute monster grow.
#pragma once

struct Task;
struct EffectParams;

// Fire kinds of elemental_hit, each with its damage type and hit animation.
enum FireKind {
  FIRE_WEAK = 11,          // weak fire ball, fire blast ring, fire pillar
  FIRE_MIDDLE = 12,        // middle fire ball, fire blast centre
  FIRE_STRONG = 13,        // strong fire ball
  FIRE_DARK_RING = 14,     // dark blast ring
  FIRE_DARK = 15,          // dark fire ball, dark blast centre
  FIRE_ARROW_CENTRE = 16,  // the fire arrow's blast
  FIRE_ARROW_RING = 17,
};

// The whole body of a fire effect: damage, the fire monologue on the player, the burnt mark,
// growth of a fire-attribute monster, with `visuals` the hit animation, sparks and sound; ends
// with the answer to the parent.
void elemental_hit(Task* effect, EffectParams* params, int kind, bool visuals);
