// The headless backend: no window and no audio device. A virtual clock advances a fixed
// number of milliseconds per vertical blank, nothing sleeps, input comes from a script by
// frame number, and message boxes, text entries and the kit's shut-down are recorded.
#include <cstring>
#include <deque>

#include "platform/backend.h"
#include "platform/compositor.h"
#include "platform/headless.h"
#include "platform/sjis.h"

namespace {

struct QueuedEntry {
  std::string text;
  int result;
};

struct HeadlessState {
  HeadlessConfig config;
  HeadlessInputScript script;
  uint64_t vblanks = 0;
  uint64_t frames = 0;
  int shutdowns = 0;
  bool closed = false;
  uint64_t input_frame = ~uint64_t{0};
  HeadlessInput input;
  std::deque<QueuedEntry> entries;
  std::vector<std::string> message_boxes;
  std::vector<std::string> sound_log;
};

HeadlessState& hs() {
  static HeadlessState state;
  return state;
}

// The script's input for the current frame, asked once per frame.
const HeadlessInput& current_input() {
  HeadlessState& s = hs();
  if (s.input_frame != s.frames) {
    s.input = HeadlessInput{};
    if (s.script) s.script(s.frames, s.input);
    s.input_frame = s.frames;
  }
  return s.input;
}

int startup() {
  hs().closed = false;
  sound_startup(false);
  return 0;
}

void shutdown() { ++hs().shutdowns; }

int process_message() {
  HeadlessState& s = hs();
  if (s.config.close_after_frames >= 0 && s.frames >= static_cast<uint64_t>(s.config.close_after_frames))
    s.closed = true;
  return s.closed ? -1 : 0;
}

void present() {
  ++hs().frames;
  ++hs().vblanks;
}

void wait_vblank() { ++hs().vblanks; }

uint32_t ticks() { return static_cast<uint32_t>(hs().vblanks * hs().config.ms_per_vblank); }

void sleep_ms(uint32_t) {}

int64_t calendar_time() { return hs().config.calendar_time; }

void keyboard(uint8_t keys[256]) { std::memcpy(keys, current_input().keys, 256); }

int pad() { return current_input().pad; }

int message_box(const char* text, const char* title, int buttons) {
  hs().message_boxes.push_back(std::string(title) + "|" + text);
  return 1;
}

// Takes the next queued entry. With none queued the entry is cancelled when cancelling is
// allowed, and confirmed empty otherwise. The text is cut to max_bytes without splitting a
// two-byte character, and drawn at (x, y) so screenshots show it.
int input_text(int x, int y, int max_bytes, char* buffer, int cancel_allowed) {
  HeadlessState& s = hs();
  QueuedEntry entry{"", cancel_allowed ? 2 : 1};
  if (!s.entries.empty()) {
    entry = s.entries.front();
    s.entries.pop_front();
  }
  if (entry.result == 2 && !cancel_allowed) entry.result = 1;
  std::string text;
  sjis_append_limited(text, entry.text, max_bytes);
  if (entry.result == 1) {
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
    int font = fonts_default_handle();
    if (font > 0) DrawTextWithFont(x, y, buffer, 0xFFFFFF, font, 0, 0);
  } else if (entry.result != 2) {
    buffer[0] = 0;
  }
  return entry.result;
}

void window_mode_changed() {}
void caption_changed() {}

}  // namespace

const KitBackendOps backend_headless_ops = {
    startup, shutdown, process_message, present, wait_vblank, ticks, sleep_ms, calendar_time,
    keyboard, pad, message_box, input_text, window_mode_changed, caption_changed,
};

bool headless_config_draws() { return hs().config.draw; }

void headless_configure(const HeadlessConfig& config) {
  hs().config = config;
  kit_refresh_drawing();
}
void headless_set_input(HeadlessInputScript script) {
  hs().script = std::move(script);
  hs().input_frame = ~uint64_t{0};
}
void headless_queue_text_entry(const std::string& text, int result) {
  hs().entries.push_back({text, result});
}
uint64_t headless_frame_count() { return hs().frames; }
const std::vector<std::string>& headless_message_boxes() { return hs().message_boxes; }
const std::vector<std::string>& headless_sound_log() { return hs().sound_log; }
void headless_sound_log_add(const std::string& line) { hs().sound_log.push_back(line); }
int headless_shutdown_count() { return hs().shutdowns; }

void headless_reset() {
  HeadlessState& s = hs();
  HeadlessConfig config = s.config;
  s = HeadlessState{};
  s.config = config;
}
