// Fonts and text: SDL2_ttf (opened on the first glyph) renders IPAGothic glyphs, cached per
// font as coverage masks, and the compositor draws them. The game lays text out on a grid, so
// every font is monospaced here: a half-width (one-byte) character advances size / 2 pixels
// and a full-width (two-byte) one size pixels, whatever the face's own metrics. Thickness has
// no TrueType counterpart; thickness 5 and above draws bold.
//
// A font handle only names a size of a face that was found on disk; the face is opened on the
// first glyph the font renders, so a run that draws nothing (headless playback) never parses
// one, and a font the game never writes with costs nothing.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend.h"
#include "platform/compositor.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "platform/sdl_libraries.h"
#include "platform/sjis.h"

namespace {

constexpr int BOLD_THICKNESS = 5;
constexpr int SLASHLESS_ZERO_MAX_SIZE = 12;

const char* const FONT_CANDIDATES[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
};

struct Glyph {
  int x = 0, y = 0, w = 0, h = 0;   // offset of the mask from the character cell's top left
  std::vector<uint8_t> coverage;
};

// A font file's bytes, mapped once and shared by every size opened from them. A mapping and
// not a read: each size parses only a few hundred kilobytes of the 6 MB face, and reading all of
// it into fresh memory costs more than the opens it saves. A TTF_Font reads its face from these
// bytes for as long as it is open, so every open font holds the mapping it was opened from.
// (An upgrade of the font's package puts a new file in place of the old one rather than
// rewriting it, so a mapping stays whole while the game runs.)
struct FontBytes {
  std::string path;
  void* data = nullptr;
  size_t size = 0;
  FontBytes() = default;
  FontBytes(const FontBytes&) = delete;
  FontBytes& operator=(const FontBytes&) = delete;
  ~FontBytes() {
    if (data != nullptr) munmap(data, size);
  }
};

// The mapping of the last font file opened, kept for the next size. A change of font file maps
// the new one on its first open; the old mapping goes with the last font opened from it.
std::shared_ptr<const FontBytes> font_bytes_cache;

struct Font {
  std::string path;                 // the font file found when the handle was made
  std::shared_ptr<const FontBytes> bytes;  // what ttf reads from while it is open
  TTF_Font* ttf = nullptr;          // opened by font_open on the first glyph rendered
  bool open_failed = false;         // said once; the font then draws nothing
  int size = 0, thickness = 0, type = 0;
  int top = 0;                      // where the face's ascent line sits below the cell top
  std::unordered_map<uint64_t, Glyph> glyphs;  // by code point and cell width
};

std::vector<std::unique_ptr<Font>> fonts;  // handle h lives at fonts[h - 1]
std::string font_file_override;

struct DefaultFont {
  int type = FONT_TYPE_NORMAL, size = 24, thickness = 1;
  int handle = -1;                  // created on first use, dropped when a setting changes
} default_font;

Font* font_get(int handle) {
  if (handle <= 0 || handle > static_cast<int>(fonts.size())) return nullptr;
  return fonts[static_cast<size_t>(handle - 1)].get();
}

std::string font_file() {
  if (!font_file_override.empty()) return font_file_override;
  for (const char* path : FONT_CANDIDATES)
    if (const int fd = kit_open_regular(path); fd >= 0) {
      close(fd);
      return path;
    }
  return FONT_CANDIDATES[0];
}

// The bytes of the font file at path, mapped on the first call for that path; null when the
// file cannot be read.
std::shared_ptr<const FontBytes> font_bytes(const std::string& path) {
  if (font_bytes_cache && font_bytes_cache->path == path) return font_bytes_cache;
  const int fd = kit_open_regular(path.c_str());
  if (fd < 0) return nullptr;
  struct stat st;
  auto bytes = std::make_shared<FontBytes>();
  bytes->path = path;
  // SDL_RWFromConstMem takes an int size.
  if (fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size <= INT_MAX) {
    void* data = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (data != MAP_FAILED) {
      bytes->data = data;
      bytes->size = static_cast<size_t>(st.st_size);
    }
  }
  close(fd);
  if (bytes->data == nullptr) return nullptr;
  font_bytes_cache = bytes;
  return font_bytes_cache;
}

// Opens the font's face at its size: false when it cannot be, which is said once; the font
// then draws nothing, as a missing glyph does.
bool font_open(Font& font) {
  if (font.ttf != nullptr) return true;
  if (font.open_failed) return false;
  font.open_failed = true;
  if (!sdl2_ttf_load()) return false;  // said once by the loader; no text is drawn
  if (!sdl2_ttf.WasInit() && sdl2_ttf.Init() != 0) {
    kit_log("font engine failed: %s", sdl2.GetError());
    return false;
  }
  std::shared_ptr<const FontBytes> bytes = font_bytes(font.path);
  if (bytes == nullptr) {
    kit_log("cannot read font %s", font.path.c_str());
    return false;
  }
  SDL_RWops* rw = sdl2.RWFromConstMem(bytes->data, static_cast<int>(bytes->size));
  TTF_Font* ttf = rw != nullptr ? sdl2_ttf.OpenFontRW(rw, 1, font.size) : nullptr;  // the font closes rw
  if (ttf == nullptr) {
    kit_log("cannot open font %s at size %d: %s", font.path.c_str(), font.size, sdl2.GetError());
    return false;
  }
  if (font.thickness >= BOLD_THICKNESS) sdl2_ttf.SetFontStyle(ttf, TTF_STYLE_BOLD);
  // Glyph surfaces have the face's ascent line at their top; the em box is centred on the
  // cell so that the face's height, whatever it is, sits evenly in the text line.
  font.top = (font.size - sdl2_ttf.FontHeight(ttf)) / 2;
  font.ttf = ttf;
  font.bytes = std::move(bytes);
  font.open_failed = false;
  return true;
}

// Renders one glyph, centred in its grid cell (full: a two-byte character's cell), and keeps
// the tight box of its coverage.
Glyph render_glyph(Font& font, uint32_t cp, bool full) {
  Glyph glyph;
  if (cp == 0 || cp == ' ' || cp == 0x3000 || !font_open(font) || !sdl2_ttf.GlyphIsProvided32(font.ttf, cp))
    return glyph;
  SDL_Color white = {255, 255, 255, 255};
  SDL_Surface* s = font.type == FONT_TYPE_ANTIALIASING ? sdl2_ttf.RenderGlyph32_Blended(font.ttf, cp, white)
                                                       : sdl2_ttf.RenderGlyph32_Solid(font.ttf, cp, white);
  if (s == nullptr) return glyph;
  SDL_Surface* argb = sdl2.ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  sdl2.FreeSurface(s);
  if (argb == nullptr) return glyph;
  sdl2.LockSurface(argb);
  int min_x = argb->w, min_y = argb->h, max_x = -1, max_y = -1;
  auto alpha = [&](int x, int y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
    return static_cast<uint8_t>(row[x] >> 24);
  };
  for (int y = 0; y < argb->h; ++y)
    for (int x = 0; x < argb->w; ++x)
      if (alpha(x, y) != 0) {
        min_x = std::min(min_x, x);
        max_x = std::max(max_x, x);
        min_y = std::min(min_y, y);
        max_y = std::max(max_y, y);
      }
  if (max_x >= 0) {
    // Centre the face's own advance within the grid cell of the character.
    int advance = 0;
    sdl2_ttf.GlyphMetrics32(font.ttf, cp, nullptr, nullptr, nullptr, nullptr, &advance);
    int cell = full ? font.size : font.size / 2;
    glyph.x = min_x + (cell - advance) / 2;
    glyph.y = min_y + font.top;
    glyph.w = max_x - min_x + 1;
    glyph.h = max_y - min_y + 1;
    glyph.coverage.resize(static_cast<size_t>(glyph.w * glyph.h));
    for (int y = 0; y < glyph.h; ++y)
      for (int x = 0; x < glyph.w; ++x) {
        uint8_t a = alpha(min_x + x, min_y + y);
        if (font.type != FONT_TYPE_ANTIALIASING && a != 0) a = 255;
        glyph.coverage[static_cast<size_t>(y * glyph.w + x)] = a;
      }
    // The face's half-width zero is slashed. In the small plain fonts (the enemy popup's HP
    // and MP) the slash fills the two or three pixels inside the ring and a 0 reads as an 8,
    // so there the ring is kept and everything inside it cleared.
    if (cp == '0' && font.type != FONT_TYPE_ANTIALIASING && font.size <= SLASHLESS_ZERO_MAX_SIZE)
      for (int y = 1; y + 1 < glyph.h; ++y) {
        uint8_t* row = &glyph.coverage[static_cast<size_t>(y * glyph.w)];
        int first = 0, last = glyph.w - 1;
        while (first < glyph.w && row[first] == 0) ++first;
        while (last > first && row[last] == 0) --last;
        for (int x = first + 1; x < last; ++x) row[x] = 0;
      }
  }
  sdl2.UnlockSurface(argb);
  sdl2.FreeSurface(argb);
  return glyph;
}

// Full-width signs such as the two-byte multiplication sign share code points with Latin-1,
// so the cache keeps the cell width with the code point.
const Glyph& glyph_of(Font& font, uint32_t cp, bool full) {
  uint64_t key = uint64_t{cp} << 1 | (full ? 1 : 0);
  auto it = font.glyphs.find(key);
  if (it == font.glyphs.end()) it = font.glyphs.emplace(key, render_glyph(font, cp, full)).first;
  return it->second;
}

void drop_default() {
  default_font.handle = -1;  // the record itself goes with ResetFonts or stays unused
}

}  // namespace

void kit_set_font_file(const std::string& path) { font_file_override = path; }

void fonts_discard_all() {
  for (auto& f : fonts)
    if (f && f->ttf) sdl2_ttf.CloseFont(f->ttf);
  fonts.clear();
  drop_default();
}

int ResetFonts() {
  fonts_discard_all();
  return 0;
}

int CreateFontToHandle(const char* face, int size, int thickness, int type, int charset,
                       int edge_size, int italic) {
  if (size <= 0) return -1;
  // The face is opened on the first glyph drawn; here the file need only be there.
  std::string path = font_file();
  const int fd = kit_open_regular(path.c_str());
  if (fd < 0) {
    kit_log("cannot open font %s: %s", path.c_str(), std::strerror(errno));
    return -1;
  }
  close(fd);
  auto font = std::make_unique<Font>();
  font->path = std::move(path);
  font->size = size;
  font->thickness = thickness;
  font->type = type == FONT_TYPE_ANTIALIASING ? FONT_TYPE_ANTIALIASING : FONT_TYPE_NORMAL;
  fonts.push_back(std::move(font));
  return static_cast<int>(fonts.size());
}

int SetDefaultFontType(int type) {
  default_font.type = type;
  drop_default();
  return 0;
}

int SetDefaultFontName(const char*, int) { return 0; }

int SetDefaultFontThickness(int thickness) {
  default_font.thickness = thickness;
  drop_default();
  return 0;
}

int SetDefaultFontSize(int size) {
  default_font.size = size;
  drop_default();
  return 0;
}

int fonts_default_handle() {
  if (font_get(default_font.handle) == nullptr)
    default_font.handle = CreateFontToHandle("", default_font.size, default_font.thickness,
                                             default_font.type, 1, -1, -1);
  return default_font.handle;
}

int DrawTextWithFont(int x, int y, const char* text, uint32_t colour, int font_handle,
                     uint32_t edge_colour, int vertical) {
  Font* font = font_get(font_handle);
  if (font == nullptr || text == nullptr) return -1;
  if (!kit_drawing_enabled()) return 0;
  int remaining = static_cast<int>(std::strlen(text));
  int pen = x;
  while (remaining > 0) {
    int length = sjis_char_length(text, remaining);
    uint32_t cp = sjis_char_to_unicode(text, length);
    const Glyph& g = glyph_of(*font, cp, length == 2);
    if (!g.coverage.empty())
      comp_draw_coverage(pen + g.x, y + g.y, g.w, g.h, g.coverage.data(), g.w, colour);
    pen += length == 2 ? font->size : font->size / 2;
    text += length;
    remaining -= length;
  }
  return 0;
}

int MeasureTextWidth(const char* text, int length, int font_handle, int vertical) {
  Font* font = font_get(font_handle);
  if (font == nullptr || text == nullptr) return -1;
  int width = 0;
  for (int i = 0; i < length && text[i] != 0;) {
    int n = sjis_char_length(text + i, length - i);
    width += n == 2 ? font->size : font->size / 2;
    i += n;
  }
  return width;
}
