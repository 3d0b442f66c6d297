// What a run learns and changes about the kinds, kept beside the tables that never change: for
// each item kind whether it is identified or named, the player's name for it and its
// unidentified name (shuffled within grass, staffs and scrolls when a run starts); for each
// monster row whether a unique of it was defeated and whether monsters of it are created
// sealed. Saved with the run and in replay snapshots, and covered by the state hash.
#pragma once

#include <cstdint>

#include "data/item_table.h"
#include "data/monster_table.h"

struct ItemKnowledge {
  uint8_t kind_identified;     // the kind is known
  uint8_t kind_named;          // the player has named the kind
  char unidentified_name[64];  // what the kind is called while it is not known
  char player_name[64];        // the name the player gave the kind
};

struct MonsterRunFlags {
  uint8_t defeated;        // a unique of this row was defeated
  uint8_t skill_sealed;    // monsters of this row are created skill-sealed
  uint8_t ability_sealed;  // monsters of this row are created ability-sealed
};

// Indexed by item kind. At start-up every kind is unknown and unnamed and carries its
// initial_unidentified_name; each run's shuffle starts from the names the last one left.
extern ItemKnowledge item_knowledge[ITEM_KIND_COUNT];
// Indexed by monster row; all clear at start-up.
extern MonsterRunFlags monster_run_flags[MONSTER_ROWS];

inline ItemKnowledge& kind_knowledge(const ItemRow* row) { return item_knowledge[row->id]; }
