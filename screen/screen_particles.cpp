#include "screen/screen_particles.h"

#include <cstdlib>

#include "core/memory.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/picture_ids.h"
#include "files/settings.h"
#include "platform/kit.h"
#include "screen/particles.h"
#include "screen/startup.h"

Task* title_particles = nullptr;
// Initially white falling lights, one per call at most.
TitleAmbience title_ambience = {1, {255, 255, 255}, {255, 255, 255}, 0, 0, 0, 1};

namespace {

constexpr int WHITE = 0xFFFFFF;

// The three colours each palette mode moves between.
constexpr int AMBIENCE_COLOURS[2][3][3] = {
    {{255, 255, 255}, {255, 128, 128}, {255, 255, 128}},  // mode 0: rising lights
    {{255, 255, 255}, {128, 128, 255}, {128, 255, 255}},  // mode 1: falling lights
};
constexpr int AMBIENCE_TARGET_STEPS = 128;  // colour steps per target; one step every 5 calls
constexpr int DENSITY_PERIOD = 100;

struct EventLayer {
  PtrList* particles;  // heap copies, in posting (drawing) order
};

PtrList* particles_of(Task* layer) { return static_cast<EventLayer*>(layer->work)->particles; }

int picture(int index) { return index >= 0 && index < IMAGE_COUNT ? image_handles[index] : 0; }

void tint(int rgb) { fx_set_bright((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// ---- draw functions: the particle's point is plain screen pixels -----------------------------

void draw_picture(Particle* p) {
  tint(p->param[1]);
  DrawImage(p->x / 1024, p->y / 1024, picture(p->param[0]), 1);
  fx_set_bright(255, 255, 255);
}

// The shop's picture band: a goods picture leaving the screen stays inside it.
void draw_picture_clipped(Particle* p) {
  SetClipArea(0, 20, 640, 320);
  draw_picture(p);
  SetClipArea(0, 0, 640, 480);
}

void draw_light(Particle* p) {
  tint(p->param[1]);
  DrawImageRotatedAround(p->x / 1024, p->y / 1024, 64, 64, p->param[3] * 0.001, p->param[4] * 0.001,
                         picture(p->param[0]), 1, 0);
  p->param[4] += p->param[2];
  fx_set_bright(255, 255, 255);
  // A light that has left the screen in its direction of travel is done.
  const int y = p->y / 1024;
  if ((p->vy > 0 && y > 500) || (p->vy < 0 && y < -40)) p->life = 0;
}

// ---- the layer task ------------------------------------------------------------------------

int layer_init(Task* task) {
  EventLayer* layer = static_cast<EventLayer*>(mem_alloc_zeroed(1, sizeof(EventLayer)));
  layer->particles = plist_new();
  std::free(task->work);
  task->work = layer;
  return 0;
}

int layer_end(Task* task) {
  EventLayer* layer = static_cast<EventLayer*>(task->work);
  if (layer != nullptr && layer->particles != nullptr) {
    plist_destroy(layer->particles, std::free);
    layer->particles = nullptr;
  }
  if (title_particles == task) title_particles = nullptr;
  return 0;
}

// Moves, fades and draws every particle once over the whole screen, then frees those whose
// life ran out; particles posted meanwhile wait for the next frame.
int screen_particle_update(Task* task) {
  PtrList* list = particles_of(task);
  const int n = list->count;
  const int step = frame_step;
  for (int i = 0; i < n; ++i) {
    Particle* p = static_cast<Particle*>(list->items[i]);
    particle_advance(p, step);
    if (p->life >= 1 && p->draw != nullptr) p->draw(p);
  }
  fx_set_blend(BLEND_NONE, 0);
  particle_list_drop_spent(list, n);
  return 0;
}

void choose_target(int mode) {
  TitleAmbience& a = title_ambience;
  a.countdown = AMBIENCE_TARGET_STEPS;
  const int pick = cosmetic_random_between(0, 2);
  for (int c = 0; c < 3; ++c) a.target[c] = AMBIENCE_COLOURS[mode][pick][c];
}

void post_light(Task* layer, int mode) {
  const TitleAmbience& a = title_ambience;
  auto r = cosmetic_random_between;
  Particle p = {};
  if (mode == 1) {
    p.x = r(-480, 640);
    p.y = -64;
    p.vx = r(-1500, 1500) + 1500;
    p.vy = r(1000, 2000);
    p.ay = r(0, 20);
  } else {
    p.x = r(0, 1000);
    p.y = 520;
    p.vx = r(-1500, 1500) - 1500;
    p.vy = r(-2000, -1000);
    p.ay = -r(0, 20);
  }
  p.ax = 0;
  p.alpha = r(0, 255);
  p.alpha_step = 0;
  p.life = 1000;
  p.life_step = 1;
  p.floor_y = PARTICLE_NO_FLOOR;
  p.blend = BLEND_ADD;
  p.param[0] = IMAGE_LIGHT;
  p.param[1] = (a.colour[0] << 16) | (a.colour[1] << 8) | a.colour[2];
  p.param[2] = r(-100, 100);
  p.param[3] = r(50, 400);
  p.param[4] = r(0, 5000);
  p.draw = draw_light;
  particle_post(layer, p, PARTICLE_ADD);
}

void post_slide(Task* layer, int picture_index, int direction, int y, ParticleDraw draw) {
  Particle p = {};
  p.x = 40;
  p.y = y;
  // Pictures leave to the right twice as fast as to the left.
  p.vx = direction >= 0 ? direction * 20480 : direction * 10240;
  p.alpha = 255;
  p.alpha_step = 20;
  p.life = 255;
  p.life_step = 20;
  p.floor_y = PARTICLE_NO_FLOOR;
  p.blend = BLEND_ADD;
  p.param[0] = IMAGE_JOB_PICTURES + picture_index;
  p.param[1] = WHITE;
  p.draw = draw;
  particle_post(layer, p, PARTICLE_ADD);
}

}  // namespace

const TaskType tas_scr_event_particle = {12, layer_init, screen_particle_update, layer_end,
                                         particle_message, "tas_scr_event_particle"};

void title_ambience_reset() { title_ambience = {1, {255, 255, 255}, {255, 255, 255}, 0, 0, 0, 1}; }

void spawn_title_ambience(Task* layer, int mode) {
  TitleAmbience& a = title_ambience;
  if (mode != a.last_mode) {
    a.last_mode = mode;
    for (int c = 0; c < 3; ++c) a.colour[c] = 255;
    choose_target(mode);
  } else if (a.countdown <= 0) {
    choose_target(mode);
  }
  if (a.calls % 5 == 0) {
    a.countdown -= 1;
    for (int c = 0; c < 3; ++c) a.colour[c] += (a.target[c] > a.colour[c]) - (a.target[c] < a.colour[c]);
  }
  a.calls += 1;
  a.density_calls += 1;
  if (a.density_calls > DENSITY_PERIOD) {
    a.density_calls = 0;
    // The one draw from the game generator in the visual code: these screens run before any
    // run starts, so the draw only moves where the next run's recorded seed comes from.
    const int change = random_between(-1, 1);
    a.density += change;
    if (a.density < 1) a.density = 1;
    if (a.density > 3) a.density = 3;
  }
  for (int posted = 0; posted < cosmetic_random_between(0, a.density); ++posted) post_light(layer, mode);
}

void spawn_job_slide(Task* layer, int picture_index, int direction) {
  post_slide(layer, picture_index, direction, 115, draw_picture);
}

void spawn_shop_slide(Task* layer, int picture_index, int direction) {
  post_slide(layer, picture_index, direction, 95, draw_picture_clipped);
}

void clear_particles(Task* layer) {
  if (layer == nullptr || layer->work == nullptr) return;
  PtrList* list = particles_of(layer);
  for (int i = 0; i < list->count; ++i) std::free(list->items[i]);
  list->count = 0;
}

PtrList* event_particle_list(Task* layer) { return particles_of(layer); }
