// The stand-in figures tell monsters, colours, poses and facings apart by what is drawn, with
// no letter on them: read straight from the generated sheets in the game folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "screen/anim_table.h"

namespace {

struct Sheet {
  int w = 0, h = 0;
  std::vector<uint32_t> px;  // 0xRRGGBB, rows from the top
  uint32_t key = 0;          // the colour the game keys out
};

// A 24-bit bottom-up BMP as the generator writes it.
Sheet load_bmp(const char* name, uint32_t key) {
  const std::vector<uint8_t> b = read_bytes(std::string(ZORVA_GAME_DIR) + "/" + name);
  Sheet s;
  s.key = key;
  if (b.size() < 54 || b[0] != 'B') return s;
  auto le = [&](size_t at) { return int(le32(b, at)); };
  s.w = le(18);
  s.h = le(22);
  size_t row = size_t(s.w * 3 + 3) & ~size_t(3), data = size_t(le(10));
  if (b.size() < data + row * size_t(s.h)) return Sheet{};
  s.px.resize(size_t(s.w) * s.h);
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      const uint8_t* p = &b[data + row * size_t(s.h - 1 - y) + 3 * size_t(x)];
      s.px[size_t(y) * s.w + x] = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
  return s;
}

struct Cell {
  std::vector<uint32_t> px;
  std::vector<bool> drawn;  // not the key colour
  double r = 0, g = 0, b = 0;  // mean colour of what is drawn
  int count = 0;
};

Cell cell_of(const Sheet& s, int x0, int y0, int w, int h) {
  Cell c;
  c.drawn.resize(size_t(w) * h);
  c.px.resize(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t v = s.px[size_t(y0 + y) * s.w + x0 + x];
      c.px[size_t(y) * w + x] = v;
      if (v == s.key) continue;
      c.drawn[size_t(y) * w + x] = true;
      c.r += v >> 16;
      c.g += (v >> 8) & 255;
      c.b += v & 255;
      ++c.count;
    }
  if (c.count > 0) {
    c.r /= c.count;
    c.g /= c.count;
    c.b /= c.count;
  }
  return c;
}

// Pixels drawn in one of the two cells and not in the other: how far two outlines differ.
int shape_difference(const Cell& a, const Cell& b) {
  int n = 0;
  for (size_t i = 0; i < a.drawn.size(); ++i) n += a.drawn[i] != b.drawn[i];
  return n;
}

// Pixels that a player sees change: drawn in one cell only, or clearly another colour.
int picture_difference(const Cell& a, const Cell& b) {
  int n = 0;
  for (size_t i = 0; i < a.px.size(); ++i) {
    if (a.drawn[i] != b.drawn[i]) {
      ++n;
      continue;
    }
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8)
      d = std::max(d, std::abs(int((a.px[i] >> shift) & 255) - int((b.px[i] >> shift) & 255)));
    n += d > 48;
  }
  return n;
}

// The cell of a monster picture row's frame (0 rest, 1 and 2 the twitches), 10 cells a row.
Cell monster_cell(const Sheet& s, int row, int frame) {
  int cell = anim_table[row][0].image - 1234 + frame;
  return cell_of(s, 64 * (cell % 10), 96 * (cell / 10), 64, 96);
}

// Rows 216 + 3k of the 34 families, and 200..206 of the single-colour kinds.
std::vector<int> first_rows() {
  std::vector<int> rows;
  for (int k = 0; k < 34; ++k) rows.push_back(216 + 3 * k);
  for (int k = 0; k < 7; ++k) rows.push_back(200 + k);
  return rows;
}

TEST(AssetFigures, EveryMonsterFamilyHasAShapeOfItsOwnThatTwitches) {
  Sheet s = load_bmp("cg/enemy.bmp", 0x00FFFF);
  ASSERT_EQ(s.w, 640);
  ASSERT_EQ(s.h, 57 * 96);
  std::vector<int> rows = first_rows();
  std::vector<Cell> rest;
  for (int row : rows) rest.push_back(monster_cell(s, row, 0));
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(rows[i]));
    // A figure, not a speck: at least a tenth of the 64 x 96 cell.
    EXPECT_GE(rest[i].count, 614);
    // Any two kinds differ in outline by at least a 12 x 12 patch, whatever their colours.
    for (size_t j = i + 1; j < rows.size(); ++j)
      EXPECT_GE(shape_difference(rest[i], rest[j]), 144) << "and row " << rows[j];
    // Both twitches move something.
    for (int frame = 1; frame <= 2; ++frame)
      EXPECT_GE(shape_difference(rest[i], monster_cell(s, rows[i], frame)), 12) << "frame " << frame;
  }
}

TEST(AssetFigures, TheColourRowsOfAFamilyAreRedBlueAndYellow) {
  Sheet s = load_bmp("cg/enemy.bmp", 0x00FFFF);
  ASSERT_FALSE(s.px.empty());
  for (int k = 0; k < 34; ++k) {
    SCOPED_TRACE("family " + std::to_string(k));
    Cell red = monster_cell(s, 216 + 3 * k, 0), blue = monster_cell(s, 217 + 3 * k, 0), yellow = monster_cell(s, 218 + 3 * k, 0);
    // The same figure in three colours: red leans to red against the blue row, the blue row
    // to blue against both others, and yellow has more red and green than blue has.
    EXPECT_EQ(shape_difference(red, blue), 0);
    EXPECT_EQ(shape_difference(red, yellow), 0);
    EXPECT_GT(red.r - red.b, blue.r - blue.b);
    EXPECT_GT(blue.b - blue.r, yellow.b - yellow.r);
    EXPECT_GT(yellow.r + yellow.g - 2 * yellow.b, blue.r + blue.g - 2 * blue.b);
  }
}

TEST(AssetFigures, ThePlayerLooksEachWayAndSwingsInThreeSteps) {
  Sheet s = load_bmp("cg/mirune_dot.bmp", 0x000000);
  ASSERT_EQ(s.w, 6 * 64);
  ASSERT_EQ(s.h, 8 * 96);
  // Rows by facing 1, 2, 3, 4, 6, 7, 8, 9; cells: standing, two steps, three attack poses.
  std::vector<Cell> standing;
  for (int r = 0; r < 8; ++r) {
    SCOPED_TRACE("sheet row " + std::to_string(r));
    std::vector<Cell> cells;
    for (int k = 0; k < 6; ++k) cells.push_back(cell_of(s, 64 * k, 96 * r, 64, 96));
    standing.push_back(cells[0]);
    for (int a = 0; a < 6; ++a)
      for (int b = a + 1; b < 6; ++b) EXPECT_GE(shape_difference(cells[a], cells[b]), 4) << a << " and " << b;
    // The swing reaches out further than the weapon held at rest.
    EXPECT_GE(shape_difference(cells[0], cells[5]), 60);
  }
  // Facing away shows the hair where facing the viewer shows the face, so facings are told
  // apart by what they show, not only by their outline.
  for (int a = 0; a < 8; ++a)
    for (int b = a + 1; b < 8; ++b) EXPECT_GE(picture_difference(standing[a], standing[b]), 60) << a << " and " << b;
}

}  // namespace
