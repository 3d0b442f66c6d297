/*
 * Builds short effects and looping music as mono float buffers and packs such buffers into WAV or
 * Ogg Vorbis bytes. The unit of sound is a voice: render adds one voice to a buffer, so an effect
 * or a bar of music is mostly a sum of overlapping calls, and normalise scales the finished sum to
 * a fixed peak. An effect's name picks a recipe; a track number picks a style, and a generator
 * seeded from that style draws the melody. No clock or outside random source is read, so the same
 * name or number gives the same samples on repeated calls.
 */
#include "audio.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>

namespace {

constexpr double PI = 3.14159265358979323846;

// A small deterministic generator for noise and composition.
struct Lcg {
  // The seed is the whole state, and unsigned overflow does the modulo 2^32. Adding, dropping or
  // reordering a draw changes the values every later draw receives.
  uint32_t s;
  uint32_t next() { return s = s * 1664525u + 1013904223u; }
  // The low 8 bits are dropped because they repeat with short periods in this kind of generator.
  // The other 24 bits divided by 2^24 stay below 1, so below(n) gives 0 to n - 1 for a positive n.
  double unit() { return (next() >> 8) / double(1 << 24); }          // 0..1
  double noise() { return unit() * 2 - 1; }                          // -1..1
  int below(int n) { return int(unit() * n); }
};

enum Wave { SINE, SQUARE, SAW, TRIANGLE, NOISE, PULSE25 };

double wave_at(Wave w, double phase, Lcg& rng) {
  double p = phase - std::floor(phase);
  switch (w) {
    case SINE: return std::sin(2 * PI * p);
    case SQUARE: return p < 0.5 ? 1 : -1;
    case PULSE25: return p < 0.25 ? 1 : -1;
    case SAW: return 2 * p - 1;
    case TRIANGLE: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    default: return rng.noise();
  }
}

// One voice: a wave whose pitch glides exponentially from f0 to f1, with an
// attack-decay envelope, optional vibrato and a one-pole low-pass for noise.
struct Voice {
  Wave wave = SQUARE;
  double start = 0, dur = 0.1;         // seconds
  // render divides f1 by f0, so f0 must not be zero. Pitch has no effect on NOISE, which can leave
  // both at their defaults.
  double f0 = 440, f1 = 440;
  double vol = 0.5;
  // Seconds of two straight ramps, at the start and at the end. With a release longer than dur the
  // voice is already fading at its first sample and never reaches full level.
  double attack = 0.005, release = 0.05;
  double vibrato_hz = 0, vibrato_depth = 0;  // depth in semitones
  double lowpass = 1.0;                // 0..1, smaller is duller
  double tremolo_hz = 0;
};

void render(std::vector<float>& out, int rate, const Voice& v, uint32_t seed) {
  Lcg rng{seed};
  int first = int(v.start * rate), n = int(v.dur * rate);
  if (int(out.size()) < first + n) out.resize(first + n, 0.0f);
  double phase = 0, lp = 0;
  for (int i = 0; i < n; ++i) {
    double t = double(i) / rate, u = double(i) / n;
    // The glide is even in ratio, not in Hz: halfway from 200 to 800 Hz the pitch is 400 Hz, one
    // octave from either end.
    double f = v.f0 * std::pow(v.f1 / v.f0, u);
    if (v.vibrato_hz > 0) f *= std::pow(2.0, v.vibrato_depth / 12 * std::sin(2 * PI * v.vibrato_hz * t));
    // The phase is summed sample by sample, not computed as f * t, so the wave has no jumps while
    // glide and vibrato change f.
    phase += f / rate;
    double s = wave_at(v.wave, phase, rng);
    // Moves lp the given fraction of the way to the new sample. At 1.0 the wave passes unchanged;
    // at 0.1 only a tenth of the gap is covered, which dulls noise and makes it quieter too.
    lp += (s - lp) * v.lowpass;
    // The lower limit of 1e-4 s keeps an attack of 0 from dividing by zero.
    double env = std::min(1.0, t / std::max(v.attack, 1e-4));
    double left = v.dur - t;
    if (left < v.release) env *= left / v.release;
    // The gain swings between 0.2 and 1.0, so tremolo neither silences the voice nor lifts it
    // above its envelope.
    if (v.tremolo_hz > 0) env *= 0.6 + 0.4 * std::sin(2 * PI * v.tremolo_hz * t);
    out[first + i] += float(lp * env * v.vol);
  }
}

// Decaying envelope helper: the same voice with exponential decay over its length.
Voice pluck(Wave w, double start, double dur, double f0, double f1, double vol) {
  // The release takes the last 80% of the length, and render fades it in a straight line: a 0.1 s
  // pluck holds its level until 0.02 s, then falls to zero. Recipes overwrite fields of the
  // returned voice before adding it when they need vibrato, a slower attack or another release.
  Voice v;
  v.wave = w;
  v.start = start;
  v.dur = dur;
  v.f0 = f0;
  v.f1 = f1;
  v.vol = vol;
  v.release = dur * 0.8;
  return v;
}

// release_part is the share of the length spent fading: at 0.9 a 0.1 s burst begins to fade after
// 0.01 s. Recipes with several bursts render each with its own seed, as equal seeds would repeat
// the same noise.
Voice noise_burst(double start, double dur, double vol, double lowpass, double release_part = 0.9) {
  Voice v;
  v.wave = NOISE;
  v.start = start;
  v.dur = dur;
  v.vol = vol;
  v.lowpass = lowpass;
  v.release = dur * release_part;
  return v;
}

// Peak levels, full scale 1: the game adds music and effects together, so each stays well below
// full scale. A track at its loudest (about -12 dBFS) with two effects at theirs (about -10.5
// dBFS) still sums below full scale; more at once, the mixer's soft saturation takes the rest.
constexpr double MUSIC_PEAK = 0.25;
constexpr double EFFECT_PEAK = 0.3;

// Divides by the largest magnitude, so quiet sums are raised and loud ones lowered: with a largest
// value of 2 and a peak of 0.25, each sample shrinks to an eighth. Hence voice volumes matter only
// relative to each other. A silent or empty buffer is left alone, as its divisor would be zero.
void normalise(std::vector<float>& s, double peak) {
  float m = 0;
  for (float x : s) m = std::max(m, std::fabs(x));
  if (m <= 0) return;
  for (float& x : s) x = float(x / m * peak);
}

// Note 69 is 440 Hz and twelve semitones double the frequency, so 81 gives 880 Hz and 57 gives 220
// Hz.
double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

using Recipe = std::function<void(std::vector<float>&)>;

// Maps each effect name to the function that renders it. Names are matched letter for letter, so a
// key must keep the exact spelling its callers use.
std::map<std::string, Recipe> effect_recipes() {
  const int R = EFFECT_RATE;
  std::map<std::string, Recipe> m;
  // The recipes outlive this function and hold their own copies of add. That works because R is a
  // compile-time constant which add need not capture; a run-time R would be held by a reference
  // into a finished call.
  auto add = [&](std::vector<float>& o, const Voice& v, uint32_t seed = 1) { render(o, R, v, seed); };
  m["fire"] = [=](auto& o) {
    Voice v = noise_burst(0, 0.6, 0.9, 0.08, 0.7);
    v.attack = 0.08;
    add(o, v, 3);
    add(o, pluck(SAW, 0, 0.4, 180, 60, 0.25), 1);
  };
  m["arrow_shoot"] = [=](auto& o) {
    add(o, noise_burst(0, 0.15, 0.6, 0.5), 5);
    add(o, pluck(SQUARE, 0, 0.12, 1400, 500, 0.25));
  };
  m["arrow_hit"] = [=](auto& o) {
    add(o, pluck(SINE, 0, 0.16, 220, 60, 0.9));
    add(o, noise_burst(0, 0.05, 0.6, 0.6), 7);
  };
  m["mag_return"] = [=](auto& o) {
    Voice v = pluck(SINE, 0, 0.45, 300, 1300, 0.7);
    v.vibrato_hz = 18;
    v.vibrato_depth = 0.5;
    add(o, v);
    add(o, pluck(TRIANGLE, 0.2, 0.3, 1300, 1600, 0.3));
  };
  m["bad"] = [=](auto& o) {
    add(o, pluck(SQUARE, 0, 0.16, 311, 300, 0.45));
    add(o, pluck(SQUARE, 0.17, 0.22, 208, 196, 0.45));
  };
  m["select"] = [=](auto& o) { add(o, pluck(SQUARE, 0, 0.07, 988, 988, 0.5)); };
  m["recovery"] = [=](auto& o) {
    const double notes[4] = {72, 76, 79, 84};
    // A note starts every 0.08 s but lasts 0.3 s, so the notes overlap and build up into a chord.
    for (int k = 0; k < 4; ++k) add(o, pluck(SINE, 0.08 * k, 0.3, midi_hz(notes[k]), midi_hz(notes[k]), 0.5));
    Voice sh = pluck(TRIANGLE, 0.3, 0.35, midi_hz(96), midi_hz(96), 0.2);
    sh.vibrato_hz = 12;
    sh.vibrato_depth = 0.3;
    add(o, sh);
  };
  m["normal_atack"] = [=](auto& o) {
    add(o, noise_burst(0, 0.12, 0.8, 0.35), 11);
    add(o, pluck(SINE, 0.02, 0.14, 160, 70, 0.8));
  };
  m["furu"] = [=](auto& o) {
    Voice v = noise_burst(0, 0.22, 0.7, 0.15, 0.6);
    v.attack = 0.06;
    add(o, v, 13);
  };
  m["through"] = [=](auto& o) {
    Voice v = pluck(SINE, 0, 0.22, 900, 420, 0.5);
    v.attack = 0.03;
    add(o, v);
    add(o, noise_burst(0, 0.2, 0.2, 0.1), 17);
  };
  // Contrast of filters: the short burst at lowpass 0.9 keeps nearly all its brightness, while the
  // 1.3 s burst at 0.03 keeps little but its low rumble.
  m["thunder"] = [=](auto& o) {
    add(o, noise_burst(0, 0.25, 1.0, 0.9, 0.95), 19);
    Voice r = noise_burst(0.05, 1.3, 0.9, 0.03, 0.9);
    r.attack = 0.05;
    add(o, r, 23);
    add(o, pluck(SINE, 0.05, 1.0, 70, 40, 0.5));
  };
  m["drink"] = [=](auto& o) {
    for (int k = 0; k < 3; ++k) add(o, pluck(SINE, 0.14 * k, 0.11, 260, 520, 0.6));
  };
  m["coin"] = [=](auto& o) {
    add(o, pluck(SQUARE, 0, 0.08, 988, 988, 0.35));
    add(o, pluck(SQUARE, 0.08, 0.3, 1319, 1319, 0.35));
  };
  m["equip_arrow"] = [=](auto& o) {
    add(o, noise_burst(0, 0.04, 0.7, 0.7), 29);
    add(o, noise_burst(0.08, 0.05, 0.7, 0.5), 31);
    add(o, pluck(SQUARE, 0.08, 0.05, 600, 600, 0.2));
  };
  m["explosion"] = [=](auto& o) {
    add(o, noise_burst(0, 1.1, 1.0, 0.12, 0.95), 37);
    add(o, pluck(SINE, 0, 0.8, 90, 30, 0.9));
    add(o, noise_burst(0, 0.1, 0.8, 0.9), 41);
  };
  m["warp"] = [=](auto& o) {
    Voice v = pluck(SINE, 0, 0.7, 200, 2000, 0.6);
    v.vibrato_hz = 14;
    v.vibrato_depth = 1.0;
    // Replaces the 80% fade set by pluck, so the tone holds its level for 0.5 s of its 0.7 s and
    // the upper part of the glide stays audible.
    v.release = 0.2;
    add(o, v);
    Voice w = v;
    w.wave = TRIANGLE;
    w.f0 = 300;
    w.f1 = 3000;
    w.vol = 0.25;
    add(o, w);
  };
  m["colly"] = [=](auto& o) {
    add(o, noise_burst(0, 0.12, 0.9, 0.2), 43);
    add(o, pluck(SINE, 0, 0.12, 120, 80, 0.6));
  };
  m["flappy"] = [=](auto& o) {
    for (int k = 0; k < 3; ++k) add(o, noise_burst(0.11 * k, 0.09, 0.7, 0.2, 0.8), 47 + k);
  };
  m["get"] = [=](auto& o) {
    const double f[3] = {660, 880, 1320};
    for (int k = 0; k < 3; ++k) add(o, pluck(SQUARE, 0.06 * k, 0.12, f[k], f[k], 0.35));
  };
  m["eat"] = [=](auto& o) {
    for (int k = 0; k < 3; ++k) add(o, noise_burst(0.13 * k, 0.08, 0.8, 0.45, 0.7), 53 + k);
  };
  m["break"] = [=](auto& o) {
    add(o, noise_burst(0, 0.3, 0.9, 0.8), 59);
    for (int k = 0; k < 6; ++k) add(o, pluck(TRIANGLE, 0.03 + 0.05 * k, 0.2, 2000 + 450 * k, 1900 + 450 * k, 0.25));
  };
  // Both voices start at 400 Hz and drift apart, to 300 and 560 Hz, so one tone seems to split in
  // two.
  m["division"] = [=](auto& o) {
    Voice a = pluck(SINE, 0, 0.45, 400, 300, 0.5);
    a.vibrato_hz = 9;
    a.vibrato_depth = 1;
    Voice b = a;
    b.f0 = 400;
    b.f1 = 560;
    add(o, a);
    add(o, b);
  };
  // The opposite movement to the recipe above: 300 and 600 Hz meet at 440 Hz, and a higher tone
  // joins shortly before they end.
  m["composition"] = [=](auto& o) {
    add(o, pluck(SINE, 0, 0.5, 300, 440, 0.4));
    add(o, pluck(SINE, 0, 0.5, 600, 440, 0.4));
    add(o, pluck(TRIANGLE, 0.35, 0.3, 880, 880, 0.3));
  };
  m["curse"] = [=](auto& o) {
    Voice v = pluck(SAW, 0, 0.9, 220, 90, 0.5);
    v.tremolo_hz = 11;
    v.lowpass = 0.3;
    add(o, v);
    // The second voice runs slightly above the first, 233 against 220 Hz at the start, and the
    // small gap makes the pair beat roughly.
    Voice w = v;
    w.f0 = 233;
    w.f1 = 95;
    add(o, w);
  };
  m["fusyoku"] = [=](auto& o) {
    Voice v = noise_burst(0, 0.7, 0.5, 0.05);
    v.tremolo_hz = 14;
    add(o, v, 61);
    for (int k = 0; k < 5; ++k) add(o, pluck(SINE, 0.12 * k, 0.08, 150 + 40 * k, 260 + 40 * k, 0.4));
  };
  m["jobchange"] = [=](auto& o) {
    const double notes[5] = {67, 72, 76, 79, 84};
    for (int k = 0; k < 5; ++k) add(o, pluck(SQUARE, 0.09 * k, 0.35, midi_hz(notes[k]), midi_hz(notes[k]), 0.3));
    add(o, pluck(TRIANGLE, 0.45, 0.5, midi_hz(60), midi_hz(60), 0.4));
  };
  m["pui"] = [=](auto& o) { add(o, pluck(SINE, 0, 0.05, 1250, 1150, 0.6)); };
  m["levelup"] = [=](auto& o) {
    const double notes[6] = {72, 76, 79, 84, 79, 84};
    const double at[6] = {0, 0.1, 0.2, 0.3, 0.45, 0.55};
    for (int k = 0; k < 6; ++k) add(o, pluck(PULSE25, at[k], k == 5 ? 0.5 : 0.14, midi_hz(notes[k]), midi_hz(notes[k]), 0.35));
    add(o, pluck(TRIANGLE, 0.55, 0.5, midi_hz(48), midi_hz(48), 0.5));
  };
  m["skilltree"] = [=](auto& o) {
    for (int k = 0; k < 5; ++k) add(o, pluck(SINE, 0.06 * k, 0.4, midi_hz(84 + 3 * k), midi_hz(84 + 3 * k), 0.3));
  };
  m["magicpower"] = [=](auto& o) {
    Voice v = pluck(TRIANGLE, 0, 0.7, 300, 900, 0.5);
    v.vibrato_hz = 7;
    v.vibrato_depth = 0.6;
    v.attack = 0.2;
    add(o, v);
    for (int k = 0; k < 6; ++k) add(o, pluck(SINE, 0.1 * k, 0.15, 1500 + 200 * k, 1500 + 200 * k, 0.15));
  };
  m["gun"] = [=](auto& o) {
    add(o, noise_burst(0, 0.05, 1.0, 1.0, 0.6), 67);
    add(o, noise_burst(0.01, 0.25, 0.6, 0.15), 71);
    add(o, pluck(SINE, 0, 0.15, 200, 60, 0.6));
  };
  // The low-HP alarm loops: exactly 0.5 s of two tones, each a whole number of cycles.
  m["warning"] = [=](auto& o) {
    o.assign(R / 2, 0.0f);
    for (int i = 0; i < R / 2; ++i) {
      double t = double(i) / R;
      double f = i < R / 4 ? 880 : 660;  // each half fades in and out, so the loop is seamless
      double local = i < R / 4 ? t : t - 0.25;
      double s = std::sin(2 * PI * f * local) > 0 ? EFFECT_PEAK : -EFFECT_PEAK;
      // Each half rises from 0 over its first 60 samples, about 2.7 ms, and falls over its last
      // 60, so the change of tone does not click. R / 4 is 5512, so the last index, 11024, has
      // remainder 0 and the buffer also ends in silence.
      double edge = std::min({1.0, (i % (R / 4)) / 60.0, ((R / 4) - i % (R / 4)) / 60.0});
      o[i] = float(s * edge);
    }
  };
  m["shop"] = [=](auto& o) {
    add(o, noise_burst(0, 0.05, 0.6, 0.8), 73);
    add(o, pluck(SINE, 0.05, 0.5, 1568, 1568, 0.45));
    add(o, pluck(SINE, 0.12, 0.5, 2093, 2093, 0.45));
    add(o, pluck(SINE, 0.12, 0.5, 2637, 2637, 0.2));
  };
  return m;
}

}  // namespace

std::vector<float> synth_effect(const std::string& name) {
  // Built on the first call and kept for the rest of the run, so later calls only look up the
  // name.
  static const std::map<std::string, Recipe> recipes = effect_recipes();
  auto it = recipes.find(name);
  if (it == recipes.end()) return {};
  std::vector<float> s;
  it->second(s);
  // This effect is written at EFFECT_PEAK already, and a silent tail would put a gap into its
  // loop. The others get 441 samples, 20 ms, of tail.
  if (name != "warning") {
    s.resize(s.size() + EFFECT_RATE / 50, 0.0f);  // a short silent tail
    normalise(s, EFFECT_PEAK);
  }
  return s;
}

// Writes a 44-byte header and then the samples, two bytes each. Values are split by shifts, low
// byte first, so the file is little-endian on any host.
std::vector<uint8_t> encode_wav(const std::vector<float>& samples, int rate) {
  std::vector<uint8_t> v;
  auto put16 = [&](uint32_t x) { v.push_back(uint8_t(x)); v.push_back(uint8_t(x >> 8)); };
  auto put32 = [&](uint32_t x) { put16(x & 0xffff); put16(x >> 16); };
  // Byte by byte: g++ 12 warns falsely about a list inserted into the empty vector.
  auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) v.push_back(uint8_t(t[i])); };
  uint32_t data = uint32_t(samples.size() * 2);
  tag("RIFF");
  // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes. One second at
  // 22050 has 44100 bytes of data and a RIFF size of 44136.
  put32(36 + data);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(uint32_t(rate));
  put32(uint32_t(rate * 2));
  put16(2);
  put16(16);
  tag("data");
  put32(data);
  for (float s : samples) {
    // Clamping before the conversion keeps loud samples from wrapping round to the opposite sign.
    // Both directions scale by 32767, so -1 becomes -32767.
    int x = int(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
    put16(uint32_t(uint16_t(int16_t(x))));
  }
  return v;
}

// ---- music ---------------------------------------------------------------------------------

namespace {

// The settings by which one track differs from another. Chord degrees count from 0, so 0, 3, 4 in
// MAJOR are the chords on the first, fourth and fifth notes of the scale.
struct TrackStyle {
  const char* mood;
  double bpm;
  int root;                 // MIDI note of the key
  int scale[7];             // semitones of the mode
  int chords[8];            // scale degree of each bar's chord
  int bars;                 // bars per loop (a multiple of the chord pattern)
  Wave lead, bass;
  double lead_vol, pad_vol, drum_vol;
  int drums;                // 0 none, 1 soft, 2 march, 3 driving
  double note_density;      // chance of a melody note per eighth
  uint32_t seed;
};

constexpr int MAJOR[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int MINOR[7] = {0, 2, 3, 5, 7, 8, 10};
constexpr int DORIAN[7] = {0, 2, 3, 5, 7, 9, 10};
constexpr int PHRYGIAN[7] = {0, 1, 3, 5, 7, 8, 10};
constexpr int HARMONIC[7] = {0, 2, 3, 5, 7, 8, 11};
constexpr int LYDIAN[7] = {0, 2, 4, 6, 7, 9, 11};

// Tracks 0 to 11 have their own cases; any other number, 12 among them, gets the slow style
// without drums at the end.
TrackStyle style_for(int track) {
  auto make = [](const char* mood, double bpm, int root, const int* scale, std::initializer_list<int> ch, int bars,
                 Wave lead, Wave bass, double lv, double pv, double dv, int drums, double dens, uint32_t seed) {
    TrackStyle s{};
    s.mood = mood;
    s.bpm = bpm;
    s.root = root;
    std::copy(scale, scale + 7, s.scale);
    int k = 0;
    for (int c : ch) s.chords[k++] = c;
    // A short chord list is continued from four places back, so four chords simply repeat: entry 4
    // copies entry 0. The list may hold eight chords at most, the size of the array.
    for (; k < 8; ++k) s.chords[k] = s.chords[k - 4 >= 0 ? k - 4 : 0];
    s.bars = bars;
    s.lead = lead;
    s.bass = bass;
    s.lead_vol = lv;
    s.pad_vol = pv;
    s.drum_vol = dv;
    s.drums = drums;
    s.note_density = dens;
    s.seed = seed;
    return s;
  };
  switch (track) {
    case 0: return make("alarm", 168, 57, PHRYGIAN, {0, 1, 0, 1, 0, 1, 6, 4}, 8, SQUARE, SAW, 0.30, 0.10, 0.5, 3, 0.85, 101);
    case 1: return make("cavern", 96, 50, DORIAN, {0, 0, 6, 6, 5, 5, 4, 4}, 8, TRIANGLE, TRIANGLE, 0.32, 0.16, 0.25, 1, 0.45, 202);
    case 2: return make("ruins", 108, 52, MINOR, {0, 5, 2, 6, 0, 5, 3, 4}, 8, PULSE25, TRIANGLE, 0.24, 0.14, 0.3, 2, 0.55, 303);
    case 3: return make("abyss", 84, 45, PHRYGIAN, {0, 0, 1, 0, 5, 5, 1, 6}, 8, SINE, SAW, 0.34, 0.18, 0.22, 1, 0.35, 404);
    case 4: return make("shop", 124, 60, MAJOR, {0, 5, 3, 4, 0, 5, 1, 4}, 8, SQUARE, TRIANGLE, 0.26, 0.12, 0.3, 2, 0.7, 505);
    case 5: return make("title", 92, 55, LYDIAN, {0, 1, 5, 4, 0, 1, 3, 4}, 8, TRIANGLE, SINE, 0.34, 0.2, 0.18, 1, 0.5, 606);
    case 6: return make("descent", 112, 48, MINOR, {0, 6, 5, 6, 0, 6, 3, 4}, 8, PULSE25, SAW, 0.24, 0.14, 0.32, 3, 0.6, 707);
    case 7: return make("labyrinth", 100, 53, HARMONIC, {0, 3, 4, 0, 5, 3, 4, 4}, 8, SQUARE, TRIANGLE, 0.24, 0.14, 0.28, 2, 0.5, 808);
    case 8: return make("victory", 132, 60, MAJOR, {0, 3, 4, 0, 5, 3, 4, 0}, 8, SQUARE, TRIANGLE, 0.30, 0.16, 0.35, 2, 0.8, 909);
    case 9: return make("lastfloor", 76, 43, HARMONIC, {0, 5, 1, 4, 0, 5, 1, 4}, 8, SAW, SAW, 0.26, 0.2, 0.35, 2, 0.4, 1010);
    case 10: return make("interlude", 80, 57, MAJOR, {0, 3, 5, 4, 0, 3, 1, 4}, 8, SINE, TRIANGLE, 0.34, 0.18, 0.0, 0, 0.4, 1111);
    case 11: return make("catacomb", 90, 47, MINOR, {0, 3, 0, 4, 5, 3, 6, 4}, 8, TRIANGLE, SQUARE, 0.3, 0.14, 0.25, 1, 0.45, 1212);
    // Four bars reach only the first four chords; at 60 beats a minute the loop lasts 16 s.
    default: return make("requiem", 60, 45, MINOR, {0, 5, 3, 4, 0, 5, 3, 4}, 4, SINE, TRIANGLE, 0.36, 0.22, 0.0, 0, 0.3, 1313);
  }
}

int degree_note(const TrackStyle& s, int degree, int octave) {
  // Division rounded down, so that d lands in 0 to 6 for negative degrees too: degree -1 gives
  // octave -1 and d = 6, the scale's last note below the root. Degree 9 gives octave 1 and d = 2,
  // which in MAJOR on root 60 is note 76.
  int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  int d = degree - 7 * oct;
  return s.root + 12 * (octave + oct) + s.scale[d];
}

}  // namespace

// Lays pad, bass, melody and drums bar by bar into a buffer of exactly the loop's length, then
// normalises the sum. Only the melody draws from rng, so changes to the other parts leave its
// notes as they are.
std::vector<float> compose_track(int track) {
  const int R = MUSIC_RATE;
  TrackStyle s = style_for(track);
  double beat = 60.0 / s.bpm, bar = 4 * beat;
  int total = int(std::lround(s.bars * bar * R));
  std::vector<float> out(total, 0.0f);
  Lcg rng{s.seed};
  // Notes running past the end wrap to the start, so the track loops without a seam.
  auto add = [&](const Voice& v, uint32_t seed) {
    std::vector<float> tmp;
    Voice at_zero = v;
    at_zero.start = 0;
    render(tmp, R, at_zero, seed);
    size_t first = size_t(std::lround(v.start * R));
    // The voice was rendered from time 0 into its own buffer, because render would lengthen out
    // for a note that passes the end; the modulo brings those samples back to the start.
    for (size_t i = 0; i < tmp.size(); ++i) out[(first + i) % out.size()] += tmp[i];
  };
  int prev = 2;  // melody position as a scale degree above the root
  for (int b = 0; b < s.bars; ++b) {
    int chord = s.chords[b % 8];
    double t0 = b * bar;
    // Pad: the chord's three tones, held for the bar.
    for (int k = 0; k < 3; ++k) {
      Voice v;
      v.wave = SINE;
      v.start = t0;
      v.dur = bar;
      // Steps of two degrees stack thirds: chord 4 sounds degrees 4, 6 and 8, the last one an
      // octave up through degree_note.
      v.f0 = v.f1 = midi_hz(degree_note(s, chord + 2 * k, 0));
      v.vol = s.pad_vol;
      v.attack = 0.25 * beat;
      v.release = 0.4 * beat;
      v.vibrato_hz = 4.5;
      v.vibrato_depth = 0.05;
      add(v, 1);
    }
    // Bass: root on the beats, fifth on the off-beats for faster tracks.
    for (int q = 0; q < 4; ++q) {
      int deg = (s.bpm > 110 && q % 2 == 1) ? chord + 4 : chord;
      Voice v = pluck(s.bass, t0 + q * beat, beat * 0.9, midi_hz(degree_note(s, deg, -2)), midi_hz(degree_note(s, deg, -2)), 0.32);
      v.lowpass = s.bass == SAW ? 0.25 : 1.0;
      add(v, 2);
    }
    // Melody: eighth notes walking the scale, leaning on chord tones on strong beats.
    for (int e = 0; e < 8; ++e) {
      // The draw comes first, so it is used up even on strong beats, which play whatever it gives.
      // Eighths 0 and 4 pass this test always, but a two-eighth note begun on 3 skips over 4.
      if (rng.unit() > s.note_density && e % 4 != 0) continue;
      int step = rng.below(5) - 2;
      int target = prev + step;
      if (e % 4 == 0) {
        int best = chord + 7, dist = 99;
        for (int k = -1; k < 5; ++k) {
          int cand = chord + 2 * (k % 3) + 7 * (k / 3) + 7;
          // Strict comparison keeps the first of two equally near candidates, the lower one as
          // they rise with k: for chord 0 and target 8, degrees 7 and 9 are both one step away and
          // 7 wins.
          if (std::abs(cand - target) < dist) { dist = std::abs(cand - target); best = cand; }
        }
        target = best;
      }
      // Keeps the walk between degree 4 and degree 16, so the melody cannot drift out of its
      // register; prev takes the limited value, and the next step starts there.
      target = std::clamp(target, 4, 16);
      prev = target;
      // A long note is refused on the last eighth, so no melody note crosses the bar line. The
      // extra ++e below then skips the eighth it covers.
      int len = (rng.unit() < 0.3 && e < 7) ? 2 : 1;
      Voice v = pluck(s.lead, t0 + e * beat / 2, len * beat / 2 * 0.95, midi_hz(degree_note(s, target, 0)),
                      midi_hz(degree_note(s, target, 0)), s.lead_vol);
      v.attack = 0.01;
      v.release = len * beat / 2 * 0.6;
      v.lowpass = s.lead == SAW ? 0.35 : 0.7;
      add(v, 3);
      if (len == 2) ++e;
    }
    // Drums.
    if (s.drums > 0) {
      for (int e = 0; e < 8; ++e) {
        double t = t0 + e * beat / 2;
        // Style 3 kicks on all four beats, the others on the first and third. From style 2 on a
        // snare marks the second and fourth beats, and the short bright noise sounds on every
        // eighth instead of every beat.
        bool kick = (e == 0 || e == 4) || (s.drums == 3 && e % 2 == 0);
        bool snare = s.drums >= 2 && (e == 2 || e == 6);
        if (kick) add(pluck(SINE, t, 0.18, 120, 45, s.drum_vol), 4);
        // The seed changes with the bar and the eighth, so repeated hits do not carry identical
        // noise.
        if (snare) add(noise_burst(t, 0.12, s.drum_vol * 0.6, 0.5), 5 + uint32_t(b * 8 + e));
        if (s.drums != 1 || e % 2 == 0) add(noise_burst(t, 0.04, s.drum_vol * 0.25, 0.9), 7 + uint32_t(b * 8 + e));
      }
    }
  }
  normalise(out, MUSIC_PEAK);
  return out;
}

// Runs the whole Vorbis encoder over one mono buffer and returns the finished file, or no bytes at
// all if the encoder refuses the settings.
std::vector<uint8_t> encode_ogg(const std::vector<float>& samples, int rate, int serial) {
  std::vector<uint8_t> bytes;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, rate, 0.3f) != 0) {
    vorbis_info_clear(&vi);
    return bytes;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "zorva assetgen");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);  // fixed serial: identical files on every build
  ogg_page og;
  ogg_packet op, header, header_comm, header_code;
  vorbis_analysis_headerout(&vd, &vc, &header, &header_comm, &header_code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &header_comm);
  ogg_stream_packetin(&os, &header_code);
  // Flushing puts the three header packets on pages of their own, since Vorbis audio has to begin
  // on a fresh page.
  auto emit = [&](const ogg_page& p) {
    bytes.insert(bytes.end(), p.header, p.header + p.header_len);
    bytes.insert(bytes.end(), p.body, p.body + p.body_len);
  };
  while (ogg_stream_flush(&os, &og) != 0) emit(og);
  const size_t chunk = 4096;
  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    size_t n = std::min(chunk, samples.size() - pos);
    if (n == 0) {
      // Writing zero samples tells the encoder that the input has ended, so it closes the last
      // block and marks the final packet. An empty input reaches this in the first round.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, int(n));
      std::memcpy(buf[0], samples.data() + pos, n * sizeof(float));
      vorbis_analysis_wrote(&vd, int(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      // Packets are fetched through the bitrate calls, which is why vorbis_analysis gets no packet
      // to fill. One block may complete no page yet, and pages are emitted as they fill.
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (!eos && ogg_stream_pageout(&os, &og) != 0) {
          emit(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    if (n == 0 && !eos) {
      // Everything is in; flush what remains.
      while (ogg_stream_flush(&os, &og) != 0) {
        emit(og);
        if (ogg_page_eos(&og)) eos = true;
      }
      // Ends the loop even if no page carried the end mark.
      eos = true;
    }
  }
  // Torn down in reverse order of set-up: the block depends on vd and vd on vi, so vi goes last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return bytes;
}
