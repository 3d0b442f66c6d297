// The software compositor: blend modes, brightness, clip, key colour, stretch, rotation, quads,
// chip maps and primitives, each checked against exact pixel values.
#include <cmath>
#include <functional>
#include <tuple>

#include "kit_test_support.h"

namespace {

constexpr uint32_t SRC = 0xC86400;  // (200, 100, 0)
constexpr uint32_t DST = 0x3296FF;  // (50, 150, 255)
constexpr uint32_t KEY = 0xFF00FF;

class CompositorTest : public KitTest {};

// Every rule rounds to nearest: alpha = (s*p + d*(255-p)) / 255, add = d + s*p/255 (at most
// 255), subtract = d - s*p/255 (at least 0), brightness = c*b/255 applied to the source first.
struct BlendCase {
  const char* name;
  int mode, param;
  int r, g, b;  // draw brightness
  uint32_t expected;
};

const BlendCase BLEND_CASES[] = {
    {"none ignores its parameter", BLEND_NONE, 7, 255, 255, 255, SRC},
    {"alpha 255 is a copy", BLEND_ALPHA, 255, 255, 255, 255, SRC},
    {"alpha 0 leaves the background", BLEND_ALPHA, 0, 255, 255, 255, DST},
    {"alpha 51", BLEND_ALPHA, 51, 255, 255, 255, 0x508CCC},
    {"alpha 128", BLEND_ALPHA, 128, 255, 255, 255, 0x7D7D7F},
    {"alpha 1", BLEND_ALPHA, 1, 255, 255, 255, 0x3396FE},
    {"alpha 254", BLEND_ALPHA, 254, 255, 255, 255, 0xC76401},
    {"alpha above 255 clamps", BLEND_ALPHA, 300, 255, 255, 255, SRC},
    {"alpha below 0 clamps", BLEND_ALPHA, -40, 255, 255, 255, DST},
    {"add 128", BLEND_ADD, 128, 255, 255, 255, 0x96C8FF},
    {"add 255 saturates", BLEND_ADD, 255, 255, 255, 255, 0xFAFAFF},
    {"add 1", BLEND_ADD, 1, 255, 255, 255, 0x3396FF},
    {"subtract 128", BLEND_SUBTRACT, 128, 255, 255, 255, 0x0064FF},
    {"subtract 255", BLEND_SUBTRACT, 255, 255, 255, 255, 0x0032FF},
    {"subtract 64", BLEND_SUBTRACT, 64, 255, 255, 255, 0x007DFF},
    {"brightness per channel", BLEND_NONE, 0, 128, 255, 0, 0x646400},
    {"brightness quarter", BLEND_NONE, 0, 64, 64, 64, 0x321900},
    {"brightness clamps", BLEND_NONE, 0, 300, -10, 255, 0xC80000},
    {"brightness then alpha", BLEND_ALPHA, 128, 100, 200, 50, 0x40727F},
    {"brightness then add", BLEND_ADD, 255, 100, 200, 50, 0x80E4FF},
    {"brightness then subtract", BLEND_SUBTRACT, 255, 100, 200, 50, 0x0048FF},
};

// Each way of putting the source colour on one pixel at (5, 5).
struct DrawKind {
  const char* name;
  std::function<void(int image)> draw;
};

const DrawKind DRAW_KINDS[] = {
    {"image", [](int im) { DrawImage(5, 5, im, 1); }},
    {"stretched", [](int im) { DrawImageStretched(5, 5, 6, 6, im, 1); }},
    {"rotated", [](int im) { DrawImageRotated(6, 6, 1.0, 0.0, im, 1, 0); }},
    {"quad", [](int im) { DrawImageQuad(5, 5, 6, 5, 6, 6, 5, 6, im, 1); }},
    {"box", [](int) { DrawRect(5, 5, 6, 6, SRC, 1); }},
    {"pixel", [](int) { DrawPixel(5, 5, SRC); }},
    {"line", [](int) { DrawLineSegment(5, 5, 6, 5, SRC); }},
};

TEST_F(CompositorTest, BlendModesAndBrightnessGiveExactPixels) {
  // Rotated draws centre the image on the point: a 2x2 image centred on (6, 6) covers (5, 5).
  int one = make_image(1, 1, {SRC});
  int two = make_image(2, 2, {SRC, SRC, SRC, SRC});
  for (const DrawKind& kind : DRAW_KINDS) {
    for (const BlendCase& c : BLEND_CASES) {
      fill_screen(DST);
      SetBlendMode(c.mode, c.param);
      SetDrawBrightness(c.r, c.g, c.b);
      kind.draw(std::string(kind.name) == "rotated" ? two : one);
      EXPECT_EQ(pixel_at(5, 5), c.expected) << kind.name << ": " << c.name;
      EXPECT_EQ(pixel_at(4, 4), DST) << kind.name << ": " << c.name;
    }
  }
}

TEST_F(CompositorTest, StatePersistsAcrossFrames) {
  SetBlendMode(BLEND_ADD, 128);
  SetDrawBrightness(128, 255, 0);
  SetClipArea(0, 0, 10, 10);
  PresentFrame();
  ProcessMessage();
  ClearDrawTarget();
  DrawPixel(3, 3, 0xFFFFFF);
  DrawPixel(20, 3, 0xFFFFFF);
  EXPECT_EQ(pixel_at(3, 3), 0x408000u);
  EXPECT_EQ(pixel_at(20, 3), 0u);
}

TEST_F(CompositorTest, KeyColourSkippedOnlyByTransparentDraws) {
  int im = make_image(2, 1, {KEY, 0x00FF00}, KEY);
  fill_screen(DST);
  DrawImage(0, 0, im, 1);
  DrawImage(0, 1, im, 0);
  EXPECT_EQ(pixel_at(0, 0), DST);
  EXPECT_EQ(pixel_at(1, 0), 0x00FF00u);
  EXPECT_EQ(pixel_at(0, 1), KEY);
  EXPECT_EQ(pixel_at(1, 1), 0x00FF00u);
  // The key is fixed when the image is made: the same colour in another image is opaque.
  int other = make_image(1, 1, {KEY}, 0x000000);
  DrawImage(5, 0, other, 1);
  EXPECT_EQ(pixel_at(5, 0), KEY);
}

TEST_F(CompositorTest, ClipAreaExcludesRightAndBottomEdges) {
  struct ClipCase {
    const char* name;
    int x1, y1, x2, y2;
    int in_x1, in_y1, in_x2, in_y2;  // expected drawn area, exclusive ends
  };
  const ClipCase cases[] = {
      {"plain", 2, 3, 6, 8, 2, 3, 6, 8},
      {"corners swapped", 6, 8, 2, 3, 2, 3, 6, 8},
      {"clamped to the screen", -50, -50, 700, 900, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT},
      {"empty width", 5, 5, 5, 9, 0, 0, 0, 0},
      {"empty height", 5, 5, 9, 5, 0, 0, 0, 0},
      {"outside the screen", 700, 10, 800, 20, 0, 0, 0, 0},
  };
  int im = make_image(1, 1, {0xFFFFFF});
  for (const ClipCase& c : cases) {
    comp_clear();
    SetClipArea(c.x1, c.y1, c.x2, c.y2);
    DrawRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0xFFFFFF, 1);
    DrawImageStretched(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, im, 1);
    int count = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
      for (int x = 0; x < SCREEN_WIDTH; ++x) {
        bool inside = x >= c.in_x1 && x < c.in_x2 && y >= c.in_y1 && y < c.in_y2;
        if ((pixel_at(x, y) != 0) != inside && count++ < 3)
          ADD_FAILURE() << c.name << ": pixel (" << x << ", " << y << ")";
      }
  }
}

TEST_F(CompositorTest, ClipAppliesToEveryDrawKind) {
  int two = make_image(2, 2, {SRC, SRC, SRC, SRC});
  int one = make_image(1, 1, {SRC});
  for (const DrawKind& kind : DRAW_KINDS) {
    comp_clear();
    SetClipArea(0, 0, 5, 5);
    kind.draw(std::string(kind.name) == "rotated" ? two : one);
    EXPECT_EQ(pixel_at(5, 5), 0u) << kind.name;
  }
  comp_clear();
  SetClipArea(0, 0, 5, 5);
  int font = CreateFontToHandle("", 24, 1, FONT_TYPE_NORMAL, 1, -1, -1);
  DrawTextWithFont(0, 0, "■■", 0xFFFFFF, font, 0, 0);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      if (x < 5 && y < 5) continue;
      ASSERT_EQ(pixel_at(x, y), 0u) << x << "," << y;
    }
}

TEST_F(CompositorTest, InvalidHandlesDrawNothing) {
  int chips[] = {0, -1};
  int map[] = {0, 1};
  fill_screen(DST);
  for (int h : {0, -1, 999}) {
    DrawImage(0, 0, h, 0);
    DrawImageStretched(0, 0, 50, 50, h, 0);
    DrawImageRotated(20, 20, 1.0, 0.5, h, 0, 0);
    DrawImageRotatedAround(20, 20, 0, 0, 1.0, 0.5, h, 0, 0);
    DrawImageQuad(0, 0, 50, 0, 50, 50, 0, 50, h, 0);
    DrawChipMap(0, 0, 2, 1, map, 2, 8, chips, 0);
    DrawTextWithFont(0, 0, "ABC", 0xFFFFFF, h, 0, 0);
  }
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) ASSERT_EQ(pixel_at(x, y), DST) << x << "," << y;
  EXPECT_EQ(DeriveImage(0, 0, 1, 1, 0), -1);
  EXPECT_EQ(DeriveImage(0, 0, 1, 1, -1), -1);
  EXPECT_EQ(GetImageSize(0, nullptr, nullptr), -1);
}

TEST_F(CompositorTest, PlainDrawCutAtScreenEdges) {
  int im = make_image(2, 2, {1, 2, 3, 4});
  DrawImage(-1, -1, im, 0);
  DrawImage(639, 479, im, 0);
  EXPECT_EQ(pixel_at(0, 0), 4u);
  EXPECT_EQ(pixel_at(1, 0), 0u);
  EXPECT_EQ(pixel_at(639, 479), 1u);
}

TEST_F(CompositorTest, StretchScalesAndMirrors) {
  int im = make_image(2, 2, {1, 2, 3, 4});
  struct StretchCase {
    const char* name;
    int x1, y1, x2, y2;
    std::vector<uint32_t> expected;  // the 4x2 area from (0, 0)
  };
  const StretchCase cases[] = {
      {"doubled wide", 0, 0, 4, 2, {1, 1, 2, 2, 3, 3, 4, 4}},
      {"mirrored left-right", 4, 0, 0, 2, {2, 2, 1, 1, 4, 4, 3, 3}},
      {"mirrored up-down", 0, 2, 4, 0, {3, 3, 4, 4, 1, 1, 2, 2}},
      {"mirrored both", 4, 2, 0, 0, {4, 4, 3, 3, 2, 2, 1, 1}},
      {"shrunk to one column", 0, 0, 1, 2, {2, 0, 0, 0, 4, 0, 0, 0}},
      {"zero width", 0, 0, 0, 2, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const StretchCase& c : cases) {
    comp_clear();
    DrawImageStretched(c.x1, c.y1, c.x2, c.y2, im, 0);
    std::vector<uint32_t> got;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) got.push_back(pixel_at(x, y));
    EXPECT_EQ(got, c.expected) << c.name;
  }
  // A sprite stretched into (22, 51)-(54, 99) covers 32 x 48 pixels.
  comp_clear();
  DrawImageStretched(22, 51, 54, 99, make_image(1, 1, {0xFFFFFF}), 0);
  int count = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 80; ++x) count += pixel_at(x, y) != 0;
  EXPECT_EQ(count, 32 * 48);
  EXPECT_NE(pixel_at(22, 51), 0u);
  EXPECT_EQ(pixel_at(54, 98), 0u);
}

TEST_F(CompositorTest, RotationIsClockwiseOnScreen) {
  // a b      c a
  // c d  ->  d b  after a quarter turn clockwise about the centre.
  int im = make_image(2, 2, {1, 2, 3, 4});
  DrawImageRotated(11, 11, 1.0, M_PI / 2, im, 0, 0);
  EXPECT_EQ(pixel_at(10, 10), 3u);
  EXPECT_EQ(pixel_at(11, 10), 1u);
  EXPECT_EQ(pixel_at(10, 11), 4u);
  EXPECT_EQ(pixel_at(11, 11), 2u);
  comp_clear();
  DrawImageRotated(11, 11, 1.0, 0.0, im, 0, 1);  // flipped left-right
  EXPECT_EQ(pixel_at(10, 10), 2u);
  EXPECT_EQ(pixel_at(11, 11), 3u);
  comp_clear();
  DrawImageRotated(11, 11, 2.0, 0.0, im, 0, 0);  // doubled about the centre
  EXPECT_EQ(pixel_at(9, 9), 1u);
  EXPECT_EQ(pixel_at(12, 12), 4u);
  EXPECT_EQ(pixel_at(8, 8), 0u);
  EXPECT_EQ(pixel_at(13, 13), 0u);
  comp_clear();
  DrawImageRotated(11, 11, 0.0, 0.0, im, 0, 0);  // scale 0 draws nothing
  EXPECT_EQ(pixel_at(10, 10), 0u);
}

TEST_F(CompositorTest, RotationAboutAPointPutsThatPointThere) {
  std::vector<uint32_t> px(16, 1);
  px[15] = 9;  // pixel (3, 3)
  int im = make_image(4, 4, px);
  DrawImageRotatedAround(100, 100, 3, 3, 1.0, 0.0, im, 0, 0);
  EXPECT_EQ(pixel_at(100, 100), 9u);
  EXPECT_EQ(pixel_at(97, 97), 1u);
  EXPECT_EQ(pixel_at(101, 101), 0u);
  comp_clear();
  DrawImageRotatedAround(100, 100, 3, 3, 1.0, M_PI, im, 0, 0);  // half turn about (3, 3)
  EXPECT_EQ(pixel_at(99, 99), 9u);
  EXPECT_EQ(pixel_at(102, 102), 1u);
  EXPECT_EQ(pixel_at(98, 98), 0u);
}

TEST_F(CompositorTest, QuadMapsCornersAndDrawsTheDiagonalOnce) {
  std::vector<uint32_t> px(16);
  for (int i = 0; i < 16; ++i) px[static_cast<size_t>(i)] = static_cast<uint32_t>(i + 1) * 0x0A0A0A;
  int im = make_image(4, 4, px);
  DrawImageQuad(10, 10, 14, 10, 14, 14, 10, 14, im, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel_at(10 + x, 10 + y), px[static_cast<size_t>(y * 4 + x)]);
  EXPECT_EQ(pixel_at(14, 14), 0u);
  // Corners given right to left show the image mirrored.
  comp_clear();
  DrawImageQuad(14, 10, 10, 10, 10, 14, 14, 14, im, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel_at(10 + x, 10 + y), px[static_cast<size_t>(y * 4 + 3 - x)]);
  // Blended, every pixel is hit exactly once: a uniform image gives a uniform result.
  fill_screen(DST);
  SetBlendMode(BLEND_ALPHA, 128);
  DrawImageQuad(20, 20, 60, 20, 60, 60, 20, 60, make_image(1, 1, {SRC}), 0);
  for (int y = 20; y < 60; ++y)
    for (int x = 20; x < 60; ++x) ASSERT_EQ(pixel_at(x, y), 0x7D7D7Fu) << x << "," << y;
  EXPECT_EQ(pixel_at(60, 40), DST);
  // A squeezed wall side (zero width) draws nothing.
  comp_clear();
  DrawImageQuad(30, 10, 30, 20, 30, 40, 30, 30, im, 0);
  for (int y = 0; y < 50; ++y) EXPECT_EQ(pixel_at(30, y), 0u);
}

TEST_F(CompositorTest, QuadTrapezoidCoversItsArea) {
  // A wall top: wide at the bottom, narrow at the top.
  int im = make_image(1, 1, {0xFFFFFF});
  DrawImageQuad(20, 0, 40, 0, 60, 20, 0, 20, im, 0);
  EXPECT_NE(pixel_at(30, 1), 0u);
  EXPECT_EQ(pixel_at(5, 1), 0u);
  EXPECT_NE(pixel_at(1, 19), 0u);
  EXPECT_NE(pixel_at(58, 19), 0u);
  EXPECT_EQ(pixel_at(30, 20), 0u);
}

// The quad rule in its plainest form, pixel by pixel: a quad is the triangles (0, 1, 2) and
// (0, 2, 3); in doubled coordinates (pixel centres odd) a pixel is inside a counter-clockwise
// triangle when all three edge values are at least 0, a value of exactly 0 counting only for an
// edge going down (or left when level); its texel is the edge-weighted mean of the corners'
// texture coordinates, rounded down, at most the last row or column.
std::vector<uint32_t> reference_quad(const int xs[4], const int ys[4], int w, int h,
                                     const std::vector<uint32_t>& texels, const int clip[4]) {
  std::vector<uint32_t> out(SCREEN_WIDTH * SCREEN_HEIGHT, 0);
  struct V {
    int64_t x, y, u, v;
  };
  const int64_t us[4] = {0, w, w, 0}, vs[4] = {0, 0, h, h};
  V q[4];
  for (int k = 0; k < 4; ++k) q[k] = {2 * int64_t{xs[k]}, 2 * int64_t{ys[k]}, us[k], vs[k]};
  auto edge = [](const V& a, const V& b, int64_t px, int64_t py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
  };
  auto owns = [](const V& a, const V& b) { return b.y - a.y > 0 || (b.y == a.y && b.x - a.x < 0); };
  for (const auto& [i, j, k] : {std::tuple{0, 1, 2}, std::tuple{0, 2, 3}}) {
    V a = q[i], b = q[j], c = q[k];
    int64_t area = edge(a, b, c.x, c.y);
    if (area == 0) continue;
    if (area < 0) std::swap(b, c), area = -area;
    for (int y = clip[1]; y < clip[3]; ++y)
      for (int x = clip[0]; x < clip[2]; ++x) {
        int64_t px = 2 * x + 1, py = 2 * y + 1;
        int64_t e0 = edge(b, c, px, py), e1 = edge(c, a, px, py), e2 = edge(a, b, px, py);
        if (e0 < 0 || e1 < 0 || e2 < 0) continue;
        if ((e0 == 0 && !owns(b, c)) || (e1 == 0 && !owns(c, a)) || (e2 == 0 && !owns(a, b))) continue;
        int64_t u = std::min<int64_t>((e0 * a.u + e1 * b.u + e2 * c.u) / area, w - 1);
        int64_t v = std::min<int64_t>((e0 * a.v + e1 * b.v + e2 * c.v) / area, h - 1);
        out[static_cast<size_t>(y * SCREEN_WIDTH + x)] = texels[static_cast<size_t>(v * w + u)];
      }
  }
  return out;
}

TEST_F(CompositorTest, QuadsFollowThePixelRuleExactly) {
  // Random quads of every shape (crossed, degenerate, upright rectangles, far off the edges,
  // slivers) under random clips, against the rule above; every texel has its own colour.
  const int w = 7, h = 5;
  std::vector<uint32_t> texels(w * h);
  for (int i = 0; i < w * h; ++i) texels[static_cast<size_t>(i)] = 0x010203u * static_cast<uint32_t>(i + 1);
  int im = make_image(w, h, texels);
  uint32_t seed = 12345;
  auto next = [&](int lo, int hi) {
    seed = seed * 1103515245u + 12345u;
    return lo + static_cast<int>((seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
  };
  for (int round = 0; round < 200; ++round) {
    int xs[4], ys[4];
    // Small quads near a point, wide ones across the screen, and walls' slanted trapezoids.
    const int spread = round % 3 == 0 ? 6 : round % 3 == 1 ? 400 : 60;
    const int cx = next(-20, SCREEN_WIDTH + 20), cy = next(-20, SCREEN_HEIGHT + 20);
    for (int k = 0; k < 4; ++k) xs[k] = cx + next(-spread, spread), ys[k] = cy + next(-spread, spread);
    if (round % 10 == 0) xs[1] = xs[0], ys[1] = ys[0];  // a corner given twice
    if (round % 4 == 3) {  // an upright rectangle (a wall top), either way round
      xs[1] = xs[2], xs[3] = xs[0], ys[1] = ys[0], ys[3] = ys[2];
      if (round % 20 == 3) xs[1] = xs[2] = xs[0];  // no width
    }
    int clip[4] = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    if (round % 2 == 1) clip[0] = next(0, 300), clip[1] = next(0, 200), clip[2] = next(340, 640), clip[3] = next(260, 480);
    comp_reset_state();
    comp_clear();
    comp_set_clip(clip[0], clip[1], clip[2], clip[3]);
    DrawImageQuad(xs[0], ys[0], xs[1], ys[1], xs[2], ys[2], xs[3], ys[3], im, 0);
    const std::vector<uint32_t> expected = reference_quad(xs, ys, w, h, texels, clip);
    int differing = 0;
    for (size_t i = 0; i < expected.size(); ++i) differing += kit_frame_buffer()[i] != expected[i];
    ASSERT_EQ(differing, 0) << "round " << round;
  }
}

TEST_F(CompositorTest, ChipMapSkipsNegativeEntries) {
  int chips[] = {make_image(2, 2, {1, 1, 1, 1}), make_image(2, 2, {KEY, 2, 2, 2}, KEY)};
  const int map[] = {0, -1, 1, 99, 1, 0, -1, 99};  // pitch 4, 3 columns used
  fill_screen(DST);
  DrawChipMap(10, 10, 3, 2, map, 4, 2, chips, 1);
  EXPECT_EQ(pixel_at(10, 10), 1u);
  EXPECT_EQ(pixel_at(12, 10), DST);
  EXPECT_EQ(pixel_at(14, 10), DST);  // key pixel, transparent map
  EXPECT_EQ(pixel_at(15, 10), 2u);
  EXPECT_EQ(pixel_at(11, 13), 2u);
  EXPECT_EQ(pixel_at(13, 13), 1u);
  EXPECT_EQ(pixel_at(14, 12), DST);
  EXPECT_EQ(pixel_at(16, 10), DST);
}

TEST_F(CompositorTest, BoxesAndLinesExcludeTheirEnds) {
  DrawRect(10, 10, 13, 12, 0xFFFFFF, 1);
  int filled = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) filled += pixel_at(x, y) != 0;
  EXPECT_EQ(filled, 6);
  EXPECT_NE(pixel_at(12, 11), 0u);
  comp_clear();
  DrawRect(13, 12, 10, 10, 0xFFFFFF, 1);  // corners in either order
  EXPECT_NE(pixel_at(10, 10), 0u);
  EXPECT_EQ(pixel_at(13, 12), 0u);
  // An outline draws each border pixel once, also under additive blending.
  comp_clear();
  SetBlendMode(BLEND_ADD, 255);
  DrawRect(0, 0, 4, 3, 0x101010, 0);
  const uint32_t outline[3][4] = {{1, 1, 1, 1}, {1, 0, 0, 1}, {1, 1, 1, 1}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel_at(x, y), outline[y][x] * 0x101010u) << x << "," << y;
  comp_reset_state();
  comp_clear();
  DrawLineSegment(0, 20, 5, 20, 0xFFFFFF);
  EXPECT_NE(pixel_at(4, 20), 0u);
  EXPECT_EQ(pixel_at(5, 20), 0u);
  DrawLineSegment(0, 30, 3, 33, 0xFFFFFF);
  EXPECT_NE(pixel_at(2, 32), 0u);
  EXPECT_EQ(pixel_at(3, 33), 0u);
  DrawLineSegment(9, 40, 9, 40, 0xFFFFFF);
  EXPECT_EQ(pixel_at(9, 40), 0u);
}

TEST_F(CompositorTest, DerivedImagesAreViewsOfTheirSource) {
  int src = make_image(3, 2, {1, 2, 3, 4, 5, 6});
  int part = DeriveImage(1, 0, 2, 2, src);
  int w = 0, h = 0;
  ASSERT_EQ(GetImageSize(part, &w, &h), 0);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  DrawImage(0, 0, part, 0);
  EXPECT_EQ(pixel_at(0, 0), 2u);
  EXPECT_EQ(pixel_at(1, 1), 6u);
  EXPECT_EQ(pixel_at(2, 0), 0u);
  // Clamped to the source; empty views fail.
  int edge = DeriveImage(2, 1, 5, 5, src);
  ASSERT_EQ(GetImageSize(edge, &w, &h), 0);
  EXPECT_EQ(w * h, 1);
  EXPECT_EQ(DeriveImage(3, 0, 1, 1, src), -1);
  // Made and released every frame without growing the store.
  int before = comp_image_count();
  for (int i = 0; i < 1000; ++i) DeleteImage(DeriveImage(0, 0, 1, 1, src), 0);
  EXPECT_EQ(comp_image_count(), before);
}

// Images are kept with a palette of one or two bytes a pixel when their colours allow, or as
// they are: pictures of 256, 257 and 70,000 different colours (one past each limit), each with
// its key colour in a corner, draw back every pixel as given, by plain copies, stretches,
// rotations and quads, views of them included.
TEST_F(CompositorTest, PicturesOfAnyNumberOfColoursDrawBackTheirOwnPixels) {
  for (int colours : {256, 257, 70000}) {
    const int w = 560, h = std::max(2, (colours + w - 1) / w);  // two copies fit one above the other
    std::vector<uint32_t> px(static_cast<size_t>(w * h));
    for (size_t i = 0; i < px.size(); ++i)
      px[i] = static_cast<uint32_t>(i % static_cast<size_t>(colours)) * 0x9E3779u & 0xFFFFFFu;
    px[0] = KEY;
    const int im = make_image(w, h, px, KEY);
    fill_screen(DST);
    DrawImage(0, 0, im, 1);
    DrawImage(0, h, im, 0);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t want = px[static_cast<size_t>(y * w + x)];
        if (pixel_at(x, y) != (x == 0 && y == 0 ? DST : want)) ++wrong;
        if (pixel_at(x, h + y) != want) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << colours << " colours";
    // The same picture as one image per pixel, against the other ways of drawing.
    const int part = DeriveImage(3, 1, 2, 1, im);
    fill_screen(DST);
    DrawImageStretched(300, 0, 304, 2, part, 0);  // two source pixels, each 2 x 2
    EXPECT_EQ(pixel_at(300, 0), px[static_cast<size_t>(w + 3)]) << colours;
    EXPECT_EQ(pixel_at(303, 1), px[static_cast<size_t>(w + 4)]) << colours;
    DrawImageRotatedAround(400, 10, 0, 0, 1.0, 0.0, part, 0, 0);
    EXPECT_EQ(pixel_at(400, 10), px[static_cast<size_t>(w + 3)]) << colours;
    const int xs[4] = {500, 502, 502, 500}, ys[4] = {0, 0, 1, 1};
    DrawImageQuad(xs[0], ys[0], xs[1], ys[1], xs[2], ys[2], xs[3], ys[3], part, 0);
    EXPECT_EQ(pixel_at(501, 0), px[static_cast<size_t>(w + 4)]) << colours;
  }
}

TEST_F(CompositorTest, ExtremeArgumentsNeitherHangNorCrash) {
  int im = make_image(2, 2, {1, 2, 3, 4});
  const int big = 2000000000;
  DrawLineSegment(-big, 5, big, 5, 0xFFFFFF);
  DrawRect(-big, -big, big, big, 0xFFFFFF, 0);  // the outline lies off the screen
  DrawImageQuad(-big, -big, big, -big, big, big, -big, big, im, 0);
  DrawImageRotated(100, 100, 1.0, std::nan(""), im, 0, 0);
  DrawImageRotated(100, 100, 1e300, 0.0, im, 0, 0);
  DrawImageRotated(100, 100, 1e-300, 0.0, im, 0, 0);
  for (int y = 0; y < SCREEN_HEIGHT; y += 7)
    for (int x = 0; x < SCREEN_WIDTH; x += 7) ASSERT_EQ(pixel_at(x, y), 0u) << x << "," << y;
  DrawImageStretched(-big, -big, big, big, im, 0);
  DrawRect(-big, -big, big, big, 0xFFFFFF, 1);
  EXPECT_EQ(pixel_at(639, 479), 0xFFFFFFu);
}

TEST_F(CompositorTest, ClearMakesTheBackBufferBlack) {
  fill_screen(DST);
  SetClipArea(0, 0, 1, 1);
  ClearDrawTarget();
  EXPECT_EQ(pixel_at(639, 479), 0u);
}

}  // namespace
