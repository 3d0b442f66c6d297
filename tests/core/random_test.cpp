// The game generator must repeat the recorded runs bit for bit: checked against a reference
// Mersenne Twister written here from the published 1998 description, independently of the
// game's code, and against outputs known for seed 4357.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/random.h"
#include "data/monster_table.h"
#include "dungeon/monster_behaviours.h"
#include "dungeon/units.h"

namespace {

// Reference: the 1998 seeding (two 69069 steps per word) and a twist written with modular
// indices rather than the split loops of the game's version.
std::vector<uint32_t> reference_outputs(uint32_t seed, int count) {
  uint32_t state[624];
  uint32_t x = seed;
  for (uint32_t& word : state) {
    uint32_t high = x & 0xffff0000u;
    x = x * 69069u + 1u;
    uint32_t low = x >> 16;
    x = x * 69069u + 1u;
    word = high | low;
  }
  std::vector<uint32_t> out;
  int index = 624;
  while (static_cast<int>(out.size()) < count) {
    if (index == 624) {
      for (int k = 0; k < 624; ++k) {
        uint32_t y = (state[k] & 0x80000000u) | (state[(k + 1) % 624] & 0x7fffffffu);
        state[k] = state[(k + 397) % 624] ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
      }
      index = 0;
    }
    uint32_t y = state[index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    out.push_back(y);
  }
  return out;
}

int reference_up_to(uint32_t u, int n) {
  return static_cast<int>((static_cast<uint64_t>(u) * (static_cast<uint64_t>(n) + 1u)) >> 32);
}

}  // namespace

TEST(GameGenerator, Seed4357GivesTheKnownFirstOutputs) {
  SeedRandom(4357);
  EXPECT_EQ(random_next(), 2867219139u);
  EXPECT_EQ(random_next(), 1585203162u);
  EXPECT_EQ(random_next(), 3113124129u);
  std::vector<uint32_t> ref = reference_outputs(4357u, 3);
  EXPECT_EQ(ref[0], 2867219139u);  // the reference agrees with the published values
}

TEST(GameGenerator, FollowsTheReferenceAcrossSeedsAndTwists) {
  // Seeds as the game uses them: replay seeds 0..32767, calendar times, and a negative
  // int that wraps to a large unsigned seed. 1500 outputs cross two twists.
  const int32_t seeds[] = {0, 1, 4357, 32767, 946684800, -1, INT_MIN};
  for (int32_t seed : seeds) {
    SCOPED_TRACE(seed);
    std::vector<uint32_t> ref = reference_outputs(static_cast<uint32_t>(seed), 1500);
    SeedRandom(seed);
    for (size_t i = 0; i < ref.size(); ++i) {
      ASSERT_EQ(random_next(), ref[i]) << "output " << i;
    }
  }
}

TEST(GameGenerator, ReseedingRestartsTheSequence) {
  SeedRandom(77);
  uint32_t first = random_next();
  for (int i = 0; i < 700; ++i) random_next();
  SeedRandom(77);
  EXPECT_EQ(random_next(), first);
}

TEST(GameGenerator, RandomUpToTakesTheHighWordOfTheProduct) {
  // For seed 4357 the first output 2867219139 maps to 2 out of 0..2, where a remainder
  // would give 0; the table also covers the extremes 0 and INT_MAX.
  const int ranges[] = {0, 1, 2, 5, 99, 32767, 1000000, INT_MAX};
  for (int n : ranges) {
    SCOPED_TRACE(n);
    std::vector<uint32_t> ref = reference_outputs(4357u, 200);
    SeedRandom(4357);
    for (uint32_t u : ref) {
      int got = RandomUpTo(n);
      ASSERT_EQ(got, reference_up_to(u, n));
      ASSERT_GE(got, 0);
      ASSERT_LE(got, n);
    }
  }
  SeedRandom(4357);
  EXPECT_EQ(RandomUpTo(2), 2);
  EXPECT_EQ(RandomUpTo(0), 0);
}

TEST(GameGenerator, RandomBetweenUsesOneOutputPerCallEvenForOneValue) {
  std::vector<uint32_t> ref = reference_outputs(12345u, 4);
  SeedRandom(12345);
  EXPECT_EQ(random_between(5, 5), 5);
  EXPECT_EQ(random_between(-3, 3), -3 + reference_up_to(ref[1], 6));
  EXPECT_EQ(random_between(10, 19), 10 + reference_up_to(ref[2], 9));
  EXPECT_EQ(random_next(), ref[3]);
}

TEST(GameGenerator, PercentTestsDrawOnceAndCompareTheScaledSum) {
  const uint32_t seed = 2024u;
  std::vector<uint32_t> ref = reference_outputs(seed, 400);
  SeedRandom(static_cast<int32_t>(seed));
  int true_count = 0;
  for (int i = 0; i < 400; i += 4) {
    // (30 + 20) * 0.5 = 25: true exactly for draws 0..24.
    int r = reference_up_to(ref[i], 99);
    bool scaled = percent_chance_scaled(30, 20, 0.5);
    EXPECT_EQ(scaled, r <= 24) << "draw " << r;
    true_count += scaled;
    EXPECT_FALSE(percent_chance(0));
    EXPECT_TRUE(percent_chance(100));
    EXPECT_EQ(percent_chance(37), reference_up_to(ref[i + 3], 99) < 37);
  }
  EXPECT_GT(true_count, 0);
  EXPECT_LT(true_count, 100);
}

TEST(GameGenerator, MonsterSkillRollDrawsForMonstersOnly) {
  MonsterRow row = {};
  MonsterData data = {};
  data.row = &row;
  Unit monster = {};
  monster.kind = UNIT_MONSTER;
  monster.monster = &data;
  Unit player = {};
  player.kind = UNIT_PLAYER;

  std::vector<uint32_t> ref = reference_outputs(99u, 40);
  SeedRandom(99);
  EXPECT_FALSE(monster_skill_roll(&player));  // draws nothing
  row.special_rate = 0;
  EXPECT_FALSE(monster_skill_roll(&monster));
  row.special_rate = 100;
  EXPECT_TRUE(monster_skill_roll(&monster));
  row.special_rate = 40;
  for (int i = 2; i < 38; ++i) {
    EXPECT_EQ(monster_skill_roll(&monster), reference_up_to(ref[i], 99) < 40) << i;
  }
  EXPECT_FALSE(monster_skill_roll(&player));
  EXPECT_EQ(random_next(), ref[38]);
}

TEST(CosmeticGenerator, StaysWithinItsBoundsIncludingReversedOnes) {
  cosmetic_seed(5);
  bool saw_low = false, saw_high = false;
  for (int i = 0; i < 20000; ++i) {
    int v = cosmetic_random_between(-2, 2);
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 2);
    saw_low |= v == -2;
    saw_high |= v == 2;
    // Reversed bounds as a spark burst passes them: -1000 + (rand mod 999).
    int reversed = cosmetic_random_between(-1000, -2000);
    ASSERT_GE(reversed, -1000);
    ASSERT_LE(reversed, -2);
    ASSERT_EQ(cosmetic_random_between(7, 7), 7);
  }
  EXPECT_TRUE(saw_low && saw_high);
  EXPECT_EQ(cosmetic_random_between(4, 3), 4);  // an empty range does not divide by zero
}

TEST(Directions, KeypadDeltasOctantsAndRoundTrip) {
  struct Row { int d, dx, dy, octant; };
  const Row rows[] = {
      {1, -1, 1, 3}, {2, 0, 1, 2},  {3, 1, 1, 1},   {4, -1, 0, 4}, {5, 0, 0, 0},
      {6, 1, 0, 0},  {7, -1, -1, -3}, {8, 0, -1, -2}, {9, 1, -1, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.d);
    int dx = 99, dy = 99;
    dir_to_delta(row.d, &dx, &dy);
    EXPECT_EQ(dx, row.dx);
    EXPECT_EQ(dy, row.dy);
    EXPECT_EQ(delta_to_dir(dx, dy), row.d);
    EXPECT_EQ(dir_to_octant(row.d), row.octant);
  }
}

TEST(FullWidthDigit, GivesTheShiftJisDigitOfTheLastDecimalPlace) {
  EXPECT_STREQ(fullwidth_digit(7), "７");
  EXPECT_STREQ(fullwidth_digit(42), "２");
  EXPECT_STREQ(fullwidth_digit(0), "０");
  EXPECT_STREQ(fullwidth_digit(1999), "９");
  EXPECT_EQ(std::strlen(fullwidth_digit(5)), 2u);
}

// Skipping rounds draws exactly what the plain loop draws, across block refills, for sparse
// and dense masks and runs of any length: the generator ends at the same place.
TEST(GameGenerator, SkippingRoundsDrawsWhatTheLoopDraws) {
  // Sparse and dense accepted sets, single and split runs of indices, every index accepted;
  // started at block edges and at the edges of the 64-draw steps the skip works in.
  const struct {
    uint32_t accept, range;
    int rounds;
  } cases[] = {{0x001, 12, 1},   {0x001, 12, 1001}, {0x800, 12, 3000}, {0xFFF, 12, 700},
               {0x5A5, 12, 999}, {0x7FE, 12, 2000}, {0x3, 4, 5000},    {0x1, 1, 400},
               {0x80000000u, 32, 90}, {0xFFFFFFFFu, 32, 333}, {0x0F0F0F0Fu, 32, 1234}, {0x2, 3, 1}};
  for (const auto& c : cases) {
    for (int32_t seed : {1, 4357, 77777}) {
      for (int offset : {0, 1, 63, 64, 65, 539, 600, 620, 623}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.accept << std::dec << " " << c.rounds << " " << seed << " "
                                        << offset);
        auto start = [seed, offset] {
          SeedRandom(seed);
          for (int i = 0; i < offset; ++i) random_next();
        };
        start();
        for (int r = 0; r < c.rounds; ++r) {
          while (!(c.accept >> RandomUpTo(static_cast<int>(c.range) - 1) & 1u)) {
          }
          random_next();
        }
        int loop_index = 0, skip_index = 0;
        random_state_words(&loop_index);
        const uint32_t after_loop = random_next();
        start();
        random_skip_rounds(c.accept, c.range, c.rounds);
        random_state_words(&skip_index);
        EXPECT_EQ(skip_index, loop_index);
        EXPECT_EQ(random_next(), after_loop);
      }
    }
  }
}
