/*
 * Draws shapes, glows and text on a picture in memory and encodes it as 24-bit BMP or TGA. Pixels
 * are packed as 0xRRGGBB, and one colour, the key, stands for transparent, so a new canvas is
 * transparent throughout. Drawing ends in canvas_put, which clips to the canvas and keeps drawn
 * pixels off the key; only clearing and cutting write the key itself. Text needs font_open first,
 * as it shares one font path and a cache of fonts by size until font_close.
 */
#include "canvas.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

int clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
// Channels are limited here, so a colour computed out of range cannot spill into its neighbour's
// bits.
uint32_t pack(Rgb c) {
  return (uint32_t(clamp255(c.r)) << 16) | (uint32_t(clamp255(c.g)) << 8) | uint32_t(clamp255(c.b));
}
Rgb unpack(uint32_t v) { return Rgb{int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)}; }

// Coverage of a pixel by a shape given its signed distance (negative inside), 1 px soft edge.
double coverage(double dist) {
  if (dist <= -0.5) return 1.0;
  if (dist >= 0.5) return 0.0;
  return 0.5 - dist;
}

}  // namespace

// t = 0 gives a and t = 1 gives b. Values outside that range run past the two colours and are
// limited only when packed.
Rgb mix(Rgb a, Rgb b, double t) {
  return Rgb{int(std::lround(a.r + (b.r - a.r) * t)), int(std::lround(a.g + (b.g - a.g) * t)),
             int(std::lround(a.b + (b.b - a.b) * t))};
}

Rgb scale(Rgb c, double f) {
  return Rgb{clamp255(int(std::lround(c.r * f))), clamp255(int(std::lround(c.g * f))),
             clamp255(int(std::lround(c.b * f)))};
}

Canvas canvas_new(int w, int h, Rgb key) {
  Canvas c;
  c.w = w;
  c.h = h;
  c.key = key;
  c.px.assign(size_t(w) * size_t(h), pack(key));
  return c;
}

// Does no bounds check, unlike canvas_put; the caller must keep x and y inside the canvas.
uint32_t canvas_get(const Canvas& c, int x, int y) { return c.px[size_t(y) * c.w + x]; }

void canvas_put(Canvas& c, int x, int y, Rgb col) {
  if (x < 0 || y < 0 || x >= c.w || y >= c.h) return;
  uint32_t v = pack(col);
  // A drawn pixel equal to the key would vanish, so its lowest blue bit is flipped: on a key of
  // 0x000000, black is stored as 0x000001.
  if (v == pack(c.key)) v ^= 1u;  // one step of blue off the key
  c.px[size_t(y) * c.w + x] = v;
}

void canvas_blend(Canvas& c, int x, int y, Rgb col, double a) {
  if (x < 0 || y < 0 || x >= c.w || y >= c.h || a <= 0) return;
  if (a >= 1) {
    canvas_put(c, x, y, col);
    return;
  }
  // Over an untouched pixel this mixes with the key colour itself: white at 0.5 over a black key
  // leaves grey 128.
  Rgb under = unpack(canvas_get(c, x, y));
  canvas_put(c, x, y, mix(under, col, a));
}

void canvas_add(Canvas& c, int x, int y, Rgb col, double a) {
  if (x < 0 || y < 0 || x >= c.w || y >= c.h || a <= 0) return;
  // The products are cut to whole steps, so a channel of 200 at strength 0.004 adds 0.8, which
  // counts as nothing.
  int dr = int(col.r * a), dg = int(col.g * a), db = int(col.b * a);
  if (dr == 0 && dg == 0 && db == 0) return;  // keep untouched key pixels transparent
  Rgb under = unpack(canvas_get(c, x, y));
  canvas_put(c, x, y, Rgb{clamp255(under.r + dr), clamp255(under.g + dg), clamp255(under.b + db)});
}

// Writes the key directly, since canvas_put would shift it by one bit and leave the area opaque.
// The limits clip the rectangle to the canvas.
void canvas_clear_rect(Canvas& c, int x, int y, int w, int h) {
  for (int j = std::max(0, y); j < std::min(c.h, y + h); ++j)
    for (int i = std::max(0, x); i < std::min(c.w, x + w); ++i) c.px[size_t(j) * c.w + i] = pack(c.key);
}

// Makes a pixel transparent if its brightest channel is below the threshold: at 32, (10, 20, 5)
// goes and (10, 40, 5) stays.
void canvas_cut_dark(Canvas& c, int threshold) {
  uint32_t k = pack(c.key);
  for (uint32_t& v : c.px) {
    Rgb p = unpack(v);
    if (std::max({p.r, p.g, p.b}) < threshold) v = k;
  }
}

void fill_rect(Canvas& c, int x, int y, int w, int h, Rgb col) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) canvas_put(c, i, j, col);
}

// The border grows inward, so the outer size stays w by h.
void frame_rect(Canvas& c, int x, int y, int w, int h, Rgb col, int thick) {
  fill_rect(c, x, y, w, thick, col);
  fill_rect(c, x, y + h - thick, w, thick, col);
  fill_rect(c, x, y, thick, h, col);
  fill_rect(c, x + w - thick, y, thick, h, col);
}

// Signed distance to a rounded rectangle (negative inside).
static double round_rect_dist(double px, double py, double x, double y, double w, double h,
                              double r) {
  double cx = x + w / 2, cy = y + h / 2;
  // Distances are taken from the rectangle shrunk by r, and taking r off at the end rounds the
  // corners. For a 10 x 10 square with r = 2 the centre has qx = qy = -3, giving -3 - 2 = -5, five
  // pixels inside the edge.
  double qx = std::fabs(px - cx) - (w / 2 - r), qy = std::fabs(py - cy) - (h / 2 - r);
  double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - r;
}

void fill_round_rect(Canvas& c, int x, int y, int w, int h, int radius, Rgb col) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      double a = coverage(round_rect_dist(i + 0.5, j + 0.5, x, y, w, h, radius));
      // Hard edge: keyed pictures must not fade into the key colour.
      if (a >= 0.5) canvas_put(c, i, j, col);
    }
}

void frame_round_rect(Canvas& c, int x, int y, int w, int h, int radius, Rgb col, int thick) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      double d = round_rect_dist(i + 0.5, j + 0.5, x, y, w, h, radius);
      // Keeps the band from the edge to thick pixels inside it, so the frame follows the rounded
      // corners.
      if (d <= 0 && d > -thick) canvas_put(c, i, j, col);
    }
}

void gradient_rect(Canvas& c, int x, int y, int w, int h, Rgb top, Rgb bottom) {
  for (int j = 0; j < h; ++j) {
    // Dividing by h - 1 makes the last row exactly the bottom colour; a single row takes the top
    // colour and avoids dividing by zero.
    Rgb col = mix(top, bottom, h > 1 ? double(j) / (h - 1) : 0.0);
    for (int i = 0; i < w; ++i) canvas_put(c, x + i, y + j, col);
  }
}

void fill_ellipse(Canvas& c, double cx, double cy, double rx, double ry, Rgb col) {
  for (int j = int(cy - ry) - 1; j <= int(cy + ry) + 1; ++j)
    for (int i = int(cx - rx) - 1; i <= int(cx + rx) + 1; ++i) {
      // Tests the pixel's centre, hence the 0.5. A circle of radius 1 around (5, 5) fills the four
      // pixels that meet there.
      double dx = (i + 0.5 - cx) / rx, dy = (j + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) canvas_put(c, i, j, col);
    }
}

void fill_circle(Canvas& c, double cx, double cy, double r, Rgb col) {
  fill_ellipse(c, cx, cy, r, r, col);
}

// r runs along the middle of the stroke: r = 10 with thick = 2 covers distances 9 to 11.
void ring(Canvas& c, double cx, double cy, double r, double thick, Rgb col) {
  for (int j = int(cy - r - thick) - 1; j <= int(cy + r + thick) + 1; ++j)
    for (int i = int(cx - r - thick) - 1; i <= int(cx + r + thick) + 1; ++i) {
      double d = std::hypot(i + 0.5 - cx, j + 0.5 - cy);
      if (std::fabs(d - r) <= thick / 2) canvas_put(c, i, j, col);
    }
}

static double segment_dist(double px, double py, double x0, double y0, double x1, double y1) {
  double vx = x1 - x0, vy = y1 - y0;
  double len2 = vx * vx + vy * vy;
  double t = len2 > 0 ? ((px - x0) * vx + (py - y0) * vy) / len2 : 0;
  // Limiting t to the segment measures from the nearer end beyond it, which gives lines round
  // ends. A segment of no length has t = 0 and acts as a point.
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (x0 + t * vx), py - (y0 + t * vy));
}

void line(Canvas& c, double x0, double y0, double x1, double y1, double thick, Rgb col) {
  int minx = int(std::min(x0, x1) - thick) - 1, maxx = int(std::max(x0, x1) + thick) + 1;
  int miny = int(std::min(y0, y1) - thick) - 1, maxy = int(std::max(y0, y1) + thick) + 1;
  for (int j = miny; j <= maxy; ++j)
    for (int i = minx; i <= maxx; ++i)
      if (segment_dist(i + 0.5, j + 0.5, x0, y0, x1, y1) <= thick / 2) canvas_put(c, i, j, col);
}

// Fills row by row: crossings of the row's centre line with the edges are sorted and filled in
// pairs, so the polygon may be concave. xy holds x, y pairs, and the last point joins the first.
void fill_polygon(Canvas& c, const std::vector<double>& xy, Rgb col) {
  size_t n = xy.size() / 2;
  double miny = 1e9, maxy = -1e9;
  for (size_t k = 0; k < n; ++k) {
    miny = std::min(miny, xy[2 * k + 1]);
    maxy = std::max(maxy, xy[2 * k + 1]);
  }
  for (int j = int(std::floor(miny)); j <= int(std::ceil(maxy)); ++j) {
    double sy = j + 0.5;
    std::vector<double> xs;
    for (size_t k = 0; k < n; ++k) {
      double ax = xy[2 * k], ay = xy[2 * k + 1];
      double bx = xy[2 * ((k + 1) % n)], by = xy[2 * ((k + 1) % n) + 1];
      // One end counts and the other does not, so a vertex shared by two edges is not counted
      // twice along a side. Horizontal edges never match, so by - ay is not zero here.
      if ((ay <= sy && by > sy) || (by <= sy && ay > sy)) xs.push_back(ax + (sy - ay) / (by - ay) * (bx - ax));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2)
      for (int i = int(std::lround(xs[k])); i < int(std::lround(xs[k + 1])); ++i) canvas_put(c, i, j, col);
  }
}

void radial_glow(Canvas& c, double cx, double cy, double r, Rgb col, double power) {
  for (int j = int(cy - r) - 1; j <= int(cy + r) + 1; ++j)
    for (int i = int(cx - r) - 1; i <= int(cx + r) + 1; ++i) {
      double d = std::hypot(i + 0.5 - cx, j + 0.5 - cy) / r;
      // Full strength at the centre and none at r; a higher power narrows the glow. Halfway out,
      // power 2 gives 0.25.
      if (d < 1) canvas_add(c, i, j, col, std::pow(1 - d, power));
    }
}

void glow_line(Canvas& c, double x0, double y0, double x1, double y1, double half, Rgb col) {
  int minx = int(std::min(x0, x1) - half) - 1, maxx = int(std::max(x0, x1) + half) + 1;
  int miny = int(std::min(y0, y1) - half) - 1, maxy = int(std::max(y0, y1) + half) + 1;
  for (int j = miny; j <= maxy; ++j)
    for (int i = minx; i <= maxx; ++i) {
      double d = segment_dist(i + 0.5, j + 0.5, x0, y0, x1, y1) / half;
      if (d < 1) canvas_add(c, i, j, col, (1 - d) * (1 - d));
    }
}

// Copies all but the source's key pixels, so what lies beneath them stays. The source area must
// lie inside src, as canvas_get does not check; the target is clipped.
void blit(Canvas& dst, int dx, int dy, const Canvas& src, int sx, int sy, int w, int h) {
  uint32_t k = pack(src.key);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      uint32_t v = canvas_get(src, sx + i, sy + j);
      if (v != k) canvas_put(dst, dx + i, dy + j, unpack(v));
    }
}

// ---- text ----------------------------------------------------------------------------------

namespace {
std::string font_path;
std::map<int, TTF_Font*> fonts;  // by pixel size (bold applied per call)

TTF_Font* font_at(int size) {
  auto it = fonts.find(size);
  if (it != fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(font_path.c_str(), size);
  if (f) TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
  // A failed open is stored as null as well, so that size is not tried again until font_close. The
  // path is not part of the key: a change of font needs font_close first.
  fonts[size] = f;
  return f;
}

// The glyph coverage of a text as an 8-bit mask.
struct Mask {
  int w = 0, h = 0;
  std::vector<uint8_t> a;
};

Mask render_mask(const std::string& s, const TextStyle& st) {
  Mask m;
  TTF_Font* f = font_at(st.size);
  if (!f || s.empty()) return m;
  // Set on each call, because bold and normal text of one size share the same cached font.
  TTF_SetFontStyle(f, st.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), white);
  if (!surf) return m;
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surf);
  if (!conv) return m;
  m.w = conv->w;
  m.h = conv->h;
  m.a.resize(size_t(m.w) * m.h);
  for (int y = 0; y < m.h; ++y) {
    // Rows are found through pitch, as a surface row may be longer than its pixels. After the
    // conversion the coverage is the top byte of each pixel.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch);
    for (int x = 0; x < m.w; ++x) m.a[size_t(y) * m.w + x] = uint8_t(row[x] >> 24);
  }
  SDL_FreeSurface(conv);
  return m;
}
}  // namespace

// Returns whether the font really opens, by loading it at size 16, which then stays in the cache.
bool font_open(const char* path) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) return false;
  font_path = path;
  return font_at(16) != nullptr;
}

// Fonts must be closed while SDL_ttf is still running, so TTF_Quit comes last.
void font_close() {
  for (auto& [size, f] : fonts)
    if (f) TTF_CloseFont(f);
  fonts.clear();
  TTF_Quit();
}

int text_width(const std::string& s, const TextStyle& st) {
  TTF_Font* f = font_at(st.size);
  if (!f) return 0;
  TTF_SetFontStyle(f, st.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  int w = 0, h = 0;
  TTF_SizeUTF8(f, s.c_str(), &w, &h);
  return w + 2 * st.outline;
}

void draw_text(Canvas& c, int x, int y, const std::string& s, const TextStyle& st, TextAlign align) {
  Mask m = render_mask(s, st);
  if (m.w == 0) return;
  int w = m.w + 2 * st.outline;
  // The outline counts towards the width: a 40-pixel mask with outline 2 is 44 wide, and centred
  // on 100 it starts at 78, with its glyphs at 80.
  int left = align == ALIGN_LEFT ? x : (align == ALIGN_CENTRE ? x - w / 2 : x - w);
  int ox = left + st.outline, oy = y + st.outline;
  auto alpha_at = [&](int i, int j) -> int {
    if (i < 0 || j < 0 || i >= m.w || j >= m.h) return 0;
    return m.a[size_t(j) * m.w + i];
  };
  // The outline is drawn first, also beneath the glyphs, so the text pass below covers its inner
  // part.
  if (st.outline > 0) {
    int o = st.outline;
    for (int j = -o; j < m.h + o; ++j)
      for (int i = -o; i < m.w + o; ++i) {
        int best = 0;
        // Takes the strongest coverage within a near-round neighbourhood. For o = 1 the limit is 2
        // and the diagonals count; for o = 2 it is 6, which drops the corners at 8.
        for (int dj = -o; dj <= o; ++dj)
          for (int di = -o; di <= o; ++di)
            if (di * di + dj * dj <= o * o + o) best = std::max(best, alpha_at(i + di, j + dj));
        if (st.crisp ? best >= 96 : best > 0) {
          if (st.crisp) canvas_put(c, ox + i, oy + j, st.outline_colour);
          else canvas_blend(c, ox + i, oy + j, st.outline_colour, best / 255.0);
        }
      }
  }
  for (int j = 0; j < m.h; ++j)
    for (int i = 0; i < m.w; ++i) {
      int a = alpha_at(i, j);
      if (a == 0) continue;
      if (st.additive) canvas_add(c, ox + i, oy + j, st.colour, a / 255.0);
      else if (st.crisp) {
        // Crisp text is either drawn fully or not at all, so no edge pixel is mixed with the key
        // colour.
        if (a >= 128) canvas_put(c, ox + i, oy + j, st.colour);
      } else canvas_blend(c, ox + i, oy + j, st.colour, a / 255.0);
    }
}

// Shrinks a copy of the style one size at a time, leaving the caller's alone. It stops at size 8,
// so very long text can still be wider than max_w.
void draw_text_fit(Canvas& c, int x, int y, int max_w, const std::string& s, TextStyle st,
                   TextAlign align) {
  while (st.size > 8 && text_width(s, st) > max_w) --st.size;
  draw_text(c, x, y, s, st, align);
}

// ---- files -----------------------------------------------------------------------------------

namespace {
void put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
  put16(v, x & 0xffff);
  put16(v, x >> 16);
}
}  // namespace

std::vector<uint8_t> encode_bmp(const Canvas& c) {
  // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and fill 16.
  uint32_t row = uint32_t((c.w * 3 + 3) & ~3);
  uint32_t data = row * uint32_t(c.h);
  std::vector<uint8_t> v;
  v.reserve(54 + data);
  v.push_back('B');
  v.push_back('M');
  put32(v, 54 + data);
  put32(v, 0);
  put32(v, 54);
  put32(v, 40);             // BITMAPINFOHEADER
  put32(v, uint32_t(c.w));
  put32(v, uint32_t(c.h));  // bottom-up rows
  put16(v, 1);
  put16(v, 24);
  put32(v, 0);              // no compression
  put32(v, data);
  put32(v, 2835);           // 72 dpi
  put32(v, 2835);
  put32(v, 0);
  put32(v, 0);
  for (int y = c.h - 1; y >= 0; --y) {
    for (int x = 0; x < c.w; ++x) {
      uint32_t p = canvas_get(c, x, y);
      // The low byte is blue, so the bytes go out as blue, green, red, the order BMP expects.
      v.push_back(uint8_t(p));
      v.push_back(uint8_t(p >> 8));
      v.push_back(uint8_t(p >> 16));
    }
    for (uint32_t pad = uint32_t(c.w) * 3; pad < row; ++pad) v.push_back(0);
  }
  return v;
}

// An 18-byte header and rows without padding, bottom row first. Width and height are 16-bit
// fields, so neither may exceed 65535.
std::vector<uint8_t> encode_tga(const Canvas& c) {
  std::vector<uint8_t> v;
  v.reserve(18 + size_t(c.w) * c.h * 3);
  v.push_back(0);  // no id
  v.push_back(0);  // no colour map
  v.push_back(2);  // uncompressed true colour
  for (int i = 0; i < 5; ++i) v.push_back(0);
  put16(v, 0);
  put16(v, 0);
  put16(v, uint16_t(c.w));
  put16(v, uint16_t(c.h));
  v.push_back(24);
  v.push_back(0);  // bottom-left origin, no alpha bits
  for (int y = c.h - 1; y >= 0; --y)
    for (int x = 0; x < c.w; ++x) {
      uint32_t p = canvas_get(c, x, y);
      v.push_back(uint8_t(p));
      v.push_back(uint8_t(p >> 8));
      v.push_back(uint8_t(p >> 16));
    }
  return v;
}
