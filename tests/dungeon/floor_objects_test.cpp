/*
 * Checks how items and traps are created, named, merged, dropped and picked up, and how they are
 * spread over generated floors. Random results are tested over many seeds: a test either repeats
 * the generator's draws itself and compares, or counts outcomes against a low threshold. The other
 * tests set item fields by hand and compare names, counts or the message log. Rules depend on
 * globals such as course, rules_version, item_knowledge and player_unit, so these are set before
 * the call they affect. Items laid on the floor or put in a list stay with that list, while loose
 * ones are freed by the test.
 */
#include "dungeon/floor_objects.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/ability_table.h"
#include "data/run_knowledge.h"
#include "data/trap_table.h"
#include "data/unique_item_table.h"
#include "dungeon/conditions.h"
#include "files/settings.h"
#include "dungeon_fixture.h"

namespace {

using Items = DungeonFixture;

// Kind numbers used directly as indexes into item_table and item_knowledge. The merge test also
// relies on their order: it treats 120 and up as equipment when filling slots, so a changed number
// must keep to those ranges.
constexpr int STAFF = 30;
constexpr int GRASS = 6;
constexpr int SCROLL = 80;
constexpr int SWORD = 124;
constexpr int SHIELD = 132;
constexpr int RING = 140;
constexpr int COIN = 176;

// Returns a string of its own, so a name taken before a call can still be compared after the call
// has changed or destroyed the item.
std::string name_of(const FloorObject* object) { return item_name(object); }

// The name after its icon: "#" and one byte.
std::string shown(const FloorObject* object) { return name_of(object).substr(2); }

// A new item lying on the cell.
FloorObject* lay(int kind, int x, int y) {
  FloorObject* object = item_create(kind);
  // The position is written straight into the object, without item_drop's search for a free cell,
  // so the object lies exactly where a test wants it.
  object->x = x;
  object->y = y;
  plist_append(floor_objects, object);
  return object;
}

// Counts the filled slots from the front and stops at the first ABIL_NONE. An ability behind a gap
// is not counted: 77, ABIL_NONE, 78 gives 1.
int filled_slots(const ItemData* d) {
  int n = 0;
  while (n < ITEM_SLOTS && d->slots[n].id != ABIL_NONE) n++;
  return n;
}

// Equipment is left out of the cases because it draws for a curse twice; the next test covers it.
TEST_F(Items, EveryItemDrawsTheCurseButOnlySomeKeepIt) {
  struct Case {
    int kind;
    bool may_be_cursed;
  };
  const Case cases[] = {{GRASS, true}, {SCROLL, true}, {STAFF, true}, {ITEM_KIND_SCROLL_UNCURSE, false},
                        {ITEM_ARROW_FIRST, false}, {COIN, false}, {179, false}, {ITEM_STAIRS, false}};
  for (const Case& c : cases) {
    int cursed = 0;
    for (int seed = 0; seed < 600; seed++) {
      // The same seed is set twice. The first time the test takes the draw itself, the second time
      // item_create takes it, so both see the same number as long as the curse is the first thing
      // item_create draws. A new draw placed before it would break this test.
      SeedRandom(seed);
      int curse_draw = random_between(0, 11);
      SeedRandom(seed);
      FloorObject* item = item_create(c.kind);
      cursed += item->item->cursed;
      if (c.may_be_cursed) {
        EXPECT_EQ(item->item->cursed, curse_draw == 0) << "kind " << c.kind << " seed " << seed;
      }
      floor_object_free(item);
    }
    // One result in 12 curses the item, so 600 seeds give around 50 cursed items. The limit of 20
    // leaves room for chance but still fails if the curse never comes.
    if (c.may_be_cursed)
      EXPECT_GT(cursed, 20) << "kind " << c.kind;
    else
      EXPECT_EQ(cursed, 0) << "kind " << c.kind;
  }
}

// Either of two draws can curse a ring. The order of the draws matters here: the range 0 to 11
// comes first, then 0 to 20.
TEST_F(Items, EquipmentDrawsASecondCurse) {
  int by_second = 0;
  for (int seed = 0; seed < 600; seed++) {
    SeedRandom(seed);
    int first = random_between(0, 11);
    int second = random_between(0, 20);
    SeedRandom(seed);
    FloorObject* ring = item_create(RING);
    EXPECT_EQ(ring->item->cursed, first == 0 || second == 0) << "seed " << seed;
    // Counts rings that the first draw spared and the second one cursed. About 600 x 11/12 x 1/21
    // = 26 are expected, so more than 10 shows that the second draw really takes effect.
    by_second += first != 0 && second == 0;
    floor_object_free(ring);
  }
  EXPECT_GT(by_second, 10);
}

TEST_F(Items, CategoriesStartWithTheirCountsAndIdentification) {
  FloorObject* staff = item_create(STAFF);
  EXPECT_GE(staff->item->count, 3);
  EXPECT_LE(staff->item->count, 6);
  // The starting count is kept because the name of an unidentified staff shows the difference from
  // it and not the count itself.
  EXPECT_EQ(staff->item->initial_count, staff->item->count);
  EXPECT_EQ(staff->item->identified, 0);
  FloorObject* coin = item_create(COIN);
  EXPECT_GE(coin->item->count, 500);
  EXPECT_LE(coin->item->count, 1500);
  EXPECT_EQ(coin->item->identified, 1);
  FloorObject* stairs = item_create(ITEM_STAIRS);
  EXPECT_EQ(stairs->picture, 332);
  for (FloorObject* o : {staff, coin, stairs}) floor_object_free(o);
}

// Rarity decides both the number of abilities and the form of the name: 0 has one ability whose
// prefix stands before the kind name, 1 has two or three and a ☆ name, 2 takes its name from the
// unique table with a ★.
TEST_F(Items, EquipmentRarityAbilitiesAndNames) {
  int seen[3] = {};
  for (int seed = 0; seed < 1500; seed++) {
    SeedRandom(seed);
    // The remainder shares the 1500 seeds out evenly, 500 for each of the three kinds.
    int kind = seed % 3 == 0 ? SWORD : seed % 3 == 1 ? SHIELD : RING;
    FloorObject* item = item_create(kind);
    const ItemData* d = item->item;
    const ItemRow& row = item_table[kind];
    std::string name = d->name;
    seen[d->rarity]++;
    if (kind != RING) {
      EXPECT_GE(d->count, -2);
      EXPECT_LE(d->count, 4);
    }
    if (d->rarity == 0) {
      // This has to stop the test on failure, since the next line uses the first slot's id as an
      // index into ability_table.
      ASSERT_EQ(filled_slots(d), 1) << "seed " << seed;
      EXPECT_EQ(name, std::string(ability_table[d->slots[0].id].prefix) + row.kind_name);
    } else if (d->rarity == 1) {
      int n = filled_slots(d);
      EXPECT_TRUE(n == 2 || n == 3) << "seed " << seed;
      // The set drops duplicates, so it is as large as the number of slots only if no ability came
      // twice.
      std::set<int> ids;
      for (int i = 0; i < n; i++) ids.insert(d->slots[i].id);
      EXPECT_EQ((int)ids.size(), n) << "rare abilities are distinct, seed " << seed;
      EXPECT_EQ(name.rfind(std::string("☆") + row.kind_name + "『", 0), 0u) << name;
    } else {
      const UniqueItemRow& u = unique_item_table[d->unique_index];
      EXPECT_EQ(u.base_kind, kind);
      EXPECT_EQ(name, std::string("★") + u.name);
      EXPECT_LT(d->unique_index, 87) << "uniques after the kind's run come only from drops";
    }
    floor_object_free(item);
  }
  // Without these totals the rare and unique branches above could go unvisited and the test would
  // still pass.
  EXPECT_GT(seen[1], 50);
  EXPECT_GT(seen[2], 5);
}

// The course sets the range of the plus value and whether rarity 1 can come up. In courses 6 and 7
// the range is -2 to 4 and rare items are absent, while uniques still appear.
TEST_F(Items, CourseRulesForPlusValuesAndRareItems) {
  struct Case {
    int course_value;
    int lo, hi;
    bool rare_allowed;
  };
  const Case cases[] = {{4, -3, 6, true}, {5, -10, 20, true}, {6, -2, 4, false}, {7, -2, 4, false}};
  for (const Case& c : cases) {
    course = c.course_value;
    // Both start outside every expected range, so the first item replaces them.
    int lo = 100, hi = -100, rare = 0, unique = 0;
    for (int seed = 0; seed < 800; seed++) {
      SeedRandom(seed);
      FloorObject* item = item_create(SWORD);
      lo = std::min(lo, item->item->count);
      hi = std::max(hi, item->item->count);
      rare += item->item->rarity == 1;
      unique += item->item->rarity == 2;
      floor_object_free(item);
    }
    // Compared for equality and not as a bound, so both ends of the range must turn up within the
    // 800 seeds. With fewer seeds a wide range such as -10 to 20 could miss an end.
    EXPECT_EQ(lo, c.lo) << "course " << c.course_value;
    EXPECT_EQ(hi, c.hi) << "course " << c.course_value;
    EXPECT_EQ(rare > 0, c.rare_allowed) << "course " << c.course_value;
    EXPECT_GT(unique, 0) << "uniques stay in every course";
  }
  // Adding ITEM_UNIQUE to the kind asks for a unique outright. The course is still 7 from the last
  // case, so the request is met where rare items are barred.
  FloorObject* asked = item_create(SWORD + ITEM_UNIQUE);
  EXPECT_EQ(asked->item->rarity, 2);
  floor_object_free(asked);
}

// Follows one staff from unknown to identified. The code before the name goes from @1 (unknown
// kind) to @2 (named by the player), @3 (known kind) and @6 (this item identified). Until the last
// step the bracket holds the change in uses, afterwards the uses left.
TEST_F(Items, NamesWithAndWithoutIdentification) {
  item_knowledge[STAFF].kind_identified = 0;
  item_knowledge[STAFF].kind_named = 0;
  FloorObject* staff = item_create(STAFF);
  // 7 uses against a start of 5 show as (+2); 3 uses below show as (-2).
  staff->item->initial_count = 5;
  staff->item->count = 7;
  EXPECT_EQ(shown(staff), std::string("@1(+2)") + item_knowledge[STAFF].unidentified_name + "@7");
  staff->item->count = 3;
  EXPECT_EQ(shown(staff), std::string("@1(-2)") + item_knowledge[STAFF].unidentified_name + "@7");
  item_knowledge[STAFF].kind_named = 1;
  std::strcpy(item_knowledge[STAFF].player_name, "ぼう");
  EXPECT_EQ(shown(staff), "@2(-2)ぼう@7");
  item_knowledge[STAFF].kind_identified = 1;
  EXPECT_EQ(shown(staff), std::string("@3(-2)") + item_table[STAFF].kind_name + "@7");
  staff->item->identified = 1;
  EXPECT_EQ(shown(staff), std::string("@6(3)") + item_table[STAFF].kind_name + "@7");
  // The byte after "#" is 0x83 here. The cast is needed because a signed char would hold it as a
  // negative number and the comparison would fail.
  EXPECT_EQ((uint8_t)name_of(staff)[1], 0x80 | (323 - 320));

  FloorObject* sword = item_create(SWORD);
  // Kept because an unidentified sword shows the plain kind name, and the generated name returns
  // once it is identified.
  std::string generated = sword->item->name;
  sword->item->cursed = 1;
  sword->item->identified = 0;
  EXPECT_EQ(shown(sword), std::string("@3") + item_table[SWORD].kind_name + "@7") << "a hidden curse shows no mark";
  sword->item->identified = 1;
  struct Plus {
    int count;
    std::string text;
  };
  // A plus value of 0 leaves the bracket out altogether. The $1 in front is the curse mark,
  // visible now that the sword is identified.
  for (const Plus& p : {Plus{0, ""}, Plus{-3, "(-3)"}, Plus{2, "(+2)"}}) {
    sword->item->count = p.count;
    EXPECT_EQ(shown(sword), "$1@6" + p.text + generated + "@7");
  }
  sword->item->equipped = 1;
  sword->item->smell = 1;
  sword->item->count = 0;
  // The marks have a fixed order: the two new flags add $0 before the curse mark and $3 after it.
  EXPECT_EQ(shown(sword), "$0$1$3@6" + generated + "@7");

  FloorObject* grass = item_create(GRASS);
  grass->item->cursed = 1;
  grass->item->shop_owned = 1;
  item_knowledge[GRASS].kind_identified = 0;
  item_knowledge[GRASS].kind_named = 0;
  // The price stands between the curse mark and the name. It is taken from item_price, so the test
  // checks its place in the text and not the amount.
  EXPECT_EQ(shown(grass), "$1@4[" + std::to_string(item_price(grass)) + "Ｇ]@1" +
                              item_knowledge[GRASS].unidentified_name + "@7");

  FloorObject* coin = item_create(COIN);
  coin->item->count = 777;
  EXPECT_EQ(shown(coin), std::string("@6(777)") + item_table[COIN].kind_name + "@7");
  FloorObject* trap = trap_create(5);
  // A trap's name is the table's text as it stands, without icon or codes, so it is compared whole
  // and not through shown().
  EXPECT_EQ(name_of(trap), trap_table[5].name);
  for (FloorObject* o : {staff, sword, grass, coin, trap}) floor_object_free(o);
}

TEST_F(Items, MergingStacksAndAbilities) {
  struct Case {
    const char* what;
    int course_value;
    int into, from;
    int into_slots;  // abilities already on `into` (equipment)
    bool merged;
    // -1 means that the count must grow by the other item's whole count.
    int want_count_change;
    // -1 means that the slots are not checked.
    int want_slots;
  };
  const Case cases[] = {
      {"staffs of a kind add uses", 0, STAFF, STAFF, 0, true, -1, -1},
      {"staffs of two kinds do not", 0, STAFF, STAFF + 1, 0, false, 0, -1},
      {"weapons add plus values", 0, SWORD, SWORD + 1, 1, true, -1, 1},
      {"weapons copy abilities in course 6", 6, SWORD, SWORD, 1, true, -1, 2},
      {"rings merge only in courses 6 and 7", 0, RING, RING, 1, false, 0, 1},
      {"rings merge in course 7", 7, RING, RING, 1, true, 0, 2},
      {"a full weapon takes no grass", 0, SWORD, GRASS, 5, false, 0, 5},
      {"a weapon takes the grass's first pair", 0, SWORD, GRASS, 1, true, 0, 2},
      {"a shield takes the grass's second pair", 0, SHIELD, GRASS, 4, true, 0, 5},
      {"the plus orb adds 6", 0, SWORD, 179, 1, true, 6, 1},
      {"the staff orb adds 10 uses", 0, STAFF, 178, 0, true, 10, -1},
      {"a grass takes nothing", 0, GRASS, GRASS, 0, false, 0, -1},
  };
  for (const Case& c : cases) {
    course = c.course_value;
    FloorObject* a = item_create(c.into);
    FloorObject* b = item_create(c.from);
    // Gives equipment a known set of abilities in place of the random ones from item_create.
    // Staffs and grass lie below 120 and keep what they were created with.
    if (c.into_slots >= 0 && c.into >= 120) {
      for (int i = 0; i < ITEM_SLOTS; i++) a->item->slots[i] = {i < c.into_slots ? 77 : ABIL_NONE, 1};
      a->item->rarity = 0;
    }
    // The upper limit keeps the orbs 178 and 179 out. The id 78 differs from the 77 used above, so
    // a copied ability shows up as one more filled slot.
    if (c.from >= 120 && c.from <= 140) {
      for (int i = 0; i < ITEM_SLOTS; i++) b->item->slots[i] = {i == 0 ? 78 : ABIL_NONE, 2};
    }
    // Different counts make the sum telling: 1 + 2 = 3 when counts add up, 1 + 6 = 7 for the plus
    // orb and 1 + 10 = 11 for the staff orb.
    a->item->count = 1;
    b->item->count = 2;
    b->item->cursed = 1;
    a->item->cursed = 0;
    int before = a->item->count;
    bool merged = item_merge(a, b);
    EXPECT_EQ(merged, c.merged) << c.what;
    // The merged item is still read here and freed below, so item_merge must not free it, whether
    // or not it merged.
    int want_change = c.want_count_change == -1 ? b->item->count : c.want_count_change;
    EXPECT_EQ(a->item->count - before, want_change) << c.what;
    if (c.want_slots >= 0) {
      EXPECT_EQ(filled_slots(a->item), c.want_slots) << c.what;
    }
    // Staffs are left out of the curse check; for the other merges the curse of the second item
    // must pass to the first.
    if (merged && c.into != STAFF) {
      EXPECT_EQ(a->item->cursed, 1) << c.what << ": the curse comes along";
    }
    floor_object_free(a);
    floor_object_free(b);
  }
}

// Equipment is held between -99 and 99, while a staff's uses stop at 0: -4 becomes 0.
TEST_F(Items, CountsStayInRange) {
  FloorObject* sword = item_create(SWORD);
  FloorObject* staff = item_create(STAFF);
  sword->item->count = 150;
  item_clamp_count(sword);
  EXPECT_EQ(sword->item->count, 99);
  sword->item->count = -150;
  item_clamp_count(sword);
  EXPECT_EQ(sword->item->count, -99);
  staff->item->count = -4;
  item_clamp_count(staff);
  EXPECT_EQ(staff->item->count, 0);
  floor_object_free(sword);
  floor_object_free(staff);
}

TEST_F(Items, StrengthenCurseAndIdentifyMessages) {
  // The player must exist first, as the immunity case below writes to his abilities.
  make_player();
  FloorObject* sword = item_create(SWORD);
  sword->item->identified = 1;
  sword->item->cursed = 0;
  sword->item->count = 1;
  // Taken before the call because the message uses the old name, and the plus value in the name
  // changes from 1 to 3.
  std::string before = name_of(sword);
  item_strengthen(sword);
  EXPECT_EQ(sword->item->count, 3);
  EXPECT_EQ(mes_log_text(), before + "の攻撃力が＋２された。?");
  mes_log_clear();
  FloorObject* grass = item_create(GRASS);
  item_strengthen(grass);
  EXPECT_EQ(mes_log_text(), "しかし何も起こらなかった。?");

  mes_log_clear();
  // Taken again because the plus value has changed, and before the curse because the curse adds a
  // mark to the name.
  before = name_of(sword);
  item_curse(sword, true);
  EXPECT_EQ(sword->item->cursed, 1);
  EXPECT_EQ(mes_log_text(), before + "は呪われてしまった。?");
  mes_log_clear();
  item_curse(sword, false);
  EXPECT_EQ(mes_log_text(), "");
  FloorObject* uncurse = item_create(ITEM_KIND_SCROLL_UNCURSE);
  item_curse(uncurse, true);
  EXPECT_EQ(uncurse->item->cursed, 0);
  player_unit->abilities[66] = 1;
  FloorObject* other = item_create(GRASS);
  // Creation can curse an item by chance, so the flag is cleared to make sure that a curse found
  // below could come only from item_curse.
  other->item->cursed = 0;
  item_curse(other, true);
  EXPECT_EQ(other->item->cursed, 0) << "curse immunity";

  mes_log_clear();
  item_knowledge[GRASS].kind_identified = 0;
  item_knowledge[GRASS].kind_named = 0;
  grass->item->cursed = 0;
  // The message joins the old and the new name, so the old one has to be saved before the kind
  // becomes known.
  std::string unknown = name_of(grass);
  replay_state = REPLAY_RECORDING;
  item_seen[GRASS] = 0;
  item_announce_identify(grass);
  EXPECT_EQ(mes_log_text(), unknown + "は" + name_of(grass) + "だった。?");
  EXPECT_EQ(item_knowledge[GRASS].kind_identified, 1);
  EXPECT_EQ(item_seen[GRASS], 1);
  mes_log_clear();
  other->item->identified = 0;
  // Relies on the announcement above, which made the kind known. This second grass is then
  // identified without a message.
  item_announce_identify(other);
  EXPECT_EQ(mes_log_text(), "") << "a known kind is identified silently";
  EXPECT_EQ(other->item->identified, 1);
  item_seen[GRASS] = 0;
  for (FloorObject* o : {sword, grass, uncurse, other}) floor_object_free(o);
}

// With a starting sum of 10 and plus 3, the main value is 10 + (10 + 5) x 3 / 30 = 11.5, then 5
// from ability 77, then 0.01 x 20 x 15 = 3 from ability 86 and strength, in all 19.5. The plus
// value scales the base before the abilities are added.
TEST_F(Items, EquipmentValuesFollowPlusAbilitiesAndStats) {
  make_player();
  FloorObject* sword = item_create(SWORD);
  ItemData* d = sword->item;
  // Clears the random abilities from creation, so that the three set below are the whole input.
  for (ItemSlot& slot : d->slots) slot = {ABIL_NONE, 0};
  d->slots[0] = {77, 4};
  d->slots[1] = {86, 20};
  // Ability 77 comes a second time behind another one, so the total of 4 + 1 = 5 is reached only
  // if the search goes on past the first match.
  d->slots[2] = {77, 1};
  d->count = 3;
  player_unit->player->str = 15;
  rules_version = 3;
  item_equipment_values(sword);
  double main = item_table[SWORD].base_main + player_unit->abilities[119] + player_unit->abilities[121];
  main += (main + 5) * 3 * 0.03333333333333333;
  main += 5;
  main += 0.01 * 20 * 15;
  EXPECT_DOUBLE_EQ(d->main_value, main);
  EXPECT_EQ(item_ability_value(sword, 77), 5);
  rules_version = 1;
  EXPECT_EQ(item_ability_value(sword, 77), 4) << "the oldest rules read the first slot only";
  floor_object_free(sword);
}

TEST_F(Items, DroppedItemsFindAFreeOpenCellOrVanish) {
  FloorObject* first = item_create(GRASS);
  item_drop(first, 20, 20, false);
  EXPECT_EQ(first->x, 20);
  EXPECT_EQ(first->y, 20);
  FloorObject* second = item_create(GRASS);
  item_drop(second, 20, 20, false);
  EXPECT_FALSE(second->x == 20 && second->y == 20) << "a cell takes one object";
  EXPECT_LE(std::abs(second->x - 20), 1);
  EXPECT_EQ(floor_objects->count, 2);
  // Near the map's edge nothing lands outside.
  clear_floor_map();
  // The single open cell on the map touches (1, 0) diagonally, so the search must find it without
  // stepping to negative coordinates.
  map_set_tile(0, 1, TERRAIN_ROOM_FLOOR);
  FloorObject* edge = item_create(GRASS);
  item_drop(edge, 1, 0, false);
  EXPECT_EQ(edge->x, 0);
  EXPECT_EQ(edge->y, 1);
  // No open cell within 50: the item is destroyed with a message.
  clear_floor_map();
  FloorObject* lost = item_create(COIN);
  // The name is saved first because item_drop destroys the item; the pointer must not be used
  // afterwards. The count stays at 3 for the objects dropped earlier.
  std::string name = name_of(lost);
  mes_log_clear();
  item_drop(lost, 40, 30, false);
  EXPECT_EQ(floor_objects->count, 3);
  EXPECT_EQ(mes_log_text(), name + "はどこかへ消えてしまった。?");
}

TEST_F(Items, LineOfThrowGoesAroundCorners) {
  // A wall between (22, 22) and (26, 22) with a gap below.
  for (int y = 20; y <= 29; y++) map_set_tile(24, y, TERRAIN_WALL);
  EXPECT_FALSE(item_line_clear(22, 22, 26, 22));
  EXPECT_TRUE(item_line_clear(22, 22, 22, 28));
  // Opens one cell of the wall, in the row of the straight throw.
  map_set_tile(24, 22, TERRAIN_WATER);
  EXPECT_TRUE(item_line_clear(22, 22, 26, 22)) << "water does not stop a throw";
  // The way through is (23, 23), (24, 22), then straight on. Going straight first would hit the
  // wall at (24, 24).
  EXPECT_TRUE(item_line_clear(22, 24, 26, 22)) << "one of the two walks finds the way";
}

// From (25, 25) the stairs are 1 cell away, one grass 2 and the other 5, so each answer shows
// which objects a mode passes over. Mode 2 takes the farther grass because of its smell flag.
TEST_F(Items, NearestObjectByMode) {
  Unit* monster = make_monster(1, 25, 25);
  FloorObject* far = lay(GRASS, 30, 25);
  FloorObject* near = lay(GRASS, 27, 26);
  lay(ITEM_STAIRS, 26, 25);
  lay(GRASS, 45, 25);  // outside the room
  EXPECT_EQ(nearest_floor_object(monster, 0), near) << "the stairs are not taken";
  EXPECT_EQ(nearest_floor_object(monster, 1), nullptr);
  far->item->smell = 1;
  EXPECT_EQ(nearest_floor_object(monster, 2), far);
  near->item->shop_owned = 1;
  EXPECT_EQ(nearest_floor_object(monster, 0), far) << "shop goods are not taken";
}

TEST_F(Items, ShopArrowsJoinTheStacksAndEverythingLosesTheShopFlag) {
  make_player();
  FloorObject* arrows = item_create(ITEM_ARROW_FIRST + 2);
  arrows->item->count = 7;
  arrows->item->shop_owned = 1;
  FloorObject* grass = item_create(GRASS);
  grass->item->shop_owned = 1;
  plist_append(inventory, arrows);
  plist_append(inventory, grass);
  // The stack and the inventory are compared with their values before the call, so the test does
  // not depend on what the player starts with.
  int before = player_unit->player->arrow_stacks[2]->item->count;
  int count = inventory->count;
  collect_arrows();
  EXPECT_EQ(player_unit->player->arrow_stacks[2]->item->count, before + 7);
  EXPECT_EQ(inventory->count, count - 1);
  EXPECT_EQ(grass->item->shop_owned, 0);
}

TEST_F(Items, MonstersMergeWhatTheyTakeIntoTheirLastItem) {
  Unit* monster = make_monster(1, 25, 25);
  monster->abilities[ABIL_SLEEP] = 3;
  FloorObject* sword = item_create(SWORD);
  monster_take_item(monster, sword);
  EXPECT_EQ(monster->monster->bag->count, 1);
  EXPECT_EQ(monster->abilities[ABIL_SLEEP], 0);
  EXPECT_EQ(monster->woken, 1);
  // The orb is not kept as a separate item but merges into the sword, yet items_received counts
  // it, so it reaches 2 while the bag stays at 1.
  monster_take_item(monster, item_create(179));
  EXPECT_EQ(monster->monster->bag->count, 1) << "the orb merged into the sword";
  EXPECT_EQ(monster->monster->items_received, 2);
}

// Items and traps of generated floors: the player starts on a room's floor, the stairs come first, nothing lies outside a room's
// open cells, two objects never share a cell, and traps keep away from the player and the
// shop's entrances.
TEST_F(Items, FloorItemsAndTrapsOverManySeeds) {
  make_player();
  int shops = 0;
  for (int seed = 0; seed < 300; seed++) {
    // Course and floor number run through 9 and 40 values, which have no common divisor, so the
    // 300 seeds all get different pairs.
    course = seed % 9;
    floor_number = 1 + seed % 40;
    // Clears the shop of the floor before, whose active flag and entrances would otherwise mix
    // into this one.
    std::memset(&shop_state, 0, sizeof shop_state);
    plist_destroy(floor_objects, floor_object_free_any);
    floor_objects = plist_new();
    SeedRandom(seed);
    generate_random_floor();
    shops += shop_state.active;
    // The player is placed before the items because the check below expects traps to keep off his
    // cell.
    unit_random_warp(player_unit);
    int start = map_terrain(player_unit->x, player_unit->y);
    ASSERT_TRUE(start == TERRAIN_ROOM_FLOOR || start == TERRAIN_CORRIDOR) << "seed " << seed;
    ASSERT_NE(room_at(player_unit->x, player_unit->y), -1) << "the player starts in a room, seed " << seed;
    place_floor_items();
    ASSERT_GT(floor_objects->count, 3);
    // The shop's goods are dropped with the floor's rooms; the stairs come first after them.
    int first = 0;
    while (first < floor_objects->count && static_cast<FloorObject*>(floor_objects->items[first])->item &&
           static_cast<FloorObject*>(floor_objects->items[first])->item->shop_owned)
      first++;
    ASSERT_EQ(first, shop_state.active ? SHOP_GOODS : 0) << "seed " << seed;
    ASSERT_EQ(item_kind(static_cast<FloorObject*>(floor_objects->items[first])), ITEM_STAIRS) << "seed " << seed;
    std::set<int> cells;
    for (int i = 0; i < floor_objects->count; i++) {
      const FloorObject* o = static_cast<const FloorObject*>(floor_objects->items[i]);
      ASSERT_TRUE(map_inside(o->x, o->y));
      int t = map_terrain(o->x, o->y);
      ASSERT_TRUE(t == TERRAIN_ROOM_FLOOR || t == TERRAIN_CORRIDOR) << "seed " << seed;
      // Gives each cell on the map its own number, as y is below MAP_H; the check that the object
      // is inside the map must come first. The insert reports false when the cell is already
      // taken.
      ASSERT_TRUE(cells.insert(o->x * MAP_H + o->y).second) << "two objects on one cell, seed " << seed;
      if (i > 0) {
        ASSERT_NE(room_at(o->x, o->y), -1) << "seed " << seed;
      }
      if (o->class_ != OBJECT_TRAP) continue;
      ASSERT_FALSE(o->x == player_unit->x && o->y == player_unit->y) << "seed " << seed;
      // The entrances are compared only on floors with a shop. A trap must be more than one cell
      // away in x or y: beside an entrance at (10, 10), (11, 11) fails and (12, 10) passes.
      if (!shop_state.active) continue;
      for (const ShopCell& e : shop_state.entrances)
        ASSERT_TRUE(std::abs(o->x - e.x) > 1 || std::abs(o->y - e.y) > 1) << "trap by the shop door, seed " << seed;
    }
  }
  // Makes sure that enough floors had a shop for the checks on goods and entrances to mean
  // something.
  EXPECT_GT(shops, 10);
}

}  // namespace
