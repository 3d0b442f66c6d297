// The painters of the stand-in pictures: one function per graphics file, each returning the
// finished sheet for its table entry. Shared helpers for cells, noise and the UI palette.
#pragma once

#include <vector>

#include "canvas.h"
#include "asset_pictures.h"

Canvas sheet_for(const AssetPicture& f);
// Whether f is the file the picture list names by this first id (IMAGE_MONSTERS, ...).
inline bool picture_is(const AssetPicture& f, int first_id) { return f.first == first_id; }
void cell_origin(const AssetPicture& f, int index, int* x, int* y);
double noise2(int x, int y, int seed);  // deterministic, 0 <= v < 1
Rgb hsv(double h, double s, double v);  // h in turns

// The window palette.
constexpr Rgb UI_GOLD = {240, 200, 96};
constexpr Rgb UI_LIGHT = {205, 215, 245};
constexpr Rgb UI_MID = {110, 130, 195};
constexpr Rgb UI_DARK = {28, 34, 70};
constexpr Rgb UI_SHADOW = {16, 18, 36};

// One painter per file; returns false for a file it does not know.
bool paint_file(const AssetPicture& f, Canvas* out);

// Painters by area (paint_ui.cpp, paint_world.cpp, paint_monsters.cpp, paint_people.cpp,
// paint_fx.cpp).
Canvas paint_ui(const AssetPicture& f, bool* known);
Canvas paint_world(const AssetPicture& f, bool* known);
Canvas paint_monsters(const AssetPicture& f, bool* known);
Canvas paint_people(const AssetPicture& f, bool* known);
Canvas paint_fx(const AssetPicture& f, bool* known);
