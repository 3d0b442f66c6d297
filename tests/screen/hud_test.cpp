// The head-up display's tasks drawn alone on a black screen with the generated art: where the
// gain and its sign go, which dots the minimap shows, the whole-floor map's direction guides,
// the popup's copied values and lifetime, the overlays without effects, the LED's blinking and
// the replay indicator.
#include "screen/hud.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "core/task.h"
#include "core/task_types.h"
#include "data/item_table.h"
#include "data/monster_table.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/run_values.h"
#include "dungeon/units.h"
#include "files/replay.h"
#include "files/settings.h"
#include "platform/compositor.h"
#include "tools/game_folder_kit.h"

namespace {

using Frame = std::vector<uint32_t>;

// Returns a copy, because pictures_over() draws into the same kit buffer and would otherwise
// change a frame that is still to be compared.
Frame frame_copy() { return Frame(kit_frame_buffer(), kit_frame_buffer() + 640 * 480); }

// The w x h pixels at (x, y) of a frame.
Frame block(const Frame& frame, int x, int y, int w, int h) {
  // Copied row by row into a list of its own, so two blocks compare with == wherever they were
  // cut. Nothing is clipped: the rectangle has to lie inside the 640 x 480 frame.
  Frame out;
  for (int r = y; r < y + h; ++r)
    for (int c = x; c < x + w; ++c) out.push_back(frame[r * 640 + c]);
  return out;
}

// Looks at the low 24 bits alone, so the top byte of a pixel does not count. An empty list passes
// as black.
bool black(const Frame& pixels) {
  for (uint32_t p : pixels)
    if ((p & 0xFFFFFF) != 0) return false;
  return true;
}

// The pictures drawn with their key colour over the given frame (black when empty).
Frame pictures_over(const Frame& under, std::initializer_list<std::array<int, 3>> pictures) {
  // Draws on the real compositor and so wipes the current frame: take what the tasks drew with
  // frame_copy() first. The pictures go down in list order, later ones on top.
  comp_reset_state();
  comp_clear();
  // Copies under.size() pixels over the frame, so a frame that is not empty has to be a whole one,
  // not a block.
  if (!under.empty()) std::memcpy(comp_frame(), under.data(), under.size() * sizeof(uint32_t));
  for (const auto& [image, x, y] : pictures) DrawImage(x, y, image_handles[image], 1);
  return frame_copy();
}

// Builds a small world by hand: nothing seen, one room, and a player at (22, 21) with 100 of 100
// HP. A test starts the tasks it wants with start(), sends them messages, and draw() runs one
// scheduler frame and returns the picture. Expected pictures come from pictures_over(), so both
// sides pass through the same compositor and image handles.
class Hud : public GameFolderKitTest {
 protected:
  void SetUp() override {
    GameFolderKitTest::SetUp();
    task_system_init();
    clear_floor_map();
    // -1 marks an unseen cell; the tests set single cells to 0 or 1 to have them drawn.
    std::fill(std::begin(map_seen), std::end(map_seen), -1);
    rooms[0] = Room{ROOM_NORMAL, 20, 20, 25, 23, 0, 0, ""};
    for (int i = 1; i < ROOM_COUNT; ++i) rooms[i].kind = ROOM_NONE;
    unit_lists_create();
    floor_object_lists_create();
    // The data is static and outlives the fixture object, so what an earlier test left in it has
    // to be cleared here.
    std::memset(&player_data_, 0, sizeof player_data_);
    player_ = Unit{};
    player_.kind = UNIT_PLAYER;
    player_.player = &player_data_;
    player_.x = 22;
    player_.y = 21;
    player_.hp = player_.max_hp = 100;
    player_unit = &player_;
    // The player goes in first, as entry 0; the dot test relies on this when it cuts the list back
    // to one unit.
    unit_list_add(&player_);
    effects_on = 1;
    frame_step = 1;
    replay_state = REPLAY_NONE;
    // The LED's timing is global state. Without this reset the blinking test would start in
    // whatever phase an earlier test left.
    led_next_toggle_frame = 0;
    led_toggle = 0;
  }
  void TearDown() override {
    task_system_free();
    // The units and objects are the test's own; only the lists go.
    unit_list->count = 0;
    floor_objects->count = 0;
    unit_lists_destroy();
    floor_object_lists_destroy();
    player_unit = nullptr;
    effects_on = 1;
    frame_step = 1;
    replay_state = REPLAY_NONE;
    GameFolderKitTest::TearDown();
  }

  Task* start(const TaskType* type) { return task_create(nullptr, type, TASK_RUNNING, nullptr, 0); }

  // One scheduler frame on a black screen.
  Frame draw() {
    comp_reset_state();
    comp_clear();
    task_run_frame();
    return frame_copy();
  }

 public:
  // Public, as is object(), because the dot test's lambdas reach them through a plain Hud&, which
  // protected access would not allow. Takes the next of eight slots without checking, so a test
  // can place at most eight monsters before it sets monster_count_ back. The slot is cleared first
  // because it may hold a monster of an earlier case. The unit list keeps a pointer into the
  // fixture.
  Unit* monster(int x, int y, int colour) {
    Unit& m = monsters_[monster_count_];
    monster_data_[monster_count_].row = &monster_table[10];
    ++monster_count_;
    m = Unit{};
    m.kind = UNIT_MONSTER;
    m.monster = &monster_data_[monster_count_ - 1];
    m.x = x;
    m.y = y;
    m.colour = colour;
    m.anim_row = monster_table[10].picture;
    unit_list_add(&m);
    return &m;
  }

  // Works like monster(), with eight slots shared by items and traps. A trap gets a null item, so
  // its kind argument has no effect on the object itself.
  FloorObject* object(int x, int y, int kind, bool trap, uint8_t noticed) {
    FloorObject& o = objects_[object_count_];
    ItemData& d = items_[object_count_++];
    o = FloorObject{};
    d = ItemData{};
    o.class_ = trap ? OBJECT_TRAP : OBJECT_ITEM;
    o.x = x;
    o.y = y;
    o.noticed = noticed;
    d.kind_row = &item_table[kind];
    o.item = trap ? nullptr : &d;
    plist_append(floor_objects, &o);
    return &o;
  }

  static inline PlayerData player_data_;
  Unit player_;
  Unit monsters_[8];
  MonsterData monster_data_[8] = {};
  int monster_count_ = 0;
  FloorObject objects_[8];
  ItemData items_[8];
  int object_count_ = 0;
};

// Top-left pixel of a cell on the minimap.
int mx(int x) { return 8 * x; }
// Map row 5 lands on the top line of the screen, and row 21 at 8 * 21 - 40 = 128.
int my(int y) { return 8 * y - 40; }

}  // namespace

// The expected frame is the status display without a gain plus the gain's own pictures, so a
// leftover of the previous gain would show up as a difference too.
TEST_F(Hud, GainShowsItsSignLeftOfItsFirstDigitAndGoesAfter500FrameSteps) {
  struct Case {
    int32_t gain;
    int sign_image, sign_x;
    std::vector<std::array<int, 2>> digits;  // digit, x
  };
  // Digits stand 16 pixels apart and end at x 582, with the sign 16 to the left of the first. For
  // -25 that is 5 at 582, 2 at 566 and the sign at 550; eight digits begin at 582 - 7 * 16 = 470
  // and push the sign to 454. Zero takes the same sign picture as a positive gain.
  const Case cases[] = {
      {-25, 1947, 550, {{2, 566}, {5, 582}}},
      {0, 1946, 566, {{0, 582}}},
      {1040, 1946, 518, {{1, 534}, {0, 550}, {4, 566}, {0, 582}}},
      {-99999999, 1947, 454, {{9, 470}, {9, 486}, {9, 502}, {9, 518}, {9, 534}, {9, 550}, {9, 566}, {9, 582}}},
  };
  Task* status = start(&tas_scr_status);
  // Taken before any gain is sent; the end of the display is later recognised by the frame being
  // equal to this one again.
  const Frame without = draw();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gain);
    task_send(nullptr, status, STATUS_SHOW_GAIN, &c.gain, sizeof c.gain);
    const Frame shown = draw();
    Frame expected = pictures_over(without, {{c.sign_image, c.sign_x, 44}, {1936, 600, 44}, {1937, 616, 44}});
    for (const auto& [digit, x] : c.digits) expected = pictures_over(expected, {{1888 + digit, x, 44}});
    EXPECT_EQ(shown, expected);
  }
  // 500 frame steps at step 4: the frame that spends the last 4 still shows it.
  frame_step = 4;
  const int32_t gain = 7;
  task_send(nullptr, status, STATUS_SHOW_GAIN, &gain, sizeof gain);
  for (int i = 0; i < 125; ++i) ASSERT_NE(draw(), without) << "frame " << i;
  EXPECT_EQ(draw(), without);
  // Sent anew because the count has just run out: this way it is the hide message that removes the
  // gain.
  task_send(nullptr, status, STATUS_SHOW_GAIN, &gain, sizeof gain);
  task_send(nullptr, status, STATUS_HIDE_GAIN, nullptr, 0);
  EXPECT_EQ(draw(), without);
}

TEST_F(Hud, OverlayIsTranslucentOnlyWithEffects) {
  // One cell of each seen value, side by side, so a single 16 x 8 block covers both: value 0 is
  // drawn with picture 40, value 1 with 41.
  map_seen[20 * MAP_W + 30] = 0;
  map_seen[20 * MAP_W + 31] = 1;
  start(&tas_scr_bigmap);
  const Frame opaque = pictures_over({}, {{40, mx(30), my(20)}, {41, mx(31), my(20)}});
  effects_on = 0;
  EXPECT_EQ(draw(), opaque);
  effects_on = 1;
  const Frame translucent = draw();
  // Different from the opaque chips and yet not black: the two checks together tell translucent
  // from missing.
  EXPECT_NE(block(translucent, mx(30), my(20), 16, 8), block(opaque, mx(30), my(20), 16, 8));
  EXPECT_FALSE(black(block(translucent, mx(30), my(20), 16, 8)));
  // Unseen cells draw nothing.
  EXPECT_TRUE(black(block(translucent, 0, 0, 640, my(20))));
}

TEST_F(Hud, WholeFloorMapGuidesAsFarAsTheFloorIsSeen) {
  // Far from room 0. The dots task is not started, so the player's own cell shows the bare floor
  // chip.
  const int px = 40, py = 30;
  player_.x = px;
  player_.y = py;
  // Seen: the player's cell, three cells to the right, one below, one up-left, one up-right;
  // and a cell two to the left behind an unseen one.
  for (auto [x, y] : {std::array{px, py}, {px + 1, py}, {px + 2, py}, {px + 3, py}, {px, py + 1},
                      {px - 1, py - 1}, {px + 1, py - 1}, {px - 2, py}})
    map_seen[y * MAP_W + x] = 0;
  Task* bigmap = start(&tas_scr_bigmap);
  task_send(nullptr, bigmap, BIGMAP_FULL, nullptr, 0);
  const Frame full = draw();
  struct Cell {
    int x, y, guide;  // -1: the floor chip alone
  };
  // A guide runs from the player in a straight line and ends before the first unseen cell. To the
  // right it covers px + 1 to px + 3. To the left px - 1 is unseen, so the seen cell at px - 2
  // gets none. Each direction has its own picture, laid over floor chip 44.
  const Cell cells[] = {
      {px, py, -1},          {px + 1, py, 55},      {px + 2, py, 55}, {px + 3, py, 55},
      {px, py + 1, 56},      {px - 1, py - 1, 53},  {px + 1, py - 1, 54},
      {px - 2, py, -1},  // not reached: the cell between is unseen
  };
  for (const Cell& c : cells) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    Frame expected = pictures_over({}, {{44, mx(c.x), my(c.y)}});
    if (c.guide >= 0) expected = pictures_over(expected, {{c.guide, mx(c.x), my(c.y)}});
    EXPECT_EQ(block(full, mx(c.x), my(c.y), 8, 8), block(expected, mx(c.x), my(c.y), 8, 8));
  }
  // Back in the overlay the same cell has chip 40 and no guide. Effects are off so that the opaque
  // chip can be compared exactly.
  task_send(nullptr, bigmap, BIGMAP_OVERLAY, nullptr, 0);
  effects_on = 0;
  const Frame overlay = draw();
  EXPECT_EQ(block(overlay, mx(px + 1), my(py), 8, 8),
            block(pictures_over({}, {{40, mx(px + 1), my(py)}}), mx(px + 1), my(py), 8, 8));
}

TEST_F(Hud, DotsShowWhatThePlayerKnowsOrSenses) {
  // The player stands in room 0 (20..25 x 20..23); units are seen up to one cell around it.
  struct Case {
    const char* what;
    int x, y;
    std::function<void(Hud&, int x, int y)> place;
    int sight;     // ability given to the player, 0 none
    int expected;  // dot image, -1 nothing
  };
  // A monster's dot is picture 48 plus its colour, so colour 2 gives 50. The room ends at (25,
  // 23): a monster at (26, 24) is still seen, one at x 27 is not. The defeated monster is tried
  // with monster sight given, which must not bring its dot back, and the invisible ones stand
  // inside the room, where distance cannot be what hides them.
  const std::vector<Case> cases = {
      {"noticed item", 21, 20, [](Hud& t, int x, int y) { t.object(x, y, 0, false, 1); }, 0, 42},
      {"unnoticed item", 21, 20, [](Hud& t, int x, int y) { t.object(x, y, 0, false, 0); }, 0, -1},
      {"item sight", 21, 20, [](Hud& t, int x, int y) { t.object(x, y, 0, false, 0); }, 101, 42},
      {"stairs", 24, 22, [](Hud& t, int x, int y) { t.object(x, y, 212, false, 1); }, 0, 43},
      {"stairs, the other kind", 24, 22, [](Hud& t, int x, int y) { t.object(x, y, 211, false, 1); }, 0, 43},
      {"magic circle", 24, 22, [](Hud& t, int x, int y) { t.object(x, y, 213, false, 1); }, 0, 46},
      {"noticed trap", 23, 23, [](Hud& t, int x, int y) { t.object(x, y, 0, true, 1); }, 0, 47},
      {"hidden trap", 23, 23, [](Hud& t, int x, int y) { t.object(x, y, 0, true, 0); }, 0, -1},
      {"trap sight", 23, 23, [](Hud& t, int x, int y) { t.object(x, y, 0, true, 0); }, 103, 47},
      {"monster in the room", 24, 21, [](Hud& t, int x, int y) { t.monster(x, y, 2); }, 0, 50},
      {"monster on the grown edge", 26, 24, [](Hud& t, int x, int y) { t.monster(x, y, 3); }, 0, 51},
      {"monster farther away", 27, 21, [](Hud& t, int x, int y) { t.monster(x, y, 0); }, 0, -1},
      {"monster sight", 40, 40, [](Hud& t, int x, int y) { t.monster(x, y, 1); }, 102, 49},
      {"defeated monster", 24, 21,
       [](Hud& t, int x, int y) { t.monster(x, y, 0)->defeated = 1; }, 102, -1},
      {"invisible monster", 24, 21,
       [](Hud& t, int x, int y) { t.monster(x, y, 0)->abilities[ABIL_INVISIBLE] = 1; }, 0, -1},
      {"invisible, seen through", 24, 21,
       [](Hud& t, int x, int y) { t.monster(x, y, 0)->abilities[ABIL_INVISIBLE] = 1; }, 105, 48},
  };
  start(&tas_scr_bigmap_point);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cutting the counts is enough to remove the last case's units and objects, since they live in
    // the fixture's arrays and need no freeing. The slot counters go back to 0 as well, or the
    // cases would run past the eight slots.
    unit_list->count = 1;  // the player alone
    floor_objects->count = 0;
    monster_count_ = object_count_ = 0;
    std::memset(player_.abilities, 0, sizeof player_.abilities);
    if (c.sight) player_.abilities[c.sight] = 1;
    c.place(*this, c.x, c.y);
    const Frame drawn = draw();
    const Frame dot = block(drawn, mx(c.x), my(c.y), 8, 8);
    if (c.expected < 0) {
      EXPECT_TRUE(black(dot));
    } else {
      EXPECT_EQ(dot, block(pictures_over({}, {{c.expected, mx(c.x), my(c.y)}}), mx(c.x), my(c.y), 8, 8));
    }
    // The player's own dot is always there.
    EXPECT_EQ(block(drawn, mx(22), my(21), 8, 8),
              block(pictures_over({}, {{52, mx(22), my(21)}}), mx(22), my(21), 8, 8));
  }
}

TEST_F(Hud, PopupKeepsTheValuesOfTheMomentItWasAskedAndEnds) {
  Unit* m = monster(24, 21, 0);
  m->hp = 29;
  m->max_hp = 40;
  // A maximum of 0 must give an empty bar and the text 000/000, not a division by zero.
  m->mp = 0;
  m->max_mp = 0;
  Task* popup = start(&tas_scr_enemy_status);
  // A reference to the task's live work data: the later checks see what the task holds at that
  // moment.
  const EnemyStatusWork& w = *static_cast<EnemyStatusWork*>(popup->work);
  // The message carries the pointer to the monster, not its values; the task reads them while it
  // handles the message.
  task_send(nullptr, popup, ENEMY_STATUS_SHOW, &m, sizeof m);
  EXPECT_STREQ(w.name, monster_table[10].name);
  EXPECT_STREQ(w.hp_text, "HP:029/040");
  EXPECT_STREQ(w.mp_text, "MP:000/000");
  // 29 * 50 / 40 is 36.25, of which 36 is kept.
  EXPECT_EQ(w.hp_bar, 36);  // 29 / 40 of 50 pixels
  EXPECT_EQ(w.mp_bar, 0);
  EXPECT_GT(w.name_width, 0);
  // Changed after the request, so a popup that read the monster while drawing would now show 001.
  m->hp = 1;
  const Frame first = draw();
  EXPECT_STREQ(w.hp_text, "HP:029/040");
  // No MP bar: past the bar's left edge only the empty bar's background shows.
  EXPECT_EQ(block(first, 13, 139, 50, 11),
            block(pictures_over({}, {{1845, 13, 139}}), 13, 139, 50, 11));
  EXPECT_NE(block(first, 13, 114, 50, 11),
            block(pictures_over({}, {{1845, 13, 114}}), 13, 114, 50, 11));

  // 500 frame steps at step 2, then nothing.
  frame_step = 2;
  task_send(nullptr, popup, ENEMY_STATUS_SHOW, &m, sizeof m);
  // 250 frames of 2 steps spend the 500. The popup is the only task running, so a black screen
  // means it is gone.
  for (int i = 0; i < 250; ++i) ASSERT_FALSE(black(draw())) << "frame " << i;
  EXPECT_TRUE(black(draw()));
  // Shown again first, since the popup has already run out and hiding it would otherwise prove
  // nothing.
  task_send(nullptr, popup, ENEMY_STATUS_SHOW, &m, sizeof m);
  task_send(nullptr, popup, ENEMY_STATUS_HIDE, nullptr, 0);
  EXPECT_TRUE(black(draw()));
}

TEST_F(Hud, PopupBackgroundIsTranslucentOnlyWithEffects) {
  Unit* m = monster(24, 21, 0);
  Task* popup = start(&tas_scr_enemy_status);
  // The background's lowest rows, under the texts and bars.
  const Frame background = block(pictures_over({}, {{1852, 4, 49}}), 4, 163, 68, 8);
  for (uint8_t effects : {uint8_t{0}, uint8_t{1}}) {
    SCOPED_TRACE(int{effects});
    effects_on = effects;
    // Asked again in each round, so that the popup is up whatever the round before spent of its
    // time.
    task_send(nullptr, popup, ENEMY_STATUS_SHOW, &m, sizeof m);
    const Frame drawn = block(draw(), 4, 163, 68, 8);
    if (effects) EXPECT_NE(drawn, background);
    else EXPECT_EQ(drawn, background);
  }
}

TEST_F(Hud, LedIsSteadyWithoutBlinkingAndBlinksFasterAsHpFalls) {
  start(&tas_scr_status);
  // Taken while the player has no LED ability; a frame counts as lit when this block differs from
  // it.
  const Frame unlit = block(draw(), 304, 37, 32, 32);
  // Each entry costs a real scheduler frame, so every call moves the blinking on and the order of
  // the calls below matters.
  auto lit_frames = [&](int frames) {
    std::vector<bool> lit;
    for (int i = 0; i < frames; ++i) lit.push_back(block(draw(), 304, 37, 32, 32) != unlit);
    return lit;
  };
  auto changes = [](const std::vector<bool>& lit) {
    int n = 0;
    // Counts the changes between neighbouring frames: 20 frames have 19 such pairs, so 19 means a
    // change on every frame.
    for (size_t i = 1; i < lit.size(); ++i) n += lit[i] != lit[i - 1];
    return n;
  };
  player_.abilities[210] = 1;
  // 300 frames span more than two blink periods of 121, long enough for a wrong toggle to show.
  for (bool on : lit_frames(300)) ASSERT_TRUE(on);

  player_.abilities[211] = 1;
  const std::vector<bool> full = lit_frames(400);  // a change every 121 frames
  // 400 / 121 is a little over 3; the range of 2 to 4 leaves room for where in its period the
  // blinking starts.
  EXPECT_GE(changes(full), 2);
  EXPECT_LE(changes(full), 4);
  player_.hp = 0;
  lit_frames(121);  // the toggle set at full HP comes first
  EXPECT_EQ(changes(lit_frames(20)), 19);
  player_.max_hp = 0;  // no maximum: the fastest blinking, no fault
  EXPECT_EQ(changes(lit_frames(20)), 19);

  // Ability 211 is still set: blinking alone does not light the LED.
  player_.abilities[210] = 0;
  for (bool on : lit_frames(20)) ASSERT_FALSE(on);
}

TEST_F(Hud, ReplayIndicatorPulsesOnlyDuringPlayback) {
  Task* status = start(&tas_scr_status);
  const StatusWork& w = *static_cast<StatusWork*>(status->work);
  // Outside playback the area stays black and the pulse does not advance.
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(black(block(draw(), 500, 310, 140, 32)));
  EXPECT_EQ(w.replay_pulse, 0);

  replay_state = REPLAY_PLAYING;
  replay_fast_forward = 0;
  for (int i = 0; i < 40; ++i) draw();
  // 40 frames at 4 each.
  EXPECT_EQ(w.replay_pulse, 160);
  // This draw counts as well and takes the pulse from 160 to 164, where the next sum starts.
  EXPECT_FALSE(black(block(draw(), 500, 310, 140, 32)));
  replay_fast_forward = 1;
  for (int i = 0; i < 20; ++i) draw();  // 164 + 20 * 16 = 484
  EXPECT_EQ(w.replay_pulse, 484);
  draw();
  // 484 + 16: 500 itself is still allowed, and only a value beyond it starts over.
  EXPECT_EQ(w.replay_pulse, 500);
  draw();
  EXPECT_EQ(w.replay_pulse, 0);  // 516 comes back to 0
}
