// Start-up under the headless kit: every graphics file lands in its stretch of image_handles,
// the progress screen shows one frame per step, missing files leave -1 and start-up goes on,
// and a switch of the screen mode loads every image and font again.
#include "screen/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/root.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "files/settings.h"
#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "platform/kit_test_support.h"
#include "linked_assets.h"
#include "scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// Progress frames of a start-up: 86 graphics files, 5 fonts, 13 music tracks, 33 sound
// effects and the two closing frames.
constexpr uint64_t STARTUP_FRAMES = 86 + 5 + 13 + 33 + 2;
constexpr uint64_t RELOAD_FRAMES = 86 + 5;

// Index ranges no graphics file fills.
struct Range {
  int first, last;
};
constexpr Range UNFILLED[] = {{130, 1089},  {1138, 1233}, {1834, 1834}, {2113, 2144},
                              {2316, 2318}, {2394, 2394}, {2409, 2409}, {2426, 2443},
                              {2445, 2445}, {2453, 2457}, {2460, 2461}, {2464, 2466}};

bool unfilled(int index) {
  for (Range r : UNFILLED)
    if (index >= r.first && index <= r.last) return true;
  return false;
}

// A few files by their first index, cell count and cell size, with neighbours of other sizes
// on either side where the table has them.
struct Sheet {
  const char* file;
  int first, count, w, h;
};
constexpr Sheet SHEETS[] = {
    {"status4.bmp", 0, 40, 16, 16},       {"bigmapchip.bmp", 40, 18, 8, 8},
    {"mapchip.bmp", 58, 72, 64, 64},      {"mirune_dot.bmp", 1090, 48, 64, 96},
    {"enemy.bmp", 1234, 562, 64, 96},     {"dragon.bmp", 1796, 6, 64, 128},
    {"item.bmp", 1802, 32, 64, 64},       {"trap.bmp", 1835, 10, 64, 64},
    {"lv_num.tga", 1854, 10, 20, 40},     {"num.tga", 1864, 84, 16, 16},
    {"skilltree_point.bmp", 1948, 11, 32, 32}, {"levelup.bmp", 1963, 1, 110, 32},
    {"magiccircle.bmp", 2000, 1, 700, 700}, {"seffect2.bmp", 2201, 48, 72, 72},
    {"nor_mes_window.bmp", 2249, 2, 640, 96}, {"enemy_level.bmp", 2343, 24, 8, 8},
    {"diffselect1.bmp", 2367, 18, 250, 50}, {"jobselect_ex.bmp", 2468, 24, 400, 350},
    {"easy_plus.bmp", 2492, 1, 450, 250},
};

bool valid(int handle) { return handle != 0 && handle != -1; }

class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    kit_select_backend(KitBackend::Headless);
    HeadlessConfig config;
    config.draw = false;
    headless_configure(config);
    for (int& handle : image_handles) handle = 0;
    for (MusicTrack& track : music_tracks) {
      track.handle = -1;
      track.loaded = 0;
    }
    settings_load();  // defaults: window, music and sound on
  }
  void TearDown() override {
    if (KitIsRunning()) KitShutdown();
  }

  // Starts the game and returns the number of frames the progress screen showed.
  uint64_t start() {
    const uint64_t before = headless_frame_count();
    game_init();
    return headless_frame_count() - before;
  }

  ScratchDir dir;
};

}  // namespace

TEST_F(Startup, EveryGraphicsFileFillsItsStretch) {
  link_assets({});
  EXPECT_EQ(start(), STARTUP_FRAMES);
  size_t filled = 0;
  for (int i = 0; i < IMAGE_COUNT; ++i) {
    if (unfilled(i)) {
      ASSERT_EQ(image_handles[i], 0) << "index " << i;
    } else {
      ASSERT_TRUE(valid(image_handles[i])) << "index " << i;
      ++filled;
    }
  }
  EXPECT_EQ(filled, 1370u);
  // Each filled index holds its own image.
  std::set<int> distinct(image_handles, image_handles + IMAGE_COUNT);
  EXPECT_EQ(distinct.size(), filled + 1);
  for (const Sheet& s : SHEETS) {
    SCOPED_TRACE(s.file);
    for (int i : {s.first, s.first + s.count - 1}) {
      int w = 0, h = 0;
      ASSERT_EQ(GetImageSize(image_handles[i], &w, &h), 0) << "index " << i;
      EXPECT_EQ(w, s.w) << "index " << i;
      EXPECT_EQ(h, s.h) << "index " << i;
    }
  }
  for (int font : {font_16, font_16_thin, font_8, font_10, font_24, font_40}) EXPECT_NE(font, -1);
  for (int n = 0; n < SOUND_EFFECT_COUNT; ++n) EXPECT_NE(sound_effect_handles[n], -1) << n;
  for (const MusicTrack& track : music_tracks) {
    EXPECT_EQ(track.loaded, 1);
    EXPECT_NE(track.handle, -1) << track.stem;
  }
}

TEST_F(Startup, WithMusicOffNoTrackIsOpenedButTheStepsStillShow) {
  link_assets({});
  music_on = 0;
  EXPECT_EQ(start(), STARTUP_FRAMES);
  for (const MusicTrack& track : music_tracks) EXPECT_EQ(track.loaded, 0) << track.stem;
}

TEST_F(Startup, MissingFilesLeaveMinusOneAndStartUpGoesOn) {
  link_assets({"cg/enemy.bmp", "cg/thunder.bmp", "cg/loading.bmp", "wav/fire.wav"});
  EXPECT_EQ(start(), STARTUP_FRAMES);
  for (int i = 1234; i <= 1795; ++i) ASSERT_EQ(image_handles[i], -1) << i;
  EXPECT_EQ(image_handles[1995], -1);
  EXPECT_EQ(image_handles[IMAGE_LOADING], -1);
  EXPECT_EQ(sound_effect_handles[0], -1);
  EXPECT_TRUE(valid(image_handles[1233 + 563]));  // dragon.bmp right after the enemies
  EXPECT_TRUE(valid(image_handles[1994]));
  EXPECT_TRUE(valid(image_handles[1996]));
  EXPECT_NE(sound_effect_handles[1], -1);
}

// Damaged or foreign picture files in place of the game's: each is refused before it is decoded
// (its handles stay -1, as for a missing file) and start-up goes on, drawing or not.
TEST_F(Startup, DamagedPicturesAreRefusedBeforeDecoding) {
  auto le16 = [](std::vector<uint8_t>& b, size_t at, int v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  auto le32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  // 21 bytes: a run-length TGA header declaring 16385 x 62469 true-colour pixels, and 3 bytes.
  std::vector<uint8_t> tga(21, 0);
  tga[2] = 10;
  le16(tga, 12, 16385);
  le16(tga, 14, 62469);
  tga[16] = 24;
  // 29 bytes: a BMP header declaring 16 x 134,234,112 pixels, more than 2 GB.
  std::vector<uint8_t> bmp(29, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  le32(bmp, 10, 26);
  le32(bmp, 14, 12);
  le32(bmp, 18, 16);
  le32(bmp, 22, 134234112);
  // A whole, sound BMP of another size than the picture's (thunder.bmp is 640 x 48).
  const std::vector<uint32_t> pixels(8 * 8, 0x123456);
  for (int draw = 0; draw < 2; ++draw) {
    SCOPED_TRACE(draw ? "drawing" : "not drawing");
    if (KitIsRunning()) KitShutdown();
    fs::remove_all("cg");
    fs::remove_all("wav");
    fs::remove_all("sound");
    link_assets({"cg/lv.tga", "cg/num.tga", "cg/enemy.bmp", "cg/status3.bmp", "cg/thunder.bmp"});
    ASSERT_TRUE(write_file("cg/lv.tga", tga));
    ASSERT_TRUE(write_file("cg/num.tga", std::vector<uint8_t>(tga.begin(), tga.begin() + 10)));  // cut short
    ASSERT_TRUE(write_file("cg/enemy.bmp", bmp));
    ASSERT_TRUE(write_file("cg/status3.bmp", tga));  // not a BMP at all
    ASSERT_TRUE(write_bmp("cg/thunder.bmp", 8, 8, pixels));
    HeadlessConfig config;
    config.draw = draw == 1;
    headless_configure(config);
    EXPECT_EQ(start(), STARTUP_FRAMES);
    EXPECT_EQ(image_handles[1853], -1);                                  // lv.tga
    for (int i = 1864; i < 1864 + 84; ++i) ASSERT_EQ(image_handles[i], -1) << i;  // num.tga
    for (int i = 1234; i <= 1795; ++i) ASSERT_EQ(image_handles[i], -1) << i;      // enemy.bmp
    EXPECT_EQ(image_handles[1852], -1);                                  // status3.bmp
    EXPECT_EQ(image_handles[1995], -1);                                  // thunder.bmp
    EXPECT_TRUE(valid(image_handles[1851]));                             // status2.tga beside them
    EXPECT_TRUE(valid(image_handles[1796]));                             // dragon.bmp
  }
}

TEST_F(Startup, ScreenModeSwitchLoadsEverythingAgain) {
  link_assets({});
  ASSERT_EQ(start(), STARTUP_FRAMES);
  const std::vector<int> sounds(sound_effect_handles, sound_effect_handles + SOUND_EFFECT_COUNT);
  const uint64_t before = headless_frame_count();
  game_switch_window_mode(0);
  EXPECT_EQ(headless_frame_count() - before, RELOAD_FRAMES);
  EXPECT_EQ(window_mode, 0);
  for (int i = 0; i < IMAGE_COUNT; ++i) {
    if (!unfilled(i)) {
      ASSERT_TRUE(valid(image_handles[i])) << "index " << i;
    }
  }
  for (const Sheet& s : SHEETS) {
    int w = 0, h = 0;
    ASSERT_EQ(GetImageSize(image_handles[s.first], &w, &h), 0) << s.file;
    EXPECT_EQ(w, s.w) << s.file;
  }
  for (int font : {font_16, font_16_thin, font_8, font_10, font_24, font_40}) EXPECT_NE(font, -1);
  EXPECT_EQ(std::vector<int>(sound_effect_handles, sound_effect_handles + SOUND_EFFECT_COUNT),
            sounds);
}

// Each file is loaded with its key colour: drawn with transparency, none of the key colour's
// pixels reach the screen; drawn opaque, they do.
TEST_F(Startup, FilesTakeTheirKeyColours) {
  link_assets({});
  HeadlessConfig config;
  config.draw = true;
  headless_configure(config);
  start();
  const struct {
    const char* file;
    int index;
    uint32_t key;
  } cases[] = {
      {"num.tga", 1864 + 80, 0xFFFFFF},
      {"item.bmp", 1802, 0x00FFFF},
      {"trap.bmp", 1835, 0x00FFFF},
      {"title_txt0.bmp", 2410, 0x000000},
      {"particle2.bmp", 1986, 0x000000},
  };
  const uint32_t background = PackColor(10, 20, 30);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    int w = 0, h = 0;
    ASSERT_EQ(GetImageSize(image_handles[c.index], &w, &h), 0);
    auto key_pixels = [&](int transparent) {
      SetBlendMode(BLEND_NONE, 0);
      DrawRect(0, 0, 640, 480, background, 1);
      DrawImage(0, 0, image_handles[c.index], transparent);
      const uint32_t* frame = kit_frame_buffer();
      int count = 0;
      for (int y = 0; y < h && y < 480; ++y)
        for (int x = 0; x < w && x < 640; ++x) count += (frame[y * 640 + x] & 0xFFFFFF) == c.key;
      return count;
    };
    EXPECT_GT(key_pixels(0), 0);
    EXPECT_EQ(key_pixels(1), 0);
  }
}

// The window is set up before the kit starts: caption, screen mode from the settings, icon,
// message hook, no mouse cursor, and the kit's log.
TEST_F(Startup, WindowIsSetUpFromTheSettings) {
  link_assets({});
  for (uint8_t mode : {uint8_t{0}, uint8_t{1}}) {
    SCOPED_TRACE(int{mode});
    if (KitIsRunning()) KitShutdown();
    kit_settings() = KitSettings{};
    window_mode = mode;
    start();
    const KitSettings& kit = kit_settings();
    EXPECT_EQ(kit.caption, "ZODOD Ver1.20");
    EXPECT_EQ(kit.window_mode, mode);
    EXPECT_EQ(kit.icon_id, 101);
    EXPECT_EQ(kit.hook, &wnd_hook);
    EXPECT_EQ(kit.cursor_shown, 0);
    EXPECT_TRUE(kit.log_to_file);
    EXPECT_TRUE(std::filesystem::exists("AppLog.txt"));
  }
}

// Only the 24- and 40-pixel fonts and the kit's default font follow the anti-aliasing
// setting; drawn white on black, an anti-aliased glyph has grey edge pixels.
TEST_F(Startup, OnlyTheLargeFontsFollowAntialiasing) {
  link_assets({});
  HeadlessConfig config;
  config.draw = true;
  headless_configure(config);
  auto greys = [](int font) {
    SetBlendMode(BLEND_NONE, 0);
    DrawRect(0, 0, 640, 480, 0, 1);
    DrawTextWithFont(0, 0, "\x88\xa4", PackColor(255, 255, 255), font, 0, 0);  // a kanji
    const uint32_t* frame = kit_frame_buffer();
    int count = 0;
    for (int i = 0; i < 640 * 480; ++i) count += frame[i] != 0 && frame[i] != 0xFFFFFF;
    return count;
  };
  for (uint8_t antialias : {uint8_t{0}, uint8_t{1}}) {
    SCOPED_TRACE(int{antialias});
    if (KitIsRunning()) KitShutdown();
    text_antialias = antialias;
    start();
    for (int font : {font_16, font_16_thin, font_8, font_10}) EXPECT_EQ(greys(font), 0) << font;
    for (int font : {font_24, font_40, fonts_default_handle()}) {
      if (antialias) EXPECT_GT(greys(font), 0) << font;
      else EXPECT_EQ(greys(font), 0) << font;
    }
  }
  text_antialias = 0;
}

// The whole program start: the progress screen, the flip measurement, then the title scene in
// the first frame, with every asset in place.
TEST_F(Startup, TheProgramReachesItsFirstSceneWithEverythingLoaded) {
  link_assets({});
  headless_reset();
  entry_start();
  EXPECT_EQ(headless_frame_count(), STARTUP_FRAMES + 100);  // 100 flips measure the interval
  EXPECT_EQ(entry_loop(3), 3);
  ASSERT_NE(root_task(), nullptr);
  EXPECT_NE(task_find_child(root_task(), &tas_ctr_title), nullptr);
  for (int i = 0; i < IMAGE_COUNT; ++i) {
    if (!unfilled(i)) {
      ASSERT_TRUE(valid(image_handles[i])) << "index " << i;
    }
  }
  for (int n = 0; n < SOUND_EFFECT_COUNT; ++n) EXPECT_NE(sound_effect_handles[n], -1) << n;
  for (const MusicTrack& track : music_tracks) EXPECT_NE(track.handle, -1) << track.stem;
  entry_finish();
  EXPECT_FALSE(KitIsRunning());
}
