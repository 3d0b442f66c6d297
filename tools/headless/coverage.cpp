// Coverage counts of zorva-headless. Keys (one count each):
//   spawned R / acted R      monster row R made on a floor / planned a turn by its behaviour
//   behaviour K              behaviour record K planned some unit's turn
//   skill S                  the player used skill S
//   task NAME                a task of that type started
//   picked K / used K / thrown K   an item of kind K picked up / used (drunk, eaten, shot, worn,
//                            waved, read, stepped on...) / thrown
//   trap T                   trap row T went off (on the player or a monster)
//   shop entered / shop bought     floors whose shop the player stood in / payments
//   house floors / house entered / lair floors / den floors
//   course runs C / course last C / course cleared C / course score C
//   job runs J / second job runs J
//   runs guided / runs unaided / suspend resumed / jump played / runs frame step F
#include "coverage.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <vector>

#include "core/play_notes.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/ai_records.h"
#include "data/appearance_table.h"
#include "data/course_table.h"
#include "data/equip_ability_table.h"
#include "data/item_table.h"
#include "data/job_table.h"
#include "data/monster_table.h"
#include "data/skill_table.h"
#include "data/ability_table.h"
#include "data/trap_table.h"
#include "data/unique_item_table.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/item_actions.h"
#include "dungeon/run_values.h"
#include "dungeon/state_hash.h"
#include "dungeon/units.h"

namespace {

// The game's action and effect task types.
std::vector<const TaskType*> action_types() {
  std::vector<const TaskType*> types;
  for (int i = 0; i < task_type_count; i++) {
    const std::string name = task_type_table[i]->name;
    if (name.rfind("tas_exe_act_", 0) == 0 || name.rfind("tas_exe_eff_", 0) == 0) types.push_back(task_type_table[i]);
  }
  return types;
}

Coverage* counting = nullptr;
int32_t shop_floor = -1, house_floor = -1;  // the floor whose shop / monster house was counted
bool last_floor_counted = false;            // this run's arrival on its course's last floor

std::string key(const char* what, long id) { return std::string(what) + " " + std::to_string(id); }

void on_note(int note, const void* what, int32_t id) {
  Coverage& c = *counting;
  switch (note) {
    case NOTE_TASK_STARTED: c.add(std::string("task ") + static_cast<const TaskType*>(what)->name); break;
    case NOTE_MONSTER_MADE: c.add(key("spawned", id)); break;
    case NOTE_BEHAVIOUR: {
      c.add(key("behaviour", id));
      const Unit* u = static_cast<const Unit*>(what);
      if (u->kind == UNIT_MONSTER) c.add(key("acted", unit_row_index(u)));
      break;
    }
    case NOTE_SKILL:
      if (what == player_unit) c.add(key("skill", id));
      break;
    case NOTE_ITEM_ACTION: {
      const FloorObject* o = static_cast<const FloorObject*>(what);
      if (!o || !o->item) break;
      const int kind = item_kind(o);
      if (id == ACTION_PICK_UP) c.add(key("picked", kind));
      else if (id == 11) c.add(key("thrown", kind));  // 投げる
      else if (id != ACTION_PUT && id != ACTION_NAME && id != ACTION_DETAILS && id != ACTION_TAKE_OFF)
        c.add(key("used", kind));
      break;
    }
    case NOTE_TRAP: c.add(key("trap", id)); break;
    case NOTE_BOUGHT: c.add("shop bought"); break;
    default: break;
  }
}

}  // namespace

long Coverage::get(const std::string& k) const {
  auto it = counts.find(k);
  return it == counts.end() ? 0 : it->second;
}

void Coverage::merge(const Coverage& other) {
  for (const auto& [k, n] : other.counts) counts[k] += n;
}

std::string Coverage::text() const {
  std::string out;
  for (const auto& [k, n] : counts) out += k + "\t" + std::to_string(n) + "\n";
  return out;
}

void Coverage::parse(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.rfind('\t');
    if (tab == std::string::npos) continue;
    counts[line.substr(0, tab)] += std::strtol(line.c_str() + tab + 1, nullptr, 10);
  }
}

void coverage_begin(Coverage* into) {
  counting = into;
  play_note_hook = into ? on_note : nullptr;
  shop_floor = house_floor = -1;
  last_floor_counted = false;
}

void coverage_observe(int trace_event) {
  if (!counting || !player_unit) return;
  Coverage& c = *counting;
  if (trace_event == TRACE_FLOOR) {
    // Once a run: the floor past the last one starts too when the course is cleared, and a
    // continued run starts its floor again.
    if (floor_number >= last_floor && !last_floor_counted) {
      last_floor_counted = true;
      c.add(key("course last", course));
    }
    for (const Room& room : rooms) {
      if (room.kind != ROOM_THEMED) continue;
      if (room.name[0] != '\0') c.add("lair floors");
      else if (room.den == 6) c.add("house floors");
      else if (room.den >= 0 && room.den <= 5) c.add("den floors");
    }
    return;
  }
  const int r = room_at(player_unit->x, player_unit->y);
  if (r < 0) return;
  if (rooms[r].kind == ROOM_SHOP && shop_floor != floor_number) {
    shop_floor = floor_number;
    c.add("shop entered");
  }
  if (rooms[r].kind == ROOM_THEMED && rooms[r].den == 6 && rooms[r].name[0] == '\0' && house_floor != floor_number) {
    house_floor = floor_number;
    c.add("house entered");
  }
}

namespace {

// The monster rows some floor of some course may spawn: the floors' appearance rows, course 5's
// uniform draw, the dens' members and the uniques that hold a lair somewhere.
std::set<int> spawnable_rows() {
  std::set<int> rows;
  for (int c = 0; c < COURSE_COUNT; c++) {
    if (c == 5) {
      for (int row = 1; row <= 115; row++) rows.insert(row);
      continue;
    }
    for (int f = 1; f <= course_table[c].floors && f < APPEARANCE_FLOORS; f++)
      for (int r = 0; r < APPEARANCE_DRAWS; r++) rows.insert(appearance_table[c][f][r]);
  }
  for (const auto& den : den_member_lists)
    for (int32_t row : den)
      if (row >= 0 && row < MONSTER_ROWS) rows.insert(row);
  for (int c = 0; c < COURSE_COUNT; c++)
    for (int i = 0; i < MONSTER_UNIQUE_COUNT; i++)
      if (unique_floor_ranges[c][i].first > 0 && unique_floor_ranges[c][i].first <= course_table[c].floors)
        rows.insert(MONSTER_FIRST_UNIQUE + i);
  rows.erase(MONSTER_NONE);
  return rows;
}

// The skills a player can learn from the nineteen jobs' trees.
std::set<int> tree_skills() {
  std::set<int> skills;
  for (const JobRow& row : job_table)
    for (const SkillNode& node : row.nodes) {
      if (node.type == NODE_END) break;
      if (node.type == NODE_SKILL && node.id > 0 && node.id < SKILL_COUNT) skills.insert(node.id);
    }
  return skills;
}

// Whatever can give a unit the ability `id`: equipment of some kind, a pair merged into
// equipment, a named item, a job tree node or a monster row's own list. Empty when nothing can.
std::string ability_source(int id) {
  for (int k = 0; k < EQUIP_KIND_COUNT; k++)
    if (equip_ability_table[k][id].weight > 0) return "equipment of kind " + std::to_string(EQUIP_KIND_FIRST + k);
  for (int k = 0; k < ITEM_KIND_COUNT; k++)
    for (const AbilityPair& pair : item_table[k].pairs)
      if (pair.id == id) return "merging item kind " + std::to_string(k);
  for (int u = 0; u < UNIQUE_ITEM_COUNT; u++)
    for (const AbilityPair& pair : unique_item_table[u].pairs)
      if (pair.id == id) return "named item " + std::to_string(u);
  for (int j = 0; j < JOB_COUNT; j++)
    for (const SkillNode& node : job_table[j].nodes) {
      if (node.type == NODE_END) break;
      if (node.type == NODE_ABILITY && node.id == id) return "job " + std::to_string(j) + "'s tree";
    }
  for (int row = 0; row < MONSTER_ROWS; row++)
    for (int32_t a : monster_table[row].abilities)
      if (a == id) return "monster row " + std::to_string(row);
  return "";
}

const char* const NO_SOURCE = "which no equipment, merge, named item, job tree or monster row gives";

// Why a monster row can never stand on a floor, or empty when it can: the dark stalker is made
// only by the fall of a monster with the dark-stalker-making ability.
std::string row_never_exists(int row) {
  if (row == MONSTER_DARK_STALKER && ability_source(ABIL_DARK_STALKER_MAKING).empty())
    return std::string("the dark stalker is made only by ability 144, ") + NO_SOURCE;
  return "";
}

// Who uses skill `s`: the job trees and the monster rows that can exist. Empty when nobody can,
// with the reason in `why`.
std::string skill_users(int s, std::string* why) {
  static const std::set<int> trees = tree_skills();
  std::string users;
  if (trees.count(s)) users = "the job trees";
  std::string rows_that_never_exist;
  for (int row = 0; row < MONSTER_ROWS; row++) {
    const MonsterRow& m = monster_table[row];
    if (m.normal_skill != s && m.special_skill != s) continue;
    const std::string never = row_never_exists(row);
    if (!never.empty()) {
      rows_that_never_exist += "only monster row " + std::to_string(row) + " uses it, and " + never;
      continue;
    }
    if (users.empty()) users = "monster row " + std::to_string(row);
  }
  if (users.empty())
    *why = !rows_that_never_exist.empty() ? rows_that_never_exist
                                          : "no job tree and no monster row uses skill " + std::to_string(s);
  return users;
}

// Where a task type comes from in the tables (skills, items, traps), or why it can never start
// (every table that names it is out of reach). A type no table names is started by the rules.
struct TypeSource {
  std::string from;   // a reachable source, or "the rules"
  std::string never;  // non-empty: it can never start, and why
};
TypeSource type_source(const TaskType* t) {
  TypeSource out;
  std::string unreachable;
  for (int s = 0; s < SKILL_COUNT; s++) {
    const SkillRow& row = skill_table[s];
    if (row.action != t && row.effect != t && row.enchant_effect != t) continue;
    std::string why;
    const std::string users = skill_users(s, &why);
    if (!users.empty()) {
      out.from = "skill " + std::to_string(s) + " (" + users + ")";
      return out;
    }
    unreachable = "only skill " + std::to_string(s) + " starts it, and " + why;
  }
  for (int k = 0; k < ITEM_KIND_COUNT; k++) {
    const ItemRow& row = item_table[k];
    if (row.use_effect == t || row.staff_action == t || row.read_effect == t || row.read_action == t) {
      out.from = "item kind " + std::to_string(k);
      return out;
    }
  }
  for (int k = 0; k < TRAP_COUNT; k++)
    if (trap_table[k].effect == t) {
      out.from = "trap " + std::to_string(k);
      return out;
    }
  if (!unreachable.empty()) out.never = unreachable;
  else out.from = "the rules (no table names it)";
  return out;
}

// A spawnable row's first place: a unique's lair floors, else the first course and floor that
// draws it (a den member when no floor does).
std::string row_place(int row) {
  if (row >= MONSTER_FIRST_UNIQUE && row < MONSTER_FIRST_UNIQUE + MONSTER_UNIQUE_COUNT) {
    std::string lairs;
    for (int c = 0; c < COURSE_COUNT; c++) {
      const UniqueFloorRange& r = unique_floor_ranges[c][row - MONSTER_FIRST_UNIQUE];
      if (r.first <= 0 || r.first > course_table[c].floors) continue;
      lairs += (lairs.empty() ? "" : ", ") + std::string("course ") + std::to_string(c) + " floors " +
               std::to_string(r.first) + ".." + std::to_string(std::min(r.last, course_table[c].floors));
    }
    return "a unique, lairs on " + lairs;
  }
  for (int c = 0; c < COURSE_COUNT; c++)
    for (int f = 1; f <= course_table[c].floors && f < APPEARANCE_FLOORS; f++)
      for (int r = 0; r < APPEARANCE_DRAWS; r++)
        if (appearance_table[c][f][r] == row)
          return "first drawn on course " + std::to_string(c) + " floor " + std::to_string(f);
  return "a den member or course 5's draw";
}

struct Line {
  std::string out;
  void add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    out += text;
  }
};

double percent(long part, long whole) { return whole > 0 ? 100.0 * static_cast<double>(part) / whole : 100.0; }

const char* const NOT_REACHED = "can be reached; not in these runs";

}  // namespace

bool coverage_report(const Coverage& c, std::string* out) {
  Line o;
  bool met = true;
  o.add("coverage: runs guided %ld unaided %ld; saved and continued %ld; played back with a floor jump %ld\n",
        c.get("runs guided"), c.get("runs unaided"), c.get("suspend resumed"), c.get("jump played"));
  o.add("  course  runs  last floor reached  cleared  score entered\n");
  int courses_cleared = 0;
  for (int k = 0; k < COURSE_COUNT; k++) {
    const long cleared = c.get(key("course cleared", k)), scored = c.get(key("course score", k));
    if (cleared > 0 && scored > 0) courses_cleared++;
    o.add("  %6d %5ld %19ld %8ld %14ld\n", k, c.get(key("course runs", k)), c.get(key("course last", k)), cleared,
          scored);
  }
  o.add("  courses cleared with the score entered: %d of %d\n", courses_cleared, COURSE_COUNT);
  int jobs = 0, second_jobs = 0;
  for (int j = 0; j < JOB_COUNT; j++) {
    jobs += c.get(key("job runs", j)) > 0;
    second_jobs += c.get(key("second job runs", j)) > 0;
  }
  o.add("  jobs played: %d of %d, as a second job: %d of %d\n", jobs, JOB_COUNT, second_jobs, JOB_COUNT);
  if (c.get("runs guided") > 0 && courses_cleared < COURSE_COUNT) met = false;

  std::string missed;
  auto miss = [&missed](const std::string& what, const std::string& why) {
    missed += "  never " + what + " (" + why + ")\n";
  };
  for (int k = 0; k < COURSE_COUNT; k++)
    if (c.get("runs guided") > 0 && c.get(key("course score", k)) == 0)
      miss("cleared: course " + std::to_string(k),
           c.get(key("course runs", k)) == 0 ? "no run played it" : "its runs ended before its last floor");

  const std::set<int> rows = spawnable_rows();
  long spawned = 0, acted = 0;
  for (int row : rows) {
    const bool s = c.get(key("spawned", row)) > 0, a = c.get(key("acted", row)) > 0;
    spawned += s;
    acted += s && a;
    if (!s) miss("spawned: monster row " + std::to_string(row), std::string(NOT_REACHED) + ": " + row_place(row));
    else if (!a) miss("acted: monster row " + std::to_string(row), "spawned, never planned a turn awake");
  }
  o.add("  monster species (spawnable %zu): spawned %ld (%.1f%%), spawned and acted %ld (%.1f%%)\n", rows.size(),
        spawned, percent(spawned, static_cast<long>(rows.size())), acted,
        percent(acted, static_cast<long>(rows.size())));
  if (percent(acted, static_cast<long>(rows.size())) < 95.0) met = false;

  // A record can run when a monster row that can exist plans by it (as itself or as an ally) or a
  // rule picks it by number (the charmed player, berserk and confused units, the smell, and the
  // player striking allies, which takes an ability someone must give).
  std::string never_runs[AI_RECORD_COUNT];
  for (int k = 0; k < AI_RECORD_COUNT; k++) never_runs[k] = "no monster row and no rule plans by it";
  for (int k : {AI_RECORD_CHARMED_PLAYER, AI_RECORD_BERSERK, AI_RECORD_CONFUSED, AI_RECORD_SMELL}) never_runs[k] = "";
  if (ability_source(ABIL_ATTACKS_ALLIES).empty())
    never_runs[AI_RECORD_ALLY_KILLER] = std::string("the player striking allies: it takes ability 192, ") + NO_SOURCE;
  else
    never_runs[AI_RECORD_ALLY_KILLER] = "";
  for (int row = 0; row < MONSTER_ROWS; row++)
    for (const AiRecord* r : {monster_table[row].ai_normal, monster_table[row].ai_ally}) {
      if (!r) continue;
      std::string& never = never_runs[r - ai_records];
      if (never.empty()) continue;
      const std::string row_never = row_never_exists(row);
      if (row_never.empty()) never = "";
      else never = "only monster row " + std::to_string(row) + " plans by it, and " + row_never;
    }
  long records = 0, records_selectable = 0;
  for (int k = 0; k < AI_RECORD_COUNT; k++) {
    records_selectable += never_runs[k].empty();
    if (c.get(key("behaviour", k)) > 0) records++;
    else miss("ran: behaviour record " + std::to_string(k), never_runs[k].empty() ? NOT_REACHED : never_runs[k]);
  }
  o.add("  behaviour records: %ld of %d ran (%ld of them can run)\n", records, AI_RECORD_COUNT, records_selectable);
  for (int k = 0; k < AI_RECORD_COUNT; k++)
    if (never_runs[k].empty() && c.get(key("behaviour", k)) == 0) met = false;

  const std::set<int> skills = tree_skills();
  long used_skills = 0;
  for (int s : skills) {
    if (c.get(key("skill", s)) > 0) used_skills++;
    else miss("used by the player: skill " + std::to_string(s), NOT_REACHED);
  }
  o.add("  player skills (in the job trees %zu): used %ld (%.1f%%)\n", skills.size(), used_skills,
        percent(used_skills, static_cast<long>(skills.size())));
  if (percent(used_skills, static_cast<long>(skills.size())) < 90.0) met = false;

  long started = 0, can_start = 0;
  const std::vector<const TaskType*> all_types = action_types();
  const long types = static_cast<long>(all_types.size());
  for (const TaskType* t : all_types) {
    const TypeSource source = type_source(t);
    const bool ran = c.get(std::string("task ") + t->name) > 0;
    can_start += ran || source.never.empty();  // some rule may start a type a table names too
    if (ran) started++;
    else if (!source.never.empty()) miss(std::string("started: ") + t->name, source.never);
    else miss(std::string("started: ") + t->name, std::string(NOT_REACHED) + ": from " + source.from);
  }
  o.add("  action and effect task types (%ld, %ld of them can start): started %ld (%.1f%%)\n", types, can_start,
        started, percent(started, types));
  if (percent(started, types) < 90.0) met = false;

  // Item categories: a kind of each picked up, used and thrown. Coins are used by picking them
  // up; orbs have no use of their own (they work while carried) and count as used when carried
  // or thrown.
  static const char* const CATEGORY_NAMES[] = {"staff", "ring",  "weapon", "shield", "magic stone",
                                               "grass", "scroll", "arrow", "meat",  "mana",
                                               "bread", "coin",  "orb",    "special"};
  long kinds_seen[3] = {0, 0, 0};
  int categories_used = 0;
  o.add("  item category    picked    used  thrown   (kinds)\n");
  for (int cat = 0; cat <= CAT_SPECIAL; cat++) {
    long n[3] = {0, 0, 0}, kinds = 0, kinds_used = 0;
    bool usable = false;  // some kind of the category has a use of its own (not only thrown)
    for (int k = 0; k < ITEM_KIND_COUNT; k++) {
      if (item_table[k].category != cat) continue;
      for (int a : {1, 2, 3, 4, 5, 7, 8, 9, 14, 15, 16}) usable = usable || item_table[k].permissions[a];
      kinds++;
      const long p = c.get(key("picked", k)), u = c.get(key("used", k)), t = c.get(key("thrown", k));
      n[0] += p;
      n[1] += u;
      n[2] += t;
      kinds_seen[0] += p > 0;
      kinds_seen[1] += u > 0;
      kinds_seen[2] += t > 0;
      kinds_used += u > 0 || (cat == CAT_COIN && p > 0);
    }
    const bool used = cat == CAT_COIN ? n[0] > 0 : usable ? n[1] > 0 : n[0] + n[2] > 0;
    categories_used += used;
    if (usable)
      o.add("  %-13s %9ld %7ld %7ld   (%ld of %ld kinds used)\n", CATEGORY_NAMES[cat], n[0], n[1], n[2], kinds_used,
            kinds);
    else
      o.add("  %-13s %9ld %7s %7ld   (no use of its own: carried or thrown)\n", CATEGORY_NAMES[cat], n[0],
            cat == CAT_COIN ? "picked" : "-", n[2]);
    if (!used) {
      miss(std::string("used: an item of category ") + CATEGORY_NAMES[cat], NOT_REACHED);
      met = false;
    }
  }
  o.add("  item categories used: %d of %d; item kinds: picked %ld, used %ld, thrown %ld of %d\n", categories_used,
        CAT_SPECIAL + 1, kinds_seen[0], kinds_seen[1], kinds_seen[2], ITEM_KIND_COUNT);

  long traps = 0;
  for (int t = 0; t < TRAP_COUNT; t++) {
    if (c.get(key("trap", t)) > 0) traps++;
    else miss("triggered: trap " + std::to_string(t), NOT_REACHED);
  }
  o.add("  traps triggered: %ld of %d\n", traps, TRAP_COUNT);
  o.add("  floor shops: entered %ld, bought from %ld\n", c.get("shop entered"), c.get("shop bought"));
  if (c.get("runs guided") > 0 && (c.get("shop entered") == 0 || c.get("shop bought") == 0)) {
    miss("entered and bought from: a floor shop", NOT_REACHED);
    met = false;
  }
  o.add("  monster houses: floors %ld, entered %ld, filled by a scroll or trap %ld; dens %ld; unique lairs %ld\n",
        c.get("house floors"), c.get("house entered"), c.get("task tas_exe_eff_monsterhouse_sc"),
        c.get("den floors"), c.get("lair floors"));
  long uniques = 0, uniques_acted = 0;
  for (int i = 0; i < MONSTER_UNIQUE_COUNT; i++) {
    uniques += c.get(key("spawned", MONSTER_FIRST_UNIQUE + i)) > 0;
    uniques_acted += c.get(key("acted", MONSTER_FIRST_UNIQUE + i)) > 0;
  }
  o.add("  uniques: spawned %ld, acted %ld of %d\n", uniques, uniques_acted, MONSTER_UNIQUE_COUNT);
  o.add("  targets %s\n", met ? "met" : "NOT met");
  if (!missed.empty()) o.out += "never reached:\n" + missed;
  *out = o.out;
  return met;
}
