// The shop between runs: gold from recorded runs (purse) buys jobs, the two-jobs ability and the
// database's catalogue pages for good. tas_ctr_shop_control, opened from the title, offers one
// good at a time (left and right page through the goods not owned, decide buys) and is drawn by
// tas_scr_shop_put; a purchase changes goods_owned and purse in memory, and "system.dat" takes
// them when the program ends.
#pragma once

#include <cstdint>

constexpr int SHOP_GOODS = 23;  // 0..18 the jobs, 19 two jobs, 20..22 the database pages

// Entries of the shop's text table: 0..22 describe the goods, then the shopkeeper's answers.
enum ShopEntry {
  SHOP_WELCOME = 26,
  SHOP_LITTLE_SHORT = 27,
  SHOP_SHORT = 28,
  SHOP_FAR_TOO_SHORT = 29,
  SHOP_SOLD_OUT = 30,
  SHOP_BOUGHT = 31,
};

struct ShopScreen {
  int32_t good;         // the good on offer
  int32_t shown_entry;  // the text entry shown
  int32_t t_open, t_message, t_picture;  // frame units, stopping at 65535
  int32_t t_hold;       // frame units up to 200: how long an answer stays
  int32_t slide_dir;    // -1 or 1: the side the picture slides in from
  uint8_t sold_out;
};

extern const int32_t goods_prices[SHOP_GOODS];
extern const char* const shop_texts[32][3];

// Whether every good is owned.
bool shop_sold_out();
// The answer to a purse too small for the price: far too short below a tenth of it, short below
// nine tenths, else a little short.
int shop_refusal_entry(int32_t purse_value, int32_t price);
