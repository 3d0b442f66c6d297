// The dungeon: terrain chips, monsters, the player, items, traps and the dragons.
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "paint.h"
#include "screen/anim_table.h"

namespace {

std::vector<MonsterArt> monster_art;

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

// First character of a UTF-8 text.
std::string first_char(const std::string& s) {
  if (s.empty()) return "";
  unsigned char b = static_cast<unsigned char>(s[0]);
  size_t n = b < 0x80 ? 1 : b < 0xe0 ? 2 : b < 0xf0 ? 3 : 4;
  return s.substr(0, n);
}

// ---- terrain -------------------------------------------------------------------------------

struct Theme { Rgb wall, mortar, floor, corridor, water; };
const Theme themes[6] = {
    {rgb(120, 124, 140), rgb(70, 72, 86), rgb(150, 146, 136), rgb(104, 100, 94), rgb(40, 80, 170)},
    {rgb(150, 110, 70), rgb(90, 60, 36), rgb(170, 140, 100), rgb(120, 96, 66), rgb(50, 90, 140)},
    {rgb(90, 130, 84), rgb(50, 76, 48), rgb(130, 150, 110), rgb(94, 110, 80), rgb(40, 110, 120)},
    {rgb(150, 180, 210), rgb(96, 120, 160), rgb(196, 214, 230), rgb(150, 168, 190), rgb(60, 110, 200)},
    {rgb(150, 70, 60), rgb(80, 30, 26), rgb(140, 100, 90), rgb(100, 70, 64), rgb(200, 90, 30)},
    {rgb(120, 90, 160), rgb(64, 44, 96), rgb(140, 126, 170), rgb(100, 90, 126), rgb(90, 50, 170)},
};

Rgb grain(Rgb c, int x, int y, int seed, double amount) {
  double n = noise2(x, y, seed) - 0.5 + 0.5 * (noise2(x / 4, y / 4, seed + 1) - 0.5);
  return scale(c, 1.0 + amount * n);
}

void chip(Canvas& c, int x0, int y0, int terrain, const Theme& t, bool lit, int seed) {
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      Rgb col;
      switch (terrain) {
        case 0: {  // wall top: stone blocks seen from above
          int row = y / 16, bx = (x + (row % 2) * 16) % 32, by = y % 16;
          bool joint = bx < 2 || by < 2;
          col = joint ? t.mortar : grain(t.wall, x, y, seed, 0.25);
          if (!joint && (bx < 4 || by < 4)) col = scale(col, 1.15);
          break;
        }
        case 1: {  // wall face: courses of bricks, darker toward the floor
          int row = y / 12, bx = (x + (row % 2) * 12) % 24, by = y % 12;
          bool joint = bx < 2 || by < 2;
          col = joint ? scale(t.mortar, 0.8) : grain(scale(t.wall, 0.8), x, y, seed, 0.2);
          col = scale(col, 1.05 - 0.35 * y / 64.0);
          break;
        }
        case 2:
        case 3: {  // water; the edge has a strip of foam along the top
          double wave = std::sin(x * 0.2 + y * 0.05 + seed) + std::sin(y * 0.33 - x * 0.07);
          col = scale(t.water, 0.9 + 0.12 * wave);
          if (std::fabs(std::sin((x + 2 * y) * 0.15)) > 0.97) col = mix(col, rgb(220, 235, 255), 0.4);
          if (terrain == 3 && y < 10 + 3 * std::sin(x * 0.3)) col = mix(t.floor, rgb(235, 240, 250), y < 4 ? 0.2 : 0.5);
          break;
        }
        case 4: {  // room floor: flagstones
          int bx = x % 32, by = y % 32;
          bool joint = bx == 0 || by == 0;
          col = joint ? scale(t.floor, 0.7) : grain(t.floor, x, y, seed, 0.18);
          if (!joint && (bx == 1 || by == 1)) col = scale(col, 1.1);
          break;
        }
        default: {  // corridor: packed gravel
          col = grain(t.corridor, x, y, seed, 0.35);
          if (noise2(x, y, seed + 7) > 0.97) col = scale(col, 0.6);
          break;
        }
      }
      if (!lit) col = mix(scale(col, 0.45), rgb(20, 22, 40), 0.25);  // outside the light
      canvas_put(c, x0 + x, y0 + y, col);
    }
}

Canvas paint_mapchip(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  for (int set = 0; set < 6; ++set)
    for (int lit = 0; lit < 2; ++lit)
      for (int t = 0; t < 6; ++t) chip(c, 64 * t, 64 * (2 * set + lit), t, themes[set], lit == 1, 17 * set + t);
  return c;
}

// ---- monsters ------------------------------------------------------------------------------

enum Shape { BLOB, HUMANOID, BEAST, FLOATER, TALL };

// Silhouette by picture row: the 34 families from row 216 (three rows each), then the
// single-colour kinds at 200..206 (doll, dark stalker, bomb, sealing stone, the prototype,
// shopkeeper, sister). Rows the table does not know get a silhouette by their number.
Shape shape_for_picture(int picture) {
  static const Shape families[34] = {
      BLOB, FLOATER, BLOB, HUMANOID, HUMANOID, BLOB, HUMANOID, FLOATER, BEAST, HUMANOID, HUMANOID, TALL,
      TALL, TALL, BEAST, FLOATER, TALL, BEAST, BEAST, FLOATER, BEAST, FLOATER, BEAST, BEAST,
      FLOATER, FLOATER, BEAST, BLOB, FLOATER, BEAST, BEAST, HUMANOID, BEAST, TALL};
  static const Shape singles[7] = {HUMANOID, FLOATER, BLOB, TALL, TALL, HUMANOID, HUMANOID};
  if (picture >= 216 && picture < 216 + 3 * 34) return families[(picture - 216) / 3];
  if (picture >= 200 && picture < 207) return singles[picture - 200];
  return Shape(picture % 5);
}

// The body of a monster card in its silhouette; frame 1 hops, frame 2 squats.
void monster_card(Canvas& c, int x0, int y0, Shape shape, Rgb body, Rgb rim, const std::string& letter,
                  int frame) {
  double hop = frame == 1 ? -3 : 0, squat = frame == 2 ? 2 : 0;
  fill_ellipse(c, x0 + 32, y0 + 91, 20, 4, rgb(34, 34, 44));
  Rgb dark = scale(body, 0.6), light = mix(body, rgb(255, 255, 255), 0.35);
  double cy = y0 + 62 + hop + squat;
  switch (shape) {
    case BLOB:
      fill_ellipse(c, x0 + 32, cy + 6, 26 + squat, 24 - squat, rim);
      fill_ellipse(c, x0 + 32, cy + 6, 23 + squat, 21 - squat, body);
      fill_ellipse(c, x0 + 24, cy - 6, 7, 5, light);
      break;
    case HUMANOID:
      fill_ellipse(c, x0 + 32, cy + 12, 18 + squat, 20 - squat, rim);
      fill_ellipse(c, x0 + 32, cy + 12, 15 + squat, 17 - squat, body);
      fill_circle(c, x0 + 32, cy - 16, 14, rim);
      fill_circle(c, x0 + 32, cy - 16, 11, light);
      fill_rect(c, x0 + 20, int(cy + 28), 8, 10, dark);
      fill_rect(c, x0 + 36, int(cy + 28), 8, 10, dark);
      break;
    case BEAST:  // on four legs
      for (int k = 0; k < 4; ++k) fill_rect(c, x0 + 12 + 12 * k, int(cy + 14), 6, 14, dark);
      fill_ellipse(c, x0 + 32, cy + 6, 28 + squat, 16 - squat, rim);
      fill_ellipse(c, x0 + 32, cy + 6, 25 + squat, 13 - squat, body);
      fill_circle(c, x0 + 50, cy - 8, 11, rim);
      fill_circle(c, x0 + 50, cy - 8, 8, light);
      break;
    case FLOATER:  // a wisp with trailing tails
      for (int k = 0; k < 3; ++k)
        fill_polygon(c, {x0 + 16.0 + 12 * k, cy + 14, x0 + 22.0 + 12 * k, cy + 14, x0 + 18.0 + 12 * k + (frame - 1) * 2, cy + 30}, dark);
      fill_circle(c, x0 + 32, cy - 2, 25, rim);
      fill_circle(c, x0 + 32, cy - 2, 22, body);
      fill_ellipse(c, x0 + 24, cy - 14, 6, 4, light);
      break;
    case TALL:
      fill_round_rect(c, x0 + 10 - int(squat), int(cy - 30), 44 + 2 * int(squat), 58, 8, rim);
      fill_round_rect(c, x0 + 13 - int(squat), int(cy - 27), 38 + 2 * int(squat), 52, 6, body);
      fill_rect(c, x0 + 16, int(cy - 24), 10, 4, light);
      break;
  }
  TextStyle st = big_letter(30, rgb(255, 255, 255), rgb(20, 16, 24));
  int ly = int(cy) - 16 + (shape == HUMANOID ? 12 : 0) - (shape == TALL ? 4 : 0);
  draw_text(c, x0 + 32, ly, letter, st, ALIGN_CENTRE);
}

bool plain_monster(int m) {
  return m == 0 || m == 116 || m == 117 || m == 118 || m == 147 || m == 152 || m == 153 || m == 154;
}

Canvas paint_enemy(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  std::set<int> painted;
  const Rgb variant_rims[4] = {rgb(40, 40, 50), rgb(220, 50, 40), rgb(60, 100, 240), rgb(240, 200, 40)};
  for (int m = 0; m < int(monster_art.size()); ++m) {
    if (m >= 155 && m <= 160) continue;  // the dragons have their own sheet
    int p = monster_art[m].picture;
    const std::string& name = monster_art[m].name;
    std::string letter = name.empty() ? "?" : first_char(name);
    Rgb body = hsv(0.618034 * p, 0.5, 0.8);
    for (int v = 0; v < (plain_monster(m) ? 1 : 3); ++v) {
      int row = p + v;
      if (row < 0 || row >= ANIM_ROWS) continue;
      Rgb rim = plain_monster(m) ? variant_rims[0] : variant_rims[v + 1];
      Rgb tinted = plain_monster(m) ? body : mix(body, rim, 0.3);
      std::vector<int> seen;
      for (int k = 0; k < ANIM_PAIRS && anim_table[row][k].image != ANIM_END; ++k) {
        int image = anim_table[row][k].image;
        int cell = image - f.first;
        if (cell < 0 || cell >= f.total) continue;
        int frame = 0;
        while (frame < int(seen.size()) && seen[frame] != image) ++frame;
        if (frame == int(seen.size())) seen.push_back(image);
        if (!painted.insert(cell).second) continue;
        int x, y;
        cell_origin(f, cell, &x, &y);
        monster_card(c, x, y, shape_for_picture(p), tinted, rim, letter, frame);
      }
    }
  }
  return c;
}

Canvas paint_dragon(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  for (int k = 0; k < 6; ++k) {
    bool ice = k < 3, core = k % 3 == 0;
    Rgb body = ice ? rgb(120, 170, 240) : rgb(220, 80, 50), rim = ice ? rgb(30, 50, 120) : rgb(90, 20, 10);
    int x0 = 64 * k;
    fill_ellipse(c, x0 + 32, 122, 24, 5, rgb(34, 34, 44));
    if (core) {
      fill_polygon(c, {x0 + 2.0, 40.0, x0 + 30.0, 60.0, x0 + 20.0, 90.0}, scale(body, 0.7));
      fill_polygon(c, {x0 + 62.0, 40.0, x0 + 34.0, 60.0, x0 + 44.0, 90.0}, scale(body, 0.7));
      fill_ellipse(c, x0 + 32, 88, 20, 32, rim);
      fill_ellipse(c, x0 + 32, 88, 17, 29, body);
      fill_circle(c, x0 + 32, 34, 16, rim);
      fill_circle(c, x0 + 32, 34, 13, body);
      fill_polygon(c, {x0 + 22.0, 24.0, x0 + 18.0, 6.0, x0 + 28.0, 20.0}, rim);
      fill_polygon(c, {x0 + 42.0, 24.0, x0 + 46.0, 6.0, x0 + 36.0, 20.0}, rim);
      draw_text(c, x0 + 32, 70, "竜", big_letter(26, rgb(255, 255, 255), rim), ALIGN_CENTRE);
    } else {
      bool left = k % 3 == 1;
      double sx = left ? 1 : -1;
      fill_ellipse(c, x0 + 32, 80, 18, 36, rim);
      fill_ellipse(c, x0 + 32, 80, 15, 33, body);
      for (int t = 0; t < 3; ++t)
        fill_polygon(c, {x0 + 32 + sx * (-12 + 12 * t), 110.0, x0 + 32 + sx * (-6 + 12 * t), 110.0,
                         x0 + 32 + sx * (-9 + 12 * t), 124.0}, rgb(240, 240, 230));
      draw_text(c, x0 + 32, 64, "爪", big_letter(24, rgb(255, 255, 255), rim), ALIGN_CENTRE);
    }
  }
  return c;
}

// ---- the player ----------------------------------------------------------------------------

void player_frame(Canvas& c, int x0, int y0, int d, int pose, int step) {
  const int ddx[10] = {0, -1, 0, 1, -1, 0, 1, -1, 0, 1};
  const int ddy[10] = {0, 1, 1, 1, 0, 1, 0, -1, -1, -1};
  int dx = ddx[d], dy = ddy[d];
  double lean = pose >= 0 ? 2.0 * (pose + 1) : 0;
  double bx = x0 + 32 + dx * lean, by = y0 + dy * lean * 0.5;
  const Rgb outline = rgb(24, 20, 36), skin = rgb(255, 218, 190), hair = rgb(200, 80, 120);
  const Rgb dress = rgb(70, 110, 220), boots = rgb(90, 60, 40);
  fill_ellipse(c, x0 + 32, y0 + 90, 16, 4, rgb(30, 30, 40));
  // Legs: walking frames swing them.
  int swing = step == 1 ? 3 : step == 2 ? -3 : 0;
  fill_rect(c, int(bx) - 8, int(by) + 70 + (swing > 0 ? -2 : 0), 6, 18, outline);
  fill_rect(c, int(bx) + 2, int(by) + 70 + (swing < 0 ? -2 : 0), 6, 18, outline);
  fill_rect(c, int(bx) - 7, int(by) + 71 + (swing > 0 ? -2 : 0), 4, 14, skin);
  fill_rect(c, int(bx) + 3, int(by) + 71 + (swing < 0 ? -2 : 0), 4, 14, skin);
  fill_rect(c, int(bx) - 8, int(by) + 84 + (swing > 0 ? -2 : 0), 6, 4, boots);
  fill_rect(c, int(bx) + 2, int(by) + 84 + (swing < 0 ? -2 : 0), 6, 4, boots);
  // Dress.
  fill_polygon(c, {bx - 10, by + 44, bx + 10, by + 44, bx + 17, by + 74, bx - 17, by + 74}, outline);
  fill_polygon(c, {bx - 9, by + 46, bx + 9, by + 46, bx + 15, by + 72, bx - 15, by + 72}, dress);
  fill_rect(c, int(bx) - 12, int(by) + 66, 24, 3, rgb(240, 240, 250));
  // Arms, and the staff when attacking (reaching further with each pose).
  fill_ellipse(c, bx - 13, by + 54 + swing, 4, 9, skin);
  fill_ellipse(c, bx + 13, by + 54 - swing, 4, 9, skin);
  if (pose >= 0) {
    double reach = 14 + 8 * pose;
    double hx = bx + 13 * (dx >= 0 ? 1 : -1), hy = by + 58;
    double tx = hx + dx * reach, ty = hy + dy * reach - (dy == 0 ? 6 : 0);
    if (dx == 0) tx = hx;
    line(c, hx, hy, tx, ty, 3, rgb(150, 100, 50));
    fill_circle(c, tx, ty, 4 + pose, rgb(255, 240, 150));
  }
  // Head and hair, turned toward the facing.
  double hx = bx + dx * 2, hy = by + 32;
  fill_circle(c, hx, hy, 15, outline);
  if (dy < 0) {
    fill_circle(c, hx, hy, 13.5, hair);  // seen from behind
  } else {
    fill_circle(c, hx, hy, 13.5, skin);
    fill_ellipse(c, hx - dx * 3, hy - 8, 14, 7, hair);
    if (dx == 0) {
      fill_rect(c, int(hx) - 6, int(hy), 3, 4, outline);
      fill_rect(c, int(hx) + 3, int(hy), 3, 4, outline);
    } else {
      fill_rect(c, int(hx + dx * 6) - 1, int(hy), 3, 4, outline);
      fill_rect(c, int(hx + dx * 0) - 1, int(hy), 2, 4, outline);
    }
  }
  fill_circle(c, hx - dx * 12, hy - 4, 5, hair);  // ponytail
}

Canvas paint_player(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  const int dirs[8] = {1, 2, 3, 4, 6, 7, 8, 9};
  for (int r = 0; r < 8; ++r) {
    for (int k = 0; k < 3; ++k) player_frame(c, 64 * k, 96 * r, dirs[r], -1, k);
    for (int k = 0; k < 3; ++k) player_frame(c, 64 * (3 + k), 96 * r, dirs[r], k, 0);
  }
  return c;
}

// ---- items and traps -----------------------------------------------------------------------

void symbol_plate(Canvas& c, int x0, int y0, const std::string& sym, Rgb col, bool square = false) {
  if (square) {
    fill_round_rect(c, x0 + 8, y0 + 8, 48, 48, 6, scale(col, 0.35));
    fill_round_rect(c, x0 + 11, y0 + 11, 42, 42, 5, rgb(30, 30, 40));
  } else {
    fill_circle(c, x0 + 32, y0 + 32, 24, scale(col, 0.35));
    fill_circle(c, x0 + 32, y0 + 32, 21, rgb(30, 30, 40));
  }
  TextStyle st = big_letter(38, col, rgb(10, 10, 16));
  st.outline = 1;
  int w = text_width(sym, st);
  (void)w;
  draw_text(c, x0 + 32, y0 + 32 - 21, sym, st, ALIGN_CENTRE);
}

Canvas paint_item(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  struct Sym { int cell; const char* s; Rgb col; bool square; };
  const Sym syms[] = {
      {0, "$", rgb(255, 215, 60), false},   {1, "?", rgb(240, 230, 180), false},
      {2, "↑", rgb(210, 210, 220), false},  {3, "/", rgb(190, 140, 255), false},
      {4, "♣", rgb(90, 220, 90), false},    {5, "%", rgb(230, 180, 100), false},
      {6, "*", rgb(120, 220, 250), false},  {7, "=", rgb(255, 200, 80), false},
      {8, "%", rgb(230, 90, 80), false},    {9, "!", rgb(110, 150, 255), false},
      {19, "◎", rgb(255, 130, 220), false}, {20, "<", rgb(250, 250, 250), true},
      {21, ">", rgb(250, 250, 250), true},  {22, "☆", rgb(255, 120, 255), true},
      {23, "@", rgb(255, 190, 210), false}, {27, ")", rgb(230, 220, 160), false},
      {28, ")", rgb(200, 225, 255), false}, {29, ")", rgb(255, 170, 120), false},
      {30, "[", rgb(160, 210, 160), false}, {31, "&", rgb(170, 170, 170), false},
  };
  for (const Sym& s : syms) {
    int x, y;
    cell_origin(f, s.cell, &x, &y);
    symbol_plate(c, x, y, s.s, s.col, s.square);
  }
  // Magic arrows in flight, cells 10..18 by keypad direction.
  const int ddx[10] = {0, -1, 0, 1, -1, 0, 1, -1, 0, 1};
  const int ddy[10] = {0, 1, 1, 1, 0, 1, 0, -1, -1, -1};
  for (int d = 1; d <= 9; ++d) {
    int x, y;
    cell_origin(f, 9 + d, &x, &y);
    double ux = ddx[d], uy = ddy[d];
    if (d == 5) { ux = 0; uy = 1; }
    double len = std::hypot(ux, uy);
    ux /= len; uy /= len;
    double cx = x + 32, cy = y + 32;
    line(c, cx - 20 * ux, cy - 20 * uy, cx + 16 * ux, cy + 16 * uy, 5, rgb(150, 90, 255));
    line(c, cx - 20 * ux, cy - 20 * uy, cx + 16 * ux, cy + 16 * uy, 2, rgb(240, 220, 255));
    fill_polygon(c, {cx + 24 * ux, cy + 24 * uy, cx + 10 * ux - 8 * uy, cy + 10 * uy + 8 * ux,
                     cx + 10 * ux + 8 * uy, cy + 10 * uy - 8 * ux}, rgb(230, 200, 255));
  }
  // Torch, two flickering frames.
  for (int k = 0; k < 2; ++k) {
    int x, y;
    cell_origin(f, 24 + k, &x, &y);
    line(c, x + 26, y + 56, x + 36, y + 24, 6, rgb(120, 80, 40));
    fill_ellipse(c, x + 37, y + 16 - k, 9 + k, 13 + 2 * k, rgb(255, 120, 30));
    fill_ellipse(c, x + 37, y + 19 - k, 5, 8 + k, rgb(255, 230, 120));
  }
  // Ice crystal (stretched large by the ice flash).
  {
    int x, y;
    cell_origin(f, 26, &x, &y);
    for (int k = 0; k < 3; ++k) {
      double a = M_PI / 3 * k;
      line(c, x + 32 - 26 * std::cos(a), y + 32 - 26 * std::sin(a), x + 32 + 26 * std::cos(a), y + 32 + 26 * std::sin(a), 5, rgb(170, 220, 255));
      line(c, x + 32 - 26 * std::cos(a), y + 32 - 26 * std::sin(a), x + 32 + 26 * std::cos(a), y + 32 + 26 * std::sin(a), 2, rgb(240, 250, 255));
    }
    fill_circle(c, x + 32, y + 32, 6, rgb(240, 250, 255));
  }
  return c;
}

Canvas paint_trap(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  struct Trap { const char* s; Rgb col; };
  const Trap traps[10] = {
      {"爆", rgb(255, 140, 40)}, {"毒", rgb(90, 200, 70)},  {"痺", rgb(230, 210, 40)}, {"眠", rgb(100, 120, 240)},
      {"混", rgb(255, 120, 170)}, {"飛", rgb(190, 110, 255)}, {"封", rgb(170, 150, 200)}, {"腐", rgb(150, 140, 60)},
      {"穴", rgb(120, 100, 80)}, {"外", rgb(200, 210, 220)}};
  for (int k = 0; k < 10; ++k) {
    int x = 64 * k;
    fill_polygon(c, {x + 32.0, 4.0, x + 60.0, 32.0, x + 32.0, 60.0, x + 4.0, 32.0}, rgb(30, 26, 20));
    // Hazard stripes on the rim.
    for (int t = 0; t < 16; ++t) {
      double a = M_PI / 8 * t;
      if (t % 2) fill_circle(c, x + 32 + 21 * std::cos(a), 32 + 21 * std::sin(a), 2.5, traps[k].col);
    }
    if (k == 8) fill_circle(c, x + 32, 32, 14, rgb(8, 8, 12));
    draw_text(c, x + 32, 17, traps[k].s, big_letter(26, traps[k].col, rgb(10, 10, 10)), ALIGN_CENTRE);
  }
  return c;
}

}  // namespace

void paint_set_monsters(const std::vector<MonsterArt>& monsters) { monster_art = monsters; }

Canvas paint_world(const AssetPicture& f, bool* known) {
  *known = true;
  if (picture_is(f, "cg/mapchip.bmp")) return paint_mapchip(f);
  if (picture_is(f, "cg/enemy.bmp")) return paint_enemy(f);
  if (picture_is(f, "cg/dragon.bmp")) return paint_dragon(f);
  if (picture_is(f, "cg/mirune_dot.bmp")) return paint_player(f);
  if (picture_is(f, "cg/item.bmp")) return paint_item(f);
  if (picture_is(f, "cg/trap.bmp")) return paint_trap(f);
  *known = false;
  return Canvas{};
}
