// Software compositor: frame buffer, image store and drawing with clip, blend and brightness.
#include "platform/compositor.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/kit.h"

namespace {

// On whole pages of its own (300 of them), so that comp_clear_released can hand them back.
constexpr size_t PAGE_BYTES = 4096;
alignas(PAGE_BYTES) uint32_t frame[SCREEN_WIDTH * SCREEN_HEIGHT];
static_assert(sizeof frame % PAGE_BYTES == 0);

struct DrawState {
  int clip_x1 = 0, clip_y1 = 0, clip_x2 = SCREEN_WIDTH, clip_y2 = SCREEN_HEIGHT;
  int blend = BLEND_NONE;
  int param = 255;
  uint32_t bright_r = 255, bright_g = 255, bright_b = 255;
  bool bright_identity = true;
};
DrawState state;

// Images keep their real colour in the low 24 bits; KEY_BIT marks pixels of the key colour
// fixed at load time, so transparent draws skip them and opaque draws still show them.
constexpr uint32_t KEY_BIT = 0x01000000u;
constexpr uint32_t RGB_MASK = 0x00FFFFFFu;

// Lines and quads with a corner this far off the screen are not drawn (keeps the integer
// rasterisers in range and bounded in time).
constexpr int FAR_COORDINATE = 1 << 20;

}  // namespace

// An image's pixels, each 0x??RRGGBB with KEY_BIT, kept as small as the picture allows without
// changing one of them: a palette of its colours and one byte per pixel when it has at most 256,
// two bytes when it has at most 65536, the pixels themselves otherwise. Exactly one of the three
// arrays is set, each w x h pixels row after row.
struct CompPixels {
  std::unique_ptr<uint8_t[]> narrow;
  std::unique_ptr<uint16_t[]> wide;
  std::unique_ptr<uint32_t[]> direct;
  std::vector<uint32_t> palette;
  int w = 0, h = 0;
};

namespace {

struct Image {
  CompPixelsRef pixels;
  int x0 = 0, y0 = 0, w = 0, h = 0;
  bool live = false;
};
std::vector<Image> images;   // handle h lives at images[h - 1]
std::vector<int> free_slots;

const Image* image_get(int handle) {
  if (handle <= 0 || handle > static_cast<int>(images.size())) return nullptr;
  const Image& im = images[static_cast<size_t>(handle - 1)];
  return im.live ? &im : nullptr;
}

// An image that can be drawn: live and with pixels (size-only images have none).
const Image* image_drawable(int handle) {
  const Image* im = image_get(handle);
  return im != nullptr && im->pixels ? im : nullptr;
}

// One row of an image in whichever of the three forms it is kept: row[u] is the pixel.
template <class T>
struct TexelRow {
  const T* p;
  const uint32_t* palette;
  uint32_t operator[](size_t u) const {
    if constexpr (std::is_same_v<T, uint32_t>) return p[u];
    else return palette[p[u]];
  }
};

template <class T>
struct Texels {
  const T* origin;  // the view's top left pixel
  size_t pitch;
  const uint32_t* palette;
  TexelRow<T> row(int v) const { return {origin + static_cast<size_t>(v) * pitch, palette}; }
};

// Calls f with the image's texels, typed by the form its pixels are kept in, so the pixel loops
// specialise for each.
template <class F>
void with_texels(const Image& im, F&& f) {
  const CompPixels& px = *im.pixels;
  const size_t pitch = static_cast<size_t>(px.w);
  const size_t origin = static_cast<size_t>(im.y0) * pitch + static_cast<size_t>(im.x0);
  if (px.narrow) f(Texels<uint8_t>{px.narrow.get() + origin, pitch, px.palette.data()});
  else if (px.wide) f(Texels<uint16_t>{px.wide.get() + origin, pitch, px.palette.data()});
  else f(Texels<uint32_t>{px.direct.get() + origin, pitch, nullptr});
}

int image_store(Image im) {
  im.live = true;
  if (!free_slots.empty()) {
    int slot = free_slots.back();
    free_slots.pop_back();
    images[static_cast<size_t>(slot)] = std::move(im);
    return slot + 1;
  }
  images.push_back(std::move(im));
  return static_cast<int>(images.size());
}

// round(a * b / 255) for a, b in 0..255, exactly.
inline uint32_t mul255(uint32_t a, uint32_t b) {
  uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

inline uint32_t modulate(uint32_t c) {
  if (state.bright_identity) return c;
  return mul255(c >> 16 & 0xFF, state.bright_r) << 16 | mul255(c >> 8 & 0xFF, state.bright_g) << 8 |
         mul255(c & 0xFF, state.bright_b);
}

// The draw state one image draw needs, copied into locals so the pixel loops keep it in
// registers instead of reloading it after every store to the frame.
struct Painter {
  uint32_t param;
  uint32_t bright_r, bright_g, bright_b;
  bool bright_identity;
  int transparent;
};

Painter painter(int transparent) {
  return {static_cast<uint32_t>(state.param), state.bright_r, state.bright_g, state.bright_b,
          state.bright_identity, transparent};
}

// The three channels of a pixel spread into 16-bit lanes of one 64-bit word, so each blend
// works on all channels at once; no lane ever exceeds 16 bits, so lanes never carry.
constexpr uint64_t LANES_FF = 0x000000FF00FF00FFull;
constexpr uint64_t LANES_01 = 0x0000000100010001ull;

inline uint64_t spread(uint32_t c) {
  return (c & 0xFFull) | (c & 0xFF00ull) << 8 | (c & 0xFF0000ull) << 16;
}

inline uint32_t gather(uint64_t v) {
  return static_cast<uint32_t>((v & 0xFF) | (v >> 8 & 0xFF00) | (v >> 16 & 0xFF0000));
}

// floor(x / 255) in every lane, for lane values up to 65534.
inline uint64_t lanes_div255(uint64_t v) {
  return ((v + LANES_01 + (v >> 8 & LANES_FF)) >> 8) & LANES_FF;
}

template <int MODE>
inline uint32_t blend_px(uint32_t d, uint32_t s, uint32_t p) {
  if constexpr (MODE == BLEND_NONE) {
    return s;
  } else if constexpr (MODE == BLEND_ALPHA) {
    return gather(lanes_div255(spread(s) * p + spread(d) * (255 - p) + LANES_01 * 127));
  } else {
    uint64_t q = lanes_div255(spread(s) * p + LANES_01 * 127);  // round(s * p / 255)
    if constexpr (MODE == BLEND_ADD) {
      uint64_t sum = spread(d) + q;                        // up to 510: bit 8 means overflow
      uint64_t over = (sum >> 8 & LANES_01) * 0xFF;
      return gather((sum | over) & LANES_FF);
    } else {
      uint64_t diff = (spread(d) | LANES_01 << 8) - q;     // 256 + d - q: bit 8 clear below 0
      uint64_t keep = (diff >> 8 & LANES_01) * 0xFF;
      return gather(diff & keep);
    }
  }
}

inline uint32_t blend_runtime(int mode, uint32_t d, uint32_t s, uint32_t p) {
  switch (mode) {
    case BLEND_ALPHA: return blend_px<BLEND_ALPHA>(d, s, p);
    case BLEND_ADD: return blend_px<BLEND_ADD>(d, s, p);
    case BLEND_SUBTRACT: return blend_px<BLEND_SUBTRACT>(d, s, p);
    default: return blend_px<BLEND_NONE>(d, s, p);
  }
}

// The blend mode the current state amounts to: alpha 255 is a plain copy, and alpha, add or
// subtract at 0 change nothing (returns -1: skip the draw).
int effective_mode() {
  if (state.blend == BLEND_NONE) return BLEND_NONE;
  if (state.param == 0) return -1;
  if (state.blend == BLEND_ALPHA && state.param == 255) return BLEND_NONE;
  if (state.blend == BLEND_ALPHA || state.blend == BLEND_ADD || state.blend == BLEND_SUBTRACT)
    return state.blend;
  return BLEND_NONE;
}

// Calls f with the blend mode as a compile-time constant, so the pixel loops specialise.
template <class F>
void with_mode(F&& f) {
  switch (effective_mode()) {
    case -1: return;
    case BLEND_ALPHA: f(std::integral_constant<int, BLEND_ALPHA>{}); return;
    case BLEND_ADD: f(std::integral_constant<int, BLEND_ADD>{}); return;
    case BLEND_SUBTRACT: f(std::integral_constant<int, BLEND_SUBTRACT>{}); return;
    default: f(std::integral_constant<int, BLEND_NONE>{}); return;
  }
}

// One source pixel onto one target pixel.
template <int MODE>
inline void put_image_px(const Painter& pt, uint32_t* d, uint32_t s) {
  if (pt.transparent && (s & KEY_BIT)) return;
  s &= RGB_MASK;
  if (!pt.bright_identity)
    s = mul255(s >> 16 & 0xFF, pt.bright_r) << 16 | mul255(s >> 8 & 0xFF, pt.bright_g) << 8 |
        mul255(s & 0xFF, pt.bright_b);
  *d = blend_px<MODE>(*d, s, pt.param);
}

bool clip_empty() { return state.clip_x1 >= state.clip_x2 || state.clip_y1 >= state.clip_y2; }

// A solid colour onto one pixel, clip checked by the caller.
void put_colour_px(int x, int y, uint32_t colour, int mode) {
  uint32_t* d = &frame[y * SCREEN_WIDTH + x];
  *d = blend_runtime(mode, *d, colour, static_cast<uint32_t>(state.param));
}

void fill_span(int x1, int x2, int y, uint32_t colour, int mode) {
  if (y < state.clip_y1 || y >= state.clip_y2) return;
  x1 = std::max(x1, state.clip_x1);
  x2 = std::min(x2, state.clip_x2);
  for (int x = x1; x < x2; ++x) put_colour_px(x, y, colour, mode);
}

// ---- triangles for quad mapping ----

struct Vertex {
  int64_t x, y;  // doubled screen coordinates (pixel centres are odd)
  int64_t u, v;  // texture coordinates in pixels (0 or the image size)
};

int64_t edge(const Vertex& a, const Vertex& b, int64_t px, int64_t py) {
  return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Pixels exactly on an edge belong to one side only, so the two triangles of a quad never
// both draw the diagonal (which would blend it twice).
bool owns_ties(const Vertex& a, const Vertex& b) {
  int64_t dx = b.x - a.x, dy = b.y - a.y;
  return dy > 0 || (dy == 0 && dx < 0);
}

// floor(a / b) and ceil(a / b) for b > 0.
int64_t floor_div(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int64_t ceil_div(int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -(-a / b); }

// The pixels k = 0, 1, ... of a row (k counted from its first pixel) that one edge lets in,
// narrowed into [*k_lo, *k_hi]: those where its value e + s * k is at least `least` (0 where
// the edge owns its ties, else 1).
void edge_span(int64_t e, int64_t s, int64_t least, int64_t* k_lo, int64_t* k_hi) {
  if (s == 0) {
    if (e < least) *k_hi = -1;
  } else if (s > 0) {
    *k_lo = std::max(*k_lo, ceil_div(least - e, s));
  } else {
    *k_hi = std::min(*k_hi, floor_div(e - least, -s));
  }
}

// A texture coordinate along a row as a quotient and remainder of the area, stepped without
// dividing: the coordinate is floor(n / area) of a numerator n that grows by a fixed step per
// pixel (n is never negative inside the triangle, so this is the truncating division).
struct Stepper {
  int64_t q, r, dq, dr, area;
  Stepper(int64_t n, int64_t step, int64_t area_) : q(n / area_), r(n % area_), area(area_) {
    dq = floor_div(step, area);
    dr = step - dq * area;
  }
  void next() {
    q += dq;
    r += dr;
    if (r >= area) {
      r -= area;
      q += 1;
    }
  }
};

// Walks, on each row, only the span of pixels whose centres lie inside the triangle (the same
// test as each edge value at least 0, ties by owns_ties) and steps the texture coordinates.
template <int MODE, class TX>
void draw_triangle(Vertex p0, Vertex p1, Vertex p2, const Image& im, const TX& tx, const Painter pt) {
  int64_t area = edge(p0, p1, p2.x, p2.y);
  if (area == 0) return;
  if (area < 0) {
    std::swap(p1, p2);
    area = -area;
  }
  int64_t min_x = std::min({p0.x, p1.x, p2.x}), max_x = std::max({p0.x, p1.x, p2.x});
  int64_t min_y = std::min({p0.y, p1.y, p2.y}), max_y = std::max({p0.y, p1.y, p2.y});
  int x_begin = static_cast<int>(std::max<int64_t>(state.clip_x1, min_x / 2 - 1));
  int x_end = static_cast<int>(std::min<int64_t>(state.clip_x2, max_x / 2 + 1));
  int y_begin = static_cast<int>(std::max<int64_t>(state.clip_y1, min_y / 2 - 1));
  int y_end = static_cast<int>(std::min<int64_t>(state.clip_y2, max_y / 2 + 1));
  if (x_begin >= x_end || y_begin >= y_end) return;
  const int64_t least0 = owns_ties(p1, p2) ? 0 : 1, least1 = owns_ties(p2, p0) ? 0 : 1,
                least2 = owns_ties(p0, p1) ? 0 : 1;
  // Stepping one pixel right changes each edge value by -2 * dy of its edge.
  const int64_t s0 = -2 * (p2.y - p1.y), s1 = -2 * (p0.y - p2.y), s2 = -2 * (p1.y - p0.y);
  const int64_t step_u = s0 * p0.u + s1 * p1.u + s2 * p2.u, step_v = s0 * p0.v + s1 * p1.v + s2 * p2.v;
  const int last_u = im.w - 1, last_v = im.h - 1;
  const auto texels = tx.row(0);
  const size_t pitch = tx.pitch;
  for (int y = y_begin; y < y_end; ++y) {
    int64_t py = 2 * y + 1, px = 2 * x_begin + 1;
    int64_t e0 = edge(p1, p2, px, py), e1 = edge(p2, p0, px, py), e2 = edge(p0, p1, px, py);
    int64_t k_lo = 0, k_hi = x_end - x_begin - 1;
    edge_span(e0, s0, least0, &k_lo, &k_hi);
    edge_span(e1, s1, least1, &k_lo, &k_hi);
    edge_span(e2, s2, least2, &k_lo, &k_hi);
    if (k_lo > k_hi) continue;
    e0 += s0 * k_lo, e1 += s1 * k_lo, e2 += s2 * k_lo;
    Stepper u(e0 * p0.u + e1 * p1.u + e2 * p2.u, step_u, area);
    Stepper v(e0 * p0.v + e1 * p1.v + e2 * p2.v, step_v, area);
    uint32_t* d = &frame[y * SCREEN_WIDTH];
    for (int x = x_begin + static_cast<int>(k_lo), end = x_begin + static_cast<int>(k_hi); x <= end; ++x) {
      const size_t iu = static_cast<size_t>(std::min<int64_t>(u.q, last_u));
      const size_t iv = static_cast<size_t>(std::min<int64_t>(v.q, last_v));
      put_image_px<MODE>(pt, &d[x], texels[iv * pitch + iu]);
      u.next();
      v.next();
    }
  }
}

// An upright rectangle given corner after corner from (x0, y0) to (x1, y1), as the tops of the
// pseudo-3D walls are: its two triangles together cover exactly the pixels whose centres lie
// inside (no centre lies on its sides, and the diagonal's pixels go to one triangle), and the
// affine texture coordinates depend on x and y alone, so it is drawn as a scaled copy that gives
// the same pixels: column x shows u = floor(w * (2x + 1 - 2 x0) / (2 (x1 - x0))), likewise v.
template <int MODE, class TX>
void draw_upright_quad(int x0, int y0, int x1, int y1, const Image& im, const TX& tx, const Painter pt) {
  if (x0 == x1 || y0 == y1) return;
  const int x_begin = std::max(std::min(x0, x1), state.clip_x1), x_end = std::min(std::max(x0, x1), state.clip_x2);
  const int y_begin = std::max(std::min(y0, y1), state.clip_y1), y_end = std::min(std::max(y0, y1), state.clip_y2);
  if (x_begin >= x_end || y_begin >= y_end) return;
  // The coordinate of pixel p along a side from a to b (a != b) over an image size n.
  auto texel = [](int p, int a, int b, int n) {
    int64_t num = int64_t{n} * (2 * int64_t{p} + 1 - 2 * int64_t{a}), den = 2 * (int64_t{b} - a);
    if (den < 0) num = -num, den = -den;
    return static_cast<size_t>(std::min<int64_t>(num / den, n - 1));
  };
  size_t columns[SCREEN_WIDTH];
  for (int x = x_begin; x < x_end; ++x) columns[x - x_begin] = texel(x, x0, x1, im.w);
  for (int y = y_begin; y < y_end; ++y) {
    const auto row = tx.row(static_cast<int>(texel(y, y0, y1, im.h)));
    uint32_t* d = &frame[y * SCREEN_WIDTH + x_begin];
    for (int k = 0, n = x_end - x_begin; k < n; ++k) put_image_px<MODE>(pt, &d[k], row[columns[k]]);
  }
}

}  // namespace

// ---- frame buffer and state ----

uint32_t* comp_frame() { return frame; }

void comp_clear() { std::fill(std::begin(frame), std::end(frame), 0u); }

void comp_clear_released() {
  // Pages of zero-filled static storage given back come back zero-filled on their next touch.
  // Where the system's pages are larger than the frame's alignment, it is cleared as usual.
  const long page = sysconf(_SC_PAGESIZE);
  if (page <= 0 || PAGE_BYTES % static_cast<size_t>(page) != 0 || madvise(frame, sizeof frame, MADV_DONTNEED) != 0)
    comp_clear();
}

void comp_reset_state() {
  state = DrawState{};
}

void comp_set_clip(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  state.clip_x1 = std::clamp(x1, 0, SCREEN_WIDTH);
  state.clip_x2 = std::clamp(x2, 0, SCREEN_WIDTH);
  state.clip_y1 = std::clamp(y1, 0, SCREEN_HEIGHT);
  state.clip_y2 = std::clamp(y2, 0, SCREEN_HEIGHT);
}

void comp_get_clip(int* x1, int* y1, int* x2, int* y2) {
  *x1 = state.clip_x1;
  *y1 = state.clip_y1;
  *x2 = state.clip_x2;
  *y2 = state.clip_y2;
}

void comp_set_blend(int mode, int param) {
  state.blend = mode;
  state.param = std::clamp(param, 0, 255);
}

void comp_get_blend(int* mode, int* param) {
  *mode = state.blend;
  *param = state.param;
}

void comp_set_bright(int r, int g, int b) {
  state.bright_r = static_cast<uint32_t>(std::clamp(r, 0, 255));
  state.bright_g = static_cast<uint32_t>(std::clamp(g, 0, 255));
  state.bright_b = static_cast<uint32_t>(std::clamp(b, 0, 255));
  state.bright_identity = state.bright_r == 255 && state.bright_g == 255 && state.bright_b == 255;
}

CompState comp_get_state() {
  return {state.clip_x1, state.clip_y1, state.clip_x2, state.clip_y2, state.blend, state.param,
          static_cast<int>(state.bright_r), static_cast<int>(state.bright_g),
          static_cast<int>(state.bright_b)};
}

void comp_set_state(const CompState& s) {
  comp_set_clip(s.clip_x1, s.clip_y1, s.clip_x2, s.clip_y2);
  comp_set_blend(s.blend, s.param);
  comp_set_bright(s.bright_r, s.bright_g, s.bright_b);
}

// ---- image store ----

namespace {

// The colours of a picture met so far, each with its number in the palette: open addressing over
// a power-of-two table, at most half full.
class ColourTable {
 public:
  explicit ColourTable(size_t pixels) {
    size_t size = 16;
    while (size < 2 * std::min<size_t>(pixels, MAX_COLOURS)) size *= 2;
    keys_.assign(size, EMPTY);
    numbers_.assign(size, 0);
  }
  // The colour's number, a new one when it is new; -1 once a new one would pass MAX_COLOURS.
  int number(uint32_t colour, std::vector<uint32_t>& palette) {
    size_t mask = keys_.size() - 1;
    for (size_t i = (colour * 0x9E3779B1u) >> 7 & mask;; i = (i + 1) & mask) {
      if (keys_[i] == colour) return numbers_[i];
      if (keys_[i] == EMPTY) {
        if (palette.size() == MAX_COLOURS) return -1;
        keys_[i] = colour;
        numbers_[i] = static_cast<uint16_t>(palette.size());
        palette.push_back(colour);
        return numbers_[i];
      }
    }
  }
  static constexpr size_t MAX_COLOURS = 65536;

 private:
  static constexpr uint32_t EMPTY = 0xFFFFFFFFu;  // never a pixel: those stay below 1 << 25
  std::vector<uint32_t> keys_;
  std::vector<uint16_t> numbers_;
};

}  // namespace

namespace {

// Numbers one row of pixels (key colour marked) into numbers; false once a colour would pass
// the numbers two bytes hold.
bool number_row(const uint32_t* row, size_t width, uint32_t key_rgb, ColourTable& table,
                std::vector<uint32_t>& palette, uint16_t* numbers) {
  uint32_t last = 0xFFFFFFFFu;
  int last_number = 0;
  for (size_t x = 0; x < width; ++x) {
    uint32_t c = row[x] & RGB_MASK;
    if (c == key_rgb) c |= KEY_BIT;
    if (c != last) {
      last_number = table.number(c, palette);
      if (last_number < 0) return false;
      last = c;
    }
    numbers[x] = static_cast<uint16_t>(last_number);
  }
  return true;
}

}  // namespace

CompPixelsRef comp_pixels_from_rows(int w, int h, uint32_t key_rgb, const CompRowReader& read_row) {
  if (w <= 0 || h <= 0) return nullptr;
  auto px = std::make_shared<CompPixels>();
  px->w = w;
  px->h = h;
  const size_t width = static_cast<size_t>(w), count = width * static_cast<size_t>(h);
  key_rgb &= RGB_MASK;
  std::vector<uint32_t> row(width);
  std::vector<uint16_t> numbers(width);
  ColourTable table(count);
  // A byte a pixel while the colours fit in one, two once they do not. Every pixel of the
  // arrays is written, so they are taken without being cleared first.
  px->narrow = std::make_unique_for_overwrite<uint8_t[]>(count);
  int y = 0;
  for (; y < h; ++y) {
    read_row(y, row.data());
    if (!number_row(row.data(), width, key_rgb, table, px->palette, numbers.data())) break;
    const size_t at = static_cast<size_t>(y) * width;
    if (px->narrow && px->palette.size() > 256) {
      px->wide = std::make_unique_for_overwrite<uint16_t[]>(count);
      std::copy(px->narrow.get(), px->narrow.get() + at, px->wide.get());
      px->narrow.reset();
    }
    if (px->narrow) {
      for (size_t x = 0; x < width; ++x) px->narrow[at + x] = static_cast<uint8_t>(numbers[x]);
    } else {
      std::copy(numbers.begin(), numbers.end(), px->wide.get() + at);
    }
  }
  if (y < h) {
    // More colours than two bytes can number: the pixels themselves, the rows numbered so far
    // looked up, the rest read again.
    px->direct = std::make_unique_for_overwrite<uint32_t[]>(count);
    const size_t numbered = static_cast<size_t>(y) * width;
    for (size_t i = 0; i < numbered; ++i)
      px->direct[i] = px->palette[px->narrow ? px->narrow[i] : px->wide[i]];
    px->narrow.reset();
    px->wide.reset();
    std::vector<uint32_t>().swap(px->palette);
    for (; y < h; ++y) {
      read_row(y, row.data());
      uint32_t* out = px->direct.get() + static_cast<size_t>(y) * width;
      for (size_t x = 0; x < width; ++x) {
        const uint32_t c = row[x] & RGB_MASK;
        out[x] = c == key_rgb ? c | KEY_BIT : c;
      }
    }
  }
  return px;
}

int comp_image_adopt(CompPixelsRef pixels) {
  if (!pixels) return -1;
  Image im;
  im.w = pixels->w;
  im.h = pixels->h;
  im.pixels = std::move(pixels);
  return image_store(std::move(im));
}

int comp_image_create_rows(int w, int h, uint32_t key_rgb, const CompRowReader& read_row) {
  return comp_image_adopt(comp_pixels_from_rows(w, h, key_rgb, read_row));
}

int comp_image_create(int w, int h, const uint32_t* pixels, int pitch_pixels, uint32_t key_rgb) {
  if (w <= 0 || h <= 0) return -1;
  return comp_image_create_rows(w, h, key_rgb, [&](int y, uint32_t* row) {
    const uint32_t* from = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch_pixels);
    std::copy(from, from + w, row);
  });
}

int comp_image_create_size_only(int w, int h) {
  if (w <= 0 || h <= 0) return -1;
  Image im;
  im.w = w;
  im.h = h;
  return image_store(std::move(im));
}

int comp_image_view(int source, int x, int y, int w, int h) {
  const Image* src = image_get(source);
  if (src == nullptr) return -1;
  int x1 = std::clamp(x, 0, src->w), y1 = std::clamp(y, 0, src->h);
  int x2 = std::clamp(x + w, 0, src->w), y2 = std::clamp(y + h, 0, src->h);
  if (x1 >= x2 || y1 >= y2) return -1;
  Image im = *src;
  im.x0 += x1;
  im.y0 += y1;
  im.w = x2 - x1;
  im.h = y2 - y1;
  return image_store(std::move(im));
}

int comp_image_delete(int handle) {
  if (image_get(handle) == nullptr) return -1;
  Image& im = images[static_cast<size_t>(handle - 1)];
  im = Image{};
  free_slots.push_back(handle - 1);
  return 0;
}

void comp_image_delete_all() {
  images.clear();
  free_slots.clear();
}

int comp_image_size(int handle, int* w, int* h) {
  const Image* im = image_get(handle);
  if (im == nullptr) return -1;
  if (w != nullptr) *w = im->w;
  if (h != nullptr) *h = im->h;
  return 0;
}

int comp_image_count() {
  return static_cast<int>(images.size() - free_slots.size());
}

// ---- drawing ----

void comp_draw_image(int x, int y, int handle, int transparent) {
  const Image* im = image_drawable(handle);
  if (im == nullptr) return;
  int x1 = std::max(x, state.clip_x1), y1 = std::max(y, state.clip_y1);
  int x2 = std::min(x + im->w, state.clip_x2), y2 = std::min(y + im->h, state.clip_y2);
  if (x1 >= x2 || y1 >= y2) return;
  const Painter pt = painter(transparent);
  with_mode([&](auto m) {
    constexpr int MODE = decltype(m)::value;
    with_texels(*im, [&](const auto& tx) {
      const size_t u0 = static_cast<size_t>(x1 - x);
      const int n_end = x2 - x1;
      for (int ty = y1; ty < y2; ++ty) {
        const auto s = tx.row(ty - y);
        uint32_t* d = &frame[ty * SCREEN_WIDTH + x1];
        if (MODE == BLEND_NONE && pt.bright_identity) {
          // A plain copy (backgrounds, windows): the same pixels without the general steps.
          if (pt.transparent) {
            for (int n = 0; n < n_end; ++n) {
              const uint32_t c = s[u0 + static_cast<size_t>(n)];
              if (!(c & KEY_BIT)) d[n] = c;
            }
          } else {
            for (int n = 0; n < n_end; ++n) d[n] = s[u0 + static_cast<size_t>(n)] & RGB_MASK;
          }
          continue;
        }
        for (int n = 0; n < n_end; ++n) put_image_px<MODE>(pt, d + n, s[u0 + static_cast<size_t>(n)]);
      }
    });
  });
}

void comp_draw_stretched(int x1, int y1, int x2, int y2, int handle, int transparent) {
  const Image* im = image_drawable(handle);
  if (im == nullptr || x1 == x2 || y1 == y2) return;
  // A target given right to left (or bottom to top) shows the image mirrored.
  bool mirror_x = x2 < x1, mirror_y = y2 < y1;
  int left = std::min(x1, x2), top = std::min(y1, y2);
  int64_t tw = std::abs(static_cast<int64_t>(x2) - x1), th = std::abs(static_cast<int64_t>(y2) - y1);
  int cx1 = static_cast<int>(std::max<int64_t>(left, state.clip_x1));
  int cy1 = static_cast<int>(std::max<int64_t>(top, state.clip_y1));
  int cx2 = static_cast<int>(std::min<int64_t>(left + tw, state.clip_x2));
  int cy2 = static_cast<int>(std::min<int64_t>(top + th, state.clip_y2));
  if (cx1 >= cx2 || cy1 >= cy2) return;
  // Source column of target column i: the pixel under the centre, (2i + 1) * w / (2 * tw).
  std::vector<int> columns(static_cast<size_t>(cx2 - cx1));
  for (int x = cx1; x < cx2; ++x) {
    int64_t i = x - left;
    int u = static_cast<int>((2 * i + 1) * im->w / (2 * tw));
    columns[static_cast<size_t>(x - cx1)] = mirror_x ? im->w - 1 - u : u;
  }
  const Painter pt = painter(transparent);
  with_mode([&](auto m) {
    constexpr int MODE = decltype(m)::value;
    with_texels(*im, [&](const auto& tx) {
      for (int y = cy1; y < cy2; ++y) {
        int64_t j = y - top;
        int v = static_cast<int>((2 * j + 1) * im->h / (2 * th));
        if (mirror_y) v = im->h - 1 - v;
        const auto s = tx.row(v);
        uint32_t* d = &frame[y * SCREEN_WIDTH];
        for (int x = cx1; x < cx2; ++x)
          put_image_px<MODE>(pt, d + x, s[static_cast<size_t>(columns[static_cast<size_t>(x - cx1)])]);
      }
    });
  });
}

void comp_draw_rotated(int x, int y, double px, double py, double scale, double angle,
                       int handle, int transparent, int flip) {
  const Image* im = image_drawable(handle);
  if (im == nullptr || !std::isfinite(angle) || !std::isfinite(scale) || !std::isfinite(px) ||
      !std::isfinite(py) || !(std::fabs(scale) >= 1.0 / 65536) || std::fabs(scale) > 65536.0)
    return;
  double c = std::cos(angle), s = std::sin(angle);
  // Target bounds: the image's corners mapped forward.
  double min_x = 1e9, max_x = -1e9, min_y = 1e9, max_y = -1e9;
  const double corner_u[4] = {0, 1, 1, 0}, corner_v[4] = {0, 0, 1, 1};
  for (int k = 0; k < 4; ++k) {
    double a = corner_u[k] * im->w - px, b = corner_v[k] * im->h - py;
    double tx = x + scale * (c * a - s * b), ty = y + scale * (s * a + c * b);
    min_x = std::min(min_x, tx);
    max_x = std::max(max_x, tx);
    min_y = std::min(min_y, ty);
    max_y = std::max(max_y, ty);
  }
  int x1 = static_cast<int>(std::max<double>(state.clip_x1, std::floor(min_x) - 1));
  int x2 = static_cast<int>(std::min<double>(state.clip_x2, std::ceil(max_x) + 1));
  int y1 = static_cast<int>(std::max<double>(state.clip_y1, std::floor(min_y) - 1));
  int y2 = static_cast<int>(std::min<double>(state.clip_y2, std::ceil(max_y) + 1));
  if (x1 >= x2 || y1 >= y2) return;
  // Inverse mapping in 16.16 fixed point, so every pixel after the set-up is exact integer
  // arithmetic: u = (dx cos + dy sin) / scale + px, v = (-dx sin + dy cos) / scale + py, with
  // (dx, dy) from (x, y) to the target pixel's centre.
  int64_t A = std::llround(c / scale * 65536.0), B = std::llround(s / scale * 65536.0);
  int64_t PX = std::llround(px * 65536.0), PY = std::llround(py * 65536.0);
  int64_t w = im->w, h = im->h;
  const Painter pt = painter(transparent);
  with_mode([&](auto m) {
    constexpr int MODE = decltype(m)::value;
    with_texels(*im, [&](const auto& texels) {
      for (int ty = y1; ty < y2; ++ty) {
        int64_t dx2 = 2 * int64_t{x1} + 1 - 2 * int64_t{x}, dy2 = 2 * int64_t{ty} + 1 - 2 * int64_t{y};
        int64_t u = ((A * dx2 + B * dy2) >> 1) + PX;
        int64_t v = ((-B * dx2 + A * dy2) >> 1) + PY;
        uint32_t* d = &frame[ty * SCREEN_WIDTH];
        for (int tx = x1; tx < x2; ++tx, u += A, v -= B) {
          int64_t iu = u >> 16, iv = v >> 16;
          if (iu < 0 || iu >= w || iv < 0 || iv >= h) continue;
          if (flip) iu = w - 1 - iu;
          put_image_px<MODE>(pt, d + tx, texels.row(static_cast<int>(iv))[static_cast<size_t>(iu)]);
        }
      }
    });
  });
}

void comp_draw_quad(const int xs[4], const int ys[4], int handle, int transparent) {
  const Image* im = image_drawable(handle);
  if (im == nullptr || clip_empty()) return;
  for (int k = 0; k < 4; ++k)
    if (std::abs(xs[k]) > FAR_COORDINATE || std::abs(ys[k]) > FAR_COORDINATE) return;
  Vertex v[4];
  const int64_t us[4] = {0, im->w, im->w, 0}, vs[4] = {0, 0, im->h, im->h};
  for (int k = 0; k < 4; ++k) v[k] = {2 * int64_t{xs[k]}, 2 * int64_t{ys[k]}, us[k], vs[k]};
  // Two triangles sharing the TL-BR diagonal, each mapped affinely.
  const Painter pt = painter(transparent);
  const bool upright = ys[0] == ys[1] && xs[1] == xs[2] && ys[2] == ys[3] && xs[3] == xs[0];
  with_mode([&](auto m) {
    constexpr int MODE = decltype(m)::value;
    with_texels(*im, [&](const auto& tx) {
      if (upright) {
        draw_upright_quad<MODE>(xs[0], ys[0], xs[2], ys[2], *im, tx, pt);
        return;
      }
      draw_triangle<MODE>(v[0], v[1], v[2], *im, tx, pt);
      draw_triangle<MODE>(v[0], v[2], v[3], *im, tx, pt);
    });
  });
}

void comp_draw_rect(int x1, int y1, int x2, int y2, uint32_t colour, int fill) {
  int mode = effective_mode();
  if (mode < 0) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 == x2 || y1 == y2) return;
  colour = modulate(colour & RGB_MASK);
  if (fill) {
    for (int y = std::max(y1, state.clip_y1); y < std::min(y2, state.clip_y2); ++y)
      fill_span(x1, x2, y, colour, mode);
    return;
  }
  // The outline is the filled box's border pixels, each drawn once.
  fill_span(x1, x2, y1, colour, mode);
  if (y2 - 1 > y1) fill_span(x1, x2, y2 - 1, colour, mode);
  for (int y = std::max(y1 + 1, state.clip_y1); y < std::min(y2 - 1, state.clip_y2); ++y) {
    fill_span(x1, x1 + 1, y, colour, mode);
    if (x2 - 1 > x1) fill_span(x2 - 1, x2, y, colour, mode);
  }
}

void comp_draw_line(int x1, int y1, int x2, int y2, uint32_t colour) {
  int mode = effective_mode();
  if (mode < 0) return;
  if (std::abs(x1) > FAR_COORDINATE || std::abs(y1) > FAR_COORDINATE ||
      std::abs(x2) > FAR_COORDINATE || std::abs(y2) > FAR_COORDINATE)
    return;
  colour = modulate(colour & RGB_MASK);
  // Bresenham from (x1, y1) up to, not including, (x2, y2).
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy, x = x1, y = y1;
  while (x != x2 || y != y2) {
    if (x >= state.clip_x1 && x < state.clip_x2 && y >= state.clip_y1 && y < state.clip_y2)
      put_colour_px(x, y, colour, mode);
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void comp_draw_pixel(int x, int y, uint32_t colour) {
  int mode = effective_mode();
  if (mode < 0) return;
  if (x < state.clip_x1 || x >= state.clip_x2 || y < state.clip_y1 || y >= state.clip_y2) return;
  put_colour_px(x, y, modulate(colour & RGB_MASK), mode);
}

void comp_draw_coverage(int x, int y, int w, int h, const uint8_t* coverage, int pitch,
                        uint32_t colour) {
  int mode = effective_mode();
  if (mode < 0) return;
  colour = modulate(colour & RGB_MASK);
  int x1 = std::max(x, state.clip_x1), y1 = std::max(y, state.clip_y1);
  int x2 = std::min(x + w, state.clip_x2), y2 = std::min(y + h, state.clip_y2);
  uint32_t p = static_cast<uint32_t>(state.param);
  for (int ty = y1; ty < y2; ++ty) {
    const uint8_t* c = coverage + (ty - y) * pitch;
    uint32_t* d = &frame[ty * SCREEN_WIDTH];
    for (int tx = x1; tx < x2; ++tx) {
      uint32_t a = c[tx - x];
      if (a == 0) continue;
      // Partial coverage scales the blend parameter; a plain draw becomes alpha by coverage.
      if (mode == BLEND_NONE) {
        d[tx] = a == 255 ? colour : blend_px<BLEND_ALPHA>(d[tx], colour, a);
      } else {
        d[tx] = blend_runtime(mode, d[tx], colour, a == 255 ? p : mul255(p, a));
      }
    }
  }
}
