/*
 * Posts the dungeon's short visual effects as particles: damage numbers, bursts, glows, bolts,
 * animations and lost bar pieces. An fx_ function turns a cell into screen pixels relative to the
 * player, fills a Particle with motion, fade and a draw function, and posts it to the front or
 * back layer; the layer then calls the draw function with that particle until its life runs out.
 * The meaning of param depends on the draw function, so an emitter and its draw function must be
 * changed together. Draw functions that alter the brightness or the clip area put them back, as
 * both are shared drawing state. Two effects are instead sent as messages to dungeon_task.
 */
#include "screen/fx.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/frame.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/task.h"
#include "data/monster_table.h"
#include "data/picture_ids.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/units.h"
#include "files/settings.h"
#include "platform/kit.h"
#include "screen/anim.h"
#include "screen/dungeon_view.h"
#include "screen/particles.h"
#include "screen/startup.h"

namespace {

// Visuals draw from the cosmetic generator only; the game generator is never touched.
int r(int a, int b) { return cosmetic_random_between(a, b); }

constexpr double PI = 3.14159265358979323846;
constexpr int32_t WHITE = 0xffffff;

// Passed as the value of a damage number to show the miss word instead of digits; a real amount
// must never equal it.
constexpr int32_t MISS = 0x0fffffff;
// First of the player's walking rows; the facing direction is added to it.
constexpr int PLAYER_WALK_ROW = 107;

// The damage number's memory: frame and cell of the last call.
int32_t last_number_frame = 0;
int32_t last_number_x = 0, last_number_y = 0;

// Asks for both layers even where an effect posts to one, so emitters that check it do nothing
// until the pair exists.
bool layers_exist() { return particle_back_task != nullptr && particle_front_task != nullptr; }

int player_x() { return player_unit != nullptr ? player_unit->x : 0; }
int player_y() { return player_unit != nullptr ? player_unit->y : 0; }

// The reference points of a cell at the call: K its top-left corner, M a centred 32-pixel
// picture, Z its centre, G a centred 128-pixel glow (without the slide).
struct Spot {
  int kx, ky;
  int mx() const { return kx + 16; }
  int my() const { return ky + 16; }
  int zx() const { return kx + 32; }
  int zy() const { return ky + 32; }
};

// The player's own cell has its corner at (288, 208) and its centre at (320, 240) when the slide
// is zero; a cell one to the right starts at 288 + 64 = 352. The slide is read once, at the call.
Spot spot(int x, int y) {
  int sx, sy;
  view_camera_slide(&sx, &sy);
  return {(x - player_x()) * VIEW_CELL + 288 - sx, (y - player_y()) * VIEW_CELL + 208 - sy};
}

// 256 is 288 + 32 - 64, which centres a 128-pixel picture on a 64-pixel cell; 176 follows from 208
// in the same way.
int glow_x(int x) { return (x - player_x()) * VIEW_CELL + 256; }
int glow_y(int y) { return (y - player_y()) * VIEW_CELL + 176; }

// A particle anchored at the player's cell with the recipe defaults.
Particle particle_at(int x, int y) {
  // Everything not set here starts at zero, so a recipe names only the motion it needs. Positions
  // are given in pixels, while the draw functions see them in 1/1024 pixel and shift right by 10.
  // Streaks and crosses overwrite the white in param[1] with their length.
  Particle p{};
  p.cell_x = player_x();
  p.cell_y = player_y();
  p.x = x;
  p.y = y;
  p.floor_y = PARTICLE_NO_FLOOR;
  p.param[1] = WHITE;
  return p;
}

// alpha and life start at v; both steps are s.
void fade(Particle& p, int v, int s, int blend) {
  // Equal starts and equal steps make the particle turn fully transparent just as its life ends. A
  // start of 150 with step 5 lasts 30 steps.
  p.alpha = p.life = v;
  p.alpha_step = p.life_step = s;
  p.blend = blend;
}

// Also sets the draw function, so a caller that wants another one must assign draw after this
// call, as one_frame_picture and fx_ice_flash do.
void picture(Particle& p, int image, int32_t tint = WHITE) {
  p.param[0] = image;
  p.param[1] = tint;
  p.draw = particle_draw_image;
}

void front(const Particle& p, int code = PARTICLE_ADD) { particle_post(particle_front_task, p, code); }
void back(const Particle& p, int code = PARTICLE_ADD) { particle_post(particle_back_task, p, code); }

int32_t grey(int g) { return static_cast<int32_t>(PackColor(g, g, g)); }

// An index outside the table yields handle 0 instead of a read past its end.
int handle(int image) { return image >= 0 && image < IMAGE_COUNT ? image_handles[image] : 0; }

// Splits 0xRRGGBB into its three bytes. The brightness stays set for later drawing, so each draw
// function that calls this ends with full_brightness.
void tint(int32_t rgb) { fx_set_bright((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
void full_brightness() { fx_set_bright(255, 255, 255); }

void restore_view_clip() {
  // Reads the slide afresh, because the clip area must fit the view as it is while drawing, not as
  // it was when the particle was posted.
  int ox, oy;
  view_camera_slide(&ox, &oy);
  view_clip_map(ox, oy);
}

// A glow rising from the cell (status bursts, heal, shatter).
void rising_glow(int x, int y, int32_t tint_rgb) {
  Particle p = particle_at(glow_x(x), glow_y(y));
  // Starts at about half a pixel per step and speeds up, rising some 28 pixels during its 30
  // steps.
  p.vy = -500;
  p.ay = -30;
  fade(p, 150, 5, BLEND_ADD);
  picture(p, IMAGE_GLOW, tint_rgb);
  front(p);
}

// ---- draw functions of the emitters -------------------------------------------------------------

void draw_damage_number(Particle* p) {
  int x, y;
  particle_screen_point(p, &x, &y);
  const int value = p->param[0];
  // The miss word is made of four consecutive pictures set 16 pixels apart, filling the 64-pixel
  // cell.
  if (value == MISS) {
    for (int k = 0; k < 4; ++k) DrawImage(x + 16 * k, y, handle(IMAGE_MISS_WORD + k), 1);
    return;
  }
  // A negative amount in the number sheet's first ten cells, its own digits.
  const int first = value < 0 ? IMAGE_NUMBERS : IMAGE_DAMAGE_DIGITS;
  int rest = std::abs(value);
  int digits = 0;
  // The extra test makes the loop run once for 0, so a zero amount still shows one digit.
  for (int v = rest; v > 0 || digits == 0; v /= 10) ++digits;
  // Right-aligned: the units digit at x + 24 + 8 (digits - 1), each further one 16 to the left.
  int at = x + 24 + 8 * (digits - 1);
  // Digits come out units first, so drawing walks to the left. For 125 the 5 goes to x + 40, the 2
  // to x + 24 and the 1 to x + 8, which centres the number in the cell.
  for (int k = 0; k < digits; ++k, at -= 16, rest /= 10) DrawImage(at, y, handle(first + rest % 10), 1);
}

void draw_chain_number(Particle* p) {
  int x, y;
  particle_screen_point(p, &x, &y);
  const int count = p->param[0], colour = p->param[1];
  // The digits of the colour, and after them the two pieces of the chain's label.
  const int base = colour >= 1 && colour <= 3 ? IMAGE_DIGITS + 12 * colour : IMAGE_DIGITS;
  // Keeps the row centred. A count of 7 takes x + 8, x + 24 and x + 40; a count of 12 takes x, x +
  // 16, x + 32 and x + 48.
  const int off = count < 10 ? 40 : 48;
  DrawImage(x + off, y, handle(base + 11), 1);
  DrawImage(x + off - 16, y, handle(base + 10), 1);
  DrawImage(x + off - 32, y, handle(base + count % 10), 1);
  // Only the last two digits are shown: 125 appears as 25.
  if (count >= 10) DrawImage(x + off - 48, y, handle(base + count / 10 % 10), 1);
}

void draw_spark_dot(Particle* p) {
  int x, y;
  particle_screen_point(p, &x, &y);
  DrawRect(x, y, x + 1, y + 1, static_cast<uint32_t>(p->param[0]), 1);
}

// The bolt with its box: param[0] the octant, param[1..4] the box corners (either order).
void draw_thunder(Particle* p) {
  int x, y;
  particle_screen_point(p, &x, &y);
  // The box corners are stored in the coordinates used at posting. The difference between the
  // screen point and the stored position moves them along with the bolt when the view has shifted.
  const int ax = x - (p->x >> 10), ay = y - (p->y >> 10);  // the anchor's screen offset
  SetClipArea(std::min(p->param[1], p->param[3]) + ax, std::min(p->param[2], p->param[4]) + ay,
              std::max(p->param[1], p->param[3]) + ax, std::max(p->param[2], p->param[4]) + ay);
  // Octants are 45 degrees apart, so octant 2 gives PI / 2.
  const double angle = p->param[0] * PI / 4;
  DrawImageRotated(x, y, 1.0, angle, handle(IMAGE_THUNDER), 1, 0);
  restore_view_clip();
  // Sparks thrown along the bolt, kept inside the box.
  const int bx1 = std::min(p->param[1], p->param[3]), bx2 = std::max(p->param[1], p->param[3]);
  const int by1 = std::min(p->param[2], p->param[4]), by2 = std::max(p->param[2], p->param[4]);
  const int attempts = r(3, 6) * frame_step;
  for (int i = 0; i < attempts; ++i) {
    // Picks a point up to 320 pixels either way from the middle of the bolt along its angle, then
    // scatters it by up to 16 pixels on each axis.
    const int w = r(-320, 320);
    const int jitter_x = r(-16, 16);
    const int sx = jitter_x + static_cast<int>(std::cos(angle) * w) + (p->x >> 10);
    const int jitter_y = r(-16, 16);
    const int sy = jitter_y + static_cast<int>(std::sin(angle) * w) + (p->y >> 10);
    // Tested in the stored coordinates, without the screen offset, since sx and sy are built from
    // p->x and p->y. Points outside are skipped and not retried, so a short box gets fewer sparks.
    if (sx < bx1 || sx >= bx2 || sy < by1 || sy >= by2) continue;
    Particle spark = particle_at(sx, sy);
    // The spark's position belongs to the bolt's anchor. particle_at filled in the player's
    // present cell, which would misplace the spark once the player has moved on.
    spark.cell_x = p->cell_x;
    spark.cell_y = p->cell_y;
    spark.vx = r(-500, 500);
    spark.vy = r(-1000, 0);
    spark.ax = r(-20, 20);
    spark.ay = r(0, 60);
    fade(spark, r(50, 100), 5, BLEND_ADD);
    const int d = r(0, 255);
    const int purple = r(0, 1);
    spark.param[0] = static_cast<int32_t>(purple ? PackColor(d, 0, d) : PackColor(d, d, d));
    spark.draw = draw_spark_dot;
    front(spark);
  }
}

// The lost piece of a bar: param[0] the picture, param[1..3] x1, x2 and y on the screen.
void draw_bar_loss(Particle* p) {
  // Works in plain screen coordinates, so camera and player movement do not shift it. The clip
  // cuts the picture off at x2, leaving just the lost stretch visible.
  SetClipArea(p->param[1], 0, p->param[2], 448);
  DrawImage(p->param[1], p->param[3], handle(p->param[0]), 0);
  restore_view_clip();
}

// Posts motes for the cell it carries while its life lasts; draws nothing itself.
void draw_stat_aura(Particle* p) {
  // With a frame_step of 1 this posts on each fourth life value, with 2 on multiples of 3, which
  // keeps the number of motes similar. From a life of 17 that is 16, 12, 8, 4 against 15, 9, 3.
  if (p->life % (5 - frame_step) != 0) return;
  // x and y hold a cell here, not pixels. Working out the spot at each posting makes new motes
  // follow the view as it is now.
  const Spot s = spot(p->x >> 10, p->y >> 10);
  const bool falling = p->param[0] == 1;
  const int shift_x = r(-32, 32);
  Particle mote = particle_at(s.mx() + shift_x, 0);
  // Falling motes start up to 64 pixels above the middle position and speed up downward in blue;
  // rising ones start around it and speed up upward in red.
  if (falling) {
    const int shift_y = r(-64, 0);
    mote.y = s.my() + shift_y;
    mote.vy = r(500, 1000);
    mote.ay = 80;
    picture(mote, IMAGE_FALLING_MOTE, 0x0000ff);
  } else {
    const int shift_y = r(-32, 32);
    mote.y = s.my() + shift_y;
    mote.vy = r(-1000, -500);
    mote.ay = -80;
    picture(mote, IMAGE_RISING_MOTE, 0xff0000);
  }
  fade(mote, r(200, 255), 8, BLEND_ALPHA);
  front(mote);
}

// param[0] the first picture, param[1] frames per picture (big: two frames, 16 pictures).
void draw_big_anim(Particle* p) {
  int x, y;
  particle_screen_point(p, &x, &y);
  // Counts up as life runs down: lives 31 and 30 give picture 0, life 1 gives picture 15. This
  // relies on the starting life of 32 set by the emitters.
  DrawImage(x, y, handle(p->param[0] + 15 - p->life / 2), 1);
}

void draw_mid_anim(Particle* p) {
  int x, y;
  particle_screen_point(p, &x, &y);
  // Guards the division below against a frame count of zero.
  const int frames = p->param[1] > 0 ? p->param[1] : 1;
  DrawImage(x, y, handle(p->param[0] + 31 - p->life / frames), 1);
}

void draw_barrier_flash(Particle* p) {
  int x, y;
  particle_screen_point(p, &x, &y);
  // Turns the falling life into a size that grows from 1 to 48; it depends on the starting life of
  // 48 in fx_barrier_flash. One square grows by a on each side, the other by 2 * a.
  const int a = 49 - p->life;
  tint(p->param[0]);
  DrawImageStretched(x - a, y - a, x + 64 + a, y + 64 + a, handle(IMAGE_BARRIER), 1);
  DrawImageStretched(x - 2 * a, y - 2 * a, x + 64 + 2 * a, y + 64 + 2 * a, handle(IMAGE_BARRIER), 1);
  // Each of the six pictures stays for four values of a, so the animation is over once a reaches
  // 24, halfway through the flash.
  if (a / 4 < 6) {
    // The barrier's own six-picture animation, opaque over the flash.
    fx_set_bright(200, 200, 200);
    fx_set_blend(BLEND_NONE, 0);
    DrawImage(x, y, handle(IMAGE_BARRIER + a / 4), 1);
  }
  full_brightness();
}

// param[0] the picture, param[1] the tint, param[2] the growth, param[3] the size (1/1000).
void draw_spin_circle(Particle* p) {
  tint(p->param[1]);
  // The angle is fixed at 0, so the ring only grows, around the centre of its 256-pixel picture.
  DrawImageRotatedAround(p->x >> 10, p->y >> 10, 128, 128, p->param[3] * 0.001, 0, handle(p->param[0]),
                         1, 0);
  full_brightness();
  // The size is kept in the particle and grows once per draw, not per frame step. A growth of 100
  // adds 0.1 to the scale each time.
  p->param[3] += p->param[2];
}

// Two squares closing on the cell and passing through it (mirrored once past it).
void draw_shrink_rings(Particle* p) {
  int x, y;
  particle_screen_point(p, &x, &y);
  // Runs from 11 down to -36 over a life of 48. Square i is 64 + 2 * i * a pixels wide, so the
  // second shrinks to nothing at a = -16 and the first at a = -32; beyond that the corners swap
  // and the picture is mirrored.
  const int a = p->life - 37;
  tint(p->param[0]);
  for (int i = 1; i <= p->param[1]; ++i)
    DrawImageStretched(x - i * a, y - i * a, x + 64 + i * a, y + 64 + i * a, handle(IMAGE_BARRIER), 1);
  full_brightness();
}

void draw_image192(Particle* p) {
  int x, y;
  particle_screen_point(p, &x, &y);
  tint(p->param[1]);
  // 192 pixels are three cells, so a start one cell up and left of a cell covers it and its eight
  // neighbours.
  DrawImageStretched(x, y, x + 192, y + 192, handle(p->param[0]), 1);
  full_brightness();
}

// A small spark of the three pictures.
void spark_picture(Particle& p, int32_t tint_rgb = WHITE) {
  const int k = r(0, 2);
  picture(p, IMAGE_SPARKS + k, tint_rgb);
}

// Motion of the heal crosses and the status motes.
void burst_motion(Particle& p) {
  p.vx = r(-1000, 1000);
  p.vy = r(-2000, 0);
  p.ax = r(-20, 20);
  const int rise = r(0, 60);
  p.ay = -rise;
}

// Velocity slowing to a stop in 50 frame steps.
void braking(Particle& p) {
  // Must run after the velocity is final. 1000 gives -20, which reaches zero at step 50; speeds
  // below 50 divide to 0 and are not braked.
  p.ax = p.vx / -50;
  p.ay = p.vy / -50;
}

// Puts a random light grey in param[0] and the length in param[1], replacing the white set by
// particle_at.
void cross(Particle& p, int half_length) {
  const int g = r(150, 255);
  p.param[0] = grey(g);
  p.param[1] = half_length;
  p.draw = particle_draw_cross;
}

// Colours for one status code: the small motes and the rising glow. A glow of 0 is black and adds
// no light under BLEND_ADD.
struct BurstTint {
  int code;
  int32_t mote, glow;
};
constexpr BurstTint BURST_TINTS[] = {
    {ABIL_SEE_INVISIBLE, 0x008080, 0},
    {ABIL_POISON, 0x20ff20, 0x80ff80},
    {ABIL_SLEEP, 0x2020ff, 0x8080ff},
    {ABIL_PARALYSIS, 0xffff20, 0xffff80},
    {ABIL_CONFUSION, 0xff2020, 0xff8080},
    {ABIL_BERSERK, 0x808080, 0x808080},
    {ABIL_CHARM, 0xff8080, 0xffa0a0},
    {ABIL_REVIVED, 0x202020, 0x202020},
    {ABIL_UNDEAD, 0x202020, 0x202020},
    {ABIL_TIME_BOMB, 0x202020, 0x202020},
    {ABIL_CHAIN, 0xffffff, 0},
    {ABIL_INVINCIBLE, 0x808080, 0},
    {ABIL_SKILL_SEAL, 0xffffff, 0x808080},
    {ABIL_ABILITY_SEAL, 0x202020, 0x808080},
};

// A picture stretched to 64 x 64 for a single frame (never dropped).
void one_frame_picture(int px, int py, int image, int blend) {
  Particle p = particle_at(px, py);
  p.alpha = 255;
  // Tied to frame_step so that the picture ends with the frame; a moving object posts it again
  // each frame.
  p.life = frame_step + 1;
  p.life_step = 1;
  p.blend = blend;
  picture(p, image);
  p.draw = particle_draw_image64;
  front(p, PARTICLE_ADD_ALWAYS);
}

void trail_motes(int px, int py, int32_t tint_rgb) {
  // Scaled by frame_step so that the trail is equally dense at any frame step. px and py are the
  // top-left of a 64-pixel picture on the screen, not a cell.
  const int n = 5 * frame_step;
  for (int i = 0; i < n; ++i) {
    const int jx = r(-16, 16);
    const int jy = r(-16, 16);
    Particle p = particle_at(px + 16 + jx, py + 16 + jy);
    p.alpha = 50;
    p.alpha_step = 1;
    p.life = r(100, 255);
    p.life_step = 10;
    p.blend = BLEND_ADD;
    const int star = r(0, 1);
    picture(p, star ? IMAGE_MOTE : IMAGE_MOTE_STAR, tint_rgb);
    front(p);
  }
}

// Shared body of the bright and the dark burst, which differ only in the blend: one adds the tint
// to the picture below, the other takes it away.
void spark_burst(int x, int y, uint32_t tint_rgb, int blend) {
  if (!layers_exist()) return;
  const Spot s = spot(x, y);
  const int n = r(50, 100);
  for (int i = 0; i < n; ++i) {
    const int jx = r(-32, 32);
    const int jy = r(-32, 32);
    Particle p = particle_at(s.mx() + jx, s.my() + jy);
    p.vx = r(-500, 500);
    p.vy = r(-1000, -2000);  // reversed bounds: -1000 .. -2
    p.ax = r(-30, 30);
    p.ay = r(-20, -10);
    fade(p, r(20, 50), 1, blend);
    spark_picture(p, static_cast<int32_t>(tint_rgb));
    front(p);
  }
}

}  // namespace

// Forgets the last damage number. Afterwards the first number can be stacked only on cell (0, 0)
// while the frame counter is still below 16.
void fx_reset() {
  last_number_frame = 0;
  last_number_x = 0;
  last_number_y = 0;
}

void fx_curse_rise(int x, int y) {
  if (!layers_exist()) return;
  const Spot s = spot(x, y);
  for (int i = 0; i < 50; ++i) {
    // The streaks start up to 48 pixels from the centre, so the effect reaches 16 pixels past each
    // edge of the cell.
    const int jx = r(-48, 48);
    const int jy = r(-48, 48);
    Particle p = particle_at(s.zx() + jx, s.zy() + jy);
    p.vy = r(-300, -100);
    p.ay = r(-30, -10);
    fade(p, r(100, 255), 5, BLEND_ADD);
    const int g = r(50, 100);
    p.param[0] = grey(g);
    p.param[1] = r(20, 30);
    p.draw = particle_draw_streak;
    front(p);
  }
  Particle glow = particle_at(s.kx, s.ky);
  glow.vy = -200;
  glow.ay = -10;
  fade(glow, 250, 5, BLEND_ADD);
  picture(glow, IMAGE_CURSE_GLOW);
  front(glow);
}

void fx_heal_sparkle(int x, int y, int kind) {
  if (!layers_exist()) return;
  const Spot s = spot(x, y);
  // Kinds 0 and 6 give 10 crosses, 1 and 7 give 20, and 2 gives 30. Other kinds get no crosses but
  // still the glow.
  const int n = kind == 0 || kind == 6 ? 10 : kind == 1 || kind == 7 ? 20 : kind == 2 ? 30 : 0;
  for (int i = 0; i < n; ++i) {
    const int jx = r(-25, 25);
    const int jy = r(-25, 25);
    Particle p = particle_at(s.zx() + jx, s.zy() + jy);
    burst_motion(p);
    fade(p, r(100, 255), 5, BLEND_ADD);
    cross(p, 7);
    front(p);
  }
  rising_glow(x, y, 0x8080ff);
}

void fx_sparkle_fountain(int x, int y) {
  if (!layers_exist()) return;
  const Spot s = spot(x, y);
  for (int posted = 0;; ++posted) {
    // The limit is drawn anew on each pass, so the count is at least 40 and at most 60 but mostly
    // ends in the forties. Drawing it once before the loop would spread it evenly.
    const int limit = r(40, 60);
    if (posted >= limit) break;
    const int jx = r(-25, 25);
    const int jy = r(-25, 25);
    Particle p = particle_at(s.zx() + jx, s.zy() + jy);
    p.vx = r(-1000, 1000);
    p.vy = r(-4000, -3000);
    p.ax = r(-20, 20);
    // Strong downward pull: a cross leaving at -4000 turns after 20 steps, about 39 pixels up, and
    // then falls.
    p.ay = 200;
    fade(p, r(100, 255), 5, BLEND_ADD);
    cross(p, 4);
    front(p);
  }
}

void fx_status_burst(int x, int y, int code) {
  if (!layers_exist()) return;
  int32_t mote_tint = 0, glow_tint = 0;
  // A code without a row leaves both tints at 0, so black motes and a black glow are posted and
  // add no light. The loop does not stop at a match, so a later row with the same code would win.
  for (const BurstTint& t : BURST_TINTS)
    if (t.code == code) {
      mote_tint = t.mote;
      glow_tint = t.glow;
    }
  const Spot s = spot(x, y);
  for (int i = 0; i < 20; ++i) {
    const int jx = r(-25, 25);
    const int jy = r(-25, 25);
    Particle p = particle_at(s.mx() + jx, s.my() + jy);
    burst_motion(p);
    fade(p, r(100, 255), 5, BLEND_ADD);
    picture(p, IMAGE_MOTE, mote_tint);
    front(p);
  }
  rising_glow(x, y, glow_tint);
}

void fx_stat_streaks(int x, int y, int code) {
  // Only codes 33 to 38 have streaks; others are ignored.
  if (!layers_exist() || code < 33 || code > 38) return;
  const Spot s = spot(x, y);
  const bool falls = code == 35 || code == 36;
  for (int i = 0; i < 100; ++i) {
    const int jx = r(-32, 32);
    const int jy = r(0, 32);
    // Falling streaks start in the 32 pixels above the centre and rising ones in the 32 below it,
    // so both pass across the middle.
    Particle p = particle_at(s.zx() + jx, s.zy() + jy - (falls ? 32 : 0));
    if (falls) {
      p.vy = r(200, 500);
      p.ay = r(60, 90);
    } else {
      p.vy = r(-500, -200);
      const int pull = r(60, 90);
      p.ay = -pull;
    }
    fade(p, r(100, 255), 5, BLEND_ADD);
    p.param[1] = r(4, 6);
    const int h = r(200, 250);
    uint32_t colour;
    // 33 and 35 are red, 34 and 36 blue, 37 green; the default is 38, a yellow with separately
    // drawn red and green.
    switch (code) {
      case 33: case 35: colour = PackColor(h, 100, 100); break;
      case 34: case 36: colour = PackColor(100, 100, h); break;
      case 37: colour = PackColor(100, h, 100); break;
      default: {
        const int h2 = r(200, 250);
        colour = PackColor(h, h2, 100);
        break;
      }
    }
    p.param[0] = static_cast<int32_t>(colour);
    p.draw = particle_draw_streak;
    front(p);
  }
}

void fx_damage_number(int x, int y, int value) {
  if (!layers_exist()) return;
  const Spot s = spot(x, y);
  const int32_t now = fps_frame_counter;
  const int32_t since = now - last_number_frame;
  // Stacks when the last number was on the same cell less than 16 frames ago. The test for a
  // negative difference covers a frame counter that has been set back. After 16 frames the old
  // number has risen clear and the normal start is used. For example, 10 frames on, the first
  // number has climbed from 48 to 38 and the new one starts at 64 - 10 = 54, keeping 16 pixels
  // between them.
  const bool stacked = last_number_x == x && last_number_y == y && since >= 0 && since < 16;
  // A second number on the same cell starts below the one still rising.
  Particle p = particle_at(s.kx, stacked ? s.ky + 64 - since : s.ky + 48);
  last_number_frame = now;
  last_number_x = x;
  last_number_y = y;
  // One pixel up per step, so the number climbs about 50 pixels in its life. The 16-pixel spacing
  // above depends on this speed.
  p.vy = -1024;
  p.alpha = 255;
  p.life = 50;
  p.life_step = 1;
  p.blend = BLEND_NONE;
  p.floor_y = p.y;
  p.param[0] = value;
  p.draw = draw_damage_number;
  front(p);
}

void fx_level_up(int x, int y) {
  if (!layers_exist()) return;
  const Spot s = spot(x, y);
  Particle p = particle_at(s.kx - 23, s.ky + 18);
  p.vy = -1024;
  p.ay = 10;
  p.alpha = 255;
  p.life = 80;
  p.life_step = 1;
  p.blend = BLEND_NONE;
  p.floor_y = p.y;
  picture(p, IMAGE_LEVEL_UP);
  front(p);
  // Twenty glows lie on top of each other and fade at different rates: the first lasts 30 steps,
  // the fifth 6, the last 2. Together they flash brightly and die down quickly.
  for (int i = 1; i <= 20; ++i) {
    Particle glow = particle_at(glow_x(x), glow_y(y));
    fade(glow, 150, 5 * i, BLEND_ADD);
    picture(glow, IMAGE_GLOW);
    front(glow);
  }
}

void fx_chain_number(int x, int y, int count, int colour) {
  if (!layers_exist()) return;
  const Spot s = spot(x, y);
  Particle p = particle_at(s.kx, s.ky + 12);
  // Slow drift: 80 steps at 100 / 1024 pixel make about 8 pixels.
  p.vy = -100;
  p.alpha = 255;
  p.life = 80;
  p.life_step = 1;
  p.blend = BLEND_NONE;
  p.floor_y = p.y;
  p.param[0] = count;
  p.param[1] = colour;
  p.draw = draw_chain_number;
  front(p);
}

void fx_spray(int x, int y, int dx, int dy, uint32_t tint_rgb) {
  if (!layers_exist()) return;
  const Spot s = spot(x, y);
  const int n = r(7, 12);
  for (int i = 0; i < n; ++i) {
    Particle p = particle_at(s.mx(), s.my());
    const int jx = r(-2000, 2000);
    // Along the direction the speed lies between 0 and 4000, so no spark flies backwards on that
    // axis; an axis with a step of 0 scatters evenly both ways.
    p.vx = 2000 * dx + jx;
    const int jy = r(-2000, 2000);
    p.vy = 2000 * dy + jy;
    braking(p);
    fade(p, r(100, 255), 5, BLEND_ADD);
    spark_picture(p, static_cast<int32_t>(tint_rgb));
    front(p);
  }
}

void fx_hit_spray(int x, int y, int dx, int dy) { fx_spray(x, y, dx, dy, 0x802020); }
void fx_mp_spray(int x, int y, int dx, int dy) { fx_spray(x, y, dx, dy, 0x202080); }

void fx_thunder_bolt(int x, int y, int dx, int dy, int tx, int ty) {
  if (!layers_exist()) return;
  const Spot s = spot(x, y);
  const int o = dir_to_octant(delta_to_dir(dx, dy));
  const double angle = o * PI / 4;
  // 320 pixels out from the cell's centre along the direction.
  Particle p = particle_at(s.zx() - static_cast<int>(-320 * std::cos(angle)),
                           s.zy() - static_cast<int>(-320 * std::sin(angle)));
  fade(p, 255, 8, BLEND_ADD);
  const int px = player_x(), py = player_y();
  p.param[0] = o;
  // First corner: the edge of the starting cell that faces away from the target, which is its
  // right or bottom edge for a negative step.
  p.param[1] = (x + (dx < 0) - px) * VIEW_CELL + 288;
  p.param[2] = (y + (dy < 0) - py) * VIEW_CELL + 208;
  // Second corner: the centre of the target cell, or its far edge on an axis without a step, so a
  // straight bolt keeps the full width of the cell. From the player's cell to three cells right,
  // the box runs from 288 to 3 * 64 + 320 = 512 across and from 208 to 272 down.
  p.param[3] = (tx - px) * VIEW_CELL + 320 + (dx == 0) * 32;
  p.param[4] = (ty - py) * VIEW_CELL + 240 + (dy == 0) * 32;
  p.draw = draw_thunder;
  front(p);
}

void fx_shatter(int x, int y) {
  if (!layers_exist()) return;
  const Spot s = spot(x, y);
  const int n = r(15, 25);
  for (int i = 0; i < n; ++i) {
    const int jx = r(-25, 25);
    const int jy = r(-25, 25);
    Particle p = particle_at(s.zx() + jx, s.zy() + jy);
    p.vx = r(-3000, 3000);
    p.vy = r(-7000, -1000);
    p.ay = 300;
    p.floor_y = p.y;  // they bounce back up at their start line
    fade(p, r(100, 255), 5, BLEND_ADD);
    const int g = r(100, 255);
    p.param[0] = grey(g);
    p.param[1] = 3;
    p.draw = particle_draw_streak;
    // Each piece goes to the back or the front layer at random.
    const int layer = r(0, 1);
    if (layer == 0)
      back(p);
    else
      front(p);
  }
  rising_glow(x, y, 0xff80ff);
}

void fx_unit_fade(const Unit* unit) {
  // Reads everything it needs from the unit now. The particle keeps an image index, not the unit,
  // so the unit may disappear while its picture fades.
  if (!layers_exist() || effects_on != 1 || unit == nullptr) return;
  int sx, sy;
  view_camera_slide(&sx, &sy);
  const MonsterRow* row = unit_row(unit);
  const int k = row != nullptr && row->id == MONSTER_FIRE_PILLAR ? 280 : 288;
  // The player's row follows the facing direction; other units use the row they carry.
  const int anim_row =
      unit->kind == UNIT_PLAYER ? PLAYER_WALK_ROW + delta_to_dir(unit->dir[0].dx, unit->dir[0].dy)
                                : unit->anim_row;
  Particle p = particle_at((unit->x - player_x()) * VIEW_CELL + k - sx,
                           (unit->y - player_y()) * VIEW_CELL + k - 112 - sy);
  fade(p, 255, 10, BLEND_ALPHA);
  picture(p, anim_first_image(anim_row));
  back(p);
}

void fx_slide_dust(int x, int y, int t, int dx, int dy) {
  if (!layers_exist()) return;
  const Spot s = spot(x, y);
  const int n = r(0, 2);
  for (int i = 0; i < n; ++i) {
    const int jx = r(-16, 16);
    const int jy = r(-16, 16);
    // t is the distance in pixels already slid along (dx, dy), and the dust is thrown against that
    // direction. With 0 to 2 motes a call, some calls post nothing.
    Particle p = particle_at(s.mx() + t * dx + jx, s.my() + t * dy + jy);
    const int vx = r(-2000, 2000);
    p.vx = vx - 2000 * dx;
    const int vy = r(-2000, 2000);
    p.vy = vy - 2000 * dy;
    braking(p);
    fade(p, r(20, 50), 3, BLEND_ADD);
    spark_picture(p);
    front(p);
  }
}

void fx_spark_burst(int x, int y, uint32_t tint_rgb) { spark_burst(x, y, tint_rgb, BLEND_ADD); }
void fx_spark_burst_dark(int x, int y, uint32_t tint_rgb) { spark_burst(x, y, tint_rgb, BLEND_SUBTRACT); }

void fx_barrier_flash(int x, int y, uint32_t colour) {
  if (!layers_exist()) return;
  const Spot s = spot(x, y);
  Particle p = particle_at(s.kx, s.ky);
  // The life of 48 has to match the 49 in draw_barrier_flash.
  fade(p, 48, 1, BLEND_ADD);
  p.param[0] = static_cast<int32_t>(colour);
  p.param[1] = 0;
  p.draw = draw_barrier_flash;
  front(p);
}

namespace {

// Does not check the layers itself; the callers do so first. The size in param[3] starts at 0 and
// is advanced by draw_spin_circle.
void spin_circle(int x, int y, uint32_t colour, int growth, int v, int step) {
  const Spot s = spot(x, y);
  Particle p = particle_at(s.zx(), s.zy());
  fade(p, v, step, BLEND_ADD);
  p.param[0] = IMAGE_RING;
  p.param[1] = static_cast<int32_t>(colour);
  p.param[2] = growth;
  p.param[3] = 0;
  p.draw = draw_spin_circle;
  front(p);
}

}  // namespace

void fx_spin_circle(int x, int y, uint32_t colour) {
  if (!layers_exist()) return;
  spin_circle(x, y, colour, 100, 140, 10);
}

void fx_magic_circles(int x, int y, uint32_t colour) {
  if (!layers_exist()) return;
  // Three rings start together and spread apart because of their growth. After some 33 draws they
  // stand at about 3.3, 5 and 6.6 times the picture's size.
  for (int growth : {100, 150, 200}) spin_circle(x, y, colour, growth, 100, 3);
}

void fx_shrink_rings(int x, int y) {
  if (!layers_exist()) return;
  const Spot s = spot(x, y);
  Particle p = particle_at(s.kx, s.ky);
  // draw_shrink_rings derives its size from this life: at 48 the squares start slightly larger
  // than the cell.
  fade(p, 48, 1, BLEND_ALPHA);
  p.param[0] = WHITE;
  p.param[1] = 2;
  p.draw = draw_shrink_rings;
  front(p);
}

void fx_big_anim(int x, int y, int first) {
  if (!layers_exist()) return;
  const Spot s = spot(x, y);
  // Centres a 256-pixel picture on the cell (64 + 2 * 96). first must be the start of 16
  // consecutive pictures.
  Particle p = particle_at(s.kx - 96, s.ky - 96);
  fade(p, 32, 1, BLEND_NONE);
  p.param[0] = first;
  p.param[1] = 0;
  p.draw = draw_big_anim;
  front(p);
}

namespace {

void fire_hit(int x, int y, int first) {
  if (!layers_exist()) return;
  const Spot s = spot(x, y);
  // Same animation as fx_big_anim, but offset for a 72-pixel picture, which overlaps the cell by 4
  // pixels on each side.
  Particle p = particle_at(s.kx - 4, s.ky - 4);
  fade(p, 32, 1, BLEND_NONE);
  p.param[0] = first;
  p.param[1] = 0;
  p.draw = draw_big_anim;
  front(p);
}

}  // namespace

void fx_fire_hit_1(int x, int y) { fire_hit(x, y, IMAGE_FIRE_HIT_1); }
void fx_fire_hit_2(int x, int y) { fire_hit(x, y, IMAGE_FIRE_HIT_2); }
void fx_fire_hit_3(int x, int y) { fire_hit(x, y, IMAGE_FIRE_HIT_3); }
void fx_dark_fire_hit(int x, int y) { fire_hit(x, y, IMAGE_DARK_FIRE_HIT_2); }

void fx_fire_sparks(int x, int y, int kind, int dark) {
  if (!layers_exist()) return;
  const Spot s = spot(x, y);
  for (int i = 0; i < 30; ++i) {
    const int jx = r(-25, 25);
    const int jy = r(-25, 25);
    Particle p = particle_at(s.mx() + jx, s.my() + jy);
    p.vx = r(-1000, 1000);
    p.vy = r(-2000, 0);
    p.ax = r(-20, 20);
    p.ay = -r(0, 60);
    p.life = r(100, 255);
    p.life_step = 5;
    p.alpha = 50;
    p.alpha_step = 1;
    p.blend = BLEND_ALPHA;
    p.param[0] = kind;
    // The kind goes to either fire drawing function unchanged; only a dark value of exactly 1
    // selects the dark one.
    p.draw = dark == 1 ? particle_draw_darkfire : particle_draw_fire;
    front(p);
  }
  // The streaks start around the centre without the camera slide.
  const int zx = (x - player_x()) * VIEW_CELL + 288 + 32;
  const int zy = (y - player_y()) * VIEW_CELL + 208 + 32;
  const int n = r(10, 15);
  for (int i = 0; i < n; ++i) {
    const int jx = r(-25, 25);
    const int jy = r(-25, 25);
    Particle p = particle_at(zx + jx, zy + jy);
    p.vx = r(-3000, 3000);
    p.vy = r(-7000, -1000);
    p.ay = 300;
    fade(p, r(100, 255), 5, BLEND_ALPHA);
    p.floor_y = p.y;  // they bounce back up at their start line
    const int red = r(100, 255);
    p.param[0] = static_cast<int32_t>(PackColor(red, 0, 0));
    p.param[1] = 3;
    p.draw = particle_draw_streak;
    const int layer = r(0, 1);
    if (layer == 1)
      back(p);
    else
      front(p);
  }
}

void fx_blast_fire(int x, int y) { fx_big_anim(x, y, IMAGE_BLAST_FIRE); }
void fx_blast_dark(int x, int y) { fx_big_anim(x, y, IMAGE_BLAST_DARK); }
void fx_blast_bomb(int x, int y) { fx_big_anim(x, y, IMAGE_BLAST_BOMB); }

void fx_mid_anim(int x, int y, int first, int frames) {
  if (!layers_exist()) return;
  const Spot s = spot(x, y);
  Particle p = particle_at(s.kx - 48, s.ky - 48);
  // 32 pictures shown for the given number of steps each: 2 makes a life of 64. draw_mid_anim
  // divides by the same number, so the two must agree.
  fade(p, 32 * frames, 1, BLEND_NONE);
  p.param[0] = first;
  p.param[1] = frames;
  p.draw = draw_mid_anim;
  front(p);
}

void fx_read_scroll(int x, int y) { fx_mid_anim(x, y, IMAGE_READ_SCROLL, 2); }
void fx_use_item(int x, int y) { fx_mid_anim(x, y, IMAGE_USE_ITEM, 2); }

void fx_stat_aura(int x, int y, int code) {
  if (!layers_exist()) return;
  Particle p{};
  p.x = x;
  p.y = y;
  // No bounce line: the particle carries the cell in x and y and must keep it.
  p.floor_y = PARTICLE_NO_FLOOR;
  // The life sets the number of motes: at a frame_step of 1 about 12 for a life of 50, 8 for 33
  // and 4 for 17.
  p.life = code == 18 ? 50 : code == 20 || code == 22 ? 33 : 17;
  p.life_step = 1;
  // 1 makes the motes fall, 0 makes them rise.
  p.param[0] = code == 21 || code == 22 || (code >= 28 && code <= 32) ? 1 : 0;
  p.draw = draw_stat_aura;
  front(p);
}

void fx_bar_loss(const Unit* attacker, const Unit* target, int amount, bool is_mp) {
  if (!layers_exist() || effects_on != 1 || target == nullptr) return;
  // Bars are shown for the player and for a unit the player attacks, so other fights are skipped.
  if (attacker != player_unit && target != player_unit) return;
  int x1, x2, y;
  if (target == player_unit) {
    // Must be called before the loss is taken off the unit: value is the amount before the hit,
    // and value - amount what remains.
    const int value = is_mp ? target->mp : target->hp + target->shield;
    // The player's bar starts at 270 with two points to a pixel and ends at 470. With 100 hp, 20
    // shield and a loss of 30, the piece runs from 270 + 45 = 315 to 270 + 60 = 330.
    x1 = value - amount < 0 ? 270 : 270 + (value - amount) / 2;
    x2 = std::min(270 + value / 2, 470);
    y = is_mp ? 27 : 9;
  } else {
    const int value = is_mp ? target->mp : target->hp;
    const int maximum = is_mp ? target->max_mp : target->max_hp;
    // Units without such a bar would otherwise cause a division by zero.
    if (maximum == 0) return;
    // The other bar is 50 pixels wide from 13. A loss of 10 from 30 of 40 hp gives 13 + 25 = 38 to
    // 13 + 37 = 50. The 50LL makes the product 64 bits wide, so large values do not overflow.
    x1 = std::max(13 + static_cast<int>(50LL * (value - amount) / maximum), 13);
    x2 = 13 + static_cast<int>(50LL * value / maximum);
    y = is_mp ? 139 : 114;
  }
  Particle p{};
  p.floor_y = PARTICLE_NO_FLOOR;
  fade(p, 150, 2, BLEND_ALPHA);
  p.param[0] = is_mp ? IMAGE_MP_BAR : IMAGE_HP_BAR;
  p.param[1] = x1;
  p.param[2] = x2;
  p.param[3] = y;
  p.draw = draw_bar_loss;
  front(p, PARTICLE_ADD_ALWAYS);
}

void fx_rising_sparks(int x, int y) {
  if (!layers_exist()) return;
  const Spot s = spot(x, y);
  const int n = r(50, 60);
  for (int i = 0; i < n; ++i) {
    const int jx = r(-16, 16);
    const int jy = r(-16, 16);
    Particle p = particle_at(s.mx() + jx, s.my() + jy);
    p.vx = r(-500, 500);
    p.vy = r(-1000, -500);
    // These sparks live 17 to 30 steps, so they fade out before braking has stopped them.
    braking(p);
    fade(p, r(50, 90), 3, BLEND_ADD);
    spark_picture(p);
    front(p);
  }
}

void fx_converge_sparks(int x, int y) {
  if (!layers_exist()) return;
  const Spot s = spot(x, y);
  const int n = r(20, 30);
  for (int i = 0; i < n; ++i) {
    const double theta = r(0, 359) * PI / 180;
    const int rx = r(0, 20);
    const int gx = static_cast<int>(rx + 128 * std::cos(theta));
    const int ry = r(0, 20);
    const int gy = static_cast<int>(ry + 128 * std::sin(theta));
    const int jx = r(-16, 16);
    const int jy = r(-16, 16);
    Particle p = particle_at(s.kx + 8 + gx + jx, s.ky + 8 + gy + jy);
    // Speed grows with the distance from the middle, so the sparks arrive together. At a distance
    // of 128 the speed is -2560, which covers about 120 pixels in the 50 steps of life. The jitter
    // is left out of the speed and keeps the end points scattered.
    p.vx = -20 * gx;
    p.vy = -20 * gy;
    p.ax = gx / 32;
    p.ay = gy / 32;
    fade(p, 250, 5, BLEND_ADD);
    spark_picture(p, 0x8080ff);
    front(p);
  }
}

void fx_ice_flash(int x, int y) {
  if (!layers_exist() || effects_on != 1) return;
  const Spot s = spot(x, y);
  // One cell up and left, so that the 192-pixel picture covers three by three cells around the
  // target.
  Particle p = particle_at(s.kx - 64, s.ky - 64);
  fade(p, 255, 15, BLEND_ALPHA);
  picture(p, IMAGE_ICE);
  p.draw = draw_image192;
  front(p);
}

void fx_slash_streaks(int x, int y, int dx, int dy, uint32_t colour) {
  if (!layers_exist() || effects_on != 1) return;
  const Spot s = spot(x, y);
  // Three parallel lines, shifted by one pixel to either side across the direction, make one
  // thicker stroke.
  const int offsets[3][2] = {{-dy, dx}, {0, 0}, {dy, -dx}};
  for (const auto& o : offsets) {
    Particle p = particle_at(s.zx() + o[0], s.zy() + o[1]);
    // Gives the streak its direction rather than real movement: at 1/1024 pixel per step it shifts
    // by far less than a pixel in its life. param[1] is 1920 * 1024 to make up for so small a
    // velocity.
    p.vx = -dx;
    p.vy = -dy;
    fade(p, 255, 5, BLEND_ALPHA);
    p.param[0] = static_cast<int32_t>(colour);
    p.param[1] = 0x1e0000;  // lines running 1920 pixels along (dx, dy)
    p.draw = particle_draw_streak;
    front(p);
  }
}

// A message to the dungeon task, not a particle, so it does not depend on the layers or on
// effects_on.
void fx_red_flash() { task_send(nullptr, dungeon_task, SCREEN_RED_FLASH, nullptr, 0); }

void fx_show_gain(int32_t gain) { task_send(nullptr, dungeon_task, STATUS_SHOW_GAIN, &gain, sizeof gain); }

void fx_star_burst(int x, int y) {
  if (!layers_exist()) return;
  const Spot s = spot(x, y);
  const int n = r(20, 30);
  for (int i = 0; i < n; ++i) {
    const int jx = r(-16, 16);
    const int jy = r(-16, 16);
    Particle p = particle_at(s.mx() + jx, s.my() + jy);
    p.vx = r(-1000, 1000);
    p.vy = r(-1000, 1000);
    // Motes live 50 to 64 steps, so they come to rest near the end of their life and may creep
    // back slightly.
    braking(p);
    fade(p, r(150, 190), 3, BLEND_ADD);
    const int star = r(0, 1);
    picture(p, star ? IMAGE_MOTE : IMAGE_MOTE_STAR);
    front(p);
  }
}

// Takes screen pixels, not a cell. The star lasts one frame and the motes stay behind, so a moving
// star needs a call each frame.
void fx_star_trail(int px, int py) {
  one_frame_picture(px, py, IMAGE_STAR, BLEND_ADD);
  trail_motes(px, py, WHITE);
}

void fx_image_once(int px, int py, int image) { one_frame_picture(px, py, image, BLEND_NONE); }

// Leaves only the motes; the thrown object's own picture is not drawn here.
void fx_throw_trail(int px, int py, uint32_t tint_rgb) {
  trail_motes(px, py, static_cast<int32_t>(tint_rgb));
}
