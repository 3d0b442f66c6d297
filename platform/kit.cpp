// The kit front: lifecycle, clocks, log, input, message boxes and the drawing entry points.
// Backend-specific work goes through the selected KitBackendOps record; drawing goes to the
// compositor whatever the backend.
#include "platform/kit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/compositor.h"
#include "platform/headless.h"
#include "platform/sdl_libraries.h"

namespace {

KitBackend selected_backend = KitBackend::Sdl;
bool running = false;
int draw_target = DRAW_TARGET_BACK;
std::function<void(int)> exit_hook;

const KitBackendOps& ops() {
  return selected_backend == KitBackend::Headless ? backend_headless_ops : backend_sdl_ops;
}

}  // namespace

KitSettings& kit_settings() {
  static KitSettings settings;
  return settings;
}

namespace kit_detail {
bool drawing = true;
}

void kit_refresh_drawing() { kit_detail::drawing = !kit_is_headless() || headless_config_draws(); }

void kit_select_backend(KitBackend backend) {
  selected_backend = backend;
  kit_refresh_drawing();
}
KitBackend kit_backend() { return selected_backend; }
bool kit_is_headless() { return selected_backend == KitBackend::Headless; }

// ---- lifecycle, window, frame ----

int SetLogFileEnabled(int on) {
  kit_settings().log_to_file = on != 0;
  return 0;
}

int SetWindowCaption(const char* text) {
  kit_settings().caption = text != nullptr ? text : "";
  if (running) ops().caption_changed();
  return 0;
}

int SetWindowMessageHook(KitWindowHook hook) {
  kit_settings().hook = hook;
  return 0;
}

int SetScreenMode(int width, int height, int bits, int refresh) {
  if (width != SCREEN_WIDTH || height != SCREEN_HEIGHT) {
    kit_log("screen mode %dx%d not offered; the screen stays 640x480", width, height);
    return -1;
  }
  return 0;
}

int ChangeWindowMode(int window) {
  kit_settings().window_mode = window != 0 ? 1 : 0;
  if (running) {
    // The new screen mode starts with no images and no fonts; the game reloads them.
    comp_image_delete_all();
    fonts_discard_all();
    ops().window_mode_changed();
  }
  return 0;
}

int SetWindowIconResource(int id) {
  kit_settings().icon_id = id;
  return 0;
}

int SetKitWindowVisible(int visible) {
  kit_settings().window_visible = visible != 0 ? 1 : 0;
  return 0;
}

int SetHostWindow(void* window) {
  kit_settings().host_window = window;
  return 0;
}

namespace {

// Opens path with flags without ever waiting on it (O_NONBLOCK stays set) and keeps it only when
// it is a regular file or a link to one: the descriptor, or -1 with errno ENOENT (or ENOTDIR) for
// nothing there, EISDIR for a folder and EINVAL for anything else (a FIFO, a device, a socket).
int open_without_waiting(const char* path, int flags) {
  int fd;
  do fd = open(path, flags | O_NONBLOCK | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st = {};
  const int refused = fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  if (refused) {
    close(fd);
    errno = refused;
    return -1;
  }
  return fd;
}

// "AppLog.txt" for writing, made when missing, or -1. A FIFO or anything else that is not a
// regular file is left alone: opening a FIFO for writing would wait for a reader for ever.
int open_log(int mode) { return open_without_waiting("AppLog.txt", O_WRONLY | O_CREAT | mode); }

}  // namespace

int KitStartup() {
  if (running) return 0;
  comp_reset_state();
  comp_clear_released();
  if (kit_settings().log_to_file) {
    // Each run starts its own log.
    const int fd = open_log(O_TRUNC);
    if (fd >= 0) close(fd);
  }
  if (ops().startup() != 0) {
    kit_log("kit start-up failed");
    return -1;
  }
  running = true;
  return 0;
}

int ShowMouseCursor(int on) {
  kit_settings().cursor_shown = on != 0 ? 1 : 0;
  if (running && !kit_is_headless()) sdl2.ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
  return 0;
}

int SetDrawTarget(int target) {
  draw_target = target;
  return 0;
}

int ProcessMessage() {
  if (!running) return -1;
  return ops().process_message();
}

int PresentFrame() {
  if (!running) return -1;
  ops().present();
  return 0;
}

int WaitVerticalBlank(int count) {
  if (!running) return -1;
  for (int i = 0; i < count; ++i) ops().wait_vblank();
  return 0;
}

int ClearDrawTarget() {
  if (kit_drawing_enabled()) comp_clear();
  return 0;
}

int KitShutdown() {
  if (!running) return 0;
  running = false;
  // The window goes first: a program that ends is seen to end at once, and what it held is
  // released behind it.
  ops().shutdown();
  sound_shutdown();
  fonts_discard_all();
  kit_decode_ahead_end();
  comp_image_delete_all();
  return 0;
}

int KitIsRunning() { return running ? 1 : 0; }

uint32_t GetMilliseconds(int) { return ops().ticks(); }
uint32_t GetTickCountMs() { return ops().ticks(); }
void SleepMs(uint32_t ms) { ops().sleep(ms); }
int64_t CalendarTimeSeconds() { return ops().calendar_time(); }

void kit_log(const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::fprintf(stderr, "kit: %s\n", line);
  if (kit_settings().log_to_file) {
    const int fd = open_log(O_APPEND);
    if (fd >= 0) {
      const size_t length = std::strlen(line);
      line[length] = '\n';  // vsnprintf left room: the line holds at most sizeof line - 1 bytes
      if (write(fd, line, length + 1) < 0) {
        // Nowhere else to say it: the line went to stderr above.
      }
      close(fd);
    }
  }
}

int kit_open_regular(const char* path) {
  const int fd = open_without_waiting(path, O_RDONLY);
  if (fd < 0) return -1;
  // Reads of a regular file never wait anyway; the flag goes so that nothing else sees it.
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int reason = errno;
    close(fd);
    errno = reason;
    return -1;
  }
  return fd;
}

std::FILE* kit_fopen_regular(const char* path) {
  const int fd = kit_open_regular(path);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    const int reason = errno;
    close(fd);
    errno = reason;
  }
  return file;
}

void kit_set_exit_hook(std::function<void(int code)> hook) { exit_hook = std::move(hook); }

void kit_set_present_hook(void (*hook)()) { kit_settings().present_hook = hook; }

void kit_exit(int code) {
  if (exit_hook) exit_hook(code);
  // Every caller has saved what it keeps and shut the kit down; the libraries' own clean-up
  // at exit (the renderer's threads among them) would only keep a closed program alive.
  std::fflush(nullptr);
  std::_Exit(code);
}

// ---- drawing ----

int DrawImage(int x, int y, int handle, int transparent) {
  if (kit_drawing_enabled()) comp_draw_image(x, y, handle, transparent);
  return 0;
}

int DrawImageStretched(int x1, int y1, int x2, int y2, int handle, int transparent) {
  if (kit_drawing_enabled()) comp_draw_stretched(x1, y1, x2, y2, handle, transparent);
  return 0;
}

int DrawImageRotated(int cx, int cy, double scale, double angle, int handle, int transparent,
                     int flip) {
  int w = 0, h = 0;
  if (!kit_drawing_enabled() || comp_image_size(handle, &w, &h) != 0) return 0;
  comp_draw_rotated(cx, cy, w / 2.0, h / 2.0, scale, angle, handle, transparent, flip);
  return 0;
}

int DrawImageRotatedAround(int x, int y, int px, int py, double scale, double angle, int handle,
                           int transparent, int flip) {
  if (kit_drawing_enabled()) comp_draw_rotated(x, y, px, py, scale, angle, handle, transparent, flip);
  return 0;
}

int DrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle,
                  int transparent) {
  if (!kit_drawing_enabled()) return 0;
  const int xs[4] = {x1, x2, x3, x4}, ys[4] = {y1, y2, y3, y4};
  comp_draw_quad(xs, ys, handle, transparent);
  return 0;
}

int DrawChipMap(int x, int y, int w, int h, const int* map, int pitch, int cell,
                const int* chips, int transparent) {
  if (!kit_drawing_enabled() || map == nullptr || chips == nullptr) return 0;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      int entry = map[r * pitch + c];
      if (entry >= 0) comp_draw_image(x + cell * c, y + cell * r, chips[entry], transparent);
    }
  }
  return 0;
}

int DrawRect(int x1, int y1, int x2, int y2, uint32_t colour, int fill) {
  if (kit_drawing_enabled()) comp_draw_rect(x1, y1, x2, y2, colour, fill);
  return 0;
}

int DrawLineSegment(int x1, int y1, int x2, int y2, uint32_t colour) {
  if (kit_drawing_enabled()) comp_draw_line(x1, y1, x2, y2, colour);
  return 0;
}

int DrawPixel(int x, int y, uint32_t colour) {
  if (kit_drawing_enabled()) comp_draw_pixel(x, y, colour);
  return 0;
}

int SetClipArea(int x1, int y1, int x2, int y2) {
  comp_set_clip(x1, y1, x2, y2);
  return 0;
}

int SetBlendMode(int mode, int param) {
  comp_set_blend(mode, param);
  return 0;
}

int SetDrawBrightness(int r, int g, int b) {
  comp_set_bright(r, g, b);
  return 0;
}

uint32_t PackColor(int r, int g, int b) {
  return static_cast<uint32_t>(r & 0xFF) << 16 | static_cast<uint32_t>(g & 0xFF) << 8 |
         static_cast<uint32_t>(b & 0xFF);
}

// ---- text entry, input, message boxes ----

int InputTextLine(int x, int y, int max_bytes, char* buffer, int cancel_allowed) {
  if (!running || buffer == nullptr || max_bytes < 0) return -1;
  return ops().input_text(x, y, max_bytes, buffer, cancel_allowed);
}

int ReadPadState(int pad) {
  if (pad != 1) return 0;
  return ops().pad();
}

int GetKeyboardSnapshot(uint8_t keys[256]) {
  ops().keyboard(keys);
  return 0;
}

int ShowMessageBox(const char* text, const char* title, int buttons) {
  return ops().message_box(text != nullptr ? text : "", title != nullptr ? title : "", buttons);
}

// ---- frame buffer ----

const uint32_t* kit_frame_buffer() { return comp_frame(); }

int kit_save_screenshot(const char* png_path) {
  if (!sdl2_image_load()) return -1;
  SDL_Surface* surface = sdl2.CreateRGBSurfaceWithFormatFrom(
      comp_frame(), SCREEN_WIDTH, SCREEN_HEIGHT, 32, SCREEN_WIDTH * 4, SDL_PIXELFORMAT_RGB888);
  if (surface == nullptr) return -1;
  int result = sdl2_image.SavePNG(surface, png_path);
  sdl2.FreeSurface(surface);
  if (result != 0) {
    kit_log("cannot write %s: %s", png_path, sdl2.GetError());
    return -1;
  }
  return 0;
}
