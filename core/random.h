// Random numbers and small shared helpers: the game generator (MT19937 with the 1998
// seeding, the one every rule draws from and replays reproduce), the cosmetic generator for
// visuals, percent tests, numeric-keypad directions and the full-width digit.
#pragma once

#include <cstddef>
#include <cstdint>

// The game generator. Unseeded it runs as if seeded with 4357.
int SeedRandom(int32_t seed);
// The generator makes its outputs 624 at a time; random_next reads them inline, because floor
// generation alone draws hundreds of thousands of numbers and a call per draw would cost more
// than the draw.
namespace mt19937 {
constexpr int WORDS = 624;
extern uint32_t outputs[WORDS];  // the tempered outputs of the current state words
extern int index;                // the next output to read; WORDS + 1: never seeded
void refill();                   // seeds a generator that never was, then makes the next block
}  // namespace mt19937
inline uint32_t random_next() {  // the next raw 32-bit output
  if (mt19937::index >= mt19937::WORDS) mt19937::refill();
  return mt19937::outputs[mt19937::index++];
}
int RandomUpTo(int n);            // 0..n: the high 32 bits of u * (n + 1)
// Draws what `rounds` rounds of this loop draw, without its branches: each round draws indices
// RandomUpTo(range - 1) until one has its bit set in `accept`, then one more number. Some bit
// of `accept` below `range` must be set.
void random_skip_rounds(uint32_t accept, uint32_t range, int rounds);
// The generator's 624 state words and its position (for state hashes in tests and tools).
const uint32_t* random_state_words(int* index);
// The whole generator, to take back draws that turned out not to happen (a save that failed).
struct RandomState {
  uint32_t words[mt19937::WORDS];
  uint32_t outputs[mt19937::WORDS];
  int index;
};
void random_state_save(RandomState* state);
void random_state_restore(const RandomState* state);

// Draws exactly one output, also when a = b. Every draw must be its own statement.
int random_between(int a, int b);
// From the runtime's rand: visuals only, never anything that affects play. Reversed bounds
// follow C's remainder: (-1000, -2000) gives -1000..-2.
int cosmetic_random_between(int a, int b);
void cosmetic_seed(uint32_t seed);

bool percent_chance_scaled(int a, int b, double factor);  // always draws once
bool percent_chance(int p);

// Numeric-keypad directions: 1 down-left ... 5 none ... 9 up-right; screen y grows down.
void dir_to_delta(int d, int* dx, int* dy);
int delta_to_dir(int dx, int dy);
int dir_to_octant(int d);  // 45-degree steps clockwise from right: 6 -> 0, 3 -> 1, 8 -> -2

// "０" .. "９" for n mod 10, in a static buffer that the next call overwrites.
const char* fullwidth_digit(int n);
// Appends value (not negative) as `digits` full-width digits with leading zeros, within size.
void append_fullwidth(char* text, size_t size, int32_t value, int digits);
