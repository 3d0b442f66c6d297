// Monster population tables: which monster rows may appear on each floor of each course
// (appearance_table), the members of the six themed dens (den_member_lists) and the floors
// on which each unique may hold a lair (unique_floor_ranges).
#pragma once

#include <cstdint>

enum {
  APPEARANCE_COURSES = 9,
  APPEARANCE_FLOORS = 100,
  APPEARANCE_DRAWS = 16,   // a draw takes entry random_between(0, 15)
  DEN_KINDS = 6,           // 0 power, 1 magic, 2 undead, 3 ranged, 4 thieves, 5 bad status
  DEN_MEMBERS = 30,
};

// appearance_table[course][floor][r]: a monster row; a row repeated k times has weight k/16.
// Floors without rows hold zeros (course 5 draws its rows uniformly instead).
extern const uint8_t appearance_table[APPEARANCE_COURSES][APPEARANCE_FLOORS][APPEARANCE_DRAWS];

// Rows of the themed dens; 193 means draw again.
extern const int32_t den_member_lists[DEN_KINDS][DEN_MEMBERS];

// {first floor, last floor} per course and unique (entry i is unique row 119 + i);
// {0, 0} means the unique never holds a lair in that course.
struct UniqueFloorRange {
  int32_t first;
  int32_t last;
};
static_assert(sizeof(UniqueFloorRange) == 8);

extern const UniqueFloorRange unique_floor_ranges[APPEARANCE_COURSES][32];
