/*
 * Creates the items and traps that lie on a floor and changes items afterwards by strengthening,
 * cursing and merging. A drawn or given kind goes to item_create, which sets curse, count and
 * picture by category and hands equipment on for its plus, rarity, abilities and name. An item's
 * abilities fill its slots from the front, so the first free slot also tells how many it has. Main
 * and sub values are derived from the kind row, count, slots and current player, so code that
 * changes one of these has to recompute them afterwards.
 */
#include "dungeon/floor_objects.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/random.h"
#include "data/ability_table.h"
#include "data/equip_ability_table.h"
#include "data/item_table.h"
#include "data/item_weights.h"
#include "data/rare_names.h"
#include "data/trap_table.h"
#include "data/unique_item_table.h"
#include "dungeon/conditions.h"
#include "dungeon/run_values.h"
#include "dungeon/units.h"
#include "files/rules.h"
#include "screen/mes_log.h"

namespace {

ItemData* data_of(FloorObject* object) { return object->item; }

// Returns ITEM_SLOTS when no slot is free, so the result must be checked before it is used as an
// index. With no gaps between abilities it equals their number.
int first_free_slot(const ItemData* d) {
  for (int i = 0; i < ITEM_SLOTS; i++)
    if (d->slots[i].id == ABIL_NONE) return i;
  return ITEM_SLOTS;
}

bool slot_holds(const ItemData* d, int id) {
  for (const ItemSlot& slot : d->slots)
    if (slot.id == id) return true;
  return false;
}

// An ability of the equipment kind drawn by weight, distinct from those already in a slot.
int draw_equipment_ability(const ItemData* d, int kind) {
  // The inner table is indexed by ability id, so the position found by the walk is itself the id
  // to store.
  const EquipAbilityEntry* entries = equip_ability_table[kind - EQUIP_KIND_FIRST];
  int sum = 0;
  for (int id = 0; id < EQUIP_ABILITY_IDS; id++) sum += entries[id].weight;
  // Draws again until the ability is new to the item, so the kind's table needs at least one
  // weighted ability the item lacks, or the loop does not end.
  for (;;) {
    int r = random_between(1, sum);
    int running = 0;
    int id = 0;
    // Walks the running sum up to the drawn number. With weights 3, 0, 2 the sum is 5: r = 3 stops
    // at id 0, r = 4 at id 2. An entry of weight 0 cannot be picked, because it does not raise the
    // sum.
    for (; id < EQUIP_ABILITY_IDS; id++) {
      running += entries[id].weight;
      if (running >= r) break;
    }
    if (!slot_holds(d, id)) return id;
  }
}

// Fills the slot with a new ability and one of its ten listed values, each equally likely. The id
// is written before a caller draws for the next slot, which is what keeps the abilities of one
// item distinct.
void fill_ability_slot(ItemData* d, int slot, int kind) {
  int id = draw_equipment_ability(d, kind);
  int pick = random_between(0, 9);
  d->slots[slot].id = id;
  d->slots[slot].value = equip_ability_table[kind - EQUIP_KIND_FIRST][id].values[pick];
}

// Appends whole Shift-JIS characters of `text` while they fit, so that a long name is cut
// between characters, never inside one.
void name_append(char* name, size_t size, const char* text) {
  size_t used = std::strlen(name);
  for (size_t i = 0; text[i];) {
    uint8_t lead = (uint8_t)text[i];
    // These ranges are the lead bytes of two-byte characters. A lead byte that ends the text
    // counts as one byte, so the copy cannot step over the terminator.
    size_t width = ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) && text[i + 1] ? 2 : 1;
    // The test keeps one byte for the terminator: with size 8 and 6 bytes used, a two-byte
    // character is refused but a one-byte character still fits.
    if (used + width >= size) break;
    for (size_t k = 0; k < width; k++) name[used++] = text[i++];
  }
  name[used] = 0;
}

void set_name(ItemData* d, std::initializer_list<const char*> parts) {
  d->name[0] = 0;
  for (const char* part : parts) name_append(d->name, sizeof d->name, part);
}

// "☆" + kind name + "『" + epithet + "』", the epithet drawn from the word lists.
void name_rare(ItemData* d) {
  int form = random_between(0, 1);
  if (form == 0) {
    int e = random_between(0, RARE_EPITHET_COUNT - 1);
    set_name(d, {"☆", d->kind_row->kind_name, "『", rare_epithets[e], "』"});
  } else {
    int a = random_between(0, RARE_ADJECTIVE_COUNT - 1);
    int n = random_between(0, RARE_NOUN_COUNT - 1);
    set_name(d, {"☆", d->kind_row->kind_name, "『", rare_adjectives[a], rare_nouns[n], "』"});
  }
}

// Needs kind_row set and the slots emptied beforehand. Rarity is 0 for normal, 1 for rare and 2
// for unique; a rarity already set by item_create is kept, and only 0 is rolled here.
void roll_item_properties(FloorObject* object) {
  ItemData* d = data_of(object);
  const int kind = d->kind_row->id;
  const int category = d->kind_row->category;
  if (category == CAT_WEAPON || category == CAT_SHIELD) {
    int plus;
    if (course == 4) {
      plus = random_between(-3, 6);
    } else if (course == 5) {
      plus = random_between(-10, 20);
    } else {
      // One time in three the plus is 0 outright, and the other range contains 0 as well, so 0
      // comes up 3 times in 7 overall.
      int zero = random_between(0, 2);
      plus = zero == 0 ? 0 : random_between(-2, 4);
    }
    d->count = plus;
  }
  if (d->rarity == 0) {
    int rare_limit = course == 4 ? 15 : 10;
    int r = random_between(0, 99);
    if (r < rare_limit) {
      d->rarity = 1;
    } else {
      // The unique roll is made only after the rare roll fails, so its real chance is 2% of the
      // remaining 90%, or 1.8%; in course 4 it is 2% of 85%, or 1.7%.
      int u = random_between(0, 99);
      if (u < 2) d->rarity = 2;
    }
    // Courses 6 and 7 turn a rolled rare back into a normal item. A rare asked for through
    // item_create skips this block and stays rare.
    if ((course == 6 || course == 7) && d->rarity == 1) d->rarity = 0;
  }
  // The weapon pictures rely on the order of the kind ids: up to ITEM_SCEPTRE, then up to
  // ITEM_KATANA, then the rest. item_equipment_values splits the weapon masteries at the same ids,
  // so a new weapon kind must go into the right run.
  if (category == CAT_RING)
    object->picture = 327;
  else if (category == CAT_SHIELD)
    object->picture = 404;
  else if (kind <= ITEM_SCEPTRE)
    object->picture = 401;
  else if (kind <= ITEM_KATANA)
    object->picture = 402;
  else
    object->picture = 403;

  if (d->rarity == 2) {
    int first = -1, last = -1;
    // Finds the run of unique rows built on this kind. The scan stops at the first other kind
    // after a match, so rows with the same base kind must stand next to each other in the table.
    for (int i = 0; i < UNIQUE_ITEM_SLOTS; i++) {
      if (unique_item_table[i].base_kind == kind) {
        if (first == -1) first = i;
        last = i;
      } else if (first != -1) {
        break;
      }
    }
    if (first != -1) {
      int index = random_between(first, last);
      const UniqueItemRow& row = unique_item_table[index];
      d->unique_index = index;
      for (int i = 0; i < ITEM_SLOTS; i++) {
        d->slots[i].id = row.pairs[i].id;
        d->slots[i].value = row.pairs[i].value;
      }
      set_name(d, {"★", row.name});
    }
  } else {
    // A normal item gets one ability and a rare one two or three. The slots are filled before
    // naming, because a normal item's name starts with the prefix of the ability in slot 0.
    int n = 1;
    if (d->rarity == 1) n = random_between(2, 3);
    for (int i = 0; i < n; i++) fill_ability_slot(d, i, kind);
    if (d->rarity == 0)
      set_name(d, {ability_table[d->slots[0].id].prefix, d->kind_row->kind_name});
    else
      name_rare(d);
  }
  // Comes last because the values depend on the plus and the slots set above.
  item_equipment_values(object);
}

// Flags are only ever added: an identified or cursed b marks a, while a plain b does not clear
// what a already has.
void carry_flags(ItemData* a, const ItemData* b) {
  if (b->identified) a->identified = 1;
  if (b->cursed) a->cursed = 1;
}

// Copies b's abilities (its first up to its first free slot) into a from a's first free slot
// while the slot index stays below the merge limit.
void copy_slots(ItemData* a, const ItemData* b) {
  // With two abilities in a and three in b, b's slots 0 to 2 go to a's slots 2 to 4 if the limit
  // allows. Duplicates are not filtered out; item_ability_value decides how repeated ids count.
  int to = first_free_slot(a);
  int end = first_free_slot(b);
  for (int from = 0; from < end && to < ITEM_MERGE_SLOT_LIMIT; from++, to++) a->slots[to] = b->slots[from];
}

// Adds one ability pair of b's kind to a's first free slot; false when a is full.
bool merge_pair(FloorObject* into, const ItemData* b, int pair, int tripled_unique) {
  ItemData* a = data_of(into);
  int n = first_free_slot(a);
  // Tested before anything is written, so a refused merge leaves the item as it was.
  if (n >= ITEM_MERGE_SLOT_LIMIT) return false;
  const AbilityPair& p = b->kind_row->pairs[pair];
  // The ability counts three times when the receiving item is the one unique item named by the
  // caller: a value of 4 is stored as 12.
  int factor = (a->rarity == 2 && a->unique_index == tripled_unique) ? 3 : 1;
  a->slots[n].id = p.id;
  a->slots[n].value = p.value * factor;
  a->identified = 1;
  if (b->cursed) a->cursed = 1;
  item_equipment_values(into);
  return true;
}

// Turns a normal item into a rare one: its abilities stay, new ones follow them, and it gets a new
// name. Like merge_pair, it refuses before changing anything when the slots are at the limit.
bool merge_rare(FloorObject* into, const ItemData* b) {
  ItemData* a = data_of(into);
  int n = first_free_slot(a);
  if (n >= ITEM_MERGE_SLOT_LIMIT) return false;
  int unused = random_between(1, 3);
  (void)unused;
  // Adds at most four abilities and none beyond slot 4: from n = 1 it fills slots 1 to 4, from n =
  // 2 slots 2 to 4. At n = 5 or more the loop adds nothing.
  int k = 5 - n < 4 ? 5 - n : 4;
  for (int i = 0; i < k; i++) fill_ability_slot(a, n + i, a->kind_row->id);
  name_rare(a);
  a->rarity = 1;
  if (b->cursed) a->cursed = 1;
  return true;
}

}  // namespace

bool is_equipment_category(int category) {
  return category == CAT_RING || category == CAT_WEAPON || category == CAT_SHIELD;
}

// Takes a kind id, plain or with ITEM_RARE or ITEM_UNIQUE added to force the rarity. The unique
// offset is tested first, since such a number would pass the rare test too. What remains must be a
// valid index into item_table.
FloorObject* item_create(int k) {
  FloorObject* object = floor_object_new(OBJECT_ITEM);
  ItemData* d = data_of(object);
  if (k >= ITEM_UNIQUE) {
    d->rarity = 2;
    k -= ITEM_UNIQUE;
  } else if (k >= ITEM_RARE) {
    d->rarity = 1;
    k -= ITEM_RARE;
  }
  d->kind_row = &item_table[k];
  // One item in twelve starts cursed, except the uncurse scroll. Several categories below clear
  // the flag again, so this has to run before the switch.
  int curse = random_between(0, 11);
  if (curse == 0 && k != ITEM_KIND_SCROLL_UNCURSE) d->cursed = 1;
  // Must precede roll_item_properties, whose draws look through the slots for abilities already
  // held.
  for (ItemSlot& slot : d->slots) slot.id = ABIL_NONE;
  switch (d->kind_row->category) {
    case CAT_STAFF: {
      int uses = random_between(3, 6);
      d->initial_count = uses;
      d->count = uses;
      object->picture = 323;
      break;
    }
    case CAT_RING:
    case CAT_WEAPON:
    case CAT_SHIELD: {
      // Equipment gets a second chance of 1 in 21 to be cursed, which together with the first
      // makes 8 in 63, about 12.7%.
      int extra_curse = random_between(0, 20);
      if (extra_curse == 0) d->cursed = 1;
      roll_item_properties(object);
      break;
    }
    case CAT_MAGIC_STONE:
      d->identified = 1;
      object->picture = 326;
      break;
    case CAT_GRASS: object->picture = 324; break;
    case CAT_SCROLL: object->picture = 321; break;
    case CAT_ARROW: {
      int count = random_between(3, 6);
      d->count = count;
      d->cursed = 0;
      d->identified = 1;
      object->picture = 322;
      break;
    }
    case CAT_MEAT:
      d->count = 50;
      d->cursed = 0;
      d->identified = 1;
      object->picture = 328;
      break;
    case CAT_MANA:
      d->identified = 1;
      object->picture = 329;
      break;
    case CAT_BREAD:
      d->identified = 1;
      object->picture = 325;
      break;
    case CAT_COIN: {
      // Gives between 500 and 1500 gold.
      int gold = random_between(0, 1000);
      d->count = gold + 500;
      d->cursed = 0;
      d->identified = 1;
      object->picture = 320;
      break;
    }
    case CAT_ORB:
      d->cursed = 0;
      d->identified = 1;
      object->picture = 330;
      break;
    // The remaining kinds share this branch and get their picture by kind rather than by category;
    // one not listed gets picture 0.
    default:
      d->cursed = 0;
      d->identified = 1;
      switch (k) {
        case ITEM_STAIRS_UP: object->picture = 331; break;
        case ITEM_STAIRS: object->picture = 332; break;
        case ITEM_MAGIC_CIRCLE: object->picture = 333; break;
        case ITEM_MIRUNE: object->picture = 392; break;
        case ITEM_TORCH: object->picture = 407; break;
        default: object->picture = 0; break;
      }
      break;
  }
  return object;
}

// The row must be a valid index, such as trap_random_row returns. The object points at the table's
// row and holds no copy of it.
FloorObject* trap_create(int row) {
  FloorObject* object = floor_object_new(OBJECT_TRAP);
  object->trap = &trap_table[row];
  object->picture = trap_table[row].picture;
  return object;
}

// Starts again from the kind's base values on each call, so repeated calls do not pile up bonuses.
// Rings get 0 for both values, and other categories and traps are left untouched. Without a
// player, abilities and stats count as 0.
void item_equipment_values(FloorObject* object) {
  if (object->class_ != OBJECT_ITEM) return;
  ItemData* d = data_of(object);
  const int category = d->kind_row->category;
  if (category == CAT_RING) {
    d->main_value = 0.0;
    d->sub_value = 0.0;
    return;
  }
  if (category != CAT_WEAPON && category != CAT_SHIELD) return;
  static const int32_t no_abilities[ABILITY_SLOTS] = {};
  const int32_t* ab = player_unit ? player_unit->abilities : no_abilities;
  const PlayerData* p = player_unit ? player_unit->player : nullptr;
  const int kind = d->kind_row->id;
  double main = d->kind_row->base_main;
  double sub = d->kind_row->base_sub;
  if (category == CAT_WEAPON) {
    main += ab[ABIL_WEAPON_MASTERY];
    sub += ab[ABIL_WEAPON_MASTERY];
    int mastery =
        kind <= ITEM_SCEPTRE ? ABIL_BLUNT_MASTERY : kind <= ITEM_KATANA ? ABIL_SWORD_MASTERY : ABIL_AXE_MASTERY;
    main += ab[mastery];
    sub += ab[mastery];
  } else {
    main += ab[ABIL_SHIELD_MASTERY];
    sub += ab[ABIL_SHIELD_MASTERY];
  }
  // Each plus adds a thirtieth of main + 5. With main at 10, a count of 6 adds 15 * 6 / 30 = 3,
  // and -6 takes 3 away. Masteries are already in main and so are scaled; the slot bonuses below
  // are added afterwards and are not.
  main += (main + 5) * d->count * 0.03333333333333333;
  main += item_ability_value(object, ABIL_WEAPON_ATTACK_UP);
  main += item_ability_value(object, ABIL_SHIELD_DEFENCE_UP);
  sub += item_ability_value(object, ABIL_WEAPON_HIT_UP);
  sub += item_ability_value(object, ABIL_SHIELD_EVASION_UP);
  const int str = p ? p->str : 0, mag = p ? p->mag : 0, dex = p ? p->dex : 0;
  // Matches six consecutive ability ids from ABIL_STRENGTH_SHARPENED, so their order must stay in
  // step with this array. Each point adds 1% of the stat: a value of 20 with a stat of 50 adds 10.
  const int stat_of[6] = {str, mag, dex, str, mag, dex};
  for (int i = 0; i < 6; i++) main += 0.01 * item_ability_value(object, ABIL_STRENGTH_SHARPENED + i) * stat_of[i];
  d->main_value = main;
  d->sub_value = sub;
}

// Recomputes equipment both on the floor and in the inventory, for use after the player's
// abilities or stats change. Either list may be null.
void items_refresh_values() {
  PtrList* lists[2] = {floor_objects, inventory};
  for (PtrList* list : lists) {
    if (!list) continue;
    for (int i = 0; i < list->count; i++) {
      FloorObject* object = static_cast<FloorObject*>(list->items[i]);
      if (object->class_ == OBJECT_ITEM && is_equipment_category(item_category(object)))
        item_equipment_values(object);
    }
  }
}

// Gives 0 when the item lacks the ability. If two slots hold it with 3 and 5, rules versions below
// 2 count only the first, 3, while later ones return the sum, 8.
int item_ability_value(const FloorObject* object, int id) {
  if (object->class_ != OBJECT_ITEM) return 0;
  int sum = 0;
  for (const ItemSlot& slot : object->item->slots) {
    if (slot.id != id) continue;
    if (rules_version < 2) return slot.value;
    sum += slot.value;
  }
  return sum;
}

// Weighted draw from the current course's row, by the same running sum as the ability draw. The
// result is a plain kind without a rarity offset, so item_create rolls the rarity itself.
int item_random_kind() {
  const int32_t* weights = item_kind_weights[course];
  int sum = 0;
  for (int k = 0; k < ITEM_KIND_COUNT; k++) sum += weights[k];
  int r = random_between(1, sum);
  int running = 0;
  for (int k = 0; k < ITEM_KIND_COUNT; k++) {
    running += weights[k];
    if (running >= r) return k;
  }
  return ITEM_KIND_COUNT - 1;
}

int trap_random_row() {
  int weight_sum = 0;
  for (const TrapRow& trap : trap_table) weight_sum += trap.weight;
  int r = random_between(1, weight_sum);
  int running = 0;
  int which = 0;
  // Stops one row early, so the last row takes whatever the earlier ones leave. With weights 2, 3,
  // 5, r = 5 gives row 1 and r = 6 runs through to row 2.
  for (; which < TRAP_COUNT - 1; which++) {
    running += trap_table[which].weight;
    if (running >= r) break;
  }
  return which;
}

// Equipment may go down to -99 because its count is a plus or minus; staffs, scrolls, mana and
// bread stop at 0. Other categories, such as arrows and coins, keep their count as it is.
void item_clamp_count(FloorObject* object) {
  if (object->class_ != OBJECT_ITEM) return;
  int32_t& count = object->item->count;
  switch (item_category(object)) {
    case CAT_RING:
    case CAT_WEAPON:
    case CAT_SHIELD:
      if (count < -99) count = -99;
      if (count > 99) count = 99;
      break;
    case CAT_STAFF:
    case CAT_SCROLL:
    case CAT_MANA:
    case CAT_BREAD:
      if (count < 0) count = 0;
      if (count > 99) count = 99;
      break;
    default:
      break;
  }
}

void item_strengthen(FloorObject* object) {
  char name[1024];
  // The name is copied before the count changes, so the message shows the item as it was.
  std::snprintf(name, sizeof name, "%s", item_name(object));
  char line[1200];
  int category = item_category(object);
  if (category == CAT_WEAPON || category == CAT_SHIELD) {
    object->item->count += 2;
    // The limit of 99 still holds, so a weapon at 98 ends at 99.
    item_clamp_count(object);
    player_equip_abilities();
    std::snprintf(line, sizeof line, "%s%s", name,
                  category == CAT_WEAPON ? "の攻撃力が＋２された。" : "の防御力が＋２された。");
    mes_add(line);
  } else if (category == CAT_STAFF) {
    object->item->count += 5;
    item_clamp_count(object);
    std::snprintf(line, sizeof line, "%s%s", name, "の使用回数が＋５された。");
    mes_add(line);
  } else {
    mes_add("しかし何も起こらなかった。");
  }
}

void item_curse(FloorObject* object, bool announce) {
  if (object->class_ != OBJECT_ITEM) return;
  // An immune player or an uncurse scroll ends the call without a message, even when announce is
  // set.
  if ((player_unit && player_unit->abilities[ABIL_CURSE_IMMUNE] != 0) || item_kind(object) == ITEM_KIND_SCROLL_UNCURSE)
    return;
  char line[1200];
  if (object->item->cursed) {
    std::snprintf(line, sizeof line, "%s%s", item_name(object), "はすでに呪われている。");
  } else {
    // The text is built before the flag is set, so the name is that of the item before the curse.
    std::snprintf(line, sizeof line, "%s%s", item_name(object), "は呪われてしまった。");
    object->item->cursed = 1;
  }
  player_equip_abilities();
  if (announce) mes_add(line);
}

// Merges from into into and returns whether the merge took place; from itself is not changed or
// removed here. Matching categories are tried first, then the ability pair that from's kind
// offers, then the orbs, and the first rule that fits decides.
bool item_merge(FloorObject* into, FloorObject* from) {
  if (into->class_ != OBJECT_ITEM || from->class_ != OBJECT_ITEM) return false;
  ItemData* a = into->item;
  const ItemData* b = from->item;
  const int ca = a->kind_row->category;
  const int cb = b->kind_row->category;
  const int kb = b->kind_row->id;
  const bool free_merging = course == 6 || course == 7;
  // Only staffs of the same kind combine. Their uses add up to at most 99, so 60 and 50 give 99.
  if (ca == CAT_STAFF && kb == a->kind_row->id) {
    if (b->identified) a->identified = 1;
    a->count += b->count;
    item_clamp_count(into);
    return true;
  }
  // Any two weapons, or any two shields, add their pluses: 3 and -1 make 2. Abilities are carried
  // over only in courses 6 and 7.
  if ((ca == CAT_WEAPON || ca == CAT_SHIELD) && cb == ca) {
    carry_flags(a, b);
    if (free_merging) copy_slots(a, b);
    a->count += b->count;
    item_clamp_count(into);
    item_equipment_values(into);
    return true;
  }
  if (ca == CAT_RING && cb == CAT_RING) {
    // Returns here in other courses, so two rings never reach the pair rules below.
    if (!free_merging) return false;
    carry_flags(a, b);
    if (first_free_slot(a) >= ITEM_MERGE_SLOT_LIMIT) return false;
    copy_slots(a, b);
    return true;
  }
  // The pair is chosen by the receiving item: 0 for a weapon, 1 for a shield, 2 for a ring. Rings
  // pass -1, as no unique ring triples the value.
  const AbilityPair* pairs = b->kind_row->pairs;
  if (ca == CAT_WEAPON && pairs[0].id != ABIL_NONE) return merge_pair(into, b, 0, UNIQUE_NAMELESS_SWORD);
  if (ca == CAT_SHIELD && pairs[1].id != ABIL_NONE) return merge_pair(into, b, 1, UNIQUE_NAMELESS_SHIELD);
  if (ca == CAT_RING && pairs[2].id != ABIL_NONE) return merge_pair(into, b, 2, -1);
  if ((ca == CAT_WEAPON || ca == CAT_SHIELD) && kb == ITEM_EARTH_ORB) {
    a->count += 6;
    item_clamp_count(into);
    if (b->cursed) a->cursed = 1;
    item_equipment_values(into);
    return true;
  }
  // Rare and unique equipment is turned away, so this orb works only while the rarity is still 0.
  if (is_equipment_category(ca) && a->rarity == 0 && kb == ITEM_MIRACLE_ORB) return merge_rare(into, b);
  int added = 0;
  if (ca == CAT_STAFF && kb == ITEM_MAGIC_ORB) added = 10;
  if ((ca == CAT_MANA || ca == CAT_BREAD) && kb == ITEM_LIFE_ORB) added = 4;
  if (ca == CAT_SCROLL && kb == ITEM_WISDOM_ORB) added = 2;
  // No listed combination matched, so the merge is refused with the count unchanged.
  if (added == 0) return false;
  a->count += added;
  if (b->cursed) a->cursed = 1;
  item_clamp_count(into);
  return true;
}
