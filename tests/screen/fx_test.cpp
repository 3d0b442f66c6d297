// Effect emitters: they post only while both dungeon layers exist (three pixel-point ones
// excepted), never touch the game generator, honour the effects switch, stack damage numbers
// on one cell, draw the digits of damage and chain numbers where they belong, cut the lost
// piece of a bar to the right place, and post 40 to 60 fountain crosses.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "core/frame.h"
#include "core/random.h"
#include "core/task.h"
#include "core/task_types.h"
#include "dungeon/units.h"
#include "files/settings.h"
#include "platform/compositor.h"
#include "platform/kit.h"
#include "platform/kit_test_support.h"
#include "screen/fx.h"
#include "screen/particles.h"
#include "screen/startup.h"

namespace {

// Every emitter once, on the cell right of the player.
const std::vector<std::function<void(Unit*, Unit*)>>& all_emitters() {
  // Positions in this list carry meaning. PostOnlyWhileBothLayersExist skips index 13, the slide
  // dust, and treats the end of the list as the emitters that take a screen point. A new cell
  // emitter put before the slide dust shifts that index, and one put after the star trail lands in
  // the wrong group.
  static const std::vector<std::function<void(Unit*, Unit*)>> emitters = {
      [](Unit*, Unit*) { fx_curse_rise(31, 30); },
      [](Unit*, Unit*) { fx_heal_sparkle(31, 30, 2); },
      [](Unit*, Unit*) { fx_sparkle_fountain(31, 30); },
      [](Unit*, Unit*) { fx_status_burst(31, 30, 152); },
      [](Unit*, Unit*) { fx_stat_streaks(31, 30, 38); },
      [](Unit*, Unit*) { fx_damage_number(31, 30, 12); },
      [](Unit*, Unit*) { fx_level_up(31, 30); },
      [](Unit*, Unit*) { fx_chain_number(31, 30, 3, 1); },
      [](Unit*, Unit*) { fx_hit_spray(31, 30, 1, 0); },
      [](Unit*, Unit*) { fx_mp_spray(31, 30, 0, 1); },
      [](Unit*, Unit*) { fx_thunder_bolt(30, 30, 1, 0, 35, 30); },
      [](Unit*, Unit*) { fx_shatter(31, 30); },
      [](Unit* player, Unit*) { fx_unit_fade(player); },
      [](Unit*, Unit*) { fx_slide_dust(31, 30, 8, 1, 0); },
      [](Unit*, Unit*) { fx_spark_burst(31, 30, 0xffffff); },
      [](Unit*, Unit*) { fx_spark_burst_dark(31, 30, 0xffffff); },
      [](Unit*, Unit*) { fx_barrier_flash(31, 30, 0xffff20); },
      [](Unit*, Unit*) { fx_spin_circle(31, 30, 0xffffff); },
      [](Unit*, Unit*) { fx_magic_circles(31, 30, 0xffffff); },
      [](Unit*, Unit*) { fx_shrink_rings(31, 30); },
      [](Unit*, Unit*) { fx_blast_fire(31, 30); },
      [](Unit*, Unit*) { fx_blast_dark(31, 30); },
      [](Unit*, Unit*) { fx_blast_bomb(31, 30); },
      [](Unit*, Unit*) { fx_read_scroll(31, 30); },
      [](Unit*, Unit*) { fx_use_item(31, 30); },
      [](Unit*, Unit*) { fx_stat_aura(31, 30, 18); },
      [](Unit* player, Unit* monster) { fx_bar_loss(player, monster, 5, false); },
      [](Unit*, Unit*) { fx_rising_sparks(31, 30); },
      [](Unit*, Unit*) { fx_converge_sparks(31, 30); },
      [](Unit*, Unit*) { fx_ice_flash(31, 30); },
      [](Unit*, Unit*) { fx_slash_streaks(31, 30, 1, 0, 0xffffff); },
      [](Unit*, Unit*) { fx_star_burst(31, 30); },
      [](Unit*, Unit*) { fx_fire_hit_1(31, 30); },
      [](Unit*, Unit*) { fx_fire_hit_2(31, 30); },
      [](Unit*, Unit*) { fx_fire_hit_3(31, 30); },
      [](Unit*, Unit*) { fx_dark_fire_hit(31, 30); },
      [](Unit*, Unit*) { fx_fire_sparks(31, 30, 12, 0); },
      [](Unit*, Unit*) { fx_fire_sparks(31, 30, 15, 1); },
      [](Unit*, Unit*) { fx_star_trail(350, 200); },
      [](Unit*, Unit*) { fx_image_once(350, 200, 1990); },
      [](Unit*, Unit*) { fx_throw_trail(350, 200, 0xff0000); },
  };
  return emitters;
}
constexpr size_t PIXEL_POINT_EMITTERS = 3;  // the last three

// SetUp creates no layer tasks, so a test can watch the emitters with none, one or both. Tests
// that need both call make_layers first. The kit base is set up before the task system and torn
// down after it.
class Emitters : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    task_system_init();
    player = Unit{};
    player.kind = UNIT_PLAYER;
    player.x = 30;
    player.y = 30;
    player.dir[0] = {0, 1};
    player.abilities[175] = 1;  // light: the view clip is the whole screen
    player_unit = &player;
    monster = Unit{};
    monster.kind = UNIT_MONSTER;
    monster.x = 31;
    monster.y = 30;
    monster.hp = monster.max_hp = 40;
    frame_step = 1;
    effects_on = 1;
    // Damage numbers stack according to this counter, so each test starts it at a known value.
    fps_frame_counter = 0;
    fx_reset();
  }
  void TearDown() override {
    // Layers go before the task system that holds them is freed; a test may have ended before
    // making either one.
    if (back) task_kill(back);
    if (front) task_kill(front);
    task_system_free();
    KitTest::TearDown();
    // The digits test fills part of this table with its own images. Without the reset, those
    // handles would still stand there for the next test in the same process.
    for (int i = 0; i < IMAGE_COUNT; ++i) image_handles[i] = 0;
    player_unit = nullptr;
    frame_step = 1;
    effects_on = 1;
  }
  // Overwrites both pointers without killing what they held, so layers that already exist must go
  // through clear_layers.
  void make_layers() {
    back = task_create(nullptr, &tas_scr_particle_b, TASK_RUNNING, nullptr, 0);
    front = task_create(nullptr, &tas_scr_particle_f, TASK_RUNNING, nullptr, 0);
  }
  // Counts the particles now in the layers, a missing layer as 0. A before and after difference
  // measures an emitter only if no frame runs in between.
  int posted() const {
    return (back ? particle_layer_list(back)->count : 0) + (front ? particle_layer_list(front)->count : 0);
  }
  // Index 0 is the oldest particle still in the front layer. The index is unchecked, so a test
  // must know that enough were posted.
  Particle* front_particle(int i) { return static_cast<Particle*>(particle_layer_list(front)->items[i]); }
  // Needs both layers to exist. Particle pointers taken earlier must not be used afterwards.
  // fx_reset is not called here, so what the emitters remember between calls stays.
  void clear_layers() {
    task_kill(back);
    task_kill(front);
    make_layers();
  }

  Unit player, monster;
  Task* back = nullptr;
  Task* front = nullptr;
};

TEST_F(Emitters, PostOnlyWhileBothLayersExist) {
  // No layers: nothing to post to, nothing breaks.
  for (const auto& emit : all_emitters()) emit(&player, &monster);
  // Only the front layer: all but the pixel-point emitters return at once.
  front = task_create(nullptr, &tas_scr_particle_f, TASK_RUNNING, nullptr, 0);
  const auto& emitters = all_emitters();
  for (size_t i = 0; i < emitters.size(); ++i) {
    int before = posted();
    emitters[i](&player, &monster);
    // With 41 emitters and three pixel-point ones, indices 0 to 37 must add nothing and 38 to 40
    // must add something. Adding on the left avoids subtracting from an unsigned size.
    if (i + PIXEL_POINT_EMITTERS < emitters.size())
      EXPECT_EQ(posted(), before) << "emitter " << i;
    else
      EXPECT_GT(posted(), before) << "emitter " << i;
  }
  // Both layers: every emitter posts.
  back = task_create(nullptr, &tas_scr_particle_b, TASK_RUNNING, nullptr, 0);
  for (size_t i = 0; i < emitters.size(); ++i) {
    if (i == 13) continue;  // the slide dust posts 0 to 2 sparks
    int before = posted();
    emitters[i](&player, &monster);
    EXPECT_GT(posted(), before) << "emitter " << i;
  }
}

TEST_F(Emitters, NeverDrawFromTheGameGenerator) {
  make_layers();
  SeedRandom(99);
  int index_before = 0;
  const uint32_t* words = random_state_words(&index_before);
  // A copy, because the pointer may lead to the live state, which would then be compared with
  // itself.
  std::vector<uint32_t> before(words, words + 624);
  for (int round = 0; round < 3; ++round) {
    for (const auto& emit : all_emitters()) emit(&player, &monster);
    // The draw functions throw sparks and motes of their own.
    for (int frame = 0; frame < 20; ++frame) task_run_frame();
  }
  int index_after = 0;
  words = random_state_words(&index_after);
  // In a generator of this form one draw moves the index, while the words change only when the
  // table is refilled. Comparing both also catches a run of draws that brings the index back to
  // where it was.
  EXPECT_EQ(index_after, index_before);
  EXPECT_TRUE(std::vector<uint32_t>(words, words + 624) == before);
}

TEST_F(Emitters, EffectsOffDropsOnlyTheFadesFlashesAndStreaks) {
  make_layers();
  effects_on = 0;
  int before = posted();
  fx_unit_fade(&player);
  fx_bar_loss(&player, &monster, 5, false);
  fx_ice_flash(31, 30);
  fx_slash_streaks(31, 30, 1, 0, 0xffffff);
  EXPECT_EQ(posted(), before);
  fx_spark_burst(31, 30, 0xffffff);
  fx_damage_number(31, 30, 7);
  // One particle is the damage number, so the spark burst has to bring at least 50.
  EXPECT_GE(posted(), before + 51);
}

TEST_F(Emitters, FireHitsAreOneBigAnimationAndSparksThirtyMotesWithTenToFifteenStreaks) {
  make_layers();
  fx_fire_hit_3(31, 30);
  ASSERT_EQ(posted(), 1);
  const Particle* hit = front_particle(0);
  EXPECT_EQ(hit->param[0], 2185);
  EXPECT_EQ(hit->life, 32);
  // The cell is one right of the player's, so x is 64 + 288 - 4 = 348 pixels, stored as 348 * 1024
  // = 356352.
  EXPECT_EQ(hit->x, (64 + 288 - 4) * 1024) << "over the cell's corner, 4 pixels up and left";
  EXPECT_EQ(hit->y, (208 - 4) * 1024);
  // The number of streaks is random, so one round would not show its range. The 30 flames are told
  // apart by their draw function, leaving 10 to 15 others in a total of 40 to 45.
  for (int round = 0; round < 10; ++round) {
    clear_layers();
    fx_fire_sparks(31, 30, 13, 0);
    const PtrList* motes = particle_layer_list(front);
    int flames = 0;
    for (int i = 0; i < motes->count; ++i) {
      const Particle* p = static_cast<const Particle*>(motes->items[i]);
      if (p->draw == particle_draw_fire) {
        EXPECT_EQ(p->param[0], 13);
        ++flames;
      }
    }
    EXPECT_EQ(flames, 30);
    EXPECT_GE(posted(), 40);
    EXPECT_LE(posted(), 45);
  }
}

TEST_F(Emitters, DamageNumbersOnOneCellStackSixteenPixelsApart) {
  make_layers();
  // K.y of the cell (31, 30) is 208; a fresh number starts 48 below it.
  fps_frame_counter = 100;
  fx_damage_number(31, 30, 5);
  EXPECT_EQ(front_particle(0)->y >> 10, 208 + 48);
  EXPECT_EQ(front_particle(0)->x >> 10, 288 + 64);
  // The counter is advanced by hand beside the frames, staying inside the sixteen-frame window.
  // The first number has moved by then, so the second is compared with its present place, not with
  // the starting height.
  for (int i = 0; i < 6; ++i) {
    task_run_frame();
    ++fps_frame_counter;
  }
  fx_damage_number(31, 30, 9);
  EXPECT_EQ((front_particle(1)->y >> 10) - (front_particle(0)->y >> 10), 16);
  task_run_frame();
  EXPECT_EQ((front_particle(1)->y >> 10) - (front_particle(0)->y >> 10), 16);  // rising together
  // Another cell, or sixteen frames later: a fresh start.
  fx_damage_number(32, 30, 1);
  EXPECT_EQ(front_particle(2)->y >> 10, 208 + 48);
  // No frame runs here, so the earlier number still stands at 256. Stacking would put the new one
  // at 272; getting 256 shows that the counter decides.
  fps_frame_counter += 16;
  fx_damage_number(32, 30, 1);
  EXPECT_EQ(front_particle(3)->y >> 10, 208 + 48);
}

// Solid 16 x 16 pictures whose colour tells their index.
uint32_t colour_of_image(int index) { return 0x400000u | static_cast<uint32_t>(index); }

TEST_F(Emitters, NumbersDrawTheirDigitsRightAligned) {
  for (int i = 1864; i < 1888 + 48; ++i) {
    std::vector<uint32_t> pixels(16 * 16, colour_of_image(i));
    image_handles[i] = comp_image_create(16, 16, pixels.data(), 16, 0x123456);
  }
  make_layers();
  struct Case {
    const char* what;
    std::function<void()> emit;
    std::vector<std::pair<int, int>> pictures;  // (x offset from the particle, image)
  };
  // Positive damage uses image 1874 plus the digit, negative 1864 plus the digit, and 0x0fffffff
  // gives four fixed pictures instead of digits. Chain colours are sets of 12 from 1888: for 12 in
  // colour 2 the base is 1888 + 24 = 1912, so the digits are 1913 and 1914, followed by base + 10
  // and + 11. Rows of one, two, three and four pictures start at 24, 16, 8 and 0.
  const Case cases[] = {
      {"damage 5", [] { fx_damage_number(31, 30, 5); }, {{24, 1879}}},
      {"damage 123", [] { fx_damage_number(31, 30, 123); }, {{40, 1877}, {24, 1876}, {8, 1875}}},
      {"damage -40", [] { fx_damage_number(31, 30, -40); }, {{32, 1864}, {16, 1868}}},
      {"miss", [] { fx_damage_number(31, 30, 0x0fffffff); }, {{0, 1884}, {16, 1885}, {32, 1886}, {48, 1887}}},
      {"chain 7", [] { fx_chain_number(31, 30, 7, 0); }, {{40, 1899}, {24, 1898}, {8, 1895}}},
      {"chain 12 green", [] { fx_chain_number(31, 30, 12, 2); },
       {{48, 1923}, {32, 1922}, {16, 1914}, {0, 1913}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_layers();
    // Moves past the stacking window, since the previous case's number on this cell went away with
    // its layer.
    fps_frame_counter += 100;
    c.emit();
    // Otherwise pixels drawn by the previous case could satisfy this one.
    comp_clear();
    task_run_frame();
    int x = 0, y = 0;
    // The position is read after the frame, and sampling 8 pixels into each 16-pixel picture
    // tolerates a small movement.
    particle_screen_point(front_particle(0), &x, &y);
    for (const auto& [dx, image] : c.pictures)
      EXPECT_EQ(pixel_at(x + dx + 8, y + 8), colour_of_image(image)) << image;
  }
}

TEST_F(Emitters, BarLossCutsTheLostPieceOfTheRightBar) {
  make_layers();
  player.hp = 100;
  player.shield = 20;
  player.mp = 500;
  monster.hp = 40;
  monster.max_hp = 80;
  monster.mp = 0;
  monster.max_mp = 0;
  struct Case {
    const char* what;
    const Unit* attacker;
    const Unit* target;
    int amount;
    bool mp;
    bool posts;
    int image, x1, x2, y;
  };
  // The player's bar starts at 270 with two points per pixel: HP plus shield is 120, so it ends at
  // 330, and losing 30 leaves 90, or 315. For MP, 490 left gives 515, while the old end is held at
  // 470. The monster's bar starts at 13 and is 50 wide: 40 of 80 ends at 38, and 20 of 80 at 25
  // after rounding down. A loss larger than what is there goes to the bar's start.
  const Case cases[] = {
      {"player's HP with shield", &monster, &player, 30, false, true, 1846, 270 + 45, 270 + 60, 9},
      {"more than was left", &monster, &player, 200, false, true, 1846, 270, 330, 9},
      {"player's MP capped at the bar's end", &monster, &player, 10, true, true, 1847, 515, 470, 27},
      {"monster's HP on the popup", &player, &monster, 20, false, true, 1846, 25, 38, 114},
      {"more than the monster had", &player, &monster, 100, false, true, 1846, 13, 38, 114},
      {"monster without MP", &player, &monster, 5, true, false, 0, 0, 0, 0},
      {"the player takes no part", &monster, &monster, 5, false, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_layers();
    fx_bar_loss(c.attacker, c.target, c.amount, c.mp);
    // Stops the test on a wrong count, since the checks below read particle 0.
    ASSERT_EQ(posted(), c.posts ? 1 : 0);
    if (!c.posts) continue;
    const Particle* p = front_particle(0);
    EXPECT_EQ(p->param[0], c.image);
    EXPECT_EQ(p->param[1], c.x1);
    EXPECT_EQ(p->param[2], c.x2);
    EXPECT_EQ(p->param[3], c.y);
    EXPECT_EQ(p->alpha, 150);
    EXPECT_EQ(p->life, 150);
    EXPECT_EQ(p->blend, BLEND_ALPHA);
  }
}

TEST_F(Emitters, SparkleFountainPostsFortyToSixtyCrosses) {
  make_layers();
  int fewest = 1000, most = 0;
  for (int i = 0; i < 300; ++i) {
    clear_layers();
    fx_sparkle_fountain(31, 30);
    fewest = std::min(fewest, posted());
    most = std::max(most, posted());
  }
  EXPECT_GE(fewest, 40);
  EXPECT_LE(most, 60);
  // A constant 40 would pass both bounds above; this requires the count to vary.
  EXPECT_GT(most, 40);
}

}  // namespace
