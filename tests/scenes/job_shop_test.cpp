// The shop between runs, opened from the title as a player would: paging through the goods not
// owned, buying with and without enough gold, selling out, leaving; and its screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "core/random.h"
#include "core/task.h"
#include "core/task_types.h"
#include "dungeon/menu_input.h"
#include "files/settings.h"
#include "platform/compositor.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "scenes/job_shop.h"
#include "scenes/title.h"
#include "scenes/title_fixture.h"
#include "screen/golden_compare.h"
#include "screen/screen_particles.h"
#include "screen/startup.h"

namespace {

constexpr uint8_t DEFAULT_GOODS[30] = {0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1};

class JobShop : public TitleFixture {
 protected:
  void SetUp() override {
    std::copy(std::begin(DEFAULT_GOODS), std::end(DEFAULT_GOODS), goods_owned);
    saved_purse_ = purse;
    purse = 0;
    TitleFixture::SetUp();
  }
  void TearDown() override {
    TitleFixture::TearDown();
    std::copy(std::begin(DEFAULT_GOODS), std::end(DEFAULT_GOODS), goods_owned);
    purse = saved_purse_;
  }
  // Opens the shop from the title's shop entry.
  void open() {
    shop_ = open_from_title(TITLE_SHOP, &tas_ctr_shop_control);
    ASSERT_NE(shop_, nullptr);
  }
  ShopScreen* shop() { return static_cast<ShopScreen*>(shop_->work); }
  void move(int dx) {
    const int32_t d[2] = {dx, 0};
    task_send(nullptr, shop_, MENU_MOVE, d, sizeof d);
  }
  void decide() { task_send(nullptr, shop_, MENU_DECIDE, nullptr, 0); }

  Task* shop_ = nullptr;
  int32_t saved_purse_ = 0;
};

// A fresh system.dat owns jobs 1..3 and 12..14: the shop opens on good 0 with its welcome and
// pages over the owned goods, wrapping at both ends.
TEST_F(JobShop, PagesThroughTheGoodsNotOwned) {
  open();
  EXPECT_EQ(shop()->good, 0);
  EXPECT_EQ(shop()->shown_entry, SHOP_WELCOME);
  move(1);
  EXPECT_EQ(shop()->good, 4);
  EXPECT_EQ(shop()->shown_entry, 4);
  move(-1);
  move(-1);
  EXPECT_EQ(shop()->good, 22);
  EXPECT_EQ(shop()->slide_dir, -1);
  move(1);
  EXPECT_EQ(shop()->good, 0);
  goods_owned[15] = 1;
  for (int i = 0; i < 8; i++) move(1);  // 4..11
  move(1);
  EXPECT_EQ(shop()->good, 16);
}

// Not enough gold: the answer depends on how far short the purse is, nothing is bought, and the
// description of the good returns after the hold time.
TEST_F(JobShop, RefusesAPurseThatIsShort) {
  struct Case {
    int32_t purse;
    int entry;
  } cases[] = {{29999, SHOP_LITTLE_SHORT}, {27000, SHOP_LITTLE_SHORT}, {26999, SHOP_SHORT},
               {26000, SHOP_SHORT},       {3000, SHOP_SHORT},         {2999, SHOP_FAR_TOO_SHORT},
               {0, SHOP_FAR_TOO_SHORT}};
  open();
  for (const Case& c : cases) {
    purse = c.purse;
    decide();
    EXPECT_EQ(shop()->shown_entry, c.entry) << c.purse;
    EXPECT_EQ(purse, c.purse);
    EXPECT_EQ(goods_owned[0], 0);
  }
  frames(199);
  EXPECT_EQ(shop()->shown_entry, SHOP_FAR_TOO_SHORT);
  frames(1);
  EXPECT_EQ(shop()->shown_entry, 0);
}

// Buying takes the price, owns the good and offers the next one; the last purchase sells out,
// after which decide and moves do nothing.
TEST_F(JobShop, BuysUntilSoldOut) {
  open();
  purse = 999999;
  decide();
  EXPECT_EQ(goods_owned[0], 1);
  EXPECT_EQ(purse, 999999 - 30000);
  EXPECT_EQ(shop()->shown_entry, SHOP_BOUGHT);
  EXPECT_EQ(shop()->good, 4);
  for (int g = 0; g < SHOP_GOODS; g++) goods_owned[g] = g == 22 ? 0 : 1;
  move(1);
  EXPECT_EQ(shop()->good, 22);
  decide();
  EXPECT_TRUE(shop_sold_out());
  EXPECT_EQ(shop()->sold_out, 1);
  EXPECT_EQ(shop()->shown_entry, SHOP_BOUGHT);
  const int32_t left = purse;
  frames(200);
  EXPECT_EQ(shop()->shown_entry, SHOP_SOLD_OUT);
  decide();
  move(1);
  EXPECT_EQ(purse, left);
  EXPECT_EQ(shop()->shown_entry, SHOP_SOLD_OUT);
}

TEST_F(JobShop, CancelGoesBackToTheTitle) {
  open();
  task_send(nullptr, shop_, MENU_CANCEL, nullptr, 0);
  frames(1);
  EXPECT_EQ(task_find_child(title_, &tas_ctr_shop_control), nullptr);
  EXPECT_NE(title_->state, TASK_PAUSED);
}

// The shop a moment after it opened: purse and price, the first good's picture, the welcome.
TEST_F(JobShop, Screen) {
  purse = 12345;
  open();
  frames(30);
  expect_matches_golden("job_shop");
}

}  // namespace
