/*
 * Draws objects in flight by posting fresh particles to the front layer each frame. A sprite
 * task's work block holds one pointer to its action's FlightState; the frame function follows it,
 * turns cell and progress into a screen Place with place_of, and hands that to the post helpers
 * for the picture, the fire or the sparkles. The fire types also have an init that writes their
 * fire kind into the flight, where fire_frame reads it back. Trail counts scale with frame_step,
 * so a trail keeps its density when a frame covers several steps.
 */
#include "screen/flight_sprites.h"

#include "core/random.h"
#include "core/task_types.h"
#include "data/picture_ids.h"
#include "dungeon/units.h"
#include "files/settings.h"
#include "platform/kit.h"
#include "screen/dungeon_view.h"
#include "screen/particles.h"

namespace {

// Visuals draw from the cosmetic generator only.
int cr(int a, int b) { return cosmetic_random_between(a, b); }

constexpr int32_t WHITE = 0xffffff;
constexpr int FIRE_SMALL = 11, FIRE_MIDDLE = 12, FIRE_LARGE = 13, FIRE_DARK = 15;

// The work block holds a pointer to the flight, not the flight itself, hence the double
// indirection. Frame functions get it as const; set_kind is the one place here that writes through
// it.
const FlightState* flight_of(Task* task) { return *static_cast<FlightState* const*>(task->work); }

// Where the object's 64-pixel cell has its top-left on the screen now, and the particle anchor.
struct Place {
  int x, y;          // picture position
  int slide_y;       // camera slide, for the ice head
  int cell_x, cell_y;
};

// Cell distance from the player, plus the pixels travelled inside the cell, minus the camera
// slide. An object two cells right of the player with launch_dx 1 and progress 20 lies 2 * 64 + 20
// = 148 pixels right of VIEW_PLAYER_X before the slide. Without a player unit, distances count
// from cell (0, 0).
Place place_of(const FlightState* f) {
  int sx, sy;
  view_camera_slide(&sx, &sy);
  const int px = player_unit ? player_unit->x : 0;
  const int py = player_unit ? player_unit->y : 0;
  Place at;
  at.x = (f->x - px) * VIEW_CELL + f->launch_dx * f->progress - sx + VIEW_PLAYER_X;
  at.y = (f->y - py) * VIEW_CELL + f->launch_dy * f->progress - sy + VIEW_PLAYER_Y;
  at.slide_y = sy;
  at.cell_x = px;
  at.cell_y = py;
  return at;
}

// The anchor is the player's cell at posting time, because x and y were worked out relative to it.
// Fields not set here start at zero.
Particle particle_at(const Place& at, int x, int y) {
  Particle p{};
  p.cell_x = at.cell_x;
  p.cell_y = at.cell_y;
  p.x = x;
  p.y = y;
  p.floor_y = PARTICLE_NO_FLOOR;
  return p;
}

void post(const Particle& p, int code = PARTICLE_ADD) { particle_post(particle_front_task, p, code); }

// The object's own picture, drawn exactly once and never dropped by a full layer.
void post_picture(const Place& at, int image) {
  Particle p = particle_at(at, at.x, at.y);
  p.alpha = 255;
  // The lifetime follows frame_step so that the picture lasts one frame whatever the step; the
  // next frame posts it again at the new place.
  p.life = frame_step + 1;
  p.life_step = 1;
  p.blend = BLEND_ALPHA;
  p.param[0] = image;
  p.param[1] = WHITE;
  p.draw = particle_draw_image64;
  post(p, PARTICLE_ADD_ALWAYS);
}

ParticleDraw fire_draw(int kind) { return kind == FIRE_DARK ? particle_draw_darkfire : particle_draw_fire; }

void post_fire_head(const Place& at, int kind) {
  Particle p = particle_at(at, at.x + 16, at.y + 16);
  p.alpha = 100;
  p.life = 255;
  // Losing 100 a step, the head is gone by the third step (155, 55, below zero), which leaves a
  // short smear behind the moving object.
  p.life_step = 100;
  p.blend = BLEND_ADD;
  p.param[0] = kind;
  p.draw = fire_draw(kind);
  post(p);
}

// Motes start ahead along the flight, are braked by the opposite pull and drift upward.
void post_fire_motes(const Place& at, const FlightState* f, int kind, int count) {
  for (int i = 0; i < count; i++) {
    Particle p = particle_at(at, at.x + 16, at.y + 16);
    p.vx = cr(-1000, 1000);
    // The push of 1500 against a pull of 70 is used up after about 21 steps (1500 / 70); a mote
    // that lives longer then drifts back along the flight.
    p.vx += 1500 * f->dx;
    p.vy = cr(-2000, 0);
    p.vy += 1500 * f->dy;
    p.ax = cr(-20, 20);
    p.ax -= 70 * f->dx;
    p.ay = -cr(0, 60);
    p.ay -= 70 * f->dy;
    p.alpha = 50;
    p.alpha_step = 1;
    p.life = cr(100, 255);
    p.life_step = 5;
    p.blend = BLEND_ALPHA;
    p.param[0] = kind;
    p.draw = fire_draw(kind);
    post(p);
  }
}

// Sparkles around the cell's centre; `rise` lifts each by up to that many pixels.
void post_sparkles(const Place& at, int count, int rise) {
  for (int i = 0; i < count; i++) {
    const int ox = cr(-16, 16);
    const int oy = cr(-16, 16);
    Particle p = particle_at(at, at.x + 16 + ox, at.y + 16 + oy);
    // With a rise of 0 no random number is drawn and the sparkles stay within 16 pixels of their
    // middle position.
    if (rise > 0) p.y -= cr(0, rise);
    p.alpha = 50;
    p.alpha_step = 1;
    p.life = cr(100, 255);
    p.life_step = 10;
    p.blend = BLEND_ADD;
    p.param[0] = cr(0, 1) != 0 ? IMAGE_MOTE : IMAGE_MOTE_STAR;
    p.param[1] = WHITE;
    p.draw = particle_draw_image;
    post(p);
  }
}

// ---- the task types -----------------------------------------------------------------------------

// The four fire sprites share their frame; the flight's picture doubles as the fire kind.
int fire_frame(Task* task) {
  const FlightState* f = flight_of(task);
  const Place at = place_of(f);
  post_fire_head(at, f->picture);
  post_fire_motes(at, f, f->picture, 2 * frame_step);
  return 0;
}

// Writes into the action's own FlightState through the stored pointer, so whatever picture the
// action had set is replaced by the fire kind.
int set_kind(Task* task, int kind) {
  (*static_cast<FlightState**>(task->work))->picture = kind;
  return 0;
}
int fire1_init(Task* task) { return set_kind(task, FIRE_SMALL); }
int fire2_init(Task* task) { return set_kind(task, FIRE_MIDDLE); }
int fire3_init(Task* task) { return set_kind(task, FIRE_LARGE); }
int darkfire_init(Task* task) { return set_kind(task, FIRE_DARK); }

// The meteor's head stands high above its cell; the sparkles fill the column it falls through.
int icemeteo_frame(Task* task) {
  const FlightState* f = flight_of(task);
  const Place at = place_of(f);
  const int py = player_unit ? player_unit->y : 0;
  // The height leaves out VIEW_PLAYER_Y and goes one cell further up, so the head is drawn
  // VIEW_PLAYER_Y plus one cell above at.y, while x stays in the object's column.
  Particle p = particle_at(at, at.x + 16, (f->y - py - 1) * VIEW_CELL + f->launch_dy * f->progress - at.slide_y);
  p.alpha = 255;
  p.life = frame_step + 1;
  p.life_step = 1;
  p.blend = BLEND_ALPHA;
  p.param[0] = IMAGE_ICE_HEAD;
  p.param[1] = WHITE;
  p.draw = particle_draw_image;
  post(p);
  post_sparkles(at, 10 * frame_step, 288);
  return 0;
}

int item_frame(Task* task) {
  const FlightState* f = flight_of(task);
  post_picture(place_of(f), f->picture);
  return 0;
}

int firearrow_frame(Task* task) {
  const FlightState* f = flight_of(task);
  const Place at = place_of(f);
  post_picture(at, f->picture);
  // The kind is a constant here because picture holds the arrow's image index and cannot double as
  // the fire kind.
  post_fire_head(at, FIRE_MIDDLE);
  post_fire_motes(at, f, FIRE_MIDDLE, 2 * frame_step);
  return 0;
}

int magicarrow_frame(Task* task) {
  const FlightState* f = flight_of(task);
  const Place at = place_of(f);
  post_picture(at, f->picture);
  post_sparkles(at, 5 * frame_step, 0);
  return 0;
}

int spell_frame(Task* task) {
  post_sparkles(place_of(flight_of(task)), 5 * frame_step, 0);
  return 0;
}

}  // namespace

Task* flight_sprite_start(Task* action, const TaskType* type, FlightState* flight) {
  // Passes the address and size of the pointer variable, so the work block receives the pointer
  // that flight_of reads. The FlightState must therefore stay at the same address while the sprite
  // runs.
  return task_create(action, type, TASK_RUNNING, &flight, sizeof flight);
}

// The three fire types and the dark fire differ only in their init, which picks the kind;
// fire_frame serves them all. The types below without an init leave the flight's picture as the
// action set it.
const TaskType tas_scr_flyobject_fire1 = {12, fire1_init, fire_frame, nullptr, nullptr, "tas_scr_flyobject_fire1"};
const TaskType tas_scr_flyobject_fire2 = {12, fire2_init, fire_frame, nullptr, nullptr, "tas_scr_flyobject_fire2"};
const TaskType tas_scr_flyobject_fire3 = {12, fire3_init, fire_frame, nullptr, nullptr, "tas_scr_flyobject_fire3"};
const TaskType tas_scr_flyobject_darkfire = {12, darkfire_init, fire_frame, nullptr, nullptr,
                                             "tas_scr_flyobject_darkfire"};
const TaskType tas_scr_flyobject_icemeteo = {12, nullptr, icemeteo_frame, nullptr, nullptr,
                                             "tas_scr_flyobject_icemeteo"};
const TaskType tas_scr_flyobject_item = {12, nullptr, item_frame, nullptr, nullptr, "tas_scr_flyobject_item"};
const TaskType tas_scr_firearrow_item = {12, nullptr, firearrow_frame, nullptr, nullptr, "tas_scr_firearrow_item"};
const TaskType tas_scr_magicarrow_item = {12, nullptr, magicarrow_frame, nullptr, nullptr, "tas_scr_magicarrow_item"};
const TaskType tas_scr_flyobject_spell = {12, nullptr, spell_frame, nullptr, nullptr, "tas_scr_flyobject_spell"};
