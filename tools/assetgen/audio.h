// Stand-in sounds: synthesized effects as 16-bit PCM WAV and short looping music tracks
// composed from a scale, a chord progression and a rhythm per track, encoded as Ogg Vorbis.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int EFFECT_RATE = 22050;
constexpr int MUSIC_RATE = 22050;

// Mono samples in -1..1 for the named effect; empty for an unknown name.
std::vector<float> synth_effect(const std::string& name);
std::vector<uint8_t> encode_wav(const std::vector<float>& samples, int rate);

// Music track 0..12 by its role (alarm, floors, shop, title, clear, final floors, death).
std::vector<float> compose_track(int track);
std::vector<uint8_t> encode_ogg(const std::vector<float>& samples, int rate, int serial);
