// The title and the course list compared pixel for pixel with their reference pictures in
// tests/screen/golden/ (drawn from the generated art; see the README there).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/random.h"
#include "core/task.h"
#include "core/task_types.h"
#include "dungeon/menu_input.h"
#include "files/settings.h"
#include "platform/compositor.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "scenes/title.h"
#include "scenes/title_fixture.h"
#include "screen/golden_compare.h"
#include "screen/particles.h"
#include "screen/screen_particles.h"
#include "screen/startup.h"

namespace {

class TitleScreens : public TitleFixture {
 protected:
  void draw_frames(int n) { frames(n); }
  TitleState* state() { return title_state(); }
};

TEST_F(TitleScreens, TitleMenu) {
  draw_frames(1);
  expect_matches_golden("title");
}

// The plates have slid in, the first course shows its banner and picture, lights fall.
TEST_F(TitleScreens, CourseList) {
  task_send(state()->select_input, title_, MENU_DECIDE, nullptr, 0);
  draw_frames(90);
  expect_matches_golden("course_list");
}

// ---- legibility ---------------------------------------------------------------------------------

// Relative luminance of a screen pixel (sRGB channels made linear, weighted 0.2126, 0.7152, 0.0722).
double luminance(uint32_t pixel) {
  auto linear = [](int c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear((pixel >> 16) & 0xFF) + 0.7152 * linear((pixel >> 8) & 0xFF) + 0.0722 * linear(pixel & 0xFF);
}

// Contrast of letters with what surrounds them on the frame: the letters' pixels are where the
// drawing alone is bright (at least 160 in some channel: the strokes, not their soft edges), the
// surroundings every pixel within two of a stroke that the drawing alone leaves black. The ratio
// is (L1 + 0.05) / (L2 + 0.05) of their mean luminances, the lighter over the darker.
double letter_contrast(const std::vector<uint32_t>& frame, const std::function<void()>& draw_alone) {
  comp_reset_state();
  comp_clear();
  draw_alone();
  const std::vector<uint32_t> alone(kit_frame_buffer(), kit_frame_buffer() + 640 * 480);
  auto bright = [&](int i) {
    const uint32_t p = alone[i];
    return ((p >> 16) & 0xFF) >= 160 || ((p >> 8) & 0xFF) >= 160 || (p & 0xFF) >= 160;
  };
  double letters = 0, around = 0;
  int n_letters = 0, n_around = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const int i = y * 640 + x;
      if (bright(i)) {
        letters += luminance(frame[i]);
        ++n_letters;
        continue;
      }
      if ((alone[i] & 0xFFFFFF) != 0) continue;
      bool near = false;
      for (int dy = -2; dy <= 2 && !near; ++dy)
        for (int dx = -2; dx <= 2 && !near; ++dx) {
          const int nx = x + dx, ny = y + dy;
          near = nx >= 0 && ny >= 0 && nx < 640 && ny < 480 && bright(ny * 640 + nx);
        }
      if (near) {
        around += luminance(frame[i]);
        ++n_around;
      }
    }
  if (n_letters == 0 || n_around == 0) return 0;
  const double a = letters / n_letters, b = around / n_around;
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Every entry, lit (the cursor's) and dim (at a fifth of full strength), and the version text,
// which is subtracted to black, read at 3:1 at least, the usual floor for large text.
TEST_F(TitleScreens, EntriesAndVersionStandOutFromThePicture) {
  state()->continue_available = 1;  // entry 0 is drawn too
  constexpr int TEXT_CELLS = 2410;  // "cg/title_txt0.bmp"
  double lowest[3] = {1e9, 1e9, 1e9};  // lit, dim, version
  for (int cursor = 0; cursor < 8; ++cursor) {
    state()->cursor = cursor;
    draw_frames(1);
    const std::vector<uint32_t> frame(kit_frame_buffer(), kit_frame_buffer() + 640 * 480);
    for (int entry = 0; entry < 8; ++entry) {
      const double ratio = letter_contrast(frame, [&] { DrawImage(50, 160 + 35 * entry, image_handles[TEXT_CELLS + entry], 1); });
      EXPECT_GE(ratio, 3.0) << "entry " << entry << (entry == cursor ? " lit" : " dim");
      double& low = lowest[entry == cursor ? 0 : 1];
      low = std::min(low, ratio);
    }
    const double version = letter_contrast(frame, [] { DrawTextWithFont(520, 95, "Ver1.20", PackColor(255, 255, 255), font_16, 0, 0); });
    EXPECT_GE(version, 3.0) << "Ver1.20";
    lowest[2] = std::min(lowest[2], version);
  }
  std::printf("lowest contrast: lit entry %.2f, dim entry %.2f, version %.2f\n", lowest[0], lowest[1], lowest[2]);
}

// ---- the drifting lights over the job picture -----------------------------------------------------

// What the lights add to the job picture's place (400 x 350 at (40, 115), cut at the screen's
// bottom): the mean rise over its channels, in levels of 0 to 255, and the share of its pixels
// that some channel shows more than 32 levels (an eighth of full scale) above the picture alone.
struct Veil {
  double mean_rise, covered;
};

Veil veil(const std::vector<uint32_t>& frame, const std::vector<uint32_t>& alone) {
  double rise = 0;
  int covered = 0, n = 0;
  for (int y = 115; y < 465; ++y)
    for (int x = 40; x < 440; ++x, ++n) {
      const uint32_t p = frame[y * 640 + x], q = alone[y * 640 + x];
      int most = 0;
      for (int shift : {16, 8, 0}) {
        const int d = static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF);
        rise += d;
        most = std::max(most, d);
      }
      covered += most > 32;
    }
  return {rise / (3.0 * n), double(covered) / n};
}

std::vector<uint32_t> screen_copy() { return {kit_frame_buffer(), kit_frame_buffer() + 640 * 480}; }

// Frames between the measured ones run without drawing: the lights move and end the same.
void set_drawing(bool on) {
  HeadlessConfig config;
  config.draw = on;
  headless_configure(config);
}

// The job selection left running for 3000 frames (50 seconds) with its rising lights. Each
// light keeps to its rules: at most 1000 frames of life, and gone once it is above row -40.
// The lights are a faint drift in front of the job picture, held against the same frame drawn
// with the light layer paused. The picture stays in sight while, at any time once their number
// has settled (after 600 frames, longer than a light takes to cross the screen), they show over
// no more than a twentieth of its place, so nineteen parts in twenty are the picture as drawn,
// and raise its mean by no more than 6 levels (under 2.5% of full scale: a veil over the whole
// picture would have to be that faint not to dim its contrast visibly).
TEST_F(TitleScreens, DriftingLightsLeaveTheJobPictureInSight) {
  Task* courses = open_from_title(1, &tas_ctr_extra_select);
  ASSERT_NE(courses, nullptr);
  const int32_t down[2] = {0, 1};
  task_send(nullptr, courses, MENU_MOVE, down, sizeof down);  // Normal: the job picture alone
  task_send(nullptr, courses, MENU_DECIDE, nullptr, 0);
  set_drawing(false);
  draw_frames(300);  // the background has faded in (255 frames), the picture slid in
  set_drawing(true);
  task_pause(title_particles);
  draw_frames(1);
  const std::vector<uint32_t> alone = screen_copy();
  task_resume(title_particles);
  Veil worst = {0, 0}, sum = {0, 0};
  int samples = 0;
  for (int f = 1; f <= 3000; ++f) {
    const bool measured = f > 600 && f % 25 == 0;
    set_drawing(measured);
    draw_frames(1);
    const PtrList* lights = event_particle_list(title_particles);
    for (int i = 0; i < lights->count; ++i) {
      const Particle* p = static_cast<const Particle*>(lights->items[i]);
      ASSERT_GE(p->life, 1);
      ASSERT_LE(p->life, 1000);
      if (p->vy < 0) {
        ASSERT_GE(p->y / 1024, -40) << "a light above the screen stays";
      }
    }
    if (measured) {
      const Veil v = veil(screen_copy(), alone);
      worst = {std::max(worst.mean_rise, v.mean_rise), std::max(worst.covered, v.covered)};
      sum = {sum.mean_rise + v.mean_rise, sum.covered + v.covered};
      ++samples;
      EXPECT_LE(v.covered, 0.05) << "frame " << f;
      EXPECT_LE(v.mean_rise, 6.0) << "frame " << f;
    }
  }
  set_drawing(true);
  std::printf("job picture: the lights add %.1f levels on average (%.1f at most) and show over %.1f%% of it "
              "(%.1f%% at most)\n", sum.mean_rise / samples, worst.mean_rise, 100 * sum.covered / samples,
              100 * worst.covered);
}

}  // namespace
