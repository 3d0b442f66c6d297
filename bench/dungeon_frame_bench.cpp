// The dungeon's own drawing: one fixed frame of a generated floor in the pseudo-3D view (walls,
// floor, the player, monsters, items, a trap, the stairs and a fire pillar) with a few hundred
// still particles over it in both layers, drawn again and again. Reports milliseconds a frame.
#include <benchmark/benchmark.h>

#include <cstring>

#include "core/random.h"
#include "core/task.h"
#include "core/task_types.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/run_values.h"
#include "dungeon/shop.h"
#include "dungeon/units.h"
#include "files/rules.h"
#include "files/settings.h"
#include "platform/compositor.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "screen/particles.h"
#include "screen/startup.h"
#include "tests/sample_floor.h"

namespace {

// A generated floor with the player near the upper left corner of its first room and company.
void build_floor() {
  const Room& r = rooms[sample_floor_with_player(20261216)];
  const int px = player_unit->x, py = player_unit->y;
  sample_place_monster(10, r.x1, r.y1 + 3);
  sample_place_monster(40, px + 2, py);
  sample_place_monster(70, px - 1, py + 1);
  sample_place_item(0, px + 1, py - 1);
  sample_place_item(124, px - 2, py);
  sample_place_item(ITEM_STAIRS, px + 3, py + 3);
  fire_pillar_add(px + 1, py + 2);
}

// Particles that neither move, fade nor age: flames on the back layer, sparks on the front.
void post_still_particles() {
  for (int i = 0; i < 300; i++) {
    Particle p{};
    p.cell_x = player_unit->x;
    p.cell_y = player_unit->y;
    p.x = (i * 37) % 400 - 200;
    p.y = (i * 53) % 300 - 150;
    p.alpha = 200;
    p.life = 200;
    p.floor_y = PARTICLE_NO_FLOOR;
    p.blend = i % 2 ? BLEND_ADD : BLEND_ALPHA;
    p.param[0] = 11 + i % 3;
    p.draw = particle_draw_fire;
    particle_post(i % 3 ? particle_back_task : particle_front_task, p);
  }
}

void BM_DungeonFrame3D(benchmark::State& state) {
  sample_headless_kit();
  load_graphics();
  cosmetic_seed(1);
  task_system_init();
  comp_reset_state();
  effects_on = 1;
  dungeon_3d = 1;
  build_floor();
  task_create(nullptr, &tas_scr_base_chara_obj, TASK_RUNNING, nullptr, 0);
  task_create(nullptr, &tas_scr_particle_b, TASK_RUNNING, nullptr, 0);
  task_create(nullptr, &tas_scr_particle_f, TASK_RUNNING, nullptr, 0);
  task_run_frame();  // the layers start
  post_still_particles();
  for (auto _ : state) {
    comp_reset_state();
    comp_clear();
    task_run_frame();
    benchmark::DoNotOptimize(kit_frame_buffer()[0]);
  }
  task_system_free();
  particle_back_task = particle_front_task = nullptr;
  floor_object_lists_destroy();
  unit_lists_destroy();
  KitShutdown();
}
BENCHMARK(BM_DungeonFrame3D)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
