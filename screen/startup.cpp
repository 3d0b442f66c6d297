/*
 * Starts the window and kit, then loads pictures, fonts, music and sound effects, drawing a
 * progress frame before each load after the first two. Results land in shared handle variables.
 * load_base has to run before load_graphics, because the progress frame itself needs the loading
 * picture and font_16. game_init runs that pair once the kit is up, and game_switch_window_mode
 * runs it again after a mode change.
 */
#include "screen/startup.h"

#include <cstdio>

#include "core/sound.h"
#include "files/settings.h"
#include "platform/kit.h"
#include "screen/graphics_files.h"

int image_handles[IMAGE_COUNT];
// load_base creates font_16; the other five come from load_graphics through GAME_FONTS. Each is -1
// until then.
int font_16 = -1, font_16_thin = -1, font_8 = -1, font_10 = -1, font_24 = -1, font_40 = -1;

int wnd_hook(void*, unsigned, uintptr_t, intptr_t) { return 0; }

namespace {

constexpr const char* FONT_FACE = "ＭＳ ゴシック";
constexpr int FONT_CHARSET = 1;

// Splits a 0xRRGGBB value: 0xFF8000 becomes 255, 128, 0. Red is not masked, so entries must have
// nothing above bit 23.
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
  // The entry just past the ones load_graphics loops over is the loading picture, so both tables
  // need GRAPHICS_FILE_COUNT + 1 entries.
  const GraphicsFile& picture = GRAPHICS_FILES[GRAPHICS_FILE_COUNT];
  set_key_colour(picture.key);
  image_handles[picture.first_index] =
      LoadImageFile(picture_files[GRAPHICS_FILE_COUNT].file, picture.cell_w, picture.cell_h);
  font_16 = CreateFontToHandle(FONT_FACE, 16, 6, FONT_TYPE_NORMAL, FONT_CHARSET, -1, -1);
}

void load_graphics() {
  // The files are decoded ahead while the progress screen paces the loads below, each of which
  // then takes its file ready; a load that comes first decodes it itself. The workers start once
  // the first progress frame is on the screen, so as not to hold it back.
  KitPictureAhead ahead[GRAPHICS_FILE_COUNT];
  for (int k = 0; k < GRAPHICS_FILE_COUNT; ++k) {
    const GraphicsFile& file = GRAPHICS_FILES[k];
    // The size is that of the whole sheet: 10 columns of 32-pixel cells make 320 across. columns
    // and rows therefore count even for a file loaded as one image.
    ahead[k] = {picture_files[k].file, file.columns * file.cell_w, file.rows * file.cell_h,
                static_cast<uint32_t>(KEY_RGB[file.key])};
  }
  // load_base leaves the loading picture's key colour set, so a known start is set outright; after
  // that the kit is told only when a file's key differs from the last.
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
    // A total of 0 means one image in one handle; otherwise the cells fill consecutive handles
    // from first_index.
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

// Image and font handles are replaced here, so code elsewhere must keep indices into image_handles
// rather than copies of the handles.
void game_switch_window_mode(int mode) {
  window_mode = static_cast<uint8_t>(mode);
  ChangeWindowMode(mode);
  load_base();
  load_graphics();
}
