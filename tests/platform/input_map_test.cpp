// Keyboard and gamepad tables: SDL keys to the virtual-key codes the game's key map uses,
// and joystick state to the kit's pad bits.
#include <gtest/gtest.h>

#include "platform/input_map.h"
#include "platform/kit.h"

namespace {

// Checks the input conversions as plain functions, with no kit started. Key names map to
// virtual-key codes, an array of scancode states becomes a 256-entry snapshot indexed by those
// codes, and hat, stick and button state becomes one set of pad bits. The two larger tests run
// through tables and print the case's name on failure.
TEST(InputMap, KeysGiveTheirVirtualKeyCodes) {
  struct KeyCase {
    const char* sdl_name;
    int vk;
  };
  // Several keys may share a code: both Ctrl keys give 0x11, both Shift keys 0x10, and Return and
  // Keypad Enter 0x0D. An unknown name gives 0.
  const KeyCase cases[] = {
      {"A", 0x41}, {"C", 0x43}, {"Z", 0x5A}, {"0", 0x30}, {"9", 0x39},
      {"Left", 0x25}, {"Up", 0x26}, {"Right", 0x27}, {"Down", 0x28},
      {"Keypad 0", 0x60}, {"Keypad 1", 0x61}, {"Keypad 5", 0x65}, {"Keypad 9", 0x69},
      // The extra keys a key map may use.
      {"Left Ctrl", 0x11}, {"Right Ctrl", 0x11}, {"Tab", 0x09}, {"Return", 0x0D},
      {"Keypad Enter", 0x0D}, {"Left Shift", 0x10}, {"Right Shift", 0x10},
      {"Backspace", 0x08}, {"Escape", 0x1B}, {"Space", 0x20}, {"PageUp", 0x21},
      {"PageDown", 0x22}, {"End", 0x23}, {"Home", 0x24}, {"Insert", 0x2D}, {"Delete", 0x2E},
      {"Application", 0x5D}, {"Keypad *", 0x6A}, {"Keypad +", 0x6B}, {"Keypad -", 0x6D},
      {"Keypad .", 0x6E}, {"Keypad /", 0x6F},
      {"F1", 0x70}, {"F12", 0x7B},
      {"no such key", 0},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(input_vk_from_key_name(c.sdl_name), c.vk) << c.sdl_name;
}

TEST(InputMap, SnapshotMarksDownKeysInTheUpperBits) {
  // Indexed by SDL scancode, while the result is indexed by virtual-key code: entry 229 here must
  // come out at 0x10.
  uint8_t scancodes[512] = {};
  scancodes[89] = 1;   // keypad 1
  scancodes[229] = 1;  // right shift
  scancodes[4] = 1;    // A
  uint8_t keys[256];
  input_snapshot_from_scancodes(scancodes, 512, keys);
  // Counting every marked entry shows that the three keys set nothing besides their own codes.
  int down = 0;
  for (int vk = 0; vk < 256; ++vk)
    if (keys[vk] & 0xF0) ++down;
  EXPECT_EQ(down, 3);
  EXPECT_TRUE(keys[0x61] & 0xF0);
  EXPECT_TRUE(keys[0x10] & 0xF0);
  EXPECT_TRUE(keys['A'] & 0xF0);
}

TEST(InputMap, JoystickStateGivesPadBits) {
  struct PadCase {
    const char* name;
    int hat, x, y;
    uint32_t buttons;
    int expected;
  };
  // The stick must go past the threshold; a value equal to it gives no direction. Button n sets
  // 0x10 << (n - 1), so button 12 gives 0x8000, and the mask 0xF000, which holds buttons 13 to 16,
  // gives nothing. In the last case 0x5 is buttons 1 and 3, hence 0x10 and 0x40, joined with the
  // directions.
  const PadCase cases[] = {
      {"nothing", 0, 0, 0, 0, 0},
      {"hat down", PAD_HAT_DOWN, 0, 0, 0, PAD_DOWN},
      {"hat up-left", PAD_HAT_UP | PAD_HAT_LEFT, 0, 0, 0, PAD_UP | PAD_LEFT},
      {"hat right", PAD_HAT_RIGHT, 0, 0, 0, PAD_RIGHT},
      {"stick right past the threshold", 0, 20000, 0, 0, PAD_RIGHT},
      {"stick at the threshold", 0, PAD_AXIS_THRESHOLD, -PAD_AXIS_THRESHOLD, 0, 0},
      {"stick up-left", 0, -32768, -32768, 0, PAD_UP | PAD_LEFT},
      {"stick down", 0, 0, 32767, 0, PAD_DOWN},
      {"button 1", 0, 0, 0, 1u << 0, 0x10},
      {"button 4", 0, 0, 0, 1u << 3, 0x80},
      {"button 12", 0, 0, 0, 1u << 11, 0x8000},
      {"button 13 and up do not count", 0, 0, 0, 0xF000u, 0},
      {"hat, stick and buttons together", PAD_HAT_UP, 30000, 0, 0x5u, PAD_UP | PAD_RIGHT | 0x10 | 0x40},
  };
  for (const PadCase& c : cases)
    EXPECT_EQ(pad_bits_from_joystick(c.hat, c.x, c.y, c.buttons), c.expected) << c.name;
}

}  // namespace
