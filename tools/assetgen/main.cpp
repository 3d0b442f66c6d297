// zorva-assetgen: writes every picture, sound effect and music track the game loads into the
// game's working folder. Usage: zorva-assetgen <game folder>.
// A file is rewritten only when its bytes change, so repeated runs leave the folder alone.
// The thunder picture is special: the mid-game save rewrites its last byte, so a copy that
// differs from the generated picture only there is kept as it is.
#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio.h"
#include "canvas.h"
#include "asset_pictures.h"
#include "paint.h"
#include "screen/anim_table.h"
#include "core/sound.h"
#include "files/suspend.h"

namespace fs = std::filesystem;

namespace {

std::mutex log_mutex;
std::atomic<bool> failed{false};

std::vector<uint8_t> read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return {};
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_if_changed(const fs::path& root, const std::string& rel, const std::vector<uint8_t>& bytes) {
  fs::path p = root / rel;
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  std::vector<uint8_t> old = read_file(p);
  if (old == bytes) return;
  if (rel == SUSPEND_BINDING_FILE && old.size() == bytes.size() && !old.empty() &&
      std::equal(bytes.begin(), bytes.end() - 1, old.begin()))
    return;  // only the save's binding byte differs
  fs::path tmp = p;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
      std::lock_guard<std::mutex> lock(log_mutex);
      std::fprintf(stderr, "assetgen: cannot write %s\n", p.c_str());
      failed = true;
      return;
    }
  }
  fs::rename(tmp, p, ec);
  if (ec) {
    std::lock_guard<std::mutex> lock(log_mutex);
    std::fprintf(stderr, "assetgen: cannot replace %s\n", p.c_str());
    failed = true;
  }
}

const char* find_font() {
  static const char* candidates[] = {
      "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
      "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
      "/usr/share/fonts/truetype/ipafont-gothic/ipag.ttf",
  };
  for (const char* c : candidates)
    if (fs::exists(c)) return c;
  return nullptr;
}

void generate_images(const fs::path& root) {
  for (const AssetPicture& f : asset_pictures) {
    Canvas c;
    if (!paint_file(f, &c)) {
      std::fprintf(stderr, "assetgen: no painter for %s\n", f.path);
      failed = true;
      continue;
    }
    std::string path = f.path;
    bool tga = path.size() > 4 && path.compare(path.size() - 4, 4, ".tga") == 0;
    write_if_changed(root, path, tga ? encode_tga(c) : encode_bmp(c));
  }
}

void generate_effects(const fs::path& root) {
  for (const char* name : sound_effect_names) {
    std::vector<float> s = synth_effect(name);
    if (s.empty()) {
      std::lock_guard<std::mutex> lock(log_mutex);
      std::fprintf(stderr, "assetgen: no recipe for sound %s\n", name);
      failed = true;
      continue;
    }
    write_if_changed(root, std::string("wav/") + name + ".wav", encode_wav(s, EFFECT_RATE));
  }
}

void generate_track(const fs::path& root, int track) {
  std::vector<float> s = compose_track(track);
  write_if_changed(root, std::string(music_tracks[track].stem) + "ogg", encode_ogg(s, MUSIC_RATE, 0x5a0 + track));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <game folder>\n", argv[0]);
    return 2;
  }
  fs::path root = argv[1];
  auto t0 = std::chrono::steady_clock::now();
  const char* font = find_font();
  if (!font || !font_open(font)) {
    std::fprintf(stderr, "assetgen: the IPAGothic font is missing (fonts-ipafont-gothic)\n");
    return 1;
  }
  // Sounds on worker threads while the pictures are painted (SDL_ttf stays on this thread).
  std::vector<std::thread> workers;
  workers.emplace_back(generate_effects, root);
  for (int t = 0; t < MUSIC_TRACK_COUNT; ++t) workers.emplace_back(generate_track, root, t);
  generate_images(root);
  double picture_secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  for (std::thread& w : workers) w.join();
  font_close();
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("assetgen: %s in %.2f s (pictures %.2f s)\n", failed ? "FAILED" : "assets up to date", secs, picture_secs);
  return failed ? 1 : 0;
}
