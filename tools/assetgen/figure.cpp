/*
 * Draws a figure as a pile of parts in its own keyed canvas, with px_x and px_y turning design
 * coordinates into canvas pixels. The shaded parts work out a surface normal and a distance to
 * their own edge for each pixel they cover and hand both to shade, which picks a light band or the
 * seam. The canvas is the shared state: a pixel still holding the key colour counts as empty, and
 * seams, glints, outline and shadow depend on that. Back parts therefore come first, then
 * fig_outline, then fig_shadow, and fig_stamp last.
 */
#include "figure.h"

#include <algorithm>
#include <cmath>

namespace {

// Each channel must already lie in 0 to 255, since a larger value would spill into its neighbour:
// (255, 128, 0) packs to 0xFF8000.
uint32_t pack(Rgb c) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b); }

bool is_key(const Figure& f, int x, int y) { return canvas_get(f.c, x, y) == pack(f.c.key); }

// Mirroring flips about the middle of the canvas, not about the design origin: with a width of 64,
// ox = 32 and scale 1, x = 10 lands at 42, or at 22 when mirrored. An off-centre ox changes sides
// as well.
double px_x(const Figure& f, double x) {
  double X = f.ox + f.scale * x;
  return f.mirror ? f.c.w - X : X;
}
double px_y(const Figure& f, double y) { return f.oy + f.scale * y; }

// The light comes from the upper left and a little from the front: a surface normal gives
// one of four bands, the darkest cooled toward violet as painted shadows are.
Rgb lit(Rgb col, double nx, double ny, double nz) {
  // y grows downward, so a negative ny faces up. A surface facing the viewer, (0, 0, 1), gives 0.6
  // and keeps its plain colour; one tilted to the lower right, (0.6, 0.6, 0.53), gives about -0.35
  // and falls into the darkest band. Normals are taken after mirroring, so a mirrored figure is
  // still lit from the left.
  double l = -0.5 * nx - 0.62 * ny + 0.6 * nz;
  if (l > 0.9) return mix(col, rgb(255, 255, 240), 0.4);
  if (l > 0.5) return col;
  if (l > 0.12) return scale(col, 0.76);
  return mix(scale(col, 0.56), rgb(36, 24, 70), 0.18);
}

Rgb seam_of(Rgb col) { return mix(scale(col, 0.38), rgb(20, 14, 30), 0.3); }

// One pixel of a shaded part: the band colour, or the seam where the part's edge lies over
// another part (the figure's outer edge gets the outline instead).
void shade(Figure& f, int x, int y, Rgb col, double nx, double ny, double nz, double edge) {
  if (x < 0 || y < 0 || x >= f.c.w || y >= f.c.h) return;
  // The key test asks whether an earlier part already covers this pixel, so it has to run before
  // the write. Swapping the order of two parts moves the seam from one to the other.
  if (edge < f.seam && !is_key(f, x, y)) canvas_put(f.c, x, y, seam_of(col));
  else canvas_put(f.c, x, y, lit(col, nx, ny, nz));
}

// Squared distance from a point to a segment; t receives where along it the nearest point lies.
double seg_dist2(double px, double py, double x0, double y0, double x1, double y1, double* t) {
  double vx = x1 - x0, vy = y1 - y0, len2 = vx * vx + vy * vy;
  // A segment of zero length counts as its start point, which avoids a division by zero; a limb
  // with equal ends becomes a disc of radius r0.
  double u = len2 > 0 ? ((px - x0) * vx + (py - y0) * vy) / len2 : 0;
  u = std::clamp(u, 0.0, 1.0);
  if (t) *t = u;
  double dx = px - (x0 + u * vx), dy = py - (y0 + u * vy);
  return dx * dx + dy * dy;
}

// Pixel rows a polygon (in pixels) covers, with the spans of each row.
template <typename Fn>
void scan_poly(const std::vector<double>& p, Fn fn) {
  size_t n = p.size() / 2;
  double miny = 1e9, maxy = -1e9;
  for (size_t k = 0; k < n; ++k) {
    miny = std::min(miny, p[2 * k + 1]);
    maxy = std::max(maxy, p[2 * k + 1]);
  }
  std::vector<double> xs;
  // Rows and spans are not clipped to the canvas, so fn has to cope with pixels outside it.
  for (int j = int(std::floor(miny)); j <= int(std::ceil(maxy)); ++j) {
    double sy = j + 0.5;
    xs.clear();
    for (size_t k = 0; k < n; ++k) {
      double ax = p[2 * k], ay = p[2 * k + 1], bx = p[2 * ((k + 1) % n)], by = p[2 * ((k + 1) % n) + 1];
      // The half-open test keeps crossings in pairs even when a vertex lies exactly on the sample
      // row, and it skips level edges, which would divide by zero. Overlapping loops follow the
      // even-odd rule.
      if ((ay <= sy && by > sy) || (by <= sy && ay > sy)) xs.push_back(ax + (sy - ay) / (by - ay) * (bx - ax));
    }
    std::sort(xs.begin(), xs.end());
    // A pixel belongs to the span when its centre does: crossings at 2.3 and 5.6 give pixels 2 to
    // 5.
    for (size_t k = 0; k + 1 < xs.size(); k += 2)
      for (int i = int(std::lround(xs[k])); i < int(std::lround(xs[k + 1])); ++i) fn(i, j);
  }
}

std::vector<double> to_px(const Figure& f, const std::vector<double>& xy) {
  std::vector<double> p(xy.size());
  for (size_t k = 0; k + 1 < xy.size(); k += 2) {
    p[k] = px_x(f, xy[k]);
    p[k + 1] = px_y(f, xy[k + 1]);
  }
  return p;
}

}  // namespace

// Mirror and seam keep their defaults here; a caller that wants others sets them before drawing,
// as each part reads them when it is drawn.
Figure figure_new(int w, int h, Rgb key, double scale, double ox, double oy) {
  Figure f;
  f.c = canvas_new(w, h, key);
  f.scale = scale;
  f.ox = ox;
  f.oy = oy;
  return f;
}

void fig_ball(Figure& f, double cx, double cy, double rx, double ry, Rgb col) {
  double X = px_x(f, cx), Y = px_y(f, cy), RX = rx * f.scale, RY = ry * f.scale;
  if (RX <= 0 || RY <= 0) return;
  double rmin = std::min(RX, RY);
  for (int j = int(std::floor(Y - RY)); j <= int(std::ceil(Y + RY)); ++j)
    for (int i = int(std::floor(X - RX)); i <= int(std::ceil(X + RX)); ++i) {
      double dx = (i + 0.5 - X) / RX, dy = (j + 0.5 - Y) / RY, r2 = dx * dx + dy * dy;
      if (r2 > 1) continue;
      double r = std::sqrt(r2);
      // Dividing by the radii made (dx, dy, sqrt(1 - r2)) a unit normal. The edge distance is
      // exact only along the shorter axis: with radii 20 and 10, a seam of 1 grows to 2 pixels at
      // the long ends.
      shade(f, i, j, col, dx, dy, std::sqrt(1 - r2), (1 - r) * rmin);
    }
}

void fig_limb(Figure& f, double x0, double y0, double x1, double y1, double r0, double r1, Rgb col) {
  double ax = px_x(f, x0), ay = px_y(f, y0), bx = px_x(f, x1), by = px_y(f, y1);
  double R0 = r0 * f.scale, R1 = r1 * f.scale, rm = std::max(R0, R1);
  int minx = int(std::floor(std::min(ax, bx) - rm)), maxx = int(std::ceil(std::max(ax, bx) + rm));
  int miny = int(std::floor(std::min(ay, by) - rm)), maxy = int(std::ceil(std::max(ay, by) + rm));
  for (int j = miny; j <= maxy; ++j)
    for (int i = minx; i <= maxx; ++i) {
      double px = i + 0.5, py = j + 0.5, t = 0;
      double d2 = seg_dist2(px, py, ax, ay, bx, by, &t);
      // The radius tapers with the position along the axis: from 6 to 2 it is 4 halfway. Beyond
      // the ends t stays at 0 or 1, which gives round caps.
      double r = R0 + (R1 - R0) * t;
      if (r <= 0 || d2 > r * r) continue;
      double d = std::sqrt(d2);
      double qx = ax + t * (bx - ax), qy = ay + t * (by - ay);
      double nx = (px - qx) / r, ny = (py - qy) / r;
      shade(f, i, j, col, nx, ny, std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny)), r - d);
    }
}

void fig_poly(Figure& f, const std::vector<double>& xy, Rgb col) {
  std::vector<double> p = to_px(f, xy);
  size_t n = p.size() / 2;
  if (n < 3) return;
  double minx = 1e9, maxx = -1e9, miny = 1e9, maxy = -1e9;
  for (size_t k = 0; k < n; ++k) {
    minx = std::min(minx, p[2 * k]);
    maxx = std::max(maxx, p[2 * k]);
    miny = std::min(miny, p[2 * k + 1]);
    maxy = std::max(maxy, p[2 * k + 1]);
  }
  double cx = (minx + maxx) / 2, cy = (miny + maxy) / 2;
  // Half sizes of at least one pixel keep a very thin polygon from dividing by almost nothing.
  double hw = std::max(1.0, (maxx - minx) / 2), hh = std::max(1.0, (maxy - miny) / 2);
  scan_poly(p, [&](int i, int j) {
    // A cushion: flat in the middle, turning away toward the sides.
    double nx = 0.75 * (i + 0.5 - cx) / hw, ny = 0.75 * (j + 0.5 - cy) / hh;
    double edge2 = 1e18;
    for (size_t k = 0; k < n; ++k)
      edge2 = std::min(edge2, seg_dist2(i + 0.5, j + 0.5, p[2 * k], p[2 * k + 1], p[2 * ((k + 1) % n)], p[2 * ((k + 1) % n) + 1], nullptr));
    // At a corner of the bounding box nx and ny are both 0.75 in size, so 1 - 1.125 is negative
    // and has to be held at 0 before the root.
    shade(f, i, j, col, nx, ny, std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny)), std::sqrt(edge2));
  });
}

// The half-pixel minimum keeps eyes and gems from shrinking to nothing in a small figure.
void fig_dot(Figure& f, double cx, double cy, double rx, double ry, Rgb col) {
  fill_ellipse(f.c, px_x(f, cx), px_y(f, cy), std::max(0.5, rx * f.scale), std::max(0.5, ry * f.scale), col);
}

void fig_line(Figure& f, double x0, double y0, double x1, double y1, double thick, Rgb col) {
  line(f.c, px_x(f, x0), px_y(f, y0), px_x(f, x1), px_y(f, y1), std::max(1.0, thick * f.scale), col);
}

// canvas_put does the clipping that scan_poly leaves out. Fewer than three points give only empty
// spans, so no check is needed.
void fig_flat_poly(Figure& f, const std::vector<double>& xy, Rgb col) {
  scan_poly(to_px(f, xy), [&](int i, int j) { canvas_put(f.c, i, j, col); });
}

void fig_hole(Figure& f, double cx, double cy, double rx, double ry) {
  double X = px_x(f, cx), Y = px_y(f, cy), RX = rx * f.scale, RY = ry * f.scale;
  uint32_t key = pack(f.c.key);
  for (int j = int(std::floor(Y - RY)); j <= int(std::ceil(Y + RY)); ++j)
    for (int i = int(std::floor(X - RX)); i <= int(std::ceil(X + RX)); ++i) {
      double dx = (i + 0.5 - X) / RX, dy = (j + 0.5 - Y) / RY;
      // Written straight into the pixels, because canvas_put would nudge the key colour and leave
      // the hole opaque; hence the bounds test here. Cut before fig_outline, the hole gets a ring
      // along its inside too.
      if (dx * dx + dy * dy <= 1 && i >= 0 && j >= 0 && i < f.c.w && j < f.c.h) f.c.px[size_t(j) * f.c.w + i] = key;
    }
}

void fig_glint(Figure& f, double cx, double cy, double r, Rgb col) {
  double X = px_x(f, cx), Y = px_y(f, cy), R = std::max(1.0, r * f.scale);
  for (int j = int(std::floor(Y - R)); j <= int(std::ceil(Y + R)); ++j)
    for (int i = int(std::floor(X - R)); i <= int(std::ceil(X + R)); ++i) {
      // Empty pixels are skipped, or the glint would leave a halo outside the figure.
      if (i < 0 || j < 0 || i >= f.c.w || j >= f.c.h || is_key(f, i, j)) continue;
      // A four-pointed star: bright along the two axes.
      double dx = std::fabs(i + 0.5 - X), dy = std::fabs(j + 0.5 - Y);
      // The smaller offset counts three times, which pinches the star between its points: with R =
      // 8, a pixel 4 away along an axis gets 0.5, but one 2 away in both directions gets 0.
      double a = std::max(0.0, 1 - (std::min(dx, dy) * 3 + std::max(dx, dy)) / R);
      if (a > 0) canvas_add(f.c, i, j, col, a);
    }
}

void fig_outline(Figure& f, Rgb col, int width) {
  // Tests go against this copy, since pixels of the new ring would otherwise count as drawn and
  // the outline would keep growing as the scan moves on.
  const std::vector<uint32_t> before = f.c.px;
  const uint32_t key = pack(f.c.key);
  const int w = f.c.w, h = f.c.h;
  auto drawn = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && before[size_t(y) * w + x] != key; };
  // Width 1 rings the four neighbours only: a clean pixel line without corner dots. Wider
  // outlines take a round brush. Only drawn pixels at the figure's edge need to stamp it:
  // the nearest drawn pixel to any empty one is such an edge pixel.
  std::vector<std::pair<int, int>> brush;
  // For width 2 the limit is 6, so offset (2, 1) with 5 is in the brush and (2, 2) with 8 is not.
  // Width 0 leaves the brush empty and draws nothing.
  for (int dy = -width; dy <= width; ++dy)
    for (int dx = -width; dx <= width; ++dx)
      if (width == 1 ? std::abs(dx) + std::abs(dy) == 1 : (dx || dy) && dx * dx + dy * dy <= width * width + width)
        brush.emplace_back(dx, dy);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!drawn(x, y) || (drawn(x - 1, y) && drawn(x + 1, y) && drawn(x, y - 1) && drawn(x, y + 1))) continue;
      for (const auto& [dx, dy] : brush) {
        int u = x + dx, v = y + dy;
        if (u >= 0 && v >= 0 && u < w && v < h && before[size_t(v) * w + u] == key) canvas_put(f.c, u, v, col);
      }
    }
}

// Has to follow fig_outline: shadow pixels count as drawn, so an earlier shadow would be ringed as
// part of the figure, and parts laid over it would show seams.
void fig_shadow(Figure& f, double cx, double cy, double rx, double ry, Rgb col) {
  double X = px_x(f, cx), Y = px_y(f, cy), RX = rx * f.scale, RY = ry * f.scale;
  for (int j = int(std::floor(Y - RY)); j <= int(std::ceil(Y + RY)); ++j)
    for (int i = int(std::floor(X - RX)); i <= int(std::ceil(X + RX)); ++i) {
      double dx = (i + 0.5 - X) / RX, dy = (j + 0.5 - Y) / RY;
      if (dx * dx + dy * dy <= 1 && i >= 0 && j >= 0 && i < f.c.w && j < f.c.h && is_key(f, i, j))
        canvas_put(f.c, i, j, col);
    }
}

void fig_stamp(Canvas& sheet, int x, int y, const Figure& f) { blit(sheet, x, y, f.c, 0, 0, f.c.w, f.c.h); }
