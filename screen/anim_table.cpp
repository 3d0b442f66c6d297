#include "screen/anim_table.h"

namespace {

// First image index of each sheet the table draws from.
constexpr int IMG_PLAYER = 1090;        // cg/mirune_dot.bmp: 8 directions x 6 poses
constexpr int IMG_ENEMY = 1234;         // cg/enemy.bmp
constexpr int IMG_DRAGON = 1796;        // cg/dragon.bmp
constexpr int IMG_ITEM = 1802;          // cg/item.bmp
constexpr int IMG_TRAP = 1835;          // cg/trap.bmp
constexpr int IMG_TREE_CURSOR = 1959;   // cg/skilltree_cursor.bmp
constexpr int IMG_FLAME = 1974;         // cg/firetree2.bmp
constexpr int IMG_KEY_PROMPT = 2312;    // cg/text_mes_bar.bmp
constexpr int IMG_WINDOW_OBJECT = 2319; // cg/window_title_object.bmp

// Item sheet cells (cells 10 to 18 are the magic arrow in flight, by keypad direction).
enum {
  ITEM_COIN = 0, ITEM_SCROLL, ITEM_ARROW, ITEM_STAFF, ITEM_GRASS, ITEM_BREAD, ITEM_STONE,
  ITEM_RING, ITEM_MEAT, ITEM_MANA, ITEM_ORB = 19, ITEM_STAIRS_UP, ITEM_STAIRS_DOWN,
  ITEM_CIRCLE, ITEM_MIRUNE, ITEM_TORCH_A, ITEM_TORCH_B, ITEM_ICE, ITEM_MACE, ITEM_SWORD,
  ITEM_AXE, ITEM_SHIELD, ITEM_UNKNOWN,
};

// Rows of the player sheet by keypad direction (row 5 faces down like row 2).
constexpr int player_sheet_row(int d) {
  constexpr int rows[10] = {0, 0, 1, 2, 3, 1, 4, 5, 6, 7};
  return rows[d];
}

// Monster pictures: the doll at 216, the 34 families from 217 (three rows each), and the
// single-picture monsters, dragons and uniques from row 0.
constexpr int FAMILY_FIRST_ROW = 217;
constexpr int FAMILY_COUNT = 34;
constexpr int FAMILY_CELLS = 3 + 9 * FAMILY_COUNT;  // the doll's 3 cells, then 9 per family
// Family of each ordinary monster row 1..115 (the first row of each family).
constexpr int family_starts[FAMILY_COUNT + 1] = {
    1, 5, 8, 11, 17, 20, 24, 31, 34, 37, 42, 45, 48, 51, 54, 57, 60,
    63, 66, 70, 74, 77, 80, 83, 86, 89, 92, 95, 98, 101, 104, 107, 110, 113, 116};
// Rows 0.. : single pictures, then dragons (one row each), then the uniques.
enum {
  SOLO_DARK_STALKER = 0, SOLO_BOMB, SOLO_SEAL_STONE, SOLO_SHOPKEEPER, SOLO_SISTER,
  SOLO_UNIQUE_147, SOLO_COUNT,
};
constexpr int DRAGON_FIRST_ROW = SOLO_COUNT;       // rows 6..11: ice core, limbs, fire core, limbs
constexpr int UNIQUE_FIRST_ROW = DRAGON_FIRST_ROW + 6;  // 31 uniques, three rows each
constexpr int SOLO_FIRST_CELL = FAMILY_CELLS;
constexpr int UNIQUE_FIRST_CELL = SOLO_FIRST_CELL + 3 * SOLO_COUNT;

struct Table {
  AnimFrame rows[ANIM_ROWS][ANIM_PAIRS];
  int16_t monster_picture[ANIM_MONSTER_ROWS];
};

struct Builder {
  Table t{};
  constexpr void set(int row, const AnimFrame* frames, int n) {
    for (int i = 0; i < n; ++i) t.rows[row][i] = frames[i];
    for (int i = n; i < ANIM_PAIRS; ++i) t.rows[row][i] = {ANIM_END, 0};
  }
  constexpr void still(int row, int image) {
    AnimFrame f[1] = {{image, 1000}};
    set(row, f, 1);
  }
  // Loop through count consecutive images, each for ms.
  constexpr void cycle(int row, int first, int count, int ms) {
    AnimFrame f[10] = {};
    for (int i = 0; i < count; ++i) f[i] = {first + i, ms};
    set(row, f, count);
  }
  // A monster at rest: a long still frame with short twitches in between.
  constexpr void monster3(int row, int a) {
    AnimFrame f[8] = {{a, 1500},     {a + 2, 100}, {a + 1, 100}, {a, 1500},
                      {a + 2, 100}, {a + 1, 100}, {a + 2, 100}, {a + 1, 100}};
    set(row, f, 8);
  }
  constexpr void monster2(int row, int a) {
    AnimFrame f[4] = {{a, 1200}, {a + 1, 150}, {a, 900}, {a + 1, 150}};
    set(row, f, 4);
  }
};

constexpr Table build() {
  Builder b;
  // Rows nothing names show the unknown-item picture, so no row ever yields a bad index.
  for (int r = 0; r < ANIM_ROWS; ++r) b.still(r, IMG_ITEM + ITEM_UNKNOWN);

  // The player: walking (standing, left foot, standing, right foot) and three attack poses.
  for (int d = 1; d <= 9; ++d) {
    int cell = IMG_PLAYER + 6 * player_sheet_row(d);
    AnimFrame walk[4] = {{cell + 1, 180}, {cell, 180}, {cell + 2, 180}, {cell, 180}};
    b.set(107 + d, walk, 4);
    for (int pose = 0; pose < 3; ++pose) b.still(114 + 3 * d + pose, cell + 3 + pose);
  }

  // Monsters. Plain pictures have one row; coloured ones three (red or plain, blue, yellow).
  b.monster3(216, IMG_ENEMY);  // the doll
  for (int f = 0; f < FAMILY_COUNT; ++f)
    for (int v = 0; v < 3; ++v)
      b.monster3(FAMILY_FIRST_ROW + 3 * f + v, IMG_ENEMY + 3 + 9 * f + 3 * v);
  for (int s = 0; s < SOLO_COUNT; ++s) b.monster3(s, IMG_ENEMY + SOLO_FIRST_CELL + 3 * s);
  for (int k = 0; k < 6; ++k) b.still(DRAGON_FIRST_ROW + k, IMG_DRAGON + k);
  for (int u = 0; u < 31; ++u)
    for (int v = 0; v < 3; ++v)
      b.monster2(UNIQUE_FIRST_ROW + 3 * u + v, IMG_ENEMY + UNIQUE_FIRST_CELL + 6 * u + 2 * v);

  // Monster rows of the table point at those pictures.
  int16_t* mp = b.t.monster_picture;
  mp[0] = 216;
  for (int f = 0; f < FAMILY_COUNT; ++f)
    for (int m = family_starts[f]; m < family_starts[f + 1]; ++m)
      mp[m] = static_cast<int16_t>(FAMILY_FIRST_ROW + 3 * f);
  mp[116] = SOLO_DARK_STALKER;
  mp[117] = SOLO_BOMB;
  mp[118] = SOLO_SEAL_STONE;
  mp[152] = SOLO_SHOPKEEPER;
  mp[153] = SOLO_SISTER;
  mp[147] = SOLO_UNIQUE_147;
  mp[154] = ANIM_FLAME;  // the fire pillar: firetree2 animated, firetree still 10 below
  // The ice dragon is always blue (row picture + 1), the fire dragon always red (picture).
  for (int k = 0; k < 3; ++k) mp[155 + k] = static_cast<int16_t>(DRAGON_FIRST_ROW + k - 1);
  for (int k = 0; k < 3; ++k) mp[158 + k] = static_cast<int16_t>(DRAGON_FIRST_ROW + 3 + k);
  int u = 0;
  for (int m = 119; m <= 150; ++m) {
    if (m == 147) continue;
    mp[m] = static_cast<int16_t>(UNIQUE_FIRST_ROW + 3 * u);
    ++u;
  }
  mp[151] = mp[150];  // the closing row of the uniques is never drawn

  // Floor objects.
  constexpr int item_rows[][2] = {
      {ANIM_ITEM_COIN, ITEM_COIN},       {ANIM_ITEM_SCROLL, ITEM_SCROLL},
      {ANIM_ITEM_ARROW, ITEM_ARROW},     {ANIM_ITEM_STAFF, ITEM_STAFF},
      {ANIM_ITEM_GRASS, ITEM_GRASS},     {ANIM_ITEM_BREAD, ITEM_BREAD},
      {ANIM_ITEM_STONE, ITEM_STONE},     {ANIM_ITEM_RING, ITEM_RING},
      {ANIM_ITEM_MEAT, ITEM_MEAT},       {ANIM_ITEM_MANA, ITEM_MANA},
      {ANIM_ITEM_ORB, ITEM_ORB},         {ANIM_STAIRS_UP, ITEM_STAIRS_UP},
      {ANIM_STAIRS_DOWN, ITEM_STAIRS_DOWN}, {ANIM_MAGIC_CIRCLE, ITEM_CIRCLE},
      {ANIM_ITEM_MIRUNE, ITEM_MIRUNE},   {ANIM_WEAPON_LIGHT, ITEM_MACE},
      {ANIM_WEAPON_BLADE, ITEM_SWORD},   {ANIM_WEAPON_HEAVY, ITEM_AXE},
      {ANIM_SHIELD, ITEM_SHIELD},
  };
  for (const auto& r : item_rows) b.still(r[0], IMG_ITEM + r[1]);
  {
    AnimFrame torch[2] = {{IMG_ITEM + ITEM_TORCH_A, 160}, {IMG_ITEM + ITEM_TORCH_B, 160}};
    b.set(ANIM_TORCH, torch, 2);
  }
  for (int k = 0; k < 10; ++k) b.still(ANIM_TRAP_FIRST + k, IMG_TRAP + k);

  // Window pieces: the bouncing key prompt, the page arrows (still frames 16 and 20 first),
  // the skill-tree cursor and the fire pillar's flame.
  b.cycle(ANIM_KEY_PROMPT, IMG_KEY_PROMPT, 4, 120);
  b.cycle(ANIM_PAGE_RIGHT, IMG_WINDOW_OBJECT + 16, 4, 110);
  b.cycle(ANIM_PAGE_LEFT, IMG_WINDOW_OBJECT + 20, 4, 110);
  b.cycle(ANIM_TREE_CURSOR, IMG_TREE_CURSOR, 4, 100);
  b.cycle(ANIM_FLAME, IMG_FLAME, 10, 50);
  return b.t;
}

constexpr Table table = build();

static_assert(FAMILY_FIRST_ROW + 3 * FAMILY_COUNT <= 320, "families overlap the object rows");
static_assert(UNIQUE_FIRST_ROW + 3 * 31 <= 107, "uniques overlap the player rows");
static_assert(UNIQUE_FIRST_CELL + 6 * 31 <= 562, "monster cells overflow cg/enemy.bmp");
static_assert(table.rows[216][1].image == 1236 && table.rows[216][2].image == 1235);

}  // namespace

const AnimFrame (&anim_table)[ANIM_ROWS][ANIM_PAIRS] = table.rows;
const int16_t (&anim_monster_picture)[ANIM_MONSTER_ROWS] = table.monster_picture;
