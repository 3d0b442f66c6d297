// The kit's own reader of plain BMP and TGA files, held to SDL2_image, which decoded every
// picture before it: for every stand-in picture and a table of file variants (depths, palettes,
// either way up, run-length packets across rows, the oldest and the longer headers, files cut
// short, and kinds the kit leaves to SDL2_image), a load gives exactly the pixels SDL2_image
// gives, and refuses a file exactly when SDL2_image does. SDL2_image is called here the way the
// kit called it, through the kit's own library tables. Pictures other programs wrote, loaded with
// no size named: as SDL2_image loads them, or refused in a log line before any memory is taken
// for the size they declare. Then decoding ahead: the pixels a load in order gives, and a file
// changed, removed or damaged after it was decoded ahead loads as it now is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/kit_test_support.h"
#include "platform/picture_files.h"
#include "platform/sdl_libraries.h"

namespace fs = std::filesystem;

namespace {

// A picture as SDL2_image decodes it, in 0x00RRGGBB; empty when it refuses the file.
struct Decoded {
  int w = 0, h = 0;
  std::vector<uint32_t> rgb;
};

Decoded decode_with_sdl2_image(const std::string& path) {
  Decoded out;
  if (!sdl2_image_load()) {
    ADD_FAILURE() << "SDL2_image cannot be opened";
    return out;
  }
  SDL_RWops* source = sdl2.RWFromFile(path.c_str(), "rb");
  if (source == nullptr) return out;
  const char* extension = std::strrchr(path.c_str(), '.');
  SDL_Surface* loaded = sdl2_image.LoadTyped_RW(source, 1, extension != nullptr ? extension + 1 : "");
  if (loaded == nullptr) return out;
  SDL_Surface* argb = sdl2.ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  sdl2.FreeSurface(loaded);
  if (argb == nullptr) return out;
  out.w = argb->w;
  out.h = argb->h;
  sdl2.LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) out.rgb.push_back(row[x] & 0xFFFFFF);
  }
  sdl2.UnlockSurface(argb);
  sdl2.FreeSurface(argb);
  return out;
}

// The image's pixels as drawn, a screen at a time: opaque, or transparent over background.
std::vector<uint32_t> drawn(int handle, int w, int h, int transparent, uint32_t background) {
  std::vector<uint32_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int ty = 0; ty < h; ty += SCREEN_HEIGHT) {
    for (int tx = 0; tx < w; tx += SCREEN_WIDTH) {
      const int tw = std::min(SCREEN_WIDTH, w - tx), th = std::min(SCREEN_HEIGHT, h - ty);
      const int part = DeriveImage(tx, ty, tw, th, handle);
      fill_screen(background);
      DrawImage(0, 0, part, transparent);
      DeleteImage(part, 0);
      for (int y = 0; y < th; ++y)
        std::copy_n(kit_frame_buffer() + y * SCREEN_WIDTH, tw, out.begin() + (ty + y) * w + tx);
    }
  }
  return out;
}

// The first pixel where two pictures differ, as a message; empty when they are the same.
std::string first_difference(const std::vector<uint32_t>& got, const std::vector<uint32_t>& want, int w) {
  for (size_t i = 0; i < want.size(); ++i)
    if (got[i] != want[i]) {
      char text[96];
      std::snprintf(text, sizeof text, "(%zu, %zu) is %06X, not %06X", i % static_cast<size_t>(w),
                    i / static_cast<size_t>(w), got[i], want[i]);
      return text;
    }
  return got.size() == want.size() ? "" : "sizes differ";
}

// Whether the kit reads the file itself (else it goes to SDL2_image).
bool read_by_the_kit(const std::string& path) {
  const int fd = kit_open_regular(path.c_str());
  int w = 0, h = 0;
  const bool plain = fd >= 0 && picture_header_size(fd, path.c_str(), &w, &h) == PICTURE_SIZED &&
                     picture_read_plain(fd, path.c_str(), w, h, 0) != nullptr;
  if (fd >= 0) close(fd);
  return plain;
}

// Loads the file with the kit under key colour key and checks it against SDL2_image: the same
// refusal, or the same pixels drawn opaque and, over a background, transparent. plain: the kit
// reads it itself (a fault there would otherwise hide behind SDL2_image, which the kit hands
// every file it cannot read).
void expect_as_sdl2_image(const std::string& path, uint32_t key, bool plain) {
  SCOPED_TRACE(path);
  EXPECT_EQ(read_by_the_kit(path), plain);
  const Decoded want = decode_with_sdl2_image(path);
  SetKeyColor(key >> 16, key >> 8 & 0xFF, key & 0xFF);
  int w = want.w, h = want.h;
  if (want.rgb.empty()) {
    // The size the header declares, so the refusal is the decoder's, not the size check's.
    int declared = LoadImageFile(path.c_str());
    EXPECT_EQ(declared, -1) << "SDL2_image refuses the file";
    return;
  }
  const int handle = LoadImageFile(path.c_str(), w, h);
  ASSERT_GT(handle, 0);
  EXPECT_EQ(first_difference(drawn(handle, w, h, 0, 0), want.rgb, w), "");
  const uint32_t background = ~key & 0xFFFFFF;
  std::vector<uint32_t> keyed = want.rgb;
  for (uint32_t& c : keyed)
    if (c == key) c = background;
  EXPECT_EQ(first_difference(drawn(handle, w, h, 1, background), keyed, w), "") << "drawn transparent";
  DeleteImage(handle, 0);
}

// ---- file variants ----

// Pixels of a test picture: one of a few colours, or past 65536 colours nearly all different.
uint32_t test_colour(int x, int y, int colours) {
  const uint32_t n = colours > 65536 ? static_cast<uint32_t>(y * 4096 + x)
                                     : static_cast<uint32_t>((x * 7 + y * 13 + (x / 3) * (y % 5)) % colours);
  return (n * 0x9E3779B1u >> 8) & 0xFFFFFF;
}

struct BmpShape {
  int w, h, bits;
  bool top_down = false;
  uint32_t info_size = 40, compression = 0;
  uint32_t colours_used = 0;       // 8 bits: palette entries (0: 256)
  int colours = 200;               // distinct colours in the picture (8 bits: indices used)
  uint32_t gap = 0;                // bytes between the palette and the pixels
  int cut = 0;                     // bytes cut off the end
};

std::vector<uint8_t> make_bmp(const BmpShape& s) {
  // The oldest header, of 12 bytes, has palette entries of three bytes instead of four.
  const bool core = s.info_size == 12;
  const uint32_t palette_entries = s.bits <= 8 ? (s.colours_used == 0 ? 1u << s.bits : s.colours_used) : 0;
  const uint32_t entry_bytes = core ? 3 : 4;
  const size_t stride = (static_cast<size_t>(s.w) * static_cast<size_t>(s.bits) / 8 + 3) / 4 * 4;
  const uint32_t offset = 14 + s.info_size + palette_entries * entry_bytes + s.gap;
  std::vector<uint8_t> out = {'B', 'M'};
  put_u32(out, static_cast<uint32_t>(offset + stride * static_cast<size_t>(s.h)));
  put_u32(out, 0);
  put_u32(out, offset);
  put_u32(out, s.info_size);
  if (core) {
    // Width, height, planes and depth, 16 bits each, and nothing else.
    put_u16(out, static_cast<uint32_t>(s.w));
    put_u16(out, static_cast<uint32_t>(s.h));
    put_u16(out, 1);
    put_u16(out, static_cast<uint32_t>(s.bits));
  } else {
    put_u32(out, static_cast<uint32_t>(s.w));
    put_u32(out, static_cast<uint32_t>(s.top_down ? -s.h : s.h));
    put_u16(out, 1);
    put_u16(out, static_cast<uint32_t>(s.bits));
    put_u32(out, s.compression);
    put_u32(out, 0);
    put_u32(out, 2835);
    put_u32(out, 2835);
    put_u32(out, s.colours_used);
    put_u32(out, 0);
  }
  // The longer headers' colour masks (as 16-bit bit fields when the file says so) and the rest.
  const uint32_t masks[4] = {0x7C00, 0x03E0, 0x001F, 0};
  for (int i = 0; out.size() < 14 + s.info_size; ++i) {
    if (i < 4) put_u32(out, masks[i]);
    else out.push_back(static_cast<uint8_t>(i));
  }
  for (uint32_t i = 0; i < palette_entries; ++i) {
    put_u32(out, test_colour(static_cast<int>(i), 1, 1 << 20) | 0x5A000000u);  // the fourth byte unused
    if (core) out.pop_back();
  }
  out.insert(out.end(), s.gap, 0xEE);
  for (int r = 0; r < s.h; ++r) {
    const int y = s.top_down ? r : s.h - 1 - r;
    const size_t start = out.size();
    for (int x = 0; x < s.w; ++x) {
      const uint32_t c = test_colour(x, y, s.colours);
      if (s.bits == 8) {
        out.push_back(static_cast<uint8_t>(c % static_cast<uint32_t>(s.colours)));
      } else if (s.bits == 4) {
        if (x % 2 == 0) out.push_back(static_cast<uint8_t>((c & 15) << 4));
        else out.back() = static_cast<uint8_t>(out.back() | (c & 15));
      } else if (s.bits == 16) {
        put_u16(out, c & 0x7FFF);
      } else {
        out.push_back(static_cast<uint8_t>(c));
        out.push_back(static_cast<uint8_t>(c >> 8));
        out.push_back(static_cast<uint8_t>(c >> 16));
        if (s.bits == 32) out.push_back(static_cast<uint8_t>(x * 17));  // not alpha to the game
      }
    }
    while (out.size() - start < stride) out.push_back(0xCD);
  }
  out.resize(out.size() - static_cast<size_t>(s.cut));
  return out;
}

struct TgaShape {
  int w, h, bits;
  int type = 2;                    // 2 true colour, 10 the same run-length, 3 grey
  bool top_down = false;
  int id_length = 0;
  bool colour_map = false;
  int colours = 200;
  int cut = 0;
  int run = 5;                     // pixels in a row of one colour, running on across rows
};

std::vector<uint8_t> make_tga(const TgaShape& s) {
  std::vector<uint8_t> out = {static_cast<uint8_t>(s.id_length), static_cast<uint8_t>(s.colour_map ? 1 : 0),
                              static_cast<uint8_t>(s.type), 0, 0};
  put_u16(out, s.colour_map ? 4 : 0);
  out.push_back(s.colour_map ? 24 : 0);
  put_u16(out, 0);
  put_u16(out, 0);
  put_u16(out, static_cast<uint32_t>(s.w));
  put_u16(out, static_cast<uint32_t>(s.h));
  out.push_back(static_cast<uint8_t>(s.bits));
  out.push_back(s.top_down ? 0x20 : 0);
  for (int i = 0; i < s.id_length; ++i) out.push_back(static_cast<uint8_t>('a' + i % 26));
  if (s.colour_map) out.insert(out.end(), 12, 0x77);
  // The pixels in stored order, each its bytes (blue, green, red, then alpha or nothing).
  std::vector<std::vector<uint8_t>> pixels;
  for (int r = 0; r < s.h; ++r) {
    const int y = s.top_down ? r : s.h - 1 - r;
    for (int x = 0; x < s.w; ++x) {
      // Runs of one colour, some of them across a row's end, for run-length packets.
      const uint32_t c = test_colour((x + r * s.w) / s.run, 0, s.colours);
      std::vector<uint8_t> p;
      if (s.bits == 8) p = {static_cast<uint8_t>(c)};
      else if (s.bits == 16) p = {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8 & 0x7F)};
      else p = {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16)};
      if (s.bits == 32) p.push_back(static_cast<uint8_t>(x * 31));
      pixels.push_back(p);
      (void)y;
    }
  }
  if (s.type == 10) {
    // Repeats of three or more as one packet, the rest as literal packets, up to 128 a packet.
    size_t i = 0;
    while (i < pixels.size()) {
      size_t run = 1;
      while (i + run < pixels.size() && run < 128 && pixels[i + run] == pixels[i]) ++run;
      if (run >= 3) {
        out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
        out.insert(out.end(), pixels[i].begin(), pixels[i].end());
        i += run;
        continue;
      }
      size_t literal = 0;
      while (i + literal < pixels.size() && literal < 128 &&
             !(i + literal + 2 < pixels.size() && pixels[i + literal] == pixels[i + literal + 1] &&
               pixels[i + literal] == pixels[i + literal + 2]))
        ++literal;
      literal = std::max<size_t>(literal, 1);
      out.push_back(static_cast<uint8_t>(literal - 1));
      for (size_t k = 0; k < literal; ++k) out.insert(out.end(), pixels[i + k].begin(), pixels[i + k].end());
      i += literal;
    }
  } else {
    for (const auto& p : pixels) out.insert(out.end(), p.begin(), p.end());
  }
  out.resize(out.size() - static_cast<size_t>(s.cut));
  return out;
}

// ---- memory a load takes ----

// A size line of /proc/self/status ("VmSize:", "VmPeak:"), in KB.
long status_kb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, field.size(), field) == 0) return std::stol(line.substr(field.size()));
  return -1;
}

// How far the address space grows, in MB (255 at most), while the file loads with no size named.
// The load runs in a child process, whose peak starts at its size when it is made, so nothing the
// tests did before counts; SDL2_image is opened first, so its libraries are not counted either.
// -1 when the child did not end by itself.
int load_growth_mb(const std::string& path) {
  if (!sdl2_image_load()) return -1;
  const pid_t child = fork();
  if (child == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDERR_FILENO);  // the log lines are checked in the test itself
    const long before = status_kb("VmSize:");
    LoadImageFile(path.c_str());
    _exit(static_cast<int>(std::clamp((status_kb("VmPeak:") - before) / 1024, 0L, 255L)));
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class PictureFiles : public KitTest {
 protected:
  std::string dir = make_temp_dir();
  void TearDown() override {
    KitTest::TearDown();
    fs::remove_all(dir);
  }
};

}  // namespace

// Every stand-in picture the game loads: what the kit reads itself is what SDL2_image gave.
TEST_F(PictureFiles, EveryStandInPictureDecodesAsSdl2ImageDecodedIt) {
  int checked = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(ZORVA_GAME_DIR) / "cg")) {
    const std::string path = entry.path().string();
    if (entry.path().extension() != ".bmp" && entry.path().extension() != ".tga") continue;
    expect_as_sdl2_image(path, path.find(".tga") != std::string::npos ? 0xFFFFFF : 0x000000, true);
    ++checked;
  }
  EXPECT_EQ(checked, 87);  // the 86 graphics files and the loading picture
}

// The variants of either kind: the ones the kit reads itself, and the ones it leaves to
// SDL2_image (other depths, bit fields, a colour map, grey), through both routes.
TEST_F(PictureFiles, FileVariantsDecodeAsSdl2ImageDecodesThem) {
  const struct {
    const char* name;
    bool plain;
    BmpShape shape;
  } bmps[] = {
      {"24 bits, rows padded", true, {13, 7, 24}},
      {"24 bits, top-down", true, {13, 7, 24, true}},
      {"24 bits, many bands", true, {301, 1000, 24, false, 40, 0, 0, 700}},
      {"24 bits, top-down bands", true, {301, 1000, 24, true, 40, 0, 0, 700}},
      {"24 bits, more colours than two bytes number", true, {400, 300, 24, false, 40, 0, 0, 1 << 20}},
      {"32 bits", true, {13, 7, 32}},
      {"32 bits, top-down", true, {13, 7, 32, true}},
      {"8 bits, 256 colours", true, {13, 7, 8, false, 40, 0, 0, 256}},
      {"8 bits, 16 colours listed", true, {13, 7, 8, true, 40, 0, 16, 16}},
      {"8 bits, a pixel just past its palette", false, {13, 7, 8, false, 40, 0, 16, 17}},
      {"header of 108 bytes", true, {13, 7, 24, false, 108}},
      {"header of 124 bytes, 32 bits", true, {13, 7, 32, true, 124}},
      {"header of 124 bytes, 8 bits", true, {13, 7, 8, false, 124, 0, 0, 100}},
      {"a gap before the pixels", true, {13, 7, 24, false, 40, 0, 0, 200, 37}},
      {"cut short by a byte", false, {13, 7, 24, false, 40, 0, 0, 200, 0, 1}},
      {"8 bits cut short", false, {13, 7, 8, false, 40, 0, 0, 256, 0, 3}},
      {"4 bits", false, {13, 7, 4, false, 40, 0, 0, 16}},
      {"16 bits", false, {13, 7, 16}},
      {"32 bits in bit fields", false, {13, 7, 32, false, 40, 3}},
      {"16 bits in bit fields, header of 108 bytes", false, {13, 7, 16, false, 108, 3}},
      // The oldest header: palette entries of three bytes, and width and height as unsigned
      // 16-bit values, so a height past 32767 is that many rows stored bottom-up.
      {"header of 12 bytes, 8 bits", false, {13, 7, 8, false, 12, 0, 0, 256}},
      {"header of 12 bytes, taller than 32767", false, {3, 40000, 24, false, 12}},
  };
  for (const auto& c : bmps) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/variant.bmp";
    ASSERT_TRUE(write_file(path, make_bmp(c.shape)));
    expect_as_sdl2_image(path, test_colour(0, 0, c.shape.colours), c.plain);
  }
  const struct {
    const char* name;
    bool plain;
    const char* file;
    TgaShape shape;
  } tgas[] = {
      {"24 bits, bottom-up", true, "variant.tga", {13, 7, 24}},
      {"24 bits, top-down", true, "variant.tga", {13, 7, 24, 2, true}},
      {"32 bits", true, "variant.tga", {13, 7, 32}},
      {"24 bits, many bands", true, "variant.tga", {301, 1000, 24, 2, false, 0, false, 700}},
      {"an image id", true, "variant.tga", {13, 7, 24, 2, true, 11}},
      {"named in capitals", true, "VARIANT.TGA", {13, 7, 24}},
      {"named in mixed case", true, "Variant.Tga", {13, 7, 24}},
      {"run-length, bottom-up", true, "variant.tga", {13, 7, 24, 10}},
      {"run-length, top-down", true, "variant.tga", {13, 7, 24, 10, true}},
      {"run-length, 32 bits", true, "variant.tga", {13, 7, 32, 10, false, 3}},
      {"run-length, runs past 128 across rows", true, "variant.tga", {150, 40, 24, 10, true, 0, false, 3, 0, 200}},
      {"cut short", false, "variant.tga", {13, 7, 24, 2, false, 0, false, 200, 5}},
      {"a colour map it does not use", false, "variant.tga", {13, 7, 24, 2, false, 0, true}},
      {"16 bits", false, "variant.tga", {13, 7, 16}},
      {"grey", false, "variant.tga", {13, 7, 8, 3}},
  };
  for (const auto& c : tgas) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/" + c.file;
    ASSERT_TRUE(write_file(path, make_tga(c.shape)));
    expect_as_sdl2_image(path, test_colour(0, 0, c.shape.colours), c.plain);
    fs::remove(path);
  }
}

// SDL2_image decodes a file named .tga as a TGA whatever its first bytes, so the size checked
// before decoding is the TGA header's, here of a TGA whose image id makes it begin with "BM"
// (read as a BMP header, its bytes 18 to 25 would give 0 x 0).
TEST_F(PictureFiles, AFileNamedTgaIsSizedByItsTgaHeaderWhateverItBeginsWith) {
  std::vector<uint8_t> bytes = make_tga({13, 7, 24, 2, false, 'B'});
  bytes[1] = 'M';  // a colour map kind no TGA has
  const std::string path = dir + "/bm.tga";
  ASSERT_TRUE(write_file(path, bytes));
  const int fd = kit_open_regular(path.c_str());
  ASSERT_GE(fd, 0);
  int w = 0, h = 0;
  EXPECT_EQ(picture_header_size(fd, path.c_str(), &w, &h), PICTURE_SIZED);
  EXPECT_EQ(w, 13);
  EXPECT_EQ(h, 7);
  close(fd);
}

// Pictures other programs write, loaded with no size named (the size is the file's own): each
// loads as SDL2_image loads it, or is refused in one log line that names the file and why, and
// no load of them takes memory for more than it gives.
TEST_F(PictureFiles, PicturesOfOtherProgramsLoadAsSdl2ImageOrAreRefusedWithALine) {
  const std::string fixtures = std::string(ZORVA_SOURCE_DIR) + "/tests/platform/pictures/";
  // A PNG with no pixels: the signature, the IHDR chunk (its length, its name, width and height
  // big-endian, 8 bits, RGBA, no interlace, its CRC), then an empty IDAT chunk. 8192 x 8193
  // pixels is a row more than the 64 M pixels a load takes.
  const std::string large_png = dir + "/large.png";
  ASSERT_TRUE(write_file(large_png, {0x89, 'P',  'N',  'G',  '\r', '\n', 0x1A, '\n', 0,    0,   0,   13,
                                     'I',  'H',  'D',  'R',  0,    0,    0x20, 0,    0,    0,   0x20, 1,
                                     8,    6,    0,    0,    0,    0xB9, 0xF6, 0x19, 0xFC, 0,   0,   0,
                                     0,    'I',  'D',  'A',  'T',  0x35, 0xAF, 0x06, 0x1E}));
  const struct {
    std::string path;
    int w, h;         // the picture given; 0 x 0: refused
    const char* why;  // what the refusal's line says after the file's name
  } cases[] = {
      // "BM", a header of 12 bytes (the 32-bit value at 14), the oldest kind, which holds width
      // and height as 16-bit values at 18 and 20: 2 and 2. 24 bits a pixel from byte 26, black.
      {fixtures + "os2_core_header_2x2.bmp", 2, 2, nullptr},
      // A GIMP picture ("gimp xcf " first) under a BMP name: its header, big-endian at 14 and
      // 18, says 0 x 3, and SDL2_image makes a picture 0 pixels wide of it.
      {fixtures + "xcf_named_bmp_0x3.bmp", 0, 0, "is of a kind whose size is not read before decoding"},
      // The same kind, 27 bytes saying 4189696 x 63 (0x3FEE00 and 0x3F): 1 GB at four bytes a
      // pixel, which SDL2_image takes for the empty picture it makes of it.
      {fixtures + "xcf_named_bmp_1GB_alloc.bmp", 0, 0, "is of a kind whose size is not read before decoding"},
      {large_png, 0, 0, "is damaged or larger than 64 M pixels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // A refusal before decoding takes next to nothing, and a 2 x 2 picture as little; 64 MB is
    // far below what the large ones declare (1 GB, 256 MB).
    EXPECT_LT(load_growth_mb(c.path), 64);
    if (c.w > 0) {
      expect_as_sdl2_image(c.path, 0x000000, false);
      const int handle = LoadImageFile(c.path.c_str());
      int w = 0, h = 0;
      EXPECT_EQ(GetImageSize(handle, &w, &h), 0);
      EXPECT_EQ(w, c.w);
      EXPECT_EQ(h, c.h);
      DeleteImage(handle, 0);
      continue;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadImageFile(c.path.c_str()), -1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("image " + c.path + " " + c.why), std::string::npos) << log;
  }
}

// Decoded ahead, a picture loads as it would in order, under the key colour of the load; a file
// changed, removed or damaged after it was decoded ahead loads as it is at its load.
TEST_F(PictureFiles, DecodedAheadLoadsAsInOrderAndSeesLaterChanges) {
  const BmpShape first = {64, 40, 24}, second = {64, 40, 24, false, 40, 0, 0, 17};
  const std::string same = dir + "/same.bmp", other_key = dir + "/other_key.tga", changed = dir + "/changed.bmp",
                    removed = dir + "/removed.bmp", damaged = dir + "/damaged.bmp";
  ASSERT_TRUE(write_file(same, make_bmp(first)));
  ASSERT_TRUE(write_file(other_key, make_tga({64, 40, 24, 10})));
  ASSERT_TRUE(write_file(changed, make_bmp(first)));
  ASSERT_TRUE(write_file(removed, make_bmp(first)));
  ASSERT_TRUE(write_file(damaged, make_bmp(first)));
  const uint32_t key = test_colour(0, 0, 200);
  const KitPictureAhead ahead[] = {{same.c_str(), 64, 40, key},    {other_key.c_str(), 64, 40, 0x123456},
                                   {changed.c_str(), 64, 40, key}, {removed.c_str(), 64, 40, key},
                                   {damaged.c_str(), 64, 40, key}};
  kit_decode_ahead(ahead, 5);
  expect_as_sdl2_image(same, key, true);
  expect_as_sdl2_image(other_key, key, true);  // listed under another key: loaded under this one
  // By now the workers have long decoded the rest (if not, the loads below decode in order).
  usleep(300 * 1000);
  ASSERT_TRUE(write_file(changed, make_bmp(second)));  // rewritten in place, the same size
  fs::remove(removed);
  std::vector<uint8_t> bytes = make_bmp(first);
  bytes.resize(bytes.size() - 100);  // its last rows lost
  ASSERT_TRUE(write_file(damaged, bytes));
  expect_as_sdl2_image(changed, key, true);
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadImageFile(removed.c_str(), 64, 40), -1);
  EXPECT_EQ(LoadImageFile(damaged.c_str(), 64, 40), -1);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("cannot load image " + removed), std::string::npos) << log;
  EXPECT_NE(log.find("cannot load image " + damaged), std::string::npos) << log;
  kit_decode_ahead_end();
}
