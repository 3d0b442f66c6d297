// Where the 640 x 480 picture goes on a full screen, and which OpenGL renderers draw on the
// processor (those the window surface replaces).
#include <gtest/gtest.h>

#include "platform/backend.h"

namespace {

struct FitCase {
  int out_w, out_h;
  PictureFit want;
};

TEST(PictureFit, FillsWhatFitsWithTheShapeKeptAndCentred) {
  const FitCase cases[] = {
      // The window itself: the picture as it is.
      {640, 480, {0, 0, 640, 480, true}},
      // 5:4 is narrower than 4:3: the width is filled at twice the size (1280 x 960), and the
      // 64 rows left over are split into bands of 32 above and below.
      {1280, 1024, {0, 32, 1280, 960, true}},
      // 16:9 is wider: the height is filled, 1080 * 4 / 3 = 1440 wide, (1920 - 1440) / 2 = 240
      // on each side; 1080 is 2.25 times 480, not a whole scale.
      {1920, 1080, {240, 0, 1440, 1080, false}},
      // 768 * 4 / 3 = 1024 wide, (1366 - 1024) / 2 = 171 on the left.
      {1366, 768, {171, 0, 1024, 768, false}},
      // Exactly 4:3 at 1.25 times: filled, smoothed.
      {800, 600, {0, 0, 800, 600, false}},
      // 1440 is three times 480: 1920 x 1440 in the middle of 2560, 320 on each side.
      {2560, 1440, {320, 0, 1920, 1440, true}},
      // Upright: 480 wide makes 360 high, (640 - 360) / 2 = 140 above.
      {480, 640, {0, 140, 480, 360, false}},
  };
  for (const FitCase& c : cases) {
    const PictureFit got = picture_fit(c.out_w, c.out_h);
    EXPECT_EQ(got.x, c.want.x) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(got.y, c.want.y) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(got.w, c.want.w) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(got.h, c.want.h) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(got.whole, c.want.whole) << c.out_w << "x" << c.out_h;
  }
  const PictureFit none = picture_fit(0, 0);
  EXPECT_EQ(none.w * none.h, 0);
}

TEST(PictureFit, OnlyRasterisersOnTheProcessorCountAsSoftware) {
  EXPECT_TRUE(gl_renderer_is_software("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(gl_renderer_is_software("softpipe"));
  EXPECT_TRUE(gl_renderer_is_software("Software Rasterizer"));
  // Graphics cards, one of them with LLVM in its name.
  EXPECT_FALSE(gl_renderer_is_software("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
  EXPECT_FALSE(gl_renderer_is_software("AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49)"));
  EXPECT_FALSE(gl_renderer_is_software("NVIDIA GeForce GTX 1060/PCIe/SSE2"));
  // No answer: not known to be software, so the card's renderer is tried as before.
  EXPECT_FALSE(gl_renderer_is_software(""));
  EXPECT_FALSE(gl_renderer_is_software(nullptr));
}

}  // namespace
