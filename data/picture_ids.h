// The picture id space: indices into image_handles, the handles of the loaded pictures. Each
// graphics file fills a fixed stretch of ids from its first one, one id per cell (a whole
// picture takes one); ids no file fills stay 0 and draw nothing. The list names every file after
// what it shows, and every cell that code names on its own after what that cell shows, as its
// file's id plus the cell. A file's own name is its cell 0, so no cell name stands at cell 0 and
// every id has one name. The animation rows and the particle tables keep their ids as numbers.
#pragma once

// X(name, first id, ids, file), in the order load_graphics loads the files; the last line is the
// progress screen's own picture, which load_base loads before all the others.
#define ZORVA_PICTURE_FILES(X) \
  X(NUMBERS, 1864, 84, "cg/num.tga") /* cells 0..9 the digits of a negative amount */ \
  X(STATUS_FRAME, 1851, 1, "cg/status2.tga") \
  X(LEVEL_LABEL, 1853, 1, "cg/lv.tga") \
  X(LEVEL_DIGITS, 1854, 10, "cg/lv_num.tga") \
  X(MINIMAP_CHIPS, 40, 18, "cg/bigmapchip.bmp") /* chips 0..7 the minimap over the view */ \
  X(TILE_SETS, 58, 72, "cg/mapchip.bmp") /* 12 chips per tile set */ \
  X(MONSTERS, 1234, 562, "cg/enemy.bmp") \
  X(ITEMS, 1802, 32, "cg/item.bmp") \
  X(BAR_BACK, 1845, 3, "cg/status1.bmp") /* the empty HP or MP bar, then the two bars */ \
  X(POPUP_BACK, 1852, 1, "cg/status3.bmp") /* the monster status popup */ \
  X(STATUS_ICONS, 0, 40, "cg/status4.bmp") /* 16 x 16: conditions, badges, marks */ \
  X(FULLNESS_BACK, 1848, 3, "cg/status5.bmp") /* then the fullness bar; cell 2 is not drawn */ \
  X(FLAME, 1984, 2, "cg/particle1.bmp") \
  X(MESSAGE_WINDOW, 2249, 2, "cg/nor_mes_window.bmp") /* windows: the frame, then the background */ \
  X(ITEM_WINDOW, 2251, 2, "cg/item_mes_window.bmp") \
  X(ITEM_CURSOR, 2253, 2, "cg/item_mes_cursor.bmp") /* cursors: dimmed, then with the focus */ \
  X(ACTION_WINDOW, 2255, 6, "cg/action_mes_window.bmp") /* top, middle, bottom; their backgrounds */ \
  X(ACTION_CURSOR, 2261, 2, "cg/action_mes_cursor.bmp") \
  X(MENU_WINDOW, 2263, 2, "cg/menu_mes_window.bmp") \
  X(MENU_CURSOR, 2265, 2, "cg/menu_mes_cursor.bmp") \
  X(MENU_SUB_WINDOW, 2267, 2, "cg/menu_sub_window.bmp") \
  X(WINDOW_OBJECTS, 2269, 4, "cg/window_object.bmp") \
  X(YES_NO_CURSOR, 2273, 2, "cg/yesno_mes_cursor.bmp") \
  X(TITLE_OBJECTS, 2319, 24, "cg/window_title_object.bmp") \
  X(SKILL_WINDOW, 2275, 2, "cg/skill_mes_window.bmp") \
  X(SKILL_CURSOR, 2277, 3, "cg/skill_mes_cursor.bmp") /* held entry, cursor, cursor while holding */ \
  X(ONE_ITEM_WINDOW, 2280, 2, "cg/item1_mes_window.bmp") \
  X(ARROW_WINDOW, 2282, 2, "cg/arrow_mes_window.bmp") \
  X(ARROW_CURSOR, 2284, 2, "cg/arrow_mes_cursor.bmp") \
  X(ITEM_NAME_WINDOW, 2286, 2, "cg/itemname_mes_window.bmp") \
  X(CHARACTER_WINDOW, 2288, 2, "cg/chara_mes_window.bmp") \
  X(ABILITY_WINDOW, 2290, 2, "cg/chara_abi_mes_window.bmp") \
  X(STATUS_WINDOW, 2292, 2, "cg/status_mes_window.bmp") \
  X(RING_WINDOW, 2294, 2, "cg/ring_mes_window.bmp") \
  X(LOOK_CURSOR, 2298, 2, "cg/look_cursor.bmp") \
  X(MONSTER_MARKS, 2343, 24, "cg/enemy_level.bmp") /* 8 x 8: grade stars and badges */ \
  X(JOB_CHANGE_CURSOR, 2296, 2, "cg/jobchange_mes_cursor.bmp") \
  X(TRAPS, 1835, 10, "cg/trap.bmp") \
  X(SYSTEM_WINDOW, 2300, 2, "cg/system_mes_window.bmp") \
  X(SYSTEM_CURSOR_WIDE, 2302, 2, "cg/system_mes_cursor0.bmp") /* 72 x 24 */ \
  X(SYSTEM_CURSOR_NARROW, 2304, 2, "cg/system_mes_cursor1.bmp") /* 48 x 24 */ \
  X(SYSTEM_CURSOR_SMALL, 2306, 2, "cg/system_mes_cursor2.bmp") /* 36 x 24 */ \
  X(REPLAY_MENU_WINDOW, 2308, 2, "cg/replay_menu_window.bmp") \
  X(REPLAY_MENU_CURSOR, 2310, 2, "cg/replay_menu_cursor.bmp") \
  X(KEY_PROMPT, 2312, 4, "cg/text_mes_bar.bmp") \
  X(TREE_POINTS, 1948, 11, "cg/skilltree_point.bmp") /* the skill tree's nodes, bright, dim */ \
  X(TREE_CURSOR, 1959, 4, "cg/skilltree_cursor.bmp") \
  X(LEVEL_UP, 1963, 1, "cg/levelup.bmp") \
  X(DRAGONS, 1796, 6, "cg/dragon.bmp") \
  X(TITLE_BACK, 2408, 1, "cg/title_back1.bmp") \
  X(SCORE_BACK, 2444, 1, "cg/score_back.bmp") /* also behind the skill tree and the replays */ \
  X(TITLE_TEXT, 2410, 8, "cg/title_txt0.bmp") /* the title entries' light half */ \
  X(TITLE_SHADE, 2418, 8, "cg/title_txt1.bmp") /* their dark half */ \
  X(PLAYER, 1090, 48, "cg/mirune_dot.bmp") /* 8 directions x 6 poses */ \
  X(FIRE_PILLAR_STRONG, 1964, 10, "cg/firetree.bmp") \
  X(FIRE_PILLAR, 1974, 10, "cg/firetree2.bmp") /* the weak flame, the pillar's animation row */ \
  X(SPARKS, 1986, 9, "cg/particle2.bmp") /* three sparks, then motes and the LED */ \
  X(THUNDER, 1995, 1, "cg/thunder.bmp") \
  X(GLOW, 1996, 2, "cg/light.bmp") /* 128 x 128 */ \
  X(RING, 1998, 1, "cg/circle.bmp") \
  X(BLAST_BOMB, 2001, 16, "cg/leffect1.bmp") \
  X(BLAST_FIRE, 2017, 16, "cg/leffect2.bmp") \
  X(BLAST_DARK, 2033, 16, "cg/leffect3.bmp") \
  X(READ_SCROLL, 2049, 32, "cg/meffect1.bmp") \
  X(USE_ITEM, 2081, 32, "cg/meffect2.bmp") \
  X(FIRE_HIT_1, 2153, 48, "cg/seffect1.bmp") /* three hits of 16 frames: small, middle, large */ \
  X(DARK_FIRE_HIT_1, 2201, 48, "cg/seffect2.bmp") /* the same in dark fire */ \
  X(BARRIER, 2145, 8, "cg/barrier.bmp") \
  X(TREE_LIGHT, 1999, 1, "cg/skilltreelight.bmp") \
  X(COURSE_PLATES, 2367, 18, "cg/diffselect1.bmp") /* one plate per course 0..8 */ \
  X(COURSE_BANNERS, 2385, 9, "cg/diffselect2.bmp") \
  X(MAGIC_CIRCLE, 2000, 1, "cg/magiccircle.bmp") \
  X(DATABASE_BANNERS, 2404, 4, "cg/database1.bmp") /* one per database menu entry */ \
  X(COURSE_HEADING, 2447, 1, "cg/diffselect_text.bmp") \
  X(REPLAY_SAVE_HEADING, 2448, 1, "cg/replay_save_text.bmp") \
  X(REPLAY_LOAD_HEADING, 2449, 1, "cg/replay_load_text.bmp") \
  X(HIGH_SCORE_HEADING, 2450, 1, "cg/highscore_text.bmp") \
  X(DATABASE_HEADING, 2451, 1, "cg/database_text.bmp") \
  X(JOB_HEADING, 2452, 1, "cg/jobselect_text.bmp") \
  X(REPLAY_MARK, 2458, 2, "cg/mes_text.bmp") /* the sign of a replay being played back */ \
  X(SELECT_BACK_1, 2462, 1, "cg/jobselect_back1.bmp") /* selection screens, first course page */ \
  X(SELECT_BACK_2, 2463, 1, "cg/jobselect_back2.bmp") /* second course page */ \
  X(SHOP_BACK, 2467, 1, "cg/shop_back.bmp") \
  X(EASY_PLUS, 2492, 1, "cg/easy_plus.bmp") /* course 0's bonus */ \
  X(COURSE_PICTURES, 2395, 9, "cg/diffselect_ex.bmp") \
  X(JOB_PICTURES, 2468, 24, "cg/jobselect_ex.bmp") /* the jobs, and the shop's goods */ \
  X(LOADING, 2446, 1, "cg/loading.bmp")

// X(name, file's name, cell) for the cells code names on its own; a comment says how code steps
// from a cell that starts a range.
#define ZORVA_PICTURE_CELLS(X) \
  X(DAMAGE_DIGITS, NUMBERS, 10) /* + digit */ \
  X(MISS_WORD, NUMBERS, 20) /* four pieces */ \
  X(DIGITS, NUMBERS, 24) /* + digit; rows of 12 by colour, cells 10 and 11 a chain's label */ \
  X(EXP_LABEL, NUMBERS, 72) /* two pieces, + 2 * colour */ \
  X(GOLD_LABEL, NUMBERS, 80) /* two pieces */ \
  X(PLUS_SIGN, NUMBERS, 82) \
  X(MINUS_SIGN, NUMBERS, 83) \
  X(DOT_ITEM, MINIMAP_CHIPS, 2) \
  X(DOT_STAIRS, MINIMAP_CHIPS, 3) \
  X(WHOLE_FLOOR_CHIPS, MINIMAP_CHIPS, 4) /* 8 chips: the minimap of the whole floor */ \
  X(DOT_CIRCLE, MINIMAP_CHIPS, 6) \
  X(DOT_TRAP, MINIMAP_CHIPS, 7) \
  X(DOT_MONSTER, MINIMAP_CHIPS, 8) /* + colour */ \
  X(DOT_PLAYER, MINIMAP_CHIPS, 12) \
  X(GUIDE_DIAGONAL_DOWN, MINIMAP_CHIPS, 13) /* (-1, -1) and (1, 1) */ \
  X(GUIDE_DIAGONAL_UP, MINIMAP_CHIPS, 14) /* (1, -1) and (-1, 1) */ \
  X(GUIDE_ACROSS, MINIMAP_CHIPS, 15) \
  X(GUIDE_UP_DOWN, MINIMAP_CHIPS, 16) \
  X(FLYING_ARROW, ITEMS, 9) /* + keypad direction: an arrow in flight, cells 10..18 */ \
  X(ICE, ITEMS, 26) \
  X(HP_BAR, BAR_BACK, 1) \
  X(MP_BAR, BAR_BACK, 2) \
  X(BAG_ICON, STATUS_ICONS, 9) /* a monster carries items */ \
  X(COUNTDOWN_ICONS, STATUS_ICONS, 21) /* counts 3, 2, 1 */ \
  X(TWO_ACTIONS_ICON, STATUS_ICONS, 24) \
  X(UNIQUE_COPY_ICON, STATUS_ICONS, 30) \
  X(UNDEAD_ICON, STATUS_ICONS, 31) \
  X(SHORTCUT_MARKS, STATUS_ICONS, 34) /* two pieces, + 2 * shortcut */ \
  X(FULLNESS_BAR, FULLNESS_BACK, 1) \
  X(DARK_FLAME, FLAME, 1) \
  X(PAGE_ARROW_RIGHT, TITLE_OBJECTS, 16) /* four frames */ \
  X(PAGE_ARROW_LEFT, TITLE_OBJECTS, 20) /* four frames */ \
  X(GRADE_STAR, MONSTER_MARKS, 10) \
  X(UNIQUE_BADGE, MONSTER_MARKS, 12) /* four pieces */ \
  X(BOSS_PART_BADGE, MONSTER_MARKS, 16) /* four pieces */ \
  X(RISING_MOTE, SPARKS, 3) \
  X(FALLING_MOTE, SPARKS, 4) \
  X(MOTE_STAR, SPARKS, 6) \
  X(MOTE, SPARKS, 7) \
  X(LED, SPARKS, 8) \
  X(LIGHT, GLOW, 1) /* the title's drifting lights */ \
  X(FIRE_HIT_2, FIRE_HIT_1, 16) \
  X(FIRE_HIT_3, FIRE_HIT_1, 32) \
  X(DARK_FIRE_HIT_2, DARK_FIRE_HIT_1, 16) \
  X(CURSE_GLOW, BARRIER, 6) \
  X(STAR, BARRIER, 7) \
  X(SEED_PLATES, COURSE_PLATES, 9) /* the seed header, then the seed rows */ \
  X(MENU_PLATES, COURSE_PLATES, 14) /* one per database menu entry */ \
  X(SECOND_JOB_HINT, REPLAY_MARK, 1)

#define ZORVA_PICTURE_FILE_ID(name, first, ids, file) constexpr int IMAGE_##name = first;
ZORVA_PICTURE_FILES(ZORVA_PICTURE_FILE_ID)
#undef ZORVA_PICTURE_FILE_ID
#define ZORVA_PICTURE_CELL_ID(name, sheet, cell) constexpr int IMAGE_##name = IMAGE_##sheet + cell;
ZORVA_PICTURE_CELLS(ZORVA_PICTURE_CELL_ID)
#undef ZORVA_PICTURE_CELL_ID

// Ids 0..IMAGE_COUNT - 1; an animation row ends with the frame whose picture is IMAGE_COUNT.
constexpr int IMAGE_COUNT = 2493;
// The ice meteor's head: the id right after the item pictures, which no file fills, so only the
// sparkles of the meteor are seen.
constexpr int IMAGE_ICE_HEAD = IMAGE_ITEMS + 32;

struct PictureFile {
  const char* file;
  int first, ids;
};
inline constexpr PictureFile picture_files[] = {
#define ZORVA_PICTURE_FILE_LINE(name, first, ids, file) {file, first, ids},
    ZORVA_PICTURE_FILES(ZORVA_PICTURE_FILE_LINE)
#undef ZORVA_PICTURE_FILE_LINE
};
constexpr int PICTURE_FILE_COUNT = static_cast<int>(sizeof picture_files / sizeof picture_files[0]);

// The line of picture_files whose stretch holds id, or -1 where no file fills it: for a
// diagnostic, the file is picture_files[line].file and the cell id - picture_files[line].first.
constexpr int picture_file_of(int id) {
  for (int k = 0; k < PICTURE_FILE_COUNT; ++k)
    if (id >= picture_files[k].first && id < picture_files[k].first + picture_files[k].ids) return k;
  return -1;
}

namespace picture_ids_detail {
constexpr bool stretches_fit() {
  for (int k = 0; k < PICTURE_FILE_COUNT; ++k) {
    const PictureFile& f = picture_files[k];
    if (f.ids < 1 || f.first < 0 || f.first + f.ids > IMAGE_COUNT) return false;
    for (int j = 0; j < k; ++j)
      if (f.first < picture_files[j].first + picture_files[j].ids && picture_files[j].first < f.first + f.ids)
        return false;
  }
  return true;
}
static_assert(stretches_fit(), "every file's stretch lies inside 0..IMAGE_COUNT - 1, apart from the others");

struct Cell {
  int id, sheet;
};
#define ZORVA_PICTURE_CELL_LINE(name, sheet, cell) {IMAGE_##name, IMAGE_##sheet},
inline constexpr Cell cells[] = {ZORVA_PICTURE_CELLS(ZORVA_PICTURE_CELL_LINE)};
#undef ZORVA_PICTURE_CELL_LINE
// Past cell 0, inside the sheet named.
constexpr bool cells_inside_their_sheets() {
  for (const Cell& c : cells)
    if (c.id == c.sheet || picture_file_of(c.id) != picture_file_of(c.sheet)) return false;
  return true;
}
static_assert(cells_inside_their_sheets(), "a cell name stands past its sheet's cell 0 and inside the sheet");

// Every name of the list, files and cells alike, names an id of its own.
inline constexpr int named[] = {
#define ZORVA_PICTURE_NAMED(name, ...) IMAGE_##name,
    ZORVA_PICTURE_FILES(ZORVA_PICTURE_NAMED) ZORVA_PICTURE_CELLS(ZORVA_PICTURE_NAMED)
#undef ZORVA_PICTURE_NAMED
    IMAGE_ICE_HEAD,
};
constexpr bool one_name_per_id() {
  constexpr int n = static_cast<int>(sizeof named / sizeof named[0]);
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < k; ++j)
      if (named[j] == named[k]) return false;
  return true;
}
static_assert(one_name_per_id(), "no two picture names share an id");
static_assert(picture_file_of(IMAGE_ICE_HEAD) == -1, "no file fills the ice head's id");
}  // namespace picture_ids_detail
