/*
 * Builds, places, names and frees the player and the monsters. A monster is made from its row in
 * monster_table, then entered separately in the acting order (unit_list) and in unit_grid, so
 * creating one does not put it on the floor. The player's record is created once, then filled in
 * place by the new-run set-up, which lays out the skill tree before the job values and, on course
 * 5, a random character built on both. Fire pillars live in a list of their own. The lists own
 * their units, so a unit leaves list and grid before it is freed.
 */
#include "dungeon/units.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/memory.h"
#include "core/play_notes.h"
#include "core/random.h"
#include "core/sound.h"
#include "data/item_table.h"
#include "data/job_table.h"
#include "data/monster_table.h"
#include "data/run_knowledge.h"
#include "dungeon/conditions.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/run_values.h"
#include "dungeon/skill_tree.h"
#include "files/rules.h"
#include "platform/kit.h"
#include "screen/anim_table.h"

PtrList* unit_list = nullptr;
PtrList* fire_pillars = nullptr;
PtrList* blast_bombs = nullptr;
Unit* player_unit = nullptr;

namespace {


// Abilities whose innate value is a percentage: a row listing one gives 10 per listing.
bool is_percentage_ability(int id) {
  return (id >= ABIL_EXTRA_CHAOS && id <= ABIL_EXTRA_HEAL) || id == ABIL_EXTRA_FIRE || id == ABIL_CRITICAL_HIT ||
         (id >= ABIL_COUNTER_CHAOS && id <= ABIL_COUNTER_FIRE) || id == ABIL_CRITICAL_GUARD || id == ABIL_COUNTER_ATTACK;
}

// Adds to what the unit already has, so a row listing an ordinary ability twice gives 2 and a
// percentage one twice gives 20. A caller that changes the row must clear the old row's values
// first.
void add_row_abilities(Unit* unit, const MonsterRow& row) {
  for (int id : row.abilities) {
    if (id == ABIL_NONE || id < 0 || id >= ABILITY_SLOTS) continue;
    unit->abilities[id] += is_percentage_ability(id) ? 10 : 1;
  }
}

// The flags are kept per row, so they hold for every monster of that kind made or changed into it.
// This only switches seals on; a flag that is not 1 leaves the unit's values alone. It must follow
// add_row_abilities, which could otherwise put the seal resistance back.
void apply_row_seals(Unit* unit, const MonsterRow& row) {
  const MonsterRunFlags& flags = monster_run_flags[row.id];
  if (flags.ability_sealed == 1) unit->abilities[ABIL_ABILITY_SEAL] = 1;
  if (flags.skill_sealed == 1) {
    unit->abilities[ABIL_SKILL_SEAL] = 1;
    unit->abilities[ABIL_SKILL_SEAL_RESIST] = 0;
  }
}

// Copies the combat values only. HP and MP are left to the callers, because a new monster starts
// full while a changed one keeps its proportion.
void stats_from_row(Unit* unit, const MonsterRow& row) {
  unit->attack = row.stats[STAT_ATTACK];
  unit->magic_attack = row.stats[STAT_MAGIC_ATTACK];
  unit->ranged_attack = row.stats[STAT_RANGED_ATTACK];
  unit->hit = row.stats[STAT_HIT];
  unit->evasion = row.stats[STAT_EVASION];
  unit->defence = row.stats[STAT_DEFENCE];
  unit->magic_defence = row.stats[STAT_MAGIC_DEFENCE];
  unit->ranged_defence = row.stats[STAT_RANGED_DEFENCE];
}

// One level more with the level-up gains, without a skill point (the generated character).
void gain_level_without_point(Unit* unit) {
  PlayerData* p = unit->player;
  p->level += 1;
  // The level is already raised here, so the odd test looks at the level just reached. With 4 HP
  // per level and the odd bonus, level 2 gives 4 and level 3 gives 5, an average of 4.5.
  int hp = p->hp_per_level + ((p->level % 2 == 1 && p->hp_odd_bonus == 1) ? 1 : 0);
  int mp = p->mp_per_level + ((p->level % 2 == 1 && p->mp_odd_bonus == 1) ? 1 : 0);
  unit->max_hp += hp;
  unit->hp += hp;
  unit->max_mp += mp;
  unit->mp += mp;
}

// Learns one random learnable node of the tree (nodes 0..last).
void learn_random_node(Unit* unit, int last) {
  const PlayerData* p = unit->player;
  bool any = false;
  // Looks for at least one learnable node first, because the drawing loop below ends only when it
  // hits one. A tree learned in full returns without drawing.
  for (int i = 0; i <= last && !any; i++) {
    int type = p->nodes[i][0];
    any = type <= NODE_EMPTY && type >= NODE_SKILL && !p->node_learned[i];
  }
  if (!any) return;
  int index;
  for (;;) {
    index = random_between(0, last);
    int type = p->nodes[index][0];
    if (type >= NODE_SKILL && type <= NODE_EMPTY && !p->node_learned[index]) break;
  }
  skill_node_grant(unit, index);
}

// Adds an item of `kind` to the inventory when the kind has a database page.
void add_listed_item(int kind) {
  // An unlisted kind is dropped without a new draw, so a batch can yield fewer items than the
  // number drawn for it.
  if (item_table[kind].listed != 1) return;
  plist_append(inventory, item_create(kind));
}

// The course-5 character: random equipment, items, arrows, level and learned nodes.
void generate_extra_character(Unit* unit) {
  // Runs after SeedRandom has been given the run's seed, so the order and number of the draws here
  // decide which character a seed produces. Adding, removing or moving a draw changes the
  // character for the same seed.
  PlayerData* p = unit->player;
  struct Equipment {
    int first, last;
  };
  static const Equipment equipment[3] = {
      {ITEM_WEAPON_FIRST, ITEM_WEAPON_LAST}, {ITEM_SHIELD_FIRST, ITEM_SHIELD_LAST}, {ITEM_RING, ITEM_RING}};
  for (const Equipment& e : equipment) {
    int skip = random_between(0, 3);
    // One value out of 0 to 3 leaves the piece out, so each of the three is present three times in
    // four.
    if (skip == 1) continue;
    int kind = e.first == e.last ? e.first : random_between(e.first, e.last);
    FloorObject* item = item_create(kind);
    // The ring is a single kind and keeps the count item_create gave it; weapons and shields get a
    // count from 0 to 25.
    if (e.first != e.last) {
      int count = random_between(0, 25);
      item->item->count = count;
    }
    plist_append(inventory, item);
  }
  struct Batch {
    int most, first, last;
  };
  static const Batch batches[3] = {{10, ITEM_HP_DOWN_GRASS, ITEM_GRASS_LAST},
                                   {5, ITEM_STAFF_FIRST, ITEM_STAFF_LAST},
                                   {7, ITEM_SCROLL_FIRST, ITEM_SUMMON_SCROLL}};
  for (const Batch& b : batches) {
    int n = random_between(0, b.most);
    for (int i = 0; i < n; i++) {
      int kind = random_between(b.first, b.last);
      add_listed_item(kind);
    }
  }
  for (FloorObject* stack : p->arrow_stacks) {
    int count = random_between(0, 20);
    stack->item->count = count;
  }
  int n = random_between(0, 5);
  for (int i = 0; i < n; i++) {
    int kind = random_between(ITEM_MANA, ITEM_ROTTEN_MANA);
    add_listed_item(kind);
  }
  int level = random_between(25, 45);
  // Experience follows 13 times the cube of the level: level 25 gives 203125 and level 45 gives
  // 1184625, well within 32 bits. start_exp keeps the same figure as the starting point.
  p->exp = p->start_exp = 13 * level * level * level;
  // Node indices are drawn from 0 to the number of nodes before the tree's end node.
  int last = 0;
  while (last < PLAYER_NODES - 1 && p->nodes[last][0] != NODE_END) last++;
  // The character starts at level 1, so level - 1 rounds reach the drawn level. Each round tries
  // to learn one node, in place of the skill point that is not given.
  for (int i = 0; i < level - 1; i++) {
    gain_level_without_point(unit);
    learn_random_node(unit, last);
  }
  items_refresh_values();
}

// Copies a job's tree into the player's nodes from `first`; returns the number copied and the
// largest x among them.
int copy_job_nodes(PlayerNodes nodes, int job_index, int first, int shift_x, int shift_prerequisites,
                   int* largest_x) {
  int copied = 0;
  for (int i = 0; i < JOB_TREE_NODES && first + i < PLAYER_NODES; i++) {
    const SkillNode& node = rules_job(job_index).nodes[i];
    // Stops before the end node without copying it, so the caller must have filled the target with
    // end nodes beforehand.
    if (node.type == NODE_END) break;
    int32_t* out = nodes[first + i];
    std::memcpy(out, &node, sizeof(int32_t) * SKILL_NODE_WORDS);
    // Word 3 is the node's x, and the words from 5 on are indices of prerequisite nodes. Both must
    // move with the tree: after 30 nodes of a first job, prerequisite 4 of the second becomes 34.
    // End marks in the list stay as they are.
    out[3] += shift_x;
    for (int k = 5; k < SKILL_NODE_WORDS; k++)
      if (out[k] != NODE_LIST_END) out[k] += shift_prerequisites;
    // The first node sets the value whatever was there before; after that only a larger x replaces
    // it. With no node copied the caller's value stays.
    if (copied == 0 || out[3] > *largest_x) *largest_x = out[3];
    copied++;
  }
  return copied;
}

Unit* new_unit() { return static_cast<Unit*>(mem_alloc_zeroed(1, sizeof(Unit))); }

}  // namespace

const MonsterRow* unit_row(const Unit* unit) {
  // Also answers null for a monster whose data is not attached yet, so callers can test the result
  // instead of the kind.
  if (!unit || unit->kind != UNIT_MONSTER || !unit->monster) return nullptr;
  return unit->monster->row;
}

int unit_row_index(const Unit* unit) {
  const MonsterRow* row = unit_row(unit);
  // The subtraction is valid because the row pointers set in this code point into monster_table
  // itself and not to copies.
  return row ? (int)(row - monster_table) : -1;
}

void unit_lists_create() {
  // A list that already exists is kept with its contents, so calling this twice loses nothing.
  if (!unit_list) unit_list = plist_new();
  if (!fire_pillars) fire_pillars = plist_new();
  if (!blast_bombs) blast_bombs = plist_new();
}

void unit_lists_destroy() {
  PtrList** lists[] = {&unit_list, &fire_pillars, &blast_bombs};
  for (PtrList** list : lists) {
    if (!*list) continue;
    // Each unit found is freed, so a unit may stand in only one of the three lists; standing in
    // two would free it twice. The player goes with unit_list.
    for (int i = 0; i < (*list)->count; i++) unit_free(static_cast<Unit*>((*list)->items[i]));
    plist_free(*list);
    *list = nullptr;
  }
  player_unit = nullptr;
}

int32_t course_experience_bonus(int course) {
  switch (course) {
    case 0: return 20;
    case 1: return 10;
    case 4: return 200;
    case 5: return 100;
    default: return 0;
  }
}

void player_tree_fill(PlayerNodes nodes, int job, int second_job) {
  // Every node becomes an end node first. The copies below leave out their own end node, so the
  // entry after the last copied one is what closes the tree.
  for (int n = 0; n < PLAYER_NODES; n++) {
    std::memset(nodes[n], 0, sizeof(int32_t) * SKILL_NODE_WORDS);
    nodes[n][0] = NODE_END;
  }
  int largest_x = 0;
  int m = copy_job_nodes(nodes, job, 0, 0, 0, &largest_x);
  if (second_job != JOB_NONE) {
    int ignored = 0;
    // The second tree starts 200 to the right of the first one's largest x, and its prerequisites
    // move up by the number of nodes already placed. If the first tree's largest x is 600, a node
    // at x 50 lands at 850.
    copy_job_nodes(nodes, second_job, m, largest_x + 200, m, &ignored);
  }
}

Unit* player_create() {
  Unit* unit = new_unit();
  PlayerData* p = static_cast<PlayerData*>(mem_alloc_zeroed(1, sizeof(PlayerData)));
  unit->player = p;
  // The six arrow stacks belong to the player record for its whole life. A new run only sets their
  // counts to 0, and unit_free releases them.
  for (int i = 0; i < 6; i++) p->arrow_stacks[i] = item_create(ITEM_ARROW_FIRST + i);
  return unit;
}

// Reads job and second_job from the player's record, so both must be set before the call. It fills
// HP and MP up to the maximum and overwrites earlier gains, which makes it a starting step and not
// a refresh.
void player_job_stats() {
  Unit* unit = player_unit;
  PlayerData* p = unit->player;
  const JobRow& a = rules_job(p->job);
  if (p->second_job == JOB_NONE) {
    unit->hp = unit->max_hp = a.base_hp;
    unit->mp = unit->max_mp = a.base_mp;
    p->str = a.strength;
    p->mag = a.magic;
    p->dex = a.dexterity;
    p->hp_per_level = a.hp_per_level;
    p->mp_per_level = a.mp_per_level;
    p->hp_odd_bonus = 0;
    p->mp_odd_bonus = 0;
  } else {
    const JobRow& b = rules_job(p->second_job);
    // Two jobs are averaged and rounded down: 35 and 40 give 37. For the gains per level the lost
    // half is kept in the odd bonus flags below.
    unit->hp = unit->max_hp = (a.base_hp + b.base_hp) / 2;
    unit->mp = unit->max_mp = (a.base_mp + b.base_mp) / 2;
    p->str = (a.strength + b.strength) / 2;
    p->mag = (a.magic + b.magic) / 2;
    p->dex = (a.dexterity + b.dexterity) / 2;
    p->hp_per_level = (a.hp_per_level + b.hp_per_level) / 2;
    p->mp_per_level = (a.mp_per_level + b.mp_per_level) / 2;
    // With gains of 5 and 4 the sum 9 is odd: the stored gain is 4 and the flag adds 1 on odd
    // levels, so two levels together give the full 9.
    p->hp_odd_bonus = (a.hp_per_level + b.hp_per_level) % 2 == 1;
    p->mp_odd_bonus = (a.mp_per_level + b.mp_per_level) % 2 == 1;
  }
  if (course == 0) {
    // The maximum is raised first and the result is then given to the current value, so the unit
    // stays full.
    unit->hp = unit->max_hp = unit->max_hp + 20;
    unit->mp = unit->max_mp = unit->max_mp + 20;
    p->str += 2;
    p->dex += 2;
    p->mag += 2;
  }
  // Overwrites the base value, so the set-up must clear base_abilities before this call and not
  // after it.
  p->base_abilities[ABIL_EXPERIENCE_UP] = course_experience_bonus(course);
  items_refresh_values();
}

// Resets the existing player_unit in place, so player_create must have run and the inventory list
// must exist. Items are appended to that list, which is not emptied here.
void player_new_game_setup() {
  Unit* unit = player_unit;
  PlayerData* p = unit->player;
  unit->kind = UNIT_PLAYER;
  p->job_copy = job;
  p->turn = 1;
  p->word_1125 = p->best_chain = p->chain = p->chain_colour = 0;
  p->chain_on = 0;
  // Frees only the list left from earlier, not the monsters it pointed to.
  if (p->defeated) plist_free(p->defeated);
  p->defeated = plist_new();
  p->fullness = 100;
  p->hunger = 0.0;
  p->exp = p->gold = p->self_turn = 0;
  unit->colour = 0;
  unit->slot = 0;
  unit->attacking = unit->sunk = unit->defeated = unit->burnt = unit->blast_pending = 0;
  unit->exploded = unit->damaged = unit->woken = unit->slept_now = 0;
  unit->shield = unit->enchant_skill = 0;
  // -1 marks a unit that is not entered in unit_grid, so the first unit_grid_put has no old cell
  // to clear.
  unit->grid_x = unit->grid_y = -1;

  p->monster_half_turn = 0;
  p->pages = BAG_PAGES;
  p->word_1135 = 2;
  p->reserved_4616 = 0;
  p->state = 3;
  p->mimic_skill = 0;
  p->skill_page = p->skill_cursor = p->arrow_cursor = 0;
  p->word_1157 = 0;
  for (int32_t& seen : p->growth_seen) seen = 0;
  p->byte_4636 = p->byte_4637 = p->hit_flag = p->dash_stop = p->held_move = p->alarm_track = 0;
  p->regen = 0.0;
  p->fullness_seen = p->last_attack_turn = p->word_1180 = p->word_1182 = 0;
  p->darkness = p->torchless_turns = p->score_points = p->score_per_floor = 0;
  p->tile_set = p->tile_set_floors = p->music_slot = 0;
  p->level = 1;
  p->skill_points = 0;
  p->job = job;
  p->second_job = second_job;

  // The tree is laid out before the course-5 character is generated, since that step draws its
  // nodes from it.
  player_tree_fill(p->nodes, job, second_job);

  if (course == 5) {
    // Seeding comes before the floor seeds are drawn and before the character is generated, so
    // both follow from extra2_seed alone as far as these draws go.
    SeedRandom(extra2_seed);
    p->extra_seed = extra2_seed;
    for (int32_t& seed : p->floor_seeds) {
      int s = random_between(0, 32767);
      seed = s;
    }
  }

  for (int32_t& shortcut : p->shortcuts) shortcut = SKILL_NONE;
  std::memset(p->node_learned, 0, sizeof p->node_learned);
  for (int32_t& skill : p->skills) skill = SKILL_NONE;
  for (int32_t& flag : p->no_use) flag = 1;
  for (FloorObject* stack : p->arrow_stacks)
    if (stack) stack->item->count = 0;
  for (int k = 0; k < ABILITY_COUNT; k++) unit->abilities[k] = 0;
  for (int k = 0; k < ABILITY_SLOTS; k++)
    p->base_abilities[k] = p->equip_abilities[k] = p->timed_abilities[k] = p->charge_abilities[k] = 0;

  // Course 5 gets no fixed bread and mana, as its items are drawn at random. Elsewhere the two are
  // made free of a curse whatever item_create decided.
  if (course != 5) {
    static const int starting_kinds[2] = {ITEM_LARGE_BREAD, ITEM_LARGE_MANA};
    for (int kind : starting_kinds) {
      FloorObject* item = item_create(kind);
      item->item->cursed = 0;
      plist_append(inventory, item);
    }
  }
  // The hero's torch does not depend on the course, so a course-5 hero has it besides the random
  // items.
  if (job == JOB_HERO || second_job == JOB_HERO) plist_append(inventory, item_create(ITEM_TORCH));

  // Must follow the clearing of the abilities above and come before the random character, whose
  // level gains are added on top of these starting values.
  player_job_stats();
  if (course == 5) generate_extra_character(unit);
}

// The row index is used unchecked, so it must be valid. The result is in neither unit_list nor
// unit_grid; the caller sets its position, enters it and owns it until then.
Unit* monster_create(int row_index) {
  const MonsterRow& row = monster_table[row_index];
  Unit* unit = new_unit();
  MonsterData* m = static_cast<MonsterData*>(mem_alloc_zeroed(1, sizeof(MonsterData)));
  unit->monster = m;
  unit->target_x = unit->target_y = -1;
  m->row = &row;
  m->bag = plist_new();
  play_note(NOTE_MONSTER_MADE, unit, row_index);
  unit->kind = UNIT_MONSTER;
  unit->target = nullptr;

  // The kinds listed first have no colour, and monster_set_colour will not give them one later.
  // The dragons have a fixed colour, and other monsters draw 1 to 3 from the game's own generator,
  // not the cosmetic one.
  switch (row_index) {
    case MONSTER_DOLL:
    case MONSTER_DARK_STALKER:
    case MONSTER_BOMB:
    case MONSTER_SEALING_STONE:
    case MONSTER_BEHEADER_PROTOTYPE:
    case MONSTER_SHOPKEEPER:
    case MONSTER_SHOP_SISTER:
    case MONSTER_FIRE_PILLAR:
      unit->colour = 0;
      break;
    case MONSTER_ICE_DRAGON:
    case MONSTER_ICE_DRAGON + 1:
    case MONSTER_ICE_DRAGON + 2:
      unit->colour = 2;
      break;
    case MONSTER_FIRE_DRAGON:
    case MONSTER_FIRE_DRAGON + 1:
    case MONSTER_FIRE_DRAGON + 2:
      unit->colour = 1;
      break;
    default: {
      int colour = random_between(1, 3);
      unit->colour = colour;
      break;
    }
  }
  // Needs kind, row and colour, which is why it comes after the colour switch.
  unit_init_animation(unit);

  unit->grid_x = unit->grid_y = -1;
  for (int s = 0; s < 2; s++) {
    unit->plan[s] = PLAN_UNDECIDED;
    unit->dir[s] = {0, 1};
    unit->step[s] = {0, 0};
  }

  unit->hp = unit->max_hp = row.hp;
  unit->mp = unit->max_mp = row.mp;
  stats_from_row(unit, row);
  add_row_abilities(unit, row);

  if (row_index == MONSTER_DOLL) {
    m->summoned = m->no_drop = 1;
    // A doll's HP come from the player and replace the row's: magic attack 30 and maximum HP 120
    // give 150. Without a player the row's value stays.
    if (player_unit) unit->hp = unit->max_hp = player_unit->magic_attack + player_unit->max_hp;
  } else if (row_index == MONSTER_BOMB) {
    m->summoned = m->no_drop = 1;
    // Set after the row's abilities were added, so 3 replaces whatever the row gave instead of
    // adding to it. The sealing stone below works the same way.
    unit->abilities[ABIL_TIME_BOMB] = 3;
  } else if (row_index == MONSTER_SEALING_STONE) {
    m->summoned = m->no_drop = 1;
    unit->abilities[ABIL_SEALING_STONE] = 3;
  }
  // Seals go in once all innate abilities are there, and the recompute comes last so that it sees
  // the final set.
  apply_row_seals(unit, row);
  unit_recompute_abilities(unit);
  return unit;
}

// Turns a monster into another kind while it keeps its place, bag and target. HP and MP keep their
// share of the maximum, rounded down: 30 of 60 HP becomes 22 when the new row has 45.
void monster_change_species(Unit* unit, int row_index) {
  if (unit->kind != UNIT_MONSTER) return;
  const MonsterRow& row = monster_table[row_index];
  int old_hp = unit->hp, old_max_hp = unit->max_hp, old_mp = unit->mp, old_max_mp = unit->max_mp;
  unit->monster->row = &row;
  // Passing the unit's own colour keeps it; for a coloured unit the call serves to restart the
  // animation, so the new row must already be set.
  monster_set_colour(unit, unit->colour);
  // A maximum of 0 would divide by zero, so the share then counts as 0.
  double hp_ratio = old_max_hp != 0 ? (double)old_hp / old_max_hp : 0.0;
  double mp_ratio = old_max_mp != 0 ? (double)old_mp / old_max_mp : 0.0;
  unit->hp = (int32_t)(row.hp * hp_ratio);
  unit->mp = (int32_t)(row.mp * mp_ratio);
  unit->max_hp = row.hp;
  unit->max_mp = row.mp;
  // Rounding down could kill a weak monster: 1 of 100 HP turned into a row with 50 gives 0, which
  // becomes 1. MP may stay at 0.
  if (unit->hp < 1) unit->hp = 1;
  stats_from_row(unit, row);
  // Under a temporary seal the recompute clears every ability outside the keep list and the new
  // row's own ids; the row's ids are then added on top of what is left.
  int seal = unit->abilities[ABIL_ABILITY_SEAL];
  unit->abilities[ABIL_ABILITY_SEAL] = 1;
  unit_recompute_abilities(unit);
  // The saved seal goes back before apply_row_seals, which may set it to 1 for the new kind;
  // restoring it later would undo that.
  unit->abilities[ABIL_ABILITY_SEAL] = seal;
  add_row_abilities(unit, row);
  apply_row_seals(unit, row);
  unit_recompute_abilities(unit);
}

void monster_set_colour(Unit* unit, int colour) {
  if (unit->kind == UNIT_PLAYER) {
    unit->colour = colour;
    return;
  }
  // A monster without colour never gains one, and a coloured one never loses it. A change restarts
  // the animation, because each colour has its own pictures.
  if (unit->colour != 0 && colour != 0) {
    unit->colour = colour;
    unit_init_animation(unit);
  }
}

// The start frame and time are drawn from the cosmetic generator, so that units of one kind do
// not move in step; a start on the end entry passes to frame 0 at the first change.
void unit_init_animation(Unit* unit) {
  const MonsterRow* row = unit_row(unit);
  if (!row) return;
  // The three colours use consecutive animation rows starting at the row's picture: with picture
  // 40, colour 1 uses 40, colour 2 uses 41 and colour 3 uses 42. Colour 0 uses the picture itself.
  unit->anim_row = unit->colour == 0 ? row->picture : row->picture - 1 + unit->colour;
  if (unit->anim_row < 0 || unit->anim_row >= ANIM_ROWS) return;
  const AnimFrame* frames = anim_table[unit->anim_row];
  int n = 9;
  for (int i = 0; i < 9; i++)
    if (frames[i].image == ANIM_END) {
      n = i;
      break;
    }
  unit->anim_frame_index = cosmetic_random_between(0, n);
  // The time is a moment ahead of now by a random part of the chosen frame's duration, so a frame
  // of 200 ms is due between 0 and 200 ms from now.
  unit->anim_time = (uint32_t)cosmetic_random_between(0, frames[unit->anim_frame_index].ms) + GetMilliseconds(0);
}

bool player_is_hero(const PlayerData* player) {
  return player->job == JOB_HERO || player->second_job == JOB_HERO;
}

// The order of the tests is the priority: berserk beats confusion, confusion beats being on the
// player's side, and an ally is not drawn by smells. A unit without a row can yield null, so
// callers must check the result.
const AiRecord* monster_ai_record(const Unit* unit) {
  bool berserk = unit->abilities[ABIL_BERSERK] != 0;
  bool ally = unit->abilities[ABIL_CHARM] != 0 || unit->abilities[ABIL_REVIVED] != 0;
  const MonsterRow* row = unit_row(unit);
  if (berserk) return &ai_records[AI_RECORD_BERSERK];
  if (unit->abilities[ABIL_CONFUSION] != 0) return &ai_records[AI_RECORD_CONFUSED];
  if (ally) return row ? row->ai_ally : nullptr;
  // The object search stands last, so it is skipped for units whose record is already decided or
  // that are immune to smells.
  if (unit->abilities[ABIL_SMELL_IMMUNE] == 0 && nearest_floor_object(unit, 2)) return &ai_records[AI_RECORD_SMELL];
  return row ? row->ai_normal : nullptr;
}

// The position in the list is the order of acting, and it is chosen only here from the unit's
// present state. A later change of condition does not move the unit.
void unit_list_add(Unit* unit) {
  if (unit->kind == UNIT_PLAYER) {
    plist_insert(unit_list, unit, 0);
    return;
  }
  const MonsterRow* row = unit_row(unit);
  const AiRecord* record = monster_ai_record(unit);
  int rule = record ? record->targeting_rule : -1;
  // These units go to the end and act last. The row is tested as well as the current record,
  // because a berserk row on the player's side at the moment follows another record.
  if (unit->abilities[ABIL_BERSERK] != 0 || (row && row->ai_normal == &ai_records[AI_RECORD_BERSERK]) ||
      (rule >= TARGET_SUPPORT_RISE && rule <= TARGET_MONSTER_SIDE_BUT_STALKERS)) {
    plist_append(unit_list, unit);
    return;
  }
  // New monsters act before older ones, after the player, the dolls and the early record's units.
  // Looking the records up changes no item, so their item searches are held.
  FloorObjectSearchHold items;
  // Finds the first ordinary monster and goes in front of it. With player, doll and monster A
  // listed, a new monster B gives player, doll, B, A.
  for (int i = 0; i < unit_list->count; i++) {
    const Unit* other = static_cast<const Unit*>(unit_list->items[i]);
    if (other->kind == UNIT_PLAYER) continue;
    if (monster_ai_record(other) == &ai_records[AI_RECORD_EARLY]) continue;
    if (other->abilities[ABIL_DOLL] != 0) continue;
    plist_insert(unit_list, unit, i);
    return;
  }
  plist_append(unit_list, unit);
}

// x and y must already hold the new position inside the map. The old cell is known from grid_x and
// grid_y, so it can still be cleared after x and y have changed. A unit already in the new cell is
// overwritten without notice.
void unit_grid_put(Unit* unit) {
  unit_grid_remove(unit);
  unit_grid[unit->x * MAP_H + unit->y] = unit;
  unit->grid_x = unit->x;
  unit->grid_y = unit->y;
}

void unit_grid_remove(Unit* unit) {
  if (unit->grid_x == -1) return;
  Unit*& cell = unit_grid[unit->grid_x * MAP_H + unit->grid_y];
  // Clears the cell only if this unit still stands in it. grid_x and grid_y are not reset, so a
  // second call, or one after another unit has moved in, must not erase the newcomer.
  if (cell == unit) cell = nullptr;
}

Unit* unit_at_cell(int x, int y, const Unit* ignore) {
  if (!map_inside(x, y)) return nullptr;
  Unit* unit = unit_grid[x * MAP_H + y];
  // A defeated unit can still be in the grid, but counts as absent here.
  if (!unit || unit == ignore || unit->defeated) return nullptr;
  return unit;
}

namespace {

bool in_playfield(int x, int y) {
  return x >= PLAYFIELD_X1 && x <= PLAYFIELD_X2 && y >= PLAYFIELD_Y1 && y <= PLAYFIELD_Y2;
}

bool is_wall(int x, int y) {
  int t = map_terrain(x, y);
  return t == TERRAIN_WALL || t == TERRAIN_WALL_FACE;
}

}  // namespace

bool unit_cell_open(const Unit* unit, int x, int y) {
  // The playfield test comes first, so passing through walls does not lead out of it. Water is not
  // looked at here, unlike in unit_can_enter.
  if (!in_playfield(x, y)) return false;
  return !is_wall(x, y) || unit->abilities[ABIL_PASS_WALLS] != 0 ||
         unit->abilities[ABIL_STRIKES_THROUGH_WALLS] != 0;
}

bool charmed_or_revived(const Unit* unit) {
  return unit->abilities[ABIL_CHARM] != 0 || unit->abilities[ABIL_REVIVED] != 0;
}

// Judges terrain only; whether another unit stands in the cell is for the caller to test. The
// ability to pass walls also opens water.
bool unit_can_enter(const Unit* unit, int x, int y) {
  if (x < PLAYFIELD_X1 || x > PLAYFIELD_X2 || y < PLAYFIELD_Y1 || y > PLAYFIELD_Y2) return false;
  int t = map_terrain(x, y);
  bool passes_walls = unit->abilities[ABIL_PASS_WALLS] != 0;
  if ((t == TERRAIN_WALL || t == TERRAIN_WALL_FACE) && !passes_walls) return false;
  if ((t == TERRAIN_WATER || t == TERRAIN_WATER_EDGE) && !passes_walls && !unit_has(unit, ABIL_WATER_WALKING))
    return false;
  return true;
}

bool unit_place_near(Unit* unit, int cx, int cy) {
  // Beyond the map's size every ring holds the whole map, so the search ends there.
  static int candidates[MAP_W * MAP_H];
  // Each round scans the full square around the centre, but cells of smaller squares have already
  // failed, so the choice falls on the nearest ring with a free cell. Radius 0 is the centre
  // itself.
  for (int r = 0; r <= MAP_W; r++) {
    int count = 0;
    for (int x = cx - r; x <= cx + r; x++) {
      for (int y = cy - r; y <= cy + r; y++) {
        if (!unit_can_enter(unit, x, y)) continue;
        // Reads the grid directly, so a defeated unit still entered there keeps its cell taken.
        // The unit's own cell counts as free, so it may stay where it is.
        const Unit* there = unit_grid[x * MAP_H + y];
        if (there && there != unit) continue;
        candidates[count++] = x * MAP_H + y;
      }
    }
    if (count == 0) continue;
    int pick = random_between(0, count - 1);
    // Undoes the x * MAP_H + y packing: if MAP_H were 30, cell 157 would be x 5, y 7.
    unit->x = candidates[pick] / MAP_H;
    unit->y = candidates[pick] % MAP_H;
    unit_grid_put(unit);
    return true;
  }
  return false;
}

bool unit_random_warp(Unit* unit) {
  bool any = false;
  // Makes sure there is a real room before the loop below, which redraws until it finds one.
  for (const Room& room : rooms) any = any || (room.kind != ROOM_NONE && room.kind != ROOM_JUNCTION);
  if (!any) return false;
  int index;
  do {
    index = random_between(0, 11);
  } while (rooms[index].kind == ROOM_NONE || rooms[index].kind == ROOM_JUNCTION);
  const Room& room = rooms[index];
  int x = room.x1, y = room.y1;
  // The tries look for enterable terrain, not for a free cell. If all of them fail, the last cell
  // drawn still serves as the centre, and unit_place_near may then choose a cell outside the room.
  for (int tries = 0; tries < 101; tries++) {
    x = random_between(room.x1, room.x2);
    y = random_between(room.y1, room.y2);
    if (unit_can_enter(unit, x, y)) break;
  }
  return unit_place_near(unit, x, y);
}

void unit_discard(Unit* unit) {
  unit_grid_remove(unit);
  if (unit_list) {
    plist_remove(unit_list, unit);
    // Other units may still aim at this one, and their pointer would be left dangling once it is
    // freed. Only units in unit_list are searched.
    for (int i = 0; i < unit_list->count; i++) {
      Unit* other = static_cast<Unit*>(unit_list->items[i]);
      if (other->target == unit) other->target = nullptr;
    }
  }
  unit_free(unit);
}

// A pillar already on the cell is strengthened before the trap and terrain tests, so three calls
// on one open cell leave a single pillar with 30 HP. The fire_pillars list must exist.
void fire_pillar_add(int x, int y) {
  for (int i = 0; i < fire_pillars->count; i++) {
    Unit* pillar = static_cast<Unit*>(fire_pillars->items[i]);
    if (pillar->x == x && pillar->y == y) {
      pillar->hp += 10;
      return;
    }
  }
  if (floor_objects) {
    for (int i = 0; i < floor_objects->count; i++) {
      const FloorObject* object = static_cast<const FloorObject*>(floor_objects->items[i]);
      if (object->class_ == OBJECT_TRAP && object->x == x && object->y == y) return;
    }
  }
  int t = map_terrain(x, y);
  if (t != TERRAIN_ROOM_FLOOR && t != TERRAIN_CORRIDOR) return;
  Unit* pillar = monster_create(MONSTER_FIRE_PILLAR);
  pillar->x = x;
  pillar->y = y;
  // Replaces the HP from the row. The pillar is entered only in fire_pillars, so unit_at_cell does
  // not find it and fire_pillar_at is the way to ask.
  pillar->hp = 10;
  plist_append(fire_pillars, pillar);
}

bool fire_pillar_at(int x, int y) {
  if (!fire_pillars) return false;
  for (int i = 0; i < fire_pillars->count; i++) {
    const Unit* pillar = static_cast<const Unit*>(fire_pillars->items[i]);
    if (pillar->x == x && pillar->y == y) return true;
  }
  return false;
}

// The result points to one static buffer that the next call overwrites, so a message with two
// names must copy the first before asking for the second.
const char* unit_name(const Unit* unit) {
  static char buffer[512];
  if (unit->kind == UNIT_PLAYER) {
    std::snprintf(buffer, sizeof buffer, "%s", "ミルネ");
  } else if (unit->kind == UNIT_MONSTER) {
    bool sees_invisible = player_unit && player_unit->abilities[ABIL_SEE_INVISIBLE] != 0;
    if (unit->abilities[ABIL_INVISIBLE] != 0 && !sees_invisible) {
      std::snprintf(buffer, sizeof buffer, "%s", "@7なにものか");
    } else {
      static const char* const prefixes[4] = {"@7", "@1", "@3", "@4"};
      // A colour outside 0 to 3 falls back to the plain prefix, which keeps the index within the
      // table. The closing @7 is the plain prefix again, so the colour ends with the name.
      int colour = unit->colour >= 0 && unit->colour <= 3 ? unit->colour : 0;
      const MonsterRow* row = unit_row(unit);
      std::snprintf(buffer, sizeof buffer, "%s%s@7", prefixes[colour], row ? row->name : "");
    }
  }
  return buffer;
}

void player_remember_mimic(const Unit* user, const Unit* target) {
  if (!user || user->kind != UNIT_MONSTER || !target || target->kind != UNIT_PLAYER) return;
  const MonsterRow* row = unit_row(user);
  if (!row) return;
  int s = row->special_skill;
  bool mimicable = (s >= 1 && s <= 48) || (s >= 50 && s <= 59) || s == 63 || s == 64 || s == 66 ||
                   s == 60 || s == 49 || s == 88 || s == 89 || s == 135 || s == 136;
  // Only a skill in the accepted set replaces the remembered one; after any other skill the
  // earlier one stays.
  if (mimicable) target->player->mimic_skill = s;
}

// Does not touch unit_list or unit_grid; a unit entered there must go through unit_discard or be
// taken out first. The kind decides which data record is released.
void unit_free(Unit* unit) {
  if (!unit) return;
  if (unit->kind == UNIT_PLAYER && unit->player) {
    for (FloorObject* stack : unit->player->arrow_stacks) floor_object_free(stack);
    // Only the list is freed, as it merely points to monsters, whereas a monster's bag below is
    // destroyed together with the items it carries.
    plist_free(unit->player->defeated);
    std::free(unit->player);
  } else if (unit->kind == UNIT_MONSTER && unit->monster) {
    plist_destroy(unit->monster->bag, floor_object_free_any);
    std::free(unit->monster);
  }
  // Keeps the global pointer from outliving the player.
  if (player_unit == unit) player_unit = nullptr;
  std::free(unit);
}

// The music reads the run through these: the alarm-track flag and music slot of the player's
// record, and the floor and course of the run.
void bgm_set_alarm_flag() {
  // Without a player the flag is not stored, and the two readers below answer 0, so the music code
  // can call them when no player exists.
  if (player_unit) player_unit->player->alarm_track = 1;
}

int bgm_alarm_flag() { return player_unit ? player_unit->player->alarm_track : 0; }

int bgm_music_slot() { return player_unit ? player_unit->player->music_slot : 0; }

int bgm_floor_number() { return floor_number; }

int bgm_course() { return course; }
