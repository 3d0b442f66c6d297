// padwright's dialog without the widgets: the state behind every control of the settings
// dialog, what each handler does to it, the key and button capture, and the load and save of
// "keymap.dat" and "system.dat". The window layer (padwright.cpp) only forwards clicks, the pad
// state and the keyboard snapshot here and copies the state back into its controls.
// Texts are Shift-JIS bytes, like the game's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/keymap.h"
#include "files/system_file.h"

// Control ids of the dialog.
enum {
  ID_OK = 1,
  ID_CANCEL = 2,
  ID_DEFAULT = 3,
  ID_SET_ATTACK = 1003,
  ID_FIELD_ATTACK = 1005,
  ID_SET_DASH = 1006,
  ID_SET_TURN = 1007,
  ID_SET_DIAGONAL = 1008,
  ID_SET_REST = 1009,
  ID_SET_MENU = 1010,
  ID_SET_MAP = 1011,
  ID_SET_SKILL_1 = 1012,
  ID_FIELD_DASH = 1013,
  ID_FIELD_TURN = 1014,
  ID_FIELD_DIAGONAL = 1015,
  ID_FIELD_REST = 1016,
  ID_FIELD_MENU = 1017,
  ID_FIELD_MAP = 1018,
  ID_FIELD_SKILL_1 = 1019,
  ID_HELP_LINE = 1020,
  ID_SET_SKILL_2 = 1021,
  ID_GAMEPAD = 1022,
  ID_KEYBOARD = 1023,
  ID_FULL_SCREEN = 1024,
  ID_WINDOW_MODE = 1025,
  ID_TEXT_AA_ON = 1026,
  ID_TEXT_AA_OFF = 1027,
  ID_DUNGEON_3D_ON = 1028,
  ID_DUNGEON_3D_OFF = 1029,
  ID_FIELD_SKILL_2 = 1030,
  ID_FRAME_SKIP_WAIT_ON = 1045,
  ID_FRAME_SKIP_WAIT_OFF = 1046,
};

constexpr int EDITOR_SHOWN_SLOTS = 9;  // slot 9 has no button and no field
constexpr int EDITOR_RADIO_GROUPS = 5;

// One command slot's controls and texts.
struct EditorSlot {
  int button_id;
  int field_id;
  const char* name;        // the command's name in the prompts
  const char* pad_prompt;  // help line while a button is awaited
  const char* key_prompt;  // help line while a key is awaited
};
extern const EditorSlot EDITOR_SLOTS[EDITOR_SHOWN_SLOTS];

// One pair of radio buttons: the first is selected when the setting is on (or the gamepad).
struct EditorRadioPair {
  int on_id;
  int off_id;
  const char* on_help;   // help line when the radio is clicked; none for the device pair
  const char* off_help;
};
// Screen mode (full screen first), frame-skip wait, text anti-aliasing, 3D view, device.
extern const EditorRadioPair EDITOR_RADIO_PAIRS[EDITOR_RADIO_GROUPS];

extern const char* const EDITOR_CAPTION;
extern const char* const EDITOR_BAD_KEYMAP_TEXT;
extern const char* const EDITOR_BAD_KEYMAP_TITLE;
extern const char* const EDITOR_AA_WARNING_TEXT;
extern const char* const EDITOR_AA_WARNING_TITLE;

// A message box's text in lines of at most `columns` columns (a full-width character takes two),
// broken only after a punctuation mark ("、", "。", "？", "！"): Japanese may not be broken inside
// a word, and the box texts are fixed, so their clauses are the places to break. A clause longer
// than a line stays whole on its own line. The lines together are the text, unchanged.
std::vector<std::string> editor_box_lines(const char* text, int columns);

// Display names of a pad mask ("設定無し", "ボタン１" ... "ボタン１２") and of a key code
// ("設定無し", the 21 further keys' names, the letter); nullptr for a value without one.
const char* pad_mask_name(uint32_t mask);
const char* key_code_name(uint8_t code);

// The pad state when it is exactly one of the twelve buttons, else 0.
uint32_t single_pad_button(int state);
// The key a keyboard snapshot offers for assignment: of the 21 further keys, then 'A' to 'Z',
// the last one down; 0 when none is.
uint8_t captured_key(const uint8_t keys[256]);

// Puts value into slot and gives the first other slot that held value the slot's old value;
// when the map then fails the device's test, everything is put back. Returns 1 when kept.
int assign_pad_mask(KeyMap* map, int slot, uint32_t mask);
int assign_key_code(KeyMap* map, int slot, uint8_t code);

class SettingsEditor {
 public:
  SettingsEditor();

  // Start-up: reads "keymap.dat" (0 when it is short or invalid: the program must stop), then
  // "system.dat" (defaults when missing or bad), and selects the radios from the settings.
  int load(const char* keymap_path, const char* system_path);
  // OK: the radios into the settings, then both files written; results are not looked at.
  void confirm(const char* keymap_path, const char* system_path);
  // Cancel or the close box: the dialog ends, nothing is written.
  void cancel() { quit_ = 1; }

  // A click on any control: a setting radio, the device pair, a slot button or "デフォルト".
  // Returns 1 when the anti-aliasing warning must be asked; its answer goes to
  // answer_aa_warning.
  int click(int id);
  void answer_aa_warning(bool ok);
  // One pass of the loop's capture polling: the pad when a button is awaited, else the
  // keyboard when a key is. read_pad is only called while a button is awaited.
  void poll(int (*read_pad)(int), const uint8_t keys[256]);

  bool radio_selected(int id) const;
  const std::string& help_line() const { return help_line_; }
  // Text of a slot's display field; empty until something named was shown in it.
  const std::string& field_text(int slot) const { return fields_[slot]; }
  bool pad_capture() const { return pad_capture_ != 0; }
  bool key_capture() const { return key_capture_ != 0; }
  int capture_slot() const { return capture_slot_; }
  bool quit() const { return quit_ != 0; }
  const KeyMap& key_map() const { return map_; }
  KeyMap& key_map() { return map_; }
  const SystemData& system_data() const { return system_; }

 private:
  void select(int id);
  void refresh_assignments();
  void end_capture();

  uint8_t key_capture_ = 0;
  int32_t capture_slot_ = 0;
  uint8_t pad_capture_ = 0;
  uint8_t quit_ = 0;
  KeyMap map_;
  SystemData system_;
  bool system_kept_ = false;  // "system.dat" was there but unreadable: confirm leaves it alone
  bool on_selected_[EDITOR_RADIO_GROUPS];  // per pair of EDITOR_RADIO_PAIRS
  std::string help_line_;
  std::string fields_[EDITOR_SHOWN_SLOTS];
};
