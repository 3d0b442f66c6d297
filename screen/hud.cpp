/*
 * Draws the heads-up display of a dungeon run: the minimap, its dots, the status bar and the enemy
 * popup, as four task types. Tasks with state allocate it zeroed in their init function; messages
 * change it and the frame function draws from it, so a popup or gain stays hidden until a message
 * starts its timer. Player figures are read afresh from player_unit each frame, while the popup
 * shows a snapshot taken when its message arrived. Blend mode and clip area are shared by later
 * drawing, so code that changes them resets them before its frame ends.
 */
#include "screen/hud.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/memory.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/ability_table.h"
#include "data/monster_table.h"
#include "data/picture_ids.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/run_values.h"
#include "dungeon/units.h"
#include "files/replay.h"
#include "files/settings.h"
#include "platform/kit.h"
#include "screen/dungeon_view.h"
#include "screen/startup.h"

// The blink clock lives outside StatusWork, so it carries on when the status task is created anew.
uint32_t led_next_toggle_frame = 0;
uint8_t led_toggle = 0;

namespace {


// Minimap chips and dots (8 x 8).
constexpr int MINIMAP_CELL = 8;
// Shifts the map up by five cells: row 5 is drawn at y = 0, and rows 0 to 4 fall above the screen.
constexpr int MINIMAP_TOP = -40;

constexpr int DIGIT_W = 16;
// The places run from 470 to 582 in steps of 16, so the last digit ends at 598, just before the
// labels.
constexpr int WIDE_X = 470;  // first of the eight digit places
constexpr int LABEL_X = 600;
constexpr int BAR_X = 270;

// An id outside the picture table draws nothing, which keeps the handle lookup within its array.
void draw_image(int x, int y, int image, int transparent = 1) {
  if (image >= 0 && image < IMAGE_COUNT) DrawImage(x, y, image_handles[image], transparent);
}


// ---- minimap --------------------------------------------------------------------------------

void minimap_put(int x, int y, int image) {
  draw_image(MINIMAP_CELL * x, MINIMAP_CELL * y + MINIMAP_TOP, image);
}

// The bounds test must come first, since it protects the array read. It also makes the edge of the
// map count as unseen, which ends the walk in draw_guides.
bool seen(int x, int y) { return map_inside(x, y) && map_seen[y * MAP_W + x] != -1; }

// Marks how far the player can see in a straight line along each of the eight directions.
void draw_guides(const Unit* player) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      // Opposite directions share a picture: dx == dy covers both down-right and up-left.
      const int guide = dx == 0 ? IMAGE_GUIDE_UP_DOWN
                        : dy == 0 ? IMAGE_GUIDE_ACROSS
                        : dx == dy ? IMAGE_GUIDE_DIAGONAL_DOWN
                                   : IMAGE_GUIDE_DIAGONAL_UP;
      int x = player->x, y = player->y;
      // Steps before it draws, so the player's own cell gets no guide. With a player at x = 10 and
      // cells seen up to 13, the rightward walk marks 11, 12 and 13.
      while (seen(x + dx, y + dy)) {
        x += dx;
        y += dy;
        minimap_put(x, y, guide);
      }
    }
  }
}

int bigmap_init(Task* task) {
  // The single byte is the display mode; zero means the blended overlay.
  task->work = mem_alloc_zeroed(1, 1);
  return 0;
}

int bigmap_frame(Task* task) {
  const uint8_t whole_floor = *static_cast<uint8_t*>(task->work);
  if (whole_floor == 0) {
    fx_set_blend(BLEND_ALPHA, 80);
    DrawChipMap(0, MINIMAP_TOP, MAP_W, MAP_H, map_seen, MAP_W, MINIMAP_CELL,
                &image_handles[IMAGE_MINIMAP_CHIPS], 1);
    fx_set_blend(BLEND_NONE, 0);
    return 0;
  }
  // The whole-floor mode draws unblended, with its own chip set, and adds the guides.
  DrawChipMap(0, MINIMAP_TOP, MAP_W, MAP_H, map_seen, MAP_W, MINIMAP_CELL,
              &image_handles[IMAGE_WHOLE_FLOOR_CHIPS], 1);
  if (player_unit) draw_guides(player_unit);
  return 0;
}

int bigmap_message(TaskMsg* msg) {
  uint8_t* whole_floor = static_cast<uint8_t*>(msg->target->work);
  if (msg->code == BIGMAP_FULL) *whole_floor = 1;
  else if (msg->code == BIGMAP_OVERLAY) *whole_floor = 0;
  return 0;
}

// Picks the dot for an object, or -1 if the player may not see it. Traps are settled first, so
// item sight alone does not reveal them.
int object_dot(const FloorObject* object, const Unit* player) {
  if (object->class_ == OBJECT_TRAP)
    return object->noticed == 1 || unit_has(player, ABIL_TRAP_SIGHT) ? IMAGE_DOT_TRAP : -1;
  if (object->noticed != 1 && !unit_has(player, ABIL_ITEM_SIGHT)) return -1;
  const int kind = item_kind(object);
  if (kind == ITEM_STAIRS_UP || kind == ITEM_STAIRS) return IMAGE_DOT_STAIRS;
  if (kind == ITEM_MAGIC_CIRCLE) return IMAGE_DOT_CIRCLE;
  return IMAGE_DOT_ITEM;
}

int bigmap_point_frame(Task*) {
  const Unit* player = player_unit;
  // Only draws.
  if (player == nullptr || !kit_drawing_enabled()) return 0;
  // Objects are drawn before units, so a unit's dot lies over that of an item in the same cell.
  if (floor_objects) {
    for (int i = 0; i < floor_objects->count; ++i) {
      const FloorObject* object = static_cast<const FloorObject*>(floor_objects->items[i]);
      const int dot = object_dot(object, player);
      if (dot >= 0) minimap_put(object->x, object->y, dot);
    }
  }
  // The units the player can see: his room (or his cell in a corridor) grown by one cell.
  int x1 = player->x, y1 = player->y, x2 = player->x, y2 = player->y;
  const int room = room_at(player->x, player->y);
  if (room >= 0) {
    x1 = rooms[room].x1;
    y1 = rooms[room].y1;
    x2 = rooms[room].x2;
    y2 = rooms[room].y2;
  }
  // The growth applies to either case: a corridor cell (20, 7) gives x 19 to 21 and y 6 to 8, and
  // a room spanning x 5 to 12 gives 4 to 13.
  --x1, --y1, ++x2, ++y2;
  // This ability lifts only the distance limit; defeated and invisible monsters are still filtered
  // below.
  const bool everywhere = unit_has(player, ABIL_MONSTER_SIGHT);
  if (unit_list == nullptr) return 0;
  for (int i = 0; i < unit_list->count; ++i) {
    const Unit* unit = static_cast<const Unit*>(unit_list->items[i]);
    if (!everywhere && (unit->x < x1 || unit->x > x2 || unit->y < y1 || unit->y > y2)) continue;
    // Handled ahead of the defeated and invisible tests, so neither hides the player's dot.
    if (unit->kind == UNIT_PLAYER) {
      minimap_put(unit->x, unit->y, IMAGE_DOT_PLAYER);
      continue;
    }
    if (unit->defeated) continue;
    if (unit_has(unit, ABIL_INVISIBLE) && !unit_has(player, ABIL_SEE_INVISIBLE)) continue;
    if (unit->colour >= 0 && unit->colour <= 3)
      minimap_put(unit->x, unit->y, IMAGE_DOT_MONSTER + unit->colour);
  }
  return 0;
}

// ---- status bar -----------------------------------------------------------------------------

// Up to three digits at x, x + 16, x + 32 without leading zeros; a negative value shows as 0.
void draw_three_digits(int x, int y, int32_t value) {
  if (value < 0) value = 0;
  // A zero in the tens is kept after a hundreds digit: 205 draws all three places, while 7 draws
  // only the one at x + 32. Higher digits are dropped.
  const int hundreds = value / 100 % 10, tens = value / 10 % 10, units = value % 10;
  if (hundreds != 0) draw_image(x, y, IMAGE_DIGITS + hundreds);
  if (hundreds != 0 || tens != 0) draw_image(x + DIGIT_W, y, IMAGE_DIGITS + tens);
  draw_image(x + 2 * DIGIT_W, y, IMAGE_DIGITS + units);
}

// The last eight decimal digits of value in the places 470..582, without leading zeros.
// Returns the x of the first digit drawn.
int draw_eight_digits(int y, uint32_t value, int first_digit_image) {
  int first_x = -1;
  uint32_t power = 10000000;
  for (int k = 0; k < 8; ++k, power /= 10) {
    const int digit = static_cast<int>(value / power % 10);
    // The last place is exempt from skipping, so 0 still draws one digit and the returned x is
    // never -1. For 1234 the first digit falls at k = 4, x = 534.
    if (first_x < 0 && digit == 0 && k < 7) continue;
    const int x = WIDE_X + DIGIT_W * k;
    if (first_x < 0) first_x = x;
    draw_image(x, y, first_digit_image + digit);
  }
  return first_x;
}

void draw_level(int32_t level) {
  draw_image(0, 2, IMAGE_LEVEL_LABEL);
  // A negative level would give a negative remainder and pick a picture that lies before the
  // digits.
  if (level < 0) level = 0;
  const int tens = level % 100 / 10;
  if (tens != 0) draw_image(40, 2, IMAGE_LEVEL_DIGITS + tens);
  draw_image(60, 2, IMAGE_LEVEL_DIGITS + level % 10);
  draw_image(80, 2, IMAGE_STATUS_FRAME);
}

// One bar picture cut to the right edge x2.
void draw_bar(int x2, int y, int image, int clip_y1 = 0, int clip_y2 = 448) {
  // The picture is drawn at full size and the clip does the cutting. The clip stays set
  // afterwards; draw_bars resets it once after its last bar.
  SetClipArea(BAR_X, clip_y1, x2, clip_y2);
  draw_image(BAR_X, y, image, 0);
}

void draw_bars(const Unit* player, int32_t fullness) {
  draw_bar(BAR_X + 100, 21, IMAGE_FULLNESS_BACK);
  draw_bar(BAR_X + fullness, 21, IMAGE_FULLNESS_BAR);
  // HP and MP take half a pixel per point, and fullness a whole one. With 150 of 200 HP the back
  // ends at 370 and the fill at 345. Backs go first so that the fills cover them.
  draw_bar(BAR_X + player->max_hp / 2, 9, IMAGE_BAR_BACK);
  draw_bar(BAR_X + player->max_mp / 2, 27, IMAGE_BAR_BACK);
  draw_bar(BAR_X + player->hp / 2, 9, IMAGE_HP_BAR);
  draw_bar(BAR_X + player->mp / 2, 27, IMAGE_MP_BAR);
  // The shield lengthens the HP bar as a thin line.
  draw_bar(BAR_X + (player->hp + player->shield) / 2, 9, IMAGE_HP_BAR, 11, 18);
  view_clip_full();
}

// Lit while the player has the LED; with the blinking ability it blinks faster as HP falls.
void draw_led(const Unit* player) {
  if (!unit_has(player, ABIL_LED)) return;
  const uint32_t frame = task_frame_count();
  // The next interval is 120 frames scaled by the HP share: 50 of 200 HP gives 30. At zero it
  // toggles on each later frame. The 64-bit product cannot overflow.
  if (frame > led_next_toggle_frame) {
    led_toggle = led_toggle ? 0 : 1;
    const int64_t interval =
        player->max_hp > 0 ? int64_t{120} * player->hp / player->max_hp : 0;
    led_next_toggle_frame = frame + static_cast<uint32_t>(interval);
  }
  if (led_toggle == 1 || !unit_has(player, ABIL_LED_BLINKS)) draw_image(304, 37, IMAGE_LED);
}

// Pulses while a recorded run plays back, faster while it runs fast.
void draw_replay_indicator(StatusWork* w) {
  if (replay_state != REPLAY_PLAYING) return;
  // The counter runs through 0 to 511 and is folded into a rise and fall: 100 gives strength 100,
  // and 300 gives 212. A cycle takes 128 frames, or 32 in fast forward.
  w->replay_pulse += replay_fast_forward == 1 ? 16 : 4;
  if (w->replay_pulse >= 512) w->replay_pulse = 0;
  // Set directly: the indicator pulses also with the effects off.
  SetBlendMode(BLEND_ADD, w->replay_pulse > 255 ? 512 - w->replay_pulse : w->replay_pulse);
  draw_image(500, 310, IMAGE_REPLAY_MARK);
  SetBlendMode(BLEND_NONE, 255);
}

int status_init(Task* task) {
  task->work = mem_alloc_zeroed(1, sizeof(StatusWork));
  return 0;
}

int status_frame(Task* task) {
  StatusWork* w = static_cast<StatusWork*>(task->work);
  const Unit* player = player_unit;
  // Without a player the clocks below stand still too, so a gain on show keeps its remaining time.
  if (player == nullptr || player->player == nullptr) return 0;
  const PlayerData* data = player->player;
  // With drawing off only the clocks go on: the gain's display time, the LED's blinking and the
  // playback indicator's pulse.
  const bool drawing = kit_drawing_enabled();
  // A colour outside 0 to 3 falls back to row 0. Each row holds 12 pictures, so colour 2 starts 24
  // after the first digit.
  const int colour = player->colour >= 0 && player->colour <= 3 ? player->colour : 0;
  if (drawing) {
    // Comes first because it also draws the frame picture, which would otherwise cover the
    // figures.
    draw_level(data->level);
    draw_three_digits(135, 6, player->hp + player->shield);
    draw_three_digits(135, 25, player->mp);
    draw_three_digits(202, 6, player->max_hp);
    draw_three_digits(202, 25, player->max_mp);

    draw_eight_digits(25, static_cast<uint32_t>(data->exp), IMAGE_DIGITS + 12 * colour);
    draw_image(LABEL_X, 25, IMAGE_EXP_LABEL + 2 * colour);
    draw_image(LABEL_X + DIGIT_W, 25, IMAGE_EXP_LABEL + 2 * colour + 1);
  }

  if (w->gain_timer > 0) {
    w->gain_timer -= frame_step;
    if (drawing) {
      const int32_t gain = w->gain_value;
      // Negating in unsigned arithmetic also handles the lowest 32-bit value, whose positive
      // counterpart does not fit in int32_t.
      const uint32_t magnitude = gain < 0 ? 0u - static_cast<uint32_t>(gain) : static_cast<uint32_t>(gain);
      const int first_x = draw_eight_digits(44, magnitude, IMAGE_DIGITS);
      // The sign sits one place left of the first digit: a gain of 25 starts at 566, so its sign
      // goes to 550. Zero counts as a plus.
      draw_image(first_x - DIGIT_W, 44, gain >= 0 ? IMAGE_PLUS_SIGN : IMAGE_MINUS_SIGN);
      draw_image(LABEL_X, 44, IMAGE_EXP_LABEL);
      draw_image(LABEL_X + DIGIT_W, 44, IMAGE_EXP_LABEL + 1);
    }
  }

  if (drawing) {
    draw_eight_digits(6, static_cast<uint32_t>(data->gold), IMAGE_DIGITS);
    draw_image(LABEL_X, 6, IMAGE_GOLD_LABEL);
    draw_image(LABEL_X + DIGIT_W, 6, IMAGE_GOLD_LABEL + 1);
    draw_bars(player, data->fullness);
  }
  draw_led(player);
  draw_replay_indicator(w);
  return 0;
}

int status_message(TaskMsg* msg) {
  StatusWork* w = static_cast<StatusWork*>(msg->target->work);
  if (msg->code == STATUS_SHOW_GAIN && msg->data) {
    // A new gain replaces the one on show and restarts its time; the two are not added up. Copying
    // the value means the sender's storage need not outlive the message.
    w->gain_timer = HUD_SHOW_STEPS;
    std::memcpy(&w->gain_value, msg->data, sizeof w->gain_value);
  } else if (msg->code == STATUS_HIDE_GAIN) {
    w->gain_timer = 0;
  }
  return 0;
}

// ---- enemy popup ----------------------------------------------------------------------------

int bar_length(int32_t value, int32_t maximum) {
  if (maximum == 0) return 0;
  // Scales to the 50-pixel popup bar and truncates: 30 of 120 gives 12.
  return static_cast<int>(static_cast<double>(value) / maximum * 50.0);
}

// Copies the figures, texts and bar lengths instead of keeping the unit, so later changes to it
// appear only after another show message.
void popup_show(EnemyStatusWork* w, const Unit* unit) {
  w->timer = HUD_SHOW_STEPS;
  w->anim_row = unit->anim_row;
  w->anim.frame = unit->anim_frame_index;
  w->anim.time = unit->anim_time;
  const MonsterRow* row = unit->monster ? unit->monster->row : nullptr;
  std::snprintf(w->name, sizeof w->name, "%s", row ? row->name : "");
  // Measured once here, so that the frame function can centre the name without measuring it again.
  w->name_width = MeasureTextWidth(w->name, static_cast<int>(std::strlen(w->name)), font_8, 0);
  std::snprintf(w->hp_text, sizeof w->hp_text, "HP:%03d/%03d", unit->hp, unit->max_hp);
  std::snprintf(w->mp_text, sizeof w->mp_text, "MP:%03d/%03d", unit->mp, unit->max_mp);
  w->hp_bar = bar_length(unit->hp, unit->max_hp);
  w->mp_bar = bar_length(unit->mp, unit->max_mp);
}

int enemy_status_init(Task* task) {
  task->work = mem_alloc_zeroed(1, sizeof(EnemyStatusWork));
  return 0;
}

int enemy_status_frame(Task* task) {
  EnemyStatusWork* w = static_cast<EnemyStatusWork*>(task->work);
  if (w->timer <= 0) return 0;
  w->timer -= frame_step;
  fx_set_blend(BLEND_ALPHA, 120);
  draw_image(4, 49, IMAGE_POPUP_BACK);
  fx_set_blend(BLEND_NONE, 0);
  // Runs on the popup's own animation state, which leaves the unit's animation on the map
  // untouched.
  const int picture = anim_frame(w->anim_row, &w->anim);
  if (picture >= 0 && picture < IMAGE_COUNT)
    DrawImageStretched(22, 51, 54, 99, image_handles[picture], 1);
  const uint32_t white = PackColor(255, 255, 255);
  // Centres the name on x = 38: a width of 40 starts it at 18.
  DrawTextWithFont(38 - w->name_width / 2, 102, w->name, white, font_8, 0, 0);
  DrawTextWithFont(13, 125, w->hp_text, white, font_10, 0, 0);
  DrawTextWithFont(13, 150, w->mp_text, white, font_10, 0, 0);
  // The bar pictures are wider than the popup needs, so the backs are cut at 63, which is 13 plus
  // the full length of 50.
  SetClipArea(0, 0, 63, 480);
  draw_image(13, 114, IMAGE_BAR_BACK);
  draw_image(13, 139, IMAGE_BAR_BACK);
  SetClipArea(0, 0, 13 + w->hp_bar, 480);
  draw_image(13, 114, IMAGE_HP_BAR);
  SetClipArea(0, 0, 13 + w->mp_bar, 480);
  draw_image(13, 139, IMAGE_MP_BAR);
  view_clip_full();
  return 0;
}

int enemy_status_message(TaskMsg* msg) {
  EnemyStatusWork* w = static_cast<EnemyStatusWork*>(msg->target->work);
  if (msg->code == ENEMY_STATUS_SHOW && msg->data) {
    // The message data points to a unit pointer, not to the unit itself. A null unit leaves the
    // popup as it was.
    const Unit* unit = *static_cast<const Unit* const*>(msg->data);
    if (unit) popup_show(w, unit);
  } else if (msg->code == ENEMY_STATUS_HIDE) {
    w->timer = 0;
  }
  return 0;
}

}  // namespace

const TaskType tas_scr_bigmap = {9, bigmap_init, bigmap_frame, nullptr, bigmap_message,
                                 "tas_scr_bigmap"};
// Keeps no state and takes no messages: its dots are worked out from the run's globals each frame.
const TaskType tas_scr_bigmap_point = {10, nullptr, bigmap_point_frame, nullptr, nullptr,
                                       "tas_scr_bigmap_point"};
const TaskType tas_scr_status = {11, status_init, status_frame, nullptr, status_message,
                                 "tas_scr_status"};
const TaskType tas_scr_enemy_status = {11, enemy_status_init, enemy_status_frame, nullptr,
                                       enemy_status_message, "tas_scr_enemy_status"};
