// The dungeon screen's geometry: the floor seen from above in 64-pixel cells, the player's cell
// always at (288, 208), and the camera slide that shifts everything anchored in the map while a
// step or a camera glide runs. On it: the view clip (what the player can see: the room grown by
// one cell, the 3 x 3 cells around the player in a corridor, everything with the light ability),
// computed once per scheduler frame; the clip to one cell for sunk units; and the flat drawing
// of one tile-set layer over the 13 x 11 cells around the player.
#pragma once

#include <cstdint>

constexpr int VIEW_CELL = 64;
constexpr int VIEW_PLAYER_X = 288, VIEW_PLAYER_Y = 208;  // top-left of the player's cell
constexpr int VIEW_COLUMNS = 13, VIEW_ROWS = 11;          // columns px-6..px+6, rows py-5..py+5
constexpr int VIEW_SPRITE_RISE = 32;                      // a 96-pixel sprite stands on its cell
constexpr int TILE_SET_CHIPS = 12;                        // pictures of a tile set, from IMAGE_TILE_SETS
constexpr int VIEW_LAYER_OUTSIDE = 0, VIEW_LAYER_INSIDE = 1;

// The camera slide: (step_offset_x, step_offset_y) times step_counter.
void view_camera_slide(int* ox, int* oy);
// First image index of the player's tile set (outside-view chips, then the in-view ones).
int view_tile_base();

void view_clip_full();
void view_clip_map(int ox, int oy);
// The visible rectangle; the first call of a scheduler frame fixes it for the whole frame.
void view_clip_calc(int ox, int oy, int* x1, int* y1, int* x2, int* y2);
// Clips to the cell at offset (cx, cy) from the player's: its width and 69 pixels from its top,
// so that a sprite standing in it loses its upper 32 pixels.
void unit_cell_clip(int cx, int cy, int ox, int oy);

// The 13 x 11 window's first column and row and the slide brought within one cell of it (an
// offset of exactly +-64 stays): cell (px, py) still lands at (288 + ox, 208 + oy).
void view_window_origin(int px, int py, int ox, int oy, int* sx, int* sy, int* nx, int* ny);
// One tile-set layer drawn opaque over the window around cell (px, py).
void map_layer_draw(int px, int py, int ox, int oy, int layer);
