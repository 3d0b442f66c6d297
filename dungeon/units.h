// Units: the player and every monster on the floor. The records `Unit`, `PlayerData` and
// `MonsterData` with their stored layouts (saves and replay snapshots copy the first
// UNIT_STORED_SIZE, PLAYER_DATA_STORED_SIZE and MONSTER_DATA_STORED_SIZE bytes; the 4-byte slots
// where a pointer stands in the stored layout are written as 0 and rebuilt on reading, the live
// pointers follow the stored part), creation of the player and of monsters, the new-run set-up,
// the floor's unit containers (`unit_list`, `fire_pillars`, `blast_bombs`, `unit_grid`), placement
// and warping, display names and freeing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/task.h"
#include "data/ability_table.h"
#include "data/skill_table.h"

struct AiRecord;
struct MonsterRow;
struct FloorObject;

enum UnitKind : int32_t { UNIT_PLAYER = 0, UNIT_MONSTER = 1 };

constexpr int ABILITY_SLOTS = 280;  // entries of every ability array; ids 0..217 are defined
constexpr int ABILITY_COUNT = 218;

struct Direction {
  int32_t dx, dy;
};

struct PlayerData;
struct MonsterData;

constexpr size_t UNIT_STORED_SIZE = 1352;

struct Unit {
  int32_t kind;
  uint32_t data_slot;  // stored pointer slot, always 0
  int32_t colour;      // 0 plain, 1 red, 2 blue, 3 yellow
  int32_t anim_row;
  int32_t anim_frame_index;
  uint32_t anim_time;
  int32_t offset_dx, offset_dy, offset_dist;
  int32_t x, y;
  int32_t grid_x, grid_y;  // cell under which the unit is entered in unit_grid, -1 never
  int32_t slot;
  int32_t last_step_slot;
  int32_t last_plan_slot;
  int32_t plan[2];
  Direction dir[2];
  Direction step[2];
  uint32_t target_slot;  // stored pointer slot, always 0
  int32_t target_x, target_y;
  uint8_t attacking, sunk, defeated, burnt, blast_pending, exploded, damaged, woken, slept_now;
  uint8_t reserved_125;
  uint8_t padding_126[2];
  int32_t abilities[ABILITY_SLOTS];
  uint8_t reserved_1248[40];
  int32_t hp, mp, max_hp, max_mp;
  int32_t attack, magic_attack, ranged_attack, hit, evasion, defence, magic_defence, ranged_defence;
  int32_t shield;
  int32_t enchant_skill;
  int32_t bomb_dx, bomb_dy;
  // Live pointers, not part of the stored record.
  PlayerData* player;    // the player's data (kind 0)
  MonsterData* monster;  // a monster's data (kind 1)
  Unit* target;
};

// The direction the unit faces: that of its current action slot. Once a monster has used both
// of its slots its `slot` stands at 2 until the next turn's planning; what happens to it in the
// rest of that turn (a time bomb going off, a trap) sees it facing the way its last slot left it.
inline Direction unit_facing(const Unit* unit) { return unit->dir[unit->slot > 1 ? 1 : unit->slot]; }

// Whether the player has the hero's job, as main or second job.
bool player_is_hero(const PlayerData* player);

// Whether the unit's ability, condition or buff `id` is non-zero.
inline bool unit_has(const Unit* unit, AbilityId id) { return unit->abilities[id] != 0; }

static_assert(offsetof(Unit, data_slot) == 4);
static_assert(offsetof(Unit, x) == 36);
static_assert(offsetof(Unit, plan) == 64);
static_assert(offsetof(Unit, dir) == 72);
static_assert(offsetof(Unit, step) == 88);
static_assert(offsetof(Unit, target_slot) == 104);
static_assert(offsetof(Unit, attacking) == 116);
static_assert(offsetof(Unit, slept_now) == 124);
static_assert(offsetof(Unit, abilities) == 128);
static_assert(offsetof(Unit, hp) == 1288);
static_assert(offsetof(Unit, shield) == 1336);
static_assert(offsetof(Unit, bomb_dy) == 1348);
static_assert(offsetof(Unit, player) >= UNIT_STORED_SIZE);

constexpr size_t MONSTER_DATA_STORED_SIZE = 36;

struct MonsterData {
  uint32_t row_slot;  // stored pointer slot
  uint8_t level_up;
  uint8_t padding_5[3];
  uint32_t bag_slot;  // stored pointer slot
  int32_t items_received;
  uint8_t summoned;
  uint8_t no_drop;
  uint8_t padding_18[2];
  int32_t generation;
  int32_t boss_pattern;
  int32_t reserved_28;
  int32_t reserved_32;
  // Live pointers.
  const MonsterRow* row;
  PtrList* bag;  // FloorObjects it carries
};

static_assert(offsetof(MonsterData, items_received) == 12);
static_assert(offsetof(MonsterData, summoned) == 16);
static_assert(offsetof(MonsterData, generation) == 20);
static_assert(offsetof(MonsterData, reserved_32) == 32);
static_assert(offsetof(MonsterData, row) >= MONSTER_DATA_STORED_SIZE);

constexpr size_t PLAYER_DATA_STORED_SIZE = 46128;
constexpr int SKILL_NODE_WORDS = 25;
constexpr int PLAYER_NODES = 400;
constexpr int PLAYER_SKILLS = 220;
constexpr int32_t BAG_PAGES = 3;  // the pages of eleven rows every player's bag has

// Word indices and byte offsets of the stored layout are checked below.
struct PlayerData {
  int32_t job_copy;                          // word 0
  int32_t base_abilities[ABILITY_SLOTS];     // words 1..280
  int32_t equip_abilities[ABILITY_SLOTS];    // words 281..560
  int32_t timed_abilities[ABILITY_SLOTS];    // words 561..840
  int32_t charge_abilities[ABILITY_SLOTS];   // words 841..1120
  int32_t gold;                              // 1121
  int32_t exp;                               // 1122
  int32_t turn;                              // 1123
  int32_t floor_turn;                        // 1124
  int32_t word_1125;
  int32_t best_chain;                        // 1126
  int32_t chain;                             // 1127
  int32_t chain_colour;                      // 1128
  uint8_t chain_on;                          // byte 4516
  uint8_t padding_4517[3];
  uint32_t defeated_slot;                    // 1130
  int32_t fullness;                          // 1131
  double hunger;                             // bytes 4528..4535
  int32_t pages;                             // 1134
  int32_t word_1135;
  int32_t unused_1136[7];
  int32_t skill_page;                        // 1143
  int32_t skill_cursor;                      // 1144
  int32_t arrow_cursor;                      // 1145
  uint32_t arrow_stack_slots[6];             // 1146..1151
  uint8_t monster_half_turn;                 // byte 4608
  uint8_t padding_4609[3];
  int32_t self_turn;                         // 1153: turn of the last self command on a weapon
  uint8_t reserved_4616;                     // byte 4616
  uint8_t padding_4617[3];
  int32_t mimic_skill;                       // 1155
  int32_t state;                             // 1156
  int32_t word_1157;
  int32_t room;                              // 1158
  uint8_t byte_4636, byte_4637;              // bytes 4636, 4637
  uint8_t padding_4638[2];
  int32_t growth_seen[5];                    // 1160..1164: abilities 83, 85, 84, 81, 82
  uint8_t hit_flag;                          // byte 4660
  uint8_t dash_stop;                         // byte 4661
  uint8_t padding_4662[2];
  int32_t no_use[9];                         // 1166..1174
  int32_t unused_1175;
  double regen;                              // bytes 4704..4711
  int32_t fullness_seen;                     // 1178
  int32_t last_attack_turn;                  // 1179
  int32_t word_1180;
  uint8_t held_move;                         // byte 4724
  uint8_t padding_4725[3];
  int32_t word_1182;
  int32_t darkness;                          // 1183
  int32_t torchless_turns;                   // 1184
  int32_t str;                               // 1185
  int32_t dex;                               // 1186
  int32_t mag;                               // 1187
  int32_t level;                             // 1188
  int32_t skill_points;                      // 1189
  int32_t skills[PLAYER_SKILLS];             // 1190..1409
  int32_t shortcuts[3];                      // 1410..1412
  int32_t score_points;                      // 1413
  int32_t score_per_floor;                   // 1414
  int32_t extra_seed;                        // 1415
  int32_t floor_seeds[5];                    // 1416..1420
  int32_t start_exp;                         // 1421
  int32_t tile_set;                          // 1422
  int32_t tile_set_floors;                   // 1423
  int32_t music_slot;                        // 1424
  int32_t music_floors;                      // 1425
  uint8_t alarm_track;                       // byte 5704: track 0 was started on this floor
  uint8_t padding_5705[3];
  int32_t job;                               // 1427
  int32_t second_job;                        // 1428: 19 none
  uint8_t node_learned[PLAYER_NODES];        // bytes 5716..6115
  int32_t nodes[PLAYER_NODES][SKILL_NODE_WORDS];  // bytes 6116..46115
  int32_t hp_per_level;                      // 11529
  int32_t mp_per_level;                      // 11530
  uint8_t hp_odd_bonus;                      // byte 46124
  uint8_t mp_odd_bonus;                      // byte 46125
  uint8_t padding_46126[2];
  // Live pointers.
  PtrList* defeated;                 // monsters the player defeated this turn
  FloorObject* arrow_stacks[6];      // arrow kinds 160..165; their count is the number held
};

#define ZORVA_WORD(field, word) static_assert(offsetof(PlayerData, field) == (word) * 4)
ZORVA_WORD(base_abilities, 1);
ZORVA_WORD(equip_abilities, 281);
ZORVA_WORD(timed_abilities, 561);
ZORVA_WORD(charge_abilities, 841);
ZORVA_WORD(gold, 1121);
ZORVA_WORD(chain_colour, 1128);
ZORVA_WORD(defeated_slot, 1130);
ZORVA_WORD(fullness, 1131);
ZORVA_WORD(pages, 1134);
ZORVA_WORD(skill_page, 1143);
ZORVA_WORD(arrow_stack_slots, 1146);
ZORVA_WORD(self_turn, 1153);
ZORVA_WORD(mimic_skill, 1155);
ZORVA_WORD(room, 1158);
ZORVA_WORD(growth_seen, 1160);
ZORVA_WORD(no_use, 1166);
ZORVA_WORD(fullness_seen, 1178);
ZORVA_WORD(darkness, 1183);
ZORVA_WORD(str, 1185);
ZORVA_WORD(level, 1188);
ZORVA_WORD(skills, 1190);
ZORVA_WORD(shortcuts, 1410);
ZORVA_WORD(score_points, 1413);
ZORVA_WORD(extra_seed, 1415);
ZORVA_WORD(floor_seeds, 1416);
ZORVA_WORD(start_exp, 1421);
ZORVA_WORD(tile_set, 1422);
ZORVA_WORD(music_floors, 1425);
ZORVA_WORD(job, 1427);
ZORVA_WORD(second_job, 1428);
ZORVA_WORD(hp_per_level, 11529);
ZORVA_WORD(mp_per_level, 11530);
#undef ZORVA_WORD
static_assert(offsetof(PlayerData, chain_on) == 4516);
static_assert(offsetof(PlayerData, hunger) == 4528);
static_assert(offsetof(PlayerData, monster_half_turn) == 4608);
static_assert(offsetof(PlayerData, reserved_4616) == 4616);
static_assert(offsetof(PlayerData, byte_4636) == 4636);
static_assert(offsetof(PlayerData, hit_flag) == 4660);
static_assert(offsetof(PlayerData, dash_stop) == 4661);
static_assert(offsetof(PlayerData, regen) == 4704);
static_assert(offsetof(PlayerData, held_move) == 4724);
static_assert(offsetof(PlayerData, alarm_track) == 5704);
static_assert(offsetof(PlayerData, node_learned) == 5716);
static_assert(offsetof(PlayerData, nodes) == 6116);
static_assert(offsetof(PlayerData, hp_odd_bonus) == 46124);
static_assert(offsetof(PlayerData, mp_odd_bonus) == 46125);
static_assert(offsetof(PlayerData, defeated) >= PLAYER_DATA_STORED_SIZE);

// Plan codes of a unit's two action slots (the planner lists them all).
enum { PLAN_NONE = 0, PLAN_UNDECIDED = 8 };
// Plan codes the turn reads.
enum { PLAN_NORMAL_SKILL = 1, PLAN_SPECIAL_SKILL = 2, PLAN_STEPPED = 3, PLAN_IDLE = 4 };

// The floor's unit containers (created and destroyed by the dungeon run).
extern PtrList* unit_list;     // acting order, the player first
extern PtrList* fire_pillars;  // fire-pillar units, in neither unit_list nor unit_grid
extern PtrList* blast_bombs;   // bombs of this turn's blasts, not in unit_grid
extern Unit* player_unit;

// Creates the three lists when they do not exist yet (the dungeon run owns them).
void unit_lists_create();
// Frees every unit of the three lists and the lists; player_unit becomes none.
void unit_lists_destroy();

Unit* player_create();
// The experience bonus (percent) a new player of the course starts with.
int32_t course_experience_bonus(int course);
// A skill tree as a new run lays it out: the main job's nodes, then the second job's beside them,
// the rest end nodes.
using PlayerNodes = int32_t (*)[SKILL_NODE_WORDS];
void player_tree_fill(PlayerNodes nodes, int job, int second_job);
void player_new_game_setup();
void player_job_stats();
Unit* monster_create(int row);
void monster_change_species(Unit* unit, int row);
void monster_set_colour(Unit* unit, int colour);
void unit_init_animation(Unit* unit);
// The behaviour record a monster follows now (berserk, confused, charmed or revived, drawn by a
// smell, else its row's); the planner's unit_ai_record adds the player's own cases.
const AiRecord* monster_ai_record(const Unit* unit);
void unit_list_add(Unit* unit);
void unit_grid_put(Unit* unit);
void unit_grid_remove(Unit* unit);
Unit* unit_at_cell(int x, int y, const Unit* ignore);
bool unit_can_enter(const Unit* unit, int x, int y);
// The unit can act into the cell: open terrain, or it passes (150) or strikes (99) through walls;
// never outside the playfield.
bool unit_cell_open(const Unit* unit, int x, int y);
// 2 x the larger of |dx| and |dy|, one less on a straight line: orthogonal neighbours 1,
// diagonal neighbours 2, the same cell -1.
inline int unit_distance(const Unit* a, const Unit* b) {
  int dx = std::abs(a->x - b->x), dy = std::abs(a->y - b->y);
  int d = 2 * (dx > dy ? dx : dy);
  return dx == 0 || dy == 0 ? d - 1 : d;
}
// Charmed or revived: on the player's side for a while.
bool charmed_or_revived(const Unit* unit);
// Returns false when no cell of the whole map can take the unit (it is then not moved).
bool unit_place_near(Unit* unit, int x, int y);
// False, as above, when the whole map is full.
bool unit_random_warp(Unit* unit);
// A unit made for the floor that found no cell on it (every cell taken): out of the grid and the
// acting order, nobody aims at it, freed. A unit never listed is only freed.
void unit_discard(Unit* unit);
void fire_pillar_add(int x, int y);
bool fire_pillar_at(int x, int y);
const char* unit_name(const Unit* unit);
void player_remember_mimic(const Unit* user, const Unit* target);
void unit_free(Unit* unit);

// The unit's monster row, or null for the player.
const MonsterRow* unit_row(const Unit* unit);
// The row index of a monster, or -1 for the player.
int unit_row_index(const Unit* unit);
