// The monsters: one drawing per family of the monster sheet, shaded and outlined, in the
// red (or plain), blue and yellow of its three picture rows, and the two dragons' parts.
// Each picture row shows three frames: a rest and two short twitches (the second twitch
// settles back toward the rest), so every drawing takes a pose 0, 1 or 2.
#include <cmath>

#include "figure.h"
#include "paint.h"
#include "screen/anim_table.h"

namespace {

// The monster drawings work in a 64 by 96 figure with y growing downward, the middle near x 32 and
// standing feet near y 90. They paint back to front, so moving a call up or down within a function
// changes which part covers which.
const Rgb INK = rgb(24, 18, 34);        // outlines
const Rgb GROUND = rgb(38, 38, 50);     // shadows on the floor
const Rgb WHITE = rgb(246, 244, 236);
const Rgb BONE = rgb(232, 222, 196);
const Rgb STEEL = rgb(176, 184, 200);
const Rgb DARK = rgb(46, 38, 58);
const Rgb SKIN = rgb(240, 196, 160);
const Rgb WOOD = rgb(140, 92, 50);
const Rgb GOLD = rgb(236, 196, 70);
const Rgb MOUTH = rgb(120, 24, 36);

// The three colours of a family's rows (the first row is also the plain colour).
const Rgb VARIANT[3] = {rgb(214, 60, 50), rgb(60, 104, 224), rgb(236, 194, 44)};

// What a drawing is told about its cell. One Look is built per cell, and a drawing should take its
// motion from pose, bob and sw alone, since the three cells of a row differ in nothing else.
struct Look {
  Rgb v;       // the row's colour
  int pose;    // 0 rest, 1 and 2 the twitches
  double bob;  // the body's rise in the pose (negative up)
  double sw;   // a swing of -1, 0 or 1 for arms, wings and tails
  // The amount goes to mix as its weight. The drawings pass values from 0.18 for the shadow's
  // cloak up to 0.8 for the slime, which decides how strongly a family shows its row's colour.
  Rgb tint(Rgb base, double amount) const { return mix(base, v, amount); }
};

// Turns a row's colour index and a pose into the shared motion values. The variant indexes VARIANT
// directly, so it must be 0 to 2; a pose other than 1 or 2 falls through to the rest values.
Look look_for(int variant, int pose) {
  Look k;
  k.v = VARIANT[variant];
  k.pose = pose;
  // The two twitches go opposite ways from the rest: a head drawn at 50 + bob lands at 50, 51 and
  // 48 for poses 0, 1 and 2. Feet are usually given without bob, so they stay planted while the
  // body moves.
  k.bob = pose == 2 ? -2 : pose == 1 ? 1 : 0;
  k.sw = pose == 2 ? 1 : pose == 1 ? -1 : 0;
  return k;
}

// Draws a pair of eyes at x - gap and x + gap, so gap is half the distance between them. The white
// can be replaced, as the snake and the goblin do with yellow.
void eyes(Figure& f, double x, double y, double gap, double r, Rgb iris, Rgb white = WHITE) {
  for (int s = -1; s <= 1; s += 2) {
    fig_dot(f, x + s * gap, y, r, r * 1.15, white);
    // The iris sits 0.4 left of and below the centre of the white in both eyes, so the two look
    // the same way instead of being mirrored.
    fig_dot(f, x + s * gap - 0.4, y + 0.4, r * 0.55, r * 0.7, iris);
  }
}
// Eyes without whites: a wide dot of the given colour with a small pale core on top. A gap of 0
// puts both passes of the loop in one place and gives a single eye, which the boss dragon uses for
// its side view.
void glow_eyes(Figure& f, double x, double y, double gap, double r, Rgb col) {
  for (int s = -1; s <= 1; s += 2) {
    fig_dot(f, x + s * gap, y, r * 1.4, r, col);
    fig_dot(f, x + s * gap, y, r * 0.6, r * 0.45, rgb(255, 255, 230));
  }
}
// Fills the span x0 to x1 with n triangles that share their base corners. The points hang down
// from y by h, or stand up from it when up is set, so y is the gum line in both cases.
void teeth(Figure& f, double x0, double x1, double y, double h, int n, bool up = false) {
  // Stays fractional: the mouth's upper row, 16 to 48 with 6 teeth, gets teeth about 5.33 wide.
  double w = (x1 - x0) / n;
  for (int k = 0; k < n; ++k)
    fig_flat_poly(f, {x0 + w * k, y, x0 + w * (k + 1), y, x0 + w * (k + 0.5), y + (up ? -h : h)}, WHITE);
}

// ---- the families ----------------------------------------------------------------------------

void slime(Figure& f, const Look& k) {
  // The slime replaces bob with its own squash value, which widens the body by as much as sq and
  // lowers it by 0.6 of that.
  double sq = k.pose == 1 ? 3 : k.pose == 2 ? -3 : 0;  // squashed, then stretched up
  Rgb body = k.tint(rgb(120, 200, 120), 0.8);
  fig_poly(f, {32, 44.0 + sq * 1.6 - 2, 24, 62.0 + sq, 40, 62.0 + sq}, body);
  // Centre and height cancel out: 74 + 0.6 sq plus 16 - 0.6 sq is 90 in every pose, so the slime
  // deforms without leaving the floor. Changing one 0.6 alone would make it sink or hover.
  fig_ball(f, 32, 74 + sq * 0.6, 22 + sq, 16 - sq * 0.6, body);
  fig_dot(f, 22, 66 + sq, 4, 2.5, mix(body, WHITE, 0.8));
  eyes(f, 32, 72 + sq, 6, 3, INK);
  fig_line(f, 29, 81 + sq, 35, 81 + sq, 1.2, scale(body, 0.4));
}

void shadow(Figure& f, const Look& k) {
  Rgb cloak = k.tint(rgb(50, 40, 76), 0.18);
  double b = k.bob, w = k.sw;
  // The shoulders follow bob while the hem keeps its height and only moves sideways. With w at 1
  // the outer hem corners go to 13 and 51, with w at -1 to 15 and 49, so the cloak breathes in and
  // out.
  fig_poly(f, {32, 34 + b, 46 + w, 52 + b, 50 + w, 80, 44, 74 + w, 38, 84, 32, 76 - w, 26, 84, 20, 74 + w, 14 - w, 80, 18 - w, 52 + b}, cloak);
  fig_ball(f, 32, 46 + b, 12, 12, cloak);
  // The dark face has to come after the hood and before the eyes, or one of them would cover it or
  // be covered by it.
  fig_dot(f, 32, 48 + b, 8, 7, rgb(14, 10, 22));
  glow_eyes(f, 32, 48 + b, 4, 1.6, mix(k.v, WHITE, 0.3));
  fig_limb(f, 18 - w, 56 + b, 8 - w, 66 + b - 2 * w, 3, 2, cloak);
  fig_limb(f, 46 + w, 56 + b, 56 + w, 66 + b + 2 * w, 3, 2, cloak);
}

void bomber(Figure& f, const Look& k) {
  Rgb body = k.tint(rgb(120, 160, 90), 0.55);
  // The lift is used by both hands, the bomb, its highlight, the fuse and the spark. A part added
  // to the bomb needs it too, or it stays behind when pose 2 raises the rest by 4.
  double b = k.bob, lift = k.pose == 2 ? -4 : 0;
  fig_limb(f, 26, 80, 24, 89, 3, 3, scale(body, 0.8));
  fig_limb(f, 38, 80, 40, 89, 3, 3, scale(body, 0.8));
  fig_ball(f, 32, 72 + b, 13, 12, body);
  fig_limb(f, 22, 68 + b, 24, 52 + lift, 3, 3, body);
  fig_limb(f, 42, 68 + b, 40, 52 + lift, 3, 3, body);
  fig_ball(f, 32, 42 + lift, 12, 12, rgb(58, 58, 72));
  fig_line(f, 36, 32 + lift, 42, 26 + lift, 2, BONE);
  fig_glint(f, 43, 25 + lift, 5, rgb(255, 200, 80));
  fig_dot(f, 28, 38 + lift, 3, 2, rgb(140, 140, 160));
  eyes(f, 32, 70 + b, 5, 2.6, INK);
  fig_line(f, 28, 77 + b, 36, 77 + b, 1.2, MOUTH);
}

void mage(Figure& f, const Look& k) {
  Rgb robe = k.tint(rgb(90, 70, 150), 0.7), trim = GOLD;
  // The staff and its orb use this value instead of bob, so they rise further than the body: by 2
  // in pose 1, while the body dips, and by 6 in pose 2.
  double b = k.bob, up = k.pose == 2 ? -6 : k.pose == 1 ? -2 : 0;
  fig_poly(f, {32, 46 + b, 46, 88, 18, 88}, robe);
  fig_line(f, 20, 86, 44, 86, 2, trim);
  fig_ball(f, 32, 44 + b, 8, 8, SKIN);
  fig_dot(f, 32, 46 + b, 6, 4, rgb(60, 40, 50));
  glow_eyes(f, 32, 45 + b, 2.6, 1, rgb(255, 230, 120));
  fig_poly(f, {20, 40 + b, 44, 40 + b, 36, 22 + b, 40, 14 + b}, scale(robe, 0.85));
  fig_line(f, 20, 40 + b, 44, 40 + b, 2.5, trim);
  // Only the top of the staff moves; the foot stays at y 90, so raising it lengthens the pole. The
  // orb is centred 2 above the top with a radius of 4.5 and hides the end.
  fig_line(f, 50, 40 + up, 48, 90, 2.2, WOOD);
  // The hand travels half as far as the orb, since the staff is gripped below its top.
  fig_limb(f, 38, 56 + b, 48, 60 + up * 0.5, 3.5, 2.5, robe);
  fig_ball(f, 50, 38 + up, 4.5, 4.5, mix(k.v, WHITE, 0.4));
  if (k.pose == 2) fig_glint(f, 50, 38 + up, 8, rgb(255, 240, 200));
}

void demon(Figure& f, const Look& k) {
  Rgb skin = k.tint(rgb(150, 70, 160), 0.55), wing = scale(skin, 0.6);
  // Both wings subtract the same w, so they beat together: the upper tips are at y 44 at rest, 50
  // in pose 1 and 37 in pose 2.
  double b = k.bob, w = k.sw * 5;
  fig_poly(f, {26, 58 + b, 4, 44 + b - w, 8, 56 + b, 2, 60 + b - w * 0.5, 12, 66 + b, 26, 66 + b}, wing);
  // The mirror image of the wing above, with each x replaced by 64 - x. An edit to one outline has
  // to be repeated in the other to keep the demon symmetrical.
  fig_poly(f, {38, 58 + b, 60, 44 + b - w, 56, 56 + b, 62, 60 + b - w * 0.5, 52, 66 + b, 38, 66 + b}, wing);
  fig_limb(f, 40, 78 + b, 52, 86, 2, 1, skin);
  fig_flat_poly(f, {52, 82, 58, 86, 52, 89}, skin);
  fig_limb(f, 27, 78, 26, 89, 3, 2.5, skin);
  fig_limb(f, 37, 78, 38, 89, 3, 2.5, skin);
  fig_ball(f, 32, 70 + b, 10, 12, skin);
  fig_ball(f, 32, 50 + b, 11, 10, skin);
  fig_poly(f, {23, 46 + b, 18, 34 + b, 27, 42 + b}, BONE);
  fig_poly(f, {41, 46 + b, 46, 34 + b, 37, 42 + b}, BONE);
  glow_eyes(f, 32, 50 + b, 4, 1.4, rgb(255, 230, 90));
  fig_line(f, 28, 56 + b, 36, 56 + b, 1.2, MOUTH);
  fig_limb(f, 23, 64 + b, 16, 72 + b, 2.5, 2, skin);
  fig_limb(f, 41, 64 + b, 48, 72 + b, 2.5, 2, skin);
}

void mouth(Figure& f, const Look& k) {
  Rgb body = k.tint(rgb(230, 150, 90), 0.75);
  // Half the height of the mouth opening. The body, tongue and both rows of teeth are derived from
  // it, with 6 as the rest value at which the body's corrections vanish.
  double open = k.pose == 2 ? 9 : k.pose == 1 ? 3 : 6;
  fig_ball(f, 22, 87, 6, 3, scale(body, 0.7));
  fig_ball(f, 42, 87, 6, 3, scale(body, 0.7));
  // The centre rises by as much as the height radius grows, so the underside stays at y 89.
  // Opening to 9 moves the top from 51 to 48 and narrows the body a little; closing to 3 lowers
  // the top to 54 and widens it.
  fig_ball(f, 32, 70 - (open - 6) * 0.5, 24 - (open - 6) * 0.3, 19 + (open - 6) * 0.5, body);  // gapes
  fig_dot(f, 32, 74, 18, open, MOUTH);
  fig_dot(f, 32, 78, 10, open * 0.4, rgb(220, 90, 110));
  // The gum lines sit one pixel inside the upper and lower edges of the opening, at 74 - open and
  // 74 + open, so the teeth follow the lips as they part.
  teeth(f, 16, 48, 74 - open + 1, 4, 6);
  teeth(f, 18, 46, 74 + open - 1, 3, 5, true);
  eyes(f, 32, 57, 7, 3.2, INK);
}

void berserker(Figure& f, const Look& k) {
  Rgb armour = k.tint(rgb(150, 110, 80), 0.6), fur = rgb(120, 90, 60);
  // This value drives the sword arm. In pose 2 the hand is at y 45 and the blade leans 4 to the
  // left; in pose 1 the hand is at y 53.4 and the blade leans 3.2 to the right.
  double b = k.bob, a = k.pose == 2 ? -10 : k.pose == 1 ? 8 : 0;
  fig_limb(f, 27, 72, 24, 89, 4, 3.5, scale(armour, 0.7));
  fig_limb(f, 37, 72, 40, 89, 4, 3.5, scale(armour, 0.7));
  fig_ball(f, 32, 62 + b, 12, 13, armour);
  fig_ball(f, 32, 52 + b, 14, 5, fur);
  fig_ball(f, 32, 42 + b, 8, 8, SKIN);
  fig_poly(f, {24, 40 + b, 40, 40 + b, 38, 32 + b, 26, 32 + b}, STEEL);
  fig_poly(f, {25, 36 + b, 16, 26 + b, 22, 36 + b}, BONE);
  fig_poly(f, {39, 36 + b, 48, 26 + b, 42, 36 + b}, BONE);
  glow_eyes(f, 32, 43 + b, 3, 1, rgb(255, 80, 60));
  fig_limb(f, 21, 56 + b, 14, 68 + b, 4, 3, SKIN);
  // The sword, raised in the first twitch and brought down in the second.
  double hx = 48, hy = 50 + b + a * 0.3;
  fig_limb(f, 43, 56 + b, hx, hy, 4, 3, SKIN);
  // The blade is built from the hand position, so it stays in the fist. The a * 0.4 shift is on
  // the two upper corners alone, which tilts the blade and leaves its base in place.
  fig_poly(f, {hx - 2, hy, hx + 2, hy, hx + 4 + a * 0.4, hy - 32, hx + a * 0.4, hy - 36}, STEEL);
  fig_line(f, hx - 5, hy, hx + 5, hy, 2.5, GOLD);
}

void kirara(Figure& f, const Look& k) {
  Rgb body = k.tint(rgb(250, 230, 140), 0.8);
  // The extra 3 keeps the star off the floor. At rest its centre is at y 63 and its lowest points
  // reach about 79, well above its shadow at 89. The spin is 0.2 radians, roughly 11 degrees to
  // either side.
  double b = k.bob - 3, spin = 0.2 * k.sw;
  std::vector<double> star;
  for (int i = 0; i < 10; ++i) {
    // Ten corners 36 degrees apart, with the radius alternating between 20 and 8.5, make a
    // five-pointed star. Starting at -pi/2 puts the first long point at the top, because y grows
    // downward.
    double a = -M_PI / 2 + spin + M_PI / 5 * i, r = i % 2 ? 8.5 : 20;
    star.push_back(32 + r * std::cos(a));
    star.push_back(66 + b + r * std::sin(a));
  }
  fig_poly(f, star, body);
  eyes(f, 32, 66 + b, 4.5, 2.4, INK);
  fig_line(f, 30, 72 + b, 34, 72 + b, 1.2, MOUTH);
  fig_glint(f, 20, 54 + b, 5, rgb(255, 255, 220));
  fig_glint(f, 44, 76 + b, 4, rgb(255, 255, 220));
  fig_shadow(f, 32, 89, 10, 2.5, GROUND);
}

void carbuncle(Figure& f, const Look& k) {
  // The coat takes just a weight of 0.2 from the row's colour on a cream base, while the gem
  // starts from the row's colour itself, so the gem is what tells the three rows apart.
  Rgb fur = mix(rgb(236, 226, 200), k.v, 0.2), gem = mix(k.v, WHITE, 0.15);
  double b = k.bob, t = k.sw * 4;
  fig_limb(f, 46, 80, 58, 62 + t, 5, 7, fur);
  // The trunk follows half of bob. It sits between the head, which follows all of it, and the
  // paws, which do not move, so the joints stay covered.
  fig_ball(f, 36, 78 + b * 0.5, 14, 10, fur);
  fig_limb(f, 28, 84, 27, 89, 3, 3, fur);
  fig_limb(f, 42, 84, 43, 89, 3, 3, fur);
  fig_limb(f, 20, 58 + b, 14, 42 + b, 3, 2, fur);
  fig_limb(f, 30, 58 + b, 32, 42 + b, 3, 2, fur);
  fig_ball(f, 24, 64 + b, 11, 9, fur);
  fig_ball(f, 15, 68 + b, 4, 3, fur);
  eyes(f, 23, 64 + b, 4, 2.2, rgb(60, 30, 80));
  fig_ball(f, 23, 57 + b, 3, 3, gem);
  fig_glint(f, 22, 56 + b, 4, rgb(255, 255, 255));
}

void hunter(Figure& f, const Look& k) {
  Rgb cloak = rgb(70, 110, 60), tunic = k.tint(rgb(150, 120, 80), 0.6);
  // In pose 2 the middle of the bowstring moves 4 toward the hunter, from x 16 to 20. Both halves
  // of the string use the value, so they keep meeting in one point.
  double b = k.bob, draw = k.pose == 2 ? 4 : 0;
  fig_limb(f, 28, 72, 26, 89, 3.5, 3, rgb(90, 70, 50));
  fig_limb(f, 36, 72, 38, 89, 3.5, 3, rgb(90, 70, 50));
  fig_poly(f, {20, 50 + b, 44, 50 + b, 46, 78, 18, 78}, cloak);
  fig_ball(f, 32, 60 + b, 9, 12, tunic);
  fig_ball(f, 32, 42 + b, 10, 10, cloak);
  fig_ball(f, 31, 44 + b, 6.5, 6, SKIN);
  fig_dot(f, 29, 44 + b, 1, 1.3, INK);
  fig_dot(f, 34, 44 + b, 1, 1.3, INK);
  // A crossbow held level toward the viewer's left.
  fig_limb(f, 38, 62 + b, 20, 64 + b, 3, 2.5, tunic);
  fig_line(f, 24, 64 + b, 6, 64 + b, 3, WOOD);
  fig_line(f, 10, 56 + b, 10, 72 + b, 2, rgb(90, 60, 30));
  fig_line(f, 10, 56 + b, 16 + draw, 64 + b, 1, WHITE);
  fig_line(f, 10, 72 + b, 16 + draw, 64 + b, 1, WHITE);
}

void archer(Figure& f, const Look& k) {
  Rgb coat = k.tint(rgb(160, 60, 60), 0.75);
  // Moves the middle of the string and the hand that holds it together, from 18 to 23 and from 20
  // to 25 in pose 2. The bow's own ends do not use it, so the wood keeps its shape.
  double b = k.bob, pull = k.pose == 2 ? 5 : 0;
  // Drawn before the body, so the coat covers the part of the quiver that lies behind the back. It
  // has no bob and stays put while the archer moves.
  fig_limb(f, 44, 46, 46, 70, 3, 3, WOOD);  // quiver
  for (int i = 0; i < 3; ++i) fig_line(f, 43 + 2 * i, 46, 44 + 2 * i, 40, 1.2, WHITE);
  fig_limb(f, 28, 72, 26, 89, 3.5, 3, rgb(80, 60, 50));
  fig_limb(f, 36, 72, 38, 89, 3.5, 3, rgb(80, 60, 50));
  fig_poly(f, {23, 52 + b, 41, 52 + b, 44, 78, 20, 78}, coat);
  fig_ball(f, 32, 42 + b, 8, 8, SKIN);
  fig_poly(f, {22, 40 + b, 42, 40 + b, 36, 32 + b, 24, 33 + b}, scale(coat, 0.8));
  fig_line(f, 38, 34 + b, 46, 26 + b, 1.5, WHITE);  // feather
  fig_dot(f, 29, 43 + b, 1, 1.3, INK);
  fig_dot(f, 35, 43 + b, 1, 1.3, INK);
  // The longbow, drawn in the first twitch.
  fig_limb(f, 24, 56 + b, 12, 58 + b, 3, 2.5, coat);
  fig_line(f, 12, 40 + b, 8, 58 + b, 2, WOOD);
  fig_line(f, 8, 58 + b, 12, 76 + b, 2, WOOD);
  fig_line(f, 12, 40 + b, 18 + pull, 58 + b, 1, WHITE);
  fig_line(f, 12, 76 + b, 18 + pull, 58 + b, 1, WHITE);
  fig_limb(f, 40, 56 + b, 20 + pull, 58 + b, 3, 2.5, coat);
}

void living_sword(Figure& f, const Look& k) {
  Rgb hilt = k.tint(rgb(120, 80, 160), 0.7);
  double b = k.bob - 4, tilt = k.sw * 4;
  // The sword pivots near the guard: the blade's root moves by 0.2 of the tilt one way and the
  // point by the whole tilt the other way. In pose 2 the root shifts right by 0.8 and the point
  // goes from x 32 to 28.
  fig_poly(f, {30 + tilt * 0.2, 50 + b, 34 + tilt * 0.2, 50 + b, 35 - tilt, 82 + b, 32 - tilt, 88 + b, 29 - tilt, 82 + b}, STEEL);
  // The light line down the blade uses 0.1 and 0.9 of the tilt, slightly less than the edges,
  // because its ends lie inside the outline. It has to change with the outline above.
  fig_line(f, 32 + tilt * 0.1, 52 + b, 32 - tilt * 0.9, 82 + b, 1, WHITE);
  fig_limb(f, 20, 48 + b, 44, 48 + b, 3, 3, hilt);
  fig_limb(f, 32, 46 + b, 32, 32 + b, 3, 3, scale(hilt, 0.7));
  fig_ball(f, 32, 30 + b, 4, 4, GOLD);
  fig_ball(f, 32, 48 + b, 4, 4, mix(k.v, WHITE, 0.3));
  fig_dot(f, 32, 48 + b, 2.2, 1.2, INK);
  fig_glint(f, 31, 70 + b, 6, rgb(255, 255, 255));
  fig_shadow(f, 32, 90, 8, 2, GROUND);
}

void living_armour(Figure& f, const Look& k) {
  Rgb plate = k.tint(STEEL, 0.45);
  // Lifts the sword by 6 in pose 2 on top of bob; the shield has bob alone.
  double b = k.bob, raise = k.pose == 2 ? -6 : 0;
  fig_limb(f, 27, 72, 25, 89, 5, 4.5, scale(plate, 0.85));
  fig_limb(f, 37, 72, 39, 89, 5, 4.5, scale(plate, 0.85));
  fig_poly(f, {20, 50 + b, 44, 50 + b, 40, 76, 24, 76}, plate);
  fig_ball(f, 18, 52 + b, 6, 5, plate);
  fig_ball(f, 46, 52 + b, 6, 5, plate);
  fig_ball(f, 32, 40 + b, 9, 10, plate);
  fig_flat_poly(f, {25, 40 + b, 39, 40 + b, 38, 44 + b, 26, 44 + b}, rgb(10, 8, 16));
  glow_eyes(f, 32, 42 + b, 3.5, 1, mix(k.v, WHITE, 0.3));
  fig_line(f, 32, 30 + b, 32, 24 + b, 3, k.v);
  // Sword down at the side, shield in front.
  fig_line(f, 50, 56 + b + raise, 56, 84 + raise, 3, STEEL);
  fig_line(f, 46, 56 + b + raise, 54, 54 + b + raise, 2, GOLD);
  // The shield tints the plate colour a second time, so it carries more of the row's colour than
  // the armour behind it.
  fig_poly(f, {8, 56 + b, 22, 56 + b, 22, 72 + b, 15, 80 + b, 8, 72 + b}, k.tint(plate, 0.4));
  fig_line(f, 15, 58 + b, 15, 76 + b, 2, GOLD);
}

void golem(Figure& f, const Look& k) {
  Rgb stone = k.tint(rgb(150, 140, 128), 0.35);
  // The arms work against each other, since the left one adds this and the right one subtracts it.
  // With bob included, pose 2 puts the left fist at y 66 and the right one at 78, from 74 at rest.
  double b = k.bob, arm = k.pose == 2 ? -6 : k.pose == 1 ? 3 : 0;
  fig_poly(f, {20, 74, 30, 74, 30, 90, 18, 90}, scale(stone, 0.85));
  fig_poly(f, {34, 74, 44, 74, 46, 90, 34, 90}, scale(stone, 0.85));
  fig_poly(f, {12, 40 + b, 52, 40 + b, 48, 78 + b, 16, 78 + b}, stone);
  fig_poly(f, {22, 24 + b, 42, 24 + b, 42, 40 + b, 22, 40 + b}, stone);
  glow_eyes(f, 32, 32 + b, 5, 1.2, mix(k.v, WHITE, 0.4));
  fig_line(f, 24, 52 + b, 40, 66 + b, 1, scale(stone, 0.5));  // cracks
  fig_line(f, 40, 48 + b, 34, 56 + b, 1, scale(stone, 0.5));
  // The shoulder edge has no arm term, so the block grows or shrinks from its lower edge. The
  // fists further down use the same offset and stay attached to it.
  fig_poly(f, {2, 42 + b, 14, 42 + b, 14, 70 + b + arm, 2, 70 + b + arm}, stone);
  fig_poly(f, {50, 42 + b, 62, 42 + b, 62, 70 + b - arm, 50, 70 + b - arm}, stone);
  fig_ball(f, 8, 74 + b + arm, 6, 5, scale(stone, 0.9));
  fig_ball(f, 56, 74 + b - arm, 6, 5, scale(stone, 0.9));
}

void snake(Figure& f, const Look& k) {
  Rgb scales = k.tint(rgb(90, 160, 70), 0.6), belly = rgb(236, 220, 160);
  // The sway is applied to the head, eyes, tongue and upper neck. The neck starts at a fixed point
  // in the coils, so the snake bends instead of sliding across the floor.
  double b = k.bob, sway = k.sw * 3;
  fig_ball(f, 32, 82, 22, 7, scales);
  fig_ball(f, 34, 76, 16, 6, scale(scales, 0.95));
  fig_limb(f, 38, 74, 30 + sway, 56 + b, 6, 5, scales);
  // A thinner strip laid over the neck in the belly colour. Its ends sit about one pixel from the
  // neck's own and have to move with them.
  fig_limb(f, 37, 74, 31 + sway, 58 + b, 3, 2.5, belly);
  fig_ball(f, 28 + sway, 50 + b, 8, 6, scales);
  eyes(f, 28 + sway, 48 + b, 3.5, 1.8, rgb(200, 40, 40), rgb(250, 230, 80));
  fig_line(f, 22 + sway, 54 + b, 16 + sway, 56 + b, 1, rgb(220, 40, 60));
  for (int i = 0; i < 4; ++i) fig_dot(f, 20 + 8 * i, 80, 2, 1.2, scale(scales, 0.6));
}

void ghost(Figure& f, const Look& k) {
  Rgb sheet = mix(rgb(226, 232, 244), k.v, 0.25);
  // The 4 lifts the ghost clear of its shadow, which is placed without bob and so remains on the
  // floor.
  double b = k.bob - 4, w = k.sw * 3;
  // The two lower tips move apart when w is positive and together when it is negative, at 40 + w
  // and 26 - w, so the hem flutters instead of drifting sideways.
  fig_poly(f, {18, 54 + b, 46, 54 + b, 48, 76 + b, 40 + w, 84 + b, 34, 78 + b, 26 - w, 86 + b, 20, 76 + b}, sheet);
  fig_ball(f, 32, 50 + b, 15, 15, sheet);
  fig_limb(f, 18, 58 + b, 8, 64 + b + w, 4, 2.5, sheet);
  fig_limb(f, 46, 58 + b, 56, 64 + b - w, 4, 2.5, sheet);
  fig_dot(f, 27, 48 + b, 3, 4, DARK);
  fig_dot(f, 37, 48 + b, 3, 4, DARK);
  fig_dot(f, 32, 58 + b, 3, 3 + (k.pose == 2 ? 1.5 : 0), DARK);
  fig_shadow(f, 32, 90, 12, 2.5, GROUND);
}

void tree(Figure& f, const Look& k) {
  Rgb bark = rgb(120, 84, 52), leaves = k.tint(rgb(70, 150, 60), 0.45);
  // The side crowns use w with opposite signs: in pose 2 they close in from x 16 and 48 to 19 and
  // 45, and in pose 1 they spread to 13 and 51. The branches under them tip in opposite
  // directions.
  double b = k.bob, w = k.sw * 3;
  fig_limb(f, 24, 78, 16, 90, 4, 3, bark);
  fig_limb(f, 40, 78, 48, 90, 4, 3, bark);
  fig_poly(f, {22, 44 + b, 42, 44 + b, 44, 82, 20, 82}, bark);
  fig_limb(f, 22, 56 + b, 8, 46 + b + w, 3, 2, bark);
  fig_limb(f, 42, 56 + b, 56, 46 + b - w, 3, 2, bark);
  fig_ball(f, 16 + w, 36 + b, 12, 10, leaves);
  fig_ball(f, 48 - w, 36 + b, 12, 10, leaves);
  fig_ball(f, 32, 28 + b, 16, 12, leaves);
  fig_dot(f, 27, 58 + b, 3, 2, rgb(20, 12, 8));
  fig_dot(f, 37, 58 + b, 3, 2, rgb(20, 12, 8));
  fig_dot(f, 32, 68 + b, 4, 2 + (k.pose == 2 ? 2 : 0), rgb(20, 12, 8));
  fig_dot(f, 24, 26 + b, 2, 2, mix(k.v, WHITE, 0.5));
  fig_dot(f, 42, 32 + b, 2, 2, mix(k.v, WHITE, 0.5));
}

void scorpion(Figure& f, const Look& k) {
  Rgb shell = k.tint(rgb(170, 110, 60), 0.6);
  // The strike is handed down the tail in growing shares: none for the two segments at the base,
  // half for the third, all for the last one and the sting. In pose 2 the third lands at y 51 and
  // the last at 42, so the tail stretches without coming apart.
  double b = k.bob, sting = k.pose == 2 ? -6 : 0;
  for (int i = 0; i < 3; ++i) {
    fig_line(f, 26 + 6 * i, 80, 20 + 6 * i, 90, 1.5, scale(shell, 0.6));
    fig_line(f, 30 + 6 * i, 80, 36 + 6 * i, 90, 1.5, scale(shell, 0.6));
  }
  fig_ball(f, 32, 80 + b * 0.5, 14, 7, shell);
  // Tail segments over the back to the sting.
  fig_ball(f, 46, 74 + b, 5, 5, shell);
  fig_ball(f, 52, 66 + b, 5, 5, shell);
  fig_ball(f, 52, 56 + b + sting * 0.5, 4.5, 4.5, shell);
  fig_ball(f, 46, 50 + b + sting, 4, 4, shell);
  fig_poly(f, {43, 48 + b + sting, 38, 52 + b + sting, 42, 52 + b + sting}, DARK);
  fig_limb(f, 20, 78, 10, 74 + b, 2.5, 2, shell);
  fig_ball(f, 8, 72 + b, 5, 4, shell);
  fig_flat_poly(f, {3, 70 + b, 6, 66 + b - k.sw, 8, 71 + b}, shell);
  eyes(f, 22, 76 + b * 0.5, 2.5, 1.3, INK);
}

void hound(Figure& f, const Look& k) {
  Rgb fur = k.tint(rgb(130, 120, 112), 0.45);
  // The stride moves the feet in diagonal pairs, with the far hind and near front foot going one
  // way and the other two the opposite way. The feet keep y 89, so the legs swing from the body.
  double b = k.bob, stride = k.sw * 3, t = k.sw * 4;
  fig_limb(f, 48, 64, 58, 52 + t, 3, 2, fur);
  // The far legs are darker and drawn before the trunk, the near ones after it. That order is what
  // puts one pair behind the hound.
  fig_limb(f, 44, 70, 46 + stride, 89, 3, 2.5, scale(fur, 0.8));
  fig_limb(f, 20, 70, 18 - stride, 89, 3, 2.5, scale(fur, 0.8));
  fig_ball(f, 34, 66 + b * 0.5, 16, 9, fur);
  fig_limb(f, 40, 70, 40 - stride, 89, 3, 2.5, fur);
  fig_limb(f, 24, 70, 24 + stride, 89, 3, 2.5, fur);
  fig_ball(f, 16, 54 + b, 9, 8, fur);
  fig_limb(f, 12, 58 + b, 4, 60 + b, 4, 3, fur);
  fig_poly(f, {14, 48 + b, 16, 38 + b, 20, 48 + b}, fur);
  fig_poly(f, {19, 48 + b, 24, 40 + b, 24, 50 + b}, scale(fur, 0.8));
  fig_dot(f, 14, 52 + b, 1.5, 1.5, mix(k.v, rgb(255, 240, 120), 0.4));
  fig_dot(f, 2, 59 + b, 1.5, 1.2, INK);
  teeth(f, 4, 12, 62 + b, 2, 3);
}

void flame(Figure& f, const Look& k) {
  // The middle colour is derived from the outer one, so both layers shift with the row, while the
  // innermost layer is the same pale yellow in all three rows.
  Rgb outer = mix(k.v, rgb(255, 120, 40), 0.3), mid = mix(outer, rgb(255, 220, 90), 0.5);
  double b = k.bob, w = k.sw * 3;
  // The base corners are fixed and the tips move. The outer tip leans with w and the next layer's
  // tip against it, to x 35 and 30 in pose 2, which makes the layers flicker against each other.
  fig_poly(f, {32 + w, 30 + b, 44, 52, 48, 72, 42, 88, 22, 88, 16, 72, 20, 52, 26, 46 + b, 24 - w, 38 + b}, outer);
  fig_poly(f, {33 - w, 46 + b, 42, 64, 40, 86, 24, 86, 22, 66, 28, 56}, mid);
  fig_poly(f, {32, 62 + b, 37, 74, 34, 86, 30, 86, 27, 74}, rgb(255, 250, 210));
  glow_eyes(f, 32, 70, 5, 1.5, rgb(90, 30, 10));
  fig_glint(f, 32, 72, 14, rgb(80, 40, 0));
}

void dragon(Figure& f, const Look& k) {
  Rgb scales = k.tint(rgb(90, 140, 80), 0.75), belly = rgb(238, 214, 150), wing = scale(scales, 0.7);
  double b = k.bob, w = k.sw * 4;
  // The far wing goes in first and in a darker shade, so the body covers its root. The near wing
  // comes near the end and lies over the body; both use the same w and beat together.
  fig_poly(f, {40, 60 + b, 56, 30 + b - w, 60, 44 + b - w * 0.5, 62, 58 + b, 50, 64 + b}, scale(wing, 0.8));
  fig_limb(f, 46, 78, 60, 86, 6, 2, scales);
  fig_limb(f, 60, 86, 62, 78, 2, 1, scales);
  fig_limb(f, 44, 78, 46, 90, 5, 4, scale(scales, 0.85));
  fig_ball(f, 38, 72 + b * 0.5, 14, 12, scales);
  fig_ball(f, 34, 75 + b * 0.5, 8, 8, belly);
  fig_limb(f, 30, 80, 28, 90, 5, 4, scales);
  fig_limb(f, 34, 66 + b, 22, 48 + b, 7, 5.5, scales);
  fig_limb(f, 31, 68 + b, 20, 50 + b, 3.5, 2.5, belly);
  fig_poly(f, {22, 36 + b, 30, 24 + b, 27, 38 + b}, BONE);
  fig_poly(f, {17, 35 + b, 20, 23 + b, 22, 36 + b}, BONE);
  fig_ball(f, 20, 42 + b, 10, 8, scales);
  fig_limb(f, 15, 46 + b, 6, 49 + b, 5, 4, scales);
  // In pose 2 one corner of the mouth drops by 3, which opens the jaw in the same cell that gets
  // the glint in front of the snout.
  fig_flat_poly(f, {3, 51 + b, 13, 50 + b, 12, 53 + b + (k.pose == 2 ? 3 : 0), 5, 53 + b}, MOUTH);
  teeth(f, 4, 12, 50.5 + b, 2, 3);
  fig_dot(f, 17, 40 + b, 2, 1.5, rgb(255, 220, 60));
  fig_dot(f, 16.5, 40 + b, 0.8, 1.4, INK);
  fig_poly(f, {36, 62 + b, 26, 26 + b - w, 40, 34 + b - w, 52, 28 + b - w, 50, 50 + b, 44, 64 + b}, wing);
  // The wing bones end one pixel inside the outline's tips and repeat its b - w term. Without it
  // they would stay still while the wing beats.
  fig_line(f, 36, 60 + b, 26, 27 + b - w, 1.2, scale(wing, 0.55));
  fig_line(f, 38, 60 + b, 52, 29 + b - w, 1.2, scale(wing, 0.55));
  if (k.pose == 2) fig_glint(f, 3, 52 + b, 7, rgb(255, 200, 80));
}

void beholder(Figure& f, const Look& k) {
  Rgb body = k.tint(rgb(170, 110, 150), 0.5);
  // The 6 keeps the body floating. The gaze shifts the white of the large eye by look and the iris
  // and pupil by 1.5 times that, so in pose 2 they move 3 and 4.5 and the eye seems to roll.
  double b = k.bob - 6, look = k.sw * 3;
  for (int i = 0; i < 5; ++i) {
    // Spreads five stalks evenly over the top: the angles run from 27 to 153 degrees above the
    // horizontal, and the middle one, at i 2, points straight up.
    double a = -M_PI * (0.15 + 0.175 * i);
    double ex = 32 + 26 * std::cos(a), ey = 58 + b + 24 * std::sin(a);
    // The stalk starts 14 from its centre, inside the body's radius of about 20. The body is drawn
    // after the loop and hides these inner ends.
    fig_line(f, 32 + 14 * std::cos(a), 60 + b + 14 * std::sin(a), ex, ey, 1.8, scale(body, 0.8));
    fig_ball(f, ex, ey, 3, 3, WHITE);
    fig_dot(f, ex, ey, 1.2, 1.2, INK);
  }
  fig_ball(f, 32, 64 + b, 20, 19, body);
  fig_ball(f, 32 + look, 60 + b, 10, 9, WHITE);
  fig_dot(f, 32 + look * 1.5, 60 + b, 5, 5.5, mix(k.v, rgb(255, 255, 255), 0.1));
  fig_dot(f, 32 + look * 1.5, 60 + b, 2.2, 4, INK);
  fig_dot(f, 32, 76 + b, 9, 3, MOUTH);
  teeth(f, 24, 40, 73.5 + b, 2.5, 5);
  fig_shadow(f, 32, 90, 14, 3, GROUND);
}

void monkey(Figure& f, const Look& k) {
  Rgb fur = rgb(150, 100, 60), face = rgb(240, 200, 160), sack = k.tint(rgb(200, 180, 120), 0.7);
  // The tail tip adds t and the left hand subtracts it, so one goes down while the other goes up.
  double b = k.bob, t = k.sw * 4;
  fig_limb(f, 44, 80, 56, 64 + t, 2.5, 2, fur);
  fig_ball(f, 46, 60 + b, 10, 11, sack);  // the stolen goods
  fig_line(f, 40, 52 + b, 48, 50 + b, 1.5, scale(sack, 0.5));
  fig_limb(f, 26, 80, 22, 89, 4, 3, fur);
  fig_limb(f, 38, 80, 42, 89, 4, 3, fur);
  fig_ball(f, 32, 72 + b, 12, 12, fur);
  fig_ball(f, 32, 52 + b, 11, 10, fur);
  fig_ball(f, 20, 50 + b, 4, 4, face);
  fig_ball(f, 44, 50 + b, 4, 4, face);
  fig_ball(f, 32, 55 + b, 8, 6, face);
  eyes(f, 32, 50 + b, 3.5, 1.8, INK);
  fig_line(f, 29, 58 + b, 35, 58 + b, 1, MOUTH);
  fig_limb(f, 22, 66 + b, 14, 76 + b - t, 3, 2.5, fur);
  fig_limb(f, 42, 66 + b, 40, 78 + b, 3, 2.5, fur);
}

// The horse faces left, with the far wing and far legs drawn before the trunk and the near ones
// after it. The horn count and the wings are arguments, and a count of 0 draws no horn.
void horse(Figure& f, const Look& k, int horns, bool wings) {
  Rgb coat = mix(rgb(240, 240, 246), k.v, 0.3), mane = k.tint(rgb(250, 240, 200), 0.7);
  // The hooves step in diagonal pairs as the hound's do. Both wings subtract w: the near tip is at
  // y 26 at rest, 33 in pose 1 and 18 in pose 2.
  double b = k.bob, step = k.sw * 3, w = k.sw * 6;
  if (wings) fig_poly(f, {38, 58 + b, 62, 30 + b - w, 60, 46 + b, 64, 52 + b, 50, 64 + b}, WHITE);
  fig_limb(f, 50, 62, 60, 78, 3, 2, mane);
  fig_limb(f, 46, 70, 48 - step, 90, 2.5, 2.2, scale(coat, 0.8));
  fig_limb(f, 20, 70, 18 + step, 90, 2.5, 2.2, scale(coat, 0.8));
  fig_ball(f, 34, 64 + b * 0.5, 18, 9, coat);
  fig_limb(f, 42, 70, 42 + step, 90, 2.5, 2.2, coat);
  fig_limb(f, 24, 70, 24 - step, 90, 2.5, 2.2, coat);
  fig_limb(f, 22, 60 + b, 12, 42 + b, 5, 4, coat);
  fig_limb(f, 24, 58 + b, 16, 38 + b, 3, 2, mane);
  fig_limb(f, 12, 40 + b, 4, 48 + b, 5, 3.5, coat);
  fig_dot(f, 9, 42 + b, 1.3, 1.3, INK);
  // The bases stand 3 apart and the tips 5 apart, so several horns fan out, and odd ones end 2
  // higher. The first spans 9 to 12 and points to x 4. The 9.0, 12.0 and 4.0 matter: an int
  // expression built from h would be a narrowing conversion inside the braces.
  for (int h = 0; h < horns; ++h) fig_poly(f, {9.0 + 3 * h, 36 + b, 12.0 + 3 * h, 36 + b, 4.0 + 5 * h, 22 + b - 2 * (h % 2)}, GOLD);
  if (wings) fig_poly(f, {24, 58 + b, 4, 26 + b - w, 2, 42 + b, 10, 50 + b, 16, 62 + b}, WHITE);
}

void pixie(Figure& f, const Look& k) {
  Rgb dress = k.tint(rgb(120, 220, 140), 0.6), wing = mix(k.v, WHITE, 0.6);
  // The pixie hovers 8 up. The upper wings subtract w and the lower ones add it, so in pose 2 they
  // spread 4 further each way and in pose 1 they fold toward each other.
  double b = k.bob - 8, w = k.sw * 4;
  fig_poly(f, {30, 56 + b, 10, 40 + b - w, 12, 58 + b}, wing);
  fig_poly(f, {30, 58 + b, 14, 66 + b + w, 24, 68 + b}, wing);
  fig_poly(f, {34, 56 + b, 54, 40 + b - w, 52, 58 + b}, wing);
  fig_poly(f, {34, 58 + b, 50, 66 + b + w, 40, 68 + b}, wing);
  fig_limb(f, 30, 68 + b, 28, 76 + b, 1.6, 1.4, SKIN);
  fig_limb(f, 34, 68 + b, 36, 76 + b, 1.6, 1.4, SKIN);
  fig_poly(f, {32, 54 + b, 38, 70 + b, 26, 70 + b}, dress);
  fig_ball(f, 32, 50 + b, 6, 6, SKIN);
  fig_ball(f, 32, 46 + b, 6.5, 4, rgb(250, 220, 120));
  fig_dot(f, 30, 51 + b, 0.8, 1, INK);
  fig_dot(f, 34, 51 + b, 0.8, 1, INK);
  fig_glint(f, 46, 70 + b, 5, rgb(255, 255, 200));
  fig_shadow(f, 32, 89, 7, 2, GROUND);
}

void wailer(Figure& f, const Look& k) {
  Rgb robe = mix(rgb(150, 160, 190), k.v, 0.3), hair = rgb(210, 214, 226);
  double b = k.bob - 2, w = k.sw * 3;
  fig_poly(f, {20, 50 + b, 44, 50 + b, 50, 80 + b, 42, 88 + b, 36, 82 + b, 28, 88 + b, 22, 82 + b, 14, 80 + b}, robe);
  // The hair lies over the robe and under the face, so it frames the head. Moving this call below
  // the face would bury the eyes and the mouth.
  fig_poly(f, {20, 36 + b, 44, 36 + b, 48, 70 + b, 16, 70 + b}, hair);
  fig_ball(f, 32, 42 + b, 9, 11, rgb(210, 220, 230));
  fig_dot(f, 28, 40 + b, 2.5, 3, DARK);
  fig_dot(f, 36, 40 + b, 2.5, 3, DARK);
  fig_dot(f, 32, 49 + b, 2.5, 3.5 + (k.pose == 2 ? 1.5 : 0), DARK);
  fig_limb(f, 20, 54 + b, 8, 40 + b - w, 2.5, 2, robe);
  fig_limb(f, 44, 54 + b, 56, 40 + b + w, 2.5, 2, robe);
  fig_shadow(f, 32, 90, 12, 2.5, GROUND);
}

void shark(Figure& f, const Look& k) {
  Rgb skin = k.tint(rgb(120, 140, 170), 0.45), belly = rgb(236, 236, 240);
  // The two tail tips move toward each other or apart: y 56 and 84 at rest, 58 and 78 in pose 2,
  // and 53 and 89 in pose 1, with bob included.
  double b = k.bob, t = k.sw * 4;
  fig_poly(f, {50, 70 + b, 62, 56 + b + t, 60, 70 + b, 62, 84 + b - t}, skin);
  fig_ball(f, 30, 72 + b, 24, 11, skin);
  fig_ball(f, 26, 77 + b, 18, 5, belly);
  fig_poly(f, {26, 62 + b, 38, 62 + b, 36, 46 + b}, skin);
  fig_poly(f, {28, 80 + b, 38, 80 + b, 40, 88 + b}, skin);
  fig_dot(f, 14, 76 + b, 9, 3 + (k.pose == 2 ? 2 : 0), MOUTH);
  teeth(f, 6, 22, 73.5 + b, 2.5, 6);
  fig_dot(f, 14, 68 + b, 2, 2, INK);
  for (int i = 0; i < 3; ++i) fig_line(f, 24 + 3 * i, 68 + b, 23 + 3 * i, 74 + b, 1, scale(skin, 0.5));
  fig_shadow(f, 32, 89, 18, 2.5, mix(GROUND, rgb(40, 70, 130), 0.5));
}

void gel(Figure& f, const Look& k) {
  Rgb goo = k.tint(rgb(140, 190, 90), 0.5);
  // Used in place of bob, with a larger rise in pose 2. The puddle at the bottom ignores it, so
  // the mounds swell out of a base that stays still.
  double b = k.pose == 1 ? 1 : k.pose == 2 ? -3 : 0;
  fig_ball(f, 32, 84, 28, 7, goo);
  fig_ball(f, 24, 74 + b, 12, 10, goo);
  // This mound moves 1.4 times as far as the other one. Its eye repeats the factor; with plain b
  // the eye would slide over the surface between poses.
  fig_ball(f, 40, 70 + b * 1.4, 12, 13, goo);
  fig_limb(f, 14, 78, 12, 88, 3, 2, goo);
  fig_limb(f, 50, 80, 54, 89, 2.5, 2, goo);
  fig_dot(f, 22, 70 + b, 2.5, 2.5, WHITE);
  fig_dot(f, 22, 70 + b, 1.2, 1.2, INK);
  fig_dot(f, 40, 64 + b * 1.4, 3, 3, WHITE);
  fig_dot(f, 41, 64 + b * 1.4, 1.5, 1.5, INK);
  fig_dot(f, 31, 78 + b, 2, 2, WHITE);
  fig_dot(f, 31, 78 + b, 1, 1, INK);
  fig_dot(f, 46, 76, 1.5, 1.5, mix(goo, WHITE, 0.6));
  fig_dot(f, 16, 82, 1.5, 1.5, mix(goo, WHITE, 0.6));
}

void squid(Figure& f, const Look& k) {
  Rgb skin = k.tint(rgb(240, 200, 210), 0.45);
  double b = k.bob - 4, w = k.sw * 3;
  for (int i = 0; i < 6; ++i) {
    // The first three arms bend left and the last three right, by 3, 4 and 5 in each group. The
    // shared w then sways the ends together, so in pose 2 the last arm runs from x 44 to 52.
    double x = 20 + 4.8 * i, dir = i < 3 ? -1 : 1;
    fig_limb(f, x, 68 + b, x + dir * (3 + (i % 3)) + w, 88, 2.5, 1.2, scale(skin, 0.85));
  }
  // Drawn after the arms so that the body covers their upper ends, which start just above its
  // lower edge.
  fig_poly(f, {32, 26 + b, 46, 46 + b, 44, 70 + b, 20, 70 + b, 18, 46 + b}, skin);
  fig_poly(f, {32, 24 + b, 42, 34 + b, 22, 34 + b}, scale(skin, 0.85));
  eyes(f, 32, 60 + b, 6, 3, INK);
  fig_dot(f, 26, 46 + b, 2, 1.5, scale(skin, 0.7));
  fig_dot(f, 38, 42 + b, 2, 1.5, scale(skin, 0.7));
}

void ant(Figure& f, const Look& k) {
  Rgb shell = k.tint(rgb(70, 50, 50), 0.55);
  double b = k.bob, step = k.sw * 2;
  for (int i = 0; i < 3; ++i) {
    // The middle pair of legs gets the opposite sign to the outer two. In pose 2 the first pair
    // widens to 16 and 34 while the middle one narrows to 28 and 38, which reads as walking.
    double x = 24 + 8 * i, s = i % 2 ? step : -step;
    fig_line(f, x, 76, x - 6 + s, 90, 1.8, scale(shell, 0.7));
    fig_line(f, x + 2, 76, x + 8 - s, 90, 1.8, scale(shell, 0.7));
  }
  fig_ball(f, 46, 72 + b * 0.5, 12, 9, shell);
  fig_ball(f, 30, 74 + b * 0.5, 7, 5, shell);
  fig_ball(f, 16, 66 + b, 9, 8, shell);
  fig_line(f, 12, 60 + b, 6, 48 + b - step, 1.2, scale(shell, 0.7));
  fig_line(f, 18, 59 + b, 20, 46 + b + step, 1.2, scale(shell, 0.7));
  fig_flat_poly(f, {8, 70 + b, 2, 74 + b, 8, 74 + b}, BONE);
  fig_dot(f, 12, 64 + b, 2.2, 2.2, rgb(250, 240, 200));
  fig_dot(f, 11.5, 64 + b, 1.2, 1.2, INK);
}

void turtle(Figure& f, const Look& k) {
  Rgb shell = k.tint(rgb(120, 110, 70), 0.55), skin = rgb(130, 170, 100);
  // A horizontal offset, unlike in most drawings: -4 pushes the head out to the left and 3 pulls
  // it in. The neck's root at x 14 stays where it is and is hidden by the shell drawn afterwards.
  double b = k.bob, head = k.pose == 2 ? -4 : k.pose == 1 ? 3 : 0;
  fig_limb(f, 20, 82, 18, 90, 4, 3.5, skin);
  fig_limb(f, 44, 82, 46, 90, 4, 3.5, skin);
  fig_limb(f, 14, 74, 6 + head, 66 + b, 5, 5, skin);
  fig_ball(f, 5 + head, 64 + b, 6, 5, skin);
  fig_dot(f, 3 + head, 62 + b, 1.3, 1.3, INK);
  fig_ball(f, 32, 74 + b * 0.3, 24, 14, shell);
  for (int i = 0; i < 5; ++i) {
    // Five spikes stand on an ellipse of 20 by 12 inside the shell's 24 by 14, so their bases rest
    // on it. The angles run symmetrically over the top; the middle spike has its foot at y 63 and
    // its point at y 53 at rest.
    double a = -M_PI * (0.12 + 0.19 * i), x = 32 + 20 * std::cos(a), y = 74 + b * 0.3 + 12 * std::sin(a);
    fig_poly(f, {x - 3, y + 1, x + 3, y + 1, x + 4 * std::cos(a), y + 8 * std::sin(a) - 1}, BONE);
  }
  fig_line(f, 14, 80, 50, 80, 2, scale(shell, 0.6));
  fig_dot(f, 32, 70, 5, 4, scale(shell, 0.75));
}

void goblin(Figure& f, const Look& k) {
  Rgb skin = rgb(120, 170, 80), cloth = k.tint(rgb(150, 110, 70), 0.65);
  // The hand takes 0.3 of the swing and the club's head all of it, so the club turns in the grip.
  // In pose 2 the hand is at y 53.6 and the head at 26.
  double b = k.bob, swing = k.pose == 2 ? -8 : k.pose == 1 ? 4 : 0;
  fig_limb(f, 27, 76, 25, 89, 3.5, 3, skin);
  fig_limb(f, 37, 76, 39, 89, 3.5, 3, skin);
  fig_ball(f, 32, 68 + b, 10, 10, skin);
  fig_poly(f, {22, 70 + b, 42, 70 + b, 44, 80, 20, 80}, cloth);
  fig_ball(f, 32, 50 + b, 11, 10, skin);
  fig_poly(f, {22, 48 + b, 10, 42 + b, 22, 54 + b}, skin);
  fig_poly(f, {42, 48 + b, 54, 42 + b, 42, 54 + b}, skin);
  eyes(f, 32, 48 + b, 4, 2.2, rgb(200, 30, 30), rgb(250, 240, 120));
  teeth(f, 27, 37, 55 + b, 2.5, 3);
  fig_limb(f, 22, 64 + b, 16, 72 + b, 3, 2.5, skin);
  fig_limb(f, 42, 64 + b, 48, 58 + b + swing * 0.3, 3, 2.5, skin);
  // Starts at the very point where the arm ends. The two expressions have to stay equal, or the
  // club leaves the hand.
  fig_limb(f, 48, 58 + b + swing * 0.3, 52 + swing * 0.4, 36 + b + swing, 2, 4.5, WOOD);
}

void tyranno(Figure& f, const Look& k) {
  Rgb skin = k.tint(rgb(100, 140, 80), 0.55), belly = rgb(226, 210, 150);
  // The jaw value goes to the lower corners of the jaw and mouth shapes alone. The skull and the
  // upper teeth follow bob, so the bite opens downward.
  double b = k.bob, jaw = k.pose == 2 ? 6 : 2, t = k.sw * 3;
  fig_limb(f, 40, 60, 62, 74 + t, 9, 2, skin);
  fig_limb(f, 42, 70, 44, 90, 6, 4, scale(skin, 0.85));
  fig_ball(f, 34, 56 + b * 0.5, 16, 14, skin);
  fig_ball(f, 30, 60 + b * 0.5, 8, 10, belly);
  fig_limb(f, 30, 70, 28, 90, 6, 4, skin);
  fig_limb(f, 24, 60 + b, 18, 66 + b, 2, 1.5, skin);
  fig_limb(f, 30, 50 + b, 22, 36 + b, 9, 7, skin);
  fig_ball(f, 18, 30 + b, 15, 10, skin);
  fig_poly(f, {4, 34 + b, 24, 34 + b, 24, 38 + b + jaw, 6, 36 + b + jaw}, scale(skin, 0.85));
  fig_flat_poly(f, {5, 34 + b, 24, 34 + b, 22, 35 + b + jaw, 6, 35 + b + jaw}, MOUTH);
  teeth(f, 4, 22, 33.5 + b, 2.5, 6);
  fig_dot(f, 16, 25 + b, 2.2, 2, rgb(255, 220, 60));
  fig_dot(f, 15.5, 25 + b, 1, 1.6, INK);
}

void box(Figure& f, const Look& k) {
  Rgb wood = rgb(150, 96, 52), band = k.tint(GOLD, 0.6);
  // The height of the gap between the lid and the rim at y 66. Below the rim the chest does not
  // move.
  double open = k.pose == 2 ? 12 : k.pose == 1 ? 4 : 8;
  fig_poly(f, {12, 66, 52, 66, 52, 90, 12, 90}, wood);
  fig_flat_poly(f, {14, 66, 50, 66, 48, 70, 16, 70}, rgb(30, 10, 20));
  fig_line(f, 12, 78, 52, 78, 2.5, band);
  fig_line(f, 14, 66, 14, 90, 2.5, band);
  fig_line(f, 50, 66, 50, 90, 2.5, band);
  // The lid's lower edge rises by open and its upper edge by 1.5 times that, so it also looks
  // taller as it tips back. At rest it covers y 44 to 58, in pose 2 y 38 to 54.
  fig_poly(f, {12, 66 - open, 52, 66 - open, 52, 56 - open * 1.5, 12, 56 - open * 1.5}, wood);
  fig_line(f, 12, 60 - open * 1.2, 52, 60 - open * 1.2, 2.5, band);
  fig_flat_poly(f, {14, 66 - open, 50, 66 - open, 48, 66, 16, 66}, rgb(30, 10, 20));
  // Both rows have the same span and count, so the upper and lower points meet in line. The upper
  // row is tied to the lid and the lower one to the fixed rim.
  teeth(f, 15, 49, 66 - open + 0.5, 3, 7);
  teeth(f, 15, 49, 66.5, 3, 7, true);
  fig_dot(f, 32, 68, 7, 2, rgb(220, 80, 110));
  // Half of open puts the eyes in the middle of the dark gap, whatever its height.
  glow_eyes(f, 32, 66 - open * 0.5, 6, 1.2, rgb(255, 230, 80));
  fig_ball(f, 32, 82, 3, 3, band);
}

// ---- single-colour kinds ---------------------------------------------------------------------

void doll(Figure& f, const Look& k) {
  // From here to the merchant the drawings ignore the row's colour and use fixed ones, taking
  // pose, bob and sw from the Look.
  Rgb cloth = rgb(220, 170, 180), dress = rgb(120, 140, 210);
  // The tilt is added to x for the head, hair, eyes and mouth, which makes the head loll while the
  // dress and limbs stay in line.
  double b = k.bob, tilt = k.sw * 2;
  fig_limb(f, 28, 76, 27, 89, 3, 3, cloth);
  fig_limb(f, 36, 76, 37, 89, 3, 3, cloth);
  fig_poly(f, {32, 56 + b, 44, 80, 20, 80}, dress);
  fig_limb(f, 26, 62 + b, 16, 70 + b, 2.5, 2.5, cloth);
  fig_limb(f, 38, 62 + b, 48, 70 + b, 2.5, 2.5, cloth);
  fig_ball(f, 32 + tilt, 48 + b, 11, 10, cloth);
  fig_ball(f, 32 + tilt, 40 + b, 12, 5, rgb(200, 120, 60));
  fig_dot(f, 28 + tilt, 48 + b, 2, 2, INK);
  fig_dot(f, 36 + tilt, 48 + b, 2, 2, INK);
  fig_line(f, 29 + tilt, 54 + b, 35 + tilt, 54 + b, 1, MOUTH);
  fig_line(f, 38, 66 + b, 42, 74 + b, 1, rgb(120, 60, 40));  // a stitched seam
}

void stalker(Figure& f, const Look& k) {
  Rgb body = rgb(36, 28, 48);
  double b = k.bob, w = k.sw * 3;
  fig_poly(f, {32, 30 + b, 46, 48 + b, 48 + w, 90, 38, 82, 32, 90, 26, 82, 16 - w, 90, 18, 48 + b}, body);
  fig_limb(f, 20, 50 + b, 6, 64 + b + w, 3, 1.5, body);
  fig_limb(f, 44, 50 + b, 58, 64 + b - w, 3, 1.5, body);
  // The claws repeat the arm ends' 64 + b + w, and 64 + b - w on the other side, so they stay on
  // the hands as the arms move in opposite directions.
  fig_poly(f, {6, 64 + b + w, 2, 70 + b + w, 8, 68 + b + w}, body);
  fig_poly(f, {58, 64 + b - w, 62, 70 + b - w, 56, 68 + b - w}, body);
  glow_eyes(f, 32, 42 + b, 4, 1.6, rgb(255, 40, 60));
  fig_line(f, 28, 49 + b, 36, 49 + b, 1.2, rgb(200, 30, 60));
}

void bomb(Figure& f, const Look& k) {
  // The fuse sways and its spark flares.
  double spark = k.pose == 2 ? 8 : k.pose == 1 ? 4.5 : 6, tip = k.pose == 2 ? 2 : k.pose == 1 ? -2 : 0;
  // The bomb itself has no pose term; all the motion is in the fuse and the spark.
  fig_ball(f, 32, 72, 17, 17, rgb(60, 60, 76));
  fig_poly(f, {27, 54, 37, 54, 36, 48, 28, 48}, rgb(130, 130, 146));
  // The joint in the fuse moves half as far as its end, so the cord bends. Both segments use the
  // same joint expression and must keep doing so to stay connected.
  fig_line(f, 32, 48, 37 + tip * 0.5, 40, 2, BONE);
  fig_line(f, 37 + tip * 0.5, 40, 40 + tip, 34, 2, BONE);
  double x = 40 + tip, y = 32;
  // A four-pointed star whose long points lie spark away from the centre and whose inner corners
  // lie 0.3 of that along both axes. It reaches 6 at rest, 4.5 in pose 1 and 8 in pose 2.
  fig_flat_poly(f, {x, y - spark, x + spark * 0.3, y - spark * 0.3, x + spark, y, x + spark * 0.3, y + spark * 0.3, x, y + spark,
                    x - spark * 0.3, y + spark * 0.3, x - spark, y, x - spark * 0.3, y - spark * 0.3}, rgb(255, 200, 70));
  fig_dot(f, x, y, 1.5, 1.5, rgb(255, 250, 200));
  fig_dot(f, 25, 64, 4, 3, rgb(150, 150, 170));
}

void seal_stone(Figure& f, const Look& k) {
  // The stone lifts off the floor as its rune flares.
  Rgb stone = rgb(120, 124, 140), rune = k.pose == 2 ? rgb(160, 240, 255) : rgb(110, 200, 240);
  // Both twitches go up, by 1 and then by 3, unlike the shared bob. The floor shadow is added
  // later at a fixed height, so the gap to it shows the lift.
  double b = k.pose == 2 ? -3 : k.pose == 1 ? -1 : 0;
  fig_poly(f, {20, 88 + b, 44, 88 + b, 46, 50 + b, 40, 40 + b, 24, 40 + b, 18, 50 + b}, stone);
  fig_line(f, 32, 50 + b, 32, 78 + b, 2, rune);
  fig_line(f, 26, 58 + b, 38, 58 + b, 2, rune);
  fig_line(f, 27, 70 + b, 37, 64 + b, 2, rune);
  fig_dot(f, 32, 50 + b, 2.5, 2.5, rune);
  if (k.pose != 0) fig_glint(f, 32, 60 + b, 10, scale(rune, 0.6));
}

void machine(Figure& f, const Look& k) {
  Rgb metal = rgb(150, 156, 170), paint = rgb(200, 80, 60);
  // The chop moves the end of the arm, the blade and the light along its edge as one piece, up by
  // 10 in pose 2 and down by 4 in pose 1.
  double b = k.bob, chop = k.pose == 2 ? -10 : k.pose == 1 ? 4 : 0;
  fig_poly(f, {20, 78, 44, 78, 46, 90, 18, 90}, rgb(80, 80, 90));
  for (int i = 0; i < 4; ++i) fig_ball(f, 22 + 7 * i, 86, 3, 3, rgb(60, 60, 70));
  fig_poly(f, {18, 48 + b, 46, 48 + b, 44, 78, 20, 78}, paint);
  fig_line(f, 20, 62 + b, 44, 62 + b, 2, metal);
  fig_poly(f, {22, 30 + b, 42, 30 + b, 42, 46 + b, 22, 46 + b}, metal);
  fig_dot(f, 32, 38 + b, 7, 3, rgb(20, 20, 30));
  fig_dot(f, 30 + k.sw * 3, 38 + b, 2.5, 2, rgb(255, 60, 40));
  fig_line(f, 32, 30 + b, 32, 22 + b, 1.5, metal);
  fig_ball(f, 32, 21 + b, 2, 2, rgb(255, 200, 60));
  // The blade arm.
  fig_limb(f, 46, 52 + b, 54, 44 + b + chop, 3, 2.5, metal);
  fig_poly(f, {50, 44 + b + chop, 62, 30 + b + chop, 62, 46 + b + chop}, STEEL);
  fig_line(f, 52, 44 + b + chop, 62, 32 + b + chop, 1, WHITE);
  fig_limb(f, 18, 52 + b, 10, 64 + b, 3, 2.5, metal);
  fig_ball(f, 9, 66 + b, 3.5, 3.5, metal);
}

// Draws both shop people on one skeleton. The flag picks the colours, the width of the body, the
// hair and what the right-hand side holds.
void merchant(Figure& f, const Look& k, bool sister) {
  Rgb shirt = sister ? rgb(230, 120, 150) : rgb(90, 130, 90), apron = rgb(236, 226, 200);
  Rgb hair = sister ? rgb(200, 110, 50) : rgb(110, 80, 50);
  double b = k.bob;
  fig_limb(f, 28, 74, 27, 89, 3.5, 3, rgb(80, 64, 54));
  fig_limb(f, 36, 74, 37, 89, 3.5, 3, rgb(80, 64, 54));
  fig_ball(f, 32, 62 + b, sister ? 10 : 13, 14, shirt);
  fig_poly(f, {24, 60 + b, 40, 60 + b, 42, 80, 22, 80}, apron);
  fig_ball(f, 32, 42 + b, 9, 9, SKIN);
  if (sister) {
    fig_ball(f, 32, 37 + b, 10, 6, hair);
    fig_limb(f, 40, 38 + b, 48, 52 + b + k.sw * 2, 3, 2, hair);
  } else {
    fig_ball(f, 32, 36 + b, 9, 4, hair);
    fig_line(f, 27, 47 + b, 37, 47 + b, 2, hair);  // moustache
  }
  fig_dot(f, 29, 42 + b, 1, 1.4, INK);
  fig_dot(f, 35, 42 + b, 1, 1.4, INK);
  fig_limb(f, 21, 56 + b, 16, 70 + b, 3, 2.5, shirt);
  fig_ball(f, 16, 71 + b, 2.5, 2.5, SKIN);
  if (sister) {  // the frying pan she guards the door with
    fig_limb(f, 43, 56 + b, 48, 64 + b, 3, 2.5, shirt);
    // The handle's upper end and the pan share the k.sw * 3 term, so the pan swings without
    // leaving its handle.
    fig_line(f, 48, 64 + b, 52, 50 + b + k.sw * 3, 2, WOOD);
    fig_ball(f, 54, 44 + b + k.sw * 3, 7, 6, rgb(70, 70, 80));
  } else {  // a money bag
    fig_limb(f, 43, 56 + b, 46, 70 + b, 3, 2.5, shirt);
    fig_ball(f, 48, 74 + b, 6, 6, GOLD);
    fig_dot(f, 48, 74 + b, 1.5, 2.5, scale(GOLD, 0.5));
  }
}

// ---- the sheet -------------------------------------------------------------------------------

using Draw = void (*)(Figure&, const Look&);

// The winged and horned horse of the pegasus, unicorn and tricorn.
void pegasus(Figure& f, const Look& k) { horse(f, k, 1, true); }
// Draw is a plain function pointer taking a Figure and a Look, so horse and merchant, which need
// extra arguments, enter the tables through small wrappers that fix them.
void shopkeeper(Figure& f, const Look& k) { merchant(f, k, false); }
void sister(Figure& f, const Look& k) { merchant(f, k, true); }

// Families of picture rows 216 + 3k in the order of the monster table's families.
const Draw families[34] = {
    slime,  shadow,       bomber,        mage,  demon,  mouth,   berserker, kirara,   carbuncle,
    hunter, archer,       living_sword,  living_armour, golem, snake, ghost, tree, scorpion,
    hound,  flame,        dragon,        beholder, monkey, pegasus, pixie, wailer, shark, gel,
    squid,  ant,          turtle,        goblin,  tyranno, box};
// Rows 200..206: doll, dark stalker, bomb, sealing stone, the prototype, shopkeeper, sister.
const Draw singles[7] = {doll, stalker, bomb, seal_stone, machine, shopkeeper, sister};

// Creatures standing on the ground get a shadow; floaters draw their own smaller one.
bool floats(Draw d) {
  // A drawing belongs in this list exactly when it calls fig_shadow itself. One that does so but
  // is left out gets two shadows, and one listed without its own gets none.
  return d == kirara || d == living_sword || d == ghost || d == beholder || d == pixie || d == wailer || d == shark;
}

// Paints one cell in a figure of its own and stamps it on the sheet at x, y. The figure is created
// with the sheet's key colour.
void monster_cell(Canvas& sheet, int x, int y, Draw draw, int variant, int pose) {
  Figure f = figure_new(64, 96, sheet.key);
  draw(f, look_for(variant, pose));
  fig_outline(f, INK);
  // Added after fig_outline, so the common shadow is not there when the outline is made.
  if (!floats(draw)) fig_shadow(f, 32, 90, 20, 4, GROUND);
  fig_stamp(sheet, x, y, f);
}

Canvas paint_enemy(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  // Every picture row of the table shows three cells: its first image and the two after it.
  auto paint_row = [&](int row, Draw draw, int variant) {
    // The table holds image numbers counted over more than this picture, so subtracting f.first
    // turns them into cells of this sheet.
    int first = anim_table[row][0].image - f.first;
    for (int pose = 0; pose < 3; ++pose) {
      int cell = first + pose;
      // Rows can point outside this sheet, giving a negative or too large cell. Those are skipped
      // one by one, so a row that straddles the end still gets its valid cells.
      if (cell < 0 || cell >= f.total) continue;
      int x, y;
      cell_origin(f, cell, &x, &y);
      monster_cell(c, x, y, draw, variant, pose);
    }
  };
  // Each family owns three successive rows, one per colour: the golem, at index 13, has rows 255
  // to 257, and the blue one is 256. A family's place in the table therefore decides its rows, and
  // an insertion would shift those after it.
  for (int k = 0; k < 34; ++k)
    for (int v = 0; v < 3; ++v) paint_row(216 + 3 * k + v, families[k], v);
  // These kinds have one row each and pass variant 0, which their drawings do not read.
  for (int k = 0; k < 7; ++k) paint_row(200 + k, singles[k], 0);
  return c;
}

// ---- the dragons -----------------------------------------------------------------------------

// A boss dragon stands over three cells side by side, the core on the left and its two
// other parts to the right: one picture of the whole dragon, facing left, cut into three
// cells (head and neck, body with wings and forelegs, hind legs and tail). Cells 0..2 are
// the ice dragon, 3..5 the fire dragon.
void boss_dragon(Figure& f, Rgb body, Rgb belly, Rgb glow) {
  // Two darker shades of the body colour, one for the wings and one for the legs on the far side.
  // The far parts are drawn before the trunk and the near wing near the end.
  Rgb wing = scale(body, 0.72), far = scale(body, 0.78);
  fig_poly(f, {104, 62, 142, 4, 176, 26, 160, 38, 168, 58, 136, 66}, scale(wing, 0.8));
  fig_limb(f, 150, 98, 180, 112, 13, 5, body);
  fig_limb(f, 180, 112, 190, 92, 5, 2, body);
  fig_poly(f, {186, 94, 191, 80, 191, 96}, BONE);
  fig_limb(f, 138, 96, 132, 120, 9, 6, far);
  fig_limb(f, 80, 96, 74, 120, 8, 6, far);
  fig_ball(f, 116, 84, 42, 26, body);
  fig_ball(f, 110, 96, 30, 12, belly);
  // Five slanted lines, 10 apart, mark the belly plates. Each runs 2 to the left on its way down.
  for (int i = 0; i < 5; ++i) fig_line(f, 90 + 10 * i, 88, 88 + 10 * i, 106, 1, scale(belly, 0.7));
  for (int k = 0; k < 6; ++k) {
    // Copies the counter to a double so the corner expressions in the braces are floating point;
    // int ones would be rejected as narrowing. The int k is kept for the remainder in the next
    // line.
    double i = k;
    // The spines touch one another, each 12 wide with its point in the middle. The front base
    // corner of every second one is 2 higher, which roughens the ridge.
    fig_poly(f, {84 + 12 * i, 62.0 - 2 * (k % 2), 96 + 12 * i, 62, 90 + 12 * i, 50}, BONE);
  }
  fig_limb(f, 150, 88, 156, 120, 13, 8, body);
  fig_limb(f, 96, 94, 92, 120, 10, 7, body);
  // Three claws for the near front foot and three for the near hind foot, 5 apart. The counter is
  // a double for the same reason as above and holds these small whole numbers exactly.
  for (double i = 0; i < 3; ++i) {
    fig_poly(f, {84 + 5 * i, 118, 89 + 5 * i, 118, 84 + 5 * i, 126}, BONE);
    fig_poly(f, {148 + 5 * i, 118, 153 + 5 * i, 118, 148 + 5 * i, 126}, BONE);
  }
  fig_limb(f, 92, 76, 44, 48, 15, 10, body);
  fig_limb(f, 88, 86, 42, 56, 6, 4, belly);
  fig_poly(f, {40, 34, 66, 12, 52, 38}, BONE);
  fig_poly(f, {30, 32, 44, 8, 42, 34}, BONE);
  fig_ball(f, 34, 44, 20, 15, body);
  fig_limb(f, 28, 50, 4, 56, 10, 7, body);
  fig_flat_poly(f, {2, 60, 26, 58, 22, 64, 6, 64}, MOUTH);
  teeth(f, 3, 24, 58.5, 3, 7);
  // With a gap of 0 the pair falls together into the one eye seen from the side.
  glow_eyes(f, 30, 40, 0, 2.4, glow);
  fig_dot(f, 6, 51, 1.5, 1.5, INK);
  fig_poly(f, {100, 70, 84, 6, 108, 24, 136, 8, 148, 40, 128, 48, 122, 70}, wing);
  fig_line(f, 100, 68, 84, 7, 2, scale(wing, 0.55));
  fig_line(f, 100, 68, 108, 25, 1.5, scale(wing, 0.55));
  fig_line(f, 100, 68, 136, 9, 2, scale(wing, 0.55));
  fig_glint(f, 4, 60, 10, scale(glow, 0.6));
}

// Paints the two dragons with the same drawing and different colours, the ice dragon at x 0 and
// the fire dragon at 192, one figure's width further right.
Canvas paint_dragon(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  for (int d = 0; d < 2; ++d) {
    bool ice = d == 0;
    Rgb body = ice ? rgb(120, 176, 236) : rgb(212, 72, 46), belly = ice ? rgb(226, 240, 255) : rgb(250, 200, 110);
    Rgb glow = ice ? rgb(200, 250, 255) : rgb(255, 220, 80);
    Figure fig = figure_new(192, 128, c.key);
    boss_dragon(fig, body, belly, glow);
    fig_outline(fig, INK);
    // As with the monsters, the shadow follows the outline pass.
    fig_shadow(fig, 112, 122, 86, 5, GROUND);
    fig_stamp(c, 192 * d, 0, fig);
  }
  return c;
}

}  // namespace

// Chooses the painter for the picture. The known flag is written without a check, so it must point
// to a bool. An unfamiliar picture sets it to false and returns an empty Canvas, so the caller
// should test the flag before using the result.
Canvas paint_monsters(const AssetPicture& f, bool* known) {
  *known = true;
  if (picture_is(f, IMAGE_MONSTERS)) return paint_enemy(f);
  if (picture_is(f, IMAGE_DRAGONS)) return paint_dragon(f);
  *known = false;
  return Canvas{};
}
