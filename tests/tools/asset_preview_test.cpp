// Preview frames of the generated art, drawn through the kit the way the game's screens use
// each sheet: the dungeon with its HUD and windows, the title, the screens between runs and
// the effects. Each frame is saved as a PNG in the build folder ("asset_preview_*.png") for a
// look by eye; the test checks that every sheet drew something.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "platform/headless.h"
#include "platform/kit.h"
#include "screen/anim_table.h"
#include "screen/startup.h"
#include "game_folder_kit.h"

namespace {

// Fixture for composing whole frames. Clip area, blend mode and draw brightness are shared kit
// state that stays in force until changed, so a test sets them just before the pictures that need
// them and puts them back afterwards. draw() checks its picture, while direct calls to the kit's
// drawing functions go unchecked.
class AssetPreviewTest : public GameFolderKitTest {
 protected:
  void SetUp() override {
    GameFolderKitTest::SetUp();
    reset();
  }
  // Returns to the full 640 x 480 clip, no blending, full brightness and an empty frame. SetUp()
  // calls it before a test, and BetweenRuns calls it again between screens so that one saved
  // picture does not show through the next.
  static void reset() {
    SetClipArea(0, 0, 640, 480);
    SetBlendMode(BLEND_NONE, 255);
    SetDrawBrightness(255, 255, 255);
    ClearDrawTarget();
  }
  // Draws a picture and checks that it changed the frame.
  void draw(int x, int y, int index, int transparent = 1) {
    // The whole frame is copied first, because the check compares pixels before and after. A
    // picture wholly outside the clip area, or one that lands on identical pixels, therefore
    // fails, so drawing the same opaque picture twice in one place would not pass.
    std::vector<uint32_t> before(kit_frame_buffer(), kit_frame_buffer() + 640 * 480);
    DrawImage(x, y, image_handles[index], transparent);
    bool changed = !std::equal(before.begin(), before.end(), kit_frame_buffer());
    EXPECT_TRUE(changed) << "image " << index << " drew nothing";
  }
  // Gives an index into image_handles, not a handle: draw() takes it as it is, direct kit calls
  // must look it up.
  static int first_frame(int row) { return anim_table[row][0].image; }
  void save(const char* name) {
    std::string path = std::string(ZORVA_GAME_DIR) + "/../asset_preview_" + name + ".png";
    EXPECT_EQ(kit_save_screenshot(path.c_str()), 0) << path;
  }
};

TEST_F(AssetPreviewTest, Dungeon) {
  // Tile set 0: a room with water, a corridor and walls (layer 0 outside, layer 1 in view).
  const char* plan[11] = {"0000000000000", "0111111111110", "0444444444410", "0444423444410", "0444422444455",
                          "0444444444410", "0444444444410", "0111111111110", "0000000000000", "0000000000000",
                          "0000000000000"};
  // Plan characters become chip numbers 0 to 5, stored row by row. Row 4, column 5 holds '2', so
  // map[4 * 13 + 5] = 2. A digit above 5 would read past the six-entry chip arrays below.
  int map[13 * 11];
  for (int r = 0; r < 11; ++r)
    for (int c = 0; c < 13; ++c) map[r * 13 + c] = plan[r][c] - '0';
  int outside[6], inside[6];
  for (int t = 0; t < 6; ++t) {
    outside[t] = image_handles[58 + t];
    inside[t] = image_handles[58 + 6 + t];
  }
  // The 832 x 704 map starts at (-96, -112) and so overhangs the frame on all sides. The second
  // pass repaints only the clipped middle with the in-view chips. Its edges fall on chip borders:
  // 32 = -96 + 2 * 64 and 16 = -112 + 2 * 64.
  DrawChipMap(-96, -112, 13, 11, map, 13, 64, outside, 0);
  SetClipArea(32, 16, 608, 400);
  DrawChipMap(-96, -112, 13, 11, map, 13, 64, inside, 0);
  // Floor objects, monsters, the player and a fire pillar.
  const int objects[] = {320, 321, 322, 323, 324, 327, 332, 334, 401, 404};
  // Eight objects fill the first line at y = 80; objects 8 and 9 wrap to x = 32 and 96, three
  // tiles lower at y = 272.
  for (int k = 0; k < 10; ++k) draw(32 + 64 * (k % 8), 80 + 64 * (k / 8) * 3, first_frame(objects[k]));
  const int monsters[] = {216, 217, 218, 219, 222, 225, 231, 246, 273, 300};
  for (int k = 0; k < 10; ++k) draw(32 + 56 * k, 112, first_frame(monsters[k]));
  draw(288, 176, first_frame(107 + 2));
  draw(352, 176, first_frame(114 + 3 * 6 + 2));
  SetBlendMode(BLEND_ALPHA, 200);
  draw(472, 168, 1964);
  SetBlendMode(BLEND_NONE, 255);
  draw(540, 96, first_frame(208));
  // Condition icons and grade pips over the player.
  for (int k = 0; k < 4; ++k) draw(288 + 32 - 32 + 16 * k, 176 + 20, k);
  // Pips are placed relative to the monsters drawn above: 42 is monster 0's x of 32 plus 10, and
  // the next line adds 56 * 7 to reach monster 7.
  for (int k = 0; k < 3; ++k) draw(42 + 8 * k, 112 + 86, 2353);
  for (int k = 0; k < 4; ++k) draw(42 + 56 * 7 + 8 * k, 112 + 88, 2355 + k);
  SetClipArea(0, 0, 640, 480);
  // Minimap overlay.
  int seen[80 * 58];
  // Columns 21 to 39 of rows 13 to 23 get chip 1 where the cell index divides by 7 and chip 0
  // elsewhere; the rest is -1, which is no chip number.
  for (int i = 0; i < 80 * 58; ++i) seen[i] = (i % 80 > 20 && i % 80 < 40 && i / 80 > 12 && i / 80 < 24) ? (i % 7 == 0) : -1;
  int chips[8];
  for (int k = 0; k < 8; ++k) chips[k] = image_handles[40 + k];
  SetBlendMode(BLEND_ALPHA, 80);
  DrawChipMap(0, -40, 80, 58, seen, 80, 8, chips, 1);
  SetBlendMode(BLEND_NONE, 255);
  // Markers use the minimap's own scale and offset: cell (30, 18) lies at 8 * 30 = 240 and 8 * 18
  // - 40 = 104.
  draw(8 * 30, 8 * 18 - 40, 52);
  draw(8 * 25, 8 * 16 - 40, 48 + 1);
  draw(8 * 35, 8 * 20 - 40, 43);
  // Status bar: level 12, HP 87/120, MP 30/45, experience and gold, bars.
  draw(0, 2, 1853);
  draw(40, 2, 1854 + 1);
  draw(60, 2, 1854 + 2);
  draw(80, 2, 1851);
  // Left edge of a three-digit field, its y, and the value. Numbers are right-aligned by skipping
  // the unused places: 87 has two digits, so they go to 135 + 16 = 151 and 167.
  const int digits[][3] = {{135, 6, 87}, {202, 6, 120}, {135, 25, 30}, {202, 25, 45}};
  for (const auto& d : digits) {
    std::string s = std::to_string(d[2]);
    for (size_t i = 0; i < s.size(); ++i) draw(d[0] + 16 * int(3 - s.size() + i), d[1], 1888 + (s[i] - '0'));
  }
  for (int k = 0; k < 4; ++k) draw(534 + 16 * k, 25, 1888 + 12 * 1 + (k + 4) % 10);
  draw(600, 25, 1936 + 2);
  draw(616, 25, 1937 + 2);
  for (int k = 0; k < 4; ++k) draw(534 + 16 * k, 6, 1888 + (k + 1));
  draw(600, 6, 1944);
  draw(616, 6, 1945);
  // Bar lengths come from the right edge of the clip area, not from scaling the picture. Longer
  // layers go first and shorter ones cover their left part. For HP 87/120 the 60-pixel bar is
  // filled for 60 * 87 / 120 = 43 whole pixels, hence the edge at 270 + 43 = 313.
  SetClipArea(270, 0, 370, 448);
  draw(270, 21, 1848, 0);
  SetClipArea(270, 0, 340, 448);
  draw(270, 21, 1849, 0);
  SetClipArea(270, 0, 330, 448);
  draw(270, 9, 1845, 0);
  draw(270, 27, 1845, 0);
  SetClipArea(270, 0, 313, 448);
  draw(270, 9, 1846, 0);
  SetClipArea(270, 0, 285, 448);
  draw(270, 27, 1847, 0);
  SetClipArea(0, 0, 640, 480);
  draw(304, 37, 1994);
  // Enemy popup.
  SetBlendMode(BLEND_ALPHA, 120);
  draw(4, 49, 1852);
  SetBlendMode(BLEND_NONE, 255);
  // The 64 x 96 monster cell is shrunk to half size, 32 x 48.
  DrawImageStretched(22, 51, 54, 99, image_handles[first_frame(222)], 1);
  DrawTextWithFont(13, 125, "HP:045/060", 0xFFFFFF, font_10, 0, 0);
  SetClipArea(0, 0, 63, 480);
  draw(13, 114, 1845);
  SetClipArea(0, 0, 13 + 35, 480);
  draw(13, 114, 1846);
  SetClipArea(0, 0, 640, 480);
  // Damage number and level-up picture.
  draw(300, 150, 1874 + 4);
  draw(316, 150, 1874 + 2);
  draw(400, 150, 1884);
  draw(416, 150, 1885);
  draw(432, 150, 1886);
  draw(448, 150, 1887);
  draw(265, 140, 1963);
  // Message window with the key prompt.
  SetBlendMode(BLEND_ALPHA, 120);
  draw(0, 376, 2250);
  SetBlendMode(BLEND_NONE, 255);
  draw(0, 376, 2249);
  DrawTextWithFont(20, 388, "スライムをたおした。", 0xFFFFFF, font_24, 0, 0);
  DrawTextWithFont(20, 412, "ミルネはレベル１２になった！", 0xFFFF8C, font_24, 0, 0);
  draw(304, 440, first_frame(ANIM_KEY_PROMPT));
  draw(500, 310, 2458);
  save("dungeon");
}

// Raised walls as the pseudo-3D view draws them: sides from the wall-face chip, tops from the
// wall chip, pushed away from the viewer point (320, 480); tile set 3 in view, set 1 outside.
TEST_F(AssetPreviewTest, Walls3d) {
  const char* plan[8] = {"0000000000", "0444440000", "0444445550", "0440444400", "0444444400",
                         "0000444000", "0000000000", "0000000000"};
  // P and Q give where a ground point appears at wall-top height. Integer division drops the
  // fraction: P(384) = 384 + 64 / 7 = 393, and Q(64) = 64 - 41 = 23. Points at x = 320 or y = 480
  // do not move.
  auto P = [](int x) { return x + (x - 320) / 7; };
  auto Q = [](int y) { return y + (y - 480) / 10; };
  // Cells off the plan count as walls. The range tests must come first, since the neighbour checks
  // below ask for cells just past the edge.
  auto wall = [&](int c, int r) { return c < 0 || r < 0 || c > 9 || r > 7 || plan[r][c] == '0'; };
  for (int half = 0; half < 2; ++half) {
    // A tile set takes 12 images, six outside and then six in view. The left half starts at 58 +
    // 36 + 6 = 100, the right half at 58 + 12 = 70.
    int b = 58 + 12 * (half == 0 ? 3 : 1) + (half == 0 ? 6 : 0);
    SetClipArea(half == 0 ? 0 : 320, 0, half == 0 ? 320 : 640, 480);
    // All floors go down before any wall, because raised tops lean over neighbouring cells and a
    // later floor would cut them off.
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 10; ++c)
        if (!wall(c, r)) DrawImage(c * 64, r * 64, image_handles[b + plan[r][c] - '0'], 0);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 10; ++c) {
        if (!wall(c, r)) continue;
        int L = c * 64, R = L + 64, T = r * 64, B = T + 64;
        int side = image_handles[b + 1], top = image_handles[b];
        // A side is drawn only if the top has shifted away from it and the neighbour there is
        // open. At L = 384 the top edge moves to 393, exposing the left side; at L = 320 it stays
        // put and there is none. The first two corners are the raised edge, the last two the
        // ground edge.
        if (L < P(L) && !wall(c - 1, r)) DrawImageQuad(P(L), Q(T), P(L), Q(B), L, B, L, T, side, 1);
        if (P(R) < R && !wall(c + 1, r)) DrawImageQuad(P(R), Q(B), P(R), Q(T), R, T, R, B, side, 1);
        if (Q(B) < B && !wall(c, r + 1)) DrawImageQuad(P(L), Q(B), P(R), Q(B), R, B, L, B, side, 1);
        DrawImageQuad(P(L), Q(T), P(R), Q(T), P(R), Q(B), P(L), Q(B), top, 1);
      }
  }
  SetClipArea(0, 0, 640, 480);
  // Starting 32 pixels above the cell lets a figure 96 pixels high end on the tile's lower edge,
  // at y = 192.
  draw(3 * 64, 2 * 64 - 32, first_frame(107 + 2));
  save("walls3d");
}

TEST_F(AssetPreviewTest, Windows) {
  draw(0, 0, 2444, 0);
  struct Win { int frame, x, y; };
  const Win wins[] = {{2251, 48, 72}, {2263, 300, 20}, {2275, 330, 150}};
  for (const Win& w : wins) {
    // The translucent body, stored one index after the frame, goes first so that the frame stays
    // opaque on top.
    SetBlendMode(BLEND_ALPHA, 120);
    draw(w.x, w.y, w.frame + 1);
    SetBlendMode(BLEND_NONE, 255);
    draw(w.x, w.y, w.frame);
  }
  const char* lines[4] = {"#\x80$0@6ゴールド(500)", "#\x81巻物", "#\x87@3指輪", "#\x89@1マナの薬"};
  for (int k = 0; k < 4; ++k) {
    // The second byte carries the item kind with its high bit set. Masking with 0x7F also undoes
    // sign extension where char is signed: 0x87 gives 7, so row 327. The text then starts after
    // these two bytes, or after four for the first line, which has "$0" as well.
    DrawImageStretched(60, 84 + 24 * k, 84, 108 + 24 * k, image_handles[first_frame(320 + (lines[k][1] & 0x7F))], 1);
    DrawTextWithFont(90, 84 + 24 * k, lines[k] + 2 + (k == 0 ? 2 : 0), 0xFFFFFF, font_24, 0, 0);
  }
  draw(60 + 24 - 14, 84 + 22, 26);
  draw(57, 81 + 24, 2254);
  draw(57, 81 + 48, 2253);
  DrawTextWithFont(100, 56, "Page(1/3)", 0xFFFFFF, font_16, 0, 0);
  draw(56, 48, first_frame(ANIM_PAGE_LEFT));
  draw(190, 48, first_frame(ANIM_PAGE_RIGHT));
  DrawTextWithFont(348, 32, "罠探索　足　元　セーブ", 0xFFFFFF, font_24, 0, 0);
  draw(309, 29, 2266);
  draw(288 + 64, 208 + 64, 2299);
  for (int k = 0; k < 11; ++k) draw(20 + 40 * k, 440, 1948 + k);
  draw(20 + 40 * 11 + 5, 436, first_frame(ANIM_TREE_CURSOR));
  for (int k = 0; k < 24; ++k) draw(20 + 10 * k, 420, 2343 + k);
  for (int k = 0; k < 34; ++k)
    if (k != 6) draw(20 + 18 * k, 400, k);  // condition icon 6 is not used by the game
  save("windows");
}

TEST_F(AssetPreviewTest, Title) {
  SetDrawBrightness(255, 255, 255);
  draw(0, 0, 2408, 0);
  SetBlendMode(BLEND_SUBTRACT, 255);
  DrawTextWithFont(520, 95, "Ver1.20", 0xFFFFFF, font_16, 0, 0);
  // Entry 1 is shown at full strength and the others at 50. A label is an additive picture with a
  // subtractive one over it; only the additive one is checked for a change.
  for (int i = 0; i < 8; ++i) {
    int p = i == 1 ? 255 : 50;
    SetBlendMode(BLEND_ADD, p);
    draw(50, 160 + 35 * i, 2410 + i);
    SetBlendMode(BLEND_SUBTRACT, p);
    DrawImage(50, 160 + 35 * i, image_handles[2418 + i], 1);
  }
  SetBlendMode(BLEND_ADD, 180);
  DrawImageRotatedAround(560, 300, 64, 64, 0.4, 0, image_handles[1997], 1, 0);
  save("title");
}

TEST_F(AssetPreviewTest, BetweenRuns) {
  SetBlendMode(BLEND_ADD, 255);
  draw(0, 0, 2462);
  for (int i = 0; i < 4; ++i) draw(50, 100 + 60 * i, 2367 + i);
  draw(40, 100 + 60 + 8, 2385 + 1);
  SetBlendMode(BLEND_ADD, 170);
  draw(260, 360, 2395 + 1);
  SetBlendMode(BLEND_ADD, 255);
  draw(0, 20, 2447);
  save("courses");
  reset();
  draw(0, 0, 2467, 0);
  SetBlendMode(BLEND_ADD, 255);
  // The picture starts at y = 15, so this clip cuts off its top five rows.
  SetClipArea(0, 20, 640, 320);
  draw(40, 95 - 80, 2468 + 5);
  SetClipArea(0, 0, 640, 480);
  DrawTextWithFont(380, 20, "所持金： 12000Gold", 0xFFFFFF, font_24, 0, 0);
  SetBlendMode(BLEND_ALPHA, 120);
  draw(0, 376, 2250);
  SetBlendMode(BLEND_NONE, 255);
  draw(0, 376, 2249);
  save("shop");
  reset();
  draw(0, 0, 2444, 0);
  SetBlendMode(BLEND_SUBTRACT, 20);
  DrawImageRotatedAround(440, 130, 350, 350, 1.0, 0.3, image_handles[2000], 1, 0);
  SetBlendMode(BLEND_ADD, 255);
  for (int i = 0; i < 4; ++i) draw(30, 300 + 40 * i, 2367 + 14 + i);
  draw(300, 300, 2404);
  draw(0, 20, 2449);
  draw(40, 240, IMAGE_LOADING);
  draw(330, 80, 2492);
  save("database");
}

TEST_F(AssetPreviewTest, Loading) {
  loading_progress("グラフィックデータ　", 43, 86);
  save("loading");
  // loading_progress() does its own drawing, so draw() cannot check it. Instead the area below is
  // searched for one pixel that is not black, ignoring the top byte, which holds no colour.
  bool lit = false;
  for (int y = 240; y < 400 && !lit; ++y)
    for (int x = 40; x < 600 && !lit; ++x) lit = (kit_frame_buffer()[y * 640 + x] & 0xFFFFFF) != 0;
  EXPECT_TRUE(lit);
}

TEST_F(AssetPreviewTest, Effects) {
  SetBlendMode(BLEND_NONE, 255);
  draw(0, 0, 2001 + 6);
  draw(200, 0, 2017 + 8);
  draw(400, 0, 2033 + 10);
  draw(0, 250, 2049 + 12);
  draw(140, 250, 2081 + 12);
  for (int k = 0; k < 6; ++k) draw(300 + 56 * k, 250, 2153 + 3 * k);
  for (int k = 0; k < 6; ++k) draw(300 + 56 * k, 320, 2201 + 3 * k);
  SetBlendMode(BLEND_ADD, 255);
  for (int k = 0; k < 9; ++k) draw(20 + 36 * k, 420, 1986 + k);
  for (int k = 0; k < 8; ++k) draw(340 + 36 * k, 420, 2145 + k);
  draw(0, 120, 1996);
  draw(500, 300, 1999);
  // The brightness tints just this one picture and must be restored, or the following ones would
  // be tinted too.
  SetDrawBrightness(255, 180, 80);
  DrawImageRotatedAround(500, 110, 128, 128, 0.6, 0, image_handles[1998], 1, 0);
  SetDrawBrightness(255, 255, 255);
  SetClipArea(0, 380, 640, 420);
  DrawImageRotated(320, 400, 1.0, 0, image_handles[1995], 1, 0);
  SetClipArea(0, 0, 640, 480);
  SetBlendMode(BLEND_ADD, 200);
  DrawImageStretched(560, 380, 584, 404, image_handles[1984], 1);
  DrawImage(600, 380, image_handles[1985], 1);
  save("effects");
}

}  // namespace
