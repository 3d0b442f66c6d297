/*
 * Keeps the particles of the two dungeon layers and draws them once a frame. A record posted with
 * particle_post arrives in particle_message, which has particle_list_add put a heap copy at the
 * end of the layer's list. particle_update then has particle_advance move each particle and set
 * its blend mode, calls its draw function, and lets particle_list_drop_spent free the ones that
 * ran out. The draw functions therefore inherit the blend from particle_advance, and those that
 * change the brightness set it back to full. The init functions must run first, since the list
 * lives in the task's work block.
 */
#include "screen/particles.h"

#include <cstdlib>
#include <cstring>

#include "core/memory.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/picture_ids.h"
#include "dungeon/units.h"
#include "files/settings.h"
#include "platform/kit.h"
#include "screen/dungeon_view.h"
#include "screen/startup.h"

Task* particle_back_task = nullptr;
Task* particle_front_task = nullptr;

namespace {

constexpr int DARKFIRE_BRIGHTNESS = 200;

// The work block of a particle layer.
struct ParticleLayer {
  PtrList* particles;  // heap copies, in posting (drawing) order
};

// Valid between the layer's init and its end; the work block is not checked for null here.
PtrList* particles_of(Task* task) { return static_cast<ParticleLayer*>(task->work)->particles; }

// Fire colours between fixed points of the ramp; no channel ever falls from one entry to the
// next.
struct FirePoint {
  int life;
  FireColour colour;
};
constexpr FirePoint FIRE_POINTS[] = {
    {15, {0, 0, 0}},        {16, {1, 0, 0}},         {64, {34, 0, 0}},
    {96, {84, 2, 0}},       {128, {152, 26, 0}},     {160, {240, 140, 9}},
    {176, {255, 247, 29}},  {192, {255, 255, 113}},  {213, {255, 255, 255}},
};

struct FirePalette {
  FireColour colours[256];
};

// Mixes each channel linearly between the two points around a life value. Life 112 lies halfway
// between 96 and 128, so red is 84 + 68 * 16 / 32 = 118, green 2 + 24 * 16 / 32 = 14 and blue 0.
constexpr FirePalette make_fire_palette() {
  FirePalette p{};
  constexpr int n = sizeof FIRE_POINTS / sizeof FIRE_POINTS[0];
  for (int life = 0; life < 256; ++life) {
    if (life <= FIRE_POINTS[0].life) {
      p.colours[life] = FIRE_POINTS[0].colour;
      continue;
    }
    if (life >= FIRE_POINTS[n - 1].life) {
      p.colours[life] = FIRE_POINTS[n - 1].colour;
      continue;
    }
    // The two clamps above leave a life strictly inside the ramp, so the search stops before k + 1
    // passes the last point. A life equal to a point, such as 64, ends its segment and gets that
    // point's exact colour.
    int k = 0;
    while (FIRE_POINTS[k + 1].life < life) ++k;
    const FirePoint& a = FIRE_POINTS[k];
    const FirePoint& b = FIRE_POINTS[k + 1];
    const int span = b.life - a.life, at = life - a.life;
    auto mix = [&](int from, int to) { return static_cast<uint8_t>(from + (to - from) * at / span); };
    p.colours[life] = {mix(a.colour.r, b.colour.r), mix(a.colour.g, b.colour.g),
                       mix(a.colour.b, b.colour.b)};
  }
  return p;
}

constexpr FirePalette FIRE = make_fire_palette();

// The screen position of a particle's anchor cell under the camera slide.
void anchor_origin(const Particle* p, int* bx, int* by) {
  // Cells count from the player's cell: a particle anchored two cells to the right starts at 2 *
  // VIEW_CELL plus the slide. Without a player, cell 0, 0 takes that place.
  int ox, oy;
  view_camera_slide(&ox, &oy);
  int px = player_unit != nullptr ? player_unit->x : 0;
  int py = player_unit != nullptr ? player_unit->y : 0;
  *bx = (p->cell_x - px) * VIEW_CELL + ox;
  *by = (p->cell_y - py) * VIEW_CELL + oy;
}

void tint(int rgb) { fx_set_bright((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
void full_brightness() { fx_set_bright(255, 255, 255); }

// An index outside the picture table yields handle 0 instead of a read past the array.
int picture(int index) { return index >= 0 && index < IMAGE_COUNT ? image_handles[index] : 0; }

// ---- the layer tasks ----------------------------------------------------------------------------

int layer_init(Task* task, Task** global) {
  ParticleLayer* layer = static_cast<ParticleLayer*>(mem_alloc_zeroed(1, sizeof(ParticleLayer)));
  layer->particles = plist_new();
  // The block the task came with is replaced by the layer, so it has to be freed before the
  // pointer is overwritten.
  std::free(task->work);
  task->work = layer;
  *global = task;
  return 0;
}

int layer_end(Task* task, Task** global) {
  ParticleLayer* layer = static_cast<ParticleLayer*>(task->work);
  if (layer != nullptr && layer->particles != nullptr) {
    plist_destroy(layer->particles, std::free);
    layer->particles = nullptr;
  }
  // Cleared if it still names this task, so a layer that has registered itself since then stays
  // reachable.
  if (*global == task) *global = nullptr;
  return 0;
}

int back_init(Task* task) { return layer_init(task, &particle_back_task); }
int front_init(Task* task) { return layer_init(task, &particle_front_task); }
int back_end(Task* task) { return layer_end(task, &particle_back_task); }
int front_end(Task* task) { return layer_end(task, &particle_front_task); }

// Moves, fades and draws every particle once, then frees those whose life ran out. Particles
// posted while drawing (emitters may post from a draw function) wait for the next frame.
int particle_update(Task* task) {
  PtrList* list = particles_of(task);
  int ox, oy;
  view_camera_slide(&ox, &oy);
  view_clip_map(ox, oy);
  // The count is taken before the loop because a draw function may append to this same list; the
  // same n tells particle_list_drop_spent which entries have been advanced.
  const int n = list->count;
  const int step = frame_step;
  for (int i = 0; i < n; ++i) {
    Particle* p = static_cast<Particle*>(list->items[i]);
    particle_advance(p, step);
    // A particle whose life runs out in this step is not drawn again, and stays in the list until
    // the sweep below.
    if (p->life >= 1 && p->draw != nullptr) p->draw(p);
  }
  view_clip_full();
  // Each particle_advance left its own blend mode set; without this reset the last one would carry
  // over into whatever is drawn next.
  fx_set_blend(BLEND_NONE, 0);
  particle_list_drop_spent(list, n);
  return 0;
}

}  // namespace

const FireColour (&fire_palette)[256] = FIRE.colours;

const TaskType tas_scr_particle_b = {6, back_init, particle_update, back_end, particle_message,
                                     "tas_scr_particle_b"};
const TaskType tas_scr_particle_f = {12, front_init, particle_update, front_end, particle_message,
                                     "tas_scr_particle_f"};

void particle_list_add(PtrList* list, const Particle& particle, bool always) {
  // With exactly 2048 particles held, one more is still taken; at 2049 a plain add is dropped.
  if (!always && list->count > PARTICLE_LAYER_LIMIT) return;
  Particle* copy = static_cast<Particle*>(mem_alloc(sizeof(Particle)));
  *copy = particle;
  // Emitters give the position in whole pixels but velocity and acceleration already in 1/1024
  // pixel, so the position alone is scaled. Calling this on an already scaled record would scale
  // it twice.
  copy->x *= 1024;
  copy->y *= 1024;
  plist_append(list, copy);
}

int particle_message(TaskMsg* msg) {
  if (msg->code != PARTICLE_ADD && msg->code != PARTICLE_ADD_ALWAYS) return 0;
  if (msg->data == nullptr) return 0;
  Particle particle;
  std::memcpy(&particle, msg->data, sizeof particle);
  particle_list_add(particles_of(msg->target), particle, msg->code == PARTICLE_ADD_ALWAYS);
  return 0;
}

PtrList* particle_layer_list(Task* layer) { return particles_of(layer); }

// The position moves with the old velocity before the acceleration changes it: vx 1024 with step 2
// moves two pixels. The blend is set here, after the fade, so the draw call must follow before the
// next particle is advanced.
void particle_advance(Particle* p, int step) {
  p->x += p->vx * step;
  p->y += p->vy * step;
  if ((p->y >> 10) >= p->floor_y) {
    // A lossless bounce off the floor line.
    p->y = p->floor_y * 1024;
    // With floor_y 10, a fall to y 10300 is put back to 10240 and vy 3000 becomes -3000. Without
    // putting it back, a slow particle could still be below the line next time and flip again.
    p->vy = -p->vy;
  }
  p->vx += p->ax * step;
  p->vy += p->ay * step;
  p->alpha -= p->alpha_step * step;
  fx_set_blend(p->blend, p->alpha);
  p->life -= p->life_step * step;
}

// Closes the gaps in place and keeps the drawing order. With four entries, three of them updated
// and the second spent, entries one, three and four remain.
void particle_list_drop_spent(PtrList* list, int updated) {
  // Later arrivals stay untouched.
  int kept = 0;
  for (int i = 0; i < list->count; ++i) {
    Particle* p = static_cast<Particle*>(list->items[i]);
    // The index test keeps an entry that has not been advanced yet, even if it was posted with a
    // life below 1.
    if (i < updated && p->life < 1) {
      std::free(p);
      continue;
    }
    list->items[kept++] = p;
  }
  list->count = kept;
}

void particle_post(Task* layer, const Particle& particle, int code) {
  if (layer == nullptr) return;
  task_send(nullptr, layer, code, &particle, static_cast<int>(sizeof particle));
}

// The shift rounds down, so y -1 is pixel -1; a division would give 0 and make pixel 0 twice as
// wide.
void particle_screen_point(const Particle* particle, int* sx, int* sy) {
  int bx, by;
  anchor_origin(particle, &bx, &by);
  *sx = bx + (particle->x >> 10);
  *sy = by + (particle->y >> 10);
}

// ---- the standard draw functions ----------------------------------------------------------------

void particle_draw_image(Particle* p) {
  int sx, sy;
  particle_screen_point(p, &sx, &sy);
  tint(p->param[1]);
  DrawImage(sx, sy, picture(p->param[0]), 1);
  full_brightness();
}

void particle_draw_image64(Particle* p) {
  int sx, sy;
  particle_screen_point(p, &sx, &sy);
  tint(p->param[1]);
  DrawImageStretched(sx, sy, sx + 64, sy + 64, picture(p->param[0]), 1);
  full_brightness();
}

void particle_draw_fire(Particle* p) {
  int sx, sy;
  particle_screen_point(p, &sx, &sy);
  // Life may start above 255, so it is clamped to the palette; such a flame stays white until it
  // drops into the ramp.
  int life = p->life < 0 ? 0 : p->life > 255 ? 255 : p->life;
  const FireColour& c = fire_palette[life];
  fx_set_bright(c.r, c.g, c.b);
  // Sizes 11 and 13 are 24 and 48 pixels wide around the same centre, 16 pixels right of and below
  // the point. Another value draws nothing.
  switch (p->param[0]) {
    case 11: DrawImageStretched(sx + 4, sy + 4, sx + 28, sy + 28, picture(IMAGE_FLAME), 1); break;
    case 12: DrawImage(sx, sy, picture(IMAGE_FLAME), 1); break;
    case 13: DrawImageStretched(sx - 8, sy - 8, sx + 40, sy + 40, picture(IMAGE_FLAME), 1); break;
    default: break;
  }
  full_brightness();
}

void particle_draw_darkfire(Particle* p) {
  int sx, sy;
  particle_screen_point(p, &sx, &sy);
  fx_set_bright(DARKFIRE_BRIGHTNESS, DARKFIRE_BRIGHTNESS, DARKFIRE_BRIGHTNESS);
  DrawImage(sx, sy, picture(IMAGE_DARK_FLAME), 1);
  full_brightness();
}

void particle_draw_streak(Particle* p) {
  int bx, by;
  anchor_origin(p, &bx, &by);
  // 64 bits keep the product of steps and velocity from overflowing. With x 10240, vx 2048 and 3
  // steps back, the head is at pixel 10 and the tail at (10240 - 6144) / 1024 = 4.
  const int64_t back = p->param[1];
  int tail_x = static_cast<int>((p->x - back * p->vx) / 1024);
  int tail_y = static_cast<int>((p->y - back * p->vy) / 1024);
  DrawLineSegment(bx + (p->x >> 10), by + (p->y >> 10), bx + tail_x, by + tail_y,
                  static_cast<uint32_t>(p->param[0]));
}

void particle_draw_cross(Particle* p) {
  int sx, sy;
  particle_screen_point(p, &sx, &sy);
  const int h = p->param[1];
  const uint32_t colour = static_cast<uint32_t>(p->param[0]);
  DrawLineSegment(sx - h, sy, sx + h, sy, colour);
  DrawLineSegment(sx, sy - h, sx, sy + h, colour);
}
