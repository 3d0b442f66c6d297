// The generated assets seen from a scratch folder, for tests that start the game there.
#pragma once

#include <filesystem>
#include <set>
#include <string>

// The game's folder as seen from a fresh working directory: links to every asset except the
// ones named.
inline void link_assets(const std::set<std::string>& left_out) {
  namespace fs = std::filesystem;
  for (const char* folder : {"cg", "wav", "sound"}) {
    fs::path source = fs::path(ZORVA_GAME_DIR) / folder;
    fs::create_directory(folder);
    if (!fs::exists(source)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
      std::string relative = std::string(folder) + "/" + entry.path().filename().string();
      if (!left_out.count(relative)) fs::create_symlink(entry.path(), relative);
    }
  }
}
