// The settings editor's dialog logic: display names, the capture rules and the swap, what the
// radios and slot buttons do, and the files it reads and writes.
#include "settings_editor/editor.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/keymap.h"
#include "files/system_file.h"
#include "platform/kit.h"
#include "scratch_dir.h"

namespace {

std::vector<uint8_t> keymap_bytes(const KeyMap& map) {
  EXPECT_EQ(keymap_write(&map, "reference_keymap.dat"), 0);
  return read_bytes("reference_keymap.dat");
}

std::vector<uint8_t> system_bytes(const SystemData& data) {
  std::vector<uint8_t> bytes(SYSTEM_FILE_BYTES);
  system_data_encode(&data, bytes.data());
  return bytes;
}

// A pad that reports one fixed state and counts how often it was read.
int pad_state = 0;
int pad_reads = 0;
int fake_pad(int pad) {
  EXPECT_EQ(pad, 1);
  ++pad_reads;
  return pad_state;
}

const uint8_t NO_KEYS[256] = {};

bool same_map(const KeyMap& a, const KeyMap& b) {
  return std::memcmp(a.pad_masks, b.pad_masks, sizeof a.pad_masks) == 0 &&
         std::memcmp(a.key_codes, b.key_codes, sizeof a.key_codes) == 0;
}

// A started editor over the files of a scratch folder (none unless the test writes them).
struct EditorFixture : ::testing::Test {
  ScratchDir dir;
  SettingsEditor editor;
  void start() { ASSERT_EQ(editor.load("keymap.dat", "system.dat"), 1); }
  void press_pad(int state) {
    pad_state = state;
    editor.poll(fake_pad, NO_KEYS);
  }
  void press_keys(std::initializer_list<int> codes) {
    uint8_t keys[256] = {};
    for (int code : codes) keys[code] = 0x80;
    editor.poll(fake_pad, keys);
  }
};

TEST(EditorNames, PadMasksAndKeyCodes) {
  struct PadCase {
    uint32_t mask;
    const char* name;
  };
  const PadCase pads[] = {{0, "設定無し"},        {0x10, "ボタン１"},  {0x20, "ボタン２"},
                          {0x200, "ボタン６"},    {0x1000, "ボタン９"}, {0x2000, "ボタン１０"},
                          {0x4000, "ボタン１１"}, {0x8000, "ボタン１２"}, {PAD_UP, nullptr},
                          {0x30, nullptr},        {0x10000, nullptr}};
  for (const PadCase& c : pads) {
    const char* name = pad_mask_name(c.mask);
    if (c.name == nullptr) EXPECT_EQ(name, nullptr) << c.mask;
    else EXPECT_STREQ(name, c.name) << c.mask;
  }
  struct KeyCase {
    uint8_t code;
    const char* name;
  };
  const KeyCase keys[] = {{0, "設定無し"},   {0x11, "Control"}, {0x0D, "Enter"},  {0x1B, "Esc"},
                          {0x21, "Pageup"},  {0x22, "Pagedown"}, {0x5D, "App"},   {0x60, "Tenkey0"},
                          {0x65, "Tenkey5"}, {0x6D, "Tenkey-"}, {0x6F, "Tenkey/"}, {'A', "A"},
                          {'Z', "Z"},        {'1', nullptr},    {0x25, nullptr},  {0x70, nullptr},
                          {0x61, nullptr},   {'a', nullptr}};
  for (const KeyCase& c : keys) {
    const char* name = key_code_name(c.code);
    if (c.name == nullptr) EXPECT_EQ(name, nullptr) << int(c.code);
    else EXPECT_STREQ(name, c.name) << int(c.code);
  }
}

TEST(EditorCapture, OnlyASingleButtonCounts) {
  const std::pair<int, uint32_t> cases[] = {
      {0, 0},          {0x10, 0x10}, {0x40, 0x40}, {0x8000, 0x8000}, {PAD_DOWN, 0},
      {PAD_UP | 0x10, 0}, {0x30, 0},  {0x10000, 0}, {-1, 0}};
  for (auto [state, expected] : cases) EXPECT_EQ(single_pad_button(state), expected) << state;
}

TEST(EditorCapture, LastAllowedKeyDownWins) {
  struct Case {
    std::vector<int> down;
    uint8_t expected;
  };
  const Case cases[] = {
      {{}, 0},
      {{'A', 0x20}, 'A'},            // letters are looked at after the further keys
      {{0x20, 0x11}, 0x20},          // Space comes after Control in the table
      {{'C', 'X'}, 'X'},
      {{'1'}, 0},                    // main-keyboard digit
      {{0x25}, 0},                   // arrow
      {{0x70}, 0},                   // F1
      {{0x60}, 0x60},                // keypad 0
      {{0x65}, 0x65},                // keypad 5
      {{0x61}, 0},                   // keypad 1 is not one of them
      {{'1', 0x6F}, 0x6F},
  };
  for (const Case& c : cases) {
    uint8_t keys[256] = {};
    for (int code : c.down) keys[code] = 0x80;
    EXPECT_EQ(captured_key(keys), c.expected) << ::testing::PrintToString(c.down);
  }
  // Any of the high four bits means down; the low bit is only the toggle state.
  uint8_t keys[256] = {};
  keys['Q'] = 0x10;
  keys['W'] = 0x01;
  EXPECT_EQ(captured_key(keys), 'Q');
}

TEST(EditorCapture, AssignSwapsWithTheFirstOtherHolder) {
  KeyMap map;
  keymap_defaults(&map);
  // Button 3 (0x40) belongs to the dash slot: it takes the attack slot's old button 4.
  ASSERT_EQ(map.pad_masks[KEYMAP_DASH], 0x40u);
  EXPECT_EQ(assign_pad_mask(&map, KEYMAP_ATTACK, 0x40), 1);
  EXPECT_EQ(map.pad_masks[KEYMAP_ATTACK], 0x40u);
  EXPECT_EQ(map.pad_masks[KEYMAP_DASH], 0x80u);

  // Its own value changes nothing.
  KeyMap before = map;
  EXPECT_EQ(assign_key_code(&map, KEYMAP_TURN, map.key_codes[KEYMAP_TURN]), 1);
  EXPECT_TRUE(same_map(before, map));

  // Slot 9 is never shown, but a swap moves its key.
  ASSERT_EQ(map.key_codes[KEYMAP_SKILL_3], 'E');
  EXPECT_EQ(assign_key_code(&map, KEYMAP_ATTACK, 'E'), 1);
  EXPECT_EQ(map.key_codes[KEYMAP_ATTACK], 'E');
  EXPECT_EQ(map.key_codes[KEYMAP_SKILL_3], 'C');

  // A value nobody holds: no swap.
  EXPECT_EQ(assign_pad_mask(&map, KEYMAP_MAP, 0x8000), 1);
  EXPECT_EQ(map.pad_masks[KEYMAP_MAP], 0x8000u);
  EXPECT_TRUE(IsPadMapValid(&map));

  // A value that would make the map invalid is put back, swap and all.
  before = map;
  EXPECT_EQ(assign_key_code(&map, KEYMAP_REST, '1'), 0);
  EXPECT_EQ(assign_pad_mask(&map, KEYMAP_REST, 0x3), 0);
  EXPECT_TRUE(same_map(before, map));
}

TEST(EditorTexts, PromptsPerSlot) {
  const char* const pad[EDITOR_SHOWN_SLOTS] = {
      "攻撃／決定ボタンを設定します。設定するボタンを押してください。",
      "ダッシュ／キャンセルボタンを設定します。設定するボタンを押してください。",
      "方向転換ボタンを設定します。設定するボタンを押してください。",
      "斜め移動ボタンを設定します。設定するボタンを押してください。",
      "休憩ボタンを設定します。設定するボタンを押してください。",
      "メニューボタンを設定します。設定するボタンを押してください。",
      "マップ表示ボタンを設定します。設定するボタンを押してください。",
      "スキルショートカット１ボタンを設定します。設定するボタンを押してください。",
      "スキルショートカット２ボタンを設定します。設定するボタンを押してください。"};
  const char* const key[EDITOR_SHOWN_SLOTS] = {
      "攻撃／決定キーを設定します。設定するキーを押してください。",
      "ダッシュ／キャンセルキーを設定します。設定するキーを押してください。",
      "方向転換キーを設定します。設定するキーを押してください。",
      "斜め移動キーを設定します。設定するキーを押してください。",
      "休憩キーを設定します。設定するキーを押してください。",
      "メニューキーを設定します。設定するキーを押してください。",
      "マップ表示キーを設定します。設定するキーを押してください。",
      "スキルショートカット１キーを設定します。設定するキーを押してください。",
      "スキルショートカット２キーを設定します。設定するキーを押してください。"};
  const int buttons[EDITOR_SHOWN_SLOTS] = {1003, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1021};
  const int fields[EDITOR_SHOWN_SLOTS] = {1005, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1030};
  for (int slot = 0; slot < EDITOR_SHOWN_SLOTS; ++slot) {
    EXPECT_STREQ(EDITOR_SLOTS[slot].pad_prompt, pad[slot]) << slot;
    EXPECT_STREQ(EDITOR_SLOTS[slot].key_prompt, key[slot]) << slot;
    EXPECT_EQ(EDITOR_SLOTS[slot].button_id, buttons[slot]);
    EXPECT_EQ(EDITOR_SLOTS[slot].field_id, fields[slot]);
  }
}

// Message boxes break their text between clauses, never inside a word: the anti-aliasing warning
// (the box's text as given for it) falls into its two clauses, "…不安定になり、" and "突然…ですか？",
// where a break by width alone fell between 場 and 合; a text without a clause mark, or a clause
// longer than the line, stays whole.
TEST(EditorTexts, BoxLinesBreakOnlyBetweenClauses) {
  EXPECT_STREQ(EDITOR_AA_WARNING_TEXT,
               "アンチエイリアスをＯＮにすると動作が不安定になり、突然強制終了がかかる場合がありますがよろしいですか？");
  struct Case {
    const char* text;
    int columns;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {EDITOR_AA_WARNING_TEXT, 60,
       {"アンチエイリアスをＯＮにすると動作が不安定になり、", "突然強制終了がかかる場合がありますがよろしいですか？"}},
      // Room for the whole text: one line.
      {EDITOR_AA_WARNING_TEXT, 120,
       {"アンチエイリアスをＯＮにすると動作が不安定になり、突然強制終了がかかる場合がありますがよろしいですか？"}},
      // Narrower than either clause: each clause whole on its own line.
      {EDITOR_AA_WARNING_TEXT, 20,
       {"アンチエイリアスをＯＮにすると動作が不安定になり、", "突然強制終了がかかる場合がありますがよろしいですか？"}},
      {"ボタンマップファイルが不正です", 20, {"ボタンマップファイルが不正です"}},
      {"一。二。三。", 4, {"一。", "二。", "三。"}},
      {"一。二。三。", 8, {"一。二。", "三。"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << " " << c.text);
    EXPECT_EQ(editor_box_lines(c.text, c.columns), c.lines);
  }
}

TEST_F(EditorFixture, NoFilesGiveTheDefaultsAndOkWritesThem) {
  start();
  for (int id : {ID_WINDOW_MODE, ID_TEXT_AA_OFF, ID_FRAME_SKIP_WAIT_OFF, ID_DUNGEON_3D_ON, ID_GAMEPAD})
    EXPECT_TRUE(editor.radio_selected(id)) << id;
  for (int id : {ID_FULL_SCREEN, ID_TEXT_AA_ON, ID_FRAME_SKIP_WAIT_ON, ID_DUNGEON_3D_OFF, ID_KEYBOARD})
    EXPECT_FALSE(editor.radio_selected(id)) << id;
  // The gamepad page is shown: default buttons 4, 3, 1, 6, 5, 2, 9, 7, 8.
  const char* const names[EDITOR_SHOWN_SLOTS] = {"ボタン４", "ボタン３", "ボタン１",
                                                 "ボタン６", "ボタン５", "ボタン２",
                                                 "ボタン９", "ボタン７", "ボタン８"};
  for (int slot = 0; slot < EDITOR_SHOWN_SLOTS; ++slot)
    EXPECT_EQ(editor.field_text(slot), names[slot]) << slot;
  EXPECT_EQ(editor.help_line(), "");

  editor.confirm("keymap.dat", "system.dat");
  EXPECT_TRUE(editor.quit());
  SystemData defaults;
  system_data_defaults(&defaults);
  KeyMap default_map;
  keymap_defaults(&default_map);
  EXPECT_EQ(read_bytes("system.dat"), system_bytes(defaults));
  EXPECT_EQ(read_bytes("keymap.dat"), keymap_bytes(default_map));
}

TEST_F(EditorFixture, RadiosMapOntoTheirSettingBytes) {
  // A file with progress in it: only the four settings bytes may change.
  SystemData data;
  system_data_defaults(&data);
  data.total_play_ms = 0x12345678;
  data.clear_progress = 3;
  data.purse = 4321;
  data.course_records[2].job_attempts[5] = 7;
  ASSERT_EQ(system_data_write(&data, "system.dat"), 0);
  const std::vector<uint8_t> original = read_bytes("system.dat");

  struct Case {
    int radio;
    int offset;  // byte of the setting in the file
    uint8_t value;
  };
  const Case cases[] = {
      {ID_FULL_SCREEN, 8, 0},         {ID_WINDOW_MODE, 8, 1},
      {ID_FRAME_SKIP_WAIT_ON, 0, 1},  {ID_FRAME_SKIP_WAIT_OFF, 0, 0},
      {ID_TEXT_AA_OFF, 1, 0},         {ID_DUNGEON_3D_OFF, 2, 0},
      {ID_DUNGEON_3D_ON, 2, 1},
  };
  for (const Case& c : cases) {
    SettingsEditor one;
    ASSERT_EQ(one.load("keymap.dat", "system.dat"), 1);
    EXPECT_EQ(one.click(c.radio), 0);
    EXPECT_TRUE(one.radio_selected(c.radio));
    one.confirm("keymap.dat", "system.dat");
    std::vector<uint8_t> expected = original;
    expected[c.offset] = c.value;
    EXPECT_EQ(read_bytes("system.dat"), expected) << c.radio;
    ASSERT_EQ(system_data_write(&data, "system.dat"), 0);
  }

  // And back: settings read from the file select their radios.
  data.window_mode = 0;
  data.text_antialias = 1;
  data.frame_skip_wait = 1;
  data.dungeon_3d = 0;
  ASSERT_EQ(system_data_write(&data, "system.dat"), 0);
  start();
  for (int id : {ID_FULL_SCREEN, ID_TEXT_AA_ON, ID_FRAME_SKIP_WAIT_ON, ID_DUNGEON_3D_OFF})
    EXPECT_TRUE(editor.radio_selected(id)) << id;
  editor.confirm("keymap.dat", "system.dat");
  EXPECT_EQ(read_bytes("system.dat"), system_bytes(data));
}

TEST_F(EditorFixture, HelpLineOfEachSettingRadio) {
  start();
  const std::pair<int, const char*> cases[] = {
      {ID_FULL_SCREEN, "ゲームをフルスクリーンモードで起動します。"},
      {ID_WINDOW_MODE, "ゲームをウインドウモードで起動します。"},
      {ID_TEXT_AA_OFF, "テキストにアンチエイリアスをかけません。動作が軽くなります。"},
      {ID_FRAME_SKIP_WAIT_ON,
       "ＦＰＳ設定１／２、１／４時にそれぞれＦＰＳ３０、１５になるようにウエイトを入れます。"},
      {ID_FRAME_SKIP_WAIT_OFF, "ＦＰＳ設定１／２、１／４時でもウエイトを入れません。高速になります。"},
      {ID_DUNGEON_3D_ON, "ダンジョンを３Ｄ表示します。"},
      {ID_DUNGEON_3D_OFF, "ダンジョンを３Ｄ表示にしません。動作が軽くなります。"},
  };
  for (auto [id, text] : cases) {
    EXPECT_EQ(editor.click(id), 0);
    EXPECT_EQ(editor.help_line(), text) << id;
  }
}

TEST_F(EditorFixture, AntialiasOnAsksAndCancelKeepsItOff) {
  start();
  const char* on_text = "テキストにアンチエイリアスをかけます。環境によっては動作が不安定になります。";
  EXPECT_EQ(editor.click(ID_TEXT_AA_ON), 1);
  EXPECT_EQ(editor.help_line(), on_text);
  editor.answer_aa_warning(false);
  EXPECT_TRUE(editor.radio_selected(ID_TEXT_AA_OFF));
  EXPECT_EQ(editor.help_line(), on_text);
  editor.confirm("keymap.dat", "system.dat");
  EXPECT_EQ(read_bytes("system.dat")[1], 0);

  SettingsEditor again;
  ASSERT_EQ(again.load("keymap.dat", "system.dat"), 1);
  EXPECT_EQ(again.click(ID_TEXT_AA_ON), 1);
  again.answer_aa_warning(true);
  EXPECT_TRUE(again.radio_selected(ID_TEXT_AA_ON));
  // Clicking the selected radio again asks again.
  EXPECT_EQ(again.click(ID_TEXT_AA_ON), 1);
  again.answer_aa_warning(true);
  again.confirm("keymap.dat", "system.dat");
  EXPECT_EQ(read_bytes("system.dat")[1], 1);
}

TEST_F(EditorFixture, CancelWritesNothing) {
  KeyMap map;
  keymap_defaults(&map);
  map.key_codes[0] = 'J';
  ASSERT_EQ(keymap_write(&map, "keymap.dat"), 0);
  start();
  editor.click(ID_FULL_SCREEN);
  editor.click(ID_SET_ATTACK);
  press_pad(0x8000);
  editor.cancel();
  EXPECT_TRUE(editor.quit());
  EXPECT_EQ(read_bytes("keymap.dat"), keymap_bytes(map));
  EXPECT_FALSE(std::filesystem::exists("system.dat"));
}

TEST_F(EditorFixture, KeymapFilesThatStopTheEditor) {
  KeyMap valid;
  keymap_defaults(&valid);
  std::vector<uint8_t> good = keymap_bytes(valid);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int loads;
  };
  std::vector<uint8_t> short_file(good.begin(), good.end() - 1);
  std::vector<uint8_t> longer = good;
  longer.push_back(0xFF);
  std::vector<uint8_t> duplicate_key = good;
  duplicate_key[40 + 1] = duplicate_key[40];
  std::vector<uint8_t> digit_key = good;
  digit_key[40 + 3] = '7';
  std::vector<uint8_t> two_buttons = good;
  two_buttons[0] = 0x30;
  std::vector<uint8_t> unset_button = good;
  unset_button[4] = 0;
  const Case cases[] = {{"49 bytes", short_file, 0},     {"empty", {}, 0},
                        {"51 bytes", longer, 1},         {"duplicate key", duplicate_key, 0},
                        {"digit key", digit_key, 0},     {"two buttons", two_buttons, 0},
                        {"unset button", unset_button, 0}};
  for (const Case& c : cases) {
    write_bytes("keymap.dat", c.bytes);
    SettingsEditor one;
    EXPECT_EQ(one.load("keymap.dat", "system.dat"), c.loads) << c.what;
  }
}

TEST_F(EditorFixture, BadSystemFilesFallBackAndComeBackWhole) {
  // Shorter than the older layout: the defaults.
  write_bytes("system.dat", std::vector<uint8_t>(SYSTEM_FILE_OLD_BYTES - 1, 0x01));
  start();
  EXPECT_TRUE(editor.radio_selected(ID_WINDOW_MODE));
  EXPECT_TRUE(editor.radio_selected(ID_DUNGEON_3D_ON));
  SystemData defaults;
  system_data_defaults(&defaults);
  EXPECT_EQ(system_bytes(editor.system_data()), system_bytes(defaults));

  // The older 8-course layout is written back in the current one.
  SystemData old;
  system_data_defaults(&old);
  old.purse = 77;
  old.total_play_ms = 987654;
  std::vector<uint8_t> current = system_bytes(old);
  {
    // The older layout is the same without course 8's record.
    std::vector<uint8_t> bytes = current;
    bytes.erase(bytes.begin() + 22 + 8 * COURSE_RECORD_BYTES,
                bytes.begin() + 22 + 9 * COURSE_RECORD_BYTES);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(SYSTEM_FILE_OLD_BYTES));
    write_bytes("system.dat", bytes);
  }
  SettingsEditor upgraded;
  ASSERT_EQ(upgraded.load("keymap.dat", "system.dat"), 1);
  upgraded.confirm("keymap.dat", "system.dat");
  EXPECT_EQ(read_bytes("system.dat"), current);
}

TEST_F(EditorFixture, PadCaptureAssignsSwapsAndEnds) {
  start();
  editor.click(ID_SET_ATTACK);
  EXPECT_TRUE(editor.pad_capture());
  EXPECT_FALSE(editor.key_capture());
  EXPECT_EQ(editor.help_line(), EDITOR_SLOTS[0].pad_prompt);
  // Nothing, a direction, two buttons: the capture goes on.
  for (int state : {0, int(PAD_LEFT), 0x10 | 0x20, PAD_UP | 0x40}) {
    press_pad(state);
    EXPECT_TRUE(editor.pad_capture()) << state;
  }
  // A second slot button retargets the capture.
  editor.click(ID_SET_DASH);
  EXPECT_EQ(editor.capture_slot(), KEYMAP_DASH);
  EXPECT_EQ(editor.help_line(), EDITOR_SLOTS[1].pad_prompt);
  // Button 4 belongs to the attack slot: the two swap.
  press_pad(0x80);
  EXPECT_FALSE(editor.pad_capture());
  EXPECT_EQ(editor.help_line(), "");
  EXPECT_EQ(editor.key_map().pad_masks[KEYMAP_DASH], 0x80u);
  EXPECT_EQ(editor.key_map().pad_masks[KEYMAP_ATTACK], 0x40u);
  EXPECT_EQ(editor.field_text(KEYMAP_ATTACK), "ボタン３");
  EXPECT_EQ(editor.field_text(KEYMAP_DASH), "ボタン４");

  // Assigning a slot its own button still ends the capture.
  editor.click(ID_SET_TURN);
  press_pad(0x10);
  EXPECT_FALSE(editor.pad_capture());
  EXPECT_EQ(editor.help_line(), "");

  editor.confirm("keymap.dat", "system.dat");
  KeyMap read;
  ASSERT_EQ(keymap_read(&read, "keymap.dat"), KEYMAP_READ_OK);
  EXPECT_TRUE(same_map(read, editor.key_map()));
}

TEST_F(EditorFixture, KeyCaptureOnTheKeyboardPage) {
  start();
  editor.click(ID_KEYBOARD);
  EXPECT_TRUE(editor.radio_selected(ID_KEYBOARD));
  const char* const names[EDITOR_SHOWN_SLOTS] = {"C", "X", "Z", "S", "R", "A", "D", "Q", "W"};
  for (int slot = 0; slot < EDITOR_SHOWN_SLOTS; ++slot)
    EXPECT_EQ(editor.field_text(slot), names[slot]) << slot;

  editor.click(ID_SET_SKILL_2);
  EXPECT_TRUE(editor.key_capture());
  EXPECT_FALSE(editor.pad_capture());
  EXPECT_EQ(editor.help_line(), EDITOR_SLOTS[8].key_prompt);
  press_keys({'1', 0x25, 0x70});
  EXPECT_TRUE(editor.key_capture());
  // The pad is not read while a key is awaited.
  pad_reads = 0;
  press_keys({'A', 0x20});
  EXPECT_EQ(pad_reads, 0);
  EXPECT_FALSE(editor.key_capture());
  // 'A' was the menu slot's: it gets 'W'.
  EXPECT_EQ(editor.key_map().key_codes[KEYMAP_SKILL_2], 'A');
  EXPECT_EQ(editor.key_map().key_codes[KEYMAP_MENU], 'W');
  EXPECT_EQ(editor.field_text(KEYMAP_MENU), "W");

  editor.click(ID_SET_REST);
  press_keys({0x65});
  EXPECT_EQ(editor.field_text(KEYMAP_REST), "Tenkey5");
}

TEST_F(EditorFixture, CapturesAreAbandoned) {
  start();
  // By a setting radio.
  editor.click(ID_SET_MAP);
  editor.click(ID_DUNGEON_3D_OFF);
  EXPECT_FALSE(editor.pad_capture());
  pad_reads = 0;
  press_pad(0x8000);
  EXPECT_EQ(pad_reads, 0);
  // By a device change, which also clears the help line.
  editor.click(ID_SET_MAP);
  editor.click(ID_KEYBOARD);
  EXPECT_FALSE(editor.pad_capture());
  EXPECT_EQ(editor.help_line(), "");
  // By "デフォルト" on the same page.
  editor.click(ID_SET_MAP);
  editor.click(ID_DEFAULT);
  EXPECT_FALSE(editor.key_capture());
  EXPECT_EQ(editor.help_line(), "");
  KeyMap defaults;
  keymap_defaults(&defaults);
  EXPECT_TRUE(same_map(editor.key_map(), defaults));
}

TEST_F(EditorFixture, DefaultResetsOnlyTheShownDevice) {
  start();
  editor.click(ID_SET_ATTACK);
  press_pad(0x8000);
  editor.click(ID_KEYBOARD);
  editor.click(ID_SET_ATTACK);
  press_keys({'K'});
  const KeyMap changed = editor.key_map();

  editor.click(ID_DEFAULT);  // keyboard page
  KeyMap defaults;
  keymap_defaults(&defaults);
  EXPECT_EQ(std::memcmp(editor.key_map().key_codes, defaults.key_codes, sizeof defaults.key_codes), 0);
  EXPECT_EQ(std::memcmp(editor.key_map().pad_masks, changed.pad_masks, sizeof changed.pad_masks), 0);
  EXPECT_EQ(editor.field_text(KEYMAP_ATTACK), "C");

  editor.click(ID_SET_ATTACK);
  press_keys({'K'});
  editor.click(ID_GAMEPAD);
  editor.click(ID_DEFAULT);
  EXPECT_EQ(std::memcmp(editor.key_map().pad_masks, defaults.pad_masks, sizeof defaults.pad_masks), 0);
  EXPECT_EQ(editor.key_map().key_codes[KEYMAP_ATTACK], 'K');
}

TEST_F(EditorFixture, UnnamedValueLeavesItsFieldAlone) {
  start();
  ASSERT_EQ(editor.field_text(KEYMAP_ATTACK), "ボタン４");
  editor.key_map().pad_masks[KEYMAP_ATTACK] = PAD_UP;
  editor.key_map().pad_masks[KEYMAP_DASH] = 0;
  editor.click(ID_GAMEPAD);
  EXPECT_EQ(editor.field_text(KEYMAP_ATTACK), "ボタン４");
  EXPECT_EQ(editor.field_text(KEYMAP_DASH), "設定無し");
}

}  // namespace
