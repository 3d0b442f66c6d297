// The software compositor: one 640 x 480 frame buffer of 0x00RRGGBB pixels, the image store
// and every drawing operation, with the persistent draw state (clip area, blend mode and
// parameter, draw brightness). It knows nothing of windows or files: backends present its
// buffer, loaders hand it decoded pixels. Exact integer rules throughout, so the same pixels
// come out on every machine and in every backend:
//  - brightness: each source channel becomes round(c * b / 255);
//  - BLEND_NONE: dst = src;  BLEND_ALPHA: dst = (src * p + dst * (255 - p) + 127) / 255;
//    BLEND_ADD: dst = min(255, dst + round(src * p / 255));
//    BLEND_SUBTRACT: dst = max(0, dst - round(src * p / 255)); p is clamped to 0..255;
//  - rectangles (clip, boxes, stretch targets) exclude their right and bottom edges;
//  - scaled and rotated draws sample the source pixel under each target pixel's centre;
//  - quads are two affinely mapped triangles (TL-TR-BR and TL-BR-BL); a pixel whose centre
//    lies on the shared diagonal belongs to one of them only;
//  - lines run from the first point up to, not including, the second;
//  - lines and quads with a corner more than 2^20 pixels away are not drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;

// ---- frame buffer and state ----
uint32_t* comp_frame();
void comp_clear();
// The same black frame without writing it: its memory is given back to the system, so a run
// that never draws (headless playback) never touches its 1.2 MB at all.
void comp_clear_released();
void comp_reset_state();                         // full clip, BLEND_NONE, brightness 255
void comp_set_clip(int x1, int y1, int x2, int y2);
void comp_get_clip(int* x1, int* y1, int* x2, int* y2);
void comp_set_blend(int mode, int param);
void comp_get_blend(int* mode, int* param);
void comp_set_bright(int r, int g, int b);
struct CompState {
  int clip_x1, clip_y1, clip_x2, clip_y2;
  int blend, param;
  int bright_r, bright_g, bright_b;
};
CompState comp_get_state();
void comp_set_state(const CompState& s);

// ---- image store ----
// Creates an image from 0x??RRGGBB pixels (the top byte is ignored); pixels equal to
// key_rgb are remembered as key pixels, which transparent draws skip. Returns a handle >= 1.
int comp_image_create(int w, int h, const uint32_t* pixels, int pitch_pixels, uint32_t key_rgb);
// The same from a reader that fills row y (w pixels) when called, rows in order; a loader need
// not hold the whole picture in 32 bits. Images are kept in as few bytes as their colours allow
// (a palette and one or two bytes a pixel), which changes no pixel drawn.
using CompRowReader = std::function<void(int y, uint32_t* row)>;
int comp_image_create_rows(int w, int h, uint32_t key_rgb, const CompRowReader& read_row);
// The same in two halves, for loaders that decode on other threads: comp_pixels_from_rows
// touches no shared state and may run on any thread (null when the size is empty);
// comp_image_adopt stores such pixels as an image (-1 for null), on the drawing thread.
struct CompPixels;
using CompPixelsRef = std::shared_ptr<const CompPixels>;
CompPixelsRef comp_pixels_from_rows(int w, int h, uint32_t key_rgb, const CompRowReader& read_row);
int comp_image_adopt(CompPixelsRef pixels);
// An image of that size without pixels: it has a size and views, and draws skip it. For runs
// that never draw (headless without drawing), so start-up decodes no picture.
int comp_image_create_size_only(int w, int h);
// A view of part of an image (clamped to it): shares its pixels. -1 when empty or invalid.
int comp_image_view(int source, int x, int y, int w, int h);
int comp_image_delete(int handle);
void comp_image_delete_all();
int comp_image_size(int handle, int* w, int* h);
int comp_image_count();                          // live images (leak checks in tests)

// ---- drawing ----
void comp_draw_image(int x, int y, int handle, int transparent);
void comp_draw_stretched(int x1, int y1, int x2, int y2, int handle, int transparent);
// The image's point (px, py) lands on (x, y); scaled and turned by angle radians clockwise.
void comp_draw_rotated(int x, int y, double px, double py, double scale, double angle,
                       int handle, int transparent, int flip);
void comp_draw_quad(const int xs[4], const int ys[4], int handle, int transparent);
void comp_draw_rect(int x1, int y1, int x2, int y2, uint32_t colour, int fill);
void comp_draw_line(int x1, int y1, int x2, int y2, uint32_t colour);
void comp_draw_pixel(int x, int y, uint32_t colour);
// A coverage mask (0..255 per pixel, e.g. a glyph) in one colour at (x, y).
void comp_draw_coverage(int x, int y, int w, int h, const uint8_t* coverage, int pitch,
                        uint32_t colour);
