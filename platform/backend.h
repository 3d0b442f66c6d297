// What the kit front (kit.cpp) needs from a backend, as a record of callbacks, and the
// settings the game gives the kit before start-up, which backends read.
#pragma once

#include <cstdint>
#include <string>

#include "platform/kit.h"

struct KitBackendOps {
  int (*startup)();                      // 0 ok, -1 failure
  void (*shutdown)();
  int (*process_message)();              // 0, or -1 once the window has been closed
  void (*present)();                     // shows comp_frame(), waiting for one vertical blank
  void (*wait_vblank)();
  uint32_t (*ticks)();                   // milliseconds
  void (*sleep)(uint32_t ms);
  int64_t (*calendar_time)();
  void (*keyboard)(uint8_t keys[256]);
  int (*pad)();
  int (*message_box)(const char* text, const char* title, int buttons);
  int (*input_text)(int x, int y, int max_bytes, char* buffer, int cancel_allowed);
  void (*window_mode_changed)();         // after start-up: kit_settings().window_mode changed
  void (*caption_changed)();
};

extern const KitBackendOps backend_sdl_ops;
extern const KitBackendOps backend_headless_ops;

struct KitSettings {
  std::string caption;                   // Shift-JIS
  int window_mode = 1;                   // 1 window, 0 full screen
  int icon_id = 0;
  KitWindowHook hook = nullptr;
  int cursor_shown = 1;
  int window_visible = 1;
  void* host_window = nullptr;
  bool log_to_file = false;
  void (*present_hook)() = nullptr;      // kit_set_present_hook
};
KitSettings& kit_settings();

// Whether the headless configuration draws; kit_refresh_drawing sets kit_drawing_enabled()
// from it and the backend chosen, after either changes.
bool headless_config_draws();
void kit_refresh_drawing();
// Headless: the backend records sound operations; sound.cpp appends here.
void headless_sound_log_add(const std::string& line);
bool kit_is_headless();

// Sound subsystem start and stop (sound.cpp); open_device false: handles without playback.
void sound_startup(bool open_device);
// The same with the device opened later, on a thread of its own, once sound_begin_opening is
// called (the window calls it when its first picture is up): SDL tries its audio drivers one
// after another, which takes a tenth of a second and more where there is no device, and the
// first frames need no sound. Every sound operation first waits for the opening to end, or opens the device there
// and then when it has not begun. While the opener runs nothing else may start or stop an SDL
// subsystem (SDL counts them without a lock, and the audio subsystem starts the events
// subsystem too), change SDL's hints or make a renderer: whoever does, waits first with
// sound_wait_for_opening, or asks sound_opening_under_way and comes back later.
void sound_startup_beside();
void sound_begin_opening();
void sound_wait_for_opening();
bool sound_opening_under_way();
void sound_shutdown();
// Mixes every playing music track and effect into out (len bytes, the device's format),
// decoding the tracks as far as needed, and saturates the sum softly: the mixer's music hook,
// which its own thread calls; fuzz targets and tests call it too, to mix in step with them.
void sound_mix(uint8_t* out, int len);

// Where the 640 x 480 picture goes in an output of out_w x out_h pixels: as large as fits with
// its shape kept, centred, the rest left black. whole: the scale is a whole number, so every
// pixel stays sharp without smoothing.
struct PictureFit {
  int x, y, w, h;
  bool whole;
};
PictureFit picture_fit(int out_w, int out_h);
// Whether an OpenGL renderer string names a rasteriser that runs on the processor (Mesa's
// llvmpipe or softpipe and the like): drawing through it costs more than the window surface.
bool gl_renderer_is_software(const char* gl_renderer);

// Fonts and images dropped when the screen mode changes after start-up.
void fonts_discard_all();
// Draws the text-entry line (default font) for InputTextLine; returns the font used or -1.
int fonts_default_handle();
