// The SDL2 backend: a 640 x 480 window (or full screen, scaled with its shape kept) that shows
// the compositor's frame buffer through a streaming texture on a graphics card, or straight
// through the window's own surface where the only renderer draws on the processor; the event pump, keyboard snapshot, joystick,
// message boxes, the blocking text entry and the vertical-blank pacing.
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/backend.h"
#include "platform/compositor.h"
#include "platform/input_map.h"
#include "platform/sdl_libraries.h"
#include "platform/sjis.h"

static_assert(std::is_same_v<decltype(sdl2.GetWindowWMInfo), decltype(&SDL_GetWindowWMInfo)>);

namespace {

constexpr double VBLANK_SECONDS = 1.0 / 60.0;

struct SdlState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;  // null: frames go through the window surface
  SDL_Texture* texture = nullptr;
  SDL_Surface* picture = nullptr;    // the frame buffer seen as a surface (window surface path)
  SDL_Joystick* joystick = nullptr;
  bool closed = false;
  bool focused = true;              // until the window manager says otherwise
  bool covering = false;            // full screen by covering the display with the window itself
  uint8_t keys[256] = {};
  double next_vblank = 0;           // seconds on the performance counter
  int instance_lock = -1;
};
SdlState sdl;

// The OpenGL probe child while it runs (see gl_probe_start).
struct GlProbe {
  pid_t child = -1;
  int answer = -1;                  // the read end of its pipe, non-blocking
  int go = -1;                      // the socket the child waits on until the first picture
  std::string name;
  timespec deadline = {};
};
GlProbe gl_probe;

double now_seconds() {
  return static_cast<double>(sdl2.GetPerformanceCounter()) /
         static_cast<double>(sdl2.GetPerformanceFrequency());
}

// The game's speed comes from presents and waits blocking on the vertical blank. Real vsync
// blocks inside SDL_RenderPresent; where there is none (software rendering, Xvfb, compositor
// off) this keeps a 60 Hz clock of its own: a wait that comes early sleeps until one period
// after the previous one, and a late one returns at once and restarts the clock.
void pace_vblank() {
  double now = now_seconds();
  if (now < sdl.next_vblank - 0.001) {
    // Sleep to just before the moment, then wait out the last fifth of a millisecond (a sleep
    // comes back some tens of microseconds late; the wait spins, so it is kept short).
    double rest = sdl.next_vblank - now - 0.0002;
    if (rest > 0) {
      timespec ts = {static_cast<time_t>(rest), static_cast<long>((rest - std::floor(rest)) * 1e9)};
      nanosleep(&ts, nullptr);
    }
    while (now_seconds() < sdl.next_vblank) {
    }
    sdl.next_vblank += VBLANK_SECONDS;
  } else {
    sdl.next_vblank = now + VBLANK_SECONDS;
  }
}

// A single copy of the game at a time: the second one ends at once with code 0. Drivers
// that show nothing (dummy, offscreen: tests) do not count as a copy.
void claim_single_instance() {
  const char* driver = sdl2.GetCurrentVideoDriver();
  if (driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
    return;
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  std::string path = dir != nullptr ? std::string(dir) + "/zorva.lock"
                                    : "/tmp/zorva-" + std::to_string(getuid()) + ".lock";
  sdl.instance_lock = open(path.c_str(), O_RDWR | O_CREAT, 0600);
  if (sdl.instance_lock >= 0 && flock(sdl.instance_lock, LOCK_EX | LOCK_NB) != 0) {
    kit_log("another copy of the game is running");
    std::exit(0);
  }
}

// The window icon, drawn here: a gold "Z" on a dark blue tile.
void set_window_icon() {
  constexpr int N = 32;
  std::vector<uint32_t> pixels(N * N, 0xFF182848u);
  for (int i = 0; i < N; ++i) {
    pixels[static_cast<size_t>(i)] = pixels[static_cast<size_t>((N - 1) * N + i)] = 0xFF0C1424u;
    pixels[static_cast<size_t>(i * N)] = pixels[static_cast<size_t>(i * N + N - 1)] = 0xFF0C1424u;
  }
  for (int t = 0; t < 4; ++t) {
    for (int x = 6; x < 26; ++x) {
      pixels[static_cast<size_t>((6 + t) * N + x)] = 0xFFE8C040u;
      pixels[static_cast<size_t>((22 + t) * N + x)] = 0xFFE8C040u;
    }
  }
  for (int y = 10; y < 22; ++y) {
    int x = 25 - (y - 10) * 19 / 12;
    for (int t = -2; t <= 1; ++t)
      if (x + t >= 0 && x + t < N) pixels[static_cast<size_t>(y * N + x + t)] = 0xFFE8C040u;
  }
  SDL_Surface* icon = sdl2.CreateRGBSurfaceWithFormatFrom(pixels.data(), N, N, 32, N * 4,
                                                         SDL_PIXELFORMAT_ARGB8888);
  if (icon != nullptr) {
    sdl2.SetWindowIcon(sdl.window, icon);
    sdl2.FreeSurface(icon);
  }
}

void open_joystick() {
  if (sdl.joystick != nullptr && sdl2.JoystickGetAttached(sdl.joystick)) return;
  if (sdl.joystick != nullptr) {
    sdl2.JoystickClose(sdl.joystick);
    sdl.joystick = nullptr;
  }
  if (sdl2.NumJoysticks() > 0) sdl.joystick = sdl2.JoystickOpen(0);
}

// Whether the window's X server has a window manager that can take a window to full screen. SDL
// asks the window manager for full screen and then takes the window for screen-sized; with none
// running nothing answers, and the picture would be drawn for a screen-sized window into one that
// kept its size: zoomed and cropped, and no way back. Other systems: always true. Xlib is the
// copy SDL has loaded; a window manager that left its mark behind when it ended does not count.
bool x11_window_manager_present() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!sdl2.GetWindowWMInfo(sdl.window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (x11 == nullptr) return true;
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using GetWindowProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                                    unsigned long*, unsigned long*, unsigned char**);
  using Free = int (*)(void*);
  using ErrorHandler = int (*)(Display*, XErrorEvent*);
  using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
  using Sync = int (*)(Display*, Bool);
  auto intern = reinterpret_cast<InternAtom>(dlsym(x11, "XInternAtom"));
  auto get_property = reinterpret_cast<GetWindowProperty>(dlsym(x11, "XGetWindowProperty"));
  auto x_free = reinterpret_cast<Free>(dlsym(x11, "XFree"));
  auto set_handler = reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler"));
  auto sync = reinterpret_cast<Sync>(dlsym(x11, "XSync"));
  bool present = true;
  if (intern != nullptr && get_property != nullptr && x_free != nullptr && set_handler != nullptr && sync != nullptr) {
    Display* display = info.info.x11.display;
    const Atom check = intern(display, "_NET_SUPPORTING_WM_CHECK", False);
    // The window the property names, or 0; a window that no longer exists reads as 0.
    auto named_window = [&](Window w) -> Window {
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, rest = 0;
      unsigned char* data = nullptr;
      Window found = 0;
      if (get_property(display, w, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &rest, &data) == Success &&
          data != nullptr && type == XA_WINDOW && format == 32 && count == 1)
        found = *reinterpret_cast<Window*>(data);
      if (data != nullptr) x_free(data);
      return found;
    };
    sync(display, False);
    ErrorHandler previous = set_handler([](Display*, XErrorEvent*) { return 0; });
    const Window wm = named_window(DefaultRootWindow(display));
    present = wm != 0 && named_window(wm) == wm;
    sync(display, False);
    set_handler(previous);
  }
  dlclose(x11);
  return present;
}

// Full screen through SDL, or, on an X server without a window manager, by moving the window over
// the whole display and sizing it to it (nothing there to put a frame or panel over it); the
// window mode gives it back its 640 x 480 in the middle of the display.
void apply_window_mode() {
  if (sdl.window == nullptr) return;
  const bool full = kit_settings().window_mode == 0;
  if (full && !sdl.covering && !(sdl2.GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN) &&
      !x11_window_manager_present()) {
    SDL_Rect bounds;
    if (sdl2.GetDisplayBounds(std::max(sdl2.GetWindowDisplayIndex(sdl.window), 0), &bounds) == 0) {
      sdl.covering = true;
      sdl2.SetWindowPosition(sdl.window, bounds.x, bounds.y);
      sdl2.SetWindowSize(sdl.window, bounds.w, bounds.h);
      sdl2.RaiseWindow(sdl.window);
      return;
    }
  }
  if (!full && sdl.covering) {
    sdl.covering = false;
    sdl2.SetWindowSize(sdl.window, SCREEN_WIDTH, SCREEN_HEIGHT);
    sdl2.SetWindowPosition(sdl.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    return;
  }
  if (sdl.covering) return;
  sdl2.SetWindowFullscreen(sdl.window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// The OpenGL renderer string of the renderer's context, or "" for renderers of other kinds.
std::string gl_renderer_string(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (sdl2.GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return "";
  if (sdl2.GL_GetCurrentContext() == nullptr) return "";
  using GetString = const unsigned char* (*)(unsigned);
  auto get_string = reinterpret_cast<GetString>(sdl2.GL_GetProcAddress("glGetString"));
  if (get_string == nullptr) return "";
  constexpr unsigned GL_RENDERER_NAME = 0x1F01;
  const unsigned char* name = get_string(GL_RENDERER_NAME);
  return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

// The renderer string of OpenGL on this display is asked in a child process: a rasteriser on
// the processor takes some sixty megabytes the moment a context exists, and this process should
// never hold them when it is not going to draw through it. The child opens a hidden OpenGL
// window, which takes a good part of a second on a software rasteriser, so it runs beside the
// start-up: the first frames go through the window surface, and once the child has named a
// renderer that is not on the processor the window moves to a graphics card's renderer.
// The child is made before this process starts SDL, whose state it must not share, but begins
// only once the first picture is up (gl_probe_let_go): until then its own start of SDL, its
// connection to the display and its rasteriser would only take time from that picture.
void gl_probe_start() {
  int fds[2], go[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  // A socket rather than a pipe: a child that is gone already must not end this process with
  // SIGPIPE when it is told to go.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, go) != 0) {
    close(fds[0]);
    close(fds[1]);
    return;
  }
  const pid_t child = fork();
  if (child < 0) {
    for (int fd : {fds[0], fds[1], go[0], go[1]}) close(fd);
    return;
  }
  if (child == 0) {
    close(fds[0]);
    close(go[1]);
    // One byte says go; the end of the socket (the parent has ended, or needs no answer) says stop.
    char byte = 0;
    ssize_t got;
    do got = read(go[0], &byte, 1);
    while (got < 0 && errno == EINTR);
    if (got != 1) _exit(0);
    std::string name;
    if (sdl2.Init(SDL_INIT_VIDEO) == 0) {
      SDL_Window* w = sdl2.CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      SDL_GLContext context = w != nullptr ? sdl2.GL_CreateContext(w) : nullptr;
      using GetString = const unsigned char* (*)(unsigned);
      auto get_string = reinterpret_cast<GetString>(sdl2.GL_GetProcAddress("glGetString"));
      constexpr unsigned GL_RENDERER_NAME = 0x1F01;
      const unsigned char* text = context != nullptr && get_string != nullptr ? get_string(GL_RENDERER_NAME) : nullptr;
      if (text != nullptr) name = reinterpret_cast<const char*>(text);
    }
    if (!name.empty() && write(fds[1], name.data(), name.size()) < 0) _exit(1);
    _exit(0);  // nothing of this process's state is torn down: it belongs to the parent
  }
  close(fds[1]);
  close(go[0]);
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  gl_probe = GlProbe{};
  gl_probe.child = child;
  gl_probe.answer = fds[0];
  gl_probe.go = go[1];
}

// Lets the waiting child begin; it has five seconds from now to answer.
void gl_probe_let_go() {
  const char byte = 1;
  if (send(gl_probe.go, &byte, 1, MSG_NOSIGNAL) != 1) kit_log("the OpenGL probe could not be started");
  close(gl_probe.go);
  gl_probe.go = -1;
  clock_gettime(CLOCK_MONOTONIC, &gl_probe.deadline);
  gl_probe.deadline.tv_sec += 5;  // no answer by then counts as none
}

// Ends the probe: its pipe and socket closed, the child reaped (killed first if it still runs).
void gl_probe_end() {
  if (gl_probe.go >= 0) close(gl_probe.go);
  gl_probe.go = -1;
  if (gl_probe.answer >= 0) close(gl_probe.answer);
  gl_probe.answer = -1;
  if (gl_probe.child > 0 && waitpid(gl_probe.child, nullptr, WNOHANG) == 0) {
    kill(gl_probe.child, SIGKILL);
    waitpid(gl_probe.child, nullptr, 0);
  }
  gl_probe.child = -1;
}

// Takes what the child has written so far, without waiting; true once it has answered (its
// pipe closed, or the time is up), with the renderer string in gl_probe.name ("" when the child
// could not tell: no display, no OpenGL).
bool gl_probe_answered() {
  char buffer[256];
  for (;;) {
    const ssize_t got = read(gl_probe.answer, buffer, sizeof buffer);
    if (got > 0) {
      if (gl_probe.name.size() < 1024) gl_probe.name.append(buffer, static_cast<size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) {
      timespec now;
      clock_gettime(CLOCK_MONOTONIC, &now);
      if (now.tv_sec < gl_probe.deadline.tv_sec ||
          (now.tv_sec == gl_probe.deadline.tv_sec && now.tv_nsec < gl_probe.deadline.tv_nsec))
        return false;
    }
    break;
  }
  gl_probe_end();
  return true;
}

// A graphics card's renderer where there is one. Where the only one rasterises on the processor
// (no card, a virtual X server) every frame goes through the window's own surface instead: one
// copy of the frame, scaled only in full screen, at a fraction of the cost and memory. A renderer
// the player names in SDL_RENDER_DRIVER is used as it is.
bool open_presenter(bool processor_gl) {
  if (sdl.picture != nullptr) {
    sdl2.FreeSurface(sdl.picture);
    sdl.picture = nullptr;
  }
  const char* asked = sdl2.GetHint(SDL_HINT_RENDER_DRIVER);
  const bool named = asked != nullptr && asked[0] != 0;
  if (named ? std::strcmp(asked, "software") != 0 : !processor_gl) {
    sdl.renderer = sdl2.CreateRenderer(sdl.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    SDL_RendererInfo info;
    if (sdl.renderer != nullptr && !named && sdl2.GetRendererInfo(sdl.renderer, &info) == 0) {
      std::string gl = gl_renderer_string(sdl.renderer);
      if (!(info.flags & SDL_RENDERER_ACCELERATED) || gl_renderer_is_software(gl.c_str())) {
        kit_log("the renderer %s (%s) draws on the processor: frames go through the window surface",
                info.name, gl.c_str());
        sdl2.DestroyRenderer(sdl.renderer);
        sdl.renderer = nullptr;
      }
    }
  }
  if (sdl.renderer != nullptr) {
    sdl.texture = sdl2.CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                    SCREEN_WIDTH, SCREEN_HEIGHT);
    if (sdl.texture == nullptr) {
      kit_log("cannot create the screen texture: %s", sdl2.GetError());
      return false;
    }
    return true;
  }
  // The window's own frame buffer (shared memory on X), without SDL's own test of OpenGL.
  sdl2.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  sdl.picture = sdl2.CreateRGBSurfaceWithFormatFrom(comp_frame(), SCREEN_WIDTH, SCREEN_HEIGHT, 32,
                                                   SCREEN_WIDTH * 4, SDL_PIXELFORMAT_RGB888);
  if (sdl.picture == nullptr || sdl2.GetWindowSurface(sdl.window) == nullptr) {
    kit_log("cannot draw into the window: %s", sdl2.GetError());
    return false;
  }
  return true;
}

int startup() {
  const KitSettings& settings = kit_settings();
  sdl.closed = false;
  sdl.focused = true;
  if (!sdl2_load()) return -1;  // said by the loader
  if (!settings.window_visible) {
    // Hosted use (the settings editor): no window, only the gamepad. The host owns the
    // process's signals: SDL's own handlers would turn SIGINT and SIGTERM into a quit event that
    // no one reads here, and the program would outlive them.
    sdl2.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl2.InitSubSystem(SDL_INIT_JOYSTICK) != 0) kit_log("no joystick support: %s", sdl2.GetError());
    return 0;
  }
  // A window draws pictures and text from its first frame: their libraries are opened now, so
  // that one that is missing stops the start here rather than leaving a blank game.
  if (!sdl2_image_load() || !sdl2_ttf_load()) return -1;
  sdl2.SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // OpenGL is looked at only where it could be used: a window that shows, no renderer named.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const char* named = std::getenv("SDL_RENDER_DRIVER");
  const bool shown = driver == nullptr || (std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0);
  const bool probing = shown && (named == nullptr || named[0] == 0);
  if (probing) gl_probe_start();
  if (sdl2.Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    kit_log("cannot start video: %s", sdl2.GetError());
    return -1;
  }
  claim_single_instance();
  if (sdl2.InitSubSystem(SDL_INIT_JOYSTICK) != 0) kit_log("no joystick support: %s", sdl2.GetError());
  std::string caption = sjis_to_utf8(settings.caption.c_str());
  // Made as a window, then taken to full screen by the same steps as a switch later on.
  sdl.covering = false;
  sdl.window = sdl2.CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                SCREEN_WIDTH, SCREEN_HEIGHT, 0);
  if (sdl.window == nullptr) {
    kit_log("cannot open the window: %s", sdl2.GetError());
    return -1;
  }
  // While the probe runs, frames go through the window surface.
  if (!open_presenter(probing)) return -1;
  if (settings.window_mode == 0) apply_window_mode();
  set_window_icon();
  sdl2.ShowCursor(settings.cursor_shown ? SDL_ENABLE : SDL_DISABLE);
  sdl2.StopTextInput();
  if (settings.hook != nullptr) settings.hook(sdl.window, 1, 0, 0);
  open_joystick();
  if (sdl.joystick == nullptr) kit_log("no gamepad found; keyboard only until one is plugged in");
  // The device opens once the first picture is up (see present), when every other subsystem has
  // started.
  sound_startup_beside();
  sdl.next_vblank = 0;
  return 0;
}

void shutdown() {
  // Hidden before anything is released: tearing the renderer down takes a moment.
  if (sdl.window != nullptr) sdl2.HideWindow(sdl.window);
  gl_probe_end();
  if (sdl.joystick != nullptr) sdl2.JoystickClose(sdl.joystick);
  if (sdl.picture != nullptr) sdl2.FreeSurface(sdl.picture);
  if (sdl.texture != nullptr) sdl2.DestroyTexture(sdl.texture);
  if (sdl.renderer != nullptr) sdl2.DestroyRenderer(sdl.renderer);
  if (sdl.window != nullptr) sdl2.DestroyWindow(sdl.window);
  sdl.joystick = nullptr;
  sdl.covering = false;
  sdl.picture = nullptr;
  sdl.texture = nullptr;
  sdl.renderer = nullptr;
  sdl.window = nullptr;
  sound_wait_for_opening();  // not while the audio subsystem may still be starting
  sdl2.QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK);
  if (sdl.instance_lock >= 0) {
    close(sdl.instance_lock);
    sdl.instance_lock = -1;
  }
}

void show_frame();

// One event: closing, focus and exposure of the window, pads coming and going.
void handle_event(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: sdl.closed = true; break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) sdl.closed = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) sdl.focused = false;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) sdl.focused = true;
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED) show_frame();
      break;
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED: open_joystick(); break;
    default: break;
  }
}

void refresh_keys() {
  int count = 0;
  const Uint8* state = sdl2.GetKeyboardState(&count);
  input_snapshot_from_scancodes(state, count, sdl.keys);
}

int process_message() {
  if (sdl.window == nullptr) return sdl.closed ? -1 : 0;
  SDL_Event e;
  while (sdl2.PollEvent(&e)) handle_event(e);
  // In the background (minimised or another window active) the game stands still.
  while (!sdl.closed && (!sdl.focused || (sdl2.GetWindowFlags(sdl.window) & SDL_WINDOW_MINIMIZED))) {
    if (sdl2.WaitEventTimeout(&e, 100)) handle_event(e);
    sdl.next_vblank = 0;
  }
  refresh_keys();
  return sdl.closed ? -1 : 0;
}

// The frame onto the window surface: a plain copy at 640 x 480; in full screen scaled into the
// fitted rectangle (sharp at whole scales, smoothed at others) with black around it.
void show_frame_on_surface() {
  SDL_Surface* out = sdl2.GetWindowSurface(sdl.window);
  if (out == nullptr || sdl.picture == nullptr) return;
  const PictureFit fit = picture_fit(out->w, out->h);
  SDL_Rect to = {fit.x, fit.y, fit.w, fit.h};
  const Uint32 black = sdl2.MapRGB(out->format, 0, 0, 0);
  const SDL_Rect borders[4] = {{0, 0, out->w, fit.y},
                               {0, fit.y + fit.h, out->w, out->h - fit.y - fit.h},
                               {0, fit.y, fit.x, fit.h},
                               {fit.x + fit.w, fit.y, out->w - fit.x - fit.w, fit.h}};
  for (const SDL_Rect& r : borders)
    if (r.w > 0 && r.h > 0) sdl2.FillRect(out, &r, black);
  if (fit.w == SCREEN_WIDTH && fit.h == SCREEN_HEIGHT) {
    sdl2.UpperBlit(sdl.picture, nullptr, out, &to);
  } else if (fit.whole || out->format->format != sdl.picture->format->format) {
    sdl2.UpperBlitScaled(sdl.picture, nullptr, out, &to);
  } else {
    sdl2.SoftStretchLinear(sdl.picture, nullptr, out, &to);
  }
  sdl2.UpdateWindowSurface(sdl.window);
}

void show_frame() {
  if (sdl.window == nullptr) return;
  if (sdl.renderer == nullptr) {
    show_frame_on_surface();
    return;
  }
  if (sdl.texture == nullptr) return;
  int w = 0, h = 0;
  if (sdl2.GetRendererOutputSize(sdl.renderer, &w, &h) != 0) return;
  const PictureFit fit = picture_fit(w, h);
  sdl2.SetTextureScaleMode(sdl.texture, fit.whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  sdl2.UpdateTexture(sdl.texture, nullptr, comp_frame(), SCREEN_WIDTH * 4);
  sdl2.SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
  sdl2.RenderClear(sdl.renderer);
  const SDL_Rect to = {fit.x, fit.y, fit.w, fit.h};
  sdl2.RenderCopy(sdl.renderer, sdl.texture, nullptr, &to);
  sdl2.RenderPresent(sdl.renderer);
}

// Once the OpenGL probe has answered: a graphics card's renderer takes over from the window
// surface, unless OpenGL here runs on the processor.
void take_gl_probe_answer() {
  if (!gl_probe_answered()) return;
  const std::string& gl = gl_probe.name;
  if (gl_renderer_is_software(gl.c_str())) {
    kit_log("OpenGL here is %s, on the processor: frames go through the window surface", gl.c_str());
    return;
  }
  // SDL makes the window anew for OpenGL; where no renderer can be had the surface stays.
  if (!open_presenter(false) && !open_presenter(true)) kit_log("the window cannot be drawn into");
}

void present() {
  // A change of renderer waits until the audio device has been opened (see sound_startup_beside).
  if (gl_probe.answer >= 0 && gl_probe.go < 0 && !sound_opening_under_way()) take_gl_probe_answer();
  show_frame();
  // The first picture is up: what does not serve it may begin.
  if (gl_probe.go >= 0) gl_probe_let_go();
  sound_begin_opening();
  if (kit_settings().present_hook != nullptr) kit_settings().present_hook();
  pace_vblank();
}

void wait_vblank() { pace_vblank(); }

// The clock, the sleep, the pad and message boxes answer before start-up too (and without the
// library: no time passes, no pad, no box).
uint32_t ticks() { return sdl2_load() ? sdl2.GetTicks() : 0; }

void sleep_ms(uint32_t ms) {
  if (sdl2_load()) sdl2.Delay(ms);
}

int64_t calendar_time() { return static_cast<int64_t>(std::time(nullptr)); }

void keyboard(uint8_t keys[256]) { std::memcpy(keys, sdl.keys, 256); }

int pad() {
  if (!sdl2_load()) return 0;
  if (!sdl2.WasInit(SDL_INIT_JOYSTICK)) {
    sound_wait_for_opening();
    if (sdl2.InitSubSystem(SDL_INIT_JOYSTICK) != 0) return 0;
  }
  sdl2.JoystickUpdate();
  open_joystick();
  if (sdl.joystick == nullptr) return 0;
  int hat = sdl2.JoystickNumHats(sdl.joystick) > 0 ? sdl2.JoystickGetHat(sdl.joystick, 0) : 0;
  int axes = sdl2.JoystickNumAxes(sdl.joystick);
  int ax = axes > 0 ? sdl2.JoystickGetAxis(sdl.joystick, 0) : 0;
  int ay = axes > 1 ? sdl2.JoystickGetAxis(sdl.joystick, 1) : 0;
  uint32_t buttons = 0;
  int count = std::min(sdl2.JoystickNumButtons(sdl.joystick), 12);
  for (int i = 0; i < count; ++i)
    if (sdl2.JoystickGetButton(sdl.joystick, i)) buttons |= 1u << i;
  return pad_bits_from_joystick(hat, ax, ay, buttons);
}

int message_box(const char* text, const char* title, int buttons) {
  std::string t = sjis_to_utf8(title), m = sjis_to_utf8(text);
  if (!sdl2_load()) {
    kit_log("message box \"%s\" not shown", m.c_str());
    return 1;
  }
  if (buttons != MESSAGE_BOX_OK_CANCEL) {
    if (sdl2.ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, t.c_str(), m.c_str(), nullptr) != 0)
      kit_log("message box \"%s\" not shown: %s", m.c_str(), sdl2.GetError());
    return 1;
  }
  const SDL_MessageBoxButtonData choices[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "OK"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, reinterpret_cast<const char*>(u8"キャンセル")},
  };
  SDL_MessageBoxData data = {SDL_MESSAGEBOX_WARNING, nullptr, t.c_str(), m.c_str(), 2, choices, nullptr};
  int chosen = 1;
  if (sdl2.ShowMessageBox(&data, &chosen) != 0) {
    kit_log("message box \"%s\" not shown: %s", m.c_str(), sdl2.GetError());
    return 1;
  }
  return chosen == 2 ? 2 : 1;
}

int input_text(int x, int y, int max_bytes, char* buffer, int cancel_allowed) {
  if (sdl.window == nullptr) return -1;
  int font = fonts_default_handle();
  std::vector<uint32_t> base(comp_frame(), comp_frame() + SCREEN_WIDTH * SCREEN_HEIGHT);
  std::string text, composing;
  // The entry line is drawn plainly, whatever the game's draw state; that state comes back after.
  CompState saved = comp_get_state();
  comp_reset_state();
  SDL_Rect area = {x, y, 24 * 16, 24};
  sdl2.SetTextInputRect(&area);
  sdl2.StartTextInput();
  int result = 0;
  uint32_t start = sdl2.GetTicks();
  while (result == 0) {
    SDL_Event e;
    while (result == 0 && sdl2.PollEvent(&e)) {
      if (e.type == SDL_TEXTINPUT) {
        sjis_append_limited(text, utf8_to_sjis(e.text.text), max_bytes);
        composing.clear();
      } else if (e.type == SDL_TEXTEDITING) {
        composing = utf8_to_sjis(e.edit.text);
      } else if (e.type == SDL_KEYDOWN && composing.empty()) {
        SDL_Keycode key = e.key.keysym.sym;
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER) result = 1;
        else if (key == SDLK_ESCAPE && cancel_allowed) result = 2;
        else if (key == SDLK_BACKSPACE) sjis_erase_last(text);
      } else {
        handle_event(e);
        if (sdl.closed) result = -1;
      }
    }
    std::memcpy(comp_frame(), base.data(), base.size() * 4);
    if (font > 0) {
      DrawTextWithFont(x, y, text.c_str(), 0xFFFFFF, font, 0, 0);
      int pen = x + MeasureTextWidth(text.c_str(), static_cast<int>(text.size()), font, 0);
      if (!composing.empty()) {
        DrawTextWithFont(pen, y, composing.c_str(), 0xFFFF80, font, 0, 0);
        int w = MeasureTextWidth(composing.c_str(), static_cast<int>(composing.size()), font, 0);
        comp_draw_rect(pen, y + 23, pen + w, y + 24, 0xFFFF80, 1);
        pen += w;
      }
      if ((sdl2.GetTicks() - start) / 500 % 2 == 0) comp_draw_rect(pen, y, pen + 2, y + 24, 0xFFFFFF, 1);
    }
    present();
  }
  sdl2.StopTextInput();
  std::memcpy(comp_frame(), base.data(), base.size() * 4);
  comp_set_state(saved);
  if (result == 1) {
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
  } else if (result == -1) {
    buffer[0] = 0;
  }
  refresh_keys();
  return result;
}

void window_mode_changed() { apply_window_mode(); }

void caption_changed() {
  if (sdl.window != nullptr)
    sdl2.SetWindowTitle(sdl.window, sjis_to_utf8(kit_settings().caption.c_str()).c_str());
}

}  // namespace

const KitBackendOps backend_sdl_ops = {
    startup, shutdown, process_message, present, wait_vblank, ticks, sleep_ms, calendar_time,
    keyboard, pad, message_box, input_text, window_mode_changed, caption_changed,
};

PictureFit picture_fit(int out_w, int out_h) {
  if (out_w <= 0 || out_h <= 0) return {0, 0, 0, 0, false};
  PictureFit fit{};
  if (int64_t{out_w} * SCREEN_HEIGHT <= int64_t{out_h} * SCREEN_WIDTH) {
    // Narrower than 4:3: the width is filled, bands above and below.
    fit.w = out_w;
    fit.h = static_cast<int>(int64_t{out_w} * SCREEN_HEIGHT / SCREEN_WIDTH);
    fit.whole = out_w % SCREEN_WIDTH == 0;
  } else {
    fit.h = out_h;
    fit.w = static_cast<int>(int64_t{out_h} * SCREEN_WIDTH / SCREEN_HEIGHT);
    fit.whole = out_h % SCREEN_HEIGHT == 0;
  }
  fit.x = (out_w - fit.w) / 2;
  fit.y = (out_h - fit.h) / 2;
  return fit;
}

bool gl_renderer_is_software(const char* gl_renderer) {
  if (gl_renderer == nullptr) return false;
  static const char* const processor_rasterisers[] = {"llvmpipe", "softpipe", "Software Rasterizer",
                                                      "SWR", "swrast", "lavapipe"};
  for (const char* name : processor_rasterisers)
    if (std::strstr(gl_renderer, name) != nullptr) return true;
  return false;
}
