// The sprites of objects in flight: how many particles each kind posts per frame at each frame
// step, where the object's picture lands, which fire each fire sprite is, and that a full layer
// drops the trails but never the picture of a thrown item or arrow.
#include <gtest/gtest.h>

#include "actions/action.h"
#include "core/task.h"
#include "core/task_types.h"
#include "dungeon/units.h"
#include "files/settings.h"
#include "platform/kit.h"
#include "screen/flight_sprites.h"
#include "screen/particles.h"
#include "../platform/kit_test_support.h"

namespace {

class FlightSprites : public ::testing::Test {
 protected:
  void SetUp() override {
    select_headless_without_drawing();
    ASSERT_EQ(KitStartup(), 0);
    task_system_init();
    player = Unit{};
    player.kind = UNIT_PLAYER;
    player.x = 30;
    player.y = 30;
    player_unit = &player;
    front = task_create(nullptr, &tas_scr_particle_f, TASK_RUNNING, nullptr, 0);
    flight = FlightState{32, 29, 1, 0, 1, 0, 16, 1700};
    frame_step = 1;
  }
  void TearDown() override {
    task_kill(front);
    task_system_free();
    KitShutdown();
    player_unit = nullptr;
    frame_step = 1;
  }
  // One frame of a new sprite of the type over the flight; the particles it posted.
  int posted_by(const TaskType* type) {
    const int before = particle_layer_list(front)->count;
    Task* sprite = flight_sprite_start(nullptr, type, &flight);
    type->frame(sprite);
    task_kill(sprite);
    return particle_layer_list(front)->count - before;
  }
  Particle* particle(int i) { return static_cast<Particle*>(particle_layer_list(front)->items[i]); }

  Unit player;
  Task* front = nullptr;
  FlightState flight;
};

TEST_F(FlightSprites, EachKindPostsItsPictureAndTrailPerFrameStep) {
  struct Case {
    const TaskType* type;
    int step;
    int posted;
  };
  const Case cases[] = {
      {&tas_scr_flyobject_fire1, 1, 1 + 2},      {&tas_scr_flyobject_fire1, 2, 1 + 4},
      {&tas_scr_flyobject_darkfire, 4, 1 + 8},   {&tas_scr_flyobject_icemeteo, 1, 1 + 10},
      {&tas_scr_flyobject_icemeteo, 2, 1 + 20},  {&tas_scr_flyobject_item, 4, 1},
      {&tas_scr_firearrow_item, 2, 1 + 1 + 4},   {&tas_scr_magicarrow_item, 1, 1 + 5},
      {&tas_scr_flyobject_spell, 2, 10},
  };
  for (const Case& c : cases) {
    frame_step = c.step;
    EXPECT_EQ(posted_by(c.type), c.posted) << c.type->name << " at step " << c.step;
  }
}

TEST_F(FlightSprites, FireSpritesChooseTheirFireInTheFlight) {
  struct Case {
    const TaskType* type;
    int kind;
    ParticleDraw draw;
  };
  const Case cases[] = {
      {&tas_scr_flyobject_fire1, 11, particle_draw_fire},
      {&tas_scr_flyobject_fire2, 12, particle_draw_fire},
      {&tas_scr_flyobject_fire3, 13, particle_draw_fire},
      {&tas_scr_flyobject_darkfire, 15, particle_draw_darkfire},
  };
  for (const Case& c : cases) {
    const int first = particle_layer_list(front)->count;
    posted_by(c.type);
    EXPECT_EQ(flight.picture, c.kind) << c.type->name;
    const Particle* head = particle(first);
    EXPECT_EQ(head->param[0], c.kind) << c.type->name;
    EXPECT_EQ(head->draw, c.draw) << c.type->name;
    EXPECT_EQ(head->blend, BLEND_ADD);
    // The motes start ahead of the flight (dx 1): at least 500 of 1/1024 pixel per step forward.
    EXPECT_GE(particle(first + 1)->vx, 500) << c.type->name;
  }
}

TEST_F(FlightSprites, ThePictureCoversTheObjectsCellAndIsDrawnOnce) {
  frame_step = 2;
  posted_by(&tas_scr_flyobject_item);
  const Particle* p = particle(0);
  // Two cells right of and one above the player's, 16 pixels into the cell along the flight.
  EXPECT_EQ(p->x, (2 * 64 + 16 + 288) * 1024);
  EXPECT_EQ(p->y, (-64 + 208) * 1024);
  EXPECT_EQ(p->cell_x, 30);
  EXPECT_EQ(p->cell_y, 30);
  EXPECT_EQ(p->param[0], 1700);
  EXPECT_EQ(p->draw, particle_draw_image64);
  EXPECT_EQ(p->life, frame_step + 1);
  EXPECT_EQ(p->life_step, 1);
}

TEST_F(FlightSprites, AFullLayerDropsTrailsButNeverThePicture) {
  Particle filler{};
  filler.life = 255;
  filler.floor_y = PARTICLE_NO_FLOOR;
  while (particle_layer_list(front)->count <= PARTICLE_LAYER_LIMIT) particle_post(front, filler);
  EXPECT_EQ(posted_by(&tas_scr_flyobject_fire2), 0);
  EXPECT_EQ(posted_by(&tas_scr_flyobject_item), 1);
  EXPECT_EQ(posted_by(&tas_scr_firearrow_item), 1) << "the arrow, without its fire";
  EXPECT_EQ(posted_by(&tas_scr_magicarrow_item), 1);
}

}  // namespace
