// The payment dialog tas_ctr_shop_pay (core/task_types.h) that a talk with a peaceful keeper
// opens: the keeper offers to buy what the player left in the shop room, then presents the bill
// for the goods taken, each with a yes/no box, and thanks the player.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/memory.h"
#include "core/play_notes.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/item_table.h"
#include "dungeon/floor_objects.h"
#include "dungeon/menu_input.h"
#include "dungeon/shop.h"
#include "dungeon/units.h"
#include "screen/mes_window.h"

namespace {

enum { PAY_SELL = 65, PAY_BUY = 66, PAY_THANKS = 67 };

constexpr int SPEAKER_SIZE = 64;

struct ShopPay {
  char speaker[SPEAKER_SIZE];
  uint8_t buying;  // 0 while the keeper offers to buy the player's items, 1 while he sells
  int32_t amount;
};

ShopPay* pay_of(Task* task) { return static_cast<ShopPay*>(task->work); }

void ask(Task* task, const char* text) {
  const char* question = text;
  task_create(task, &tas_ctr_yesnoselect, TASK_RUNNING, &question, sizeof question);
}

void say(const ShopPay* pay, const char* words) {
  char line[256];
  std::snprintf(line, sizeof line, "%s「%s」", pay->speaker, words);
  mes_add(line);
}

// The keeper offers a quarter of the value of what the player left in the room: his own items
// and any goods worth more than the shop counted them.
void offer_to_buy(Task* task) {
  ShopPay* pay = pay_of(task);
  pay->buying = 0;
  pay->amount = (std::max(0, shop_room_goods_value() - shop_state.stock_value) + shop_room_unowned_value()) / 4;
  if (pay->amount <= 0) {
    task_send(task, task, PAY_BUY, nullptr, 0);
    return;
  }
  char text[512];
  std::snprintf(text, sizeof text,
                "%s「お客様のアイテムを@4%dＧ@7で買い取ります。よろしいですか？」?　　　　 は　い　　　　　　　　　　いいえ",
                pay->speaker, pay->amount);
  ask(task, text);
}

// The bill: the goods missing from the room, less a fifth for a haggler.
void present_bill(Task* task) {
  ShopPay* pay = pay_of(task);
  pay->buying = 1;
  pay->amount = shop_state.stock_value - shop_room_goods_value();
  if (player_unit->abilities[ABIL_HAGGLE] != 0) pay->amount = pay->amount * 4 / 5;
  if (pay->amount <= 0) {
    task_send(task, task, PAY_THANKS, nullptr, 0);
    return;
  }
  char text[512];
  std::snprintf(text, sizeof text,
                "%s「お客様のお買い上げのアイテムは?@4%dＧ@7になります。よろしいですか？」?　　　　 は　い　　　　　　　　　　いいえ",
                pay->speaker, pay->amount);
  ask(task, text);
}

void sell_to_shop(const ShopPay* pay) {
  player_unit->player->gold += pay->amount;
  for (int i = 0; i < floor_objects->count; i++) {
    FloorObject* object = static_cast<FloorObject*>(floor_objects->items[i]);
    if (in_shop_room(object) && item_category(object) != CAT_COIN) object->item->shop_owned = 1;
  }
  shop_state.stock_value += 4 * pay->amount;
  recount_goods();
}

// False when the player cannot pay: nothing is bought.
bool buy_from_shop(const ShopPay* pay) {
  PlayerData* p = player_unit->player;
  if (pay->amount > p->gold) {
    say(pay, "お客様、お金が足りませんよ！");
    return false;
  }
  p->gold -= pay->amount;
  play_note(NOTE_BOUGHT, nullptr, pay->amount);
  for (int i = 0; i < floor_objects->count; i++) {
    FloorObject* object = static_cast<FloorObject*>(floor_objects->items[i]);
    if (object->class_ == OBJECT_ITEM && !in_shop_room(object)) object->item->shop_owned = 0;
  }
  collect_arrows();
  // The stock loses the full price of what was bought, whatever the discount.
  if (player_unit->abilities[ABIL_HAGGLE] != 0)
    shop_state.stock_value -= 5 * pay->amount / 4;
  else
    shop_state.stock_value -= pay->amount;
  recount_goods();
  return true;
}

int shop_pay_init(Task* task) {
  ShopPay pay{};
  if (task->work) std::snprintf(pay.speaker, sizeof pay.speaker, "%s", static_cast<const char*>(task->work));
  std::free(task->work);
  task->work = mem_alloc_zeroed(1, sizeof(ShopPay));
  std::memcpy(task->work, &pay, sizeof pay);
  task_send(task, task, PAY_SELL, nullptr, 0);
  return 0;
}

int shop_pay_message(TaskMsg* msg) {
  Task* task = msg->target;
  ShopPay* pay = pay_of(task);
  switch (msg->code) {
    case PAY_SELL: offer_to_buy(task); break;
    case PAY_BUY: present_bill(task); break;
    case PAY_THANKS:
      say(pay, "ありがとうございました。");
      task_send(task, task->parent, REPLY_TURN_SPENT, nullptr, 0);
      break;
    case MENU_YES:
    case MENU_NO: {
      task_kill(msg->sender);
      const bool yes = msg->code == MENU_YES;
      if (pay->buying == 0) {
        if (yes) sell_to_shop(pay);
        task_send(task, task, PAY_BUY, nullptr, 0);
      } else if (yes && !buy_from_shop(pay)) {
        task_send(task, task->parent, REPLY_TURN_SPENT, nullptr, 0);
      } else {
        task_send(task, task, PAY_THANKS, nullptr, 0);
      }
      break;
    }
    default: break;
  }
  return 0;
}

}  // namespace

const TaskType tas_ctr_shop_pay = {1, shop_pay_init, nullptr, nullptr, shop_pay_message, "tas_ctr_shop_pay"};
