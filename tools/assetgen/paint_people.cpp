// People: the player's walking and attack frames in eight facings, and the pictures of the
// jobs and goods that the job screen and the shop show. Every person comes from one drawing
// dressed by its outfit (hair, headgear, clothes, what it carries) and turned to a facing;
// the job pictures draw the same people large, lit on black for the additive blend.
#include <cmath>
#include <string>

#include "figure.h"
#include "paint.h"

namespace {

// Colours shared by the drawings. INK outlines the player's frames and draws eyes and the visor
// slit; the large pictures use a darker outline of their own, given where they are drawn.
const Rgb INK = rgb(24, 18, 34);
const Rgb GROUND = rgb(38, 38, 50);
const Rgb WHITE = rgb(246, 244, 236);
const Rgb STEEL = rgb(186, 194, 210);
const Rgb WOOD = rgb(140, 92, 50);
const Rgb GOLD = rgb(236, 196, 70);
const Rgb BONE = rgb(232, 222, 196);

// HAIR_SHORT has no branch of its own: it is the plain cap that every head but a bald one gets.
// Pony, long and wild hair add their shapes to that cap.
enum Hair { HAIR_SHORT, HAIR_PONY, HAIR_LONG, HAIR_BALD, HAIR_WILD };
enum Head { HEAD_NONE, HEAD_HOOD, HEAD_HAT, HEAD_HELM, HEAD_HORNS, HEAD_CROWN, HEAD_BAND, HEAD_LAMP };
// A gear decides more than the shape in the hand: person() also reads it to choose the arm's
// resting angle, and the bow has its own aim and resting hand position. A new gear needs a look at
// both places.
enum Gear {
  GEAR_NONE, GEAR_FISTS, GEAR_SWORD, GEAR_GREATSWORD, GEAR_STAFF, GEAR_DAGGER, GEAR_RUNE, GEAR_BOW,
  GEAR_POLE, GEAR_SCYTHE, GEAR_BOOK, GEAR_AXE, GEAR_WAND, GEAR_SCEPTRE, GEAR_PICK, GEAR_BOMB,
};

struct Outfit {
  // trim colours the belt, hood, hat and head band, and is mixed with steel for the shield and for
  // the helmets other than the lamp one.
  Rgb skin, hair, top, legs, trim;
  // These three have no default value, so code that builds an Outfit must set them before person()
  // switches on them.
  Hair hair_style;
  Head head;
  Gear gear;
  bool skirt = false;   // a dress or a robe down to the knees
  bool shield = false;  // a shield on the other arm
  bool cape = false;
  // Read only when cape is true.
  Rgb cape_colour = rgb(0, 0, 0);
  Rgb glow = rgb(255, 240, 180);  // magic, gems and the lamp
};

// The weapon in a hand at (hx, hy), pointing along angle a (radians, 0 to the right).
void gear_draw(Figure& f, const Outfit& o, double hx, double hy, double a, bool striking) {
  // y grows downward, so a negative angle points up and a positive side lies clockwise of the
  // weapon's direction. With a = 0, at(5, 0) is 5 to the right of the hand and at(0, -14) is 14
  // above it.
  double c = std::cos(a), s = std::sin(a);
  auto at = [&](double d, double side, double* x, double* y) {
    *x = hx + c * d - s * side;
    *y = hy + s * d + c * side;
  };
  double x1, y1, x2, y2, x3, y3;
  switch (o.gear) {
    case GEAR_NONE:
      break;
    case GEAR_FISTS:
      fig_ball(f, hx, hy, 3.6, 3.6, mix(o.glow, WHITE, 0.3));
      if (striking) fig_glint(f, hx, hy, 8, o.glow);
      break;
    case GEAR_SWORD:
    case GEAR_GREATSWORD:
    case GEAR_DAGGER: {
      // The blade runs from 2 in front of the hand to len + 2 and starts to narrow at len - 2. A
      // sword (len 20) keeps its full width up to 18 and ends in a point at 22; a dagger narrows
      // from 9 to 13.
      double len = o.gear == GEAR_GREATSWORD ? 28 : o.gear == GEAR_DAGGER ? 11 : 20;
      double w = o.gear == GEAR_GREATSWORD ? 2.6 : 1.7;
      // The grip reaches 3 behind the hand, and the guard crosses just in front of it, 4 to each
      // side.
      at(-3, 0, &x1, &y1);
      fig_line(f, x1, y1, hx, hy, 2, WOOD);
      at(1, -4, &x1, &y1);
      at(1, 4, &x2, &y2);
      fig_line(f, x1, y1, x2, y2, 2, GOLD);
      at(2, -w, &x1, &y1);
      at(2, w, &x2, &y2);
      at(len + 2, 0, &x3, &y3);
      double xa, ya, xb, yb;
      at(len - 2, -w, &xa, &ya);
      at(len - 2, w, &xb, &yb);
      // The corners go up one edge, over the tip and down the other; another order would make the
      // outline cross itself.
      fig_poly(f, {x1, y1, xa, ya, x3, y3, xb, yb, x2, y2}, o.gear == GEAR_GREATSWORD ? rgb(90, 80, 110) : STEEL);
      if (striking) fig_glint(f, x3, y3, 6, rgb(255, 255, 255));
      break;
    }
    case GEAR_STAFF:
    case GEAR_RUNE:
    case GEAR_SCEPTRE:
    case GEAR_WAND: {
      double len = o.gear == GEAR_WAND ? 12 : o.gear == GEAR_SCEPTRE ? 16 : 26;
      // The comparison counts as 1 or 0, so a staff or rune shaft starts 8 behind the hand, while
      // a wand or sceptre starts in the hand itself.
      at(-8 * (o.gear == GEAR_STAFF || o.gear == GEAR_RUNE), 0, &x1, &y1);
      at(len, 0, &x2, &y2);
      fig_line(f, x1, y1, x2, y2, o.gear == GEAR_WAND ? 1.5 : 2.2, o.gear == GEAR_SCEPTRE ? GOLD : WOOD);
      fig_ball(f, x2, y2, o.gear == GEAR_WAND ? 2.2 : 3.8, o.gear == GEAR_WAND ? 2.2 : 3.8, mix(o.glow, WHITE, 0.2));
      if (o.gear == GEAR_RUNE) {
        fig_line(f, x2 - 5, y2, x2 + 5, y2, 1, o.glow);
        fig_line(f, x2, y2 - 5, x2, y2 + 5, 1, o.glow);
      }
      // A rune glints at rest as well, at size 6; the other three glint only on the strike, at
      // size 10.
      if (striking || o.gear == GEAR_RUNE) fig_glint(f, x2, y2, striking ? 10 : 6, o.glow);
      break;
    }
    case GEAR_BOW:
      // The two limbs meet 5 ahead of the hand and the string runs straight between the tips, so
      // it passes through the hand. The arrow can therefore start at the hand and lie on the
      // string.
      at(0, -14, &x1, &y1);
      at(0, 14, &x2, &y2);
      at(5, 0, &x3, &y3);
      fig_line(f, x1, y1, x3, y3, 2, WOOD);
      fig_line(f, x3, y3, x2, y2, 2, WOOD);
      fig_line(f, x1, y1, x2, y2, 0.8, WHITE);
      if (striking) {
        at(16, 0, &x3, &y3);
        fig_line(f, hx, hy, x3, y3, 1.2, BONE);
      }
      break;
    case GEAR_POLE:
      at(-14, 0, &x1, &y1);
      at(22, 0, &x2, &y2);
      fig_line(f, x1, y1, x2, y2, 2.2, WOOD);
      fig_line(f, x2 - c * 3, y2 - s * 3, x2, y2, 2.6, GOLD);
      break;
    case GEAR_SCYTHE:
      at(-8, 0, &x1, &y1);
      at(24, 0, &x2, &y2);
      fig_line(f, x1, y1, x2, y2, 2, rgb(60, 50, 60));
      // The blade hangs on the positive side. At the resting angle of -1.75 the shaft points
      // almost straight up, which puts that side to the right, the way the figure is turned.
      at(24, 12, &x3, &y3);
      at(18, 4, &x1, &y1);
      fig_poly(f, {x2, y2, x3, y3, x1, y1}, STEEL);
      break;
    case GEAR_BOOK:
      // The book ignores the angle and stays upright in every pose, only moving with the hand.
      fig_poly(f, {hx - 5, hy - 6, hx + 5, hy - 6, hx + 5, hy + 6, hx - 5, hy + 6}, rgb(120, 60, 140));
      fig_line(f, hx - 4, hy - 5, hx - 4, hy + 5, 1, GOLD);
      if (striking) fig_glint(f, hx, hy - 8, 9, o.glow);
      break;
    case GEAR_AXE:
      at(-4, 0, &x1, &y1);
      at(22, 0, &x2, &y2);
      fig_line(f, x1, y1, x2, y2, 2.4, WOOD);
      // x1, y1 can be reused because the shaft is already drawn, but x2, y2 must still hold the
      // shaft's end: it is the fourth corner of the axe head.
      at(16, -2, &x1, &y1);
      at(14, -11, &x3, &y3);
      {
        double xb, yb;
        at(24, -11, &xb, &yb);
        fig_poly(f, {x1, y1, x3, y3, xb, yb, x2, y2}, STEEL);
      }
      break;
    case GEAR_PICK:
      at(-2, 0, &x1, &y1);
      at(18, 0, &x2, &y2);
      fig_line(f, x1, y1, x2, y2, 2, WOOD);
      // The head is two strokes that meet at the shaft's end, each with its point swept back: 14
      // and 16 along the shaft against 18 at the middle.
      at(14, -10, &x1, &y1);
      at(16, 10, &x3, &y3);
      fig_line(f, x1, y1, x2, y2, 2.2, STEEL);
      fig_line(f, x2, y2, x3, y3, 2.2, STEEL);
      break;
    case GEAR_BOMB:
      // The bomb ignores the angle too. Its fuse burns in every pose, and the spark only grows
      // from 5 to 8 on the strike.
      fig_ball(f, hx, hy - 2, 5.5, 5.5, rgb(60, 60, 76));
      fig_line(f, hx + 2, hy - 7, hx + 5, hy - 11, 1.2, BONE);
      fig_glint(f, hx + 5, hy - 11, striking ? 8 : 5, rgb(255, 200, 80));
      break;
  }
}

// A person standing in a 64 x 96 design frame, feet on y 90, turned to (dx, dy) with
// dx >= 0 (the figure is mirrored for facings to the left). step: 0 standing, 1 and 2 the
// two walking frames; attack: -1 none, else the swing's pose 0..2.
void person(Figure& f, const Outfit& o, int dx, int dy, int step, int attack) {
  bool back = dy < 0;
  // t is 0 seen from the front or behind, 1 side-on and 0.55 on the diagonals. Nearly every offset
  // below is blended by it, so one set of shapes serves all the facings.
  double t = dx == 0 ? 0 : dy == 0 ? 1 : 0.55;  // how far the body is turned to the side
  // The lean grows with the pose: 1.2, 2.4, 3.6.
  double lean = attack >= 0 ? (attack + 1) * 1.2 : 0;
  // All parts are placed from bx and by, so the lean moves the whole person toward the facing, by
  // half as much vertically. Both walking frames sit 1 higher than standing, which makes the walk
  // bob.
  double bx = 32 + lean * dx, by = (attack >= 0 ? lean * 0.5 * dy : 0) + (step != 0 ? -1 : 0);
  Rgb sleeve = o.top, boot = scale(o.legs, 0.7);

  // The swing: the weapon arm reaches toward the facing, sweeping over the three poses.
  double sx = bx + 8 - 2 * t, sy = by + 53;  // the weapon shoulder
  double a, reach;
  if (attack < 0) {
    // Long shafts rest at -1.75, a little past upright (-1.57), so that they stand beside the
    // body; shorter gear tilts forward at -1.2.
    a = o.gear == GEAR_STAFF || o.gear == GEAR_RUNE || o.gear == GEAR_POLE || o.gear == GEAR_SCYTHE ? -1.75 : -1.2;
    if (o.gear == GEAR_BOW) a = 0;
    reach = 0;
  } else {
    // From raised behind the head, over the front, to slightly below level. attack indexes this
    // directly, so it must not exceed 2.
    const double sweep[3] = {-2.2, -1.0, 0.35};
    a = sweep[attack];
    if (dx == 0 && !back) a = sweep[attack] + 0.6;  // toward the viewer: down and out
    // A bow does not sweep: it aims straight down toward the viewer, straight up when seen from
    // behind, and level for all turned facings, diagonals included.
    if (o.gear == GEAR_BOW) a = dx == 0 ? (back ? -1.57 : 1.57) : 0;
    // The arm stretches by 3, 6 and 9 over the poses.
    reach = 3 + 3 * attack;
  }
  // Side-on, the reach goes fully into x and lifts the hand a little. In the last pose facing
  // right, sx is 41.6 and reach 9, so the hand is at x 57.6 and y 59.6. Toward the viewer only 0.3
  // of the reach goes sideways and the lift is almost cancelled, since the arm points out of the
  // picture.
  double hx = sx + 3 + (dx == 0 ? 2 : 4 * t) + reach * (dx == 0 ? 0.3 : t), hy = sy + 12 - reach * 0.6 + (dx == 0 && !back ? reach * 0.5 : 0);
  if (o.gear == GEAR_BOW && attack < 0) hx = sx + 4, hy = sy + 13;
  // The parts are lambdas so that the end of person() can paint them in a different order for each
  // facing. Only pose 2 counts as striking, so the big glints and the arrow appear in that frame
  // alone.
  auto weapon_arm = [&] {
    fig_limb(f, sx, sy, hx, hy, 2.8, 2.3, sleeve);
    fig_ball(f, hx, hy, 2.4, 2.4, o.skin);
    gear_draw(f, o, hx, hy, a, attack == 2);
  };
  auto other_arm = [&] {
    // The free arm swings 3 forward or back with the step, scaled by t. Seen from the front or
    // behind it hangs still, as the swing would run toward or away from the viewer.
    double swing = step == 1 ? 3 : step == 2 ? -3 : 0;
    double ox = bx - 8 + 3 * t, oy = by + 53;
    double ex = ox - 2 + (dx != 0 ? swing * t : 0), ey = oy + 13 - (dx == 0 ? 0 : std::fabs(swing) * 0.3);
    fig_limb(f, ox, oy, ex, ey, 2.8, 2.3, sleeve);
    fig_ball(f, ex, ey, 2.4, 2.4, o.skin);
    if (o.shield) {
      double cx = ex - 1 + 3 * t, cy = ey - 3;
      fig_poly(f, {cx - 6, cy - 7, cx + 6, cy - 7, cx + 6, cy + 3, cx, cy + 9, cx - 6, cy + 3}, mix(o.trim, STEEL, 0.4));
      fig_line(f, cx, cy - 5, cx, cy + 6, 1.5, GOLD);
      fig_line(f, cx - 4, cy - 2, cx + 4, cy - 2, 1.5, GOLD);
    }
  };
  auto hair_back = [&] {
    if (o.hair_style == HAIR_PONY) {
      // Turned to the side, the tail starts behind the head, at bx - 7. Seen from behind, it
      // starts from the head's own centre.
      double px = bx + 2 * t - (back ? 0 : 9 * t), py = by + 34;
      // The extra 1 while walking cancels the bob at the tip: 34 + 14 standing and 33 + 14 + 1
      // walking both give y 48, so the tail seems to lag behind the head.
      fig_limb(f, px, py, px - 4 - 6 * t, py + 14 + (step ? 1 : 0), 3.5, 2, o.hair);
    } else if (o.hair_style == HAIR_LONG) {
      fig_poly(f, {bx - 10 + 2 * t, by + 36, bx + 10 - 2 * t, by + 36, bx + 10, by + 60, bx - 10 + 6 * t, by + 60}, o.hair);
    }
  };
  auto cape = [&] {
    if (!o.cape) return;
    double w = 11 - 3 * t;
    // When turned, the hem shifts to the back: side-on it runs from bx - 14 to bx + 2, while from
    // the front it spreads 13 to each side.
    fig_poly(f, {bx - w + 2, by + 50, bx + w - 2, by + 50, bx + w + 2 - 8 * t, by + 82, bx - w - 2 - 4 * t, by + 82}, o.cape_colour);
  };

  // Legs: side-on they stride, face-on a foot lifts.
  double l1x = bx - 3.5 + 2.5 * t, l2x = bx + 3.5 - 2.5 * t, l1y = by + 88, l2y = by + 88;
  // The stride is scaled by t and the lift applies only when dx is 0, so a facing straight up or
  // down lifts a foot by 2 and any turned facing moves the feet 4 * t apart from their places
  // instead.
  if (step == 1) { l1x += 4 * t; l2x -= 4 * t; l1y -= dx == 0 ? 2 : 0; }
  if (step == 2) { l1x -= 4 * t; l2x += 4 * t; l2y -= dx == 0 ? 2 : 0; }
  auto legs = [&] {
    fig_limb(f, bx - 3 + 2 * t, by + 70, l1x, l1y - 2, 3.2, 2.8, o.legs);
    fig_ball(f, l1x + t, l1y - 1, 3 + t, 2.4, boot);
    fig_limb(f, bx + 3 - 2 * t, by + 70, l2x, l2y - 2, 3.2, 2.8, o.legs);
    fig_ball(f, l2x + t, l2y - 1, 3 + t, 2.4, boot);
  };
  auto body = [&] {
    fig_ball(f, bx, by + 61, 9 - 2 * t, 11, o.top);
    // The skirt ends at by + 79 and is painted after the legs, so it hides the thighs and leaves
    // the shins and boots showing.
    if (o.skirt) fig_poly(f, {bx - 7, by + 62, bx + 7, by + 62, bx + 12 - 2 * t, by + 79, bx - 12 + 2 * t, by + 79}, o.top);
    fig_line(f, bx - 8 + 2 * t, by + 66, bx + 8 - 2 * t, by + 66, 2, o.trim);
    if (o.skirt) fig_line(f, bx - 11 + 2 * t, by + 78, bx + 11 - 2 * t, by + 78, 1.5, o.trim);
  };
  auto head = [&] {
    double hxc = bx + 2 * t, hyc = by + 40;
    bool bald = o.hair_style == HAIR_BALD;
    // From behind, the whole head is a ball of hair; a bald one stays skin.
    fig_ball(f, hxc, hyc, 10, 10, back && !bald ? o.hair : o.skin);
    if (!back) {
      // Hair over the brow, swept to the back of the head when turned.
      if (!bald && t == 1) fig_ball(f, hxc - 5, hyc - 1, 6.5, 8.5, o.hair);
      if (!bald) fig_ball(f, hxc - 3 * t, hyc - 5.5, 10.5 - 1.5 * t, 5.5, o.hair);
      if (o.hair_style == HAIR_WILD) {
        // Four spikes 5 apart, each 4 wide at the base, with the tip 9 higher and leaning 2 past
        // the left edge, toward the back of a turned head.
        for (int k = 0; k < 4; ++k) fig_poly(f, {hxc - 9 + 5 * k, hyc - 6, hxc - 5 + 5 * k, hyc - 6, hxc - 9 + 5 * k - 2, hyc - 15}, o.hair);
      }
    } else if (o.hair_style == HAIR_WILD) {
      for (int k = 0; k < 4; ++k) fig_poly(f, {hxc - 9 + 5 * k, hyc - 6, hxc - 5 + 5 * k, hyc - 6, hxc - 9 + 5 * k - 2, hyc - 15}, o.hair);
    }
    auto face = [&] {
      if (back) return;
      double ex = hxc + 5 * t;
      // Side-on, only the near eye (e = 1) is drawn, at hxc + 8. From the front both are drawn, at
      // 4 to each side of the centre.
      for (int e = t < 1 ? 0 : 1; e < 2; ++e) {
        double x = e == 0 ? ex - 4 + t * 2 : ex + 4 - t;
        fig_dot(f, x, hyc + 2, 1.5, 2.3, INK);
        fig_dot(f, x + 0.4, hyc + 1.2, 0.5, 0.6, WHITE);
      }
      fig_dot(f, ex + (t < 1 ? 0 : 2), hyc + 6.5, 1.4, 0.6, rgb(190, 90, 90));
    };
    // The face is drawn once, and its place in the order matters. Here it goes under the hood,
    // hat, crown or band. The plain and lamp helmets would cover the eyes, so they draw it after
    // themselves, further down.
    if (o.head != HEAD_HELM && o.head != HEAD_LAMP) face();
    switch (o.head) {
      case HEAD_NONE:
        break;
      case HEAD_HOOD:
        fig_poly(f, {hxc - 12, hyc + 6, hxc - 11, hyc - 8, hxc - 2 * t, hyc - 14, hxc + 11, hyc - 8, hxc + 12, hyc + 6, hxc + 8, hyc - 3, hxc - 8, hyc - 3}, o.trim);
        // From behind there is no opening, so a ball closes the hood over the hair.
        if (back) fig_ball(f, hxc, hyc - 1, 11, 10, o.trim);
        break;
      case HEAD_HAT:
        fig_ball(f, hxc, hyc - 6, 15, 3.5, o.trim);
        // The hat's peak bends backward as the head turns: its tip goes from hxc - 4 to hxc - 12.
        fig_poly(f, {hxc - 8, hyc - 7, hxc + 8, hyc - 7, hxc + 3 - 6 * t, hyc - 22, hxc - 4 - 8 * t, hyc - 26}, o.trim);
        break;
      case HEAD_HELM:
      case HEAD_HORNS:
      case HEAD_LAMP:
        // A helmet: the horned one closes over the face, the others leave it open.
        if (o.head == HEAD_HORNS) fig_ball(f, hxc, hyc - 3, 11, 8.5, mix(o.trim, STEEL, 0.5));
        else fig_ball(f, hxc, hyc - 5, 11, 6.5, o.head == HEAD_LAMP ? rgb(200, 170, 60) : mix(o.trim, STEEL, 0.5));
        if (o.head == HEAD_HORNS) {
          fig_poly(f, {hxc - 8, hyc - 7, hxc - 16, hyc - 18, hxc - 5, hyc - 9}, BONE);
          fig_poly(f, {hxc + 8, hyc - 7, hxc + 16, hyc - 18, hxc + 5, hyc - 9}, BONE);
        }
        if (o.head == HEAD_LAMP && !back) {
          // The lamp moves with the brow when the head turns, and is not drawn from behind.
          fig_ball(f, hxc + 4 * t, hyc - 7, 3, 3, mix(o.glow, WHITE, 0.4));
          fig_glint(f, hxc + 4 * t, hyc - 7, 7, o.glow);
        }
        // The horned helmet has covered the eyes drawn earlier, so this slit takes their place.
        if (!back && o.head == HEAD_HORNS) fig_line(f, hxc - 7 + 6 * t, hyc + 1, hxc + 7, hyc + 1, 1.6, INK);
        if (o.head != HEAD_HORNS) face();
        break;
      case HEAD_CROWN:
        fig_flat_poly(f, {hxc - 7, hyc - 8, hxc + 7, hyc - 8, hxc + 8, hyc - 15, hxc + 4, hyc - 11, hxc, hyc - 16, hxc - 4, hyc - 11, hxc - 8, hyc - 15}, GOLD);
        fig_dot(f, hxc, hyc - 10, 1.5, 1.5, o.glow);
        break;
      case HEAD_BAND:
        fig_line(f, hxc - 10, hyc - 5, hxc + 10, hyc - 5, 2.2, o.trim);
        // The band's loose end shows only when the head is turned or seen from behind, where the
        // knot sits at the middle of the head instead of its edge.
        if (t > 0 || back) fig_limb(f, hxc - 9 * (back ? 0 : 1), hyc - 5, hxc - 14, hyc + 2, 1.4, 0.8, o.trim);
        break;
    }
  };

  // Later parts cover earlier ones, so this order is the depth. From behind, the weapon is on the
  // far side and goes first, while hair and cape hang nearest and go last.
  if (back) {
    weapon_arm();
    legs();
    body();
    other_arm();
    head();
    hair_back();
    cape();
  } else {
    hair_back();
    cape();
    // On a turned figure the free arm is on the far side of the body and must be painted before
    // it; face-on it hangs in front.
    if (t > 0) other_arm();
    legs();
    body();
    if (t == 0) other_arm();
    head();
    weapon_arm();
  }
}

// ---- the player ----------------------------------------------------------------------------

Outfit player_outfit() {
  // The leg colour is close to the skin, so the legs look bare below the skirt. Shield, cape and
  // glow keep their defaults.
  Outfit o;
  o.skin = rgb(250, 214, 186);
  o.hair = rgb(226, 104, 150);
  o.top = rgb(70, 112, 222);
  o.legs = rgb(250, 226, 210);
  o.trim = rgb(246, 246, 252);
  o.hair_style = HAIR_PONY;
  o.head = HEAD_NONE;
  o.gear = GEAR_SWORD;
  o.skirt = true;
  return o;
}

Canvas paint_player(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  // Facings are numbered like a numeric keypad, without the 5 in the middle: 2 is down, toward the
  // viewer, and 8 is up. The index here is the row in the sheet, so facing 4 is row 3 and facing 6
  // is row 4.
  const int dirs[8] = {1, 2, 3, 4, 6, 7, 8, 9};
  const int ddx[10] = {0, -1, 0, 1, -1, 0, 1, -1, 0, 1};
  const int ddy[10] = {0, 1, 1, 1, 0, 1, 0, -1, -1, -1};
  const Outfit o = player_outfit();
  for (int r = 0; r < 8; ++r) {
    int d = dirs[r];
    for (int k = 0; k < 6; ++k) {
      Figure fig = figure_new(64, 96, c.key);
      // Left facings are the right ones mirrored: person() gets the absolute dx and the figure
      // flips what is drawn. It has to be set before the first shape.
      fig.mirror = ddx[d] < 0;
      // Columns 0 to 2 are standing and the two steps; columns 3 to 5 are attack poses 0 to 2,
      // drawn with the feet standing.
      person(fig, o, std::abs(ddx[d]), ddy[d], k < 3 ? k : 0, k < 3 ? -1 : k - 3);
      // The outline comes before the shadow, so that it follows the person and not the shadow.
      fig_outline(fig, INK);
      fig_shadow(fig, 32, 90, 14, 3.5, GROUND);
      fig_stamp(c, 64 * k, 96 * r, fig);
    }
  }
  return c;
}

// ---- job pictures and goods ----------------------------------------------------------------

struct Job {
  const char* name;
  Outfit o;
};

// The defaults repeat those in Outfit; keep the two in step. Rows of the job table that need a
// glow but no cape pass {} for the cape's colour, which is then never read.
Outfit outfit(Rgb skin, Rgb hair, Rgb top, Rgb legs, Rgb trim, Hair h, Head head, Gear g, bool skirt = false,
              bool shield = false, bool cape = false, Rgb cape_colour = rgb(0, 0, 0), Rgb glow = rgb(255, 240, 180)) {
  Outfit o;
  o.skin = skin;
  o.hair = hair;
  o.top = top;
  o.legs = legs;
  o.trim = trim;
  o.hair_style = h;
  o.head = head;
  o.gear = g;
  o.skirt = skirt;
  o.shield = shield;
  o.cape = cape;
  o.cape_colour = cape_colour;
  o.glow = glow;
  return o;
}

// Defined above the job table on purpose: globals in one source file are initialised in order, and
// the table copies these while it is being built.
const Rgb PALE = rgb(250, 216, 188), TAN = rgb(214, 164, 120);

// The 19 jobs in the job table's order, each dressed for what it does.
const Job jobs[19] = {
    {"ゴッドハンド", outfit(TAN, rgb(60, 40, 30), rgb(236, 236, 230), rgb(236, 236, 230), rgb(210, 40, 40), HAIR_SHORT, HEAD_BAND, GEAR_FISTS, false, false, false, {}, rgb(255, 210, 90))},
    {"ブラックナイト", outfit(PALE, rgb(40, 40, 50), rgb(50, 44, 64), rgb(40, 36, 50), rgb(120, 40, 60), HAIR_SHORT, HEAD_HORNS, GEAR_GREATSWORD, false, false, true, rgb(110, 20, 40))},
    {"アークウィザード", outfit(PALE, rgb(220, 220, 230), rgb(80, 60, 170), rgb(60, 50, 120), rgb(70, 50, 150), HAIR_LONG, HEAD_HAT, GEAR_STAFF, true, false, false, {}, rgb(255, 140, 80))},
    {"アサシン", outfit(PALE, rgb(30, 30, 40), rgb(50, 50, 66), rgb(40, 40, 54), rgb(36, 36, 50), HAIR_SHORT, HEAD_HOOD, GEAR_DAGGER, false, false, true, rgb(120, 20, 30))},
    {"パラディン", outfit(PALE, rgb(230, 200, 110), rgb(226, 230, 240), rgb(170, 176, 196), rgb(240, 200, 90), HAIR_SHORT, HEAD_HELM, GEAR_SWORD, false, true, true, rgb(60, 90, 200))},
    {"ルーンメイデン", outfit(PALE, rgb(170, 220, 250), rgb(230, 236, 250), rgb(230, 236, 250), rgb(90, 150, 230), HAIR_LONG, HEAD_NONE, GEAR_RUNE, true, false, false, {}, rgb(130, 220, 255))},
    {"スカウト", outfit(PALE, rgb(200, 130, 60), rgb(90, 140, 80), rgb(120, 100, 70), rgb(200, 170, 90), HAIR_PONY, HEAD_BAND, GEAR_DAGGER, false, false, true, rgb(70, 110, 60))},
    {"モンク", outfit(TAN, rgb(0, 0, 0), rgb(230, 150, 50), rgb(200, 120, 40), rgb(160, 60, 30), HAIR_BALD, HEAD_NONE, GEAR_POLE, true)},
    {"ネクロマンサー", outfit(rgb(200, 204, 210), rgb(40, 40, 50), rgb(40, 36, 56), rgb(30, 28, 40), rgb(90, 200, 120), HAIR_LONG, HEAD_HOOD, GEAR_SCYTHE, true, false, false, {}, rgb(120, 255, 150))},
    {"スキルマスター", outfit(PALE, rgb(90, 60, 40), rgb(110, 80, 160), rgb(70, 60, 90), rgb(240, 200, 90), HAIR_SHORT, HEAD_NONE, GEAR_BOOK, false, false, true, rgb(200, 160, 60), rgb(255, 230, 140))},
    {"アーチャー", outfit(PALE, rgb(230, 190, 90), rgb(60, 130, 70), rgb(110, 90, 60), rgb(200, 170, 100), HAIR_PONY, HEAD_NONE, GEAR_BOW)},
    {"バーサーカー", outfit(TAN, rgb(180, 60, 40), rgb(140, 100, 60), rgb(100, 70, 50), rgb(200, 60, 50), HAIR_WILD, HEAD_NONE, GEAR_AXE)},
    {"シーフ", outfit(PALE, rgb(120, 80, 50), rgb(100, 90, 60), rgb(80, 70, 60), rgb(60, 120, 170), HAIR_SHORT, HEAD_BAND, GEAR_DAGGER)},
    {"ファイター", outfit(PALE, rgb(140, 80, 40), rgb(170, 110, 70), rgb(90, 80, 100), rgb(190, 190, 200), HAIR_SHORT, HEAD_NONE, GEAR_SWORD, false, true)},
    {"マジシャン", outfit(PALE, rgb(240, 200, 110), rgb(200, 70, 90), rgb(90, 60, 120), rgb(60, 40, 100), HAIR_SHORT, HEAD_HAT, GEAR_WAND, true, false, false, {}, rgb(255, 200, 255))},
    {"プリンセス", outfit(PALE, rgb(250, 220, 120), rgb(250, 150, 200), rgb(250, 150, 200), rgb(255, 240, 250), HAIR_LONG, HEAD_CROWN, GEAR_SCEPTRE, true, false, false, {}, rgb(255, 120, 200))},
    {"スペランカー", outfit(PALE, rgb(100, 70, 40), rgb(200, 150, 80), rgb(120, 100, 80), rgb(200, 170, 90), HAIR_SHORT, HEAD_LAMP, GEAR_PICK, false, false, false, {}, rgb(255, 250, 170))},
    {"しんのゆうしゃ", outfit(PALE, rgb(250, 210, 80), rgb(60, 110, 220), rgb(230, 230, 240), rgb(240, 200, 80), HAIR_WILD, HEAD_BAND, GEAR_SWORD, false, true, true, rgb(210, 40, 50))},
    {"ボンバーマン", outfit(PALE, rgb(60, 50, 40), rgb(250, 250, 250), rgb(60, 80, 200), rgb(230, 70, 150), HAIR_SHORT, HEAD_HELM, GEAR_BOMB)},
};

TextStyle name_style(int size) {
  TextStyle st;
  st.size = size;
  st.colour = rgb(255, 255, 255);
  st.bold = true;
  return st;
}

// The job's name sits in the picture's top strip (the strip the job screen keeps of the first
// job while the second is chosen), left of the corner that the Easy course's tag covers.
void card(Canvas& c, int x0, int y0, Rgb col, const std::string& title) {
  // Two glows in the job's colour, one behind the body and a smaller one around the feet at y 290.
  // Both are scaled well down, so the figure stays the brightest part.
  radial_glow(c, x0 + 200, y0 + 190, 180, scale(col, 0.32), 1.6);
  radial_glow(c, x0 + 200, y0 + 290, 110, scale(col, 0.25), 2.0);
  if (!title.empty()) {
    // The name gets 270 pixels from x 18, so it ends by x 288, with the line under it stopping at
    // 280.
    draw_text_fit(c, x0 + 18, y0 + 14, 270, title, name_style(34));
    glow_line(c, x0 + 18, y0 + 58, x0 + 280, y0 + 58, 2.0, scale(col, 0.8));
  }
}

// A person large, feet on the picture's y 290: the shop shows only the picture's top 225
// rows, which then still hold the person down to the hips.
void big_person(Canvas& c, int x0, int y0, double cx, double s, const Outfit& o, int attack) {
  // The offsets put the design point (32, 90), between the feet, at (cx, 290) for any scale. With
  // s = 3 and cx = 200 they are 104 and 20, and 20 + 90 * 3 = 290.
  Figure fig = figure_new(400, 350, c.key, s, cx - 32 * s, 290 - 90 * s);
  fig.seam = 2;
  // Turned diagonally toward the viewer, so that both the face and the gear show.
  person(fig, o, 1, 1, 0, attack);
  fig_outline(fig, rgb(10, 8, 14), 3);
  blit(c, x0, y0, fig.c, 0, 0, 400, 350);
}

void book(Canvas& c, int x0, int y0, Rgb cover, int what) {
  const double s = 4;
  // At scale 4 the book runs from y 76, clear of the line under the title at 58, to 76 + 67 * 4 =
  // 344, just inside the 350 rows of the cell.
  Figure fig = figure_new(400, 350, c.key, s, 200 - 32 * s, 76);
  fig.seam = 2;
  fig_poly(fig, {14, 4, 50, 0, 52, 60, 16, 64}, cover);
  // The strip of pages below the cover gives the book its thickness.
  fig_poly(fig, {16, 64, 52, 60, 52, 63, 17, 67}, rgb(240, 236, 220));
  fig_line(fig, 16, 4, 18, 64, 2.5, scale(cover, 0.6));
  fig_line(fig, 22, 8, 46, 6, 1.2, GOLD);
  fig_line(fig, 23, 56, 47, 54, 1.2, GOLD);
  // The emblem on the cover: a slime, a potion or a ring with a gem.
  if (what == 0) {
    fig_ball(fig, 34, 36, 11, 9, rgb(90, 200, 110));
    fig_poly(fig, {34, 22, 29, 30, 39, 30}, rgb(90, 200, 110));
    fig_dot(fig, 31, 35, 1.4, 1.8, INK);
    fig_dot(fig, 37, 35, 1.4, 1.8, INK);
  } else if (what == 1) {
    fig_ball(fig, 34, 38, 9, 9, rgb(220, 70, 90));
    fig_poly(fig, {31, 22, 37, 22, 37, 31, 31, 31}, rgb(200, 220, 240));
    fig_poly(fig, {30, 19, 38, 19, 38, 22, 30, 22}, WOOD);
    fig_glint(fig, 31, 35, 5, rgb(255, 255, 255));
  } else {
    // A limb with both ends at one point is a disc. The dark disc of radius 5 on top leaves a gold
    // ring 3 wide, and the gem overlaps its upper rim.
    fig_limb(fig, 34, 42, 34, 42, 8, 8, GOLD);
    fig_dot(fig, 34, 42, 5, 5, rgb(20, 14, 30));
    fig_ball(fig, 34, 31, 5, 5, rgb(80, 200, 255));
    fig_glint(fig, 33, 30, 8, rgb(255, 255, 255));
  }
  fig_outline(fig, rgb(10, 8, 14), 3);
  blit(c, x0, y0, fig.c, 0, 0, 400, 350);
}

// Job pictures and shop goods, drawn additively: figures lit on black.
Canvas paint_jobselect_ex(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  const char* goods[4] = {"ダブルジョブ", "モンスター図鑑", "アイテム図鑑", "アーティファクト図鑑"};
  // Cells 0 to 18 are the jobs and 19 to 22 the four goods; the 19 used below must change together
  // with the table's length.
  for (int i = 0; i < 23; ++i) {
    int x0, y0;
    cell_origin(f, i, &x0, &y0);
    // A job's glow is mixed from its own clothes; the goods get evenly spaced hues, 0.12 to 0.72.
    Rgb col = i < 19 ? mix(jobs[i].o.top, jobs[i].o.trim, 0.4) : hsv(0.12 + 0.2 * (i - 19), 0.5, 1.0);
    card(c, x0, y0, col, i < 19 ? jobs[i].name : goods[i - 19]);
    if (i < 19) {
      // Jobs are shown in the middle of their swing, except the archer, who holds the bow at rest.
      big_person(c, x0, y0, 200, 3.0, jobs[i].o, jobs[i].o.gear == GEAR_BOW ? -1 : 1);
    } else if (i == 19) {
      // Two jobs at once: two people side by side.
      big_person(c, x0, y0, 130, 2.8, jobs[13].o, 1);
      // Picked by position, 13 the sword and shield fighter and 14 the magician, so reordering the
      // table changes this picture. The right-hand person is copied second and lies in front where
      // the two meet.
      big_person(c, x0, y0, 270, 2.8, jobs[14].o, 1);
    } else {
      // Subtracting 20 gives both the cover's hue and the emblem: 0 the slime, 1 the potion, 2 the
      // ring, matching the order of the titles in goods.
      book(c, x0, y0, hsv(0.05 + 0.3 * (i - 20), 0.6, 0.7), i - 20);
    }
  }
  return c;
}

}  // namespace

// known must point to a real bool, as it is written at once. It stays true only when one of the
// two pictures matches.
Canvas paint_people(const AssetPicture& f, bool* known) {
  *known = true;
  if (picture_is(f, IMAGE_PLAYER)) return paint_player(f);
  if (picture_is(f, IMAGE_JOB_PICTURES)) return paint_jobselect_ex(f);
  *known = false;
  // An empty canvas here means the picture is not one of these; the caller tells by known, not by
  // the canvas.
  return Canvas{};
}
