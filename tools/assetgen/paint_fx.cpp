// Effects: glows, sparks, rings, flames, bolts and the frame sequences of the blasts. They
// are drawn additively on black, so every picture is light on the key colour.
#include <cmath>
#include <cstring>

#include "paint.h"

namespace {

// The strokes and the glow add up where they cross, so the centre is brightest. The half width
// grows with the size: r = 6 gives about 1.9 pixels.
void star(Canvas& c, double x, double y, double r, Rgb col) {
  glow_line(c, x - r, y, x + r, y, r * 0.18 + 0.8, col);
  glow_line(c, x, y - r, x, y + r, r * 0.18 + 0.8, col);
  radial_glow(c, x, y, r * 0.5, col, 1.5);
}

Canvas paint_particle1(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  // Fire mote (tinted by the fire palette) and dark fire.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      // x % 32 lets both cells share one distance formula. Radius 15 around the centre at 16
      // leaves a one-pixel margin, and pixels beyond it keep the key colour.
      double d = std::hypot((x % 32) + 0.5 - 16, y + 0.5 - 16) / 15.0;
      if (d >= 1) continue;
      double a = std::pow(1 - d, 1.4);
      // The left mote fades by brightness alone, while the right one runs from bright violet to
      // near black. No cut follows, so that dark rim stays in the picture.
      Rgb col = x < 32 ? scale(rgb(255, 255, 240), a) : mix(rgb(20, 0, 40), rgb(170, 70, 230), a);
      canvas_put(c, x, y, col);
    }
  return c;
}

Canvas paint_particle2(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  star(c, 16, 16, 6, rgb(255, 255, 255));       // small sparks
  star(c, 48, 16, 9, rgb(255, 255, 255));
  star(c, 80, 16, 12, rgb(255, 255, 255));
  radial_glow(c, 112, 16, 10, rgb(255, 255, 255), 1.2);  // rising mote
  radial_glow(c, 144, 16, 10, rgb(255, 255, 255), 1.2);  // falling mote
  radial_glow(c, 176, 16, 14, rgb(255, 255, 255), 2.0);  // soft mote
  star(c, 208, 16, 13, rgb(255, 255, 255));     // sparkles
  radial_glow(c, 240, 16, 12, rgb(255, 255, 255), 1.6);
  star(c, 240, 16, 8, rgb(255, 255, 255));
  // The LED of the status bar (top-left corner of the cell).
  fill_circle(c, 256 + 5, 5, 4.5, rgb(90, 10, 10));
  // Each smaller circle covers the middle of the one before, so they must go from large to small.
  fill_circle(c, 256 + 5, 5, 3.2, rgb(255, 60, 50));
  fill_circle(c, 256 + 4, 4, 1.2, rgb(255, 210, 200));
  // Cut only once all glows are in, since overlapping faint ones can add up to more than the
  // threshold.
  canvas_cut_dark(c, 10);
  return c;
}

// Fire pillar frames: a column of flame tongues, strong or weakened.
Canvas paint_firetree(const AssetPicture& f, bool weak) {
  Canvas c = sheet_for(f);
  // Ten frames, five to a row, in cells of 80 x 112; these numbers have to agree with the table
  // entry that sized the sheet.
  for (int k = 0; k < 10; ++k) {
    int x0 = (k % 5) * 80, y0 = (k / 5) * 112;
    double height = weak ? 62 : 100;
    for (int t = 0; t < 9; ++t) {
      // Ten steps of 0.63 come to about one full turn, so the sway runs from the last frame back
      // into the first without a jump.
      double ph = k * 0.63 + t * 1.7;
      // The tongues climb from 10 to 90 pixels above the foot in the strong pillar, and to about
      // 56 in the weak one, shrinking to a third of their radius on the way.
      double cx = x0 + 40 + 10 * std::sin(ph), cy = y0 + 108 - height * (t + 1) / 10.0;
      double r = (weak ? 13 : 20) * (1 - t / 12.0);
      radial_glow(c, cx, cy, r * 1.6, rgb(230, 70, 10), 1.2);
      radial_glow(c, cx, cy + 2, r, rgb(255, 200, 80), 1.5);
    }
    radial_glow(c, x0 + 40, y0 + 100, weak ? 16 : 26, rgb(255, 255, 200), 1.8);
  }
  canvas_cut_dark(c, 14);
  return c;
}

Canvas paint_thunder(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  double x = 0, y = 24;
  for (int k = 0; k < 32; ++k) {
    // Each of the 32 segments is 20 pixels wide, 640 in all, and strays at most 7 pixels from the
    // middle row. The fixed seed gives the same bolt on each run.
    double nx = 20.0 * (k + 1), ny = 24 + 14 * (noise2(k, 0, 77) - 0.5);
    glow_line(c, x, y, nx, ny, 7, rgb(90, 110, 255));
    glow_line(c, x, y, nx, ny, 2.5, rgb(255, 255, 255));
    // Side branches leave at k = 2, 7, 12 and so on, reaching 14 pixels ahead and up to 16 up or
    // down.
    if (k % 5 == 2) glow_line(c, nx, ny, nx + 14, ny + 16 * (noise2(k, 1, 77) - 0.5) * 2, 2, rgb(160, 180, 255));
    x = nx;
    y = ny;
  }
  return c;
}

Canvas paint_light(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  radial_glow(c, 64, 64, 63, rgb(255, 255, 255), 2.2);
  // The drifting light of the screens between runs: hundreds of them are added over the job
  // picture at once, so each is a faint haze that brightens toward its middle.
  radial_glow(c, 192, 64, 63, rgb(100, 96, 88), 2.2);
  // This sheet is not passed through canvas_cut_dark, which would eat into the faint rim of the
  // haze.
  radial_glow(c, 192, 64, 16, rgb(40, 40, 40), 1.5);
  return c;
}

void rune_ring(Canvas& c, double cx, double cy, double r, double thick, int ticks, Rgb col) {
  ring(c, cx, cy, r, thick, col);
  ring(c, cx, cy, r - 10, thick * 0.6, scale(col, 0.8));
  for (int k = 0; k < ticks; ++k) {
    double a = 2 * M_PI * k / ticks;
    double rr = r - 5;
    // The ticks sit midway between the two rings. The extra 0.04 radians at the outer end slants
    // them, by about 4.6 pixels for the ring of radius 118.
    line(c, cx + (rr - 3) * std::cos(a), cy + (rr - 3) * std::sin(a), cx + (rr + 3) * std::cos(a + 0.04),
         cy + (rr + 3) * std::sin(a + 0.04), 1.5, col);
  }
}

Canvas paint_circle(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  rune_ring(c, 128, 128, 118, 4, 48, rgb(240, 240, 255));
  // A power below 1 falls off slowly: halfway out the glow still has about 0.66 of its strength,
  // so it fills the disc rather than just the centre.
  radial_glow(c, 128, 128, 127, rgb(60, 60, 90), 0.6);
  return c;
}

Canvas paint_magiccircle(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  const Rgb col = rgb(150, 150, 170);
  rune_ring(c, 350, 350, 340, 4, 120, col);
  rune_ring(c, 350, 350, 250, 3, 72, col);
  ring(c, 350, 350, 140, 3, col);
  for (int k = 0; k < 6; ++k) {  // hexagram
    // Each line joins a point to the one 120 degrees on, so even and odd k make two triangles.
    // With y downward, -90 degrees puts the first point at the top.
    double a = M_PI / 3 * k - M_PI / 2, b = a + 2 * M_PI / 3;
    line(c, 350 + 240 * std::cos(a), 350 + 240 * std::sin(a), 350 + 240 * std::cos(b), 350 + 240 * std::sin(b), 3, col);
  }
  for (int k = 0; k < 12; ++k) {
    double a = M_PI / 6 * k;
    // Radius 295 is halfway between the bands at 250 and 340, so the small rings fit between them.
    ring(c, 350 + 295 * std::cos(a), 350 + 295 * std::sin(a), 22, 2, col);
  }
  return c;
}

// A blast of 16 frames: a flash that swells, then a ring of fire or shadow, then smoke.
void blast(Canvas& c, int x0, int y0, int size, double t, int kind) {
  // Two pixels less than half the cell, to keep the glow out of the neighbouring frames.
  double cx = x0 + size / 2.0, cy = y0 + size / 2.0, R = size / 2.0 - 2;
  Rgb core, edge;
  switch (kind) {
    case 0: core = rgb(255, 250, 210); edge = rgb(240, 120, 30); break;   // bomb
    case 1: core = rgb(255, 220, 120); edge = rgb(230, 50, 10); break;    // fire
    default: core = rgb(200, 140, 255); edge = rgb(80, 20, 130); break;   // dark
  }
  // The swelling ends at about t = 0.45, just as the fading starts. The floor of 0.15 leaves
  // something to see in the last frame, where the formula alone would reach 0.
  double grow = std::min(1.0, t * 2.2), fade = t < 0.45 ? 1.0 : std::max(0.15, 1 - (t - 0.45) / 0.55);
  radial_glow(c, cx, cy, R * (0.35 + 0.65 * grow), scale(edge, fade), 1.0);
  radial_glow(c, cx, cy, R * (0.2 + 0.4 * grow), scale(core, fade * (1.2 - t)), 1.3);
  if (t > 0.2) ring(c, cx, cy, R * (0.3 + 0.65 * t), 3 + 6 * (1 - t), scale(edge, fade * 0.9));
  int tongues = kind == 2 ? 10 : 14;
  for (int k = 0; k < tongues; ++k) {
    // Dark tongues turn by 2 radians over the sequence; the others keep their angle.
    double a = 2 * M_PI * k / tongues + (kind == 2 ? t * 2 : 0.3);
    // The noise depends on the tongue and the kind but not on t, so each tongue keeps its share of
    // the length from frame to frame instead of flickering.
    double r0 = R * 0.15, r1 = R * (0.35 + 0.55 * grow) * (0.8 + 0.2 * noise2(k, kind, 5));
    glow_line(c, cx + r0 * std::cos(a), cy + r0 * std::sin(a), cx + r1 * std::cos(a), cy + r1 * std::sin(a),
              3 + 5 * (1 - t), scale(mix(core, edge, t), fade));
  }
}

Canvas paint_blasts(const AssetPicture& f, int kind) {
  Canvas c = sheet_for(f);
  for (int k = 0; k < f.total; ++k) {
    int x, y;
    cell_origin(f, k, &x, &y);
    // t runs from 0 in the first frame to exactly 1 in the last, which needs at least two frames.
    // Only the cell width is passed, so cells are taken as square.
    blast(c, x, y, f.cell_w, k / double(f.total - 1), kind);
  }
  canvas_cut_dark(c, 12);
  return c;
}

// Reading a scroll: a rune circle draws itself, flares and fades (32 frames).
// Using an item: a burst of rising sparkles.
Canvas paint_meffect(const AssetPicture& f, bool scroll) {
  Canvas c = sheet_for(f);
  for (int k = 0; k < 32; ++k) {
    int x0, y0;
    cell_origin(f, k, &x0, &y0);
    double t = k / 31.0, cx = x0 + 80, cy = y0 + 80;
    double fade = t < 0.7 ? 1.0 : std::max(0.15, (1 - t) / 0.3);
    if (scroll) {
      // The circle is complete at t = 0.5 and stays closed from then on.
      double sweep = std::min(1.0, t * 2) * 2 * M_PI;
      Rgb col = scale(rgb(140, 190, 255), fade);
      // At radius 60 a step of 0.02 moves about 1.2 pixels, close enough for the dots to read as a
      // line.
      for (double a = 0; a < sweep; a += 0.02)
        canvas_add(c, int(cx + 60 * std::cos(a)), int(cy + 60 * std::sin(a)), col, 1.0);
      if (t > 0.3)
        for (int p = 0; p < 5; ++p) {
          // Steps of 144 degrees join every second of five points, which draws a pentagram in one
          // stroke.
          double a = -M_PI / 2 + 4 * M_PI / 5 * p, b = a + 4 * M_PI / 5;
          glow_line(c, cx + 58 * std::cos(a), cy + 58 * std::sin(a), cx + 58 * std::cos(b), cy + 58 * std::sin(b), 2, col);
        }
      // The sine lets the glow swell to radius 70 at mid-sequence and shrink back.
      radial_glow(c, cx, cy, 70 * std::sin(M_PI * t), scale(rgb(120, 160, 255), fade * 0.7), 1.5);
    } else {
      Rgb col = scale(rgb(150, 255, 160), fade);
      radial_glow(c, cx, cy, 20 + 50 * t, scale(rgb(200, 255, 140), fade * 0.6), 1.6);
      for (int p = 0; p < 14; ++p) {
        // The second noise argument separates angle, distance, rise and size. None of them depends
        // on the frame, so a sparkle follows one steady path, reaching its full distance at t =
        // 2/3.
        double a = 2 * M_PI * noise2(p, 0, 31), r = (10 + 60 * noise2(p, 1, 31)) * std::min(1.0, t * 1.5);
        star(c, cx + r * std::cos(a), cy + r * std::sin(a) - 40 * t * noise2(p, 2, 31), 5 + 4 * noise2(p, 3, 31), col);
      }
    }
  }
  canvas_cut_dark(c, 12);
  return c;
}

// Hits: three sequences of 16 frames (small, medium, large) of fire or dark fire.
Canvas paint_seffect(const AssetPicture& f, bool dark) {
  Canvas c = sheet_for(f);
  for (int k = 0; k < 48; ++k) {
    int x0, y0;
    cell_origin(f, k, &x0, &y0);
    // Frame 20, for example, is step 4 of sequence 1, with a base size of 24; the three sizes are
    // 16, 24 and 32.
    int seq = k / 16;
    double t = (k % 16) / 15.0, cx = x0 + 36, cy = y0 + 40;
    double size = 16 + 8 * seq;
    Rgb hot = dark ? rgb(190, 120, 255) : rgb(255, 230, 120), cool = dark ? rgb(70, 10, 110) : rgb(230, 60, 10);
    double fade = 1 - 0.85 * t;  // the last frame still shows a wisp
    radial_glow(c, cx, cy - 12 * t, size * (0.6 + 0.8 * t), scale(cool, fade), 1.2);
    // The hot core shrinks to half while the cooler glow around it more than doubles, so the hit
    // seems to burn out from within.
    radial_glow(c, cx, cy - 8 * t, size * 0.7 * (1 - 0.5 * t), scale(hot, fade), 1.4);
    for (int p = 0; p < 5; ++p) {
      // Five strokes fan out around straight up, 0.45 radians apart.
      double a = -M_PI / 2 + (p - 2) * 0.45;
      double r = size * (0.4 + 1.0 * t);
      glow_line(c, cx, cy, cx + r * std::cos(a), cy + r * std::sin(a), 2.5, scale(mix(hot, cool, t), fade));
    }
  }
  canvas_cut_dark(c, 12);
  return c;
}

Canvas paint_barrier(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  // 0..5: a hexagonal shield forming; 6: the curse glow; 7: a star.
  for (int k = 0; k < 6; ++k) {
    // The radius grows from 12 to 30, which still fits the half cell of 32.
    double cx = 64 * k + 32, cy = 32, r = 12 + 3.6 * k;
    double fill = 0.3 + 0.12 * k;
    for (int e = 0; e < 6; ++e) {
      // The offset of 30 degrees stands the hexagon on a point, with upright sides left and right.
      double a = M_PI / 3 * e + M_PI / 6, b = a + M_PI / 3;
      glow_line(c, cx + r * std::cos(a), cy + r * std::sin(a), cx + r * std::cos(b), cy + r * std::sin(b), 3,
                rgb(150, 220, 255));
    }
    radial_glow(c, cx, cy, r, scale(rgb(90, 160, 255), fill), 0.8);
  }
  if (f.total > 0) {
    frame_rect(c, 1, 1, 62, 62, rgb(170, 220, 255), 2);  // cell 0 is also stretched as a square
  }
  radial_glow(c, 6 * 64 + 32, 32, 31, rgb(150, 60, 200), 1.2);
  radial_glow(c, 6 * 64 + 32, 32, 14, rgb(90, 20, 120), 1.0);
  // Cells 6 and 7 lie in the same row as the shields, so only the x centre moves.
  star(c, 7 * 64 + 32, 32, 28, rgb(255, 250, 200));
  canvas_cut_dark(c, 10);
  return c;
}

Canvas paint_skilltreelight(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  radial_glow(c, 32, 32, 31, rgb(255, 255, 230), 1.6);
  star(c, 32, 32, 22, rgb(255, 255, 255));
  return c;
}

}  // namespace

Canvas paint_fx(const AssetPicture& f, bool* known) {
  *known = true;
  if (picture_is(f, IMAGE_FLAME)) return paint_particle1(f);
  if (picture_is(f, IMAGE_SPARKS)) return paint_particle2(f);
  if (picture_is(f, IMAGE_FIRE_PILLAR_STRONG)) return paint_firetree(f, false);
  if (picture_is(f, IMAGE_FIRE_PILLAR)) return paint_firetree(f, true);
  if (picture_is(f, IMAGE_THUNDER)) return paint_thunder(f);
  if (picture_is(f, IMAGE_GLOW)) return paint_light(f);
  if (picture_is(f, IMAGE_RING)) return paint_circle(f);
  if (picture_is(f, IMAGE_MAGIC_CIRCLE)) return paint_magiccircle(f);
  if (picture_is(f, IMAGE_BLAST_BOMB)) return paint_blasts(f, 0);
  if (picture_is(f, IMAGE_BLAST_FIRE)) return paint_blasts(f, 1);
  if (picture_is(f, IMAGE_BLAST_DARK)) return paint_blasts(f, 2);
  if (picture_is(f, IMAGE_READ_SCROLL)) return paint_meffect(f, true);
  if (picture_is(f, IMAGE_USE_ITEM)) return paint_meffect(f, false);
  if (picture_is(f, IMAGE_FIRE_HIT_1)) return paint_seffect(f, false);
  if (picture_is(f, IMAGE_DARK_FIRE_HIT_1)) return paint_seffect(f, true);
  if (picture_is(f, IMAGE_BARRIER)) return paint_barrier(f);
  if (picture_is(f, IMAGE_TREE_LIGHT)) return paint_skilltreelight(f);
  *known = false;
  // Reached only when no id matched; the empty canvas goes unused, because paint_file copies a
  // picture out only if it is known.
  return Canvas{};
}
