#include "screen/anim_table.h"

#include "data/picture_ids.h"

namespace {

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

// Monster pictures, as the monster table's picture column points at them: the 34 families
// of rows 1..115 at 216 + 3k (one row per colour: red or plain, blue, yellow), single-colour
// monsters at 200..206 (doll, dark stalker, bomb, sealing stone, row 147, shopkeeper,
// sister), the ice dragon at 208..210 and the fire dragon at 211..213.
constexpr int FAMILY_FIRST_ROW = 216;
constexpr int FAMILY_COUNT = 34;
constexpr int SINGLE_FIRST_ROW = 200;
constexpr int SINGLE_COUNT = 7;
constexpr int DRAGON_FIRST_ROW = 208;
constexpr int SINGLE_FIRST_CELL = 9 * FAMILY_COUNT;  // after three colours x three frames each

struct Table {
  AnimFrame rows[ANIM_ROWS][ANIM_PAIRS];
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
};

constexpr Table build() {
  Builder b;
  // Rows nothing names show the unknown-item picture, so no row ever yields a bad index.
  for (int r = 0; r < ANIM_ROWS; ++r) b.still(r, IMAGE_ITEMS + ITEM_UNKNOWN);

  // The player: walking (standing, left foot, standing, right foot) and three attack poses.
  for (int d = 1; d <= 9; ++d) {
    int cell = IMAGE_PLAYER + 6 * player_sheet_row(d);
    AnimFrame walk[4] = {{cell + 1, 180}, {cell, 180}, {cell + 2, 180}, {cell, 180}};
    b.set(107 + d, walk, 4);
    for (int pose = 0; pose < 3; ++pose) b.still(114 + 3 * d + pose, cell + 3 + pose);
  }

  // Monsters: a long rest with short twitches in between.
  for (int f = 0; f < FAMILY_COUNT; ++f)
    for (int v = 0; v < 3; ++v) b.monster3(FAMILY_FIRST_ROW + 3 * f + v, IMAGE_MONSTERS + 9 * f + 3 * v);
  for (int k = 0; k < SINGLE_COUNT; ++k) b.monster3(SINGLE_FIRST_ROW + k, IMAGE_MONSTERS + SINGLE_FIRST_CELL + 3 * k);
  for (int k = 0; k < 6; ++k) b.still(DRAGON_FIRST_ROW + k, IMAGE_DRAGONS + k);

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
  for (const auto& r : item_rows) b.still(r[0], IMAGE_ITEMS + r[1]);
  {
    AnimFrame torch[2] = {{IMAGE_ITEMS + ITEM_TORCH_A, 160}, {IMAGE_ITEMS + ITEM_TORCH_B, 160}};
    b.set(ANIM_TORCH, torch, 2);
  }
  for (int k = 0; k < 10; ++k) b.still(ANIM_TRAP_FIRST + k, IMAGE_TRAPS + k);

  // Window pieces: the bouncing key prompt, the page arrows (still frames 16 and 20 first),
  // the skill-tree cursor and the fire pillar's flame.
  b.cycle(ANIM_KEY_PROMPT, IMAGE_KEY_PROMPT, 4, 120);
  b.cycle(ANIM_PAGE_RIGHT, IMAGE_PAGE_ARROW_RIGHT, 4, 110);
  b.cycle(ANIM_PAGE_LEFT, IMAGE_PAGE_ARROW_LEFT, 4, 110);
  b.cycle(ANIM_TREE_CURSOR, IMAGE_TREE_CURSOR, 4, 100);
  b.cycle(ANIM_FLAME, IMAGE_FIRE_PILLAR, 10, 50);
  return b.t;
}

constexpr Table table = build();

static_assert(FAMILY_FIRST_ROW + 3 * FAMILY_COUNT <= 320, "families overlap the object rows");
static_assert(SINGLE_FIRST_CELL + 3 * SINGLE_COUNT <= 562, "monster cells overflow cg/enemy.bmp");
static_assert(table.rows[216][1].image == 1236 && table.rows[216][2].image == 1235);

}  // namespace

const AnimFrame (&anim_table)[ANIM_ROWS][ANIM_PAIRS] = table.rows;
