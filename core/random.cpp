// The game generator, the cosmetic generator and the small shared helpers.
#include "core/random.h"

#include <bit>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cstdlib>
#include <cstring>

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

// The next 624 state words, and their tempered outputs. Both loops are vector code; where the
// processor has AVX2 a second build of them runs eight words at a time. The arithmetic is the
// same 32-bit integer work either way, so every machine draws the same numbers.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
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

void random_state_save(RandomState* state) {
  std::memcpy(state->words, mt, sizeof mt);
  std::memcpy(state->outputs, mt19937::outputs, sizeof mt19937::outputs);
  state->index = mt_index;
}

void random_state_restore(const RandomState* state) {
  std::memcpy(mt, state->words, sizeof mt);
  std::memcpy(mt19937::outputs, state->outputs, sizeof mt19937::outputs);
  mt_index = state->index;
}

namespace {

// The draws that hit, as ranges of raw outputs: RandomUpTo(range - 1) gives k exactly for the
// outputs from ceil(k * 2^32 / range) up to the next such bound, so each run of accepted
// indices is one range of outputs, kept as its first output and its width less one.
struct HitRanges {
  int count = 0;
  uint32_t first[16], width[16];
};

HitRanges hit_ranges(uint32_t accept, uint32_t range) {
  auto bound = [range](uint32_t k) { return ((uint64_t{k} << 32) + range - 1) / range; };
  HitRanges r;
  for (uint32_t k = 0; k < range;) {
    if (!(accept >> k & 1u)) {
      ++k;
      continue;
    }
    uint32_t end = k;
    while (end < range && (accept >> end & 1u)) ++end;
    r.first[r.count] = static_cast<uint32_t>(bound(k));
    r.width[r.count] = static_cast<uint32_t>(bound(end) - bound(k) - 1);
    ++r.count;
    k = end;
  }
  return r;
}

// Bit j set, for j from `j` below n: output j lies in one of the ranges (added to `hits`).
uint64_t hit_bits_scalar(const uint32_t* out, int j, int n, const HitRanges& r, uint64_t hits) {
  for (; j < n; ++j)
    for (int i = 0; i < r.count; ++i)
      if (out[j] - r.first[i] <= r.width[i]) hits |= uint64_t{1} << j;
  return hits;
}

// Bit j set: output j of the n (at most 64) from `out` lies in one of the ranges. Unsigned
// x - first <= width, four outputs at a time; SSE2 compares signed, so both sides are moved by
// 2^31: x - (first ^ 2^31) against width ^ 2^31.
uint64_t hit_bits(const uint32_t* out, int n, const HitRanges& r) {
  uint64_t hits = 0;
  int j = 0;
#ifdef __SSE2__
  __m128i first[16], width[16];
  for (int i = 0; i < r.count; ++i) {
    first[i] = _mm_set1_epi32(static_cast<int>(r.first[i] ^ 0x80000000u));
    width[i] = _mm_set1_epi32(static_cast<int>(r.width[i] ^ 0x80000000u));
  }
  for (; j + 4 <= n; j += 4) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + j));
    __m128i miss = _mm_set1_epi32(-1);
    for (int i = 0; i < r.count; ++i)
      miss = _mm_and_si128(miss, _mm_cmpgt_epi32(_mm_sub_epi32(x, first[i]), width[i]));
    const int four = ~_mm_movemask_ps(_mm_castsi128_ps(miss)) & 0xF;
    hits |= static_cast<uint64_t>(four) << j;
  }
#endif
  return hit_bits_scalar(out, j, n, r, hits);
}

// A round ends at the draw that follows a hit drawn while seeking; that draw is consumed
// whatever it is. Given the hits of up to 64 consecutive draws (bit j: draw j hits) and whether
// draw 0 already ends a round begun before, the round ends are found for all 64 draws at once:
// in a run of hits that starts while seeking, every other draw from the run's second one on
// (and the draw just after the run, when its turn comes) ends a round. Which draws those are
// depends only on whether the run starts at an even or an odd position; adding the run's first
// bit to the run clears the runs that start at odd positions and leaves the even ones.
constexpr uint64_t EVEN_BITS = 0x5555555555555555u;

// Bit j set: draw j ends a round. Whether the draw after the 64th does is `*next_ends`.
uint64_t round_ends(uint64_t hits, bool first_ends, bool* next_ends) {
  if (first_ends) hits &= ~uint64_t{1};  // draw 0 is the extra draw: its hit seeks nothing
  const uint64_t starts = hits & ~(hits << 1);
  const uint64_t even_runs = hits & (hits + (starts & ~EVEN_BITS));
  const uint64_t odd_runs = hits & ~even_runs;
  const uint64_t ends = ((even_runs << 1) & ~EVEN_BITS) | ((odd_runs << 1) & EVEN_BITS) |
                        static_cast<uint64_t>(first_ends);
  *next_ends = (hits >> 63 & ~(ends >> 63)) != 0;
  return ends;
}

}  // namespace

void random_skip_rounds(uint32_t accept, uint32_t range, int rounds) {
  const HitRanges ranges = hit_ranges(accept, range);
  int at = mt_index;
  bool first_ends = false;
  while (rounds > 0) {
    if (at >= MT_N) {
      mt_index = at;
      mt19937::refill();
      at = mt_index;
    }
    const int n = MT_N - at < 64 ? MT_N - at : 64;
    bool next_ends = false;
    uint64_t ends = round_ends(hit_bits(mt19937::outputs + at, n, ranges), first_ends, &next_ends);
    if (n < 64) {
      // The draw after the last one here is bit n; nothing past it was drawn.
      next_ends = (ends >> n & 1u) != 0;
      ends &= (uint64_t{1} << n) - 1;
    }
    const int count = std::popcount(ends);
    if (count >= rounds) {
      for (int k = 1; k < rounds; ++k) ends &= ends - 1;
      at += std::countr_zero(ends) + 1;
      break;
    }
    rounds -= count;
    at += n;
    first_ends = next_ends;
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
