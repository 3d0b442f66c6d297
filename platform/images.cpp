// Image loading: plain BMP and TGA files read by the kit itself (picture_files.h), every other
// picture decoded by SDL2_image (opened on the first such decoding), with the key colour of the
// moment fixed into each image; sheets cut into cells row by row. Picture files are outside
// input: the size a header declares is checked against the size asked for (or, with none asked
// for, against 64 M pixels) before any decoding.
// A loader that knows what comes next may have it decoded ahead on worker threads.
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/compositor.h"
#include "platform/kit.h"
#include "platform/picture_files.h"
#include "platform/sdl_libraries.h"

namespace {

uint32_t key_colour = 0;  // 0x00RRGGBB

// ---- decoding ahead ----

// The same file as when it was looked at before: not replaced, rewritten or touched since.
bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// One picture to decode ahead. Its name, size and key never change while workers run; the rest
// is guarded by the queue's mutex.
struct Ahead {
  std::string path;
  int width, height;
  uint32_t key;
  enum State { WAITING, DECODING, DONE, TAKEN } state = WAITING;
  CompPixelsRef pixels;  // null: the load decodes the file itself, as it would without this
  struct stat seen = {};  // the file as it was decoded
};

struct AheadQueue {
  std::mutex mutex;
  std::condition_variable decoded;
  std::vector<Ahead> pictures;  // not resized while workers run
  size_t next = 0;              // no worker has taken a picture from here on
  bool stopping = false;
  std::vector<pthread_t> workers;
};

// Two workers keep well ahead of loads paced at one a frame, and leave the rest of the processor
// to the drawing thread.
constexpr int AHEAD_WORKERS = 2;

// Never destroyed: a worker still running as the program ends must not find it gone.
AheadQueue& ahead_queue() {
  static AheadQueue* queue = new AheadQueue;
  return *queue;
}

// The pixels the load of this picture would give, when it is a plain file, whole and unchanged
// while it was read; null otherwise. Logs nothing: a load that finds null does the whole load
// itself, refusals and their log lines included.
CompPixelsRef decode_ahead(const Ahead& picture, struct stat* seen) {
  const int fd = kit_open_regular(picture.path.c_str());
  if (fd < 0) return nullptr;
  CompPixelsRef pixels;
  struct stat before = {}, after = {};
  int w = 0, h = 0;
  if (fstat(fd, &before) == 0 &&
      picture_header_size(fd, picture.path.c_str(), &w, &h) == PICTURE_SIZED &&
      (picture.width == 0 || (w == picture.width && h == picture.height))) {
    pixels = picture_read_plain(fd, picture.path.c_str(), w, h, picture.key);
    if (pixels && (fstat(fd, &after) != 0 || !same_file(before, after))) pixels = nullptr;
  }
  close(fd);
  *seen = before;
  return pixels;
}

void* ahead_worker(void*) {
  AheadQueue& queue = ahead_queue();
  std::unique_lock<std::mutex> lock(queue.mutex);
  while (!queue.stopping) {
    while (queue.next < queue.pictures.size() && queue.pictures[queue.next].state != Ahead::WAITING) ++queue.next;
    if (queue.next == queue.pictures.size()) break;
    Ahead& picture = queue.pictures[queue.next++];
    picture.state = Ahead::DECODING;
    lock.unlock();
    struct stat seen = {};
    CompPixelsRef pixels = decode_ahead(picture, &seen);
    lock.lock();
    picture.pixels = std::move(pixels);
    picture.seen = seen;
    picture.state = Ahead::DONE;
    queue.decoded.notify_all();
  }
  return nullptr;
}

// The pixels decoded ahead for a load of this file, size and the key colour of the moment,
// waiting for a decoding under way; null when there are none (a picture no worker has reached yet
// is left to the load). *seen: the file as it was decoded.
CompPixelsRef take_ahead(const char* path, int width, int height, struct stat* seen) {
  AheadQueue& queue = ahead_queue();
  std::unique_lock<std::mutex> lock(queue.mutex);
  for (Ahead& picture : queue.pictures) {
    if (picture.state == Ahead::TAKEN || picture.width != width || picture.height != height ||
        picture.key != key_colour || picture.path != path)
      continue;
    if (picture.state == Ahead::WAITING) {
      picture.state = Ahead::TAKEN;
      return nullptr;
    }
    queue.decoded.wait(lock, [&] { return picture.state == Ahead::DONE; });
    picture.state = Ahead::TAKEN;
    *seen = picture.seen;
    return std::move(picture.pixels);
  }
  return nullptr;
}

// Decodes a file into a whole-sheet image handle, or -1 (logged). The file's header is always
// read before anything is decoded, and a damaged or foreign file is refused there, never handed
// to the decoder with a size it would trust: with a size (width > 0) the file must be a BMP or
// TGA declaring exactly that size; without one, a BMP, TGA or PNG declaring at most 64 M pixels.
// The decoder must then give the size declared. When nothing is ever drawn only the size is
// taken from the header: start-up then costs no decoding. The file is opened once, and only if
// it is a regular file (a FIFO or a device is refused like a missing file), and the decoder reads
// that same file.
// Pixels decoded ahead are taken in place of all that when the file opened is the one decoded.
int load_sheet(const char* path, int width, int height) {
  struct stat seen = {}, now = {};
  CompPixelsRef ready = kit_drawing_enabled() ? take_ahead(path, width, height, &seen) : nullptr;
  const int fd = kit_open_regular(path);
  if (fd < 0) {
    kit_log("cannot load image %s", path);
    return -1;
  }
  if (ready && fstat(fd, &now) == 0 && same_file(seen, now)) {
    close(fd);
    return comp_image_adopt(std::move(ready));
  }
  int w = 0, h = 0;
  PictureHeader header = picture_header_size(fd, path, &w, &h);
  // Without a size named, the file's own is taken, a PNG's too (the kit's screenshots are PNGs);
  // a file of another kind is refused, as its decoder would take memory for any size it declares.
  if (width == 0 && header == PICTURE_OTHER) header = picture_png_size(fd, path, &w, &h);
  if (header != PICTURE_SIZED || (width > 0 && (w != width || h != height))) {
    close(fd);
    if (width > 0) kit_log("image %s is damaged or not the %dx%d picture expected", path, width, height);
    else if (header == PICTURE_BAD) kit_log("image %s is damaged or larger than 64 M pixels", path);
    else kit_log("image %s is of a kind whose size is not read before decoding", path);
    return -1;
  }
  if (!kit_drawing_enabled()) {
    close(fd);
    return comp_image_create_size_only(w, h);
  }
  if (CompPixelsRef plain = picture_read_plain(fd, path, w, h, key_colour)) {
    close(fd);
    return comp_image_adopt(std::move(plain));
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
  if (loaded->w != w || loaded->h != h) {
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

void kit_decode_ahead(const KitPictureAhead* pictures, int count) {
  kit_decode_ahead_end();
  if (!kit_drawing_enabled() || pictures == nullptr || count <= 0) return;
  AheadQueue& queue = ahead_queue();
  for (int i = 0; i < count; ++i) {
    Ahead& picture = queue.pictures.emplace_back();
    picture.path = pictures[i].path;
    picture.width = pictures[i].width;
    picture.height = pictures[i].height;
    picture.key = pictures[i].key_rgb & 0xFFFFFFu;
  }
  // A worker that cannot be started leaves its share to the others, or to the loads themselves.
  for (int i = 0; i < AHEAD_WORKERS && i < count; ++i) {
    pthread_t worker;
    if (pthread_create(&worker, nullptr, ahead_worker, nullptr) == 0) queue.workers.push_back(worker);
  }
}

void kit_decode_ahead_end() {
  AheadQueue& queue = ahead_queue();
  {
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.stopping = true;
  }
  for (pthread_t worker : queue.workers) pthread_join(worker, nullptr);
  queue.workers.clear();
  queue.pictures.clear();
  queue.next = 0;
  queue.stopping = false;
}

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
