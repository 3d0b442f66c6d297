// The message window: the three-line box at the bottom of the dungeon screen (screen task
// tas_scr_textput). It shows a text for a while (help lines, prompts), and it collects the
// messages of the current turn into a log that it shows page by page on mes_flush, waiting for
// a key between pages and scrolling the next lines in, then answers the asker with its code.
// Everything else talks to it through the mes_* functions below.
#pragma once

#include <cstdint>

#include "screen/anim.h"

struct Task;

// Message codes of tas_scr_textput.
enum {
  MES_SHOW = 108,      // data: const char* text; shown for 500 frame units
  MES_CLEAR = 109,     // the turn log is emptied and the display disappears
  MES_WAIT_KEY = 110,  // one more key wait after the whole log has been shown
  MES_ADD = 111,       // data: const char* text; appended to the current turn's log
  MES_FLUSH = 112,     // data: int32 reply code; the sender gets it once the log has been read
  MES_SCROLLED = 113,  // the window to itself: a scroll has ended
  MES_HIDE = 114,      // the shown text disappears; the turn log stays
};

constexpr int MES_SHOWN_SIZE = 2048;
constexpr int MES_LOG_SIZE = 10240;
constexpr int MES_TIMER_SHOW = 500;
constexpr int MES_TIMER_KEY = 100;

// The work block of tas_scr_textput.
struct MesWindow {
  int32_t timer;                      // frame units the plain display has left
  char shown_text[MES_SHOWN_SIZE];    // the text on display
  char turn_log[MES_LOG_SIZE];        // this turn's messages, each followed by "?"
  int32_t log_turn;                   // the player's turn that turn_log belongs to
  uint8_t waiting;                    // a key wait runs
  uint8_t scrolling;                  // the text scrolls up
  int32_t scroll_offset;              // pixels of the current one-line step still to go
  int32_t scroll_lines;               // lines still to scroll
  int32_t key_anim_row;               // the blinking key prompt's animation row
  AnimState key_anim_state;
  Task* reply_task;                   // who hears reply_code when the log has been read
  int32_t reply_code;
  uint8_t wait_requested;             // mes_wait_key was called
  uint8_t final_wait;                 // the running key wait is that last one
};

extern Task* mes_window_task;  // the window while it exists

// Each sends one message to the window; nothing happens while there is none.
void mes_show(const char* text);
void mes_clear();
void mes_hide();
void mes_add(const char* text);  // also stops a running dash, window or not
void mes_wait_key();
void mes_flush(Task* task, int code);
