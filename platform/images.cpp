// Image loading: BMP and TGA files decoded by SDL2_image (opened on the first decoding), with
// the key colour of the moment fixed into each image; sheets cut into cells row by row. Picture
// files are outside input: the size a header declares is checked against the size asked for
// before any decoding.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/compositor.h"
#include "platform/kit.h"
#include "platform/sdl_libraries.h"

namespace {

uint32_t key_colour = 0;  // 0x00RRGGBB

uint32_t le(const uint8_t* b, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[i];
  return v;
}

// The largest picture the kit decodes when the caller names no size: 64 M pixels.
constexpr int64_t MAX_PIXELS = int64_t{1} << 26;

enum Header { HEADER_OTHER, HEADER_BAD, HEADER_SIZED };

// The size a BMP or TGA file declares in its header. HEADER_OTHER for files of other kinds,
// HEADER_BAD for a BMP or TGA whose header is cut short or declares no usable size.
// The header is read from the open file with reads of its own, which leave its position at the
// start: start-up looks at some seventy pictures, which a buffered stream would each give a
// buffer and a look at the file's size for 26 bytes.
Header header_size(int fd, const char* path, int* w, int* h) {
  uint8_t b[26] = {};
  size_t got = 0;
  while (got < sizeof b) {
    const ssize_t n = pread(fd, b + got, sizeof b - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  const bool tga = std::strstr(path, ".tga") || std::strstr(path, ".TGA");
  if (got >= 2 && b[0] == 'B' && b[1] == 'M') {
    if (got < 26) return HEADER_BAD;
    *w = static_cast<int32_t>(le(b + 18, 4));
    int32_t height = static_cast<int32_t>(le(b + 22, 4));
    *h = height < 0 ? -height : height;  // negative: stored top-down
  } else if (tga) {
    if (got < 18) return HEADER_BAD;
    *w = static_cast<int>(le(b + 12, 2));
    *h = static_cast<int>(le(b + 14, 2));
  } else {
    return HEADER_OTHER;
  }
  return *w > 0 && *h > 0 && int64_t{*w} * *h <= MAX_PIXELS ? HEADER_SIZED : HEADER_BAD;
}

// Decodes a file into a whole-sheet image handle, or -1 (logged). With a size (width > 0) the
// file's header must declare exactly that size, and a BMP or TGA header is always read before
// anything is decoded: a damaged or foreign file is refused there, never handed to the decoder
// with a size it would trust. When nothing is ever drawn only the size is taken from the
// header: start-up then costs no decoding. The file is opened once, and only if it is a regular
// file (a FIFO or a device is refused like a missing file), and the decoder reads that same file.
int load_sheet(const char* path, int width, int height) {
  const int fd = kit_open_regular(path);
  if (fd < 0) {
    kit_log("cannot load image %s", path);
    return -1;
  }
  int w = 0, h = 0;
  const Header header = header_size(fd, path, &w, &h);
  if (header == HEADER_BAD || (width > 0 && (header != HEADER_SIZED || w != width || h != height))) {
    close(fd);
    kit_log("image %s is damaged or not the %dx%d picture expected", path, width, height);
    return -1;
  }
  if (!kit_drawing_enabled() && header == HEADER_SIZED) {
    close(fd);
    return comp_image_create_size_only(w, h);
  }
  if (!sdl2_image_load()) {  // said once by the loader
    close(fd);
    return -1;
  }
  std::FILE* file = fdopen(fd, "rb");
  SDL_RWops* source = file != nullptr ? sdl2.RWFromFP(file, SDL_TRUE) : nullptr;  // closes the file
  if (source == nullptr) {
    if (file != nullptr) std::fclose(file);
    else close(fd);
    kit_log("cannot load image %s", path);
    return -1;
  }
  // The file's extension names its kind, as a TGA has no mark of its own.
  const char* extension = std::strrchr(path, '.');
  SDL_Surface* loaded = sdl2_image.LoadTyped_RW(source, 1, extension != nullptr ? extension + 1 : "");
  if (loaded == nullptr) {
    kit_log("cannot load image %s: %s", path, sdl2.GetError());
    return -1;
  }
  if (header == HEADER_SIZED && (loaded->w != w || loaded->h != h)) {
    kit_log("image %s decoded to another size than its header declares", path);
    sdl2.FreeSurface(loaded);
    return -1;
  }
  // Row by row into the image store, never the whole picture at 32 bits; a picture with a palette
  // of its own is converted whole, which the row converter does not do.
  int handle = -1;
  if (!SDL_ISPIXELFORMAT_INDEXED(loaded->format->format)) {
    sdl2.LockSurface(loaded);
    const auto* bytes = static_cast<const uint8_t*>(loaded->pixels);
    bool converted = true;
    handle = comp_image_create_rows(loaded->w, loaded->h, key_colour, [&](int y, uint32_t* row) {
      if (sdl2.ConvertPixels(loaded->w, 1, loaded->format->format, bytes + static_cast<size_t>(y) * loaded->pitch,
                             loaded->pitch, SDL_PIXELFORMAT_ARGB8888, row, loaded->w * 4) != 0)
        converted = false;
    });
    sdl2.UnlockSurface(loaded);
    sdl2.FreeSurface(loaded);
    if (!converted) {
      kit_log("cannot convert image %s: %s", path, sdl2.GetError());
      comp_image_delete(handle);
      return -1;
    }
    return handle;
  }
  SDL_Surface* argb = sdl2.ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  sdl2.FreeSurface(loaded);
  if (argb == nullptr) {
    kit_log("cannot convert image %s: %s", path, sdl2.GetError());
    return -1;
  }
  sdl2.LockSurface(argb);
  handle = comp_image_create(argb->w, argb->h, static_cast<const uint32_t*>(argb->pixels), argb->pitch / 4,
                             key_colour);
  sdl2.UnlockSurface(argb);
  sdl2.FreeSurface(argb);
  return handle;
}

}  // namespace

int SetKeyColor(int r, int g, int b) {
  key_colour = PackColor(r, g, b);
  return 0;
}

int LoadImageFile(const char* path, int width, int height) {
  if (width < 0 || height < 0 || (width > 0) != (height > 0)) return -1;
  return load_sheet(path, width, height);
}

int LoadImageCells(const char* path, int total, int columns, int rows, int cell_w, int cell_h,
                   int* handles) {
  if (handles == nullptr || total <= 0) return -1;
  for (int i = 0; i < total; ++i) handles[i] = -1;
  if (columns <= 0 || rows <= 0 || cell_w <= 0 || cell_h <= 0 || total > columns * rows) {
    kit_log("bad cell layout for %s", path);
    return -1;
  }
  // The sheet is exactly its grid of cells.
  int sheet = load_sheet(path, columns * cell_w, rows * cell_h);
  if (sheet < 0) return -1;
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
