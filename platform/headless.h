// Control of the kit for tests and zorva-headless: choose the headless backend before
// KitStartup, script its input by frame number, read back the frame buffer and what would
// have been shown (message boxes, shut-down, exit code).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class KitBackend { Sdl, Headless };

struct HeadlessConfig {
  bool draw = true;                 // false: drawing operations return at once (for speed)
  uint32_t ms_per_vblank = 16;      // the virtual clock advances this much per vertical blank
  int64_t calendar_time = 946684800;  // what CalendarTimeSeconds() returns
  int close_after_frames = -1;      // ProcessMessage returns -1 after this many presents
  bool exit_throws = false;         // unused: kit_exit calls the exit hook whenever one is set
};

// Input for one frame: the keyboard snapshot and the pad bits.
struct HeadlessInput {
  uint8_t keys[256] = {};
  int pad = 0;
};
using HeadlessInputScript = std::function<void(uint64_t frame, HeadlessInput& input)>;

void kit_select_backend(KitBackend backend);   // default: Sdl for the game
KitBackend kit_backend();
void headless_configure(const HeadlessConfig& config);
void headless_set_input(HeadlessInputScript script);
// Text the next InputTextLine calls return, in order (Shift-JIS), with their result codes.
void headless_queue_text_entry(const std::string& text, int result);
uint64_t headless_frame_count();               // presents so far
const std::vector<std::string>& headless_message_boxes();  // "title|text" of each box shown
// Sound operations in order: "load <path> -> <handle>", "play <h> once", "play <h> loop",
// "stop <h>".
const std::vector<std::string>& headless_sound_log();
int headless_shutdown_count();                 // KitShutdown calls that shut a running kit
// Forgets frames, clock, input, queued entries and the records above; keeps the config.
void headless_reset();
// Called by kit_exit in place of ending the process (tests); must not return normally.
void kit_set_exit_hook(std::function<void(int code)> hook);
// Called by the window backend each time a frame has been put on the screen, before the wait
// for the vertical blank (benchmarks time the start-up with it); null: none.
void kit_set_present_hook(void (*hook)());

// The font file every font is made from (default: IPAGothic as installed by Debian).
void kit_set_font_file(const std::string& path);

// The frame buffer (640 x 480, 0x00RRGGBB) and a PNG of it.
const uint32_t* kit_frame_buffer();
int kit_save_screenshot(const char* png_path);  // 0 ok, -1 failure
