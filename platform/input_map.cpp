// Key and pad tables.
#include "platform/input_map.h"

#include "platform/kit.h"
#include "platform/sdl_libraries.h"

// Turns SDL scancodes into virtual-key codes and joystick readings into pad bits, keeping no state
// between calls. Key names and whole snapshots both go through input_vk_from_scancode, so a row
// added to the table reaches all of them. Pad bits are worked out separately, testing SDL's hat
// value with the header's own constants; the assertion stops the build if the two sets ever
// differ.
static_assert(PAD_HAT_UP == SDL_HAT_UP && PAD_HAT_RIGHT == SDL_HAT_RIGHT &&
              PAD_HAT_DOWN == SDL_HAT_DOWN && PAD_HAT_LEFT == SDL_HAT_LEFT);

namespace {

struct KeyRow {
  SDL_Scancode scancode;
  // Not unique across rows: left and right Shift share 0x10, for instance, so a code cannot be
  // turned back into one scancode.
  uint8_t vk;
};

// Keys beyond letters, digits and function keys, which follow from their ranges below.
constexpr KeyRow KEY_TABLE[] = {
    {SDL_SCANCODE_BACKSPACE, 0x08}, {SDL_SCANCODE_TAB, 0x09},
    {SDL_SCANCODE_RETURN, 0x0D}, {SDL_SCANCODE_KP_ENTER, 0x0D},
    {SDL_SCANCODE_LSHIFT, 0x10}, {SDL_SCANCODE_RSHIFT, 0x10},
    {SDL_SCANCODE_LCTRL, 0x11}, {SDL_SCANCODE_RCTRL, 0x11},
    {SDL_SCANCODE_LALT, 0x12}, {SDL_SCANCODE_RALT, 0x12},
    {SDL_SCANCODE_PAUSE, 0x13}, {SDL_SCANCODE_CAPSLOCK, 0x14},
    {SDL_SCANCODE_ESCAPE, 0x1B}, {SDL_SCANCODE_SPACE, 0x20},
    {SDL_SCANCODE_PAGEUP, 0x21}, {SDL_SCANCODE_PAGEDOWN, 0x22},
    {SDL_SCANCODE_END, 0x23}, {SDL_SCANCODE_HOME, 0x24},
    {SDL_SCANCODE_LEFT, 0x25}, {SDL_SCANCODE_UP, 0x26},
    {SDL_SCANCODE_RIGHT, 0x27}, {SDL_SCANCODE_DOWN, 0x28},
    {SDL_SCANCODE_INSERT, 0x2D}, {SDL_SCANCODE_DELETE, 0x2E},
    {SDL_SCANCODE_APPLICATION, 0x5D},
    {SDL_SCANCODE_KP_0, 0x60}, {SDL_SCANCODE_KP_1, 0x61}, {SDL_SCANCODE_KP_2, 0x62},
    {SDL_SCANCODE_KP_3, 0x63}, {SDL_SCANCODE_KP_4, 0x64}, {SDL_SCANCODE_KP_5, 0x65},
    {SDL_SCANCODE_KP_6, 0x66}, {SDL_SCANCODE_KP_7, 0x67}, {SDL_SCANCODE_KP_8, 0x68},
    {SDL_SCANCODE_KP_9, 0x69}, {SDL_SCANCODE_KP_MULTIPLY, 0x6A},
    {SDL_SCANCODE_KP_PLUS, 0x6B}, {SDL_SCANCODE_KP_MINUS, 0x6D},
    {SDL_SCANCODE_KP_PERIOD, 0x6E}, {SDL_SCANCODE_KP_DIVIDE, 0x6F},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90}, {SDL_SCANCODE_SCROLLLOCK, 0x91},
    {SDL_SCANCODE_SEMICOLON, 0xBA}, {SDL_SCANCODE_EQUALS, 0xBB},
    {SDL_SCANCODE_COMMA, 0xBC}, {SDL_SCANCODE_MINUS, 0xBD},
    {SDL_SCANCODE_PERIOD, 0xBE}, {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_GRAVE, 0xC0}, {SDL_SCANCODE_LEFTBRACKET, 0xDB},
    {SDL_SCANCODE_BACKSLASH, 0xDC}, {SDL_SCANCODE_RIGHTBRACKET, 0xDD},
    {SDL_SCANCODE_APOSTROPHE, 0xDE}, {SDL_SCANCODE_INTERNATIONAL3, 0xDC},
    {SDL_SCANCODE_INTERNATIONAL1, 0xE2},
};

}  // namespace

int input_vk_from_scancode(int scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return 'A' + (scancode - SDL_SCANCODE_A);
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return '1' + (scancode - SDL_SCANCODE_1);
  // SDL numbers 0 after 9, so it falls outside the 1 to 9 range and '0' + offset would not work.
  if (scancode == SDL_SCANCODE_0) return '0';
  // F1 to F12 run without a gap in both numberings: F5 is 0x70 + 4 = 0x74.
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
    return 0x70 + (scancode - SDL_SCANCODE_F1);
  for (const KeyRow& row : KEY_TABLE)
    if (row.scancode == scancode) return row.vk;
  return 0;
}

int input_vk_from_key_name(const char* name) {
  // The name lookup is called through the sdl2 table, so the library has to be loaded first. A 0
  // from here can therefore also mean that SDL did not load.
  if (!sdl2_load()) return 0;
  SDL_Scancode sc = sdl2.GetScancodeFromName(name);
  if (sc == SDL_SCANCODE_UNKNOWN) return 0;
  return input_vk_from_scancode(sc);
}

void input_snapshot_from_scancodes(const uint8_t* scancode_state, int count, uint8_t keys[256]) {
  for (int i = 0; i < 256; ++i) keys[i] = 0;
  for (int sc = 0; sc < count; ++sc) {
    // Keys that are up are skipped, not written as 0: with left Shift held and right Shift up, the
    // later scancode would otherwise clear the shared 0x10 entry.
    if (!scancode_state[sc]) continue;
    int vk = input_vk_from_scancode(sc);
    // Unmapped keys must not mark entry 0. The largest code in use is 0xE2, so the index stays
    // inside the 256 bytes.
    if (vk != 0) keys[vk] = 0x80;
  }
}

int pad_bits_from_joystick(int hat, int axis_x, int axis_y, uint32_t buttons) {
  int bits = 0;
  // Hat and stick are merged, so opposite directions can both be set: hat left with the stick far
  // right gives 0x2 | 0x4 = 0x6. A stick at exactly 16384 does not count yet.
  if ((hat & PAD_HAT_DOWN) || axis_y > PAD_AXIS_THRESHOLD) bits |= PAD_DOWN;
  if ((hat & PAD_HAT_LEFT) || axis_x < -PAD_AXIS_THRESHOLD) bits |= PAD_LEFT;
  if ((hat & PAD_HAT_RIGHT) || axis_x > PAD_AXIS_THRESHOLD) bits |= PAD_RIGHT;
  if ((hat & PAD_HAT_UP) || axis_y < -PAD_AXIS_THRESHOLD) bits |= PAD_UP;
  // Button 12 is n = 11: 0x10 << 11 = 0x8000, which is PAD_BUTTON_12. Higher button bits are
  // ignored.
  for (int n = 0; n < 12; ++n)
    if (buttons & (1u << n)) bits |= PAD_BUTTON_1 << n;
  return bits;
}
