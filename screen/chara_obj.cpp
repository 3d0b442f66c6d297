/*
 * Draws the dungeon floor, the things lying on it and the units standing on it. chara_obj_frame
 * rebuilds two lists sorted by cell y, draws the tiles with the objects, then walks the window's
 * rows from top to bottom: a row's units first, its raised walls next, so a lower row paints over
 * the one above. unit_draw is the entry for a single unit and picks player_draw or monster_draw.
 * Positions combine the unit's cell relative to player_unit, its own lunge offset and the step
 * slide globals. The clip area is shared drawing state: a unit may narrow it to one cell, and its
 * draw method puts the map clip back.
 */
#include "screen/chara_obj.h"

#include <algorithm>
#include <cstdlib>

#include "core/memory.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/task_types.h"
#include "data/ability_table.h"
#include "data/monster_table.h"
#include "data/picture_ids.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/shop.h"
#include "dungeon/step_slide.h"
#include "dungeon/units.h"
#include "files/settings.h"
#include "platform/kit.h"
#include "screen/anim.h"
#include "screen/anim_table.h"
#include "screen/dungeon_view.h"
#include "screen/startup.h"

namespace {

// Plan codes of a monster's two slots that move its sprite during the slide.
constexpr int STEP_PLAN_STEPPED = 3;  // a step taken in this slide
constexpr int STEP_PLAN_BURROW = 5;   // sinks into its cell and rises two cells on

constexpr int FIRE_PILLAR_ALPHA = 200;
// Ids back from the weak flame to the strong one.
constexpr int FIRE_PILLAR_STRONG = IMAGE_FIRE_PILLAR - IMAGE_FIRE_PILLAR_STRONG;

constexpr int PLAYER_WALK_ROW = 107;    // + keypad direction
constexpr int PLAYER_ATTACK_ROW = 114;  // + 3 * direction + pose
constexpr int PLAYER_ICON_HEIGHT = 28;

// Which status icon each condition shows, in drawing order.
enum IconSkip { SKIP_NONE, SKIP_INNATE_FIRST, SKIP_INNATE_SECOND };
struct ConditionIcon {
  int ability;
  int icon;
  IconSkip skip;  // not shown for a monster whose row has the ability innately in that slot
};
// Icon numbers are indices into image_handles, handed unchanged to draw_picture; an entry nearer
// the top lands further left in the row.
constexpr ConditionIcon CONDITION_ICONS[] = {
    {ABIL_POISON, 1, SKIP_NONE},         {ABIL_SLEEP, 3, SKIP_NONE},
    {ABIL_CHARM, 0, SKIP_INNATE_FIRST},  {ABIL_REMOTE_CONTROLLED, 33, SKIP_NONE},
    {ABIL_ENCHANT, 32, SKIP_NONE},       {ABIL_REVIVED, 28, SKIP_NONE},
    {ABIL_PARALYSIS, 2, SKIP_NONE},      {ABIL_CONFUSION, 4, SKIP_NONE},
    {ABIL_BERSERK, 5, SKIP_NONE},        {ABIL_ABILITY_SEAL, 7, SKIP_NONE},
    {ABIL_SKILL_SEAL, 8, SKIP_NONE},     {ABIL_POWER_RISE, 11, SKIP_NONE},
    {ABIL_MAGIC_RISE, 10, SKIP_NONE},    {ABIL_POWER_DOWN, 14, SKIP_NONE},
    {ABIL_MAGIC_DOWN, 13, SKIP_NONE},    {ABIL_PHYS_BARRIER, 16, SKIP_NONE},
    {ABIL_MAGIC_BARRIER, 15, SKIP_NONE}, {ABIL_LIGHT_WALL, 17, SKIP_NONE},
    {ABIL_MP_BARRIER, 18, SKIP_NONE},    {ABIL_STORED_POWER, 12, SKIP_NONE},
    {ABIL_CHAIN, 19, SKIP_NONE},         {ABIL_INVINCIBLE, 20, SKIP_NONE},
    {ABIL_MAGIC_COUNTER, 25, SKIP_NONE},
};
// Must hold the longest possible row: the 23 table entries, two countdowns, and the two-actions,
// undead and bag icons make 28.
constexpr int MAX_ICONS = 32;

// Alternates on each sprite pass of an invisible player, so that it flickers.
uint8_t invisible_toggle = 0;

// ANIM_END equals IMAGE_COUNT, so the value anim_frame_fields gives for a row out of range fails
// this test and nothing is drawn.
bool drawable(int image) { return image >= 0 && image < IMAGE_COUNT; }

void draw_picture(int x, int y, int image) {
  if (drawable(image)) DrawImage(x, y, image_handles[image], 1);
}

// Inserts before the first element whose cell y is equal or greater: ascending by y, and the
// later of two equal elements first.
template <typename T>
void insert_by_y(PtrList* list, T* element) {
  int index = 0;
  while (index < list->count && static_cast<T*>(list->items[index])->y < element->y) ++index;
  plist_insert(list, element, index);
}

void condition_icons(const Unit* unit, int x, int y) {
  const MonsterRow* row = unit_row(unit);
  int icons[MAX_ICONS];
  int n = 0;
  auto innate = [&](int slot, int ability) { return row != nullptr && row->abilities[slot] == ability; };
  for (const ConditionIcon& c : CONDITION_ICONS) {
    if (unit->abilities[c.ability] == 0) continue;
    if (c.skip == SKIP_INNATE_FIRST && innate(0, c.ability)) continue;
    icons[n++] = c.icon;
  }
  for (int ability : {ABIL_TIME_BOMB, ABIL_SEALING_STONE}) {
    int value = unit->abilities[ability];
    // The countdown pictures run downward: 3 left shows the first, 1 left the third. Other values
    // show no icon.
    if (value >= 1 && value <= 3) icons[n++] = IMAGE_COUNTDOWN_ICONS + 3 - value;
  }
  if (unit->abilities[ABIL_TWO_ACTIONS] != 0 && !innate(0, ABIL_TWO_ACTIONS))
    icons[n++] = IMAGE_TWO_ACTIONS_ICON;
  if (unit->abilities[ABIL_UNDEAD] != 0 && !innate(1, ABIL_UNDEAD)) icons[n++] = IMAGE_UNDEAD_ICON;
  if (unit->kind == UNIT_MONSTER && unit->monster != nullptr && unit->monster->bag != nullptr &&
      unit->monster->bag->count > 0)
    icons[n++] = IMAGE_BAG_ICON;
  int h = row != nullptr ? row->icon_height : PLAYER_ICON_HEIGHT;
  // The row starts 8 pixels further left for each icon, which keeps it centred on x + 32: three
  // icons stand at x + 8, x + 24 and x + 40.
  for (int i = 0; i < n; ++i) draw_picture(x + 32 - 8 * n + 16 * i, y + h - 8, icons[i]);
}

// The special grades are tested first because the last branch takes the grade as a count of stars;
// there, zero or less draws none.
void grade_icons(const MonsterRow* row, int x, int y) {
  if (row == nullptr) return;
  int32_t grade = row->grade;
  if (grade == GRADE_UNIQUE) {
    for (int k = 0; k < 4; ++k) draw_picture(x + 10 + 8 * k, y + 88, IMAGE_UNIQUE_BADGE + k);
  } else if (grade == GRADE_BOSS_CORE) {
    for (int k = 0; k < 4; ++k) draw_picture(x + 42 + 8 * k, y + 88, IMAGE_BOSS_PART_BADGE + k);
  } else if (grade == GRADE_UNIQUE_COPY) {
    draw_picture(x + 10, y + 80, IMAGE_UNIQUE_COPY_ICON);
  } else {
    for (int k = 0; k < grade; ++k) draw_picture(x + 10 + 8 * k, y + 86, IMAGE_GRADE_STAR);
  }
}

void player_draw(Unit* unit, int pass, int ox, int oy) {
  int d = delta_to_dir(unit->dir[0].dx, unit->dir[0].dy);
  int image;
  // A sleeper takes the row's first picture without touching its frame and time, so the walk goes
  // on from the stored frame after waking.
  if (unit->abilities[ABIL_SLEEP] != 0) {
    image = anim_first_image(PLAYER_WALK_ROW + d);
  } else if (unit->attacking) {
    // The pose follows the lunge distance: 0 to 8 is pose 0, 9 to 24 pose 1, 25 and more pose 2.
    // Facing direction 2 at distance 10 gives row 114 + 6 + 1 = 121.
    int pose = unit->offset_dist < 9 ? 0 : unit->offset_dist < 25 ? 1 : 2;
    image = anim_first_image(PLAYER_ATTACK_ROW + 3 * d + pose);
  } else {
    image = anim_frame_fields(PLAYER_WALK_ROW + d, &unit->anim_frame_index, &unit->anim_time);
  }
  // The lunge and recoil offset only; the player's cell never slides.
  int x = VIEW_PLAYER_X + unit->offset_dx * unit->offset_dist;
  int y = VIEW_PLAYER_Y - VIEW_SPRITE_RISE + unit->offset_dy * unit->offset_dist;
  // Both the cell and the slide are zero here because the player's cell is the fixed centre that
  // the map slides under.
  if (unit->sunk) unit_cell_clip(0, 0, 0, 0);
  if (pass == UNIT_PASS_SPRITE) {
    bool shown = true;
    if (unit->abilities[ABIL_INVISIBLE] != 0) {
      shown = invisible_toggle == 0;
      invisible_toggle ^= 1;
    }
    if (shown) draw_picture(x, y, image);
  }
  // Back to the map clip before the icons, or a sunk player's one-cell clip would cut them too.
  view_clip_map(ox, oy);
  if (pass == UNIT_PASS_SPRITE) condition_icons(unit, x, y);
}

// Where a monster's sprite stands during the slide, by its two planned actions; may set the
// cell clip of a burrowing monster.
void monster_position(const Unit* unit, const MonsterRow* row, int* out_x, int* out_y) {
  const Unit* p = player_unit;
  int q = step_counter, sx = step_offset_x, sy = step_offset_y;
  int ox = unit->offset_dx * unit->offset_dist, oy = unit->offset_dy * unit->offset_dist;
  int cx = unit->x - p->x, cy = unit->y - p->y;
  // Slot 0 wins when both slots hold the same code, and -1 means neither does. The chosen slot
  // also selects the direction or step used below.
  int burrow = unit->plan[0] == STEP_PLAN_BURROW ? 0 : unit->plan[1] == STEP_PLAN_BURROW ? 1 : -1;
  int stepped = unit->plan[0] == STEP_PLAN_STEPPED ? 0 : unit->plan[1] == STEP_PLAN_STEPPED ? 1 : -1;
  bool both_stepped = unit->plan[0] == STEP_PLAN_STEPPED && unit->plan[1] == STEP_PLAN_STEPPED;
  int x, y;
  if (burrow >= 0) {
    // Sinks into its cell in the first half of the slide, rises out of the cell two steps on
    // in the second.
    if (q >= 32) {
      cx += 2 * unit->dir[burrow].dx;
      cy += 2 * unit->dir[burrow].dy;
    }
    x = cx * VIEW_CELL + 288 + sx * q;
    // Without the camera, the sprite lies 3 pixels lower per count up to q = 31, which is 93
    // pixels, then comes back: 96 at q = 32 and 0 at q = 64. The constant 192 makes the second
    // formula end at zero.
    y = q < 32 ? cy * VIEW_CELL + 176 + (sy + 3) * q : cy * VIEW_CELL + 176 + (sy - 3) * q + 192;
    // Uses cx and cy after the shift by two cells above, so the clip lies on the cell the sprite
    // is in for this half. It moves with the camera slide, as the sprite does.
    unit_cell_clip(cx, cy, sx * q, sy * q);
  } else if (both_stepped) {
    // Two cells at double speed within one slide.
    const Direction& s0 = unit->step[0];
    const Direction& s1 = unit->step[1];
    // Below 32 only step[1] counts, at 2 pixels per count; from 32 on step[1] is a whole cell and
    // step[0] is added. The halves meet at q = 32. With both dx 1 and no camera slide, the sprite
    // is 32 pixels left of its cell at q = 16, 64 at q = 32 and 128 at q = 64.
    if (q < 32) {
      x = cx * VIEW_CELL + 288 + (sx - 2 * s1.dx) * q + ox;
      y = cy * VIEW_CELL + 176 + (sy - 2 * s1.dy) * q + oy;
    } else {
      x = (cx - s1.dx) * VIEW_CELL + 288 + ox - 2 * s0.dx * (q - 32) + sx * q;
      y = (cy - s1.dy) * VIEW_CELL + 176 + oy - 2 * s0.dy * (q - 32) + sy * q;
    }
  } else if (stepped >= 0) {
    const Direction& s = unit->step[stepped];
    // One pixel per count, a whole cell at q = 64. When the camera offset and the step have the
    // same sign they cancel: sx = 1 and s.dx = 1 leave the monster still on the screen.
    x = cx * VIEW_CELL + 288 + ox + (sx - s.dx) * q;
    y = cy * VIEW_CELL + 176 + oy + (sy - s.dy) * q;
  } else {
    // A fire pillar's picture is 80 x 112.
    bool pillar = row != nullptr && row->id == MONSTER_FIRE_PILLAR;
    // Starting 8 pixels further left and up centres the larger picture on the 64 x 96 box that
    // other sprites fill.
    x = cx * VIEW_CELL + (pillar ? 280 : 288) + ox + sx * q;
    y = cy * VIEW_CELL + (pillar ? 168 : 176) + oy + sy * q;
  }
  *out_x = x;
  *out_y = y;
}

void monster_draw(Unit* unit, int pass, int ox, int oy) {
  const Unit* p = player_unit;
  // Returns before the icons as well, so an unseen monster is not given away by its conditions or
  // grade.
  if (unit->abilities[ABIL_INVISIBLE] != 0 && p->abilities[ABIL_SEE_INVISIBLE] == 0) return;
  const MonsterRow* row = unit_row(unit);
  int id = row != nullptr ? row->id : -1;
  bool still = shop_keeper_peaceful(unit) || unit->abilities[ABIL_SLEEP] != 0;
  int image = still ? anim_first_image(unit->anim_row)
                    : anim_frame_fields(unit->anim_row, &unit->anim_frame_index, &unit->anim_time);
  // Must come before monster_position: a burrowing monster sets its own clip there, which replaces
  // this one.
  if (unit->sunk) unit_cell_clip(unit->x - p->x, unit->y - p->y, ox, oy);
  int x, y;
  monster_position(unit, row, &x, &y);
  bool pillar = id == MONSTER_FIRE_PILLAR;
  // Steps back to the same frame of the strong flame, so the animation keeps its place when hp
  // crosses 5.
  if (pillar && unit->hp > 5) image -= FIRE_PILLAR_STRONG;
  // Past -63 or -95 a 64 x 96 sprite is wholly off the screen. The animation has already moved on
  // by now, and the clip still has to be put back because a sunk or burrowing monster changed it.
  if (x < -63 || x > 703 || y < -95 || y > 575) {
    view_clip_map(ox, oy);
    return;
  }
  if (pass == UNIT_PASS_SPRITE) {
    if (pillar) fx_set_blend(BLEND_ALPHA, FIRE_PILLAR_ALPHA);
    draw_picture(x, y, image);
  }
  // Blending is shared drawing state; left on, it would make the icons and whatever is drawn next
  // translucent.
  fx_set_blend(BLEND_NONE, 0);
  view_clip_map(ox, oy);
  if (pass == UNIT_PASS_SPRITE) condition_icons(unit, x, y);
  if (pass == UNIT_PASS_GRADE) grade_icons(row, x, y);
}

// A trap not yet noticed stays hidden unless the player has trap sight, and its animation does not
// move meanwhile. Objects use 208 rather than 176 since they lie in the cell without the sprite
// rise.
void object_draw(FloorObject* object, int px, int py, int ox, int oy) {
  if (object->class_ == OBJECT_TRAP && object->noticed == 0 &&
      player_unit->abilities[ABIL_TRAP_SIGHT] == 0)
    return;
  int image = anim_frame_fields(object->picture, &object->anim_frame, &object->anim_time);
  draw_picture((object->x - px) * VIEW_CELL + 288 + ox, (object->y - py) * VIEW_CELL + 208 + oy,
               image);
}

// ---- the pseudo-3D walls --------------------------------------------------------------------

struct Grid {
  // Terrain codes of the window, row first; cells beyond the map are filled in as TERRAIN_WALL.
  int cells[VIEW_ROWS][VIEW_COLUMNS];
  bool wall(int r, int c) const { return cells[r][c] == TERRAIN_WALL || cells[r][c] == TERRAIN_WALL_FACE; }
};

struct Rect {
  int x1, y1, x2, y2;
};

// For a wall side the first two corners lie on the raised, projected edge and the last two on the
// floor edge below it.
void quad(int image_handle, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  DrawImageQuad(x1, y1, x2, y2, x3, y3, x4, y4, image_handle, 1);
}

// Draws part of a side picture: its columns a to w.
void side_part(int image, int a, int w, int x1, int y1, int x2, int y2, int x3, int y3, int x4,
               int y4) {
  // w is the end column, not a width: a = 32 and w = 64 draw the right half. An empty range draws
  // nothing.
  if (w <= a) return;
  int part = DeriveImage(a, 0, w - a, VIEW_CELL, image_handles[image]);
  if (part <= 0) return;
  quad(part, x1, y1, x2, y2, x3, y3, x4, y4);
  // The part handle is made for this one quad; kept, handles would pile up with each frame.
  DeleteImage(part, 0);
}

// One row of walls: the sides facing the viewer (outside the view, then the part inside it),
// then the tops (outside, then clipped to the projected view).
void wall_row(const Grid& g, int r, int nx, int ny, int base, const Rect& v) {
  auto P = view_project_x;
  auto Q = view_project_y;
  // Sides are cut by v, at floor level; the tops are raised, so they need the view rectangle
  // projected in the same way.
  const Rect vp = {P(v.x1), Q(v.y1), P(v.x2), Q(v.y2)};
  // 112 is 5 rows of 64 less 208, so with no slide row 5 starts at 208, the player's row. Likewise
  // 96 below is 6 columns less 288.
  const int T = ny - 112 + VIEW_CELL * r, B = T + VIEW_CELL;
  auto open = [&](int row, int col) { return !g.wall(row, col); };

  for (int col = 0; col < VIEW_COLUMNS; ++col) {
    if (!g.wall(r, col)) continue;
    const int L = nx - 96 + VIEW_CELL * col, R = L + VIEW_CELL;
    const int side = image_handles[base + 1];
    // A side shows where its raised edge leans away from the wall's floor edge: L = 352 projects
    // to 356, so the left side is seen, while L = 288 projects to 284 and the top covers it. The
    // column test also keeps col - 1 inside the grid.
    if (col != 0 && L < P(L) && open(r, col - 1)) quad(side, P(L), Q(T), P(L), Q(B), L, B, L, T);
    if (col != 12 && P(R) < R && open(r, col + 1)) quad(side, P(R), Q(B), P(R), Q(T), R, T, R, B);
    if (r != 0 && T < Q(T) && open(r - 1, col)) quad(side, P(R), Q(T), P(L), Q(T), L, T, R, T);
    if (r != 10 && Q(B) < B && open(r + 1, col)) quad(side, P(L), Q(B), P(R), Q(B), R, B, L, B);
  }
  for (int col = 0; col < VIEW_COLUMNS; ++col) {
    if (!g.wall(r, col)) continue;
    const int L = nx - 96 + VIEW_CELL * col, R = L + VIEW_CELL;
    // The in-view half of the tile set starts at base + 6, so this is its side picture. It stays
    // an index because side_part looks up the handle.
    const int side = base + 7;
    const bool rows_meet = v.y1 <= B && T <= v.y2;
    const bool columns_meet = v.x1 <= R && L <= v.x2;
    if (col != 0 && L < P(L) && open(r, col - 1) && v.x1 <= L && L <= v.x2 && rows_meet) {
      int t = std::max(T, v.y1), e = std::min(B, v.y2);
      // Picture columns run along the edge in corner order: downward on the left side, upward on
      // the right, right to left on the upper and left to right on the lower. With T = 208, B =
      // 272 and the view starting at 240, the left side uses columns 32 to 64 but the right side 0
      // to 32.
      side_part(side, t - T, 64 - (B - e), P(L), Q(t), P(L), Q(e), L, e, L, t);
    }
    if (col != 12 && P(R) < R && open(r, col + 1) && v.x1 <= R && R <= v.x2 && rows_meet) {
      int t = std::max(T, v.y1), e = std::min(B, v.y2);
      side_part(side, B - e, 64 - (t - T), P(R), Q(e), P(R), Q(t), R, t, R, e);
    }
    if (r != 0 && T < Q(T) && open(r - 1, col) && columns_meet && v.y1 <= T && T <= v.y2) {
      int l = std::max(L, v.x1), e = std::min(R, v.x2);
      side_part(side, R - e, 64 - (l - L), P(e), Q(T), P(l), Q(T), l, T, e, T);
    }
    if (r != 10 && Q(B) < B && open(r + 1, col) && columns_meet && v.y1 <= B && B <= v.y2) {
      int l = std::max(L, v.x1), e = std::min(R, v.x2);
      side_part(side, l - L, 64 - (R - e), P(l), Q(B), P(e), Q(B), e, B, l, B);
    }
  }
  // Tops wait until the sides of the whole row are drawn, so that a neighbour's side cannot paint
  // over them.
  for (int col = 0; col < VIEW_COLUMNS; ++col) {
    if (!g.wall(r, col)) continue;
    const int L = nx - 96 + VIEW_CELL * col, R = L + VIEW_CELL;
    quad(image_handles[base], P(L), Q(T), P(R), Q(T), P(R), Q(B), P(L), Q(B));
  }
  for (int col = 0; col < VIEW_COLUMNS; ++col) {
    if (!g.wall(r, col)) continue;
    const int L = nx - 96 + VIEW_CELL * col, R = L + VIEW_CELL;
    Rect clip = {std::max(P(L), vp.x1), std::max(Q(T), vp.y1), std::min(P(R), vp.x2),
                 std::min(Q(B), vp.y2)};
    // An empty intersection shows nothing of the lit top.
    if (clip.x1 >= clip.x2 || clip.y1 >= clip.y2) continue;
    SetClipArea(clip.x1, clip.y1, clip.x2, clip.y2);
    quad(image_handles[base + 6], P(L), Q(T), P(R), Q(T), P(R), Q(B), P(L), Q(B));
    // The next row's outside parts need the whole screen, so the narrow clip must not outlive this
    // quad.
    view_clip_full();
  }
}

// ---- the task ---------------------------------------------------------------------------------

void rebuild_lists(CharaObjWork* w) {
  // Only the counts are reset; last frame's pointers are dropped before a unit that has since gone
  // could be drawn.
  w->units->count = 0;
  w->objects->count = 0;
  // Pillars go in first. insert_by_y puts later equals in front, so units of the same row are
  // drawn earlier and the flame covers them.
  for (PtrList* source : {fire_pillars, unit_list}) {
    if (source == nullptr) continue;
    for (int i = 0; i < source->count; ++i) insert_by_y(w->units, static_cast<Unit*>(source->items[i]));
  }
  if (floor_objects != nullptr)
    for (int i = 0; i < floor_objects->count; ++i)
      insert_by_y(w->objects, static_cast<FloorObject*>(floor_objects->items[i]));
}

int chara_obj_init(Task* task) {
  CharaObjWork* w = static_cast<CharaObjWork*>(mem_alloc_zeroed(1, sizeof(CharaObjWork)));
  w->units = plist_new();
  w->objects = plist_new();
  task->work = w;
  return 0;
}

int chara_obj_end(Task* task) {
  CharaObjWork* w = static_cast<CharaObjWork*>(task->work);
  if (w == nullptr) return 0;
  plist_free(w->units);
  plist_free(w->objects);
  w->units = w->objects = nullptr;
  return 0;
}

int chara_obj_frame(Task* task) {
  CharaObjWork* w = static_cast<CharaObjWork*>(task->work);
  Unit* p = player_unit;
  // Only draws (and moves animation frames, which nothing else reads).
  if (p == nullptr || !kit_drawing_enabled()) return 0;
  rebuild_lists(w);
  int ox, oy;
  view_camera_slide(&ox, &oy);
  const int px = p->x, py = p->y;
  int sx, sy, nx, ny;
  view_window_origin(px, py, ox, oy, &sx, &sy, &nx, &ny);
  const int base = view_tile_base();

  Grid grid;
  for (int r = 0; r < VIEW_ROWS; ++r)
    for (int c = 0; c < VIEW_COLUMNS; ++c)
      grid.cells[r][c] = map_inside(sx + c, sy + r) ? map_terrain(sx + c, sy + r) : TERRAIN_WALL;

  int next_object = 0;
  // next_object is kept between calls and the list is sorted, so each call goes on where the last
  // stopped and no object is drawn twice.
  auto objects_up_to = [&](int y) {
    for (; next_object < w->objects->count; ++next_object) {
      FloorObject* object = static_cast<FloorObject*>(w->objects->items[next_object]);
      if (object->y > y) break;
      object_draw(object, px, py, ox, oy);
    }
  };

  if (dungeon_3d == 0) {
    // The outside layer covers the full window, then the in-view layer goes over it within the map
    // clip. The objects follow under that same clip, so those out of view stay hidden.
    map_layer_draw(px, py, ox, oy, VIEW_LAYER_OUTSIDE);
    view_clip_map(ox, oy);
    map_layer_draw(px, py, ox, oy, VIEW_LAYER_INSIDE);
    objects_up_to(MAP_H);
    view_clip_full();
  } else {
    for (int r = 0; r < VIEW_ROWS; ++r) {
      const int T = ny - 112 + VIEW_CELL * r;
      for (int layer = 0; layer < 2; ++layer) {
        if (layer == 1) view_clip_map(ox, oy);
        for (int c = 0; c < VIEW_COLUMNS; ++c) {
          if (grid.wall(r, c)) continue;
          draw_picture(nx - 96 + VIEW_CELL * c, T, base + 6 * layer + grid.cells[r][c]);
        }
      }
      // Drawn before the full clip returns, which limits objects to the visible area.
      objects_up_to(py - 5 + r);
      view_clip_full();
    }
  }

  Rect view;
  view_clip_calc(ox, oy, &view.x1, &view.y1, &view.x2, &view.y2);
  int next_unit = 0;
  for (int r = 0; r < VIEW_ROWS; ++r) {
    for (; next_unit < w->units->count; ++next_unit) {
      Unit* unit = static_cast<Unit*>(w->units->items[next_unit]);
      // Units above the window also pass at r = 0; those below its last row are never reached.
      if (unit->y > py - 5 + r) break;
      view_clip_map(ox, oy);
      unit_draw(unit, UNIT_PASS_SPRITE);
    }
    // wall_row draws outside the view too and does its own cutting, so it must start from the full
    // clip.
    view_clip_full();
    if (dungeon_3d != 0) wall_row(grid, r, nx, ny, base, view);
  }

  // Wall walkers show in front of the walls; grade icons go over everything.
  if (unit_list != nullptr) {
    for (int i = 0; i < unit_list->count; ++i) {
      Unit* unit = static_cast<Unit*>(unit_list->items[i]);
      view_clip_map(ox, oy);
      if (unit->abilities[ABIL_PASS_WALLS] != 0) unit_draw(unit, UNIT_PASS_SPRITE);
      unit_draw(unit, UNIT_PASS_GRADE);
    }
  }
  view_clip_full();
  return 0;
}

}  // namespace

const TaskType tas_scr_base_chara_obj = {4, chara_obj_init, chara_obj_frame, chara_obj_end, nullptr,
                                         "tas_scr_base_chara_obj"};

// Every kind but the player goes to monster_draw, fire pillars included. With a defeated unit or
// no player it returns at once and leaves the clip as it was.
void unit_draw(Unit* unit, int pass) {
  if (unit == nullptr || unit->defeated || player_unit == nullptr) return;
  int ox, oy;
  view_camera_slide(&ox, &oy);
  if (unit->kind == UNIT_PLAYER)
    player_draw(unit, pass, ox, oy);
  else
    monster_draw(unit, pass, ox, oy);
}
