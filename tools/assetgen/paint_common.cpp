/*
 * Holds what the painters share, namely an empty sheet sized from its table entry, cell positions,
 * repeatable noise and hue conversion, and picks the painter for a file by asking each area in
 * turn.
 */
#include <cmath>
#include <cstdint>
#include <cstring>

#include "paint.h"

Canvas sheet_for(const AssetPicture& f) {
  const int key = KEY_RGB[f.key];
  return canvas_new(f.cols * f.cell_w, f.rows * f.cell_h, rgb(key >> 16, key >> 8 & 0xFF, key & 0xFF));
}

// Cells run row by row: with 5 columns of 80 x 112, index 7 starts at (160, 112).
void cell_origin(const AssetPicture& f, int index, int* x, int* y) {
  *x = (index % f.cols) * f.cell_w;
  *y = (index / f.cols) * f.cell_h;
}

double noise2(int x, int y, int seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xffffff) / double(0x1000000);
}

Rgb hsv(double h, double s, double v) {
  h = h - std::floor(h);
  double r = 0, g = 0, b = 0;
  // A tiny negative hue can round up to exactly 1 and give sector 6, which the modulo below sends
  // back to red.
  int i = int(h * 6);
  double f = h * 6 - i, p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
  switch (i % 6) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
  }
  return rgb(int(std::lround(r * 255)), int(std::lround(g * 255)), int(std::lround(b * 255)));
}

bool paint_file(const AssetPicture& f, Canvas* out) {
  bool known = false;
  Canvas c = paint_ui(f, &known);
  if (!known) c = paint_world(f, &known);
  if (!known) c = paint_monsters(f, &known);
  if (!known) c = paint_people(f, &known);
  if (!known) c = paint_fx(f, &known);
  // An unknown file leaves *out untouched.
  if (known) *out = std::move(c);
  return known;
}
