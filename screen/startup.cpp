#include "screen/startup.h"

#include <cstdio>

#include "core/sound.h"
#include "files/settings.h"
#include "platform/kit.h"

int image_handles[IMAGE_COUNT];
int font_16 = -1, font_16_thin = -1, font_8 = -1, font_10 = -1, font_24 = -1, font_40 = -1;

int wnd_hook(void*, unsigned, uintptr_t, intptr_t) { return 0; }

namespace {

constexpr const char* FONT_FACE = "ＭＳ ゴシック";
constexpr int FONT_CHARSET = 1;

enum KeyColour { KEY_WHITE, KEY_CYAN, KEY_BLACK };

// One graphics file: a whole picture (total 0, its size as one cell) or a sheet cut into cells
// row by row. Every file has this one size; a file that declares another is not loaded.
struct GraphicsFile {
  const char* path;
  int total, columns, rows, cell_w, cell_h;
  int first_index;
  KeyColour key;
};

// In load order: the progress screen counts these steps.
constexpr GraphicsFile GRAPHICS_FILES[GRAPHICS_FILE_COUNT] = {
    {"cg/num.tga", 84, 12, 7, 16, 16, 1864, KEY_WHITE},
    {"cg/status2.tga", 0, 1, 1, 560, 44, 1851, KEY_WHITE},
    {"cg/lv.tga", 0, 1, 1, 40, 40, 1853, KEY_WHITE},
    {"cg/lv_num.tga", 10, 10, 1, 20, 40, 1854, KEY_WHITE},
    {"cg/bigmapchip.bmp", 18, 4, 5, 8, 8, 40, KEY_CYAN},
    {"cg/mapchip.bmp", 72, 6, 12, 64, 64, 58, KEY_CYAN},
    {"cg/enemy.bmp", 562, 10, 57, 64, 96, 1234, KEY_CYAN},
    {"cg/item.bmp", 32, 10, 4, 64, 64, 1802, KEY_CYAN},
    {"cg/status1.bmp", 3, 1, 3, 200, 11, 1845, KEY_CYAN},
    {"cg/status3.bmp", 0, 1, 1, 68, 122, 1852, KEY_CYAN},
    {"cg/status4.bmp", 40, 40, 1, 16, 16, 0, KEY_CYAN},
    {"cg/status5.bmp", 3, 1, 3, 100, 4, 1848, KEY_CYAN},
    {"cg/particle1.bmp", 2, 2, 1, 32, 32, 1984, KEY_CYAN},
    {"cg/nor_mes_window.bmp", 2, 1, 2, 640, 96, 2249, KEY_CYAN},
    {"cg/item_mes_window.bmp", 2, 1, 2, 408, 288, 2251, KEY_CYAN},
    {"cg/item_mes_cursor.bmp", 2, 1, 2, 390, 30, 2253, KEY_CYAN},
    {"cg/action_mes_window.bmp", 6, 1, 6, 96, 24, 2255, KEY_CYAN},
    {"cg/action_mes_cursor.bmp", 2, 1, 2, 78, 30, 2261, KEY_CYAN},
    {"cg/menu_mes_window.bmp", 2, 1, 2, 288, 96, 2263, KEY_CYAN},
    {"cg/menu_mes_cursor.bmp", 2, 1, 2, 78, 30, 2265, KEY_CYAN},
    {"cg/menu_sub_window.bmp", 2, 1, 2, 300, 72, 2267, KEY_CYAN},
    {"cg/window_object.bmp", 4, 4, 1, 32, 32, 2269, KEY_CYAN},
    {"cg/yesno_mes_cursor.bmp", 2, 1, 2, 294, 30, 2273, KEY_CYAN},
    {"cg/window_title_object.bmp", 24, 8, 3, 32, 32, 2319, KEY_CYAN},
    {"cg/skill_mes_window.bmp", 2, 1, 2, 312, 288, 2275, KEY_CYAN},
    {"cg/skill_mes_cursor.bmp", 3, 1, 3, 294, 30, 2277, KEY_CYAN},
    {"cg/item1_mes_window.bmp", 2, 1, 2, 408, 48, 2280, KEY_CYAN},
    {"cg/arrow_mes_window.bmp", 2, 1, 2, 264, 168, 2282, KEY_CYAN},
    {"cg/arrow_mes_cursor.bmp", 2, 1, 2, 246, 30, 2284, KEY_CYAN},
    {"cg/itemname_mes_window.bmp", 2, 1, 2, 216, 48, 2286, KEY_CYAN},
    {"cg/chara_mes_window.bmp", 2, 1, 2, 448, 288, 2288, KEY_CYAN},
    {"cg/chara_abi_mes_window.bmp", 2, 1, 2, 576, 288, 2290, KEY_CYAN},
    {"cg/status_mes_window.bmp", 2, 1, 2, 432, 264, 2292, KEY_CYAN},
    {"cg/ring_mes_window.bmp", 2, 1, 2, 576, 336, 2294, KEY_CYAN},
    {"cg/look_cursor.bmp", 2, 2, 1, 64, 64, 2298, KEY_CYAN},
    {"cg/enemy_level.bmp", 24, 4, 6, 8, 8, 2343, KEY_CYAN},
    {"cg/jobchange_mes_cursor.bmp", 2, 1, 2, 416, 24, 2296, KEY_CYAN},
    {"cg/trap.bmp", 10, 10, 1, 64, 64, 1835, KEY_CYAN},
    {"cg/system_mes_window.bmp", 2, 1, 2, 300, 168, 2300, KEY_CYAN},
    {"cg/system_mes_cursor0.bmp", 2, 1, 2, 72, 24, 2302, KEY_CYAN},
    {"cg/system_mes_cursor1.bmp", 2, 1, 2, 48, 24, 2304, KEY_CYAN},
    {"cg/system_mes_cursor2.bmp", 2, 1, 2, 36, 24, 2306, KEY_CYAN},
    {"cg/replay_menu_window.bmp", 2, 1, 2, 144, 168, 2308, KEY_CYAN},
    {"cg/replay_menu_cursor.bmp", 2, 1, 2, 126, 30, 2310, KEY_CYAN},
    {"cg/text_mes_bar.bmp", 4, 4, 1, 32, 32, 2312, KEY_CYAN},
    {"cg/skilltree_point.bmp", 11, 11, 1, 32, 32, 1948, KEY_CYAN},
    {"cg/skilltree_cursor.bmp", 4, 4, 1, 36, 36, 1959, KEY_CYAN},
    {"cg/levelup.bmp", 1, 1, 1, 110, 32, 1963, KEY_CYAN},
    {"cg/dragon.bmp", 6, 6, 1, 64, 128, 1796, KEY_CYAN},
    {"cg/title_back1.bmp", 0, 1, 1, 640, 480, 2408, KEY_CYAN},
    {"cg/score_back.bmp", 0, 1, 1, 640, 480, 2444, KEY_CYAN},
    {"cg/title_txt0.bmp", 8, 1, 8, 300, 32, 2410, KEY_BLACK},
    {"cg/title_txt1.bmp", 8, 1, 8, 300, 32, 2418, KEY_BLACK},
    {"cg/mirune_dot.bmp", 48, 6, 8, 64, 96, 1090, KEY_BLACK},
    {"cg/firetree.bmp", 10, 5, 2, 80, 112, 1964, KEY_BLACK},
    {"cg/firetree2.bmp", 10, 5, 2, 80, 112, 1974, KEY_BLACK},
    {"cg/particle2.bmp", 9, 9, 1, 32, 32, 1986, KEY_BLACK},
    {"cg/thunder.bmp", 0, 1, 1, 640, 48, 1995, KEY_BLACK},
    {"cg/light.bmp", 2, 2, 1, 128, 128, 1996, KEY_BLACK},
    {"cg/circle.bmp", 1, 1, 1, 256, 256, 1998, KEY_BLACK},
    {"cg/leffect1.bmp", 16, 2, 8, 256, 256, 2001, KEY_BLACK},
    {"cg/leffect2.bmp", 16, 2, 8, 256, 256, 2017, KEY_BLACK},
    {"cg/leffect3.bmp", 16, 2, 8, 256, 256, 2033, KEY_BLACK},
    {"cg/meffect1.bmp", 32, 4, 8, 160, 160, 2049, KEY_BLACK},
    {"cg/meffect2.bmp", 32, 4, 8, 160, 160, 2081, KEY_BLACK},
    {"cg/seffect1.bmp", 48, 8, 6, 72, 72, 2153, KEY_BLACK},
    {"cg/seffect2.bmp", 48, 8, 6, 72, 72, 2201, KEY_BLACK},
    {"cg/barrier.bmp", 8, 8, 1, 64, 64, 2145, KEY_BLACK},
    {"cg/skilltreelight.bmp", 0, 1, 1, 64, 64, 1999, KEY_BLACK},
    {"cg/diffselect1.bmp", 18, 1, 18, 250, 50, 2367, KEY_BLACK},
    {"cg/diffselect2.bmp", 9, 1, 9, 450, 50, 2385, KEY_BLACK},
    {"cg/magiccircle.bmp", 1, 1, 1, 700, 700, 2000, KEY_BLACK},
    {"cg/database1.bmp", 4, 1, 4, 560, 50, 2404, KEY_BLACK},
    {"cg/diffselect_text.bmp", 0, 1, 1, 640, 48, 2447, KEY_BLACK},
    {"cg/replay_save_text.bmp", 0, 1, 1, 640, 48, 2448, KEY_BLACK},
    {"cg/replay_load_text.bmp", 0, 1, 1, 640, 48, 2449, KEY_BLACK},
    {"cg/highscore_text.bmp", 0, 1, 1, 640, 48, 2450, KEY_BLACK},
    {"cg/database_text.bmp", 0, 1, 1, 640, 48, 2451, KEY_BLACK},
    {"cg/jobselect_text.bmp", 0, 1, 1, 640, 48, 2452, KEY_BLACK},
    {"cg/mes_text.bmp", 2, 1, 2, 350, 32, 2458, KEY_BLACK},
    {"cg/jobselect_back1.bmp", 0, 1, 1, 640, 480, 2462, KEY_BLACK},
    {"cg/jobselect_back2.bmp", 0, 1, 1, 640, 480, 2463, KEY_BLACK},
    {"cg/shop_back.bmp", 0, 1, 1, 640, 480, 2467, KEY_BLACK},
    {"cg/easy_plus.bmp", 1, 1, 1, 450, 250, 2492, KEY_BLACK},
    {"cg/diffselect_ex.bmp", 9, 1, 9, 350, 100, 2395, KEY_BLACK},
    {"cg/jobselect_ex.bmp", 24, 4, 6, 400, 350, 2468, KEY_BLACK},
};

constexpr int KEY_RGB[] = {0xFFFFFF, 0x00FFFF, 0x000000};  // by KeyColour

void set_key_colour(KeyColour key) {
  const int rgb = KEY_RGB[key];
  SetKeyColor(rgb >> 16, rgb >> 8 & 0xFF, rgb & 0xFF);
}

// The five fonts load_graphics makes, in order.
struct FontSpec {
  int* handle;
  int size, thickness;
  bool follows_antialias;  // anti-aliased when text_antialias is 1
};
const FontSpec GAME_FONTS[] = {
    {&font_16_thin, 16, 3, false}, {&font_8, 8, 4, false},   {&font_10, 10, 4, false},
    {&font_24, 24, 1, true},       {&font_40, 40, 5, true},
};

}  // namespace

void loading_progress(const char* label, int step, int total) {
  SetBlendMode(BLEND_ALPHA, 255);
  char text[128];
  std::snprintf(text, sizeof text, "%s%d/%d", label, step, total);
  ClearDrawTarget();
  DrawImage(40, 240, image_handles[LOADING_IMAGE], 1);
  DrawTextWithFont(300, 410, text, PackColor(255, 255, 255), font_16, 0, 0);
  PresentFrame();
}

void load_base() {
  SetDrawTarget(DRAW_TARGET_BACK);
  DeleteAllImages(0);
  ResetFonts();
  SetKeyColor(0, 0, 0);
  image_handles[LOADING_IMAGE] = LoadImageFile("cg/loading.bmp", 560, 160);
  font_16 = CreateFontToHandle(FONT_FACE, 16, 6, FONT_TYPE_NORMAL, FONT_CHARSET, -1, -1);
}

void load_graphics() {
  // The files are decoded ahead while the progress screen paces the loads below, each of which
  // then takes its file ready; a load that comes first decodes it itself. The workers start once
  // the first progress frame is on the screen, so as not to hold it back.
  KitPictureAhead ahead[GRAPHICS_FILE_COUNT];
  for (int k = 0; k < GRAPHICS_FILE_COUNT; ++k) {
    const GraphicsFile& file = GRAPHICS_FILES[k];
    ahead[k] = {file.path, file.columns * file.cell_w, file.rows * file.cell_h,
                static_cast<uint32_t>(KEY_RGB[file.key])};
  }
  KeyColour key = KEY_WHITE;
  set_key_colour(key);
  for (int k = 0; k < GRAPHICS_FILE_COUNT; ++k) {
    const GraphicsFile& file = GRAPHICS_FILES[k];
    loading_progress("グラフィックデータ　", k + 1, GRAPHICS_FILE_COUNT);
    if (k == 0) kit_decode_ahead(ahead, GRAPHICS_FILE_COUNT);
    if (file.key != key) {
      key = file.key;
      set_key_colour(key);
    }
    if (file.total == 0) {
      image_handles[file.first_index] = LoadImageFile(file.path, file.cell_w, file.cell_h);
    } else {
      LoadImageCells(file.path, file.total, file.columns, file.rows, file.cell_w, file.cell_h,
                     &image_handles[file.first_index]);
    }
  }
  kit_decode_ahead_end();
  const int type = text_antialias == 1 ? FONT_TYPE_ANTIALIASING : FONT_TYPE_NORMAL;
  const int font_count = static_cast<int>(sizeof GAME_FONTS / sizeof GAME_FONTS[0]);
  for (int k = 0; k < font_count; ++k) {
    const FontSpec& font = GAME_FONTS[k];
    loading_progress("フォントデータ　　　", k + 1, font_count);
    *font.handle = CreateFontToHandle(FONT_FACE, font.size, font.thickness,
                                      font.follows_antialias ? type : FONT_TYPE_NORMAL,
                                      FONT_CHARSET, -1, -1);
  }
  // The kit's own text entry uses the default font: the same as font_24.
  SetDefaultFontType(type);
  SetDefaultFontName(FONT_FACE, FONT_CHARSET);
  SetDefaultFontThickness(1);
  SetDefaultFontSize(24);
}

void game_init() {
  SetLogFileEnabled(1);
  SetWindowCaption("ZODOD Ver1.20");
  SetWindowMessageHook(wnd_hook);
  SetScreenMode(640, 480, 32, -1);
  ChangeWindowMode(window_mode);
  SetWindowIconResource(101);
  KitStartup();
  settings_report_kept_file();
  ShowMouseCursor(0);
  load_base();
  load_graphics();
  for (int i = 0; i < MUSIC_TRACK_COUNT; ++i) {
    loading_progress("サウンドデータ　　　", i + 1, MUSIC_TRACK_COUNT);
    bgm_load(i);
  }
  for (int n = 0; n < SOUND_EFFECT_COUNT; ++n) {
    loading_progress("効果音データ　　　　", n + 1, SOUND_EFFECT_COUNT);
    char path[64];
    std::snprintf(path, sizeof path, "wav/%s.wav", sound_effect_names[n]);
    sound_effect_handles[n] = LoadSoundFile(path);
  }
  loading_progress("効果音データ　　　　", SOUND_EFFECT_COUNT, SOUND_EFFECT_COUNT);
  loading_progress("効果音データ　　　　", SOUND_EFFECT_COUNT, SOUND_EFFECT_COUNT);
}

void game_switch_window_mode(int mode) {
  window_mode = static_cast<uint8_t>(mode);
  ChangeWindowMode(mode);
  load_base();
  load_graphics();
}
