/*
 * Builds the coloured display names of traps and items and keeps the tables of item kinds and
 * unique items the player has met. item_name puts a name together from the object's own flags and
 * from what kind_knowledge says about its kind. item_announce_identify calls it before and after
 * setting those flags, so one message can show the old name and the new one. Both functions that
 * write the seen tables here do so only while replay_state is REPLAY_RECORDING, so playing back a
 * replay adds nothing.
 */
#include "dungeon/floor_objects.h"

#include <cstdio>
#include <cstring>

#include "data/item_table.h"
#include "data/run_knowledge.h"
#include "data/trap_table.h"
#include "dungeon/run_values.h"
#include "dungeon/units.h"
#include "files/settings.h"
#include "screen/mes_log.h"

namespace {

constexpr int ITEM_PICTURE_FIRST = 320;

// The kind's text and colour as the player knows the kind.
const char* kind_text(const ItemRow* row) {
  // The real name wins over a name the player gave, even if both flags are set.
  const ItemKnowledge& known = kind_knowledge(row);
  if (known.kind_identified) return row->kind_name;
  if (known.kind_named) return known.player_name;
  return known.unidentified_name;
}

const char* kind_colour(const ItemRow* row) {
  const ItemKnowledge& known = kind_knowledge(row);
  // A staff of a known kind gets @3 because item_name asks for this colour only while the staff
  // itself is unidentified.
  if (known.kind_identified) return row->category == CAT_STAFF ? "@3" : "@6";
  if (known.kind_named) return "@2";
  return "@1";
}

// Appends printf output to the name buffer.
template <typename... Args>
void append(char* buffer, size_t size, const char* format, Args... args) {
  // The buffer must already end in a zero byte, since the text goes in at that point; a full
  // buffer is left alone and a long piece is cut to fit.
  size_t used = std::strlen(buffer);
  if (used + 1 >= size) return;
  std::snprintf(buffer + used, size - used, format, args...);
}
}  // namespace

const char* item_name(const FloorObject* object) {
  // The result points into this one buffer, so it holds only until the next call; keeping two
  // names means copying the first.
  static char buffer[1024];
  buffer[0] = 0;
  if (object->class_ == OBJECT_TRAP) {
    std::snprintf(buffer, sizeof buffer, "%s", object->trap->name);
    return buffer;
  }
  const ItemData* d = object->item;
  const ItemRow* row = d->kind_row;
  const int category = row->category;
  buffer[0] = '#';
  // The set top bit keeps this byte from being 0, which would end the string: picture 320 gives
  // 0x80, picture 325 gives 0x85.
  buffer[1] = (char)(0x80 | ((object->picture - ITEM_PICTURE_FIRST) & 0x7F));
  buffer[2] = 0;
  if (d->equipped) append(buffer, sizeof buffer, "%s%d", "$", 0);
  // On equipment the curse mark waits until the piece is identified; on other items it shows at
  // once.
  if (d->cursed && (!is_equipment_category(category) || d->identified)) append(buffer, sizeof buffer, "%s%d", "$", 1);
  if (d->smell) append(buffer, sizeof buffer, "%s%d", "$", 3);
  if (d->shop_owned) append(buffer, sizeof buffer, "@4[%dＧ]", item_price(object));
  switch (category) {
    case CAT_STAFF:
      if (d->identified) {
        append(buffer, sizeof buffer, "@6(%d)%s", d->count, row->kind_name);
      } else {
        append(buffer, sizeof buffer, "%s", kind_colour(row));
        // An unidentified staff shows only the change from its starting count: 3 left of 5 gives
        // (-2).
        if (d->count > d->initial_count) append(buffer, sizeof buffer, "(+%d)", d->count - d->initial_count);
        if (d->count < d->initial_count) append(buffer, sizeof buffer, "(-%d)", d->initial_count - d->count);
        append(buffer, sizeof buffer, "%s", kind_text(row));
      }
      break;
    case CAT_RING:
      append(buffer, sizeof buffer, "%s", d->identified ? "@6" : "@3");
      append(buffer, sizeof buffer, "%s", d->identified ? d->name : row->kind_name);
      break;
    case CAT_WEAPON:
    case CAT_SHIELD:
      if (d->identified) {
        append(buffer, sizeof buffer, "%s", "@6");
        if (d->count > 0) append(buffer, sizeof buffer, "(+%d)", d->count);
        // A negative count prints its own sign, and 0 prints no brackets.
        if (d->count < 0) append(buffer, sizeof buffer, "(%d)", d->count);
        append(buffer, sizeof buffer, "%s", d->name);
      } else {
        append(buffer, sizeof buffer, "@3%s", row->kind_name);
      }
      break;
    case CAT_SCROLL:
      append(buffer, sizeof buffer, "%s", kind_colour(row));
      if (d->count > 0) append(buffer, sizeof buffer, "(%d)", d->count);
      append(buffer, sizeof buffer, "%s", kind_text(row));
      break;
    case CAT_ARROW:
    case CAT_COIN:
      append(buffer, sizeof buffer, "@6(%d)%s", d->count, row->kind_name);
      break;
    case CAT_MANA:
    case CAT_BREAD:
      append(buffer, sizeof buffer, "%s", "@6");
      if (d->count > 0) append(buffer, sizeof buffer, "(%d)", d->count);
      append(buffer, sizeof buffer, "%s", row->kind_name);
      break;
    default:
      append(buffer, sizeof buffer, "%s%s", d->identified ? "@6" : kind_colour(row), kind_text(row));
      break;
  }
  append(buffer, sizeof buffer, "%s", "@7");
  return buffer;
}

void item_announce_identify(FloorObject* object) {
  if (object->class_ != OBJECT_ITEM) return;
  ItemData* d = object->item;
  const ItemRow* row = d->kind_row;
  if (!kind_knowledge(row).kind_identified) {
    char before[1100];
    // Copied out here because the second item_name call overwrites the shared buffer.
    std::snprintf(before, sizeof before, "%sは", item_name(object));
    kind_knowledge(row).kind_identified = 1;
    // Both flags must be set before the name is built again: some categories read the item's flag,
    // others the kind's.
    d->identified = 1;
    char line[2200];
    std::snprintf(line, sizeof line, "%s%sだった。", before, item_name(object));
    mes_add(line);
  }
  // An item of an already known kind is identified without a message.
  d->identified = 1;
  if (replay_state == REPLAY_RECORDING) {
    item_seen[row->id] = 1;
    if (d->rarity == 2) artifact_seen[d->unique_index] = 1;
  }
}

void item_record_seen() {
  if (replay_state != REPLAY_RECORDING) return;
  if (inventory) {
    for (int i = 0; i < inventory->count; i++) {
      const FloorObject* object = static_cast<const FloorObject*>(inventory->items[i]);
      if (object->class_ != OBJECT_ITEM || !kind_knowledge(object->item->kind_row).kind_identified) continue;
      item_seen[object->item->kind_row->id] = 1;
      // The kind being known is enough for item_seen, but a unique item must also be identified
      // itself.
      if (object->item->rarity == 2 && object->item->identified) artifact_seen[object->item->unique_index] = 1;
    }
  }
  if (player_unit) {
    // Arrow stacks need no identified kind, as item_name shows their kind name in any case; empty
    // slots and stacks of 0 are skipped.
    for (const FloorObject* stack : player_unit->player->arrow_stacks)
      if (stack && stack->item->count != 0) item_seen[stack->item->kind_row->id] = 1;
  }
}
