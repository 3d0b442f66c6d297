// appearance_table, den_member_lists and unique_floor_ranges: the fixed rows and lists, the
// floors each course fills, the rows they name, and the difficulty curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <set>
#include <vector>

#include "data/appearance_table.h"
#include "data/monster_table.h"

namespace {

std::vector<int> floor_rows(int course, int floor) {
  const uint8_t* e = appearance_table[course][floor];
  return std::vector<int>(e, e + APPEARANCE_DRAWS);
}

// The last floor with rows for each course (course 5 draws uniformly and has none).
const int kLastFloor[APPEARANCE_COURSES] = {50, 50, 50, 50, 20, 0, 50, 50, 40};

// Mean experience of a floor's draws: a measure of how hard the floor's monsters are.
double floor_strength(int course, int first, int last) {
  double sum = 0;
  int n = 0;
  for (int f = first; f <= last; ++f)
    for (int row : floor_rows(course, f)) sum += monster_table[row].exp, ++n;
  return sum / n;
}

class AppearanceTable : public ::testing::Test {};

TEST_F(AppearanceTable, FixedFloors) {
  EXPECT_EQ(floor_rows(0, 1), (std::vector<int>{20, 20, 92, 92, 92, 20, 20, 20, 37, 37, 37, 20, 20, 20, 37, 37}));
  EXPECT_EQ(floor_rows(0, 10), (std::vector<int>{98, 98, 11, 11, 8, 8, 8, 1, 1, 1, 63, 63, 80, 80, 83, 83}));
  EXPECT_EQ(floor_rows(8, 10), (std::vector<int>{57, 57, 57, 57, 57, 57, 57, 57, 58, 58, 58, 58, 58, 59, 59, 192}));
}

TEST_F(AppearanceTable, EachCourseFillsItsFloorsWithDrawableRows) {
  for (int c = 0; c < APPEARANCE_COURSES; ++c) {
    for (int f = 0; f < APPEARANCE_FLOORS; ++f) {
      SCOPED_TRACE(testing::Message() << "course " << c << " floor " << f);
      const bool has_rows = f >= 1 && f <= kLastFloor[c];
      for (int row : floor_rows(c, f)) {
        if (!has_rows) {
          EXPECT_EQ(row, 0);
          continue;
        }
        // Ordinary kinds and the copies of uniques; never the doll, the summoned or fixed
        // kinds, the uniques themselves or "none".
        EXPECT_TRUE((row >= 1 && row <= 115) || (row >= MONSTER_FIRST_COPY && row < MONSTER_ROWS)) << row;
      }
    }
  }
}

TEST_F(AppearanceTable, EveryOrdinaryKindAppearsSomewhere) {
  std::set<int> seen;
  for (int c = 0; c < APPEARANCE_COURSES; ++c)
    for (int f = 1; f <= kLastFloor[c]; ++f)
      for (int row : floor_rows(c, f)) seen.insert(row);
  for (int row = 1; row <= 115; ++row) EXPECT_EQ(seen.count(row), 1u) << row;
}

TEST_F(AppearanceTable, FloorsGetHarderAndHarderCoursesSooner) {
  for (int c = 0; c < APPEARANCE_COURSES; ++c) {
    const int last = kLastFloor[c];
    if (last == 0) continue;
    const int band = last / 5;
    double previous = 0;
    for (int first = 1; first + band - 1 <= last; first += band) {
      const double s = floor_strength(c, first, first + band - 1);
      EXPECT_GT(s, previous) << "course " << c << " floors " << first << ".." << first + band - 1;
      previous = s;
    }
  }
  // The same stretch of floors is harder in the harder courses.
  EXPECT_LT(floor_strength(0, 11, 20), floor_strength(1, 11, 20));
  EXPECT_LT(floor_strength(1, 11, 20), floor_strength(2, 11, 20));
  EXPECT_LT(floor_strength(2, 11, 20), floor_strength(3, 11, 20));
  EXPECT_LT(floor_strength(3, 11, 20), floor_strength(4, 11, 20));
  EXPECT_LT(floor_strength(0, 21, 30), floor_strength(8, 21, 30));
}

// Floors 2..9 lead up to the tenth: on average each is no easier than the one before it, and
// none holds a species stronger (by database entry) than the tenth floor's strongest.
TEST_F(AppearanceTable, TheFirstTenFloorsClimbSteadily) {
  for (int c = 0; c < APPEARANCE_COURSES; ++c) {
    if (kLastFloor[c] == 0) continue;
    auto entries = [c](int f) {
      std::vector<int> e;
      for (int row : floor_rows(c, f)) e.push_back(monster_table[row].entry);
      return e;
    };
    const std::vector<int> tenth = entries(10);
    const int strongest = *std::max_element(tenth.begin(), tenth.end());
    double previous_mean = 0;
    for (int f = 1; f <= 9; ++f) {
      SCOPED_TRACE(testing::Message() << "course " << c << " floor " << f);
      const std::vector<int> e = entries(f);
      EXPECT_LE(*std::max_element(e.begin(), e.end()), strongest);
      const double mean = std::accumulate(e.begin(), e.end(), 0.0) / static_cast<double>(e.size());
      EXPECT_GE(mean, previous_mean);
      previous_mean = mean;
    }
  }
}

TEST(DenMemberLists, Members) {
  const std::vector<int> den0(den_member_lists[0], den_member_lists[0] + DEN_MEMBERS);
  EXPECT_EQ(den0, (std::vector<int>{24, 25, 26, 27, 28, 29, 30, 51, 52, 53, 66, 67, 68, 69, 70,
                                    71, 72, 73, 92, 93, 94, 98, 104, 105, 106, 110, 111, 112, 193, 193}));
  const std::vector<int> den5(den_member_lists[5], den_member_lists[5] + DEN_MEMBERS);
  EXPECT_EQ(den5, (std::vector<int>{31, 32, 33, 54, 55, 56, 60, 61, 62, 63, 64, 65, 83, 84, 85,
                                    95, 96, 97, 99, 193, 42, 43, 44, 193, 193, 193, 193, 193, 193, 193}));
  struct Case {
    int den, members, first, last_member;
  };
  // Magic, undead, ranged and thieves: how many real members, the first and the last one.
  const Case cases[] = {{1, 25, 11, 115}, {2, 15, 5, 91}, {3, 15, 37, 10}, {4, 10, 21, 20}};
  for (const Case& c : cases) {
    std::vector<int> members;
    for (int m : den_member_lists[c.den])
      if (m != MONSTER_NONE) members.push_back(m);
    EXPECT_EQ(static_cast<int>(members.size()), c.members) << c.den;
    EXPECT_EQ(members.front(), c.first) << c.den;
    EXPECT_EQ(members.back(), c.last_member) << c.den;
  }
  for (const auto& den : den_member_lists)
    for (int m : den) EXPECT_TRUE((m >= 1 && m <= 115) || m == MONSTER_NONE) << m;
}

TEST(UniqueFloorRanges, CoursesAndSelectedEntries) {
  auto same_course = [](int a, int b) {
    return std::memcmp(unique_floor_ranges[a], unique_floor_ranges[b], sizeof unique_floor_ranges[a]) == 0;
  };
  EXPECT_TRUE(same_course(1, 0));
  EXPECT_TRUE(same_course(6, 2));
  EXPECT_TRUE(same_course(7, 3));
  EXPECT_FALSE(same_course(3, 2));

  struct Case {
    int course, entry, first, last;
  };
  const Case cases[] = {
      {0, 0, 7, 13},   {0, 5, 0, 0},    {0, 31, 7, 22},  {2, 0, 4, 10},   {2, 10, 65, 80},
      {2, 31, 4, 15},  {3, 10, 49, 50}, {3, 11, 42, 50}, {3, 21, 40, 50}, {3, 24, 43, 50},
      {3, 26, 45, 50}, {3, 29, 1, 8},   {3, 28, 6, 15},  {4, 0, 1, 3},    {4, 10, 30, 30},
      {4, 31, 1, 3},   {5, 0, 0, 3},    {5, 10, 0, 0},   {5, 31, 0, 3},   {8, 0, 3, 8},
      {8, 10, 38, 40}, {8, 31, 3, 15},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unique_floor_ranges[c.course][c.entry].first, c.first) << c.course << "/" << c.entry;
    EXPECT_EQ(unique_floor_ranges[c.course][c.entry].last, c.last) << c.course << "/" << c.entry;
  }
  for (const auto& course : unique_floor_ranges)
    for (const UniqueFloorRange& r : course) EXPECT_LE(r.first, r.last);
}

}  // namespace
