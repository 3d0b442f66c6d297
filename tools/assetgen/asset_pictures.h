// The game's graphics files as the generator writes them, one per line of the picture list and
// in its order: the path and first id are the list's, the cell grid (or the size of a whole
// picture) and the key colour those the game loads the file with. Shared with the asset tests.
#pragma once

#include <array>

#include "data/picture_ids.h"
#include "screen/graphics_files.h"

struct AssetPicture {
  const char* path;
  int total;             // cells taken; 0 for a whole picture
  int cols, rows;        // cell grid (1 x 1 for a whole picture)
  int cell_w, cell_h;    // cell size, or the whole picture's size
  int first;             // first index of image_handles
  KeyColour key;
};

inline constexpr std::array<AssetPicture, PICTURE_FILE_COUNT> asset_pictures = [] {
  std::array<AssetPicture, PICTURE_FILE_COUNT> pictures{};
  for (int k = 0; k < PICTURE_FILE_COUNT; ++k) {
    const GraphicsFile& file = GRAPHICS_FILES[k];
    pictures[k] = {picture_files[k].file, file.total, file.columns, file.rows, file.cell_w,
                   file.cell_h, picture_files[k].first, file.key};
  }
  return pictures;
}();
