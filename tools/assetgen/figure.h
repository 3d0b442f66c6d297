// Shaded figures for the sprite sheets: a figure is drawn part by part (balls, tapered limbs,
// polygons) into a canvas of its own, each part lit from the upper left in a few flat bands
// with a thin dark seam along its edge, then ringed with a dark outline and stamped into its
// sheet cell. Coordinates are given in a design frame that the figure scales, shifts and may
// mirror, so one drawing serves a 64 x 96 sprite, a facing seen from the other side and a
// 400 x 350 picture alike. Everything is plain arithmetic on the pixel grid: the same figure
// gives the same pixels on every run.
#pragma once

#include <vector>

#include "canvas.h"

struct Figure {
  Canvas c;              // the figure's own picture, keyed like its sheet
  double scale = 1;      // design units to pixels
  double ox = 0, oy = 0; // where the design origin lands
  bool mirror = false;   // x runs right to left (a facing seen from the other side)
  double seam = 1;       // width of the dark seam inside each part's edge, in pixels
};

Figure figure_new(int w, int h, Rgb key, double scale = 1, double ox = 0, double oy = 0);

// Shaded parts.
void fig_ball(Figure& f, double cx, double cy, double rx, double ry, Rgb col);
void fig_limb(Figure& f, double x0, double y0, double x1, double y1, double r0, double r1, Rgb col);
void fig_poly(Figure& f, const std::vector<double>& xy, Rgb col);
// Flat parts for small details (eyes, gems, marks), no shading and no seam.
void fig_dot(Figure& f, double cx, double cy, double rx, double ry, Rgb col);
void fig_line(Figure& f, double x0, double y0, double x1, double y1, double thick, Rgb col);
void fig_flat_poly(Figure& f, const std::vector<double>& xy, Rgb col);
// Cuts a hole back to the key colour (the inside of a ring).
void fig_hole(Figure& f, double cx, double cy, double rx, double ry);
// A glint: a few bright pixels added onto what is drawn (gems, blades, magic).
void fig_glint(Figure& f, double cx, double cy, double r, Rgb col);

// Rings everything drawn so far with an outline of the given width in pixels.
void fig_outline(Figure& f, Rgb col, int width = 1);
// A soft dark ellipse on the ground under the figure, only where nothing is drawn.
void fig_shadow(Figure& f, double cx, double cy, double rx, double ry, Rgb col);
// Stamps the figure into a sheet (keyed pixels stay as they are).
void fig_stamp(Canvas& sheet, int x, int y, const Figure& f);
