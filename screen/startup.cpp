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

// One graphics file by its first picture id: a whole picture (total 0, its size as one cell) or
// a sheet cut into cells row by row. Every file has this one size; a file that declares another
// is not loaded. Its path is the picture list's.
struct GraphicsFile {
  int first_index;
  int total, columns, rows, cell_w, cell_h;
  KeyColour key;
};

// In load order, line by line the picture list's: the progress screen counts these steps.
constexpr GraphicsFile GRAPHICS_FILES[GRAPHICS_FILE_COUNT] = {
    {IMAGE_NUMBERS, 84, 12, 7, 16, 16, KEY_WHITE},
    {IMAGE_STATUS_FRAME, 0, 1, 1, 560, 44, KEY_WHITE},
    {IMAGE_LEVEL_LABEL, 0, 1, 1, 40, 40, KEY_WHITE},
    {IMAGE_LEVEL_DIGITS, 10, 10, 1, 20, 40, KEY_WHITE},
    {IMAGE_MINIMAP_CHIPS, 18, 4, 5, 8, 8, KEY_CYAN},
    {IMAGE_TILE_SETS, 72, 6, 12, 64, 64, KEY_CYAN},
    {IMAGE_MONSTERS, 562, 10, 57, 64, 96, KEY_CYAN},
    {IMAGE_ITEMS, 32, 10, 4, 64, 64, KEY_CYAN},
    {IMAGE_BAR_BACK, 3, 1, 3, 200, 11, KEY_CYAN},
    {IMAGE_POPUP_BACK, 0, 1, 1, 68, 122, KEY_CYAN},
    {IMAGE_STATUS_ICONS, 40, 40, 1, 16, 16, KEY_CYAN},
    {IMAGE_FULLNESS_BACK, 3, 1, 3, 100, 4, KEY_CYAN},
    {IMAGE_FLAME, 2, 2, 1, 32, 32, KEY_CYAN},
    {IMAGE_MESSAGE_WINDOW, 2, 1, 2, 640, 96, KEY_CYAN},
    {IMAGE_ITEM_WINDOW, 2, 1, 2, 408, 288, KEY_CYAN},
    {IMAGE_ITEM_CURSOR, 2, 1, 2, 390, 30, KEY_CYAN},
    {IMAGE_ACTION_WINDOW, 6, 1, 6, 96, 24, KEY_CYAN},
    {IMAGE_ACTION_CURSOR, 2, 1, 2, 78, 30, KEY_CYAN},
    {IMAGE_MENU_WINDOW, 2, 1, 2, 288, 96, KEY_CYAN},
    {IMAGE_MENU_CURSOR, 2, 1, 2, 78, 30, KEY_CYAN},
    {IMAGE_MENU_SUB_WINDOW, 2, 1, 2, 300, 72, KEY_CYAN},
    {IMAGE_WINDOW_OBJECTS, 4, 4, 1, 32, 32, KEY_CYAN},
    {IMAGE_YES_NO_CURSOR, 2, 1, 2, 294, 30, KEY_CYAN},
    {IMAGE_TITLE_OBJECTS, 24, 8, 3, 32, 32, KEY_CYAN},
    {IMAGE_SKILL_WINDOW, 2, 1, 2, 312, 288, KEY_CYAN},
    {IMAGE_SKILL_CURSOR, 3, 1, 3, 294, 30, KEY_CYAN},
    {IMAGE_ONE_ITEM_WINDOW, 2, 1, 2, 408, 48, KEY_CYAN},
    {IMAGE_ARROW_WINDOW, 2, 1, 2, 264, 168, KEY_CYAN},
    {IMAGE_ARROW_CURSOR, 2, 1, 2, 246, 30, KEY_CYAN},
    {IMAGE_ITEM_NAME_WINDOW, 2, 1, 2, 216, 48, KEY_CYAN},
    {IMAGE_CHARACTER_WINDOW, 2, 1, 2, 448, 288, KEY_CYAN},
    {IMAGE_ABILITY_WINDOW, 2, 1, 2, 576, 288, KEY_CYAN},
    {IMAGE_STATUS_WINDOW, 2, 1, 2, 432, 264, KEY_CYAN},
    {IMAGE_RING_WINDOW, 2, 1, 2, 576, 336, KEY_CYAN},
    {IMAGE_LOOK_CURSOR, 2, 2, 1, 64, 64, KEY_CYAN},
    {IMAGE_MONSTER_MARKS, 24, 4, 6, 8, 8, KEY_CYAN},
    {IMAGE_JOB_CHANGE_CURSOR, 2, 1, 2, 416, 24, KEY_CYAN},
    {IMAGE_TRAPS, 10, 10, 1, 64, 64, KEY_CYAN},
    {IMAGE_SYSTEM_WINDOW, 2, 1, 2, 300, 168, KEY_CYAN},
    {IMAGE_SYSTEM_CURSOR_WIDE, 2, 1, 2, 72, 24, KEY_CYAN},
    {IMAGE_SYSTEM_CURSOR_NARROW, 2, 1, 2, 48, 24, KEY_CYAN},
    {IMAGE_SYSTEM_CURSOR_SMALL, 2, 1, 2, 36, 24, KEY_CYAN},
    {IMAGE_REPLAY_MENU_WINDOW, 2, 1, 2, 144, 168, KEY_CYAN},
    {IMAGE_REPLAY_MENU_CURSOR, 2, 1, 2, 126, 30, KEY_CYAN},
    {IMAGE_KEY_PROMPT, 4, 4, 1, 32, 32, KEY_CYAN},
    {IMAGE_TREE_POINTS, 11, 11, 1, 32, 32, KEY_CYAN},
    {IMAGE_TREE_CURSOR, 4, 4, 1, 36, 36, KEY_CYAN},
    {IMAGE_LEVEL_UP, 1, 1, 1, 110, 32, KEY_CYAN},
    {IMAGE_DRAGONS, 6, 6, 1, 64, 128, KEY_CYAN},
    {IMAGE_TITLE_BACK, 0, 1, 1, 640, 480, KEY_CYAN},
    {IMAGE_SCORE_BACK, 0, 1, 1, 640, 480, KEY_CYAN},
    {IMAGE_TITLE_TEXT, 8, 1, 8, 300, 32, KEY_BLACK},
    {IMAGE_TITLE_SHADE, 8, 1, 8, 300, 32, KEY_BLACK},
    {IMAGE_PLAYER, 48, 6, 8, 64, 96, KEY_BLACK},
    {IMAGE_FIRE_PILLAR_STRONG, 10, 5, 2, 80, 112, KEY_BLACK},
    {IMAGE_FIRE_PILLAR, 10, 5, 2, 80, 112, KEY_BLACK},
    {IMAGE_SPARKS, 9, 9, 1, 32, 32, KEY_BLACK},
    {IMAGE_THUNDER, 0, 1, 1, 640, 48, KEY_BLACK},
    {IMAGE_GLOW, 2, 2, 1, 128, 128, KEY_BLACK},
    {IMAGE_RING, 1, 1, 1, 256, 256, KEY_BLACK},
    {IMAGE_BLAST_BOMB, 16, 2, 8, 256, 256, KEY_BLACK},
    {IMAGE_BLAST_FIRE, 16, 2, 8, 256, 256, KEY_BLACK},
    {IMAGE_BLAST_DARK, 16, 2, 8, 256, 256, KEY_BLACK},
    {IMAGE_READ_SCROLL, 32, 4, 8, 160, 160, KEY_BLACK},
    {IMAGE_USE_ITEM, 32, 4, 8, 160, 160, KEY_BLACK},
    {IMAGE_FIRE_HIT_1, 48, 8, 6, 72, 72, KEY_BLACK},
    {IMAGE_DARK_FIRE_HIT_1, 48, 8, 6, 72, 72, KEY_BLACK},
    {IMAGE_BARRIER, 8, 8, 1, 64, 64, KEY_BLACK},
    {IMAGE_TREE_LIGHT, 0, 1, 1, 64, 64, KEY_BLACK},
    {IMAGE_COURSE_PLATES, 18, 1, 18, 250, 50, KEY_BLACK},
    {IMAGE_COURSE_BANNERS, 9, 1, 9, 450, 50, KEY_BLACK},
    {IMAGE_MAGIC_CIRCLE, 1, 1, 1, 700, 700, KEY_BLACK},
    {IMAGE_DATABASE_BANNERS, 4, 1, 4, 560, 50, KEY_BLACK},
    {IMAGE_COURSE_HEADING, 0, 1, 1, 640, 48, KEY_BLACK},
    {IMAGE_REPLAY_SAVE_HEADING, 0, 1, 1, 640, 48, KEY_BLACK},
    {IMAGE_REPLAY_LOAD_HEADING, 0, 1, 1, 640, 48, KEY_BLACK},
    {IMAGE_HIGH_SCORE_HEADING, 0, 1, 1, 640, 48, KEY_BLACK},
    {IMAGE_DATABASE_HEADING, 0, 1, 1, 640, 48, KEY_BLACK},
    {IMAGE_JOB_HEADING, 0, 1, 1, 640, 48, KEY_BLACK},
    {IMAGE_REPLAY_MARK, 2, 1, 2, 350, 32, KEY_BLACK},
    {IMAGE_SELECT_BACK_1, 0, 1, 1, 640, 480, KEY_BLACK},
    {IMAGE_SELECT_BACK_2, 0, 1, 1, 640, 480, KEY_BLACK},
    {IMAGE_SHOP_BACK, 0, 1, 1, 640, 480, KEY_BLACK},
    {IMAGE_EASY_PLUS, 1, 1, 1, 450, 250, KEY_BLACK},
    {IMAGE_COURSE_PICTURES, 9, 1, 9, 350, 100, KEY_BLACK},
    {IMAGE_JOB_PICTURES, 24, 4, 6, 400, 350, KEY_BLACK},
};

// Each file fills the stretch the picture list gives it: the same first id and as many cells.
constexpr bool files_match_picture_list() {
  for (int k = 0; k < GRAPHICS_FILE_COUNT; ++k) {
    const GraphicsFile& file = GRAPHICS_FILES[k];
    const int ids = file.total == 0 ? 1 : file.total;
    if (file.first_index != picture_files[k].first || ids != picture_files[k].ids) return false;
  }
  return true;
}
static_assert(files_match_picture_list(), "the load table fills the picture list's stretches");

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
  DrawImage(40, 240, image_handles[IMAGE_LOADING], 1);
  DrawTextWithFont(300, 410, text, PackColor(255, 255, 255), font_16, 0, 0);
  PresentFrame();
}

void load_base() {
  SetDrawTarget(DRAW_TARGET_BACK);
  DeleteAllImages(0);
  ResetFonts();
  SetKeyColor(0, 0, 0);
  image_handles[IMAGE_LOADING] = LoadImageFile(picture_files[GRAPHICS_FILE_COUNT].file, 560, 160);
  font_16 = CreateFontToHandle(FONT_FACE, 16, 6, FONT_TYPE_NORMAL, FONT_CHARSET, -1, -1);
}

void load_graphics() {
  // The files are decoded ahead while the progress screen paces the loads below, each of which
  // then takes its file ready; a load that comes first decodes it itself. The workers start once
  // the first progress frame is on the screen, so as not to hold it back.
  KitPictureAhead ahead[GRAPHICS_FILE_COUNT];
  for (int k = 0; k < GRAPHICS_FILE_COUNT; ++k) {
    const GraphicsFile& file = GRAPHICS_FILES[k];
    ahead[k] = {picture_files[k].file, file.columns * file.cell_w, file.rows * file.cell_h,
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
    const char* path = picture_files[k].file;
    if (file.total == 0) {
      image_handles[file.first_index] = LoadImageFile(path, file.cell_w, file.cell_h);
    } else {
      LoadImageCells(path, file.total, file.columns, file.rows, file.cell_w, file.cell_h,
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
