// The SDL2 backend: a 640 x 480 window (or full screen, scaled) that shows the compositor's
// frame buffer through a streaming texture, the event pump, keyboard snapshot, joystick,
// message boxes, the blocking text entry and the vertical-blank pacing.
#include <SDL2/SDL.h>
#include <sys/file.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/compositor.h"
#include "platform/input_map.h"
#include "platform/sjis.h"

namespace {

constexpr double VBLANK_SECONDS = 1.0 / 60.0;

struct SdlState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  SDL_Joystick* joystick = nullptr;
  bool closed = false;
  bool focused = true;              // until the window manager says otherwise
  uint8_t keys[256] = {};
  double next_vblank = 0;           // seconds on the performance counter
  int instance_lock = -1;
};
SdlState sdl;

double now_seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// The game's speed comes from presents and waits blocking on the vertical blank. Real vsync
// blocks inside SDL_RenderPresent; where there is none (software rendering, Xvfb, compositor
// off) this keeps a 60 Hz clock of its own: a wait that comes early sleeps until one period
// after the previous one, and a late one returns at once and restarts the clock.
void pace_vblank() {
  double now = now_seconds();
  if (now < sdl.next_vblank - 0.001) {
    // Sleep to just before the moment, then wait out the last fraction of a millisecond.
    double rest = sdl.next_vblank - now - 0.0005;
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
  const char* driver = SDL_GetCurrentVideoDriver();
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
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), N, N, 32, N * 4,
                                                         SDL_PIXELFORMAT_ARGB8888);
  if (icon != nullptr) {
    SDL_SetWindowIcon(sdl.window, icon);
    SDL_FreeSurface(icon);
  }
}

void open_joystick() {
  if (sdl.joystick != nullptr && SDL_JoystickGetAttached(sdl.joystick)) return;
  if (sdl.joystick != nullptr) {
    SDL_JoystickClose(sdl.joystick);
    sdl.joystick = nullptr;
  }
  if (SDL_NumJoysticks() > 0) sdl.joystick = SDL_JoystickOpen(0);
}

void apply_window_mode() {
  if (sdl.window == nullptr) return;
  SDL_SetWindowFullscreen(sdl.window, kit_settings().window_mode == 0 ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

int startup() {
  const KitSettings& settings = kit_settings();
  sdl.closed = false;
  sdl.focused = true;
  if (!settings.window_visible) {
    // Hosted use (the settings editor): no window, only the gamepad.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) kit_log("no joystick support: %s", SDL_GetError());
    return 0;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    kit_log("cannot start video: %s", SDL_GetError());
    return -1;
  }
  claim_single_instance();
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) kit_log("no joystick support: %s", SDL_GetError());
  std::string caption = sjis_to_utf8(settings.caption.c_str());
  Uint32 flags = settings.window_mode == 0 ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  sdl.window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                SCREEN_WIDTH, SCREEN_HEIGHT, flags);
  if (sdl.window == nullptr) {
    kit_log("cannot open the window: %s", SDL_GetError());
    return -1;
  }
  sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (sdl.renderer == nullptr) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
  if (sdl.renderer == nullptr) {
    kit_log("cannot create a renderer: %s", SDL_GetError());
    return -1;
  }
  SDL_RenderSetLogicalSize(sdl.renderer, SCREEN_WIDTH, SCREEN_HEIGHT);
  sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                  SCREEN_WIDTH, SCREEN_HEIGHT);
  if (sdl.texture == nullptr) {
    kit_log("cannot create the screen texture: %s", SDL_GetError());
    return -1;
  }
  set_window_icon();
  SDL_ShowCursor(settings.cursor_shown ? SDL_ENABLE : SDL_DISABLE);
  SDL_StopTextInput();
  if (settings.hook != nullptr) settings.hook(sdl.window, 1, 0, 0);
  open_joystick();
  if (sdl.joystick == nullptr) kit_log("no gamepad found; keyboard only until one is plugged in");
  sound_startup(true);
  sdl.next_vblank = 0;
  return 0;
}

void shutdown() {
  if (sdl.joystick != nullptr) SDL_JoystickClose(sdl.joystick);
  if (sdl.texture != nullptr) SDL_DestroyTexture(sdl.texture);
  if (sdl.renderer != nullptr) SDL_DestroyRenderer(sdl.renderer);
  if (sdl.window != nullptr) SDL_DestroyWindow(sdl.window);
  sdl.joystick = nullptr;
  sdl.texture = nullptr;
  sdl.renderer = nullptr;
  sdl.window = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK);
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
  const Uint8* state = SDL_GetKeyboardState(&count);
  input_snapshot_from_scancodes(state, count, sdl.keys);
}

int process_message() {
  if (sdl.window == nullptr) return sdl.closed ? -1 : 0;
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle_event(e);
  // In the background (minimised or another window active) the game stands still.
  while (!sdl.closed && (!sdl.focused || (SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_MINIMIZED))) {
    if (SDL_WaitEventTimeout(&e, 100)) handle_event(e);
    sdl.next_vblank = 0;
  }
  refresh_keys();
  return sdl.closed ? -1 : 0;
}

// Full screen scales the 640 x 480 picture to fit, keeping its shape: whole multiples stay
// sharp, other scales are smoothed so the pixels do not come out uneven.
void choose_scale_mode() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(sdl.renderer, &w, &h) != 0) return;
  bool whole = (w * SCREEN_HEIGHT <= h * SCREEN_WIDTH) ? w % SCREEN_WIDTH == 0 : h % SCREEN_HEIGHT == 0;
  SDL_SetTextureScaleMode(sdl.texture, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

void show_frame() {
  if (sdl.texture == nullptr) return;
  choose_scale_mode();
  SDL_UpdateTexture(sdl.texture, nullptr, comp_frame(), SCREEN_WIDTH * 4);
  SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
  SDL_RenderClear(sdl.renderer);
  SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, nullptr);
  SDL_RenderPresent(sdl.renderer);
}

void present() {
  show_frame();
  pace_vblank();
}

void wait_vblank() { pace_vblank(); }

uint32_t ticks() { return SDL_GetTicks(); }

void sleep_ms(uint32_t ms) { SDL_Delay(ms); }

int64_t calendar_time() { return static_cast<int64_t>(std::time(nullptr)); }

void keyboard(uint8_t keys[256]) { std::memcpy(keys, sdl.keys, 256); }

int pad() {
  if (!SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return 0;
  SDL_JoystickUpdate();
  open_joystick();
  if (sdl.joystick == nullptr) return 0;
  int hat = SDL_JoystickNumHats(sdl.joystick) > 0 ? SDL_JoystickGetHat(sdl.joystick, 0) : 0;
  int axes = SDL_JoystickNumAxes(sdl.joystick);
  int ax = axes > 0 ? SDL_JoystickGetAxis(sdl.joystick, 0) : 0;
  int ay = axes > 1 ? SDL_JoystickGetAxis(sdl.joystick, 1) : 0;
  uint32_t buttons = 0;
  int count = std::min(SDL_JoystickNumButtons(sdl.joystick), 12);
  for (int i = 0; i < count; ++i)
    if (SDL_JoystickGetButton(sdl.joystick, i)) buttons |= 1u << i;
  return pad_bits_from_joystick(hat, ax, ay, buttons);
}

int message_box(const char* text, const char* title, int buttons) {
  std::string t = sjis_to_utf8(title), m = sjis_to_utf8(text);
  if (buttons != MESSAGE_BOX_OK_CANCEL) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, t.c_str(), m.c_str(), nullptr) != 0)
      kit_log("message box \"%s\" not shown: %s", m.c_str(), SDL_GetError());
    return 1;
  }
  const SDL_MessageBoxButtonData choices[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "OK"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, reinterpret_cast<const char*>(u8"キャンセル")},
  };
  SDL_MessageBoxData data = {SDL_MESSAGEBOX_WARNING, nullptr, t.c_str(), m.c_str(), 2, choices, nullptr};
  int chosen = 1;
  if (SDL_ShowMessageBox(&data, &chosen) != 0) {
    kit_log("message box \"%s\" not shown: %s", m.c_str(), SDL_GetError());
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
  SDL_SetTextInputRect(&area);
  SDL_StartTextInput();
  int result = 0;
  uint32_t start = SDL_GetTicks();
  while (result == 0) {
    SDL_Event e;
    while (result == 0 && SDL_PollEvent(&e)) {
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
      if ((SDL_GetTicks() - start) / 500 % 2 == 0) comp_draw_rect(pen, y, pen + 2, y + 24, 0xFFFFFF, 1);
    }
    present();
  }
  SDL_StopTextInput();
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
    SDL_SetWindowTitle(sdl.window, sjis_to_utf8(kit_settings().caption.c_str()).c_str());
}

}  // namespace

const KitBackendOps backend_sdl_ops = {
    startup, shutdown, process_message, present, wait_vblank, ticks, sleep_ms, calendar_time,
    keyboard, pad, message_box, input_text, window_mode_changed, caption_changed,
};
