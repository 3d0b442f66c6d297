// The graphics files as the game loads them: for every line of the picture list, the grid of
// cells its file is cut into and the colour that stands for transparency in it. load_graphics
// loads all but the last line behind the progress screen, in this order; load_base loads the
// last, the progress screen's own picture. The stand-in asset generator paints each file to
// the size and key colour given here.
#pragma once

#include "data/picture_ids.h"

enum KeyColour { KEY_WHITE, KEY_CYAN, KEY_BLACK };
constexpr int KEY_RGB[] = {0xFFFFFF, 0x00FFFF, 0x000000};  // by KeyColour

// One graphics file by its first picture id: a whole picture (total 0, its size as one cell) or
// a sheet cut into cells row by row. Every file has this one size; a file that declares another
// is not loaded. Its path is the picture list's.
struct GraphicsFile {
  int first_index;
  int total, columns, rows, cell_w, cell_h;
  KeyColour key;
};

// Files load_graphics loads (steps of the progress): every file of the picture list but the
// last, the progress screen's own picture, which load_base loads.
constexpr int GRAPHICS_FILE_COUNT = PICTURE_FILE_COUNT - 1;
static_assert(picture_files[GRAPHICS_FILE_COUNT].first == IMAGE_LOADING);

// In load order, line by line the picture list's: the progress screen counts the steps up to
// the last line.
inline constexpr GraphicsFile GRAPHICS_FILES[PICTURE_FILE_COUNT] = {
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
    {IMAGE_LOADING, 0, 1, 1, 560, 160, KEY_BLACK},
};

namespace graphics_files_detail {
// Each file fills the stretch the picture list gives it: the same first id and as many cells.
constexpr bool files_match_picture_list() {
  for (int k = 0; k < PICTURE_FILE_COUNT; ++k) {
    const GraphicsFile& file = GRAPHICS_FILES[k];
    const int ids = file.total == 0 ? 1 : file.total;
    if (file.first_index != picture_files[k].first || ids != picture_files[k].ids) return false;
  }
  return true;
}
static_assert(files_match_picture_list(), "the load table fills the picture list's stretches");
}  // namespace graphics_files_detail
