// The bot: what it presses each frame, from its own generator.
#include "bot.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>

#include "app/root.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/ability_table.h"
#include "data/item_table.h"
#include "data/monster_table.h"
#include "data/skill_table.h"
#include "dungeon/conditions.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/input.h"
#include "dungeon/item_actions.h"
#include "dungeon/menu.h"
#include "dungeon/monster_plans.h"
#include "dungeon/player_actions.h"
#include "dungeon/run_values.h"
#include "dungeon/shop.h"
#include "dungeon/skill_tree.h"
#include "dungeon/units.h"
#include "files/keymap.h"
#include "files/settings.h"
#include "platform/headless.h"
#include "platform/kit.h"

// The reader that takes input this frame: a running key reader (readers of paused menus are
// paused with them). Null when none runs.
Task* running_reader(Task* task) {
  if (!task) return nullptr;
  for (int i = 0; i < plist_count(task->children); i++) {
    Task* child = static_cast<Task*>(plist_get(task->children, i));
    if (child->state == TASK_DEAD) continue;
    if (child->type == &tas_exe_keyinput && child->state == TASK_RUNNING) return child;
    if (Task* found = running_reader(child)) return found;
  }
  return nullptr;
}

namespace {

constexpr int VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28;

// The menu controller a reader serves (reader -> menu input task -> controller), or null.
Task* menu_of(const Task* reader) {
  Task* input = reader ? reader->parent : nullptr;
  return input && input->type == &tas_ctr_selectinput ? input->parent : nullptr;
}

FloorObject* stairs_object() {
  if (!floor_objects) return nullptr;
  for (int i = 0; i < floor_objects->count; i++) {
    FloorObject* o = static_cast<FloorObject*>(floor_objects->items[i]);
    if (o->class_ == OBJECT_ITEM && item_kind(o) == ITEM_STAIRS) return o;
  }
  return nullptr;
}

bool on_stairs() {
  const FloorObject* o = stairs_object();
  return o && player_unit && o->x == player_unit->x && o->y == player_unit->y;
}

// What the bot holds down: pad bits and keys, for a number of frames.
struct Press {
  int pad = 0;
  int keys[3] = {0, 0, 0};
};

// Command menu entries the bot may open: never save-and-end (2) or the settings (8), so that no
// run ends in a suspend and no setting changes under a soak.
constexpr int MENU_ENTRIES_OPENED[] = {0, 1, 3, 4, 5, 6, 7};
constexpr int MENU_UNDERFOOT = 1;
constexpr int MENU_ARROWS = 3;
constexpr int MENU_ITEMS = 4;
constexpr int MENU_SKILL_TREE = 5;
constexpr int MENU_SKILLS = 7;
// Below this share of its HP the bot reaches for a healing item.
constexpr int HEAL_BELOW_PERCENT = 40;
// No foe within this many cells: the bot may hold a direction to walk on, or fetch an item.
constexpr int QUIET_RADIUS = 3;
// No awake foe within this many cells: a hurt bot rests until this share of its HP is back.
constexpr int REST_RADIUS = 5;
constexpr int REST_BELOW_PERCENT = 90;
// Items lying at most this many steps away are worth a detour; a shop, this many.
constexpr int ITEM_DETOUR_STEPS = 20;
constexpr int SHOP_WALK_STEPS = 40;
constexpr int ITEM_DRINK = 1;  // the item actions 飲む and 食べる
constexpr int ITEM_EAT = 2;
constexpr int ITEM_WAVE = 7;  // 振る, 読む and 投げる
constexpr int ITEM_READ = 8;
constexpr int ITEM_THROW = 11;
constexpr int ACTION_MOVE_ON = 16;  // the stairs' action in the action list
constexpr int INVENTORY_CAPACITY = 33;  // three pages
// Presses in one menu visit before the bot only cancels its way out.
constexpr int MENU_PRESS_CAP = 24;
// A guided bot that has spent this many turns on a floor walks straight for the stairs through
// whoever stands in the way.
constexpr int GUIDED_FLOOR_PATIENCE = 250;
// Item actions a guided bot tries on carried items: drink, eat, equip, use, wave, read, self,
// throw.
constexpr int GUIDED_ITEM_ACTIONS[] = {1, 2, 4, 5, 7, 8, 9, 11};
// The skill that makes a doll in front of the player. A guided player gets its MP back at every
// command, so it makes one only while fewer than this many stand on the floor: dolls never move
// and, made from a player with the stats' cap of HP, take a long time to strike down, so hundreds
// of them walled the corridors to the stairs.
constexpr int GUIDED_DOLLS_AT_MOST = 2;

}  // namespace

struct PlayerBot::Play {
  std::mt19937_64 rng;
  Press current;
  int hold_left = 0;
  bool holding_walk = false;  // the held press walks on; let go once a foe comes near
  bool pressed_last = false;
  int32_t last_turn = -1;   // the turn at the last command; unchanged: the way was blocked
  bool taking_stairs = false;  // this menu visit goes underfoot to take the stairs
  int menu_target = -1;     // the command menu entry this visit heads for; -1: leave
  int menu_presses = 0;
  int leave_presses = 0;  // presses that tried to leave an item list
  const FloorObject* item_goal = nullptr;  // the carried item this visit uses; compared, never read
  int item_goal_action = -1;               // and the action it takes on it
  int32_t item_visit_turn = -1;            // one item visit a turn: a refused use is not retried
  int tree_goal = -1;   // the tree node this visit learns; -1: no learning visit
  int skill_goal = -1;  // the skill this visit uses from the skill list; -1: none
  int arrow_goal = -1;  // the arrow stack this visit shoots from; -1: none
  int32_t shopped_floor = -1;  // the floor whose shop the bot has been to (or passed up)
  bool guided = false;
  int32_t floor_seen = -1;        // the floor the bot is on, and the turn it got there
  int32_t floor_start_turn = 0;
  // A step held long to trade places with an ally, from this cell: let go once the player has
  // left it, or the held key would walk it on past the ally and back again. -1: none.
  int trade_x = -1, trade_y = -1;

  int below(int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); }

  // Nothing held and no visit under way, as after the program was started again.
  void release() {
    current = Press{};
    hold_left = 0;
    holding_walk = false;
    pressed_last = false;
    menu_target = tree_goal = skill_goal = arrow_goal = -1;
    item_goal = nullptr;
    trade_x = trade_y = -1;
  }

  static int direction_bits(int dx, int dy) {
    int bits = 0;
    if (dx < 0) bits |= PAD_LEFT;
    if (dx > 0) bits |= PAD_RIGHT;
    if (dy < 0) bits |= PAD_UP;
    if (dy > 0) bits |= PAD_DOWN;
    return bits;
  }

  void random_direction(int* dx, int* dy) {
    do {
      *dx = below(3) - 1;
      *dy = below(3) - 1;
    } while (*dx == 0 && *dy == 0);
  }

  // Free floor or corridor; with `around_units` also free of other units.
  static bool walkable(int x, int y, bool around_units) {
    if (!map_inside(x, y)) return false;
    const int t = map_terrain(x, y);
    return (t == TERRAIN_ROOM_FLOOR || t == TERRAIN_CORRIDOR) && !(around_units && unit_at_cell(x, y, player_unit));
  }

  // The first step of a shortest way, at most `limit` steps long, to the nearest cell for which
  // `goal` holds, as a player reading the map would walk: over free floor and corridor cells, in
  // eight directions but never cutting a wall corner, around whoever stands in the way when asked.
  // Cells next to a sleeping foe (a step there may wake it), for ways that keep clear of them.
  static const uint8_t* near_sleepers() {
    static uint8_t mask[MAP_W * MAP_H];
    std::fill(std::begin(mask), std::end(mask), uint8_t{0});
    for (int i = 0; unit_list && i < unit_list->count; i++) {
      const Unit* u = static_cast<const Unit*>(unit_list->items[i]);
      if (!is_foe(u) || u->abilities[ABIL_SLEEP] == 0) continue;
      for (int x = u->x - 1; x <= u->x + 1; x++)
        for (int y = u->y - 1; y <= u->y + 1; y++)
          if (map_inside(x, y)) mask[x * MAP_H + y] = 1;
    }
    return mask;
  }

  template <typename Goal>
  bool step_toward(Goal goal, int limit, bool around_units, int* dx, int* dy, const uint8_t* avoid = nullptr) {
    if (!player_unit) return false;
    static int16_t dist[MAP_W * MAP_H];
    static int8_t first[MAP_W * MAP_H];
    static int queue[MAP_W * MAP_H];
    std::fill(std::begin(dist), std::end(dist), int16_t{-1});
    static const int STEPS[8][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    const int start = player_unit->x * MAP_H + player_unit->y;
    int head = 0, tail = 0;
    queue[tail++] = start;
    dist[start] = 0;
    while (head < tail) {
      const int c = queue[head++];
      const int x = c / MAP_H, y = c % MAP_H;
      if (c != start && goal(x, y)) {
        *dx = STEPS[first[c]][0];
        *dy = STEPS[first[c]][1];
        return true;
      }
      if (dist[c] >= limit) continue;
      for (int d = 0; d < 8; d++) {
        const int nx = x + STEPS[d][0], ny = y + STEPS[d][1];
        if (!map_inside(nx, ny) || dist[nx * MAP_H + ny] >= 0) continue;
        // The goal cell itself may hold a unit (a foe on the stairs is fought, not walked around).
        if (!walkable(nx, ny, around_units && !goal(nx, ny))) continue;
        if (avoid && avoid[nx * MAP_H + ny] && !goal(nx, ny)) continue;
        if (d >= 4 && (!walkable(x, ny, false) || !walkable(nx, y, false))) continue;
        dist[nx * MAP_H + ny] = static_cast<int16_t>(dist[c] + 1);
        first[nx * MAP_H + ny] = c == start ? static_cast<int8_t>(d) : first[c];
        queue[tail++] = nx * MAP_H + ny;
      }
    }
    return false;
  }

  bool stairs_direction(int* dx, int* dy, bool around_units) {
    const FloorObject* o = stairs_object();
    if (!o) return false;
    auto at_stairs = [o](int x, int y) { return x == o->x && y == o->y; };
    // Around sleeping foes when there is such a way, else past them.
    if (around_units && step_toward(at_stairs, MAP_W * MAP_H, true, dx, dy, near_sleepers())) return true;
    return step_toward(at_stairs, MAP_W * MAP_H, around_units, dx, dy);
  }

  // An item lying where the player may pick it up (not the shop's goods, which cost money).
  static bool item_lies_at(int x, int y) {
    for (int i = 0; floor_objects && i < floor_objects->count; i++) {
      const FloorObject* o = static_cast<const FloorObject*>(floor_objects->items[i]);
      if (o->x != x || o->y != y || o->class_ == OBJECT_TRAP || item_kind(o) == ITEM_STAIRS) continue;
      if (!o->item || !o->item->kind_row->permissions[ACTION_PICK_UP]) continue;
      const int r = room_at(x, y);
      if (r >= 0 && rooms[r].kind == ROOM_SHOP) continue;
      return true;
    }
    return false;
  }

  void slot(Press* p, int s, bool by_key) {
    if (by_key)
      p->keys[1] = key_map.key_codes[s];
    else
      p->pad |= static_cast<int>(key_map.pad_masks[s]);
  }

  void direction(Press* p, int dx, int dy, bool by_key) {
    if (!by_key) {
      p->pad |= direction_bits(dx, dy);
      return;
    }
    if (dx != 0 && dy != 0) {  // two arrows at once make a diagonal
      p->keys[0] = dx < 0 ? VK_LEFT : VK_RIGHT;
      p->keys[2] = dy < 0 ? VK_UP : VK_DOWN;
    } else {
      p->keys[0] = dx < 0 ? VK_LEFT : dx > 0 ? VK_RIGHT : dy < 0 ? VK_UP : VK_DOWN;
    }
  }

  // A foe, and a part of one of the two dragons, on the cell.
  static bool foe_at(int x, int y) { return is_foe(unit_at_cell(x, y, player_unit)); }
  static bool dragon_part_at(int x, int y) {
    const Unit* u = unit_at_cell(x, y, player_unit);
    const int row = is_foe(u) ? unit_row_index(u) : -1;
    return row >= MONSTER_ICE_DRAGON && row < MONSTER_FIRST_COPY;
  }

  // A unit the player fights: not on its side and not a shopkeeper at peace.
  static bool is_foe(const Unit* u) {
    return u && u != player_unit && !u->defeated && !on_player_side(u) && !peaceful_keeper(u);
  }

  // A foe beside the player that a blow reaches (none in a wall, none across a wall corner);
  // the weakest of them, so that there is one foe fewer soonest.
  bool foe_to_strike(int* dx, int* dy) {
    if (!player_unit) return false;
    const int x = player_unit->x, y = player_unit->y;
    const Unit* weakest = nullptr;
    for (int j = -1; j <= 1; j++)
      for (int i = -1; i <= 1; i++) {
        const Unit* u = (i || j) ? unit_at_cell(x + i, y + j, player_unit) : nullptr;
        if (!is_foe(u) || !unit_cell_open(player_unit, x + i, y + j) || !unit_cell_open(player_unit, x, y + j) ||
            !unit_cell_open(player_unit, x + i, y))
          continue;
        if (weakest && weakest->hp <= u->hp) continue;
        weakest = u;
        *dx = i;
        *dy = j;
      }
    return weakest != nullptr;
  }

  // The nearest awake foe in one of the eight straight lines from the player, two to eight cells
  // away with nothing between (no wall, no other unit): its direction.
  bool foe_in_line(int* dx, int* dy) {
    static const int DIRS[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    int nearest = 9;
    for (const auto& d : DIRS) {
      for (int r = 1; r < nearest; r++) {
        const int x = player_unit->x + d[0] * r, y = player_unit->y + d[1] * r;
        if (!map_inside(x, y) || !unit_cell_open(player_unit, x, y)) break;
        const Unit* u = unit_at_cell(x, y, player_unit);
        if (!u) continue;
        if (r >= 2 && is_foe(u) && u->abilities[ABIL_SLEEP] == 0) {
          nearest = r;
          *dx = d[0];
          *dy = d[1];
        }
        break;
      }
    }
    return nearest < 9;
  }

  // The first arrow stack that holds arrows, or -1.
  static int arrow_stack() {
    for (int k = 0; k < static_cast<int>(std::size(player_unit->player->arrow_stacks)); k++)
      if (player_unit->player->arrow_stacks[k] && player_unit->player->arrow_stacks[k]->item->count > 0) return k;
    return -1;
  }

  // Shop goods the player can pay for, lying in the shop.
  static bool affordable_goods_at(int x, int y) {
    for (int i = 0; floor_objects && i < floor_objects->count; i++) {
      const FloorObject* o = static_cast<const FloorObject*>(floor_objects->items[i]);
      if (o->x != x || o->y != y || o->class_ != OBJECT_ITEM || !o->item || !o->item->shop_owned) continue;
      if (item_price(o) <= player_unit->player->gold) return true;
    }
    return false;
  }
  static bool carrying_goods() {
    return first_carried([](const FloorObject* o) { return o->item->shop_owned != 0; }) != nullptr;
  }
  static bool peaceful_keeper(const Unit* u) { return u && !u->defeated && shop_keeper_peaceful(u); }

  // A shop visit, once a floor, by a player with money and nobody near: to goods it can pay
  // for (they are picked up by stepping on them), then to a keeper, who is talked to with the
  // attack button; the payment dialog follows. False when there is nothing (more) to do.
  bool shop_visit(bool by_key, int* dx, int* dy) {
    if (!shop_state.active || shop_state.alarm || shopped_floor == floor_number) return false;
    // A step toward the goal; with no way there the visit is given up for this floor.
    auto walk_to = [&](auto goal) {
      if (step_toward(goal, SHOP_WALK_STEPS, true, dx, dy)) {
        direction(&current, *dx, *dy, by_key);
        return true;
      }
      shopped_floor = floor_number;
      return false;
    };
    // With nothing to pay with, something of its own is sold first: put down in the shop.
    const bool selling = !carrying_goods() && shop_room_unowned_value() > 0;
    if (!carrying_goods() && !selling) {
      if (player_unit->player->gold > 0 && step_toward(affordable_goods_at, SHOP_WALK_STEPS, true, dx, dy)) {
        direction(&current, *dx, *dy, by_key);
        return true;
      }
      const FloorObject* sold = item_to_sell();
      auto free_shop_cell = [](int x, int y) { return room_at(x, y) == shop_state.room && !floor_object_at(x, y); };
      if (!sold) {
        shopped_floor = floor_number;
        return false;
      }
      if (free_shop_cell(player_unit->x, player_unit->y)) {
        if (player_unit->player->turn == item_visit_turn) return false;
        visit_for(sold, ACTION_PUT);
        open_menu(by_key);
        return true;
      }
      return walk_to(free_shop_cell);
    }
    for (int j = -1; j <= 1; j++)
      for (int i = -1; i <= 1; i++)
        if ((i || j) && peaceful_keeper(unit_at_cell(player_unit->x + i, player_unit->y + j, player_unit))) {
          shopped_floor = floor_number;  // one talk; what follows is the dialog's
          face_or_attack(i, j, by_key);
          return true;
        }
    auto beside_keeper = [](int x, int y) {
      for (int j = -1; j <= 1; j++)
        for (int i = -1; i <= 1; i++)
          if ((i || j) && peaceful_keeper(unit_at_cell(x + i, y + j, nullptr))) return true;
      return false;
    };
    return walk_to(beside_keeper);
  }

  // A foe within the given number of cells of the player (any direction) for which `which`
  // holds.
  template <typename Which>
  bool foe_within(int radius, Which which) {
    for (int i = 0; player_unit && unit_list && i < unit_list->count; i++) {
      const Unit* u = static_cast<const Unit*>(unit_list->items[i]);
      if (!is_foe(u) || !which(u)) continue;
      if (std::abs(u->x - player_unit->x) <= radius && std::abs(u->y - player_unit->y) <= radius) return true;
    }
    return false;
  }
  // A foe that moves twice a turn within the given number of cells.
  bool fast_foe_within(int radius) {
    return foe_within(radius, [](const Unit* u) {
      return u->abilities[ABIL_TWO_MOVES_ONE_ATTACK] != 0 || u->abilities[ABIL_TWO_ACTIONS] != 0;
    });
  }
  // Any foe within the given number of cells; with `awake`, only one that is not asleep.
  bool foe_within(int radius, bool awake = false) {
    return foe_within(radius, [awake](const Unit* u) { return !awake || u->abilities[ABIL_SLEEP] == 0; });
  }

  // What a player does with its bag: a healing item when badly hurt, bread when hungry, and
  // weapons and shields better than the ones worn. The item is picked here; the menu visit
  // walks the item list to it.
  static bool allowed(const FloorObject* o, int action) { return o->item->kind_row->permissions[action] != 0; }
  static bool heals(const FloorObject* o) {
    const TaskType* e = o->item->kind_row->use_effect;
    return e == &tas_exe_eff_medical_s || e == &tas_exe_eff_recovery1 || e == &tas_exe_eff_recovery2 ||
           e == &tas_exe_eff_recovery3;
  }
  static double worn_value(int category) {
    for (int i = 0; i < inventory->count; i++) {
      const FloorObject* o = static_cast<const FloorObject*>(inventory->items[i]);
      if (o->item->equipped && o->item->kind_row->category == category) return o->item->main_value;
    }
    return -1;
  }
  bool pick_item(bool hurt) {
    if (!inventory || !player_unit || player_unit->player->turn == item_visit_turn) return false;
    const bool hungry = player_unit->player->fullness <= 20;
    for (int i = 0; i < inventory->count; i++) {
      const FloorObject* o = static_cast<const FloorObject*>(inventory->items[i]);
      const int category = o->item->kind_row->category;
      int action = -1;
      if (hurt && heals(o)) {
        action = allowed(o, ITEM_DRINK) ? ITEM_DRINK : allowed(o, ITEM_EAT) ? ITEM_EAT : -1;
      } else if (hungry && category == CAT_BREAD && allowed(o, ITEM_EAT)) {
        action = ITEM_EAT;
      } else if (!hurt && (category == CAT_WEAPON || category == CAT_SHIELD) && !o->item->equipped &&
                 allowed(o, ACTION_EQUIP) && o->item->main_value > worn_value(category)) {
        action = ACTION_EQUIP;
      }
      if (action < 0) continue;
      return visit_for(o, action);
    }
    // Cornered and nearly dead with nothing that heals: whatever might turn the fight, a grass
    // drunk, a scroll read or a staff waved at the foe faced.
    if (!hurt || player_unit->hp * 4 >= player_unit->max_hp || !foe_within(1)) return false;
    for (int i = 0; i < inventory->count; i++) {
      const FloorObject* o = static_cast<const FloorObject*>(inventory->items[i]);
      const int category = o->item->kind_row->category;
      const int action = category == CAT_GRASS   ? ITEM_DRINK
                         : category == CAT_SCROLL ? ITEM_READ
                         : category == CAT_STAFF  ? ITEM_WAVE
                                                  : -1;
      if (action >= 0 && allowed(o, action)) return visit_for(o, action);
    }
    return false;
  }

  // Something to throw at a foe: a carried item that is not worn and not food; null when none.
  static const FloorObject* item_to_throw() { return spare_item(ITEM_THROW, false); }

  // Something to sell: a carried item that is not worn, not food and not the shop's.
  static const FloorObject* item_to_sell() { return spare_item(ACTION_PUT, true); }

  // The first carried item for which `want` holds, or none.
  template <typename Want>
  static const FloorObject* first_carried(Want want) {
    for (int i = 0; inventory && i < inventory->count; i++) {
      const FloorObject* o = static_cast<const FloorObject*>(inventory->items[i]);
      if (want(o)) return o;
    }
    return nullptr;
  }
  // A carried item the player can spare for `action`: not worn, not food, not healing, not the
  // torch a hero lives by, and with `own_only` not the shop's either.
  static const FloorObject* spare_item(int action, bool own_only) {
    return first_carried([action, own_only](const FloorObject* o) {
      return !o->item->equipped && !(own_only && o->item->shop_owned) && o->item->kind_row->category != CAT_BREAD &&
             !heals(o) && !needed_torch(o) && allowed(o, action);
    });
  }
  // The torch, when the player is a hero: without one in the bag the hero dies in the dark.
  static bool needed_torch(const FloorObject* o) {
    return item_kind(o) == ITEM_TORCH && player_is_hero(player_unit->player);
  }

  // A menu visit that takes `action` on the carried item `o`.
  bool visit_for(const FloorObject* o, int action) {
    item_goal = o;
    item_goal_action = action;
    menu_target = MENU_ITEMS;
    item_visit_turn = player_unit->player->turn;
    return true;
  }

  // The node a player with points to spend learns next: the first skill it can learn, so that it
  // has skills to use; without one, node 0 (more HP, learned again and again).
  // A guided bot takes any of the skills it can learn, drawn at random, so that over many runs
  // the trees' later skills are learned too.
  int node_to_learn() {
    const PlayerData* p = player_unit->player;
    const int count = skill_tree_node_count();
    int open[PLAYER_NODES];
    int n_open = 0;
    for (int n = 0; n < count; n++)
      if (player_node(n).type == NODE_SKILL && !p->node_learned[n] && skill_node_available(n)) {
        if (!guided) return n;
        open[n_open++] = n;
      }
    if (n_open > 0) return open[below(n_open)];
    // No skill to learn: a guided bot opens the way to more (any node it can learn).
    if (guided) {
      for (int n = 0; n < count; n++)
        if ((player_node(n).type == NODE_ABILITY || player_node(n).type == NODE_EMPTY) && !p->node_learned[n] &&
            skill_node_available(n))
          open[n_open++] = n;
      if (n_open > 0) return open[below(n_open)];
    }
    return 0;
  }

  // A learnt skill the player has the MP for, drawn at random among them: one that strikes
  // outward (at a foe) or one the player casts on itself.
  int skill_to_use(bool outward) {
    const PlayerData* p = player_unit->player;
    int usable[PLAYER_SKILLS];
    int n = 0;
    for (int i = 0; i < PLAYER_SKILLS && p->skills[i] != SKILL_NONE; i++) {
      const int s = p->skills[i];
      if (s <= SKILL_NORMAL_ATTACK || s >= SKILL_COUNT || skill_mp_cost(s, player_unit) > player_unit->mp) continue;
      if (guided && s == SKILL_MAKE_DOLL && dolls_on_floor() >= GUIDED_DOLLS_AT_MOST) continue;
      if ((skill_table[s].action != &tas_exe_act_me) == outward) usable[n++] = s;
    }
    return n ? usable[below(n)] : SKILL_NONE;
  }

  static int dolls_on_floor() {
    int n = 0;
    for (int i = 0; unit_list && i < unit_list->count; i++) {
      const Unit* u = static_cast<const Unit*>(unit_list->items[i]);
      if (!u->defeated && u->kind == UNIT_MONSTER && u->abilities[ABIL_DOLL] != 0) n++;
    }
    return n;
  }

  // A one-frame press (menus act on the first frame of a press).
  void tap(int s) {
    current = Press{};
    slot(&current, s, below(2) == 0);
    hold_left = 1;
  }
  void tap_direction(int dx, int dy) {
    current = Press{};
    direction(&current, dx, dy, below(2) == 0);
    hold_left = 1;
  }
  void cancel() { tap(KEYMAP_DASH); }  // the dash button alone
  void decide() { tap(KEYMAP_ATTACK); }

  // A one-frame press of the menu button: the menu visit set up before is made from there.
  void open_menu(bool by_key) {
    slot(&current, KEYMAP_MENU, by_key);
    hold_left = 1;
  }

  static bool facing(int dx, int dy) {
    const Direction& f = player_unit->dir[0];
    return f.dx == dx && f.dy == dy;
  }
  // Turns to (dx, dy) when the player faces elsewhere: the turn key with a direction only faces
  // it. False when it already faces that way.
  bool turn_to(int dx, int dy, bool by_key) {
    if (facing(dx, dy)) return false;
    slot(&current, KEYMAP_TURN, by_key);
    direction(&current, dx, dy, by_key);
    return true;
  }
  // A blow in direction (dx, dy), turning first when the player faces elsewhere.
  void face_or_attack(int dx, int dy, bool by_key) {
    if (!turn_to(dx, dy, by_key)) slot(&current, KEYMAP_ATTACK, by_key);
  }
  // One step in direction (dx, dy) through whoever stands there: a foe is struck, an empty cell
  // walked into. Of the player's own side, a charmed or revived monster trades places with the
  // player when the step is held long, as the player may do, and a doll, which never trades
  // places, is struck down. False when a unit at peace (a shopkeeper) is in the way.
  bool step_through(int dx, int dy, bool by_key) {
    Unit* u = unit_at_cell(player_unit->x + dx, player_unit->y + dy, player_unit);
    if (u && (is_foe(u) || (u->kind == UNIT_MONSTER && u->abilities[ABIL_DOLL] != 0))) {
      face_or_attack(dx, dy, by_key);
      return true;
    }
    if (u && u->kind == UNIT_MONSTER && (u->abilities[ABIL_CHARM] != 0 || u->abilities[ABIL_REVIVED] != 0) &&
        !dragon_part_at(u->x, u->y)) {
      // Held past the long-hold time; the frame step is what the held time grows by each frame.
      hold_left = HELD_LONG / std::max(frame_step, 1) + 3;
      trade_x = player_unit->x;
      trade_y = player_unit->y;
      direction(&current, dx, dy, by_key);
      return true;
    }
    if (u) return false;
    direction(&current, dx, dy, by_key);
    return true;
  }

  // The guided bot's own choices, before the careful player's: false leaves the command to
  // those. On the stairs it takes them; late on a floor it walks for them through foes; now and
  // then it tries a carried item or a skill.
  bool guided_choice(bool by_key, int32_t turn, bool blocked) {
    if (floor_number != floor_seen) {
      floor_seen = floor_number;
      floor_start_turn = turn;
    }
    int dx = 0, dy = 0;
    if (on_stairs() && below(20) != 0) {
      taking_stairs = true;
      menu_target = MENU_UNDERFOOT;
      open_menu(by_key);
      return true;
    }
    // The last floor has no stairs: its way out is through its bosses, so with no foe in reach
    // the bot walks to the nearest dragon part (any foe when none is left), through whoever
    // stands in the way.
    if (!stairs_object() && !foe_within(1) && !(blocked && below(2) == 0) &&
        (step_toward(dragon_part_at, MAP_W * MAP_H, false, &dx, &dy) ||
         step_toward(foe_at, MAP_W * MAP_H, false, &dx, &dy))) {
      hold_left = 1;
      if (step_through(dx, dy, by_key)) return true;
    }
    // (On the last floor, without stairs, the bot fights its way as below: a random step beside a
    // dragon would never strike it.)
    if (stairs_object() && turn - floor_start_turn > GUIDED_FLOOR_PATIENCE && !(blocked && below(2) == 0)) {
      hold_left = 1;
      if (stairs_direction(&dx, &dy, false) && step_through(dx, dy, by_key)) return true;
      random_direction(&dx, &dy);
      direction(&current, dx, dy, by_key);
      return true;
    }
    if (inventory && inventory->count > 0 && player_unit->player->turn != item_visit_turn && below(12) == 0) {
      const FloorObject* o = static_cast<const FloorObject*>(inventory->items[below(inventory->count)]);
      const int action = GUIDED_ITEM_ACTIONS[below(static_cast<int>(std::size(GUIDED_ITEM_ACTIONS)))];
      if (allowed(o, action) && !(action == ITEM_THROW && (o->item->equipped || needed_torch(o)))) {
        visit_for(o, action);
        open_menu(by_key);
        return true;
      }
    }
    if (below(6) == 0 && (skill_goal = skill_to_use(foe_within(1))) != SKILL_NONE) {
      menu_target = MENU_SKILLS;
      open_menu(by_key);
      return true;
    }
    skill_goal = -1;
    return false;
  }

  // A new command in the dungeon, as a careful player would give it: rest when hurt with nobody
  // awake near; on the stairs, mostly the menu to take them; the bag when badly hurt or hungry;
  // strike a foe in reach; fetch an item close by; otherwise mostly steps toward the stairs and
  // sometimes anything else the player can do, as taps or as holds that reach the held and
  // long-held codes.
  void choose() {
    current = Press{};
    bool by_key = below(2) == 0;
    int dx = 0, dy = 0;
    int32_t turn = player_unit ? player_unit->player->turn : 0;
    bool blocked = turn == last_turn;
    last_turn = turn;
    menu_presses = 0;
    taking_stairs = false;
    holding_walk = false;
    if (!player_unit) return;
    const int hp_percent = player_unit->hp * 100 / std::max(player_unit->max_hp, 1);
    if (guided && guided_choice(by_key, turn, blocked)) return;
    // Nobody awake near: a hurt player gets its breath back before going on, even on the stairs
    // (the next floor may start among foes).
    const bool may_rest = hp_percent < REST_BELOW_PERCENT && !foe_within(REST_RADIUS, true) && below(4) != 0;
    if (on_stairs() && !may_rest && below(10) != 0) {
      taking_stairs = true;
      menu_target = MENU_UNDERFOOT;
      open_menu(by_key);
      return;
    }
    const bool hurt = hp_percent < HEAL_BELOW_PERCENT;
    if ((hurt || !foe_within(2)) && below(3) != 0 && pick_item(hurt)) {
      open_menu(by_key);
      return;
    }
    // Now and then, with nobody near, a carried item's kind gets a name typed for it.
    if (inventory && inventory->count > 0 && !foe_within(QUIET_RADIUS) && below(50) == 0 &&
        player_unit->player->turn != item_visit_turn) {
      const FloorObject* o = static_cast<const FloorObject*>(inventory->items[below(inventory->count)]);
      if (allowed(o, ACTION_NAME)) {
        visit_for(o, ACTION_NAME);
        open_menu(by_key);
        return;
      }
    }
    // Points to spend and nobody near: the tree.
    if (player_unit->player->skill_points > 0 && !foe_within(QUIET_RADIUS) && below(3) != 0) {
      tree_goal = node_to_learn();
      menu_target = MENU_SKILL_TREE;
      open_menu(by_key);
      return;
    }
    // Now and then, with nobody near, a skill cast on the player itself (a blessing, an
    // enchantment): in a fight such a skill would cost a turn that strikes nothing.
    if (!foe_within(QUIET_RADIUS) && below(20) == 0 && (skill_goal = skill_to_use(false)) != SKILL_NONE) {
      menu_target = MENU_SKILLS;
      open_menu(by_key);
      return;
    }
    if (!blocked && hp_percent >= 60 && !foe_within(QUIET_RADIUS) && shop_visit(by_key, &dx, &dy)) {
      hold_left = 1;
      return;
    }
    // A foe that moves once a turn cannot strike a player who walks away from it, so a free way
    // to the stairs is taken rather than a fight, unless a fast foe is close. Otherwise a player
    // fights back: a foe it can strike is nearly always faced and attacked.
    hold_left = 1;
    // (Not when the last command of this turn was refused: a paralysed player's steps are.)
    if (!blocked && foe_within(1) && !fast_foe_within(2) && stairs_direction(&dx, &dy, true)) {
      direction(&current, dx, dy, by_key);
      return;
    }
    if (foe_to_strike(&dx, &dy) && below(20) != 0) {
      // Facing it, half the time a skill instead of the plain blow.
      if (facing(dx, dy) && below(2) == 0 && (skill_goal = skill_to_use(true)) != SKILL_NONE) {
        menu_target = MENU_SKILLS;
        open_menu(by_key);
        return;
      }
      skill_goal = -1;
      face_or_attack(dx, dy, by_key);
      return;
    }
    // A foe coming along a straight line: faced, then an arrow or a skill before it arrives.
    if (foe_in_line(&dx, &dy) && below(2) == 0) {
      if (turn_to(dx, dy, by_key)) return;
      if ((arrow_goal = arrow_stack()) >= 0 && below(2) == 0) {
        menu_target = MENU_ARROWS;
        open_menu(by_key);
        return;
      }
      arrow_goal = -1;
      if ((skill_goal = skill_to_use(true)) != SKILL_NONE) {
        menu_target = MENU_SKILLS;
        open_menu(by_key);
        return;
      }
      const FloorObject* thrown = player_unit->player->turn != item_visit_turn ? item_to_throw() : nullptr;
      if (thrown && below(4) == 0) {
        visit_for(thrown, ITEM_THROW);
        open_menu(by_key);
        return;
      }
    }
    if (may_rest) {
      slot(&current, KEYMAP_REST, by_key);
      return;
    }
    // With nobody near, an item lying close by is fetched (it is picked up by stepping on it).
    if (!blocked && inventory && inventory->count < INVENTORY_CAPACITY && !foe_within(QUIET_RADIUS) && below(10) != 0 &&
        step_toward(item_lies_at, ITEM_DETOUR_STEPS, true, &dx, &dy)) {
      direction(&current, dx, dy, by_key);
      return;
    }
    int roll = below(100);
    if (below(4) == 0 && !foe_within(QUIET_RADIUS)) {
      hold_left = 1 + below(30);
      holding_walk = true;
    }
    if (roll < 80) {
      if (blocked && below(2) == 0) {
        random_direction(&dx, &dy);
      } else if (!stairs_direction(&dx, &dy, true)) {
        // Hemmed in: straight through whoever is in the way, attacking them.
        if (!stairs_direction(&dx, &dy, false)) {
          random_direction(&dx, &dy);
        } else if (Unit* u = unit_at_cell(player_unit->x + dx, player_unit->y + dy, player_unit)) {
          if (is_foe(u)) return face_or_attack(dx, dy, by_key);
          // A guided bot also gets past the player's own side.
          if (guided && step_through(dx, dy, by_key)) return;
          random_direction(&dx, &dy);  // a shopkeeper at peace: around, some other way
        }
      }
      direction(&current, dx, dy, by_key);
    } else if (roll < 82) {
      random_direction(&dx, &dy);
      direction(&current, dx, dy, by_key);
    } else if (roll < 84) {
      random_direction(&dx, &dy);
      slot(&current, KEYMAP_DASH, by_key);
      direction(&current, dx, dy, by_key);
    } else if (roll < 86) {
      dx = below(2) * 2 - 1;
      dy = below(2) * 2 - 1;
      slot(&current, KEYMAP_DIAGONAL, by_key);
      direction(&current, dx, dy, by_key);
    } else if (roll < 87) {
      slot(&current, KEYMAP_TURN, by_key);
    } else if (roll < 90) {
      slot(&current, KEYMAP_REST, by_key);
    } else if (roll < 92) {
      slot(&current, KEYMAP_ATTACK, by_key);
    } else if (roll < 93) {
      slot(&current, KEYMAP_MAP, by_key);
      hold_left = 1;
    } else if (roll < 96) {
      slot(&current, below(2) == 0 ? KEYMAP_SKILL_1 : KEYMAP_SKILL_2, by_key);
    } else {
      // A menu visit: an entry to open, or a look at the menu and out again.
      menu_target = below(4) == 0 ? -1 : MENU_ENTRIES_OPENED[below(sizeof MENU_ENTRIES_OPENED / sizeof(int))];
      open_menu(by_key);
    }
  }

  // The command menu: walk the cursor to the entry of this visit and open it.
  void command_menu(Task* menu) {
    int cursor = menu->work ? *static_cast<int32_t*>(menu->work) : MENU_START_CURSOR;
    if (menu_target < 0 || menu_presses > MENU_PRESS_CAP) return cancel();
    int dx = menu_target % 3 - cursor % 3, dy = menu_target / 3 - cursor / 3;
    if (dx == 0 && dy == 0) {
      menu_target = -1;  // once back here, the visit is over
      return decide();
    }
    tap_direction((dx > 0) - (dx < 0), (dy > 0) - (dy < 0));
  }

  // The action list: the stairs' move when taking them, else any action now and then.
  void action_list(Task* list) {
    const MenuState* m = static_cast<const MenuState*>(list->work);
    if (!m || m->action_count <= 0) return cancel();
    int want = -1;
    if (item_goal) {
      for (int i = 0; i < m->action_count; i++)
        if (m->actions[i] == item_goal_action) want = i;
      if (want < 0 || menu_presses > MENU_PRESS_CAP) return cancel();
      if (m->cursor == want) item_goal = nullptr;  // the visit ends with this decide
    } else if (taking_stairs) {
      for (int i = 0; i < m->action_count; i++)
        if (m->actions[i] == ACTION_MOVE_ON) want = i;
      if (want < 0 || menu_presses > MENU_PRESS_CAP) return cancel();
    } else {
      if (menu_presses > MENU_PRESS_CAP || below(3) == 0) return cancel();
      want = below(m->action_count);
    }
    if (m->cursor == want) return decide();
    tap_direction(0, m->cursor < want ? 1 : -1);
  }

  // The item list on a visit for one item: to its page, to its row, decide.
  void item_list(Task* list) {
    const MenuState* m = static_cast<const MenuState*>(list->work);
    int index = -1;
    for (int i = 0; inventory && i < inventory->count; i++)
      if (inventory->items[i] == item_goal) index = i;
    if (!m || index < 0 || menu_presses > MENU_PRESS_CAP) {
      item_goal = nullptr;
      return cancel();
    }
    const int page = index / MENU_PAGE_ROWS, row = index % MENU_PAGE_ROWS;
    if (m->page != page) return tap_direction(m->page < page ? 1 : -1, 0);
    if (m->cursor != row) return tap_direction(0, m->cursor < row ? 1 : -1);
    decide();
  }

  // The skill tree on a learning visit: the cursor walks to the node (each press the direction
  // whose next node lies nearest it), learns it, and leaves once the points are spent.
  void skill_tree(Task* tree) {
    const MenuState* m = static_cast<const MenuState*>(tree->work);
    if (!m || player_unit->player->skill_points <= 0 || menu_presses > MENU_PRESS_CAP) {
      tree_goal = -1;
      return cancel();
    }
    if (m->cursor == tree_goal) {
      decide();
      tree_goal = node_to_learn();
      return;
    }
    const SkillNode goal = player_node(tree_goal);
    auto off = [&goal](int n) {
      const SkillNode k = player_node(n);
      return std::abs(k.x - goal.x) + std::abs(k.y - goal.y);
    };
    static const int DIRS[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    int best = -1, best_off = off(m->cursor);
    for (int d = 0; d < 4; d++) {
      const int to = skill_tree_next_node(m->cursor, m->anchor, DIRS[d][0], DIRS[d][1]);
      if (to >= 0 && off(to) < best_off) {
        best = d;
        best_off = off(to);
      }
    }
    if (best < 0) {
      tree_goal = 0;  // no way nearer from here: the nodes at the top row are always reachable
      return tap_direction(0, -1);
    }
    tap_direction(DIRS[best][0], DIRS[best][1]);
  }

  // The skill list on a visit for one skill: to its page and row, decide.
  void skill_list(Task* list) {
    const MenuState* m = static_cast<const MenuState*>(list->work);
    int index = -1;
    for (int i = 0; i < PLAYER_SKILLS && index < 0; i++)
      if (player_unit->player->skills[i] == skill_goal) index = i;
    if (!m || index < 0 || menu_presses > MENU_PRESS_CAP) {
      skill_goal = -1;
      return cancel();
    }
    const int page = index / MENU_PAGE_ROWS, row = index % MENU_PAGE_ROWS;
    if (m->page != page) return tap_direction(m->page < page ? 1 : -1, 0);
    if (m->cursor != row) return tap_direction(0, m->cursor < row ? 1 : -1);
    skill_goal = -1;
    decide();
  }

  // The arrow list on a visit to shoot: to the stack's row, decide.
  void arrow_list(Task* list) {
    const MenuState* m = static_cast<const MenuState*>(list->work);
    if (!m || menu_presses > MENU_PRESS_CAP) {
      arrow_goal = -1;
      return cancel();
    }
    if (m->cursor != arrow_goal) return tap_direction(0, m->cursor < arrow_goal ? 1 : -1);
    arrow_goal = -1;
    decide();
  }

  // An item list the bot has stayed in too long: cancel, and since some lists cannot be cancelled
  // (the target of a scroll already read) while others ignore a choice (the look at the bag
  // after death), every other press picks the item under the cursor or walks up to the first.
  void leave_item_list(Task* list) {
    const MenuState* m = static_cast<const MenuState*>(list->work);
    // Its own count: the action list opened by a choice takes a press between two visits here,
    // so the shared count would come back odd every time and never cancel.
    leave_presses += 1;
    if (!m || leave_presses % 2 == 0) return cancel();
    if (m->page_objects[m->cursor]) return decide();
    if (m->page != 0) return tap_direction(-1, 0);
    tap_direction(0, -1);
  }

  // Any other menu: a random walk with decides, leaning toward cancel, and out after a while.
  // A keeper's question is mostly answered yes.
  void other_menu(Task* menu) {
    if (menu->type == &tas_ctr_yesnoselect && menu->parent && menu->parent->type == &tas_ctr_shop_pay &&
        below(5) != 0) {
      const MenuState* m = static_cast<const MenuState*>(menu->work);
      if (m && m->cursor != 0) return tap_direction(-1, 0);
      return decide();
    }
    // The save-and-end question is always answered no; settings are left alone.
    if (menu->type == &tas_ctr_systemsetting || menu_presses > MENU_PRESS_CAP) return cancel();
    if (menu->type == &tas_ctr_yesnoselect && menu->parent && menu->parent->type == &tas_ctr_middle_saveend)
      return cancel();
    int roll = below(10);
    if (roll < 4) {
      int dx = 0, dy = 0;
      random_direction(&dx, &dy);
      return tap_direction(dx, dy);
    }
    if (roll < 7) return decide();
    if (roll < 8) return tap(below(2) == 0 ? KEYMAP_SKILL_1 : KEYMAP_SKILL_2);  // page turns
    cancel();
  }

  void frame(HeadlessInput& in) {
    Press press;
    if (holding_walk && hold_left > 0 && foe_within(QUIET_RADIUS)) hold_left = 0;
    if (trade_x >= 0 && (!player_unit || player_unit->x != trade_x || player_unit->y != trade_y || hold_left == 0)) {
      hold_left = 0;
      trade_x = trade_y = -1;
    }
    if (hold_left > 0) {
      hold_left -= 1;
      press = current;
    } else if (!pressed_last) {
      // Every press starts from released buttons, so that it reads as a new press.
      Task* reader = running_reader(root_task());
      Task* menu = menu_of(reader);
      current = Press{};
      hold_left = 0;
      if (reader && reader->parent && reader->parent->type == &tas_ctr_dninput) {
        choose();
      } else if (menu) {
        menu_presses += 1;
        if (menu->type == &tas_ctr_menu)
          command_menu(menu);
        else if (menu->type == &tas_ctr_itemselect && item_goal)
          item_list(menu);
        else if (menu->type == &tas_ctr_itemselect && menu_presses > MENU_PRESS_CAP)
          leave_item_list(menu);
        else if (menu->type == &tas_ctr_skilltree && tree_goal >= 0)
          skill_tree(menu);
        else if (menu->type == &tas_ctr_skillselect && skill_goal >= 0)
          skill_list(menu);
        else if (menu->type == &tas_ctr_arrowselect && arrow_goal >= 0)
          arrow_list(menu);
        else if (menu->type == &tas_ctr_actionselect)
          action_list(menu);
        else
          other_menu(menu);
      } else if (reader) {
        // Key waits of the message window: decide, sometimes cancel.
        if (below(4) == 0) cancel(); else decide();
      }
      if (hold_left > 0) {
        hold_left -= 1;
        press = current;
      }
    }
    pressed_last = press.pad != 0 || press.keys[0] || press.keys[1] || press.keys[2];
    in.pad = press.pad;
    for (int k : press.keys)
      if (k) in.keys[k] = 0x80;
  }
};

PlayerBot::PlayerBot(uint64_t seed, bool guided) : play_(std::make_unique<Play>()) {
  play_->rng.seed(seed);
  play_->guided = guided;
}
PlayerBot::~PlayerBot() = default;
void PlayerBot::frame(HeadlessInput& in) { play_->frame(in); }
void PlayerBot::release() { play_->release(); }
int PlayerBot::below(int n) { return play_->below(n); }
