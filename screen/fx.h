// Effect emitters: the visual vocabulary of actions, effects and unit rules. Each builds one or
// more particles for a spot on the map and posts them to the dungeon particle layers. They
// change no game state and draw only from the cosmetic generator, so replays never notice
// them. Unless said otherwise an emitter does nothing while either dungeon layer is missing.
//
// Cells are map cells; "pixel point" emitters take a point in the view's coordinates (the
// player's cell's top-left at (288, 208) with the camera at rest). Colours and tints are
// 0xRRGGBB.
#pragma once

#include <cstdint>

struct Unit;

void fx_curse_rise(int x, int y);
void fx_heal_sparkle(int x, int y, int kind);   // kinds 0 and 6 small, 1 and 7 middle, 2 large
void fx_sparkle_fountain(int x, int y);
void fx_status_burst(int x, int y, int code);  // coloured by the condition's ability code
void fx_stat_streaks(int x, int y, int code);  // codes 33 to 38: which stat rose or fell
void fx_damage_number(int x, int y, int value);  // 0x0fffffff shows a miss
void fx_level_up(int x, int y);
void fx_chain_number(int x, int y, int count, int colour);  // colours 0 to 3
void fx_spray(int x, int y, int dx, int dy, uint32_t tint);
void fx_hit_spray(int x, int y, int dx, int dy);
void fx_mp_spray(int x, int y, int dx, int dy);
void fx_thunder_bolt(int x, int y, int dx, int dy, int tx, int ty);
void fx_shatter(int x, int y);
void fx_unit_fade(const Unit* unit);  // needs effects on
void fx_slide_dust(int x, int y, int t, int dx, int dy);
void fx_spark_burst(int x, int y, uint32_t tint);
void fx_spark_burst_dark(int x, int y, uint32_t tint);
void fx_barrier_flash(int x, int y, uint32_t colour);
void fx_spin_circle(int x, int y, uint32_t colour);
void fx_magic_circles(int x, int y, uint32_t colour);
void fx_shrink_rings(int x, int y);
// 16 pictures of 256 x 256 over the cell, two frames each, from the first picture.
void fx_big_anim(int x, int y, int first);
// The hit flames of the fire balls (three strengths) and of dark fire: a big animation of 16
// pictures placed over the cell's corner.
void fx_fire_hit_1(int x, int y);
void fx_fire_hit_2(int x, int y);
void fx_fire_hit_3(int x, int y);
void fx_dark_fire_hit(int x, int y);
// Flame motes sized by the fire kind (11 to 13; dark 1 draws dark flames) and red streaks that
// bounce at their start line.
void fx_fire_sparks(int x, int y, int kind, int dark);
void fx_blast_fire(int x, int y);
void fx_blast_dark(int x, int y);
void fx_blast_bomb(int x, int y);
// 32 pictures of 160 x 160 over the cell, `frames` frames each.
void fx_mid_anim(int x, int y, int first, int frames);
void fx_read_scroll(int x, int y);
void fx_use_item(int x, int y);
void fx_stat_aura(int x, int y, int code);  // codes 18 to 32: motes rising or falling a while
// The lost piece of an HP or MP bar fading out, on the status bar or the enemy popup; needs
// effects on and the player as attacker or target.
void fx_bar_loss(const Unit* attacker, const Unit* target, int amount, bool is_mp);
void fx_rising_sparks(int x, int y);
void fx_converge_sparks(int x, int y);
void fx_ice_flash(int x, int y);  // needs effects on
void fx_slash_streaks(int x, int y, int dx, int dy, uint32_t colour);  // needs effects on
void fx_star_burst(int x, int y);
// Pixel points; these three post even before the layers exist (into nothing).
void fx_star_trail(int px, int py);
void fx_image_once(int px, int py, int image);
void fx_throw_trail(int px, int py, uint32_t tint);

// Requests to the dungeon run's screen tasks, for the rules below the run: the whole screen
// flashes red (the player's HP fell below a quarter), and the status bar shows a signed
// experience gain. Nothing happens outside a run.
void fx_red_flash();
void fx_show_gain(int32_t gain);

// The damage number's memory of its last call (frame, cell), back to its start.
void fx_reset();
