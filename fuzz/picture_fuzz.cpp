// Pictures: a BMP or TGA file of any content goes through the kit's loader, as a whole picture
// of the size the load table names and as a sheet of cells, on the headless backend with drawing
// on (so every accepted file is decoded) and is drawn; a damaged one is refused, never a crash.
// The input's first byte chooses the file's kind (even: .bmp, odd: .tga); the size the loader is
// told is the one the file's header declares, so that mutated pictures still reach the decoder.
#include <dirent.h>

#include <cstring>
#include <string>

#include "fuzz/fuzz_target.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace {

uint32_t le(const uint8_t* b, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[i];
  return v;
}

// The size the header declares, as the loader reads it (0 x 0 when there is none).
void declared_size(const uint8_t* b, size_t n, bool tga, int* w, int* h) {
  *w = *h = 0;
  if (!tga && n >= 26 && le(b + 14, 4) == 12) {
    *w = static_cast<int>(le(b + 18, 2));  // the oldest header: 16-bit fields
    *h = static_cast<int>(le(b + 20, 2));
  } else if (!tga && n >= 26) {
    *w = static_cast<int32_t>(le(b + 18, 4));
    const int32_t height = static_cast<int32_t>(le(b + 22, 4));
    *h = height == INT32_MIN ? 0 : height < 0 ? -height : height;
  } else if (tga && n >= 18) {
    *w = static_cast<int>(le(b + 12, 2));
    *h = static_cast<int>(le(b + 14, 2));
  }
}

void draw_and_delete(int handle) {
  if (handle < 0) return;
  DrawImage(3, 5, handle, 1);
  DrawImageRotated(320, 240, 1.5, 0.7, handle, 1, 0);
  DeleteImage(handle, 0);
}

}  // namespace

void fuzz_target_init() {
  kit_select_backend(KitBackend::Headless);
  headless_configure(HeadlessConfig{});
  headless_reset();
  kit_set_font_file("");
  if (KitStartup() != 0) fuzz_fail("the kit did not start");
  SetKeyColor(255, 0, 255);
}

std::vector<FuzzInput> fuzz_target_seeds() {
  // The game's own small pictures, BMP and TGA, with the kind byte in front.
  std::vector<FuzzInput> seeds;
  DIR* dir = opendir("cg");
  while (dir) {
    dirent* e = readdir(dir);
    if (!e) break;
    const std::string name = e->d_name;
    const bool tga = name.size() > 4 && name.compare(name.size() - 4, 4, ".tga") == 0;
    const bool bmp = name.size() > 4 && name.compare(name.size() - 4, 4, ".bmp") == 0;
    if (!tga && !bmp) continue;
    FuzzInput bytes = fuzz_read_file(("cg/" + name).c_str());
    if (bytes.empty() || bytes.size() > 16384) continue;
    bytes.insert(bytes.begin(), tga ? 1 : 0);
    seeds.push_back(bytes);
  }
  if (dir) closedir(dir);
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool tga = data[0] & 1;
  const char* path = tga ? "picture.tga" : "picture.bmp";
  fuzz_write_file(path, data + 1, size - 1);
  int w = 0, h = 0;
  declared_size(data + 1, size - 1, tga, &w, &h);
  // Sizes of the game's pictures (it always names one); larger declared ones are refused the same
  // way, only slower.
  const bool plausible = w > 0 && h > 0 && w <= 1024 && h <= 1024;
  draw_and_delete(LoadImageFile(path, plausible ? w : 64, plausible ? h : 64));
  if (plausible && w % 2 == 0 && h % 2 == 0) {
    int cells[4];
    if (LoadImageCells(path, 4, 2, 2, w / 2, h / 2, cells) == 0)
      for (int cell : cells) draw_and_delete(cell);
  }
  return 0;
}
