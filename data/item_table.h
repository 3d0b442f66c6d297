// Item kinds: the ItemCategory codes, the ItemRow record and item_table, the 216 kinds of item
// the game knows (row index = kind), and the one name of each kind the code singles out. What a
// run learns about a kind (identified, named, its shuffled unidentified name) is kept apart, in
// data/run_knowledge.h.
#pragma once

#include <cstdint>

#include "core/task.h"
#include "data/ability_table.h"

enum ItemCategory : int32_t {
  CAT_STAFF = 0,
  CAT_RING = 1,
  CAT_WEAPON = 2,
  CAT_SHIELD = 3,
  CAT_MAGIC_STONE = 4,
  CAT_GRASS = 5,
  CAT_SCROLL = 6,
  CAT_ARROW = 7,
  CAT_MEAT = 8,
  CAT_MANA = 9,
  CAT_BREAD = 10,
  CAT_COIN = 11,
  CAT_ORB = 12,
  CAT_SPECIAL = 13,  // stairs, magic circle, torch and the empty rows
};

enum {
  ITEM_KIND_COUNT = 216,
  ITEM_LISTED_COUNT = 173,  // kinds with a page in the item database
  ITEM_ACTION_COUNT = 18,   // item actions, numbered as in the action list

  // Kinds the rules and screens name, each after its row's kind name; a stretch of kinds that a
  // rule draws from or steps through is named by its first and last kinds.
  ITEM_HP_DOWN_GRASS = 3,         // ＨＰ低下の草
  ITEM_GRASS_LAST = 26,           // レベルアップの草
  ITEM_STAFF_FIRST = 30,          // 弱炎の杖
  ITEM_MP_SWAP_STAFF = 61,        // ＭＰ交換の杖
  ITEM_SPLIT_STAFF = 69,          // 分裂の杖
  ITEM_STAFF_LAST = 75,           // マジックダウンの杖
  ITEM_SCROLL_FIRST = 80,         // 火炎の巻物
  ITEM_KIND_SCROLL_UNCURSE = 85,  // 解呪の巻物: never cursed
  ITEM_SUMMON_SCROLL = 106,       // 召喚の巻物
  ITEM_FIRE_STONE = 110,          // 火の魔石, first of the four element stones
  ITEM_EARTH_STONE = 113,         // 土の魔石, last of them
  ITEM_WEAPON_FIRST = 120,        // weapons 120..131
  ITEM_MACE = 120,                // メイス
  ITEM_SCEPTRE = 121,             // セプター
  ITEM_DAGGER = 122,              // ダガー
  ITEM_KATANA = 126,              // カタナ
  ITEM_WEAPON_LAST = 131,         // プージ
  ITEM_SHIELD_FIRST = 132,        // 円盾
  ITEM_SHIELD_LAST = 139,         // 聖盾
  ITEM_RING = 140,                // 指輪, the one ring kind
  ITEM_ARROW_FIRST = 160,         // arrow kinds 160..165
  ITEM_BONE_ARROW = 160,          // 骨の矢
  ITEM_SILVER_ARROW = 161,        // 銀の矢
  ITEM_STATUS_ARROW = 162,        // 状態変化の矢
  ITEM_PIERCING_ARROW = 163,      // 貫通の矢
  ITEM_IRON_ARROW = 164,          // 鉄の矢
  ITEM_FIRE_ARROW = 165,          // 火炎の矢
  ITEM_BREAD = 166,               // パン
  ITEM_SMALL_BREAD = 167,         // 小さいパン
  ITEM_LARGE_BREAD = 168,         // 大きいパン
  ITEM_ROTTEN_BREAD = 169,        // 腐ったパン
  ITEM_MANA = 171,                // マナ
  ITEM_SMALL_MANA = 172,          // 小さいマナ
  ITEM_LARGE_MANA = 173,          // 大きいマナ
  ITEM_ROTTEN_MANA = 174,         // 腐ったマナ
  ITEM_COIN = 176,                // コイン
  ITEM_MAGIC_ORB = 178,           // 魔力の宝珠
  ITEM_EARTH_ORB = 179,           // 大地の宝珠
  ITEM_LIFE_ORB = 180,            // 生命の宝珠
  ITEM_WISDOM_ORB = 181,          // 知恵の宝珠
  ITEM_MIRACLE_ORB = 182,         // 奇跡の宝珠
  ITEM_SLIME_MEAT = 183,          // スライムの肉
  ITEM_SQUID_MEAT = 204,          // イカの肉
  ITEM_MAIKA_ROAST = 209,         // マイカロースト
  ITEM_SUPER_ROAST = 210,         // スーパーロースト
  ITEM_STAIRS_UP = 211,           // 階段, drawn leading up; no floor lays it
  ITEM_STAIRS = 212,              // 階段, the stairs every floor lays
  ITEM_MAGIC_CIRCLE = 213,        // 魔方陣
  ITEM_MIRUNE = 214,              // ミルネ
  ITEM_TORCH = 215,               // たいまつ
};

// Item actions the rules name, by their number in the action list.
enum ItemAction {
  ACTION_PICK_UP = 0,
  ITEM_ACTION_SHOOT = 3,
  ACTION_EQUIP = 4,
  ACTION_TAKE_OFF = 6,
  ACTION_SELF = 9,
  ACTION_PUT = 10,
  ACTION_NAME = 12,
  ACTION_DETAILS = 13,
  ACTION_STEP_ON = 14,
  ACTION_DISARM = 15,
  ACTION_STAIRS = 16,
};

// read_target of a scroll: read at once, or the reader picks an item first.
enum { READ_NO_TARGET = 0, READ_PICK_ITEM = 1, READ_NOT_A_SCROLL = 3 };

struct AbilityPair {
  int32_t id;  // AbilityId, ABIL_NONE = empty
  int32_t value;
};

struct ItemRow {
  int32_t id;        // the kind, equal to the row index
  int32_t category;  // ItemCategory
  int32_t price;     // base price in gold
  int32_t base_main; // weapon attack or shield defence before bonuses
  int32_t base_sub;  // weapon hit or shield evasion before bonuses
  int32_t reserved;  // always 0
  int32_t read_target;      // scrolls 0 or 1, every other row 3
  uint8_t listed;           // has a page in the item database
  AbilityPair pairs[3];     // given when merged into a weapon, a shield, a ring
  char initial_unidentified_name[64];  // before the run starts shuffle it (item_knowledge)
  char kind_name[64];
  char description[256];
  uint8_t permissions[ITEM_ACTION_COUNT];  // byte n = 1: item action n allowed
  const TaskType* use_effect;    // used, drunk, eaten, shot, or hitting after a throw
  const TaskType* staff_action;  // a staff's swing
  const TaskType* read_effect;   // a scroll's effect
  const TaskType* read_action;   // the action carrying a scroll's effect, or none
};

extern const ItemRow item_table[ITEM_KIND_COUNT];

// The kind of the index-th kind with a database page (0..172), in table order; -1 past the end.
int item_kind_by_index(int index);
