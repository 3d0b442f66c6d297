/*
 * Runs the message window: a log of one turn in the task's work block, shown three lines at a
 * time, and the functions that reach it by message. mes_add fills the log and mes_flush starts
 * show_log, which either answers the asker or waits for a key. After the key the frame function
 * scrolls, and MES_SCROLLED runs show_log again until the rest fits. The asker learns that the
 * text is done when its reply code arrives. Without a window no message is sent, though mes_add
 * still stops a dash and extends the transcript.
 */
#include "screen/mes_window.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/memory.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/picture_ids.h"
#include "dungeon/units.h"
#include "files/settings.h"
#include "platform/kit.h"
#include "screen/anim_table.h"
#include "screen/mes_log.h"
#include "screen/startup.h"
#include "screen/text.h"

Task* mes_window_task = nullptr;

namespace {

// Commands of the key-wait child that end a wait: decide/attack and cancel.
constexpr int KEY_DECIDE = 128;
constexpr int KEY_CANCEL = 132;

// The window picture: cell 0 the frame, cell 1 the background.
constexpr int WINDOW_X = 0, WINDOW_Y = 376;
constexpr int WINDOW_ALPHA = 120;

// The text grid: three lines of 50 columns from line 16.
constexpr int START_COLUMN = 0, COLUMN_LIMIT = 50;
constexpr int FIRST_LINE = 16, END_LINE = 19;
constexpr int TEXT_X0 = 8, TEXT_Y0 = -8;

constexpr int SCROLL_STEP = 24;     // one line
constexpr int SCROLL_SPEED = 4;     // pixels per frame step
constexpr int KEY_PROMPT_X = 304, KEY_PROMPT_Y = 440;

// Everything said since the last mes_log_clear (see mes_log.h).
std::string transcript;

// The player's turn counter, which the log follows.
int32_t mes_current_turn() {
  return player_unit != nullptr && player_unit->player != nullptr ? player_unit->player->turn : 0;
}

MesWindow* window_of(Task* task) { return static_cast<MesWindow*>(task->work); }

// strncpy writes no terminator when the text fills the room, so the last byte is set by hand.
void copy_text(char* to, int capacity, const char* from) {
  std::strncpy(to, from, static_cast<size_t>(capacity - 1));
  to[capacity - 1] = 0;
}

// The message carries the pointer, not the characters, so the text must still exist when the
// message is handled; MES_SHOW and MES_ADD copy it at that point.
void send_text(Task* target, int code, const char* text) {
  task_send(nullptr, target, code, &text, static_cast<int>(sizeof text));
}

void start_key_wait(Task* task, MesWindow* w) {
  task_create(task, &tas_exe_keyinput, TASK_RUNNING, nullptr, 0);
  w->waiting = 1;
  // The timer stands still during the wait, because the frame function tests waiting first; it
  // counts down once a final wait is over.
  w->timer = MES_TIMER_KEY;
}

// Shows the log's first page; more than three lines start a key wait, otherwise the asker
// gets its answer (after one more key when that was asked for).
void show_log(Task* task) {
  MesWindow* w = window_of(task);
  if (w->turn_log[0] != 0) send_text(task, MES_SHOW, w->turn_log);
  // Null means that the log fits the three lines; otherwise this is the start of the part below
  // them.
  const char* fourth =
      text_locate(START_COLUMN, FIRST_LINE, COLUMN_LIMIT, END_LINE, w->turn_log, nullptr, nullptr);
  if (fourth != nullptr) {
    start_key_wait(task, w);
    int lines = 0;
    text_locate(START_COLUMN, FIRST_LINE, COLUMN_LIMIT, END_LINE, fourth, &lines, nullptr);
    // Scrolls by as many lines as are left, at most three. With two left it moves by 2, so the
    // last page is full instead of ending in an empty line.
    w->scroll_lines = lines < 3 ? lines : 3;
  } else if (w->wait_requested) {
    w->wait_requested = 0;
    // Makes the next key send the answer instead of starting a scroll. The request is cleared
    // first, so it holds for one wait.
    w->final_wait = 1;
    start_key_wait(task, w);
    w->scroll_lines = 0;
  } else {
    task_send(task, w->reply_task, w->reply_code, nullptr, 0);
  }
}

// Drops the log's first line; the rest starts with the colour that was in effect there.
void drop_first_line(MesWindow* w) {
  char colour = '7';
  const char* second =
      text_locate(START_COLUMN, FIRST_LINE, COLUMN_LIMIT, FIRST_LINE + 1, w->turn_log, nullptr,
                  &colour);
  if (second == nullptr) {
    w->turn_log[0] = 0;
    return;
  }
  // The colour code overwrites the last two bytes of the line being dropped, so it needs no extra
  // room. If the second line starts at byte 20, bytes 18 and 19 become the code and move to the
  // front with the rest.
  size_t start = static_cast<size_t>(second - w->turn_log);
  if (start < 2) return;  // a line is never shorter than two bytes
  start -= 2;
  w->turn_log[start] = '@';
  w->turn_log[start + 1] = colour;
  std::memmove(w->turn_log, w->turn_log + start, std::strlen(w->turn_log + start) + 1);
}

void draw_window() {
  fx_set_blend(BLEND_ALPHA, WINDOW_ALPHA);
  DrawImage(WINDOW_X, WINDOW_Y, image_handles[IMAGE_MESSAGE_WINDOW + 1], 1);
  fx_set_blend(BLEND_NONE, 0);
  DrawImage(WINDOW_X, WINDOW_Y, image_handles[IMAGE_MESSAGE_WINDOW], 1);
}

void draw_text(const char* text) {
  text_put(START_COLUMN, FIRST_LINE, COLUMN_LIMIT, END_LINE, text, TEXT_Y0, TEXT_X0);
}

int textput_init(Task* task) {
  MesWindow* w = static_cast<MesWindow*>(mem_alloc_zeroed(1, sizeof(MesWindow)));
  w->key_anim_row = ANIM_KEY_PROMPT;
  task->work = w;
  mes_window_task = task;
  return 0;
}

int textput_end(Task* task) {
  // A newer window may have taken over the pointer, so it is cleared only while it still names
  // this task.
  if (mes_window_task == task) mes_window_task = nullptr;
  return 0;
}

int textput_frame(Task* task) {
  MesWindow* w = window_of(task);
  // With drawing off the scroll and the timers still run: the scroll ends the wait for a key.
  const bool drawing = kit_drawing_enabled();
  // Scrolling, waiting and the timed display exclude each other and are tested in this order; with
  // none of them the window is not drawn.
  if (w->scrolling) {
    if (drawing) draw_window();
    // At a frame_step of 1 a line takes 24 / 4 = 6 frames, at 2 it takes 3.
    w->scroll_offset -= SCROLL_SPEED * frame_step;
    if (drawing) {
      SetClipArea(20, 388, 620, 460);
      // Four lines: the one coming in from below shows through the clip.
      text_put(START_COLUMN, FIRST_LINE, COLUMN_LIMIT, END_LINE + 1, w->shown_text,
               w->scroll_offset - 32, TEXT_X0);
      // The clip must go back to the full screen, or whatever is drawn next would be cut to the
      // text area.
      SetClipArea(0, 0, 640, 480);
    }
    if (w->scroll_offset <= 0) {
      w->scroll_lines -= 1;
      w->scroll_offset = SCROLL_STEP;
      drop_first_line(w);
      // The log has just lost a line. While lines remain to scroll, the shortened text is shown
      // and the next line starts; after the last one, show_log decides about the next page.
      if (w->scroll_lines > 0) {
        send_text(task, MES_SHOW, w->turn_log);
      } else {
        w->scrolling = 0;
        task_send(task, task, MES_SCROLLED, nullptr, 0);
      }
    }
  } else if (w->waiting) {
    if (drawing) {
      draw_window();
      draw_text(w->shown_text);
    }
    int image = anim_frame(w->key_anim_row, &w->key_anim_state);
    if (image >= 0 && image < IMAGE_COUNT)
      DrawImage(KEY_PROMPT_X, KEY_PROMPT_Y, image_handles[image], 1);
  } else if (w->timer > 0) {
    w->timer -= frame_step;
    if (drawing) {
      draw_window();
      draw_text(w->shown_text);
    }
  }
  return 0;
}

// Cuts the text to the room left, with one byte kept for the terminator; a full log takes nothing
// more.
void append_log(MesWindow* w, const char* text) {
  size_t used = std::strlen(w->turn_log);
  size_t room = MES_LOG_SIZE - 1 - used;
  size_t n = std::strlen(text);
  if (n > room) n = room;
  std::memcpy(w->turn_log + used, text, n);
  w->turn_log[used + n] = 0;
}

void key_pressed(Task* task, MesWindow* w) {
  // A key counts only during a wait. The key-wait child is ended here because each start_key_wait
  // creates a new one.
  if (!w->waiting) return;
  Task* child = task_find_child(task, &tas_exe_keyinput);
  task_kill(child);
  play_sound_effect(SE_BLIP);
  w->waiting = 0;
  if (w->final_wait) {
    w->final_wait = 0;
    task_send(task, w->reply_task, w->reply_code, nullptr, 0);
  } else {
    w->scrolling = 1;
    w->scroll_offset = SCROLL_STEP;
  }
}

int textput_message(TaskMsg* msg) {
  Task* task = msg->target;
  MesWindow* w = window_of(task);
  switch (msg->code) {
    case MES_SHOW:
      copy_text(w->shown_text, MES_SHOWN_SIZE, *static_cast<const char* const*>(msg->data));
      w->timer = MES_TIMER_SHOW;
      break;
    case MES_CLEAR:
      w->turn_log[0] = 0;
      w->timer = 0;
      break;
    // Ends the display but keeps the log, so a later flush can still show it; MES_CLEAR drops
    // both.
    case MES_HIDE:
      w->timer = 0;
      break;
    case MES_WAIT_KEY:
      w->wait_requested = 1;
      break;
    case MES_ADD: {
      int32_t turn = mes_current_turn();
      // The first message of a new turn discards the log of the turn before.
      if (w->log_turn != turn) {
        w->log_turn = turn;
        w->turn_log[0] = 0;
      }
      append_log(w, *static_cast<const char* const*>(msg->data));
      append_log(w, "?");
      break;
    }
    case MES_FLUSH:
      // In a turn without messages the log is stale, and emptying it keeps old text from showing
      // again. show_log then answers at once unless a key wait was requested.
      if (w->log_turn != mes_current_turn()) w->turn_log[0] = 0;
      // Sender and code are kept in the work block because the answer may go out many frames
      // later, after several key waits.
      w->reply_task = msg->sender;
      std::memcpy(&w->reply_code, msg->data, sizeof w->reply_code);
      show_log(task);
      break;
    case MES_SCROLLED:
      show_log(task);
      break;
    case KEY_DECIDE:
    case KEY_CANCEL:
      key_pressed(task, w);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace

const TaskType tas_scr_textput = {14, textput_init, textput_frame, textput_end, textput_message,
                                  "tas_scr_textput"};

void mes_show(const char* text) {
  if (mes_window_task) send_text(mes_window_task, MES_SHOW, text);
}

void mes_clear() {
  if (mes_window_task) task_send(nullptr, mes_window_task, MES_CLEAR, nullptr, 0);
}

void mes_hide() {
  if (mes_window_task) task_send(nullptr, mes_window_task, MES_HIDE, nullptr, 0);
}

void mes_add(const char* text) {
  // Anything said stops a running dash.
  if (player_unit != nullptr && player_unit->player != nullptr) player_unit->player->dash_stop = 1;
  transcript += text;
  transcript += '?';
  // When the transcript is full, its newest text is what gets cut, until mes_log_clear empties it.
  if (transcript.size() > MES_LOG_SIZE - 1) transcript.resize(MES_LOG_SIZE - 1);
  if (mes_window_task) send_text(mes_window_task, MES_ADD, text);
}

// Leaves a request that show_log uses when it reaches the last page, so it must come before the
// mes_flush it is meant for.
void mes_wait_key() {
  if (mes_window_task) task_send(nullptr, mes_window_task, MES_WAIT_KEY, nullptr, 0);
}

// The reply code travels as the message data and comes back to task as a message code. Without a
// window no reply is sent, so a task that waits for it needs the window to exist.
void mes_flush(Task* task, int code) {
  int32_t reply = code;
  if (mes_window_task) task_send(task, mes_window_task, MES_FLUSH, &reply, sizeof reply);
}

const std::string& mes_log_text() { return transcript; }

void mes_log_clear() { transcript.clear(); }
