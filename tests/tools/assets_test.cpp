// The generated assets in the game folder, as the game loads them: every graphics file of
// the load table cut into cells of the stated size with its key colour transparent where a
// picture has nothing, every sound effect and music track decodable to audible sound of a
// sensible length, and every animation row showing loaded pictures.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/sound.h"
#include "data/monster_table.h"
#include "data/trap_table.h"
#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "screen/anim_table.h"
#include "screen/startup.h"
#include "tools/assetgen/asset_pictures.h"
#include "file_bytes.h"
#include "game_folder_kit.h"

namespace {

// Pixel size from a BMP or TGA header; false when the header is not one we write.
bool picture_size(const std::vector<uint8_t>& b, bool tga, int* w, int* h) {
  if (tga) {
    if (b.size() < 18 || b[2] != 2 || (b[16] != 24 && b[16] != 32)) return false;
    *w = int(le_value(b, 12, 2));
    *h = int(le_value(b, 14, 2));
    return true;
  }
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
  *w = int(le_value(b, 18, 4));
  *h = int(le_value(b, 22, 4));
  return true;
}

bool is_tga(const std::string& path) { return path.size() > 4 && path.substr(path.size() - 4) == ".tga"; }

using AssetsTest = GameFolderKitTest;

TEST_F(AssetsTest, EveryGraphicsFileHasItsStatedSizeAndLoadsIntoCells) {
  for (const AssetPicture& f : asset_pictures) {
    SCOPED_TRACE(f.path);
    std::vector<uint8_t> bytes = read_bytes(f.path);
    int w = 0, h = 0;
    ASSERT_TRUE(picture_size(bytes, is_tga(f.path), &w, &h));
    EXPECT_EQ(w, f.cols * f.cell_w);
    EXPECT_EQ(h, f.rows * f.cell_h);
    // Loaded by the game's own start-up: every index of the stretch holds a cell.
    int cells = f.total == 0 ? 1 : f.total;
    for (int i = 0; i < cells; ++i) {
      int handle = image_handles[f.first + i];
      ASSERT_GT(handle, 0) << "index " << f.first + i;
      int cw = 0, ch = 0;
      ASSERT_EQ(GetImageSize(handle, &cw, &ch), 0);
      EXPECT_EQ(cw, f.cell_w);
      EXPECT_EQ(ch, f.cell_h);
    }
  }
}

// Drawn with transparency over a marker colour: the marker shows where a cell has nothing.
bool shows_through(int index, int x, int y) {
  const uint32_t marker = 0x123456;
  SetClipArea(0, 0, 640, 480);
  SetBlendMode(BLEND_NONE, 255);
  SetDrawBrightness(255, 255, 255);
  DrawRect(0, 0, 640, 480, marker, 1);
  DrawImage(0, 0, image_handles[index], 1);
  return (kit_frame_buffer()[y * 640 + x] & 0xFFFFFF) == marker;
}

TEST_F(AssetsTest, KeyColourIsTransparentAroundPicturesAndAbsentFromOpaqueOnes) {
  struct Case { const char* what; int index, x, y; bool transparent; };
  const Case cases[] = {
      {"digit 0 corner", 1888, 0, 0, true},           {"digit 8 middle", 1896, 8, 8, false},
      {"level label corner", 1853, 0, 0, true},       {"minimap dot corner", 42, 0, 0, true},
      {"monster card corner", 1234, 1, 1, true},      {"monster body", 1234, 32, 70, false},
      {"dragon corner", 1796, 0, 0, true},            {"item corner", 1802, 0, 0, true},
      {"item symbol", 1802, 32, 32, false},           {"trap corner", 1835, 0, 0, true},
      {"window frame inside", 2251, 200, 140, true},  {"window frame edge", 2251, 2, 140, false},
      {"window background", 2252, 200, 140, false},   {"cursor inside", 2254, 195, 15, true},
      {"cursor edge", 2254, 195, 1, false},           {"look cursor centre", 2299, 32, 32, true},
      {"condition icon", 1, 8, 8, false},             {"player corner", 1090, 0, 0, true},
      {"player head", 1090, 32, 32, false},           {"title entry gap", 2410, 150, 1, true},
      {"blast corner", 2001, 0, 0, true},             {"blast flash", 2008, 128, 128, false},
      {"thunder ends", 1995, 320, 0, true},           {"thunder bolt", 1995, 320, 24, false},
      {"fire pillar corner", 1964, 0, 0, true},       {"loading corner", IMAGE_LOADING, 0, 0, true},
      {"shortcut 1 mark", 34, 8, 8, false},           {"shortcut 1 number", 35, 8, 8, false},
      {"shortcut 2 mark", 36, 8, 8, false},           {"shortcut 2 number", 37, 8, 8, false},
  };
  for (const Case& c : cases) EXPECT_EQ(shows_through(c.index, c.x, c.y), c.transparent) << c.what;

  // Pictures drawn opaque must not contain the key colour: it would show as a colour.
  const char* opaque[] = {"cg/mapchip.bmp", "cg/status1.bmp", "cg/status5.bmp", "cg/title_back1.bmp",
                          "cg/score_back.bmp", "cg/shop_back.bmp"};
  for (const char* path : opaque) {
    for (const AssetPicture& f : asset_pictures) {
      if (std::string(f.path) != path) continue;
      SCOPED_TRACE(path);
      int cells = f.total == 0 ? 1 : f.total;
      for (int i = 0; i < cells; ++i) {
        shows_through(f.first + i, 0, 0);
        bool any = false;
        for (int y = 0; y < f.cell_h; ++y)
          for (int x = 0; x < f.cell_w; ++x) any = any || (kit_frame_buffer()[y * 640 + x] & 0xFFFFFF) == 0x123456;
        EXPECT_FALSE(any) << "cell " << i;
      }
    }
  }
}

// The box around every lit pixel of a picture drawn additively over black, as the course
// list and the database draw their plates and banners; false when nothing is lit.
bool lit_box(int index, int* left, int* top, int* right, int* bottom) {
  SetClipArea(0, 0, 640, 480);
  SetBlendMode(BLEND_NONE, 255);
  SetDrawBrightness(255, 255, 255);
  DrawRect(0, 0, 640, 480, 0, 1);
  SetBlendMode(BLEND_ADD, 255);
  DrawImage(0, 0, image_handles[index], 1);
  SetBlendMode(BLEND_NONE, 255);
  *left = *top = 1 << 20;
  *right = *bottom = -1;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if ((kit_frame_buffer()[y * 640 + x] & 0xFFFFFF) != 0) {
        *left = std::min(*left, x);
        *right = std::max(*right, x);
        *top = std::min(*top, y);
        *bottom = std::max(*bottom, y);
      }
  return *right >= 0;
}

// The records table draws course plate r at (48, y - 11) with its row's lines at y and y + 38
// and the first job column's line at x 175, so a plate may light only cell rows 12..48 and
// columns 0..126. On the course list and the database menu the banner stands at plate
// + (-10, 8): its note must start right of the plate's label.
TEST_F(AssetsTest, CoursePlatesFitATableRowAndBannersClearTheirLabels) {
  const int plates = 2367, course_banners = 2385, database_banners = 2404;
  int left, top, right, bottom, plate_right = 0;
  const int plate_cells[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 14, 15, 16, 17};
  for (int cell : plate_cells) {
    SCOPED_TRACE("plate " + std::to_string(cell));
    ASSERT_TRUE(lit_box(plates + cell, &left, &top, &right, &bottom));
    EXPECT_GE(top, 12);
    EXPECT_LE(bottom, 48);
    EXPECT_LE(right, 126);
    plate_right = std::max(plate_right, right);
  }
  for (int i = 0; i < 9 + 4; ++i) {
    int index = i < 9 ? course_banners + i : database_banners + i - 9;
    SCOPED_TRACE("banner " + std::to_string(index));
    ASSERT_TRUE(lit_box(index, &left, &top, &right, &bottom));
    EXPECT_GT(left - 10, plate_right);
  }
}

// Extra2's seed step draws its header (cell 9) at y 200 and the rows "ランダム", "シード入力",
// "前回のシード" and "前回のシード＋１" (cells 10 to 13) at y 250, 280, 310 and 340: the header may
// light rows 0..49 of its cell, each row plate only rows 0..29, so no plate covers the next.
TEST_F(AssetsTest, SeedRowPlatesKeepToTheirRows) {
  const int plates = 2367;
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE("seed plate " + std::to_string(9 + k));
    int left, top, right, bottom;
    ASSERT_TRUE(lit_box(plates + 9 + k, &left, &top, &right, &bottom));
    EXPECT_GE(top, 0);
    EXPECT_LT(bottom, k == 0 ? 50 : 30);
  }
}

TEST_F(AssetsTest, AnimationRowsShowLoadedPicturesAndEnd) {
  for (int row = 0; row < ANIM_ROWS; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    int frames = 0;
    while (frames < ANIM_PAIRS && anim_table[row][frames].image != ANIM_END) {
      int image = anim_table[row][frames].image;
      ASSERT_GE(image, 0);
      ASSERT_LT(image, IMAGE_COUNT);
      EXPECT_GT(image_handles[image], 0) << "image " << image;
      EXPECT_GT(anim_table[row][frames].ms, 0);
      ++frames;
    }
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 10);
  }
}

// The images a row shows, in order.
std::vector<int> row_images(int row) {
  std::vector<int> v;
  for (int k = 0; k < ANIM_PAIRS && anim_table[row][k].image != ANIM_END; ++k) v.push_back(anim_table[row][k].image);
  return v;
}

bool all_within(const std::vector<int>& images, int first, int last) {
  for (int i : images)
    if (i < first || i > last) return false;
  return !images.empty();
}

TEST(AnimTableTest, NamedRowsShowTheirSheets) {
  // The player: walking rows loop over the walking frames, attack poses are single frames.
  for (int d = 1; d <= 9; ++d) {
    EXPECT_TRUE(all_within(row_images(107 + d), 1090, 1137)) << d;
    EXPECT_GE(row_images(107 + d).size(), 2u) << d;
    for (int pose = 0; pose < 3; ++pose) {
      std::vector<int> attack = row_images(114 + 3 * d + pose);
      EXPECT_EQ(attack.size(), 1u);
      EXPECT_TRUE(all_within(attack, 1090, 1137));
    }
  }
  EXPECT_NE(row_images(108), row_images(116)) << "facing down-left and up-right look different";
  EXPECT_EQ(row_images(216), (std::vector<int>{1234, 1236, 1235, 1234, 1236, 1235, 1236, 1235}));
  EXPECT_EQ(anim_table[216][0].ms, 1500);
  std::vector<int> flame = row_images(ANIM_FLAME);
  ASSERT_EQ(flame.size(), 10u);
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(flame[k], 1974 + k);
    EXPECT_EQ(anim_table[ANIM_FLAME][k].ms, 50);
  }
  struct Sheet { int row; int first, last; };
  const Sheet sheets[] = {
      {ANIM_KEY_PROMPT, 2312, 2315}, {ANIM_PAGE_RIGHT, 2335, 2338}, {ANIM_PAGE_LEFT, 2339, 2342},
      {ANIM_TREE_CURSOR, 1959, 1962}, {ANIM_TORCH, 1802, 1833},
  };
  for (const Sheet& s : sheets) EXPECT_TRUE(all_within(row_images(s.row), s.first, s.last)) << s.row;
  // Still page arrows are cells 16 and 20: the animated rows start there.
  EXPECT_EQ(row_images(ANIM_PAGE_RIGHT)[0], 2319 + 16);
  EXPECT_EQ(row_images(ANIM_PAGE_LEFT)[0], 2319 + 20);
  // Floor objects: every item picture row shows an item, every trap its own picture.
  for (int row : {320, 321, 322, 323, 324, 325, 326, 327, 328, 329, 330, 331, 332, 333, 392, 401, 402, 403, 404})
    EXPECT_TRUE(all_within(row_images(row), 1802, 1833)) << row;
  std::set<int> trap_images;
  for (int t = 0; t < 10; ++t) {
    std::vector<int> images = row_images(trap_table[t].picture);
    EXPECT_TRUE(all_within(images, 1835, 1844)) << t;
    trap_images.insert(images[0]);
  }
  EXPECT_EQ(trap_images.size(), 10u);
}

TEST(AnimTableTest, EveryMonsterColourShowsAMonsterPicture) {
  for (int m = 0; m < MONSTER_STATIC_ROWS; ++m) {
    SCOPED_TRACE(m);
    int p = monster_table[m].picture;
    std::vector<int> rows;
    bool plain = m == 0 || m == 116 || m == 117 || m == 118 || m == 147 || m == 152 || m == 153 || m == 154;
    if (plain || (m >= 158 && m <= 160)) rows = {p};   // plain, or the always-red fire dragon
    else if (m >= 155 && m <= 157) rows = {p + 1};     // the always-blue ice dragon
    else rows = {p, p + 1, p + 2};                     // red, blue, yellow
    for (int row : rows) {
      ASSERT_GE(row, 0);
      ASSERT_LT(row, ANIM_ROWS);
      std::vector<int> images = row_images(row);
      bool monster = all_within(images, 1234, 1801) || (m == 154 && all_within(images, 1974, 1983));
      EXPECT_TRUE(monster) << "row " << row;
    }
  }
  // Colours of one kind look different.
  EXPECT_NE(row_images(monster_table[1].picture), row_images(monster_table[1].picture + 1));
}

// ---- sound ---------------------------------------------------------------------------------

struct Pcm {
  int rate = 0;
  std::vector<int16_t> samples;  // mono, or the first channel
};

bool decode_wav(const std::string& path, Pcm* out) {
  std::vector<uint8_t> b = read_bytes(path);
  if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
    return false;
  size_t at = 12;
  int channels = 0, bits = 0;
  while (at + 8 <= b.size()) {
    std::string id(b.begin() + at, b.begin() + at + 4);
    uint32_t len = le_value(b, at + 4, 4);
    if (id == "fmt ") {
      if (le_value(b, at + 8, 2) != 1) return false;  // PCM only
      channels = int(le_value(b, at + 10, 2));
      out->rate = int(le_value(b, at + 12, 4));
      bits = int(le_value(b, at + 22, 2));
    } else if (id == "data") {
      if (bits != 16 || channels < 1 || at + 8 + len > b.size()) return false;
      for (size_t i = at + 8; i + 1 < at + 8 + len; i += 2 * channels) out->samples.push_back(int16_t(le_value(b, i, 2)));
      return true;
    }
    at += 8 + len + (len & 1);
  }
  return false;
}

bool decode_ogg(const std::string& path, Pcm* out) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  vorbis_info* info = ov_info(&vf, -1);
  out->rate = int(info->rate);
  int channels = info->channels;
  char buf[8192];
  int section = 0;
  long got;
  while ((got = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section)) > 0)
    for (long i = 0; i + 1 < got; i += 2 * channels) out->samples.push_back(int16_t(uint8_t(buf[i]) | (buf[i + 1] << 8)));
  ov_clear(&vf);
  return got == 0;
}

double seconds(const Pcm& p) { return p.rate > 0 ? double(p.samples.size()) / p.rate : 0; }

int peak(const Pcm& p, size_t from = 0, size_t to = SIZE_MAX) {
  const size_t end = std::min(to, p.samples.size());
  int m = 0;
  for (size_t i = from; i < end; ++i) m = std::max(m, std::abs(static_cast<int>(p.samples[i])));
  return m;
}

TEST(SoundAssetsTest, EffectsAreAudiblePcmOfAShortLength) {
  for (int n = 0; n < SOUND_EFFECT_COUNT; ++n) {
    std::string path = std::string(ZORVA_GAME_DIR) + "/wav/" + sound_effect_names[n] + ".wav";
    SCOPED_TRACE(path);
    Pcm pcm;
    ASSERT_TRUE(decode_wav(path, &pcm));
    EXPECT_GE(seconds(pcm), 0.04);
    EXPECT_LE(seconds(pcm), 2.0);
    EXPECT_GT(peak(pcm), 8000);
  }
  // The warning loops: it is sound all the way through and starts and ends near silence.
  Pcm warning;
  ASSERT_TRUE(decode_wav(std::string(ZORVA_GAME_DIR) + "/wav/warning.wav", &warning));
  size_t n = warning.samples.size();
  EXPECT_GT(peak(warning, 0, n / 4), 8000);
  EXPECT_GT(peak(warning, 3 * n / 4), 8000);
  EXPECT_LT(std::abs(int(warning.samples.front())), 2000);
  EXPECT_LT(std::abs(int(warning.samples.back())), 2000);
}

TEST(SoundAssetsTest, MusicTracksAreVorbisLoopsOfSomeSeconds) {
  for (int t = 0; t < MUSIC_TRACK_COUNT; ++t) {
    std::string path = std::string(ZORVA_GAME_DIR) + "/" + music_tracks[t].stem + "ogg";
    SCOPED_TRACE(path);
    Pcm pcm;
    ASSERT_TRUE(decode_ogg(path, &pcm));
    EXPECT_GE(seconds(pcm), 8.0);
    EXPECT_LE(seconds(pcm), 60.0);
    // Sound throughout: every quarter of the loop is audible.
    size_t n = pcm.samples.size();
    for (int q = 0; q < 4; ++q) EXPECT_GT(peak(pcm, q * n / 4, (q + 1) * n / 4), 3000) << "quarter " << q;
  }
}

// The kit on the SDL backend with SDL's dummy drivers, started in the game folder: the audio device
// is open, and what is played goes through the game's own mixer.
class SoundDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    kit_select_backend(KitBackend::Sdl);
    ASSERT_EQ(KitStartup(), 0);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(ZORVA_GAME_DIR);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    KitShutdown();
  }

 private:
  std::filesystem::path previous_;
};

// Through the SDL backend on the dummy audio driver the kit decodes what it loads.
TEST_F(SoundDeviceTest, TheKitLoadsEverySoundFile) {
  for (int n = 0; n < SOUND_EFFECT_COUNT; ++n) {
    std::string path = std::string("wav/") + sound_effect_names[n] + ".wav";
    EXPECT_GE(LoadSoundFile(path.c_str()), 0) << path;
  }
  SetSoundLoadMode(SOUND_LOAD_STREAM);
  for (int t = 0; t < MUSIC_TRACK_COUNT; ++t) {
    std::string path = std::string(music_tracks[t].stem) + "ogg";
    EXPECT_GE(LoadSoundFile(path.c_str()), 0) << path;
  }
  SetSoundLoadMode(SOUND_LOAD_MEMORY);
}

// ---- music and effects at once -----------------------------------------------------------------

constexpr int FULL_SCALE = 32767;

// The sounds' loudest sample: where it lies (in seconds from the start) and its size.
struct Loudest {
  double at = 0;
  int level = 0;
};

Loudest loudest(const Pcm& p) {
  Loudest l;
  for (size_t i = 0; i < p.samples.size(); ++i)
    if (std::abs(static_cast<int>(p.samples[i])) > l.level) {
      l.level = std::abs(static_cast<int>(p.samples[i]));
      l.at = static_cast<double>(i) / p.rate;
    }
  return l;
}

// A track at its loudest with two effects at theirs at the same moment still sums below full
// scale: the stand-ins leave that much room, as the game plays a hit and a menu sound over music.
TEST(SoundAssetsTest, ATrackAndTwoEffectsAtTheirLoudestSumBelowFullScale) {
  int effect = 0, track = 0;
  for (int n = 0; n < SOUND_EFFECT_COUNT; ++n) {
    Pcm pcm;
    ASSERT_TRUE(decode_wav(std::string(ZORVA_GAME_DIR) + "/wav/" + sound_effect_names[n] + ".wav", &pcm));
    effect = std::max(effect, peak(pcm));
  }
  for (int t = 0; t < MUSIC_TRACK_COUNT; ++t) {
    Pcm pcm;
    ASSERT_TRUE(decode_ogg(std::string(ZORVA_GAME_DIR) + "/" + music_tracks[t].stem + "ogg", &pcm));
    track = std::max(track, peak(pcm));
  }
  EXPECT_LT(track + 2 * effect, FULL_SCALE) << "track " << track << ", effect " << effect;
}

// Through the game's own mixer (the hook the audio device calls, on the dummy driver), over the
// loudest moment of every track, effects start so that their own loudest samples fall on it, one
// 5 ms after another as a hit, a cry and a menu sound would:
// - the three loudest effects: the stand-ins' levels leave room for them, nothing reaches full
//   scale;
// - every effect of the game: far more than full scale added up, which the mix must bend below
//   full scale, still loud, rather than clip (a clamped sum clips some 3,700 samples a track).
TEST_F(SoundDeviceTest, TheLoudestEffectsOverTheLoudestMomentOfEveryTrackAreNotClipped) {
  struct Effect {
    int handle;
    Loudest loud;
  };
  std::vector<Effect> effects;
  for (int n = 0; n < SOUND_EFFECT_COUNT; ++n) {
    const std::string path = std::string("wav/") + sound_effect_names[n] + ".wav";
    Pcm pcm;
    ASSERT_TRUE(decode_wav(path, &pcm));
    effects.push_back({LoadSoundFile(path.c_str()), loudest(pcm)});
    ASSERT_GT(effects.back().handle, 0) << path;
  }
  std::sort(effects.begin(), effects.end(), [](const Effect& a, const Effect& b) { return a.loud.level > b.loud.level; });

  // The device plays 44,100 stereo frames of 16 bits a second.
  constexpr int FRAME_BYTES = 4, RATE = 44100;
  auto bytes_at = [](double seconds) { return static_cast<long>(std::max(0.0, seconds) * RATE) * FRAME_BYTES; };
  struct Mix {
    long clipped = 0;
    int loudest = 0;
  };
  // The track from its start to half a second past its loudest moment, with the first `count`
  // effects started on the way.
  auto mix_over = [&](int track, const Loudest& moment, size_t count) {
    Mix mix;
    EXPECT_EQ(PlaySoundHandle(track, PLAY_LOOP, 1), 0);
    std::vector<std::pair<long, int>> starts;  // where in the mix, which effect
    for (size_t e = 0; e < count; ++e)
      starts.push_back({bytes_at(moment.at - effects[e].loud.at + 0.005 * static_cast<double>(e)), effects[e].handle});
    std::sort(starts.begin(), starts.end());
    const long end = bytes_at(moment.at + 0.5);
    int16_t buffer[4096];
    size_t next = 0;
    for (long mixed = 0; mixed < end;) {
      while (next < starts.size() && starts[next].first <= mixed) PlaySoundHandle(starts[next++].second, PLAY_BACKGROUND, 1);
      const long stop = next < starts.size() ? std::min(end, starts[next].first) : end;
      const int len = static_cast<int>(std::min<long>(stop - mixed, sizeof buffer));
      sound_mix(reinterpret_cast<uint8_t*>(buffer), len);
      for (int i = 0; i < len / 2; ++i) {
        mix.clipped += buffer[i] >= FULL_SCALE || buffer[i] <= -FULL_SCALE;
        mix.loudest = std::max(mix.loudest, std::abs(static_cast<int>(buffer[i])));
      }
      mixed += len;
    }
    StopSoundHandle(track);
    for (const Effect& e : effects) StopSoundHandle(e.handle);
    return mix;
  };
  for (int t = 0; t < MUSIC_TRACK_COUNT; ++t) {
    const std::string path = std::string(music_tracks[t].stem) + "ogg";
    SCOPED_TRACE(path);
    Pcm pcm;
    ASSERT_TRUE(decode_ogg(path, &pcm));
    const int handle = LoadSoundFile(path.c_str());
    ASSERT_GT(handle, 0);
    EXPECT_EQ(mix_over(handle, loudest(pcm), 3).clipped, 0);
    const Mix all = mix_over(handle, loudest(pcm), effects.size());
    EXPECT_EQ(all.clipped, 0);
    EXPECT_GT(all.loudest, FULL_SCALE * 9 / 10);
  }
}

}  // namespace
