// Pixel canvas for the stand-in art: an RGB picture with a key colour. Everything drawn on it
// avoids the exact key colour (a pixel that would match is nudged by one step of blue), so
// only the cleared background is transparent when the game loads the file. Texts are drawn
// with the game's Japanese font through SDL_ttf. Output as 24-bit BMP or TGA.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
  int r = 0, g = 0, b = 0;
};

constexpr Rgb rgb(int r, int g, int b) { return Rgb{r, g, b}; }
Rgb mix(Rgb a, Rgb b, double t);            // t = 0 gives a, 1 gives b
Rgb scale(Rgb c, double f);                 // brightness, clamped

struct Canvas {
  int w = 0, h = 0;
  Rgb key;
  std::vector<uint32_t> px;                 // 0x00RRGGBB, row-major from the top
};

Canvas canvas_new(int w, int h, Rgb key);   // filled with the key colour
uint32_t canvas_get(const Canvas& c, int x, int y);
void canvas_put(Canvas& c, int x, int y, Rgb col);           // clipped, never the key
void canvas_blend(Canvas& c, int x, int y, Rgb col, double a);  // over what is there
void canvas_add(Canvas& c, int x, int y, Rgb col, double a);    // additive, for glows
void canvas_clear_rect(Canvas& c, int x, int y, int w, int h);  // back to the key colour
// Pixels darker than the threshold become the key: effect pictures drawn without blending
// then show no dark fringe around their glow.
void canvas_cut_dark(Canvas& c, int threshold);

void fill_rect(Canvas& c, int x, int y, int w, int h, Rgb col);
void frame_rect(Canvas& c, int x, int y, int w, int h, Rgb col, int thick = 1);
void fill_round_rect(Canvas& c, int x, int y, int w, int h, int radius, Rgb col);
void frame_round_rect(Canvas& c, int x, int y, int w, int h, int radius, Rgb col, int thick);
void gradient_rect(Canvas& c, int x, int y, int w, int h, Rgb top, Rgb bottom);
void fill_circle(Canvas& c, double cx, double cy, double r, Rgb col);
void fill_ellipse(Canvas& c, double cx, double cy, double rx, double ry, Rgb col);
void ring(Canvas& c, double cx, double cy, double r, double thick, Rgb col);
void line(Canvas& c, double x0, double y0, double x1, double y1, double thick, Rgb col);
void fill_polygon(Canvas& c, const std::vector<double>& xy, Rgb col);
// Radial glow added onto the canvas: colour * (1 - d/r)^power.
void radial_glow(Canvas& c, double cx, double cy, double r, Rgb col, double power);
// Additive stroke with a soft falloff of the given half width.
void glow_line(Canvas& c, double x0, double y0, double x1, double y1, double half, Rgb col);

// Copy part of one canvas into another (key pixels of the source are skipped).
void blit(Canvas& dst, int dx, int dy, const Canvas& src, int sx, int sy, int w, int h);

// ---- text (UTF-8) ----------------------------------------------------------------------------
enum TextAlign { ALIGN_LEFT, ALIGN_CENTRE, ALIGN_RIGHT };
struct TextStyle {
  int size = 24;
  Rgb colour = {255, 255, 255};
  bool bold = false;
  int outline = 0;             // pixels of outline around each glyph
  Rgb outline_colour = {0, 0, 0};
  bool crisp = false;          // no anti-aliasing: hard edges for keyed sprites
  bool additive = false;       // glyph added onto the canvas (glows)
};
bool font_open(const char* path);     // the Japanese gothic face
void font_close();
int text_width(const std::string& utf8, const TextStyle& st);
// Draws with the text's top at y; x is the left edge, centre or right edge by align.
void draw_text(Canvas& c, int x, int y, const std::string& utf8, const TextStyle& st,
               TextAlign align = ALIGN_LEFT);
// The text scaled down (never up) so that it fits max_w.
void draw_text_fit(Canvas& c, int x, int y, int max_w, const std::string& utf8, TextStyle st,
                   TextAlign align = ALIGN_LEFT);

// ---- files ------------------------------------------------------------------------------------
std::vector<uint8_t> encode_bmp(const Canvas& c);
std::vector<uint8_t> encode_tga(const Canvas& c);
