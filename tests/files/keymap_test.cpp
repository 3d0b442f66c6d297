// "keymap.dat": the default map, the 50-byte layout, short and long files, and the settings
// editor's validity tests.
#include "files/keymap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "scratch_dir.h"

namespace {

bool same(const KeyMap& a, const KeyMap& b) {
  return std::memcmp(a.pad_masks, b.pad_masks, sizeof a.pad_masks) == 0 &&
         std::memcmp(a.key_codes, b.key_codes, sizeof a.key_codes) == 0;
}

KeyMap defaults() {
  KeyMap map;
  keymap_defaults(&map);
  return map;
}

// A valid map unlike the default one.
KeyMap custom() {
  KeyMap map;
  for (int i = 0; i < KEYMAP_SLOTS; ++i) {
    map.pad_masks[i] = 0x8000u >> i;
    map.key_codes[i] = static_cast<uint8_t>('J' + i);
  }
  return map;
}

}  // namespace

TEST(KeyMapFile, DefaultMap) {
  const struct {
    int slot;
    uint8_t key;
    uint32_t mask;
  } expected[] = {
      {KEYMAP_ATTACK, 'C', 0x80},    {KEYMAP_DASH, 'X', 0x40},     {KEYMAP_TURN, 'Z', 0x10},
      {KEYMAP_DIAGONAL, 'S', 0x200}, {KEYMAP_REST, 'R', 0x100},    {KEYMAP_MENU, 'A', 0x20},
      {KEYMAP_MAP, 'D', 0x1000},     {KEYMAP_SKILL_1, 'Q', 0x400}, {KEYMAP_SKILL_2, 'W', 0x800},
      {KEYMAP_SKILL_3, 'E', 0x2000},
  };
  const KeyMap map = defaults();
  for (const auto& e : expected) {
    EXPECT_EQ(map.key_codes[e.slot], e.key) << "slot " << e.slot;
    EXPECT_EQ(map.pad_masks[e.slot], e.mask) << "slot " << e.slot;
  }
  EXPECT_EQ(IsPadMapValid(&map), 1);
  EXPECT_EQ(IsKeyMapValid(&map), 1);
}

TEST(KeyMapFile, WriteReadAndLayout) {
  ScratchDir dir;
  const KeyMap map = custom();
  ASSERT_EQ(keymap_write(&map, "keymap.dat"), 0);
  const std::vector<uint8_t> bytes = read_bytes("keymap.dat");
  ASSERT_EQ(bytes.size(), size_t{KEYMAP_FILE_BYTES});
  // Slot 3's mask 0x1000 little-endian at 12..15; slot 9's key at 49.
  EXPECT_EQ(bytes[12], 0x00);
  EXPECT_EQ(bytes[13], 0x10);
  EXPECT_EQ(bytes[14], 0x00);
  EXPECT_EQ(bytes[15], 0x00);
  EXPECT_EQ(bytes[40], 'J');
  EXPECT_EQ(bytes[49], 'S');
  KeyMap back = defaults();
  EXPECT_EQ(keymap_read(&back, "keymap.dat"), KEYMAP_READ_OK);
  EXPECT_TRUE(same(back, map));
}

TEST(KeyMapFile, MissingShortAndLongFiles) {
  ScratchDir dir;
  KeyMap map = custom();
  EXPECT_EQ(keymap_read(&map, "keymap.dat"), KEYMAP_READ_MISSING);
  EXPECT_TRUE(same(map, defaults()));

  const KeyMap written = custom();
  ASSERT_EQ(keymap_write(&written, "keymap.dat"), 0);
  const std::vector<uint8_t> full = read_bytes("keymap.dat");
  for (size_t size : {0, 1, 49}) {
    write_bytes("keymap.dat", std::vector<uint8_t>(full.begin(), full.begin() + size));
    map = custom();
    EXPECT_EQ(keymap_read(&map, "keymap.dat"), KEYMAP_READ_SHORT) << size;
    EXPECT_TRUE(same(map, defaults())) << size;
  }
  std::vector<uint8_t> longer = full;
  longer.resize(80, 0x33);
  write_bytes("keymap.dat", longer);
  EXPECT_EQ(keymap_read(&map, "keymap.dat"), KEYMAP_READ_OK);
  EXPECT_TRUE(same(map, written));
}

TEST(KeyMapFile, TheGameTakesAnyFullFileUntested) {
  ScratchDir dir;
  std::vector<uint8_t> bytes(KEYMAP_FILE_BYTES);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
  bytes[40] = bytes[41] = 'C';  // the same key in two slots
  write_bytes("keymap.dat", bytes);
  KeyMap map;
  ASSERT_EQ(keymap_read(&map, "keymap.dat"), KEYMAP_READ_OK);
  EXPECT_EQ(map.pad_masks[0], 0x7A55300Bu);
  EXPECT_EQ(map.key_codes[0], 'C');
  EXPECT_EQ(map.key_codes[1], 'C');
  EXPECT_EQ(IsKeyMapValid(&map), 0);
}

TEST(KeyMapFile, ValidityTests) {
  struct Case {
    const char* what;
    int slot;
    uint32_t mask;  // 0xFFFFFFFF: keep
    int key;        // -1: keep
    int pad_valid, keys_valid;
  };
  const Case cases[] = {
      {"mask zero", 4, 0, -1, 0, 1},
      {"mask not a button bit", 4, 0x1, -1, 0, 1},
      {"mask of two buttons", 4, 0x30, -1, 0, 1},
      {"mask beyond button 12", 4, 0x10000, -1, 0, 1},
      {"mask of another slot", 9, 0x80, -1, 0, 1},
      {"mask of an unused button", 9, 0x4000, -1, 1, 1},
      {"key zero", 2, 0xFFFFFFFF, 0, 1, 0},
      {"key of another slot", 9, 0xFFFFFFFF, 'C', 1, 0},
      {"lower-case letter code", 2, 0xFFFFFFFF, 'z', 1, 0},
      {"digit key", 2, 0xFFFFFFFF, '1', 1, 0},
      {"keypad divide", 2, 0xFFFFFFFF, 0x6F, 1, 1},
      {"applications key", 2, 0xFFFFFFFF, 0x5D, 1, 1},
      {"control key", 2, 0xFFFFFFFF, 0x11, 1, 1},
      {"keypad 1", 2, 0xFFFFFFFF, 0x61, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyMap map = defaults();
    if (c.mask != 0xFFFFFFFF) map.pad_masks[c.slot] = c.mask;
    if (c.key >= 0) map.key_codes[c.slot] = static_cast<uint8_t>(c.key);
    EXPECT_EQ(IsPadMapValid(&map), c.pad_valid);
    EXPECT_EQ(IsKeyMapValid(&map), c.keys_valid);
  }
}
