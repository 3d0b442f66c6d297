// "keymap.dat": any file gives a map the game and the settings editor can use, and a map read is
// written back unchanged.
#include "files/keymap.h"
#include "fuzz/fuzz_target.h"

void fuzz_target_init() {}

std::vector<FuzzInput> fuzz_target_seeds() {
  KeyMap map;
  keymap_defaults(&map);
  // The seed is what the game's own writer makes of the default map; the first input then
  // overwrites the file.
  keymap_write(&map, "keymap.dat");
  return {fuzz_read_file("keymap.dat")};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_write_file("keymap.dat", data, size);
  KeyMap first;
  const int result = keymap_read(&first, "keymap.dat");
  // The input was written just above, so this result is certainly wrong. Other results may come
  // from damaged content and pass: first is used whatever they were.
  if (result == KEYMAP_READ_MISSING) fuzz_fail("a keymap.dat that is there counted as missing");
  const int pad_valid = IsPadMapValid(&first);
  const int key_valid = IsKeyMapValid(&first);
  if ((pad_valid != 0 && pad_valid != 1) || (key_valid != 0 && key_valid != 1)) fuzz_fail("a validity test gave no yes or no");
  if (keymap_write(&first, "written.dat") != 0) fuzz_fail("keymap.dat could not be written");
  KeyMap second;
  // Stricter than the first read: a file made by keymap_write must give KEYMAP_READ_OK, however
  // damaged the input was.
  if (keymap_read(&second, "written.dat") != KEYMAP_READ_OK) fuzz_fail("the written keymap.dat does not read back");
  for (int i = 0; i < KEYMAP_SLOTS; ++i)
    if (first.pad_masks[i] != second.pad_masks[i] || first.key_codes[i] != second.key_codes[i])
      fuzz_fail("keymap.dat changed on a round trip");
  return 0;
}
