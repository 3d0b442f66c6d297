/*
 * Runs the shop as a control task and a drawing task that share one ShopScreen. Moves step through
 * the goods not yet owned, and a purchase takes the price from purse and marks the good in
 * goods_owned, the same array the database menu reads for its pages. The shown text is an index
 * into shop_texts that a move, a purchase or the end of the hold time changes, and each change
 * restarts the timer that fades it in.
 */
#include "scenes/job_shop.h"

#include <cstdio>
#include <cstdlib>

#include "core/memory.h"
#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/picture_ids.h"
#include "dungeon/menu_input.h"
#include "files/settings.h"
#include "platform/kit.h"
#include "scenes/title.h"
#include "screen/screen_particles.h"
#include "screen/startup.h"

// The index is the good's number and is shared with goods_owned, the first entries of shop_texts
// and the job pictures, so a new good has to be added at the same place in all of them.
const int32_t goods_prices[SHOP_GOODS] = {
    30000,                                                   // 0
    0,     0,     0,                                         // 1..3, owned from the start
    20000, 20000, 20000, 20000, 20000, 20000, 20000, 20000,  // 4..11
    0,     0,     0,                                         // 12..14, owned from the start
    40000,                                                   // 15
    50000, 50000, 50000,                                     // 16..18
    100000,                                                  // 19 two jobs
    70000, 70000, 70000,                                     // 20..22 database pages
};

// Entries 0..22 describe the goods; the filled ones after them are the shopkeeper's lines, chosen
// through the SHOP_ constants. Each entry has exactly three lines, with empty texts for those not
// needed.
const char* const shop_texts[32][3] = {
    {"物理・魔法共に使える万能系の強い職業です。", "特に序盤が強いので、初心者さんにお勧めです。", ""},
    {"", "", ""},
    {"", "", ""},
    {"", "", ""},
    {"耐久力に優れた戦士系の職業です。", "ＨＰの回復力が驚異的。ただ攻撃力はちょっと低め。", "序盤から終盤まで安定して強いです。"},
    {"杖に魔力を込める事ができる魔法系の職業です。", "杖次第でどんな状況にも対応できます。", "ＭＰをしっかり確保できれば強いです。"},
    {"地形を使うスキルを多く持つ盗賊系の職業です。", "戦闘力は低いので立ち回りが重要です。器用さが高いの", "で攻撃を外さないのは嬉しいですね。"},
    {"物理・魔法共に使える万能系の職業です。", "ＨＰ・ＭＰも多く、戦闘力はかなり高いです。", "マスタリーが少ないので終盤がちょっとつらいかも。"},
    {"モンスターを使役する魔法系の職業です。", "本人の戦闘力は最低レベル。一人で戦ってはダメです。", "他の職業とちょっとプレイスタイルが違います。"},
    {"あらゆるスキルを使いこなす魔法系の職業です。", "武器に魔法をかけて、一時的に強くなれたりします。", "色々なスキルを使ってみたい人にお勧めです。"},
    {"矢による攻撃を得意とする盗賊系の職業です。", "全ての矢が貫通する能力を持ってたりします。", "モンスターハウスも楽々ですね。"},
    {"最強の攻撃力を持つ戦士系の職業です。", "しかしＨＰの回復が大変です。", "事故死に注意が必要です。"},
    {"", "", ""},
    {"", "", ""},
    {"", "", ""},
    {"物理・魔法共にイマイチな万能系？の職業です。", "スキルツリーがものすごーく深くて大変です。", "高難易度を求める方はどうぞ。"},
    {"ダンジョンを探検する者としては無視できない職業です", "よね！", "常にスリルを味わいたい方に人気です。"},
    {"ゆうしゃです。", "独り言をしゃべりたくなる困った職業です。", ""},
    {"爆弾を扱うのに長けた職業です。", "爆弾でモンスターを倒しても経験値を得る事ができたり", "します。"},
    {"二つの職業に同時に就くことができるようになります。", "職業選択時にメニューボタンを押すことでもう一つの職", "業を選択できます。"},
    {"倒した事のあるモンスターをデータベースで確認できる", "ようになります。", ""},
    {"識別した事のあるアイテムをデータベースで確認できる", "ようになります。", ""},
    {"取得した事のあるアーティファクトをデータベースで確", "認できるようになります。", ""},
    {"", "", ""},
    {"", "", ""},
    {"", "", ""},
    {"いらっしゃいませ！", "当店では冒険に役立つ職業等、色々なものを取り揃えて", "おります。欲しい物を選んでくださいね！"},
    {"お客様、大変申し訳ありませんが所持金がほんの少しだ", "け足りません。頑張って稼いできてくださいね！", ""},
    {"お客様、大変申し訳ありませんが所持金が足りません。", "またのご利用をお待ちしております。", ""},
    {"お客様、大変申し訳ありませんが所持金が全然足りませ", "ん。顔を洗って出直してきてくださいね！", ""},
    {"完売しました！", "ご利用、ありがとうございました。", ""},
    {"お買い上げありがとうございました。", "", ""},
};

namespace {

constexpr int TIMER_MAX = 65535;
constexpr int HOLD_TIME = 200;
constexpr int PICTURE_X = 40, PICTURE_Y = 95;
constexpr int BAND_TOP = 20, BAND_BOTTOM = 320;  // the pictures are drawn only in this band
constexpr int MESSAGE_BOX_Y = 376, MESSAGE_ALPHA = 120;
constexpr int TEXT_X = 20, TEXT_Y[3] = {388, 412, 436};

ShopScreen* state_of(Task* task) { return static_cast<ShopScreen*>(task->work); }

int image(int index) { return image_handles[index]; }

int at_most(int v, int limit) { return v < limit ? v : limit; }

void advance(int32_t* timer, int limit) { *timer = at_most(*timer + frame_step, limit); }

// The next good not owned from `good` in direction step (+1 or -1), wrapping within the goods.
int32_t next_unowned(int32_t good, int step) {
  // The last try comes back to the starting good, so a single good left unowned is found again. If
  // all are owned the start is returned, which is why callers test for a sold-out shop first.
  // Adding SHOP_GOODS lets a step back from 0 reach 22.
  for (int i = 0; i < SHOP_GOODS; i++) {
    good = (good + step + SHOP_GOODS) % SHOP_GOODS;
    if (goods_owned[good] != 1) return good;
  }
  return good;
}

// Expects an unowned good on offer, which the sold-out test in shop_message ensures. A refusal
// changes only the text and its timers, so the good and its picture stay where they are.
void buy(ShopScreen* s) {
  const int32_t price = goods_prices[s->good];
  if (purse < price) {
    play_sound_effect(SE_BAD);
    s->shown_entry = shop_refusal_entry(purse, price);
    s->t_message = 0;
    s->t_hold = 0;
    return;
  }
  play_sound_effect(SE_SHOP);
  purse -= price;
  // Must come before the sold-out test and the search for the next good, since both read the
  // ownership just set.
  goods_owned[s->good] = 1;
  s->sold_out = shop_sold_out() ? 1 : 0;
  if (!s->sold_out) s->good = next_unowned(s->good, 1);
  s->slide_dir = 1;
  s->shown_entry = SHOP_BOUGHT;
  s->t_message = s->t_picture = s->t_hold = 0;
}

int shop_init(Task* task) {
  ShopScreen* s = static_cast<ShopScreen*>(mem_alloc_zeroed(1, sizeof(ShopScreen)));
  std::free(task->work);
  task->work = s;
  s->sold_out = shop_sold_out() ? 1 : 0;
  if (s->sold_out) {
    s->shown_entry = SHOP_SOLD_OUT;
    s->good = 0;
  } else {
    // Starting from the last good, the first step wraps to 0, so the search covers the goods from
    // the beginning.
    s->good = next_unowned(SHOP_GOODS - 1, 1);
    s->shown_entry = SHOP_WELCOME;
  }
  s->slide_dir = 1;
  task_create(task, &tas_scr_shop_put, TASK_RUNNING, &s, sizeof s);
  task_create(task, &tas_ctr_selectinput, TASK_PASSIVE, nullptr, 0);
  return 0;
}

// The welcome and the answers to a purchase stay for the hold time; then the good on offer is
// described again.
int shop_frame(Task* task) {
  ShopScreen* s = state_of(task);
  advance(&s->t_open, TIMER_MAX);
  advance(&s->t_message, TIMER_MAX);
  advance(&s->t_picture, TIMER_MAX);
  // Stops at the hold time, which shop_frame takes as the sign that the shopkeeper's line has been
  // shown long enough.
  advance(&s->t_hold, HOLD_TIME);
  if (s->t_hold >= HOLD_TIME) {
    const int32_t entry = s->sold_out ? SHOP_SOLD_OUT : s->good;
    // Resetting the timer only on a change matters: doing so every frame would keep restarting the
    // fade, and the text would never get bright.
    if (entry != s->shown_entry) {
      s->shown_entry = entry;
      s->t_message = 0;
    }
  }
  return 0;
}

int shop_message(TaskMsg* msg) {
  Task* task = msg->target;
  ShopScreen* s = state_of(task);
  switch (msg->code) {
    case MENU_DECIDE:
      if (!s->sold_out) buy(s);
      break;
    case MENU_CANCEL:
      task_send(task, task->parent, TITLE_BACK, nullptr, 0);
      break;
    // Only fresh presses move; held repeats fall to the default branch. The good's description
    // appears at once here, without waiting for the hold time.
    case MENU_MOVE: {
      if (!msg->data || s->sold_out) break;
      const int32_t dx = static_cast<const int32_t*>(msg->data)[0];
      if (dx == 0) break;
      // Called before the good changes, so the slide effect is given the good that is leaving.
      spawn_shop_slide(title_particles, s->good, -dx);
      s->good = next_unowned(s->good, dx > 0 ? 1 : -1);
      s->shown_entry = s->good;
      s->slide_dir = dx > 0 ? 1 : -1;
      s->t_message = s->t_picture = s->t_hold = 0;
      break;
    }
    default: break;
  }
  return 0;
}

int shop_put_frame(Task* task) {
  const ShopScreen* s = *static_cast<ShopScreen**>(task->work);
  SetBlendMode(BLEND_NONE, 0);
  DrawImage(0, 0, image(IMAGE_SHOP_BACK), 1);
  const int a = at_most(20 * s->t_open, 255);
  char line[64];
  std::snprintf(line, sizeof line, "所持金：%6dGold", purse);
  DrawTextWithFont(380, 20, line, PackColor(a, a, a), font_24, 0, 0);
  if (!s->sold_out) {
    std::snprintf(line, sizeof line, "値　段：%6dGold", goods_prices[s->good]);
    DrawTextWithFont(380, 50, line, PackColor(a, a, a), font_24, 0, 0);
    SetBlendMode(BLEND_ADD, at_most(10 * s->t_picture, 255));
    SetClipArea(0, BAND_TOP, 640, BAND_BOTTOM);
    // The picture starts 255 pixels to the right for a step forward. For a step back it starts at
    // -255 / 2 = -127 on the left. After 13 timer units 20 * 13 passes 255 and the offset is 0.
    int offset = (255 - at_most(20 * s->t_picture, 255)) * s->slide_dir;
    if (s->slide_dir < 0) offset /= 2;
    DrawImage(PICTURE_X + offset, PICTURE_Y, image(IMAGE_JOB_PICTURES + s->good), 1);
    SetClipArea(0, 0, 640, 480);
  }
  // The window's backing is drawn half transparent first, then its other image over it in normal
  // mode, so only the backing lets the shop show through.
  SetBlendMode(BLEND_ALPHA, MESSAGE_ALPHA);
  DrawImage(0, MESSAGE_BOX_Y, image(IMAGE_MESSAGE_WINDOW + 1), 1);
  SetBlendMode(BLEND_NONE, 0);
  DrawImage(0, MESSAGE_BOX_Y, image(IMAGE_MESSAGE_WINDOW), 1);
  const int c = at_most(20 * s->t_message, 255);
  for (int i = 0; i < 3; i++)
    DrawTextWithFont(TEXT_X, TEXT_Y[i], shop_texts[s->shown_entry][i], PackColor(c, c, c), font_24, 0, 0);
  return 0;
}

}  // namespace

// Free goods count as well, so the shop is sold out only when those are marked as owned too.
bool shop_sold_out() {
  for (int g = 0; g < SHOP_GOODS; g++)
    if (goods_owned[g] != 1) return false;
  return true;
}

// Sorts a purse already known to be too small; it does not test that itself. For a price of 20000,
// less than 2000 is far too short, less than 18000 is short, and 18000 or more is only a little
// short.
int shop_refusal_entry(int32_t purse_value, int32_t price) {
  if (purse_value < price / 10) return SHOP_FAR_TOO_SHORT;
  if (purse_value < price * 9 / 10) return SHOP_SHORT;
  return SHOP_LITTLE_SHORT;
}

const TaskType tas_ctr_shop_control = {1, shop_init, shop_frame, nullptr, shop_message, "tas_ctr_shop_control"};
const TaskType tas_scr_shop_put = {4, nullptr, shop_put_frame, nullptr, nullptr, "tas_scr_shop_put"};
