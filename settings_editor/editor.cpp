/*
 * Keeps the settings dialog's state and turns clicks, pad states and key snapshots into changes of
 * the key map and the settings. load must succeed before the rest is used: it reads both files,
 * sets the radio flags and fills the fields. A click on a slot button only starts a capture; later
 * poll calls wait for a press, assign it and end the capture. Radio clicks change flags alone,
 * which confirm turns into settings when it writes. Pad and key assignment share one swap routine,
 * and the selected device decides which half of the map is shown and edited.
 */
#include "settings_editor/editor.h"

#include <cstring>

#include "platform/kit.h"
#include "platform/sjis.h"

// The prompt is joined by literal concatenation, so name must be a string literal, not a variable.
#define PAD_PROMPT(name) name "ボタンを設定します。設定するボタンを押してください。"
#define KEY_PROMPT(name) name "キーを設定します。設定するキーを押してください。"
#define SLOT(button, field, name) {button, field, name, PAD_PROMPT(name), KEY_PROMPT(name)}

// A row's position is its slot number in pad_masks, key_codes and fields_, so reordering rows
// would tie buttons to other commands.
const EditorSlot EDITOR_SLOTS[EDITOR_SHOWN_SLOTS] = {
    SLOT(ID_SET_ATTACK, ID_FIELD_ATTACK, "攻撃／決定"),
    SLOT(ID_SET_DASH, ID_FIELD_DASH, "ダッシュ／キャンセル"),
    SLOT(ID_SET_TURN, ID_FIELD_TURN, "方向転換"),
    SLOT(ID_SET_DIAGONAL, ID_FIELD_DIAGONAL, "斜め移動"),
    SLOT(ID_SET_REST, ID_FIELD_REST, "休憩"),
    SLOT(ID_SET_MENU, ID_FIELD_MENU, "メニュー"),
    SLOT(ID_SET_MAP, ID_FIELD_MAP, "マップ表示"),
    SLOT(ID_SET_SKILL_1, ID_FIELD_SKILL_1, "スキルショートカット１"),
    SLOT(ID_SET_SKILL_2, ID_FIELD_SKILL_2, "スキルショートカット２"),
};

#undef SLOT
#undef KEY_PROMPT
#undef PAD_PROMPT

namespace {

// These values index both EDITOR_RADIO_PAIRS and on_selected_, so their order must match the rows
// of the table below.
enum { PAIR_SCREEN, PAIR_FRAME_SKIP_WAIT, PAIR_TEXT_AA, PAIR_DUNGEON_3D, PAIR_DEVICE };

}  // namespace

const EditorRadioPair EDITOR_RADIO_PAIRS[EDITOR_RADIO_GROUPS] = {
    {ID_FULL_SCREEN, ID_WINDOW_MODE, "ゲームをフルスクリーンモードで起動します。",
     "ゲームをウインドウモードで起動します。"},
    {ID_FRAME_SKIP_WAIT_ON, ID_FRAME_SKIP_WAIT_OFF,
     "ＦＰＳ設定１／２、１／４時にそれぞれＦＰＳ３０、１５になるようにウエイトを入れます。",
     "ＦＰＳ設定１／２、１／４時でもウエイトを入れません。高速になります。"},
    {ID_TEXT_AA_ON, ID_TEXT_AA_OFF,
     "テキストにアンチエイリアスをかけます。環境によっては動作が不安定になります。",
     "テキストにアンチエイリアスをかけません。動作が軽くなります。"},
    {ID_DUNGEON_3D_ON, ID_DUNGEON_3D_OFF, "ダンジョンを３Ｄ表示します。",
     "ダンジョンを３Ｄ表示にしません。動作が軽くなります。"},
    {ID_GAMEPAD, ID_KEYBOARD, nullptr, nullptr},
};

const char* const EDITOR_CAPTION = "ZODOD　コンフィグ　Ver1.20";
const char* const EDITOR_BAD_KEYMAP_TEXT = "ボタンマップファイルが不正です";
const char* const EDITOR_BAD_KEYMAP_TITLE = "駄目だこりゃ";
const char* const EDITOR_AA_WARNING_TEXT =
    "アンチエイリアスをＯＮにすると動作が不安定になり、突然強制終了がかかる場合がありますがよろしいですか？";
const char* const EDITOR_AA_WARNING_TITLE = "警告";

// Sizes are compared in bytes, which match columns because a full-width Shift-JIS character takes
// two of each. With columns at 10 and clauses of 6, 6 and 4 bytes, 6 + 6 = 12 starts a second
// line, and 6 + 4 = 10 still fits there. Empty text gives one empty line.
std::vector<std::string> editor_box_lines(const char* text, int columns) {
  static const char* const BREAKS_AFTER[] = {"、", "。", "？", "！"};
  std::vector<std::string> lines(1);
  std::string clause;
  auto place = [&] {
    // The test for an empty line keeps an overlong first clause from leaving a blank line above
    // it.
    if (!lines.back().empty() && lines.back().size() + clause.size() > static_cast<size_t>(columns))
      lines.emplace_back();
    lines.back() += clause;
    clause.clear();
  };
  const int length = static_cast<int>(std::strlen(text));
  for (int at = 0; at < length;) {
    // Stepping by whole characters keeps the second byte of one character from being taken for the
    // start of another.
    const int n = sjis_char_length(text + at, length - at);
    const std::string c(text + at, static_cast<size_t>(n));
    clause += c;
    at += n;
    for (const char* mark : BREAKS_AFTER)
      if (c == mark) place();
  }
  // Text after the last punctuation mark is still waiting in clause and would be lost without
  // this.
  if (!clause.empty()) place();
  return lines;
}

namespace {

const char* const UNSET_NAME = "設定無し";
const char* const BUTTON_NAMES[12] = {"ボタン１", "ボタン２", "ボタン３",   "ボタン４",
                                      "ボタン５", "ボタン６", "ボタン７",   "ボタン８",
                                      "ボタン９", "ボタン１０", "ボタン１１", "ボタン１２"};

// The keys allowed beside the letters, in the order the capture looks at them.
struct NamedKey {
  uint8_t code;
  const char* name;
};
constexpr NamedKey FURTHER_KEYS[21] = {
    {0x11, "Control"}, {0x09, "Tab"},     {0x0D, "Enter"},   {0x10, "Shift"},
    {0x08, "Backspace"}, {0x1B, "Esc"},   {0x20, "Space"},   {0x21, "Pageup"},
    {0x22, "Pagedown"}, {0x23, "End"},    {0x24, "Home"},    {0x2D, "Insert"},
    {0x2E, "Delete"},  {0x5D, "App"},     {0x60, "Tenkey0"}, {0x65, "Tenkey5"},
    {0x6A, "Tenkey*"}, {0x6B, "Tenkey+"}, {0x6D, "Tenkey-"}, {0x6E, "Tenkey."},
    {0x6F, "Tenkey/"},
};
const char* const LETTER_NAMES[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                      "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                      "S", "T", "U", "V", "W", "X", "Y", "Z"};

// The swap of both devices: value into slot, the first other slot holding value gets the old
// one; undone when the map then fails the device's test.
template <typename T>
int assign_with_swap(KeyMap* map, T (&values)[KEYMAP_SLOTS], int slot, T value,
                     int (*valid)(const KeyMap*)) {
  // valid looks at the whole map, so values must be an array inside *map. The full copy is needed
  // because up to two slots change. With slot 0 holding 1 and slot 1 holding 2, assigning 2 to
  // slot 0 leaves 2 and 1.
  T saved[KEYMAP_SLOTS];
  std::memcpy(saved, values, sizeof saved);
  T old = values[slot];
  values[slot] = value;
  for (int j = 0; j < KEYMAP_SLOTS; ++j) {
    if (j != slot && values[j] == value) {
      values[j] = old;
      break;
    }
  }
  if (valid(map)) return 1;
  std::memcpy(values, saved, sizeof saved);
  return 0;
}

// The pair a radio belongs to and whether it is the pair's first; -1 for other controls.
int radio_pair(int id, bool* on) {
  // *on is written only when a pair is found, so callers set it beforehand.
  for (int p = 0; p < EDITOR_RADIO_GROUPS; ++p) {
    if (id == EDITOR_RADIO_PAIRS[p].on_id || id == EDITOR_RADIO_PAIRS[p].off_id) {
      *on = id == EDITOR_RADIO_PAIRS[p].on_id;
      return p;
    }
  }
  return -1;
}

}  // namespace

// Only an exact single-button mask has a name: PAD_BUTTON_1 << 2 gives "ボタン３", while two buttons
// together give nullptr.
const char* pad_mask_name(uint32_t mask) {
  if (mask == 0) return UNSET_NAME;
  for (int n = 0; n < 12; ++n)
    if (mask == static_cast<uint32_t>(PAD_BUTTON_1) << n) return BUTTON_NAMES[n];
  return nullptr;
}

const char* key_code_name(uint8_t code) {
  if (code == 0) return UNSET_NAME;
  if (code >= 'A' && code <= 'Z') return LETTER_NAMES[code - 'A'];
  for (const NamedKey& key : FURTHER_KEYS)
    if (key.code == code) return key.name;
  return nullptr;
}

uint32_t single_pad_button(int state) {
  uint32_t s = static_cast<uint32_t>(state);
  for (int n = 0; n < 12; ++n)
    if (s == static_cast<uint32_t>(PAD_BUTTON_1) << n) return s;
  return 0;
}

// Later matches overwrite earlier ones, so letters win over the further keys and later letters
// over earlier ones: Shift with C gives C, and A with C gives C.
uint8_t captured_key(const uint8_t keys[256]) {
  uint8_t k = 0;
  for (const NamedKey& key : FURTHER_KEYS)
    if (keys[key.code] & 0xF0) k = key.code;
  for (int code = 'A'; code <= 'Z'; ++code)
    if (keys[code] & 0xF0) k = static_cast<uint8_t>(code);
  return k;
}

int assign_pad_mask(KeyMap* map, int slot, uint32_t mask) {
  return assign_with_swap(map, map->pad_masks, slot, mask, IsPadMapValid);
}

int assign_key_code(KeyMap* map, int slot, uint8_t code) {
  return assign_with_swap(map, map->key_codes, slot, code, IsKeyMapValid);
}

SettingsEditor::SettingsEditor() {
  // Usable defaults are set here, but the fields stay empty until load refreshes them.
  keymap_defaults(&map_);
  system_data_defaults(&system_);
  for (bool& on : on_selected_) on = true;
}

int SettingsEditor::load(const char* keymap_path, const char* system_path) {
  quit_ = 0;
  pad_capture_ = 0;
  key_capture_ = 0;
  // Neither file stores the device choice, so each load starts on the gamepad.
  on_selected_[PAIR_DEVICE] = true;
  // A missing key map gives the defaults; one that is there must be whole and valid.
  if (keymap_read(&map_, keymap_path) == KEYMAP_READ_SHORT) return 0;
  if (!IsPadMapValid(&map_) || !IsKeyMapValid(&map_)) return 0;
  system_kept_ = system_data_read(&system_, system_path) == SYSTEM_READ_UNREADABLE;
  // Any window_mode other than 1 selects full screen, whereas the three settings below are on only
  // at exactly 1. confirm writes back just 0 or 1, so a stored 5 becomes 0.
  on_selected_[PAIR_SCREEN] = system_.window_mode != 1;
  on_selected_[PAIR_TEXT_AA] = system_.text_antialias == 1;
  on_selected_[PAIR_FRAME_SKIP_WAIT] = system_.frame_skip_wait == 1;
  on_selected_[PAIR_DUNGEON_3D] = system_.dungeon_3d == 1;
  refresh_assignments();
  return 1;
}

void SettingsEditor::confirm(const char* keymap_path, const char* system_path) {
  system_.window_mode = on_selected_[PAIR_SCREEN] ? 0 : 1;
  system_.text_antialias = on_selected_[PAIR_TEXT_AA] ? 1 : 0;
  system_.frame_skip_wait = on_selected_[PAIR_FRAME_SKIP_WAIT] ? 1 : 0;
  system_.dungeon_3d = on_selected_[PAIR_DUNGEON_3D] ? 1 : 0;
  keymap_write(&map_, keymap_path);
  // A "system.dat" that could not be read keeps the game's records: it is not written over.
  if (!system_kept_) system_data_write(&system_, system_path);
  quit_ = 1;
}

bool SettingsEditor::radio_selected(int id) const {
  bool on = false;
  int pair = radio_pair(id, &on);
  return pair >= 0 && on_selected_[pair] == on;
}

// Unlike click, this leaves the captures and the help line untouched.
void SettingsEditor::select(int id) {
  bool on = false;
  int pair = radio_pair(id, &on);
  if (pair >= 0) on_selected_[pair] = on;
}

int SettingsEditor::click(int id) {
  for (int slot = 0; slot < EDITOR_SHOWN_SLOTS; ++slot) {
    if (id != EDITOR_SLOTS[slot].button_id) continue;
    // A capture already pending is retargeted, not ended.
    if (on_selected_[PAIR_DEVICE]) {
      help_line_ = EDITOR_SLOTS[slot].pad_prompt;
      pad_capture_ = 1;
    } else {
      help_line_ = EDITOR_SLOTS[slot].key_prompt;
      key_capture_ = 1;
    }
    capture_slot_ = slot;
    return 0;
  }
  if (id == ID_DEFAULT) {
    // Defaults are built in a temporary map so that only the selected device's half is replaced
    // and the other device's assignments survive.
    KeyMap defaults;
    keymap_defaults(&defaults);
    if (on_selected_[PAIR_DEVICE]) {
      std::memcpy(map_.pad_masks, defaults.pad_masks, sizeof map_.pad_masks);
      pad_capture_ = 0;
    } else {
      std::memcpy(map_.key_codes, defaults.key_codes, sizeof map_.key_codes);
      key_capture_ = 0;
    }
    help_line_.clear();
    refresh_assignments();
    return 0;
  }
  bool on = false;
  int pair = radio_pair(id, &on);
  if (pair < 0) return 0;
  on_selected_[pair] = on;
  // Any radio click drops a pending capture. As the device changes through here, a pad and a key
  // capture are never pending together.
  pad_capture_ = 0;
  key_capture_ = 0;
  // The device pair's help texts are null and must not be assigned to a std::string.
  if (pair == PAIR_DEVICE) {
    help_line_.clear();
  } else {
    help_line_ = on ? EDITOR_RADIO_PAIRS[pair].on_help : EDITOR_RADIO_PAIRS[pair].off_help;
  }
  refresh_assignments();
  // The radio is already on when 1 is returned; a refusal is undone afterwards by
  // answer_aa_warning.
  return id == ID_TEXT_AA_ON ? 1 : 0;
}

void SettingsEditor::answer_aa_warning(bool ok) {
  // The help line keeps the text of "ＯＮ" either way.
  if (!ok) select(ID_TEXT_AA_OFF);
}

void SettingsEditor::poll(int (*read_pad)(int), const uint8_t keys[256]) {
  if (pad_capture_) {
    uint32_t mask = single_pad_button(read_pad(1));
    // With no button, or several at once, the capture stays pending and the next poll tries again.
    if (mask == 0) return;
    // The result is ignored: a refused assignment leaves the map as it was, yet still ends the
    // capture.
    assign_pad_mask(&map_, capture_slot_, mask);
    end_capture();
    pad_capture_ = 0;
  } else if (key_capture_) {
    uint8_t code = captured_key(keys);
    if (code == 0) return;
    assign_key_code(&map_, capture_slot_, code);
    end_capture();
    key_capture_ = 0;
  }
}

void SettingsEditor::end_capture() {
  help_line_.clear();
  refresh_assignments();
}

void SettingsEditor::refresh_assignments() {
  bool pad = on_selected_[PAIR_DEVICE];
  for (int slot = 0; slot < EDITOR_SHOWN_SLOTS; ++slot) {
    const char* name = pad ? pad_mask_name(map_.pad_masks[slot]) : key_code_name(map_.key_codes[slot]);
    // A value without a name leaves the field's previous text standing, since a null pointer
    // cannot be assigned to the string.
    if (name != nullptr) fields_[slot] = name;
  }
}
