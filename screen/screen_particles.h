// Particles in plain screen pixels for the screens outside the dungeon, where there is no map
// and no camera: the layer task tas_scr_event_particle (one per screen: the title keeps its own
// in title_particles), the drifting lights behind the course and job selection, the pictures
// that slide away when the player pages through jobs or goods, and emptying a layer at once.
// Everything here only draws, and draws from the cosmetic generator, except the density of the
// lights (see spawn_title_ambience).
#pragma once

#include <cstdint>

struct PtrList;
struct Task;

extern Task* title_particles;  // the title's layer while the title lives

// The drifting lights' program-wide state: the palette mode last used, the current and target
// colours, and how many lights a call may post.
struct TitleAmbience {
  int32_t last_mode;       // 1 falling lights (course page), 0 rising lights (job page)
  int32_t colour[3];       // current red, green, blue
  int32_t target[3];
  int32_t countdown;       // colour steps left before a new target
  int32_t calls;
  int32_t density_calls;
  int32_t density;         // 1..3
};
extern TitleAmbience title_ambience;
void title_ambience_reset();  // the state a fresh program starts with

// One call per frame from the course and job selection screens: moves the light colour toward
// its target, now and then changes the density (by one draw from the game generator: these
// screens run before any run is started), and posts 0 to density new lights.
void spawn_title_ambience(Task* layer, int mode);

// The job selection's picture (a cell of the job pictures) leaving the screen: to the right at
// 20 pixels per frame step for a direction >= 0, to the left at 10.
void spawn_job_slide(Task* layer, int picture, int direction);
// The same for the shop's goods picture, drawn only inside the shop's picture band.
void spawn_shop_slide(Task* layer, int picture, int direction);

// Removes and frees every particle of the layer at once.
void clear_particles(Task* layer);
// The particles a layer holds, in drawing order.
PtrList* event_particle_list(Task* layer);
