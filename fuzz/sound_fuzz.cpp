// Sounds: a file of any content goes through the kit's sound loader on an open (dummy) audio
// device: a WAV effect through SDL2_mixer's loader and played, an Ogg Vorbis track streamed
// through the mixer, once or looped, as far as a few seconds of play. A damaged file is
// refused or ends as a damaged track (logged); it must never crash or keep the mixer decoding.
// The input's first byte: bit 0 plays looped, bits 1..4 how many mixer buffers to ask for (up to
// 15, about a third of a second: the short seeds go round their loop several times in that).
#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

#include "fuzz/fuzz_target.h"
#include "platform/backend.h"
#include "platform/kit.h"
#include "tools/assetgen/audio.h"

namespace {

constexpr int BUFFER_BYTES = 4096;  // what the mixer asks for at a time (1,024 stereo frames)

std::vector<float> tone(int n) {
  std::vector<float> s(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) s[static_cast<size_t>(i)] = 0.3f * static_cast<float>((i / 25) % 2 * 2 - 1);
  return s;
}

}  // namespace

void fuzz_target_init() {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(0) != 0) fuzz_fail("SDL did not start");
  sound_startup(true);
  // libFuzzer ends the program with exit(): the device closes first, so that the mixer's thread
  // is gone before the kit's sound list is destroyed.
  std::atexit([] { sound_shutdown(); });
}

std::vector<FuzzInput> fuzz_target_seeds() {
  std::vector<FuzzInput> seeds;
  auto add = [&](uint8_t control, const std::vector<uint8_t>& file) {
    FuzzInput in{control};
    in.insert(in.end(), file.begin(), file.end());
    seeds.push_back(in);
  };
  add(0x08, encode_wav(tone(2000), EFFECT_RATE));
  add(0x1F, encode_ogg(tone(800), MUSIC_RATE, 1));    // looped: goes round several times
  add(0x1E, encode_ogg(tone(30000), MUSIC_RATE, 2));  // once, cut off by the end of play
  add(0x1F, encode_ogg({}, MUSIC_RATE, 3));            // a loop without a sample
  add(0x08, fuzz_read_file("wav/pui.wav"));             // the game's own
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool loop = data[0] & 1;
  const int buffers = (data[0] >> 1) & 15;
  fuzz_write_file("sound.dat", data + 1, size - 1);
  const int handle = LoadSoundFile("sound.dat");
  if (handle > 0) {
    PlaySoundHandle(handle, loop ? PLAY_LOOP : PLAY_BACKGROUND, 1);
    static uint8_t out[BUFFER_BYTES];
    for (int i = 0; i < buffers; ++i) sound_mix(out, BUFFER_BYTES);
    StopSoundHandle(handle);
  }
  // Every load takes a new handle (an open file for a track); the kit frees them all at once, now
  // and then, as reopening the device costs more than the rest.
  static int loads = 0;
  if (++loads % 256 == 0) {
    sound_shutdown();
    sound_startup(true);
  }
  return 0;
}
