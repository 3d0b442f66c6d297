// "keymap.dat": the gamepad button and keyboard key of each of the ten command slots, shared by
// the game and the settings editor. Offers the KeyMap record, the default map, reading and
// writing the 50-byte file, and the settings editor's validity tests.
#pragma once

#include <cstdint>

constexpr int KEYMAP_SLOTS = 10;
constexpr int KEYMAP_FILE_BYTES = 50;

enum {
  KEYMAP_ATTACK = 0,    // attack / decide
  KEYMAP_DASH = 1,      // dash with a direction / cancel alone
  KEYMAP_TURN = 2,      // turn to face the next target
  KEYMAP_DIAGONAL = 3,  // diagonal-only movement
  KEYMAP_REST = 4,
  KEYMAP_MENU = 5,
  KEYMAP_MAP = 6,
  KEYMAP_SKILL_1 = 7,
  KEYMAP_SKILL_2 = 8,
  KEYMAP_SKILL_3 = 9,
};

struct KeyMap {
  uint32_t pad_masks[KEYMAP_SLOTS];  // the kit's pad-state bit of each slot's button
  uint8_t key_codes[KEYMAP_SLOTS];   // Windows virtual-key code of each slot's key
};

// Results of keymap_read.
enum { KEYMAP_READ_OK = 0, KEYMAP_READ_MISSING = 1, KEYMAP_READ_SHORT = -1 };

void keymap_defaults(KeyMap* map);
// Reads the first 50 bytes of the file; a missing or shorter file gives the default map.
// Returns which case applied. The values read are not tested.
int keymap_read(KeyMap* map, const char* path);
// Writes the map through a temporary file; 0, or -1 (logged).
int keymap_write(const KeyMap* map, const char* path);

// The settings editor's tests of a map: every mask one of the twelve button bits and every code
// a letter or one of the 21 further keys, none 0, no two slots alike. 1 valid, 0 not.
int IsPadMapValid(const KeyMap* map);
int IsKeyMapValid(const KeyMap* map);
