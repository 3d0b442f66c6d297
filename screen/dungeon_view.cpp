/*
 * Turns map cells into screen positions around a player who stays in place, and limits drawing to
 * what is visible. The slide comes from the step globals; view_window_origin folds it into a
 * window start and a remainder, from which map_layer_draw places its tiles. The clip methods share
 * one stored rectangle, view_clip, renewed when the scheduler's frame count changes.
 */
#include "screen/dungeon_view.h"

#include <algorithm>
#include <cstdlib>

#include "core/task.h"
#include "data/picture_ids.h"
#include "dungeon/floor_map.h"
#include "dungeon/step_slide.h"
#include "dungeon/units.h"
#include "platform/kit.h"
#include "screen/startup.h"

namespace {

struct ViewClip {
  int x1, y1, x2, y2;
  int64_t frame = -1;  // scheduler frame it was computed in
};
ViewClip view_clip;

// Brings an offset within one cell, moving the window's start the other way.
void normalise(int* offset, int* start) {
  // An offset of 100 becomes 36 and the start drops by 1, so the cells stay where they were on the
  // screen.
  while (std::abs(*offset) > VIEW_CELL) {
    if (*offset < 0) {
      *offset += VIEW_CELL;
      *start += 1;
    } else {
      *offset -= VIEW_CELL;
      *start -= 1;
    }
  }
}

}  // namespace

void view_camera_slide(int* ox, int* oy) {
  *ox = step_offset_x * step_counter;
  *oy = step_offset_y * step_counter;
}

int view_tile_base() {
  int tile_set = player_unit != nullptr && player_unit->player != nullptr
                     ? player_unit->player->tile_set
                     : 0;
  return IMAGE_TILE_SETS + TILE_SET_CHIPS * tile_set;
}

void view_clip_full() { SetClipArea(0, 0, 640, 480); }

void view_clip_calc(int ox, int oy, int* x1, int* y1, int* x2, int* y2) {
  int64_t frame = task_frame_count();
  // The stored frame starts at -1, so that the first call computes the rectangle.
  if (view_clip.frame != frame) {
    ViewClip c;
    const Unit* p = player_unit;
    int room = p != nullptr ? room_at(p->x, p->y) : -1;
    if (p == nullptr || p->abilities[ABIL_LIGHT] != 0) {
      c = {0, 0, 640, 480};
    } else if (room < 0) {
      // A corridor: the cells around the player, fixed on the screen.
      c = {224, 144, 416, 336};
    } else {
      const Room& r = rooms[room];
      // 224 is one cell left of 288, and 416 is 288 plus the last column's width and one more
      // cell. With the player at x = 5 and r.x1 = 3, the left edge without slide is 96, one cell
      // before the room's at 160.
      c.x1 = std::max((r.x1 - p->x) * VIEW_CELL + ox + 224, 0);
      c.y1 = std::max((r.y1 - p->y) * VIEW_CELL + oy + 144, 0);
      c.x2 = std::min((r.x2 - p->x) * VIEW_CELL + ox + 416, 640);
      c.y2 = std::min((r.y2 - p->y) * VIEW_CELL + oy + 336, 480);
    }
    c.frame = frame;
    view_clip = c;
  }
  *x1 = view_clip.x1;
  *y1 = view_clip.y1;
  *x2 = view_clip.x2;
  *y2 = view_clip.y2;
}

void view_clip_map(int ox, int oy) {
  int x1, y1, x2, y2;
  view_clip_calc(ox, oy, &x1, &y1, &x2, &y2);
  SetClipArea(x1, y1, x2, y2);
}

void unit_cell_clip(int cx, int cy, int ox, int oy) {
  SetClipArea(std::max(0, cx * VIEW_CELL + ox + 288), std::max(0, cy * VIEW_CELL + oy + 208),
              std::min(640, cx * VIEW_CELL + ox + 352), std::min(480, cy * VIEW_CELL + oy + 277));
}

void view_window_origin(int px, int py, int ox, int oy, int* sx, int* sy, int* nx, int* ny) {
  *sx = px - 6;
  *sy = py - 5;
  *nx = ox;
  *ny = oy;
  normalise(nx, sx);
  normalise(ny, sy);
}

void map_layer_draw(int px, int py, int ox, int oy, int layer) {
  int sx, sy;
  // ox and oy are copies, so they can be input and output here; from now on they hold the
  // remainder.
  view_window_origin(px, py, ox, oy, &sx, &sy, &ox, &oy);
  int cells[VIEW_COLUMNS * VIEW_ROWS];
  for (int r = 0; r < VIEW_ROWS; ++r)
    for (int c = 0; c < VIEW_COLUMNS; ++c) {
      int x = sx + c, y = sy + r;
      cells[r * VIEW_COLUMNS + c] = map_inside(x, y) ? map_terrain(x, y) : -1;
    }
  int chips[6];
  int base = view_tile_base() + (layer == VIEW_LAYER_INSIDE ? 6 : 0);
  for (int t = 0; t < 6; ++t) chips[t] = image_handles[base + t];
  DrawChipMap(ox - 96, oy - 112, VIEW_COLUMNS, VIEW_ROWS, cells, VIEW_COLUMNS, VIEW_CELL, chips, 0);
}
