// The game generator, the cosmetic generator and the small shared helpers.
#include "core/random.h"

#include <cstdlib>
#include <cstring>

#include "data/monster_table.h"
#include "dungeon/units.h"

// ---- MT19937 --------------------------------------------------------------------------------
// The 1998 Mersenne Twister with its own seeding (not the one of std::mt19937): every
// recorded run depends on this exact sequence.

namespace mt19937 {
uint32_t outputs[WORDS];
int index = WORDS + 1;
}  // namespace mt19937

namespace {
constexpr int MT_N = mt19937::WORDS;
constexpr int MT_M = 397;
constexpr uint32_t MT_MATRIX_A = 0x9908b0dfu;
constexpr uint32_t MT_UPPER_MASK = 0x80000000u;
constexpr uint32_t MT_LOWER_MASK = 0x7fffffffu;

uint32_t mt[MT_N];
int& mt_index = mt19937::index;

void mt_seed(uint32_t x) {
  for (int i = 0; i < MT_N; ++i) {
    mt[i] = x & 0xffff0000u;
    x = 69069u * x + 1u;
    mt[i] |= (x & 0xffff0000u) >> 16;
    x = 69069u * x + 1u;
  }
  mt_index = MT_N;
}

// The matrix term of the twist as a mask rather than a table lookup, so that the loops can
// become vector code.
inline uint32_t mt_mix(uint32_t upper, uint32_t lower, uint32_t far) {
  const uint32_t y = (upper & MT_UPPER_MASK) | (lower & MT_LOWER_MASK);
  return far ^ (y >> 1) ^ ((0u - (y & 1u)) & MT_MATRIX_A);
}

// The next 624 state words, and their tempered outputs.
void mt_twist() {
  int k = 0;
  for (; k < MT_N - MT_M; ++k) mt[k] = mt_mix(mt[k], mt[k + 1], mt[k + MT_M]);
  for (; k < MT_N - 1; ++k) mt[k] = mt_mix(mt[k], mt[k + 1], mt[k + (MT_M - MT_N)]);
  mt[MT_N - 1] = mt_mix(mt[MT_N - 1], mt[0], mt[MT_M - 1]);
  for (int i = 0; i < MT_N; ++i) {
    uint32_t y = mt[i];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    mt19937::outputs[i] = y;
  }
  mt_index = 0;
}
}  // namespace

void mt19937::refill() {
  if (index == WORDS + 1) mt_seed(4357u);
  mt_twist();
}

int SeedRandom(int32_t seed) {
  mt_seed(static_cast<uint32_t>(seed));
  return 0;
}

const uint32_t* random_state_words(int* index) {
  *index = mt_index;
  return mt;
}

void random_skip_rounds(uint32_t accept, uint32_t range, int rounds) {
  // Seeking (1) or waiting for the round's extra draw (0); the outcome of each draw only moves
  // these two counters, so the loop has no branch that depends on a drawn value.
  uint32_t seeking = 1;
  int at = mt_index;
  while (rounds > 0) {
    if (at >= MT_N) {
      mt_index = at;
      mt19937::refill();
      at = mt_index;
    }
    const uint32_t draw = static_cast<uint32_t>((uint64_t{mt19937::outputs[at++]} * range) >> 32);
    const uint32_t hit = accept >> draw & 1u;
    rounds -= static_cast<int>(seeking ^ 1u);
    seeking = (seeking & hit) ^ 1u;
  }
  mt_index = at;
}

int RandomUpTo(int n) {
  uint64_t range = static_cast<uint64_t>(static_cast<uint32_t>(n)) + 1u;
  return static_cast<int>((static_cast<uint64_t>(random_next()) * range) >> 32);
}

int random_between(int a, int b) { return a + RandomUpTo(b - a); }

// ---- cosmetic generator ---------------------------------------------------------------------

void cosmetic_seed(uint32_t seed) { std::srand(seed); }

int cosmetic_random_between(int a, int b) {
  int span = b - a + 1;
  if (span == 0) return a;  // b = a - 1 would divide by zero
  return a + std::rand() % span;
}

// ---- percent tests --------------------------------------------------------------------------

bool percent_chance_scaled(int a, int b, double factor) {
  int r = random_between(0, 99);
  return static_cast<double>(a + b) * factor > static_cast<double>(r);
}

bool percent_chance(int p) { return percent_chance_scaled(p, 0, 1.0); }

bool monster_skill_roll(const Unit* unit) {
  if (unit->kind == UNIT_PLAYER) return false;  // no draw for the player
  return percent_chance(unit->monster->row->special_rate);
}

// ---- directions -----------------------------------------------------------------------------

void dir_to_delta(int d, int* dx, int* dy) {
  *dx = (d - 1) % 3 - 1;
  *dy = 1 - (d - 1) / 3;
}

int delta_to_dir(int dx, int dy) { return dx - 3 * dy + 5; }

int dir_to_octant(int d) {
  static const int octant[10] = {0, 3, 2, 1, 4, 0, 0, -3, -2, -1};
  if (d < 1 || d > 9) return 0;
  return octant[d];
}

// ---- text -----------------------------------------------------------------------------------

const char* fullwidth_digit(int n) {
  static char buffer[3];
  buffer[0] = static_cast<char>(0x82);
  buffer[1] = static_cast<char>(0x4F + n % 10);
  buffer[2] = '\0';
  return buffer;
}

void append_fullwidth(char* text, size_t size, int32_t value, int digits) {
  int32_t place = 1;
  for (int k = 1; k < digits; ++k) place *= 10;
  for (; place >= 1; place /= 10)
    std::strncat(text, fullwidth_digit(static_cast<int>(value / place % 10)), size - std::strlen(text) - 1);
}
