#include "files/keymap.h"

#include "files/file_io.h"

namespace {

constexpr uint8_t DEFAULT_KEYS[KEYMAP_SLOTS] = {0x43, 0x58, 0x5A, 0x53, 0x52,
                                                0x41, 0x44, 0x51, 0x57, 0x45};
// Button numbers 1..12 of the slots; button n is pad bit 0x10 << (n - 1).
constexpr int DEFAULT_BUTTONS[KEYMAP_SLOTS] = {4, 3, 1, 6, 5, 2, 9, 7, 8, 10};

// Keys allowed beside the letters A..Z: Control, Tab, Enter, Shift, Backspace, Escape, Space,
// Page Up, Page Down, End, Home, Insert, Delete, Applications, keypad 0, keypad 5, and the
// keypad's multiply, add, subtract, decimal point and divide.
constexpr uint8_t FURTHER_KEYS[] = {0x11, 0x09, 0x0D, 0x10, 0x08, 0x1B, 0x20,
                                    0x21, 0x22, 0x23, 0x24, 0x2D, 0x2E, 0x5D,
                                    0x60, 0x65, 0x6A, 0x6B, 0x6D, 0x6E, 0x6F};

constexpr uint32_t button_bit(int number) { return 0x10u << (number - 1); }

bool is_button_bit(uint32_t mask) {
  for (int n = 1; n <= 12; ++n)
    if (mask == button_bit(n)) return true;
  return false;
}

bool is_allowed_key(uint8_t code) {
  if (code >= 'A' && code <= 'Z') return true;
  for (uint8_t key : FURTHER_KEYS)
    if (code == key) return true;
  return false;
}

// None zero and no later slot equal to an earlier one.
template <typename T>
bool all_set_and_distinct(const T (&values)[KEYMAP_SLOTS]) {
  for (int i = 0; i < KEYMAP_SLOTS; ++i) {
    if (values[i] == 0) return false;
    for (int j = i + 1; j < KEYMAP_SLOTS; ++j)
      if (values[j] == values[i]) return false;
  }
  return true;
}

}  // namespace

void keymap_defaults(KeyMap* map) {
  for (int i = 0; i < KEYMAP_SLOTS; ++i) {
    map->pad_masks[i] = button_bit(DEFAULT_BUTTONS[i]);
    map->key_codes[i] = DEFAULT_KEYS[i];
  }
}

int keymap_read(KeyMap* map, const char* path) {
  uint8_t bytes[KEYMAP_FILE_BYTES];
  long size = file_read_prefix(path, bytes, sizeof bytes);
  if (size != KEYMAP_FILE_BYTES) {
    keymap_defaults(map);
    return size < 0 ? KEYMAP_READ_MISSING : KEYMAP_READ_SHORT;
  }
  for (int i = 0; i < KEYMAP_SLOTS; ++i) {
    const uint8_t* p = bytes + 4 * i;
    map->pad_masks[i] = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                        static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    map->key_codes[i] = bytes[4 * KEYMAP_SLOTS + i];
  }
  return KEYMAP_READ_OK;
}

int keymap_write(const KeyMap* map, const char* path) {
  uint8_t bytes[KEYMAP_FILE_BYTES];
  for (int i = 0; i < KEYMAP_SLOTS; ++i) {
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<uint8_t>(map->pad_masks[i] >> (8 * b));
    bytes[4 * KEYMAP_SLOTS + i] = map->key_codes[i];
  }
  return file_replace(path, bytes, sizeof bytes);
}

int IsPadMapValid(const KeyMap* map) {
  for (uint32_t mask : map->pad_masks)
    if (mask != 0 && !is_button_bit(mask)) return 0;
  return all_set_and_distinct(map->pad_masks) ? 1 : 0;
}

int IsKeyMapValid(const KeyMap* map) {
  for (uint8_t code : map->key_codes)
    if (code != 0 && !is_allowed_key(code)) return 0;
  return all_set_and_distinct(map->key_codes) ? 1 : 0;
}
