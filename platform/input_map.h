// Keyboard and gamepad mapping: SDL scancodes to the Windows virtual-key codes the game reads
// from its keyboard snapshot, and joystick state to the kit's pad bit mask.
#pragma once

#include <cstdint>

// Virtual-key code for an SDL scancode, 0 when the game has no use for the key. Keypad keys
// map to VK_NUMPAD0..9 and friends whatever the NumLock state; both Shift keys give the generic
// Shift (0x10) and both Control keys the generic Control (0x11).
int input_vk_from_scancode(int scancode);
// The same looked up by SDL's key name ("A", "Keypad 7", "Left Shift"), 0 for unknown names.
int input_vk_from_key_name(const char* name);
// Fills a 256-byte snapshot (0x80 = down) from SDL's scancode state array.
void input_snapshot_from_scancodes(const uint8_t* scancode_state, int count, uint8_t keys[256]);

// Hat bits as SDL reports them.
enum { PAD_HAT_UP = 1, PAD_HAT_RIGHT = 2, PAD_HAT_DOWN = 4, PAD_HAT_LEFT = 8 };
constexpr int PAD_AXIS_THRESHOLD = 16384;  // half of the stick's travel
// Pad bits from a hat, the left stick (-32768..32767, y grows downwards) and the buttons
// (bit i set = button i + 1 down; buttons 1..12 count).
int pad_bits_from_joystick(int hat, int axis_x, int axis_y, uint32_t buttons);
