// The dungeon: terrain chips, items and traps.
#include <cmath>
#include <string>

#include "figure.h"
#include "paint.h"

namespace {

// The lettering paint_trap puts on its tiles: the caller picks size and the two colours, while the
// outline stays 2 wide whatever the size.
TextStyle big_letter(int size, Rgb colour, Rgb outline) {
  TextStyle st;
  st.size = size;
  st.colour = colour;
  st.outline = 2;
  st.outline_colour = outline;
  st.crisp = true;
  st.bold = true;
  return st;
}

// ---- terrain -------------------------------------------------------------------------------

struct Theme { Rgb wall, mortar, floor, corridor, water; };
// Indexed by the set number in paint_mapchip, so the order here is the order on the sheet: entry s
// fills rows 2s and 2s + 1. Another theme also needs the loop bound there raised.
const Theme themes[6] = {
    {rgb(120, 124, 140), rgb(70, 72, 86), rgb(150, 146, 136), rgb(104, 100, 94), rgb(40, 80, 170)},
    {rgb(150, 110, 70), rgb(90, 60, 36), rgb(170, 140, 100), rgb(120, 96, 66), rgb(50, 90, 140)},
    {rgb(90, 130, 84), rgb(50, 76, 48), rgb(130, 150, 110), rgb(94, 110, 80), rgb(40, 110, 120)},
    {rgb(150, 180, 210), rgb(96, 120, 160), rgb(196, 214, 230), rgb(150, 168, 190), rgb(60, 110, 200)},
    {rgb(150, 70, 60), rgb(80, 30, 26), rgb(140, 100, 90), rgb(100, 70, 64), rgb(200, 90, 30)},
    {rgb(120, 90, 160), rgb(64, 44, 96), rgb(140, 126, 170), rgb(100, 90, 126), rgb(90, 50, 170)},
};

// Varies a colour's brightness with two layers of noise: one per pixel and, at half weight, one
// per 4 by 4 block, which the integer divisions by 4 produce. The second seed keeps the layers
// from being copies of each other. With noise between 0 and 1, n lies within -0.75 and 0.75, so an
// amount of 0.25 scales the colour by 0.8125 to 1.1875.
Rgb grain(Rgb c, int x, int y, int seed, double amount) {
  double n = noise2(x, y, seed) - 0.5 + 0.5 * (noise2(x / 4, y / 4, seed + 1) - 0.5);
  return scale(c, 1.0 + amount * n);
}

// Paints one 64 by 64 chip with its top left corner at (x0, y0). Patterns and noise use the
// coordinates inside the chip, so the same terrain, theme and seed give the same picture wherever
// it is placed. A terrain number outside 0 to 4 is drawn as corridor.
void chip(Canvas& c, int x0, int y0, int terrain, const Theme& t, bool lit, int seed) {
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      Rgb col;
      switch (terrain) {
        case 0: {  // wall top: stone blocks seen from above
          // Odd rows are shifted by half a block, so upright joints do not line up. Pixel (0, 20)
          // is in row 1 with bx = 16 and by = 4: plain stone. Two blocks of 32 and four rows of 16
          // fill the 64 pixels exactly, so the bond runs on unbroken into a neighbouring wall top.
          int row = y / 16, bx = (x + (row % 2) * 16) % 32, by = y % 16;
          bool joint = bx < 2 || by < 2;
          col = joint ? t.mortar : grain(t.wall, x, y, seed, 0.25);
          // The two pixels next to the joint on the left and top sides are lightened, which makes
          // the block look raised.
          if (!joint && (bx < 4 || by < 4)) col = scale(col, 1.15);
          break;
        }
        case 1: {  // wall face: courses of bricks, darker toward the floor
          // The same bond with smaller units. Five courses of 12 reach y = 59; the sixth shows
          // only its 2 rows of mortar and 2 rows of brick.
          int row = y / 12, bx = (x + (row % 2) * 12) % 24, by = y % 12;
          bool joint = bx < 2 || by < 2;
          col = joint ? scale(t.mortar, 0.8) : grain(scale(t.wall, 0.8), x, y, seed, 0.2);
          // Applied after the joint test so that mortar and brick darken together: the factor
          // falls from 1.05 at y = 0 to about 0.71 at y = 63.
          col = scale(col, 1.05 - 0.35 * y / 64.0);
          break;
        }
        case 2:
        case 3: {  // water; the edge has a strip of foam along the top
          // The sum of two sines stays within -2 and 2, so the water colour below is scaled by
          // 0.66 to 1.14. The seed shifts the first sine only, which changes how the two ripples
          // meet from one theme to another.
          double wave = std::sin(x * 0.2 + y * 0.05 + seed) + std::sin(y * 0.33 - x * 0.07);
          col = scale(t.water, 0.9 + 0.12 * wave);
          // Bright slanting streaks: the sine passes 0.97 in a band about 3 pixels wide, roughly
          // every 21 pixels along a row.
          if (std::fabs(std::sin((x + 2 * y) * 0.15)) > 0.97) col = mix(col, rgb(220, 235, 255), 0.4);
          // The lower border of the strip wavers between y = 7 and y = 13. This replaces the water
          // colour and its streaks altogether, starting from the theme's floor colour, so it has
          // to come after them.
          if (terrain == 3 && y < 10 + 3 * std::sin(x * 0.3)) col = mix(t.floor, rgb(235, 240, 250), y < 4 ? 0.2 : 0.5);
          break;
        }
        case 4: {  // room floor: flagstones
          int bx = x % 32, by = y % 32;
          // A flagstone draws its joint on the left and top only; the next stone supplies the line
          // on the other two sides. Drawing all four would double the lines.
          bool joint = bx == 0 || by == 0;
          col = joint ? scale(t.floor, 0.7) : grain(t.floor, x, y, seed, 0.18);
          if (!joint && (bx == 1 || by == 1)) col = scale(col, 1.1);
          break;
        }
        default: {  // corridor: packed gravel
          col = grain(t.corridor, x, y, seed, 0.35);
          // Dark pebbles. The grain above already uses seed and seed + 1, so the offset of 7 keeps
          // the pebbles from following its bright spots.
          if (noise2(x, y, seed + 7) > 0.97) col = scale(col, 0.6);
          break;
        }
      }
      // Done once after the switch so that the terrains dim alike: first down to 45 percent, then
      // a quarter of the way to a dark blue.
      if (!lit) col = mix(scale(col, 0.45), rgb(20, 22, 40), 0.25);  // outside the light
      canvas_put(c, x0 + x, y0 + y, col);
    }
}

// Lays the chips out with terrain as the column and two rows per theme, unlit above lit, 384 by
// 768 pixels in total. Terrain 4 of set 2 when lit lands at (256, 320) with seed 38. The seed
// leaves out the lit flag on purpose: both versions must have the same grain, or the stones would
// change when light reaches them.
Canvas paint_mapchip(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  for (int set = 0; set < 6; ++set)
    for (int lit = 0; lit < 2; ++lit)
      for (int t = 0; t < 6; ++t) chip(c, 64 * t, 64 * (2 * set + lit), t, themes[set], lit == 1, 17 * set + t);
  return c;
}

// ---- items and traps -----------------------------------------------------------------------

const Rgb INK = rgb(24, 18, 34);
const Rgb GOLD = rgb(236, 196, 70);
const Rgb WOOD = rgb(140, 92, 50);
const Rgb STEEL = rgb(186, 194, 210);
const Rgb BONE = rgb(236, 226, 200);

// The things lying on the floor, one shaded and outlined drawing per item cell; the item
// lists show the same pictures shrunk to the height of a line, so each keeps a bold shape.
void item_icon(Figure& f, int cell) {
  // Coordinates are local to a 64 by 64 cell, and later shapes cover earlier ones, so the order of
  // calls within a case matters.
  switch (cell) {
    case 0:  // coins
      // Drawn from the bottom coin at y = 46 up to y = 36, so that each higher coin overlaps the
      // one under it.
      for (int k = 0; k < 3; ++k) fig_ball(f, 26, 46 - 5 * k, 14, 5.5, GOLD);
      fig_ball(f, 38, 34, 11, 13, GOLD);
      fig_dot(f, 38, 34, 6, 8, scale(GOLD, 0.78));
      fig_line(f, 38, 29, 38, 39, 2, rgb(255, 240, 170));
      fig_glint(f, 33, 26, 6, rgb(255, 255, 220));
      break;
    case 1:  // a scroll with a red seal
      fig_poly(f, {16, 26, 48, 26, 46, 46, 14, 46}, rgb(236, 224, 180));
      for (int k = 0; k < 3; ++k) fig_line(f, 20, 32 + 5 * k, 42, 32 + 5 * k, 1, rgb(150, 130, 100));
      fig_limb(f, 12, 24, 52, 24, 5, 5, rgb(226, 210, 160));
      fig_limb(f, 10, 46, 50, 46, 5, 5, rgb(226, 210, 160));
      fig_ball(f, 40, 40, 4, 4, rgb(200, 40, 40));
      break;
    case 2:  // a bundle of arrows
      for (int k = 0; k < 3; ++k) {
        // Adding -5, 0 or 5 to both x and y moves at right angles to the shafts, which rise to the
        // right, so the arrows lie side by side.
        double o = 5 * (k - 1);
        fig_line(f, 14 + o, 50 + o, 46 + o, 18 + o, 2, WOOD);
        fig_flat_poly(f, {50 + o, 14 + o, 40 + o, 18 + o, 46 + o, 24 + o}, STEEL);
        fig_flat_poly(f, {14 + o, 50 + o, 12 + o, 42 + o, 18 + o, 46 + o}, rgb(240, 240, 240));
        fig_flat_poly(f, {14 + o, 50 + o, 22 + o, 52 + o, 18 + o, 46 + o}, rgb(220, 60, 60));
      }
      break;
    case 3:  // a staff with a gem
      fig_limb(f, 16, 52, 44, 20, 2.6, 2.2, WOOD);
      fig_limb(f, 42, 14, 50, 22, 2, 2, GOLD);
      fig_ball(f, 46, 18, 5, 5, rgb(170, 110, 255));
      fig_glint(f, 45, 17, 7, rgb(255, 240, 255));
      break;
    case 4:  // herbs
      fig_line(f, 32, 54, 30, 30, 2, rgb(70, 120, 50));
      fig_poly(f, {31, 34, 14, 22, 18, 16, 30, 26}, rgb(90, 190, 80));
      fig_poly(f, {31, 30, 50, 14, 46, 26, 33, 36}, rgb(110, 200, 90));
      fig_poly(f, {30, 42, 12, 40, 20, 34}, rgb(80, 170, 70));
      fig_poly(f, {32, 44, 52, 40, 44, 32}, rgb(90, 180, 80));
      fig_line(f, 26, 48, 36, 48, 2.5, rgb(200, 160, 90));
      break;
    case 5:  // a loaf of bread
      fig_ball(f, 32, 38, 20, 12, rgb(210, 150, 80));
      for (int k = 0; k < 3; ++k) fig_line(f, 22 + 8 * k, 32, 26 + 8 * k, 40, 1.5, rgb(150, 90, 40));
      break;
    case 6:  // a magic stone
      fig_poly(f, {32, 12, 46, 24, 42, 50, 22, 50, 18, 24}, rgb(110, 200, 230));
      fig_flat_poly(f, {32, 12, 36, 26, 26, 26}, rgb(200, 245, 255));
      fig_line(f, 26, 26, 24, 48, 1, rgb(70, 140, 180));
      fig_line(f, 36, 26, 40, 48, 1, rgb(70, 140, 180));
      fig_glint(f, 30, 20, 8, rgb(255, 255, 255));
      break;
    case 7:  // a ring with a gem
      fig_limb(f, 32, 38, 32, 38, 13, 13, GOLD);
      // The hole is centred 2 lower than the gold disc, which leaves a band 7 thick at the top,
      // where the gem sits, and 3 at the bottom.
      fig_hole(f, 32, 40, 8, 8);
      fig_ball(f, 32, 24, 6, 5, rgb(240, 60, 90));
      fig_glint(f, 31, 23, 6, rgb(255, 255, 255));
      break;
    case 8:  // meat on the bone
      fig_limb(f, 40, 24, 54, 12, 3, 3, BONE);
      fig_ball(f, 54, 10, 3.5, 3.5, BONE);
      fig_ball(f, 57, 14, 3.5, 3.5, BONE);
      fig_ball(f, 28, 38, 18, 14, rgb(180, 70, 50));
      fig_dot(f, 24, 34, 6, 4, rgb(230, 140, 120));
      break;
    case 9:  // a mana potion
      fig_ball(f, 32, 40, 14, 14, rgb(60, 110, 230));
      fig_poly(f, {27, 14, 37, 14, 37, 28, 27, 28}, rgb(200, 220, 240));
      fig_poly(f, {25, 10, 39, 10, 39, 15, 25, 15}, WOOD);
      fig_glint(f, 26, 34, 7, rgb(255, 255, 255));
      break;
    case 19:  // an orb on its stand
      fig_poly(f, {20, 52, 44, 52, 40, 44, 24, 44}, GOLD);
      fig_ball(f, 32, 30, 15, 15, rgb(240, 110, 210));
      fig_dot(f, 27, 24, 4, 3, rgb(255, 220, 250));
      fig_glint(f, 36, 34, 10, rgb(120, 40, 100));
      break;
    case 20:  // stairs going up: steps brighter toward the top
    case 21:  // stairs going down into the dark
      fig_poly(f, {6, 6, 58, 6, 58, 58, 6, 58}, rgb(110, 104, 96));
      for (int k = 0; k < 5; ++k) {
        // Steps are 9.4 apart but 8.6 tall, so a thin line of the slab shows between them. The
        // last one ends at 56.2, inside the slab's edge at 58.
        double y = 10 + 9.4 * k;
        // The last step has k = 4, so the way up stops at 0.8 of its blend, while the smaller
        // divisor takes the way down to about 0.89, nearer to black.
        Rgb step = cell == 20 ? mix(rgb(240, 236, 220), rgb(110, 100, 90), k / 5.0) : mix(rgb(170, 160, 150), rgb(16, 12, 20), k / 4.5);
        fig_poly(f, {10, y, 54, y, 54, y + 8.6, 10, y + 8.6}, step);
      }
      break;
    case 22:  // the magic circle
      for (int k = 0; k < 5; ++k) {
        // A five-pointed star in one stroke: it starts at the top, and each line turns 144 degrees
        // further round the circle. Five of them make two full turns and close the star.
        double a = -M_PI / 2 + 4 * M_PI / 5 * k, b = a + 4 * M_PI / 5;
        fig_line(f, 32 + 22 * std::cos(a), 32 + 22 * std::sin(a), 32 + 22 * std::cos(b), 32 + 22 * std::sin(b), 2, rgb(255, 140, 255));
      }
      ring(f.c, 32, 32, 24, 3, rgb(255, 120, 250));
      ring(f.c, 32, 32, 28, 1.5, rgb(200, 90, 220));
      break;
    case 23: {  // the adventurer Mirune, sitting
      const Rgb hair = rgb(226, 104, 150), skin = rgb(250, 214, 186);
      // This lock goes first so that the dress and head cover its inner end. The hair on top is
      // drawn after the face and ends at y = 24, just where the eyes begin.
      fig_limb(f, 40, 24, 48, 40, 3.5, 2, hair);
      fig_poly(f, {22, 36, 42, 36, 48, 56, 16, 56}, rgb(70, 112, 222));
      fig_line(f, 17, 54, 47, 54, 2, rgb(246, 246, 252));
      fig_ball(f, 32, 24, 12, 12, skin);
      fig_ball(f, 32, 17, 12.5, 7, hair);
      fig_dot(f, 27, 26, 1.3, 2, INK);
      fig_dot(f, 37, 26, 1.3, 2, INK);
      break;
    }
    case 27:  // a mace
      fig_limb(f, 16, 52, 38, 26, 2.5, 2.5, WOOD);
      for (int k = 0; k < 6; ++k) {
        // Six spikes, 60 degrees apart, with their bases at radius 6 and tips at 12. The head of
        // radius 8 is drawn afterwards and hides the bases, leaving 4 of each tip showing.
        double a = M_PI / 3 * k;
        fig_flat_poly(f, {42 + 6 * std::cos(a + 0.4), 22 + 6 * std::sin(a + 0.4), 42 + 6 * std::cos(a - 0.4), 22 + 6 * std::sin(a - 0.4), 42 + 12 * std::cos(a), 22 + 12 * std::sin(a)}, STEEL);
      }
      fig_ball(f, 42, 22, 8, 8, STEEL);
      break;
    case 28:  // a sword
      fig_poly(f, {22, 38, 26, 42, 54, 14, 50, 10}, STEEL);
      fig_line(f, 26, 40, 52, 12, 1, rgb(250, 250, 255));
      fig_line(f, 16, 36, 28, 48, 3, GOLD);
      fig_line(f, 12, 52, 22, 42, 3, WOOD);
      fig_ball(f, 11, 53, 3, 3, GOLD);
      break;
    case 29:  // an axe
      fig_limb(f, 14, 54, 42, 14, 2.6, 2.6, WOOD);
      fig_poly(f, {36, 16, 52, 10, 56, 30, 40, 28}, STEEL);
      fig_line(f, 53, 11, 56, 29, 1.2, rgb(250, 250, 255));
      break;
    case 30:  // a shield
      fig_poly(f, {14, 12, 50, 12, 50, 34, 32, 56, 14, 34}, rgb(70, 110, 190));
      fig_line(f, 32, 14, 32, 52, 3, GOLD);
      fig_line(f, 16, 28, 48, 28, 3, GOLD);
      break;
    default: {  // something unknown: a tied sack
      fig_ball(f, 32, 40, 16, 14, rgb(180, 150, 110));
      fig_poly(f, {26, 18, 38, 18, 36, 28, 28, 28}, rgb(180, 150, 110));
      fig_line(f, 26, 27, 38, 27, 2, rgb(120, 60, 40));
      TextStyle st;
      st.size = 18;
      st.bold = true;
      st.crisp = true;
      st.colour = rgb(70, 40, 30);
      draw_text(f.c, 32, 30, "?", st, ALIGN_CENTRE);
      break;
    }
  }
}

Canvas paint_item(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  // The cells drawn through item_icon; 10 to 18 and 24 to 26 are painted straight onto the sheet
  // further down. A new case in item_icon appears only once its number is listed here. Cell 31 has
  // no case of its own and gets the sack.
  const int cells[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 19, 20, 21, 22, 23, 27, 28, 29, 30, 31};
  for (int cell : cells) {
    int x, y;
    cell_origin(f, cell, &x, &y);
    Figure fig = figure_new(64, 64, c.key);
    item_icon(fig, cell);
    // The outline must wait until the picture is complete and come before the stamp. The magic
    // circle goes without, so its thin bright lines get no dark edge.
    if (cell != 22) fig_outline(fig, INK);
    fig_stamp(c, x, y, fig);
  }
  // Magic arrows in flight, cells 10..18 by keypad direction.
  const int ddx[10] = {0, -1, 0, 1, -1, 0, 1, -1, 0, 1};
  // Entry 0 is filler so that the keypad digit is the index. Since y grows downward, 1 to 3 have
  // +1 and 7 to 9 have -1. The middle key points down like 2, because a zero direction could not
  // be divided by its length.
  const int ddy[10] = {0, 1, 1, 1, 0, 1, 0, -1, -1, -1};
  for (int d = 1; d <= 9; ++d) {
    int x, y;
    cell_origin(f, 9 + d, &x, &y);
    double ux = ddx[d], uy = ddy[d];
    if (d == 5) { ux = 0; uy = 1; }
    // Scaling to length 1 keeps diagonal arrows as long as straight ones: direction 9 becomes
    // about (0.71, -0.71).
    double len = std::hypot(ux, uy);
    ux /= len; uy /= len;
    double cx = x + 32, cy = y + 32;
    line(c, cx - 20 * ux, cy - 20 * uy, cx + 16 * ux, cy + 16 * uy, 5, rgb(150, 90, 255));
    line(c, cx - 20 * ux, cy - 20 * uy, cx + 16 * ux, cy + 16 * uy, 2, rgb(240, 220, 255));
    // The head is a triangle with its tip 24 from the centre and its base corners 10 along and 8
    // to either side, (-uy, ux) being the sideways direction. For direction 6 that is (24, 0),
    // (10, 8) and (10, -8) from the centre. The shaft ends at 16, under the head.
    fill_polygon(c, {cx + 24 * ux, cy + 24 * uy, cx + 10 * ux - 8 * uy, cy + 10 * uy + 8 * ux,
                     cx + 10 * ux + 8 * uy, cy + 10 * uy - 8 * ux}, rgb(230, 200, 255));
  }
  // Torch, two flickering frames.
  for (int k = 0; k < 2; ++k) {
    int x, y;
    cell_origin(f, 24 + k, &x, &y);
    line(c, x + 26, y + 56, x + 36, y + 24, 6, rgb(120, 80, 40));
    // The second frame's flame is wider and taller, from y = 0 to 30 instead of 3 to 29. It just
    // touches the top of the cell, so a larger flicker would spill out of it.
    fill_ellipse(c, x + 37, y + 16 - k, 9 + k, 13 + 2 * k, rgb(255, 120, 30));
    fill_ellipse(c, x + 37, y + 19 - k, 5, 8 + k, rgb(255, 230, 120));
  }
  // Ice crystal (stretched large by the ice flash).
  {
    int x, y;
    cell_origin(f, 26, &x, &y);
    for (int k = 0; k < 3; ++k) {
      // Each stroke runs through the centre to both sides, so three of them, 60 degrees apart,
      // make six arms.
      double a = M_PI / 3 * k;
      line(c, x + 32 - 26 * std::cos(a), y + 32 - 26 * std::sin(a), x + 32 + 26 * std::cos(a), y + 32 + 26 * std::sin(a), 5, rgb(170, 220, 255));
      line(c, x + 32 - 26 * std::cos(a), y + 32 - 26 * std::sin(a), x + 32 + 26 * std::cos(a), y + 32 + 26 * std::sin(a), 2, rgb(240, 250, 255));
    }
    // Drawn last, because the wide stroke of a later pass crosses the pale cores of earlier ones
    // at the centre.
    fill_circle(c, x + 32, y + 32, 6, rgb(240, 250, 255));
  }
  return c;
}

Canvas paint_trap(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  struct Trap { const char* s; Rgb col; };
  // The position in this table is the cell on the sheet, 64 pixels apart. The pit is picked out
  // below by its index, 8, so moving entries means changing that test too.
  const Trap traps[10] = {
      {"爆", rgb(255, 140, 40)}, {"毒", rgb(90, 200, 70)},  {"痺", rgb(230, 210, 40)}, {"眠", rgb(100, 120, 240)},
      {"混", rgb(255, 120, 170)}, {"飛", rgb(190, 110, 255)}, {"封", rgb(170, 150, 200)}, {"腐", rgb(150, 140, 60)},
      {"穴", rgb(120, 100, 80)}, {"外", rgb(200, 210, 220)}};
  for (int k = 0; k < 10; ++k) {
    int x = 64 * k;
    fill_polygon(c, {x + 32.0, 4.0, x + 60.0, 32.0, x + 32.0, 60.0, x + 4.0, 32.0}, rgb(30, 26, 20));
    // Hazard stripes on the rim.
    for (int t = 0; t < 16; ++t) {
      // Dots go at the odd steps only, 22.5 degrees and then every 45. There the diamond's edge is
      // about 21.4 from the centre, so a radius of 21 puts them on the rim.
      double a = M_PI / 8 * t;
      if (t % 2) fill_circle(c, x + 32 + 21 * std::cos(a), 32 + 21 * std::sin(a), 2.5, traps[k].col);
    }
    // The dark pit has to come before the letter, which would otherwise be covered.
    if (k == 8) fill_circle(c, x + 32, 32, 14, rgb(8, 8, 12));
    draw_text(c, x + 32, 17, traps[k].s, big_letter(26, traps[k].col, rgb(10, 10, 10)), ALIGN_CENTRE);
  }
  return c;
}

}  // namespace

// Hands the picture to the painter for its sheet. For a picture that is none of the three it
// returns an empty canvas with *known false, so the caller has to look at the flag before using
// the result. The flag is written unconditionally and must not be null.
Canvas paint_world(const AssetPicture& f, bool* known) {
  *known = true;
  if (picture_is(f, IMAGE_TILE_SETS)) return paint_mapchip(f);
  if (picture_is(f, IMAGE_ITEMS)) return paint_item(f);
  if (picture_is(f, IMAGE_TRAPS)) return paint_trap(f);
  *known = false;
  return Canvas{};
}
