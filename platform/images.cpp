// Image loading: BMP and TGA files decoded by SDL2_image, with the key colour of the moment
// fixed into each image; sheets cut into cells row by row.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/compositor.h"
#include "platform/kit.h"

namespace {

uint32_t key_colour = 0;  // 0x00RRGGBB

uint32_t le(const uint8_t* b, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[i];
  return v;
}

// The size a BMP or TGA file declares in its header; false for other files or short headers.
bool header_size(const char* path, int* w, int* h) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  uint8_t b[26] = {};
  size_t got = std::fread(b, 1, sizeof b, f);
  std::fclose(f);
  if (got >= 26 && b[0] == 'B' && b[1] == 'M') {
    *w = static_cast<int32_t>(le(b + 18, 4));
    int32_t height = static_cast<int32_t>(le(b + 22, 4));
    *h = height < 0 ? -height : height;  // negative: stored top-down
  } else if (got >= 18 && (std::strstr(path, ".tga") || std::strstr(path, ".TGA"))) {
    *w = static_cast<int>(le(b + 12, 2));
    *h = static_cast<int>(le(b + 14, 2));
  } else {
    return false;
  }
  return *w > 0 && *h > 0 && *w <= 1 << 15 && *h <= 1 << 15;
}

// Decodes a file into a whole-sheet image handle, or -1 (logged). When nothing is ever drawn
// only the size is taken from the header: start-up then costs no decoding.
int load_sheet(const char* path) {
  int w = 0, h = 0;
  if (!kit_drawing_enabled() && header_size(path, &w, &h)) return comp_image_create_size_only(w, h);
  SDL_Surface* loaded = IMG_Load(path);
  if (loaded == nullptr) {
    kit_log("cannot load image %s: %s", path, IMG_GetError());
    return -1;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (argb == nullptr) {
    kit_log("cannot convert image %s: %s", path, SDL_GetError());
    return -1;
  }
  SDL_LockSurface(argb);
  int handle = comp_image_create(argb->w, argb->h, static_cast<const uint32_t*>(argb->pixels),
                                 argb->pitch / 4, key_colour);
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return handle;
}

}  // namespace

int SetKeyColor(int r, int g, int b) {
  key_colour = PackColor(r, g, b);
  return 0;
}

int LoadImageFile(const char* path) { return load_sheet(path); }

int LoadImageCells(const char* path, int total, int columns, int rows, int cell_w, int cell_h,
                   int* handles) {
  if (handles == nullptr || total <= 0) return -1;
  for (int i = 0; i < total; ++i) handles[i] = -1;
  if (columns <= 0 || rows <= 0 || cell_w <= 0 || cell_h <= 0 || total > columns * rows) {
    kit_log("bad cell layout for %s", path);
    return -1;
  }
  int sheet = load_sheet(path);
  if (sheet < 0) return -1;
  int w = 0, h = 0;
  comp_image_size(sheet, &w, &h);
  if (w < columns * cell_w || h < rows * cell_h)
    kit_log("image %s is %dx%d, smaller than its %dx%d cells of %dx%d", path, w, h, columns, rows,
            cell_w, cell_h);
  // Left to right, then down; the cells share the sheet's pixels.
  for (int i = 0; i < total; ++i)
    handles[i] = comp_image_view(sheet, (i % columns) * cell_w, (i / columns) * cell_h, cell_w, cell_h);
  comp_image_delete(sheet);
  return 0;
}

int DeleteAllImages(int) {
  comp_image_delete_all();
  return 0;
}

int DeriveImage(int x, int y, int w, int h, int source) {
  return comp_image_view(source, x, y, w, h);
}

int DeleteImage(int handle, int) { return comp_image_delete(handle); }

int GetImageSize(int handle, int* w, int* h) { return comp_image_size(handle, w, h); }
