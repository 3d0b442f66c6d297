// Compositor throughput: full-screen blits of 64 x 64 images in each blend mode, quad-mapped
// wall sides, and grid text. Each reports the target pixels written per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/compositor.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace {

int make_tile() {
  std::vector<uint32_t> px(64 * 64);
  // Red follows x, green y and blue their exclusive or, so pixel (1, 2) is 0x04080C. A channel
  // reaches at most 63 * 4 = 252, so no gradient pixel can equal 0xFF00FF.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      px[static_cast<size_t>(y * 64 + x)] = (x * 4) << 16 | (y * 4) << 8 | ((x ^ y) & 0x3F) * 4;
  // Only this corner pixel carries the value that is also handed over as the last argument below.
  px[0] = 0xFF00FF;
  return comp_image_create(64, 64, px.data(), 64, 0xFF00FF);
}

// Keeps a kit that is already running, so the benchmarks of one process share it.
void start_kit() {
  if (KitIsRunning()) return;
  kit_select_backend(KitBackend::Headless);
  KitStartup();
}

// The tile, blend mode and brightness are set up before the loop, so only the drawing is timed.
void blit_screen(benchmark::State& state, int mode, int param, int bright) {
  start_kit();
  int tile = make_tile();
  comp_reset_state();
  SetBlendMode(mode, param);
  SetDrawBrightness(bright, bright, bright);
  for (auto _ : state) {
    // Where a screen side is not a multiple of 64, the last tile reaches past the edge; the
    // counter below still counts screen pixels only.
    for (int y = 0; y < SCREEN_HEIGHT; y += 64)
      for (int x = 0; x < SCREEN_WIDTH; x += 64) DrawImage(x, y, tile, 1);
    benchmark::DoNotOptimize(kit_frame_buffer()[0]);
  }
  state.counters["pixels/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * SCREEN_WIDTH * SCREEN_HEIGHT, benchmark::Counter::kIsRate);
  comp_image_delete(tile);
  // Keeps this blend mode and brightness from carrying over into the next benchmark.
  comp_reset_state();
}

void BM_BlitNone(benchmark::State& s) { blit_screen(s, BLEND_NONE, 255, 255); }
void BM_BlitAlpha(benchmark::State& s) { blit_screen(s, BLEND_ALPHA, 120, 255); }
void BM_BlitAdd(benchmark::State& s) { blit_screen(s, BLEND_ADD, 200, 255); }
void BM_BlitSubtract(benchmark::State& s) { blit_screen(s, BLEND_SUBTRACT, 200, 255); }
// Same mode and parameter as BM_BlitAlpha, so the gap between the two is the cost of the lower
// brightness.
void BM_BlitAlphaDimmed(benchmark::State& s) { blit_screen(s, BLEND_ALPHA, 120, 128); }

// A pseudo-3D view: every cell of a 10 x 8 grid gets a side and a top, as trapezoids.
void BM_QuadWalls(benchmark::State& state) {
  start_kit();
  int tile = make_tile();
  comp_reset_state();
  int64_t pixels = 0;
  for (auto _ : state) {
    for (int cy = 0; cy < 8; ++cy)
      for (int cx = 0; cx < 10; ++cx) {
        int x = cx * 64, y = cy * 64;
        // Corners run clockwise from the upper left. The side is 48 pixels high on its left edge
        // and 64 on its right, 56 on average over 16 columns.
        DrawImageQuad(x, y + 8, x + 16, y, x + 16, y + 64, x, y + 56, tile, 1);        // side
        DrawImageQuad(x + 16, y, x + 64, y, x + 56, y + 8, x, y + 8, tile, 1);         // top
      }
    // Comes to 80 cells * 1376 = 110080 pixels an iteration.
    pixels += 10 * 8 * (16 * 56 + 8 * 60);  // approximate covered area
    benchmark::DoNotOptimize(kit_frame_buffer()[0]);
  }
  state.counters["pixels/s"] = benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsRate);
  comp_image_delete(tile);
}

// Twenty lines of 52 half-width cells of grid text, anti-aliased or plain.
void text_screen(benchmark::State& state, int type) {
  start_kit();
  comp_reset_state();
  int font = CreateFontToHandle("", 24, 1, type, 1, -1, -1);
  const char* line = "ZODOD Ver1.20 途中セーブデータ 1234567890 あいうえお";
  for (auto _ : state) {
    for (int row = 0; row < 20; ++row) DrawTextWithFont(0, row * 24, line, 0xFFFFFF, font, 0, 0);
    benchmark::DoNotOptimize(kit_frame_buffer()[0]);
  }
  int width = MeasureTextWidth(line, 63, font, 0);
  // Counts whole text boxes, 20 lines of 24 pixel rows times the width, so the gaps between
  // strokes count as written too.
  state.counters["pixels/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 20 * 24 * width, benchmark::Counter::kIsRate);
}

void BM_TextPlain(benchmark::State& s) { text_screen(s, FONT_TYPE_NORMAL); }
void BM_TextAntialiased(benchmark::State& s) { text_screen(s, FONT_TYPE_ANTIALIASING); }

}  // namespace

// Any of these can be run alone through the library's filter, which is why each body calls
// start_kit itself.
BENCHMARK(BM_BlitNone);
BENCHMARK(BM_BlitAlpha);
BENCHMARK(BM_BlitAdd);
BENCHMARK(BM_BlitSubtract);
BENCHMARK(BM_BlitAlphaDimmed);
BENCHMARK(BM_QuadWalls);
BENCHMARK(BM_TextPlain);
BENCHMARK(BM_TextAntialiased);
