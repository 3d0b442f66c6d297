// Particles: the small moving, fading pictures, lines and numbers of almost every visual effect.
// A particle carries its own motion (velocity and acceleration in 1/1024 pixel per frame step),
// fade, life and draw function. Emitters fill a record and post a copy to one of the two
// dungeon layers: tas_scr_particle_b (between the characters and the status bar) or
// tas_scr_particle_f (over the status bar, under the windows). Each layer moves, fades, draws
// and finally frees its particles every frame, inside the view clip.
#pragma once

#include <cstdint>

struct Task;
struct TaskMsg;
struct PtrList;

struct Particle;
using ParticleDraw = void (*)(Particle* particle);

struct Particle {
  int32_t cell_x, cell_y;   // anchor cell; emitters put the player's cell here
  int32_t x, y;             // offset from the anchor cell's screen position (1/1024 px once posted)
  int32_t vx, vy;           // 1/1024 pixel per frame step
  int32_t ax, ay;           // 1/1024 pixel per frame step per frame step
  int32_t alpha;            // blend parameter (clamped by the kit)
  int32_t alpha_step;       // taken from alpha per frame step
  int32_t life;             // removed when it falls below 1
  int32_t life_step;        // taken from life per frame step
  int32_t floor_y;          // bounce line in pixels of y; 100000 for none
  int32_t blend;            // BLEND_NONE, BLEND_ALPHA, BLEND_ADD or BLEND_SUBTRACT
  int32_t param[6];         // for the draw function: picture, colour, size ...
  ParticleDraw draw;
};

constexpr int PARTICLE_NO_FLOOR = 100000;
constexpr int PARTICLE_LAYER_LIMIT = 2048;  // PARTICLE_ADD is refused above this many

// Messages of the particle layers; data: a Particle.
enum {
  PARTICLE_ADD = 104,         // dropped while the layer holds more than PARTICLE_LAYER_LIMIT
  PARTICLE_ADD_ALWAYS = 105,  // for the few particles that must never be dropped
};

extern Task* particle_back_task;   // the dungeon layers while they exist
extern Task* particle_front_task;

// Posts a copy of the particle to a layer (no sender); nothing happens when the layer is null.
void particle_post(Task* layer, const Particle& particle, int code = PARTICLE_ADD);

// The message handling every particle layer shares: adds a heap copy of the posted particle,
// its position turned into 1/1024 pixels, at the end of the list.
void particle_list_add(PtrList* list, const Particle& particle, bool always);
int particle_message(TaskMsg* msg);
// The particles a layer holds, in drawing order.
PtrList* particle_layer_list(Task* layer);

// Where a particle stands on the screen now: its offset from the anchor cell's position
// under the camera slide, in whole pixels.
void particle_screen_point(const Particle* particle, int* sx, int* sy);

// Colours of fire by remaining life: black, dark red, red, orange, yellow, white.
struct FireColour {
  uint8_t r, g, b;
};
extern const FireColour (&fire_palette)[256];

// The standard draw functions.
void particle_draw_image(Particle* particle);    // picture param[0] tinted by param[1] (0xRRGGBB)
void particle_draw_image64(Particle* particle);  // the same stretched to 64 x 64
void particle_draw_fire(Particle* particle);     // a flame coloured by its life; param[0] 11..13 its size
void particle_draw_darkfire(Particle* particle);
void particle_draw_streak(Particle* particle);   // a line param[1] frame steps back along its velocity
void particle_draw_cross(Particle* particle);    // a cross of half length param[1]
