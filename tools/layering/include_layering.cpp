// include_layering: holds the game's include lines against the table of rooms and allowed
// arrows (rooms.txt beside this file). Every `#include "folder/..."` line of a file in a room
// must point into the same room or into one the table allows; anything else is reported as
// FILE:LINE: FROM -> TO (the include) and the exit status is 1.
//
// Usage: include_layering ROOT TABLE [--map]
//   --map also prints the house at the level of the top folders: the rooms with their files,
//   the arrows between folders (those that run back up marked), the circles between folders, and
//   the include circles between modules (a module is a header with its source file).
// Exit status: 0 every arrow allowed, 1 a forbidden arrow, 2 a table or tree that cannot be read.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Room {
  std::string name;
  std::vector<std::string> prefixes;
  std::set<std::string> allowed;
  int floor = 0;  // its line in the table, counted from the bottom
};

struct Include {
  std::string file;  // as a path below ROOT, with '/'
  int line = 0;
  std::string target;  // the include's own path
};

struct Table {
  std::vector<Room> rooms;

  const Room* room_of(const std::string& path) const {
    const Room* best = nullptr;
    size_t best_len = 0;
    for (const Room& room : rooms)
      for (const std::string& prefix : room.prefixes)
        if (path.compare(0, prefix.size(), prefix) == 0 && prefix.size() > best_len) {
          best = &room;
          best_len = prefix.size();
        }
    return best;
  }
};

// One line a room: NAME PREFIX... : ALLOWED...; '#' starts a comment. A long room goes on over
// further lines under the same name, or with a line that starts with its colon (more arrows).
bool read_table(const std::string& path, Table& table) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "include_layering: cannot read the table %s\n", path.c_str());
    return false;
  }
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    text = text.substr(0, text.find('#'));
    size_t colon = text.find(':');
    std::istringstream left(text.substr(0, colon));
    Room room;
    if (!(left >> room.name)) {
      // A line that starts with its colon goes on with the arrows of the room above it.
      if (colon != std::string::npos && !table.rooms.empty()) {
        std::istringstream right(text.substr(colon + 1));
        for (std::string allowed; right >> allowed;) table.rooms.back().allowed.insert(allowed);
      }
      continue;
    }
    for (std::string prefix; left >> prefix;) room.prefixes.push_back(prefix);
    if (colon == std::string::npos || room.prefixes.empty()) {
      std::fprintf(stderr, "include_layering: %s:%d: expected NAME PREFIX... : ALLOWED...\n",
                   path.c_str(), number);
      return false;
    }
    std::istringstream right(text.substr(colon + 1));
    for (std::string allowed; right >> allowed;) room.allowed.insert(allowed);
    // A room named again goes on: its prefixes and arrows add to those of its first line.
    auto earlier = std::find_if(table.rooms.begin(), table.rooms.end(),
                                [&](const Room& r) { return r.name == room.name; });
    if (earlier != table.rooms.end()) {
      earlier->prefixes.insert(earlier->prefixes.end(), room.prefixes.begin(), room.prefixes.end());
      earlier->allowed.insert(room.allowed.begin(), room.allowed.end());
      continue;
    }
    room.floor = static_cast<int>(table.rooms.size());
    table.rooms.push_back(room);
  }
  for (const Room& room : table.rooms)
    for (const std::string& allowed : room.allowed)
      if (std::none_of(table.rooms.begin(), table.rooms.end(),
                       [&](const Room& r) { return r.name == allowed; })) {
        std::fprintf(stderr, "include_layering: %s: room %s allows unknown room %s\n",
                     path.c_str(), room.name.c_str(), allowed.c_str());
        return false;
      }
  return true;
}

bool is_source(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".cpp" || ext == ".h";
}

// The quoted includes with a folder in their path; angle-bracket includes are the system's.
void read_includes(const fs::path& root, const std::string& file, std::vector<Include>& out) {
  std::ifstream in(root / file);
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos || text[i] != '#') continue;
    i = text.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || text.compare(i, 7, "include") != 0) continue;
    size_t open = text.find('"', i + 7);
    size_t close = open == std::string::npos ? open : text.find('"', open + 1);
    if (close == std::string::npos) continue;
    std::string target = text.substr(open + 1, close - open - 1);
    if (target.find('/') == std::string::npos) continue;
    out.push_back({file, number, target});
  }
}

std::string top_folder(const std::string& path) { return path.substr(0, path.find('/')); }

std::string module_of(const std::string& path) {
  return path.substr(0, path.rfind('.'));
}

// The strongly connected parts of more than one node, each sorted (Tarjan).
std::vector<std::vector<std::string>> circles(
    const std::map<std::string, std::set<std::string>>& graph) {
  std::map<std::string, int> index, low;
  std::set<std::string> on_stack;
  std::vector<std::string> stack;
  std::vector<std::vector<std::string>> found;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& v) {
    index[v] = low[v] = next++;
    stack.push_back(v);
    on_stack.insert(v);
    auto edges = graph.find(v);
    if (edges != graph.end())
      for (const std::string& w : edges->second) {
        if (!index.count(w)) {
          visit(w);
          low[v] = std::min(low[v], low[w]);
        } else if (on_stack.count(w)) {
          low[v] = std::min(low[v], index[w]);
        }
      }
    if (low[v] != index[v]) return;
    std::vector<std::string> part;
    std::string w;
    do {
      w = stack.back();
      stack.pop_back();
      on_stack.erase(w);
      part.push_back(w);
    } while (w != v);
    if (part.size() > 1) {
      std::sort(part.begin(), part.end());
      found.push_back(part);
    }
  };
  for (const auto& [v, edges] : graph)
    if (!index.count(v)) visit(v);
  std::sort(found.begin(), found.end());
  return found;
}

void print_circles(const char* title, const std::vector<std::vector<std::string>>& parts) {
  std::printf("%s: %zu\n", title, parts.size());
  for (const auto& part : parts) {
    std::printf(" ");
    for (const std::string& node : part) std::printf(" %s", node.c_str());
    std::printf("\n");
  }
}

void print_map(const Table& table, const std::vector<std::string>& files,
               const std::vector<Include>& includes) {
  // A folder stands on the floor of the lowest room it holds.
  std::map<std::string, int> floor_of;
  for (const Room& room : table.rooms)
    for (const std::string& prefix : room.prefixes) {
      std::string folder = top_folder(prefix);
      if (!floor_of.count(folder) || room.floor < floor_of[folder]) floor_of[folder] = room.floor;
    }

  std::printf("rooms, from the bottom floor up:\n");
  for (const Room& room : table.rooms) {
    int count = 0;
    for (const std::string& file : files)
      if (table.room_of(file) == &room) ++count;
    std::printf("  %-17s %3d files\n", room.name.c_str(), count);
  }

  std::map<std::pair<std::string, std::string>, int> arrows;
  std::map<std::string, std::set<std::string>> folders, modules;
  std::set<std::string> known(files.begin(), files.end());
  for (const Include& inc : includes) {
    if (!known.count(inc.target)) continue;
    const std::string from = top_folder(inc.file), to = top_folder(inc.target);
    if (module_of(inc.file) != module_of(inc.target))
      modules[module_of(inc.file)].insert(module_of(inc.target));
    if (from == to) continue;
    ++arrows[{from, to}];
    folders[from].insert(to);
  }
  int up = 0;
  std::printf("arrows between folders (includes):\n");
  for (const auto& [arrow, count] : arrows) {
    const bool runs_up = floor_of[arrow.second] > floor_of[arrow.first];
    up += runs_up;
    std::printf("  %-9s -> %-9s %4d%s\n", arrow.first.c_str(), arrow.second.c_str(), count,
                runs_up ? "  runs back up" : "");
  }
  std::printf("arrows that run back up: %d\n", up);
  print_circles("circles between folders", circles(folders));
  print_circles("include circles between modules", circles(modules));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4 || (argc == 4 && std::string(argv[3]) != "--map")) {
    std::fprintf(stderr, "usage: include_layering ROOT TABLE [--map]\n");
    return 2;
  }
  const fs::path root = argv[1];
  Table table;
  if (!read_table(argv[2], table)) return 2;

  std::set<std::string> folders;
  for (const Room& room : table.rooms)
    for (const std::string& prefix : room.prefixes) folders.insert(top_folder(prefix));
  std::vector<std::string> files;
  for (const std::string& folder : folders) {
    std::error_code error;
    if (!fs::is_directory(root / folder, error)) continue;
    for (fs::recursive_directory_iterator it(root / folder, error), end; it != end && !error;
         it.increment(error))
      if (it->is_regular_file() && is_source(it->path()))
        files.push_back(it->path().lexically_relative(root).generic_string());
    if (error) {
      std::fprintf(stderr, "include_layering: cannot read %s: %s\n",
                   (root / folder).c_str(), error.message().c_str());
      return 2;
    }
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::fprintf(stderr, "include_layering: no sources of the table's rooms below %s\n",
                 root.c_str());
    return 2;
  }

  std::vector<Include> includes;
  for (const std::string& file : files) read_includes(root, file, includes);

  int forbidden = 0;
  for (const Include& inc : includes) {
    const Room* from = table.room_of(inc.file);
    const Room* to = table.room_of(inc.target);
    if (from == nullptr || from == to) continue;
    if (to != nullptr && from->allowed.count(to->name)) continue;
    std::printf("%s:%d: %s -> %s (\"%s\") is not an allowed arrow\n", inc.file.c_str(), inc.line,
                from->name.c_str(), to ? to->name.c_str() : "a folder outside the rooms",
                inc.target.c_str());
    ++forbidden;
  }
  if (argc == 4) print_map(table, files, includes);
  if (forbidden) std::printf("%d forbidden include(s)\n", forbidden);
  return forbidden ? 1 : 0;
}
