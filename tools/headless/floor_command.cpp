// zorva-headless floor --seed S [--course C] [--floor F] [--bare]: builds one random floor from a
// seed, places a new player and the floor's stairs, items and traps (unless --bare), and prints
// the floor as text.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/random.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/run_values.h"
#include "dungeon/shop.h"
#include "dungeon/units.h"

namespace {

// Writes to out only on success, so a rejected value leaves the caller's default in place.
bool parse_int(const char* text, long lo, long hi, int* out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  // Empty text needs its own test: strtol stops at once on the terminator and would pass it as 0.
  // Trailing characters fail too, as "12x" stops at the x.
  if (*text == '\0' || *end != '\0' || v < lo || v > hi) return false;
  *out = (int)v;
  return true;
}

}  // namespace

int floor_command(int argc, char** argv) {
  int seed = -1, course_value = 0, floor_value = 1;
  bool bare = false;
  for (int i = 0; i < argc; i++) {
    bool has_value = i + 1 < argc;
    // An option given last, without its value, matches none of these branches and ends in the
    // usage error, 2.
    if (std::strcmp(argv[i], "--seed") == 0 && has_value) {
      if (!parse_int(argv[++i], -2147483647L - 1, 2147483647L, &seed)) return 2;
    } else if (std::strcmp(argv[i], "--course") == 0 && has_value) {
      if (!parse_int(argv[++i], 0, 8, &course_value)) return 2;
    } else if (std::strcmp(argv[i], "--floor") == 0 && has_value) {
      if (!parse_int(argv[++i], 1, 99, &floor_value)) return 2;
    } else if (std::strcmp(argv[i], "--bare") == 0) {
      bare = true;
    } else {
      return 2;
    }
  }
  course = course_value;
  floor_number = floor_value;
  std::memset(&shop_state, 0, sizeof shop_state);
  unit_lists_create();
  floor_object_lists_create();
  if (!bare) {
    player_unit = player_create();
    player_new_game_setup();
    unit_list_add(player_unit);
  }
  // Seeded after the player's setup, so random numbers drawn there cannot shift the floor:
  // generation starts from the same random state with or without --bare.
  SeedRandom(seed);
  generate_random_floor();
  if (!bare) {
    // The warp needs the finished map, and it comes before the items in the seed's random
    // sequence.
    unit_random_warp(player_unit);
    place_floor_items();
  }
  std::fputs(floor_to_text().c_str(), stdout);
  int items = 0, traps = 0;
  // Whatever is not a trap counts as an item.
  for (int i = 0; i < floor_objects->count; i++) {
    const FloorObject* object = static_cast<const FloorObject*>(floor_objects->items[i]);
    if (object->class_ == OBJECT_TRAP)
      traps++;
    else
      items++;
  }
  // The shop's room prints as -1 when no shop is active.
  std::printf("seed %d course %d floor %d hash %016llx items %d traps %d shop %d\n", seed, course, floor_number,
              (unsigned long long)floor_hash(), items, traps, shop_state.active ? shop_state.room : -1);
  floor_object_lists_destroy();
  unit_lists_destroy();
  return 0;
}
