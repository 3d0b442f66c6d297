// The 216 item kinds. Anchors: names, unidentified names, prices, base values, ability pairs,
// task types and permissions, and the descriptions of 力上昇の草 and 爆発草; the other
// descriptions are written to match them.
// Empty rows keep their kind number free: category 13, no names, no permissions, no effect.
#include "data/item_table.h"

#include "core/task_types.h"

// Item actions: 0 pick up, 1 drink, 2 eat, 3 shoot, 4 equip, 5 use, 6 take off, 7 swing, 8 read,
// 9 self, 10 put down, 11 throw, 12 name, 13 details, 14 step on, 15 disarm, 16 go, 17 change job.
//                 0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17
#define PERM_GRASS  {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0}
// Kinds 30..75. Flags are found by position, counting from 0, so this list and its 17 siblings'
// worth of columns must keep the order of the ruler above: a flag slipped into the middle moves
// each later one to another action. Here the ones stand at 0, 7, 9, 10, 11 and 12. Swing (7) is
// set in no other template, and rows with this macro are also the ones that fill the staff action
// slot. Rows 30..35 and 66 name actions of their own; the rest share tas_exe_act_spell and differ
// by use effect.
#define PERM_STAFF  {1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0}
// Kinds 80..107. Read (8) is set in this template alone, and it goes with the two read slots at
// the end of the row, which other categories leave null. The use effect of these rows is
// tas_exe_eff_throwitem, so what a scroll does is found in its read effect instead. The read
// action depends on the read target: the six READ_PICK_ITEM rows (83, 87, 89, 90, 91, 96) hold a
// null action, while each READ_NO_TARGET row names one. Code that runs the read action must
// therefore allow for null; kind 83 has an effect but no action.
#define PERM_SCROLL {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0}
// Kinds 110..116. Use (5) is set in this template alone, yet the row has no effect of its own for
// it: the use effect slot holds tas_exe_eff_throwitem and the three slots after it are null, so
// nothing in the table tells one stone's use from another's. Name (12) is clear, in line with the
// empty unidentified names. The pairs do not follow the order of the kinds: 110 gives ability 114,
// but 111 gives 116 and 112 gives 115, so the id cannot be computed from the kind. Kinds 114 and
// 115 have no pairs and are not listed.
#define PERM_STONE  {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0}
// Kinds 120..131. Equip (4) and take off (6) are set together here and in PERM_ARMOUR and nowhere
// else, so whatever can be put on can also be taken off. Details (13) is likewise limited to these
// two. The weapon's strength is not in its effect, which is tas_exe_eff_throwitem throughout, but
// in base main and base sub. Base sub is signed and goes below zero: 121 has 3 and 12, while 131
// has 13 and -8. The kind also selects the row of equip_ability_table: 131 - 120 gives row 11.
#define PERM_WEAPON {1, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0}
// Kinds 132..140, the eight shields and the ring. The list is PERM_WEAPON with self (9) cleared,
// and that one flag is the whole difference. Shield and ring share it, so the permissions cannot
// tell them apart; the category does, CAT_SHIELD for 132..139 and CAT_RING for 140. Base values of
// the shields run from 4 and 12 (kind 132) to 12 and -15 (kind 136), so base sub must be read as
// signed here too. The ring has 0 in both. Its row in equip_ability_table is 140 - 120 = 20, the
// last of the 21.
#define PERM_ARMOUR {1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0}
// Kinds 160..165. Shoot (3) is set in this template alone, and throw (11) is clear although put
// down (10) is set; the other templates that allow putting down allow throwing as well. Code that
// takes one of these two flags as a sign of the other would go wrong on arrows. What an arrow does
// is named by the use effect: 160..164 each have an arrow effect of their own, while 165 holds
// tas_exe_eff_throwitem, the same pointer as swords and bread, so its effect slot does not mark it
// as an arrow.
#define PERM_ARROW  {1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0}
// Kinds 166..169, 171..174 and 183..210, which are three categories: bread, mana and meat. Eat (2)
// is set in this template alone, so it covers mana as well, and code that needs only bread has to
// look at the category. Bread and mana hold tas_exe_eff_throwitem as use effect, so the amount
// they restore is not to be found in the row's pointers; meat names a real effect, as 183 does
// with tas_exe_eff_poison. Each category has one ability in its pairs: 71 for bread, 73 for mana,
// 76 for meat, with value 1 for meat except kind 210, which has 5.
#define PERM_FOOD   {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0}
// Kinds 176..182, the coin and the six orbs. With only pick up, put down and throw set, this is
// the smallest set among the kinds that can be carried, and no flag starts an effect of the item
// itself. The orbs' descriptions speak of merging, which has no column here. Although they share
// the macro, the rows differ elsewhere: the coin has price 0 and the pairs {74, 2}, the orbs have
// prices of 30000 to 50000 and no pairs. Kinds 176, 177 and 182 are not listed, so
// item_kind_by_index steps from 174 to 178 and from 181 to 183.
#define PERM_COIN   {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0}
// Kinds 211, 212 and 213. Go (16) is set in this template alone, and it is the only flag here:
// with pick up, put down and throw all clear, the row grants nothing that would move these kinds
// into or out of a bag. Kinds 211 and 212 have the same name, description, price and effect and
// differ in nothing but their id, so they must be told apart by number and not by text. None of
// the three is listed. Their category is CAT_SPECIAL, which the empty rows use too, so the
// category alone does not identify a way to the next floor.
#define PERM_STAIRS {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}
// Kind 215 only. It is PERM_COIN with self (9) added, or PERM_STAFF with swing (7) and name (12)
// removed. The kind is CAT_SPECIAL like the stairs and the empty rows, but it is the one row of
// that category that can be picked up, put down and thrown, and the one with a price other than 0.
// Code that skips CAT_SPECIAL as something that cannot be carried would therefore skip the torch
// as well; the pick up flag is what separates it. It is not listed, so item_kind_by_index does not
// return it.
#define PERM_TORCH  {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0}
// Used by kind 214 and, through EMPTY_ROW, by the 33 empty rows. All flags being 0 thus does not
// prove that a row is empty, and neither do listed 0, price 0 or CAT_SPECIAL, since 214 shares
// these as well. What does separate them is the use effect: it is null in the empty rows and set
// in each of the other 183, 214 included. Step on (14), disarm (15) and change job (17) are 0 in
// every template of this table, so no item kind grants them; the columns still have to be present
// to keep go at position 16.
#define PERM_NONE   {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}

// Ability ids run from 0 to 217, so 218 is the first number that names none. Zeros could not serve
// here, because 0 is an id in use and {0, 0} would read as that ability with value 0. A reader
// must compare the id with 218 before using it as an index: equip_ability_table has 218 entries
// per kind, so [0][218] lies past the end of its row. All three pairs are given since weapon,
// shield and ring are looked up separately. Staffs, scrolls, equipment, arrows, orbs and the
// special kinds use this, as do stones 114 and 115.
#define NO_PAIRS {{218, 0}, {218, 0}, {218, 0}}
// Fills a free kind number so that the rows after it keep their place. A row's index comes from
// its position in the list and not from the argument, so the argument must equal that position. If
// EMPTY_ROW(170) were deleted, kind 171 would move to index 170 and all later kinds would shift by
// one, and the compiler would accept it, filling the missing last row with zeros. The four effect
// and action slots are null, so they must be tested before a call. Each continued line has to end
// in its backslash; a line comment before it would swallow the next line.
#define EMPTY_ROW(kind) \
  {kind, CAT_SPECIAL, 0, 0, 0, 0, READ_NOT_A_SCROLL, 0, NO_PAIRS, "", "", "", PERM_NONE, \
   nullptr, nullptr, nullptr, nullptr}

// Row layout: id, category, price, base main, base sub, reserved, read target, listed, pairs
// (weapon, shield, ring), unidentified name at start-up, kind name, description, permissions,
// use effect, staff action, read effect, read action.
const ItemRow item_table[ITEM_KIND_COUNT] = {
    // 0 力上昇の草: 腕力増加
    {0, CAT_GRASS, 2000, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{83, 2}, {83, 2}, {83, 2}},
     "透明な草", "力上昇の草",
     "腕力が上がる。",
     PERM_GRASS, &tas_exe_eff_power_up, nullptr, nullptr, nullptr},
    // 1 魔力上昇の草: 魔力増加
    {1, CAT_GRASS, 2000, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{85, 2}, {85, 2}, {85, 2}},
     "うす紫色の草", "魔力上昇の草",
     "魔力が上がる。",
     PERM_GRASS, &tas_exe_eff_magic_up, nullptr, nullptr, nullptr},
    // 2 器用さ上昇の草: 器用さ増加
    {2, CAT_GRASS, 2000, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{84, 2}, {84, 2}, {84, 2}},
     "うす茶色の草", "器用さ上昇の草",
     "器用さが上がる。",
     PERM_GRASS, &tas_exe_eff_dex_up, nullptr, nullptr, nullptr},
    // 3 ＨＰ低下の草: 最大ＨＰ増加
    {3, CAT_GRASS, 2000, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{81, 10}, {81, 10}, {81, 10}},
     "橙色の草", "ＨＰ低下の草",
     "最大ＨＰが下がってしまう。投げつければ敵の体力を削れる。",
     PERM_GRASS, &tas_exe_eff_hp_down, nullptr, nullptr, nullptr},
    // 4 ＭＰ低下の草: 最大ＭＰ増加
    {4, CAT_GRASS, 2000, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{82, 10}, {82, 10}, {82, 10}},
     "ピンクの草", "ＭＰ低下の草",
     "最大ＭＰが下がってしまう。投げつければ敵の魔力を削れる。",
     PERM_GRASS, &tas_exe_eff_mp_down, nullptr, nullptr, nullptr},
    // 5 爆発草: 武器 追加効果・爆発、盾 反撃効果・爆発、指輪 爆発
    {5, CAT_GRASS, 1000, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{11, 5}, {44, 5}, {94, 1}},
     "まがった草", "爆発草",
     "爆発する成分で構成されている危険な草。",
     PERM_GRASS, &tas_exe_eff_bomb, nullptr, nullptr, nullptr},
    // 6 薬草: 武器 攻撃時ＨＰ回復、盾 ダメージ時ＨＰ回復、指輪 ＨＰ回復量増加
    {6, CAT_GRASS, 1000, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{19, 1}, {50, 1}, {92, 3}},
     "青い草", "薬草",
     "ＨＰがすべて回復する。",
     PERM_GRASS, &tas_exe_eff_medical_s, nullptr, nullptr, nullptr},
    // 7 毒草: 武器 追加効果・毒、盾 反撃効果・毒、指輪 毒耐性
    {7, CAT_GRASS, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{1, 5}, {34, 5}, {55, 40}},
     "紫の草", "毒草",
     "毒を受けてしまう。敵に投げつけて使うのが賢い。",
     PERM_GRASS, &tas_exe_eff_poison, nullptr, nullptr, nullptr},
    // 8 痺れ草: 武器 追加効果・麻痺、盾 反撃効果・麻痺、指輪 麻痺耐性
    {8, CAT_GRASS, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{2, 5}, {35, 5}, {56, 40}},
     "黄色い草", "痺れ草",
     "体が痺れて動けなくなる。敵に投げれば足止めになる。",
     PERM_GRASS, &tas_exe_eff_stan, nullptr, nullptr, nullptr},
    // 9 眠り草: 武器 追加効果・眠り、盾 反撃効果・眠り、指輪 眠り耐性
    {9, CAT_GRASS, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{3, 3}, {36, 3}, {57, 40}},
     "ぷよぷよの草", "眠り草",
     "深い眠りに落ちてしまう。敵に投げれば眠らせられる。",
     PERM_GRASS, &tas_exe_eff_sleep, nullptr, nullptr, nullptr},
    // 10 混乱草: 武器 追加効果・混乱、盾 反撃効果・混乱、指輪 混乱耐性
    {10, CAT_GRASS, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{4, 2}, {37, 2}, {58, 40}},
     "白い草", "混乱草",
     "頭が混乱してまっすぐ歩けなくなる。敵に投げて使おう。",
     PERM_GRASS, &tas_exe_eff_confuse, nullptr, nullptr, nullptr},
    // 11 魅了草: 武器 追加効果・魅了、盾 反撃効果・魅了、指輪 魅了耐性
    {11, CAT_GRASS, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{5, 2}, {38, 2}, {59, 40}},
     "黒い草", "魅了草",
     "飲んだ者を魅了してしまう。敵に投げれば味方にできる。",
     PERM_GRASS, &tas_exe_eff_charm, nullptr, nullptr, nullptr},
    // 12 狂戦士の草: 武器 追加効果・狂戦士化、盾 反撃効果・狂戦士化、指輪 狂戦士化耐性
    {12, CAT_GRASS, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{6, 5}, {39, 5}, {60, 40}},
     "茶色い草", "狂戦士の草",
     "我を忘れて暴れ出してしまう。敵に投げると同士討ちを誘う。",
     PERM_GRASS, &tas_exe_eff_berserk, nullptr, nullptr, nullptr},
    // 13 スキル封印の草: 武器 追加効果・スキル封印、盾 反撃効果・スキル封印、指輪 スキル封印耐性
    {13, CAT_GRASS, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{7, 5}, {40, 5}, {61, 40}},
     "赤茶色の草", "スキル封印の草",
     "スキルが封印されて使えなくなる。",
     PERM_GRASS, &tas_exe_eff_tokugifuuinn, nullptr, nullptr, nullptr},
    // 14 能力封印の草: 武器 追加効果・能力封印、盾 反撃効果・能力封印、指輪 能力封印耐性
    {14, CAT_GRASS, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{8, 5}, {41, 5}, {62, 40}},
     "赤紫色の草", "能力封印の草",
     "特殊な能力が封印されてしまう。",
     PERM_GRASS, &tas_exe_eff_nouryokufuuinn, nullptr, nullptr, nullptr},
    // 15 転送の草: 武器 追加効果・ワープ、盾 反撃効果・ワープ、指輪 おもり
    {15, CAT_GRASS, 1000, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{13, 5}, {46, 5}, {69, 1}},
     "灰色の草", "転送の草",
     "フロアのどこかへ飛ばされる。危ない時の逃げ道になる。",
     PERM_GRASS, &tas_exe_eff_warp, nullptr, nullptr, nullptr},
    // 16 状態回復の草: 防御率強化
    {16, CAT_GRASS, 1000, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{128, 2}, {128, 2}, {128, 2}},
     "肌色の草", "状態回復の草",
     "毒や麻痺などの悪い状態をすべて治す。",
     PERM_GRASS, &tas_exe_eff_status_recovery, nullptr, nullptr, nullptr},
    // 17 倍速の草: 回避率強化
    {17, CAT_GRASS, 1000, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{127, 2}, {127, 2}, {127, 2}},
     "深緑色の草", "倍速の草",
     "しばらくの間、倍の速さで動けるようになる。",
     PERM_GRASS, &tas_exe_eff_dualmove, nullptr, nullptr, nullptr},
    // 18 連鎖の草: クリティカルヒット
    {18, CAT_GRASS, 2000, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{21, 5}, {21, 5}, {21, 5}},
     "深紅色の草", "連鎖の草",
     "しばらくの間、連鎖の力が身に宿る。",
     PERM_GRASS, &tas_exe_eff_chain, nullptr, nullptr, nullptr},
    // 19 無敵の草: クリティカルガード
    {19, CAT_GRASS, 2000, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{52, 5}, {52, 5}, {52, 5}},
     "深青色の草", "無敵の草",
     "しばらくの間、どんな攻撃も受け付けなくなる。",
     PERM_GRASS, &tas_exe_eff_muteki, nullptr, nullptr, nullptr},
    // 20 目薬草: 命中率強化
    {20, CAT_GRASS, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{126, 2}, {126, 2}, {126, 2}},
     "漆黒の草", "目薬草",
     "見えない罠や姿を消した敵が見えるようになる。",
     PERM_GRASS, &tas_exe_eff_megusuri, nullptr, nullptr, nullptr},
    // 21 透明草: 武器 追加効果・判別、盾 反撃効果・判別、指輪 反撃効果・判別
    {21, CAT_GRASS, 1000, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{18, 1}, {49, 1}, {49, 1}},
     "クリーム色の草", "透明草",
     "しばらくの間、姿が消えて敵に見つかりにくくなる。",
     PERM_GRASS, &tas_exe_eff_toumei, nullptr, nullptr, nullptr},
    // 22 反射草: 矢防御率強化
    {22, CAT_GRASS, 1000, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{129, 2}, {129, 2}, {129, 2}},
     "こげ茶色の草", "反射草",
     "しばらくの間、魔法を跳ね返すようになる。",
     PERM_GRASS, &tas_exe_eff_hansya, nullptr, nullptr, nullptr},
    // 23 忘却の草: 武器 追加効果・能力封印、盾 反撃効果・能力封印、指輪 能力封印耐性
    {23, CAT_GRASS, 2000, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{8, 10}, {41, 10}, {62, 100}},
     "紅白の草", "忘却の草",
     "覚えている能力を一つ忘れてしまう草。",
     PERM_GRASS, &tas_exe_eff_boukyaku, nullptr, nullptr, nullptr},
    // 24 虚弱の草: 武器 追加効果・スキル封印、盾 反撃効果・スキル封印、指輪 スキル封印耐性
    {24, CAT_GRASS, 2000, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{7, 10}, {40, 10}, {61, 100}},
     "白黒の草", "虚弱の草",
     "覚えているスキルを一つ忘れてしまう草。",
     PERM_GRASS, &tas_exe_eff_kyojyaku, nullptr, nullptr, nullptr},
    // 25 火炎の草: 武器 追加効果・炎、盾 反撃効果・炎、指輪 魔法防御率強化
    {25, CAT_GRASS, 1000, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{17, 3}, {48, 3}, {130, 3}},
     "群青色の草", "火炎の草",
     "足元から火柱が噴き上がる。投げると敵を焼き尽くす。",
     PERM_GRASS, &tas_exe_eff_firetree, nullptr, nullptr, nullptr},
    // 26 レベルアップの草: 経験値アップ
    {26, CAT_GRASS, 2000, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{113, 3}, {113, 3}, {113, 3}},
     "青緑の草", "レベルアップの草",
     "レベルが一つ上がる。敵に投げると敵が成長してしまう。",
     PERM_GRASS, &tas_exe_eff_level_upmax, nullptr, nullptr, nullptr},
    EMPTY_ROW(27),
    EMPTY_ROW(28),
    EMPTY_ROW(29),
    // 30 弱炎の杖
    {30, CAT_STAFF, 1000, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "樫の杖", "弱炎の杖",
     "弱い炎の玉を撃ち出す杖。",
     PERM_STAFF, &tas_exe_eff_fire1, &tas_exe_act_fireball1, nullptr, nullptr},
    // 31 炎の杖
    {31, CAT_STAFF, 1500, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "杉の杖", "炎の杖",
     "炎の玉を撃ち出す杖。",
     PERM_STAFF, &tas_exe_eff_fire2, &tas_exe_act_fireball2, nullptr, nullptr},
    // 32 強炎の杖
    {32, CAT_STAFF, 2000, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "桜の杖", "強炎の杖",
     "強烈な炎の玉を撃ち出す杖。",
     PERM_STAFF, &tas_exe_eff_fire3, &tas_exe_act_fireball3, nullptr, nullptr},
    // 33 炸裂炎の杖
    {33, CAT_STAFF, 2000, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "梅の杖", "炸裂炎の杖",
     "当たると周りを巻き込んで炸裂する炎を撃ち出す杖。",
     PERM_STAFF, &tas_exe_eff_bigfire, &tas_exe_act_firebarn, nullptr, nullptr},
    // 34 火柱の杖
    {34, CAT_STAFF, 1800, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "重い杖", "火柱の杖",
     "狙った相手の足元から火柱を噴き上げる杖。",
     PERM_STAFF, &tas_exe_eff_firetree, &tas_exe_act_firetree, nullptr, nullptr},
    // 35 雷の杖
    {35, CAT_STAFF, 2000, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "楓の杖", "雷の杖",
     "稲妻を落として敵を打つ杖。",
     PERM_STAFF, &tas_exe_eff_thunder, &tas_exe_act_thunder, nullptr, nullptr},
    // 36 小回復の杖
    {36, CAT_STAFF, 1000, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "柳の杖", "小回復の杖",
     "魔法を受けた者のＨＰを少し回復する杖。",
     PERM_STAFF, &tas_exe_eff_recovery1, &tas_exe_act_spell, nullptr, nullptr},
    // 37 回復の杖
    {37, CAT_STAFF, 1500, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "ガラスの杖", "回復の杖",
     "魔法を受けた者のＨＰを回復する杖。",
     PERM_STAFF, &tas_exe_eff_recovery2, &tas_exe_act_spell, nullptr, nullptr},
    // 38 大回復の杖
    {38, CAT_STAFF, 2000, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "鉄の杖", "大回復の杖",
     "魔法を受けた者のＨＰを大きく回復する杖。",
     PERM_STAFF, &tas_exe_eff_recovery3, &tas_exe_act_spell, nullptr, nullptr},
    // 39 吹き飛ばしの杖
    {39, CAT_STAFF, 1200, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "金の杖", "吹き飛ばしの杖",
     "魔法を受けた者を遠くへ吹き飛ばす杖。",
     PERM_STAFF, &tas_exe_eff_fukitobasi, &tas_exe_act_spell, nullptr, nullptr},
    // 40 毒の杖
    {40, CAT_STAFF, 1500, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "銀の杖", "毒の杖",
     "魔法を受けた者を毒にする杖。",
     PERM_STAFF, &tas_exe_eff_poison, &tas_exe_act_spell, nullptr, nullptr},
    // 41 麻痺の杖
    {41, CAT_STAFF, 1600, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "銅の杖", "麻痺の杖",
     "魔法を受けた者を麻痺させる杖。",
     PERM_STAFF, &tas_exe_eff_stan, &tas_exe_act_spell, nullptr, nullptr},
    // 42 睡眠の杖
    {42, CAT_STAFF, 1400, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "錫の杖", "睡眠の杖",
     "魔法を受けた者を眠らせる杖。",
     PERM_STAFF, &tas_exe_eff_sleep, &tas_exe_act_spell, nullptr, nullptr},
    // 43 混乱の杖
    {43, CAT_STAFF, 1700, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "鉛の杖", "混乱の杖",
     "魔法を受けた者を混乱させる杖。",
     PERM_STAFF, &tas_exe_eff_confuse, &tas_exe_act_spell, nullptr, nullptr},
    // 44 魅了の杖
    {44, CAT_STAFF, 2500, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "鋼の杖", "魅了の杖",
     "魔法を受けた者を魅了して味方にする杖。",
     PERM_STAFF, &tas_exe_eff_charm, &tas_exe_act_spell, nullptr, nullptr},
    // 45 狂戦士の杖
    {45, CAT_STAFF, 1300, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "ブナの杖", "狂戦士の杖",
     "魔法を受けた者を狂戦士にして暴れさせる杖。",
     PERM_STAFF, &tas_exe_eff_berserk, &tas_exe_act_spell, nullptr, nullptr},
    // 46 スキル封印の杖
    {46, CAT_STAFF, 1800, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "黄土色の杖", "スキル封印の杖",
     "魔法を受けた者のスキルを封印する杖。",
     PERM_STAFF, &tas_exe_eff_tokugifuuinn, &tas_exe_act_spell, nullptr, nullptr},
    // 47 能力封印の杖
    {47, CAT_STAFF, 1200, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "黄緑色の杖", "能力封印の杖",
     "魔法を受けた者の特殊な能力を封印する杖。",
     PERM_STAFF, &tas_exe_eff_nouryokufuuinn, &tas_exe_act_spell, nullptr, nullptr},
    // 48 物理バリアの杖
    {48, CAT_STAFF, 1000, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "イチイの杖", "物理バリアの杖",
     "魔法を受けた者を物理攻撃から守る壁で包む杖。",
     PERM_STAFF, &tas_exe_eff_powdef, &tas_exe_act_spell, nullptr, nullptr},
    // 49 魔法バリアの杖
    {49, CAT_STAFF, 1000, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "檜の杖", "魔法バリアの杖",
     "魔法を受けた者を魔法攻撃から守る壁で包む杖。",
     PERM_STAFF, &tas_exe_eff_magdef, &tas_exe_act_spell, nullptr, nullptr},
    // 50 光の壁の杖
    {50, CAT_STAFF, 1000, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "竹の杖", "光の壁の杖",
     "魔法を受けた者を光の壁で包み、攻撃を防ぐ杖。",
     PERM_STAFF, &tas_exe_eff_lightbarrier, &tas_exe_act_spell, nullptr, nullptr},
    // 51 ＭＰバリアの杖
    {51, CAT_STAFF, 1000, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "まがった杖", "ＭＰバリアの杖",
     "魔法を受けた者をＭＰで身を守る壁で包む杖。",
     PERM_STAFF, &tas_exe_eff_mpbarrier, &tas_exe_act_spell, nullptr, nullptr},
    // 52 変色の杖
    {52, CAT_STAFF, 2800, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "まっすぐな杖", "変色の杖",
     "魔法を受けた者の色を変えてしまう杖。",
     PERM_STAFF, &tas_exe_eff_c_color, &tas_exe_act_spell, nullptr, nullptr},
    // 53 場所がえの杖
    {53, CAT_STAFF, 1400, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "椿の杖", "場所がえの杖",
     "魔法を受けた者と自分の場所を入れ替える杖。",
     PERM_STAFF, &task_exe_eff_c_place, &tas_exe_act_spell, nullptr, nullptr},
    // 54 ワープの杖
    {54, CAT_STAFF, 1900, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "黒金の杖", "ワープの杖",
     "魔法を受けた者をフロアのどこかへ飛ばす杖。",
     PERM_STAFF, &tas_exe_eff_warp, &tas_exe_act_spell, nullptr, nullptr},
    // 55 引き寄せの杖
    {55, CAT_STAFF, 1100, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "白銀の杖", "引き寄せの杖",
     "魔法を受けた者を目の前まで引き寄せる杖。",
     PERM_STAFF, &tas_exe_eff_hikiyose, &tas_exe_act_spell, nullptr, nullptr},
    // 56 弱化の杖
    {56, CAT_STAFF, 2500, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "柊の杖", "弱化の杖",
     "魔法を受けた者を大きく弱らせる杖。",
     PERM_STAFF, &tas_exe_eff_level_dw2, &tas_exe_act_spell, nullptr, nullptr},
    // 57 強化の杖
    {57, CAT_STAFF, 2500, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "松の杖", "強化の杖",
     "魔法を受けた者を大きく強くする杖。",
     PERM_STAFF, &tas_exe_eff_level_up2, &tas_exe_act_spell, nullptr, nullptr},
    // 58 レベルダウンの杖
    {58, CAT_STAFF, 1500, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "大理石の杖", "レベルダウンの杖",
     "魔法を受けた者のレベルを一つ下げる杖。",
     PERM_STAFF, &tas_exe_eff_level_dw1, &tas_exe_act_spell, nullptr, nullptr},
    // 59 レベルアップの杖
    {59, CAT_STAFF, 1500, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "石の杖", "レベルアップの杖",
     "魔法を受けた者のレベルを一つ上げる杖。",
     PERM_STAFF, &tas_exe_eff_level_up1, &tas_exe_act_spell, nullptr, nullptr},
    // 60 ＨＰ交換の杖
    {60, CAT_STAFF, 1000, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "骨の杖", "ＨＰ交換の杖",
     "魔法を受けた者と自分のＨＰを入れ替える杖。",
     PERM_STAFF, &task_exe_eff_hp_change, &tas_exe_act_spell, nullptr, nullptr},
    // 61 ＭＰ交換の杖
    {61, CAT_STAFF, 1000, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "桃の杖", "ＭＰ交換の杖",
     "魔法を受けた者と自分のＭＰを入れ替える杖。",
     PERM_STAFF, &task_exe_eff_mp_change, &tas_exe_act_spell, nullptr, nullptr},
    // 62 倍速の杖
    {62, CAT_STAFF, 1700, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "ねじれた杖", "倍速の杖",
     "魔法を受けた者を倍の速さで動けるようにする杖。",
     PERM_STAFF, &tas_exe_eff_dualmove, &tas_exe_act_spell, nullptr, nullptr},
    // 63 腐食の杖
    {63, CAT_STAFF, 1100, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "ゆがんだ杖", "腐食の杖",
     "魔法を受けた者をアンデッド化させたり、食べ物を腐らせたりする杖。",
     PERM_STAFF, &tas_exe_eff_fusyoku, &tas_exe_act_spell, nullptr, nullptr},
    // 64 高価な杖
    {64, CAT_STAFF, 15000, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "赤い杖", "高価な杖",
     "とても高く売れるが、振っても何も起こらない杖。",
     PERM_STAFF, &tas_exe_eff_no, &tas_exe_act_spell, nullptr, nullptr},
    // 65 変化の杖
    {65, CAT_STAFF, 1600, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "金色の杖", "変化の杖",
     "魔法を受けた者を別のモンスターに変えてしまう杖。",
     PERM_STAFF, &task_exe_eff_henge, &tas_exe_act_spell, nullptr, nullptr},
    // 66 壁破壊の杖
    {66, CAT_STAFF, 1400, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "銀色の杖", "壁破壊の杖",
     "目の前の壁を打ち崩して道を作る杖。",
     PERM_STAFF, &tas_exe_eff_kabehakai, &tas_exe_act_breakwallspell, nullptr, nullptr},
    // 67 ＨＰ吸収の杖
    {67, CAT_STAFF, 2000, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "青い杖", "ＨＰ吸収の杖",
     "魔法を受けた者からＨＰを吸い取る杖。",
     PERM_STAFF, &task_exe_eff_hp_stolen, &tas_exe_act_spell, nullptr, nullptr},
    // 68 ＭＰ吸収の杖
    {68, CAT_STAFF, 2100, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "黄色い杖", "ＭＰ吸収の杖",
     "魔法を受けた者からＭＰを吸い取る杖。",
     PERM_STAFF, &task_exe_eff_mp_stolen, &tas_exe_act_spell, nullptr, nullptr},
    // 69 分裂の杖
    {69, CAT_STAFF, 2300, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "青銅の杖", "分裂の杖",
     "魔法を受けた者を二つに分裂させる杖。",
     PERM_STAFF, &tas_exe_eff_bunretu, &tas_exe_act_spell, nullptr, nullptr},
    // 70 時限爆弾の杖
    {70, CAT_STAFF, 1400, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "黒い杖", "時限爆弾の杖",
     "魔法を受けた者に時限爆弾を仕掛ける杖。",
     PERM_STAFF, &tas_exe_eff_timerbombset, &tas_exe_act_spell, nullptr, nullptr},
    // 71 ドールの杖
    {71, CAT_STAFF, 2800, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "粘土の杖", "ドールの杖",
     "魔法を受けた者をドールに変えてしまう杖。",
     PERM_STAFF, &tas_exe_eff_doll_st, &tas_exe_act_spell, nullptr, nullptr},
    // 72 パワーライズの杖
    {72, CAT_STAFF, 1000, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "真鍮の杖", "パワーライズの杖",
     "魔法を受けた者の攻撃力を上げる杖。",
     PERM_STAFF, &tas_exe_eff_power_rize, &tas_exe_act_spell, nullptr, nullptr},
    // 73 パワーダウンの杖
    {73, CAT_STAFF, 1200, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "象牙の杖", "パワーダウンの杖",
     "魔法を受けた者の攻撃力を下げる杖。",
     PERM_STAFF, &tas_exe_eff_power_down_skill, &tas_exe_act_spell, nullptr, nullptr},
    // 74 マジックライズの杖
    {74, CAT_STAFF, 1000, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "白金の杖", "マジックライズの杖",
     "魔法を受けた者の魔法の力を上げる杖。",
     PERM_STAFF, &tas_exe_eff_magic_rize, &tas_exe_act_spell, nullptr, nullptr},
    // 75 マジックダウンの杖
    {75, CAT_STAFF, 1200, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "陶器の杖", "マジックダウンの杖",
     "魔法を受けた者の魔法の力を下げる杖。",
     PERM_STAFF, &tas_exe_eff_magic_down_skill, &tas_exe_act_spell, nullptr, nullptr},
    EMPTY_ROW(76),
    EMPTY_ROW(77),
    EMPTY_ROW(78),
    EMPTY_ROW(79),
    // 80 火炎の巻物
    {80, CAT_SCROLL, 2000, 0, 0, 0, READ_NO_TARGET, 1, NO_PAIRS,
     "竜の絵の巻物", "火炎の巻物",
     "部屋の中の敵すべてを炎で包む。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &tas_exe_eff_fire1, &tas_exe_act_roomatack},
    // 81 階段ワープの巻物
    {81, CAT_SCROLL, 2000, 0, 0, 0, READ_NO_TARGET, 1, NO_PAIRS,
     "桜の絵の巻物", "階段ワープの巻物",
     "このフロアの階段まで一瞬で移動する。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &tas_exe_eff_kaidanwarp, &tas_exe_act_me},
    // 82 モンスターの巻物
    {82, CAT_SCROLL, 2000, 0, 0, 0, READ_NO_TARGET, 1, NO_PAIRS,
     "壺の絵の巻物", "モンスターの巻物",
     "周りにモンスターを呼び寄せてしまう。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &tas_exe_eff_monster_sc, &tas_exe_act_me},
    // 83 識別の巻物
    {83, CAT_SCROLL, 1000, 0, 0, 0, READ_PICK_ITEM, 1, NO_PAIRS,
     "川の絵の巻物", "識別の巻物",
     "選んだアイテムの正体がわかる。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &task_exe_eff_sikibetu_object, nullptr},
    // 84 透視の巻物
    {84, CAT_SCROLL, 1000, 0, 0, 0, READ_NO_TARGET, 1, NO_PAIRS,
     "谷の絵の巻物", "透視の巻物",
     "フロアの地形、アイテム、敵の位置がすべてわかる。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &tas_exe_eff_tousi, &tas_exe_act_me},
    // 85 解呪の巻物
    {85, CAT_SCROLL, 2000, 0, 0, 0, READ_NO_TARGET, 1, NO_PAIRS,
     "猫の絵の巻物", "解呪の巻物",
     "持っている物の呪いをすべて解く。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &task_exe_eff_allkaijyu_object, &tas_exe_act_me},
    // 86 呪いの巻物
    {86, CAT_SCROLL, 2000, 0, 0, 0, READ_NO_TARGET, 1, NO_PAIRS,
     "虎の絵の巻物", "呪いの巻物",
     "持っている物が呪われてしまう。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &task_exe_eff_curse_object, &tas_exe_act_me},
    // 87 増殖の巻物
    {87, CAT_SCROLL, 4000, 0, 0, 0, READ_PICK_ITEM, 1, NO_PAIRS,
     "虫の絵の巻物", "増殖の巻物",
     "選んだアイテムを一つ増やす。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &task_exe_eff_zousyoku_object, nullptr},
    // 88 罠の巻物
    {88, CAT_SCROLL, 1000, 0, 0, 0, READ_NO_TARGET, 1, NO_PAIRS,
     "月の絵の巻物", "罠の巻物",
     "足元の周りに罠をたくさん作ってしまう。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &task_exe_eff_trap_sc_object, &tas_exe_act_me},
    // 89 パンの巻物
    {89, CAT_SCROLL, 1000, 0, 0, 0, READ_PICK_ITEM, 1, NO_PAIRS,
     "花の絵の巻物", "パンの巻物",
     "選んだアイテムをパンに変えてしまう。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &task_exe_eff_pan_object, nullptr},
    // 90 破壊の巻物
    {90, CAT_SCROLL, 4000, 0, 0, 0, READ_PICK_ITEM, 1, NO_PAIRS,
     "湖の絵の巻物", "破壊の巻物",
     "選んだアイテムを壊してしまう。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &task_exe_eff_hakai_object, nullptr},
    // 91 匂い付けの巻物
    {91, CAT_SCROLL, 1000, 0, 0, 0, READ_PICK_ITEM, 1, NO_PAIRS,
     "魚の絵の巻物", "匂い付けの巻物",
     "選んだアイテムに魔物を引き寄せる匂いを付ける。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &task_exe_eff_smell_object, nullptr},
    // 92 ドールの巻物
    {92, CAT_SCROLL, 2000, 0, 0, 0, READ_NO_TARGET, 1, NO_PAIRS,
     "牛の絵の巻物", "ドールの巻物",
     "周りにドールを呼び出す。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &tas_exe_eff_doll_sc, &tas_exe_act_me},
    // 93 金縛りの巻物
    {93, CAT_SCROLL, 2000, 0, 0, 0, READ_NO_TARGET, 1, NO_PAIRS,
     "木の絵の巻物", "金縛りの巻物",
     "部屋の中の敵すべてを金縛りにする。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &tas_exe_eff_kanasibari, &tas_exe_act_roomatack},
    // 94 殺し合いの巻物
    {94, CAT_SCROLL, 2000, 0, 0, 0, READ_NO_TARGET, 1, NO_PAIRS,
     "空の絵の巻物", "殺し合いの巻物",
     "部屋の中の敵を狂戦士にして殺し合わせる。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &tas_exe_eff_berserk, &tas_exe_act_roomatack},
    // 95 大爆発の巻物
    {95, CAT_SCROLL, 2000, 0, 0, 0, READ_NO_TARGET, 1, NO_PAIRS,
     "雲の絵の巻物", "大爆発の巻物",
     "部屋の中の物をすべて爆発させる。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &tas_exe_eff_objectbomb, &tas_exe_act_room_object},
    // 96 強化の巻物
    {96, CAT_SCROLL, 4000, 0, 0, 0, READ_PICK_ITEM, 1, NO_PAIRS,
     "山の絵の巻物", "強化の巻物",
     "選んだアイテムを強化する。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &task_exe_eff_kyouka_object, nullptr},
    // 97 雷の巻物
    {97, CAT_SCROLL, 4000, 0, 0, 0, READ_NO_TARGET, 1, NO_PAIRS,
     "鳥の絵の巻物", "雷の巻物",
     "部屋の中の敵すべてに精霊王の雷を落とす。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &tas_exe_eff_seireiou_thunder, &tas_exe_act_noreflex_roomatack},
    // 98 火柱の巻物
    {98, CAT_SCROLL, 2000, 0, 0, 0, READ_NO_TARGET, 1, NO_PAIRS,
     "犬の絵の巻物", "火柱の巻物",
     "周りに火柱を噴き上げる。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &tas_exe_eff_firetree_sc, &tas_exe_act_me},
    // 99 黒霧の巻物
    {99, CAT_SCROLL, 4000, 0, 0, 0, READ_NO_TARGET, 1, NO_PAIRS,
     "森の絵の巻物", "黒霧の巻物",
     "部屋に黒い霧を満たし、敵のＨＰを奪い取る。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &task_exe_eff_hp_stolen_d, &tas_exe_act_noreflex_roomatack},
    // 100 物集めの巻物
    {100, CAT_SCROLL, 2000, 0, 0, 0, READ_NO_TARGET, 1, NO_PAIRS,
     "石の絵の巻物", "物集めの巻物",
     "フロアに落ちているアイテムを足元に集める。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &tas_exe_eff_itemcollect, &tas_exe_act_me},
    // 101 敵集めの巻物
    {101, CAT_SCROLL, 2000, 0, 0, 0, READ_NO_TARGET, 1, NO_PAIRS,
     "崖の絵の巻物", "敵集めの巻物",
     "フロアのモンスターを周りに呼び集める。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &tas_exe_eff_monstercollect, &tas_exe_act_me},
    // 102 自己強化の巻物
    {102, CAT_SCROLL, 2000, 0, 0, 0, READ_NO_TARGET, 1, NO_PAIRS,
     "虹の絵の巻物", "自己強化の巻物",
     "自分の力をしばらくの間高める。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &tas_exe_eff_rize_me, &tas_exe_act_me},
    // 103 気まぐれの巻物
    {103, CAT_SCROLL, 4000, 0, 0, 0, READ_NO_TARGET, 1, NO_PAIRS,
     "熊の絵の巻物", "気まぐれの巻物",
     "何が起こるかわからない。読んでみてのお楽しみ。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &tas_exe_eff_kyomupower, &tas_exe_act_me},
    // 104 モンハウの巻物
    {104, CAT_SCROLL, 4000, 0, 0, 0, READ_NO_TARGET, 1, NO_PAIRS,
     "猪の絵の巻物", "モンハウの巻物",
     "今いる部屋をモンスターハウスに変えてしまう。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &tas_exe_eff_monsterhouse_sc, &tas_exe_act_me},
    // 105 ユニークの巻物
    {105, CAT_SCROLL, 4000, 0, 0, 0, READ_NO_TARGET, 1, NO_PAIRS,
     "猿の絵の巻物", "ユニークの巻物",
     "ユニークモンスターを呼び出してしまう。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &tas_exe_eff_uniqcome_sc, &tas_exe_act_me},
    // 106 召喚の巻物
    {106, CAT_SCROLL, 4000, 0, 0, 0, READ_NO_TARGET, 1, NO_PAIRS,
     "太陽の絵の巻物", "召喚の巻物",
     "味方になるモンスターを呼び出す。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &tas_exe_eff_syoukan_sc, &tas_exe_act_me},
    // 107 亜空間の巻物
    {107, CAT_SCROLL, 2000, 0, 0, 0, READ_NO_TARGET, 1, NO_PAIRS,
     "皿の絵の巻物", "亜空間の巻物",
     "部屋の中の敵すべてをどこかへ飛ばしてしまう。",
     PERM_SCROLL, &tas_exe_eff_throwitem, nullptr, &tas_exe_eff_warp, &tas_exe_act_roomatack},
    EMPTY_ROW(108),
    EMPTY_ROW(109),
    // 110 火の魔石: 火属性スキルコスト軽減
    {110, CAT_MAGIC_STONE, 30000, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{114, 10}, {114, 10}, {114, 10}},
     "", "火の魔石",
     "火の力が宿る魔石。使うと火属性のスキルを一つ覚える。",
     PERM_STONE, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 111 風の魔石: 風属性スキルコスト軽減
    {111, CAT_MAGIC_STONE, 30000, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{116, 10}, {116, 10}, {116, 10}},
     "", "風の魔石",
     "風の力が宿る魔石。使うと風属性のスキルを一つ覚える。",
     PERM_STONE, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 112 水の魔石: 水属性スキルコスト軽減
    {112, CAT_MAGIC_STONE, 30000, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{115, 10}, {115, 10}, {115, 10}},
     "", "水の魔石",
     "水の力が宿る魔石。使うと水属性のスキルを一つ覚える。",
     PERM_STONE, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 113 土の魔石: 土属性スキルコスト軽減
    {113, CAT_MAGIC_STONE, 30000, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{117, 10}, {117, 10}, {117, 10}},
     "", "土の魔石",
     "土の力が宿る魔石。使うと土属性のスキルを一つ覚える。",
     PERM_STONE, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 114 光の魔石
    {114, CAT_MAGIC_STONE, 20000, 0, 0, 0, READ_NOT_A_SCROLL, 0, NO_PAIRS,
     "", "光の魔石",
     "光の力が宿る魔石。今はまだ何も語らない。",
     PERM_STONE, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 115 闇の魔石
    {115, CAT_MAGIC_STONE, 20000, 0, 0, 0, READ_NOT_A_SCROLL, 0, NO_PAIRS,
     "", "闇の魔石",
     "闇の力が宿る魔石。今はまだ何も語らない。",
     PERM_STONE, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 116 虚無の魔石: 無属性スキルコスト軽減
    {116, CAT_MAGIC_STONE, 40000, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{118, 10}, {118, 10}, {118, 10}},
     "", "虚無の魔石",
     "虚無の力が宿る魔石。使うと無属性のスキルを一つ覚える。",
     PERM_STONE, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    EMPTY_ROW(117),
    EMPTY_ROW(118),
    EMPTY_ROW(119),
    // 120 メイス
    {120, CAT_WEAPON, 4000, 8, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "メイス",
     "重い頭で殴りつける鈍器。扱いやすい。",
     PERM_WEAPON, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 121 セプター
    {121, CAT_WEAPON, 4000, 3, 12, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "セプター",
     "魔術師が好んで使う杖のような鈍器。狙いを付けやすい。",
     PERM_WEAPON, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 122 ダガー
    {122, CAT_WEAPON, 3000, 6, 13, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "ダガー",
     "小回りの利く短剣。非常に当てやすい。",
     PERM_WEAPON, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 123 ディフェンダー
    {123, CAT_WEAPON, 3000, 7, 8, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "ディフェンダー",
     "攻めと守りの釣り合いが取れた剣。",
     PERM_WEAPON, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 124 ロングソード
    {124, CAT_WEAPON, 4000, 8, 3, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "ロングソード",
     "標準的な長剣。",
     PERM_WEAPON, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 125 クレイモア
    {125, CAT_WEAPON, 4000, 10, -3, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "クレイモア",
     "両手で振るう大剣。威力は高いが少し当てにくい。",
     PERM_WEAPON, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 126 カタナ
    {126, CAT_WEAPON, 5000, 10, 5, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "カタナ",
     "鋭い切れ味を持つ東方の剣。威力と命中を兼ね備える。",
     PERM_WEAPON, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 127 ナタ
    {127, CAT_WEAPON, 3000, 7, 6, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "ナタ",
     "肉厚の刃を持つ鉈。木を切るのにも使える。",
     PERM_WEAPON, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 128 ハンドアクス
    {128, CAT_WEAPON, 3000, 9, -1, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "ハンドアクス",
     "片手で扱える斧。",
     PERM_WEAPON, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 129 グレイブ
    {129, CAT_WEAPON, 4000, 10, -4, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "グレイブ",
     "長い柄に刃を付けた武器。威力は高いが当てにくい。",
     PERM_WEAPON, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 130 バトルアクス
    {130, CAT_WEAPON, 4000, 11, -6, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "バトルアクス",
     "戦場で使われる大斧。威力は高いがかなり当てにくい。",
     PERM_WEAPON, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 131 プージ
    {131, CAT_WEAPON, 5000, 13, -8, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "プージ",
     "長い柄の先に重い刃を付けた武器。最も威力が高い。",
     PERM_WEAPON, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 132 円盾
    {132, CAT_SHIELD, 4000, 4, 12, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "円盾",
     "丸い形の盾。攻撃をよくかわせる。",
     PERM_ARMOUR, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 133 小盾
    {133, CAT_SHIELD, 3000, 6, 7, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "小盾",
     "軽くて扱いやすい小さな盾。",
     PERM_ARMOUR, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 134 大盾
    {134, CAT_SHIELD, 3000, 10, -7, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "大盾",
     "体を覆うほど大きな盾。防御力は高いが動きにくい。",
     PERM_ARMOUR, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 135 棘盾
    {135, CAT_SHIELD, 4000, 9, -3, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "棘盾",
     "表面に棘が並んだ盾。",
     PERM_ARMOUR, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 136 重盾
    {136, CAT_SHIELD, 4000, 12, -15, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "重盾",
     "分厚く重い鉄の盾。防御力は非常に高いがとても動きにくい。",
     PERM_ARMOUR, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 137 竜盾
    {137, CAT_SHIELD, 5000, 10, 5, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "竜盾",
     "竜の鱗で作られた盾。堅く軽い。",
     PERM_ARMOUR, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 138 魔法盾
    {138, CAT_SHIELD, 4000, 5, 6, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "魔法盾",
     "魔力を帯びた盾。",
     PERM_ARMOUR, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 139 聖盾
    {139, CAT_SHIELD, 3000, 7, 2, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "聖盾",
     "聖なる加護を受けた盾。",
     PERM_ARMOUR, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 140 指輪
    {140, CAT_RING, 5000, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "指輪",
     "不思議な力が込められた指輪。",
     PERM_ARMOUR, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    EMPTY_ROW(141),
    EMPTY_ROW(142),
    EMPTY_ROW(143),
    EMPTY_ROW(144),
    EMPTY_ROW(145),
    EMPTY_ROW(146),
    EMPTY_ROW(147),
    EMPTY_ROW(148),
    EMPTY_ROW(149),
    EMPTY_ROW(150),
    EMPTY_ROW(151),
    EMPTY_ROW(152),
    EMPTY_ROW(153),
    EMPTY_ROW(154),
    EMPTY_ROW(155),
    EMPTY_ROW(156),
    EMPTY_ROW(157),
    EMPTY_ROW(158),
    EMPTY_ROW(159),
    // 160 骨の矢
    {160, CAT_ARROW, 100, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "骨の矢",
     "骨を削って作った矢。",
     PERM_ARROW, &tas_exe_eff_normal_arrow, nullptr, nullptr, nullptr},
    // 161 銀の矢
    {161, CAT_ARROW, 200, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "銀の矢",
     "銀で作られた矢。",
     PERM_ARROW, &tas_exe_eff_silver_arrow, nullptr, nullptr, nullptr},
    // 162 状態変化の矢
    {162, CAT_ARROW, 300, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "状態変化の矢",
     "当たった相手を悪い状態にする矢。",
     PERM_ARROW, &tas_exe_eff_status_arrow, nullptr, nullptr, nullptr},
    // 163 貫通の矢
    {163, CAT_ARROW, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "貫通の矢",
     "敵を貫いて飛んでいく矢。",
     PERM_ARROW, &tas_exe_eff_pentration_arrow, nullptr, nullptr, nullptr},
    // 164 鉄の矢
    {164, CAT_ARROW, 400, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "鉄の矢",
     "鉄で作られた重い矢。",
     PERM_ARROW, &tas_exe_eff_iron_arrow, nullptr, nullptr, nullptr},
    // 165 火炎の矢
    {165, CAT_ARROW, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "火炎の矢",
     "炎をまとって飛ぶ矢。",
     PERM_ARROW, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 166 パン: パン落とし
    {166, CAT_BREAD, 1000, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{71, 1}, {71, 1}, {71, 1}},
     "", "パン",
     "満腹度を８０％回復する。",
     PERM_FOOD, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 167 小さいパン: パン落とし
    {167, CAT_BREAD, 800, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{71, 1}, {71, 1}, {71, 1}},
     "", "小さいパン",
     "満腹度を５０％回復する。",
     PERM_FOOD, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 168 大きいパン: パン落とし
    {168, CAT_BREAD, 1500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{71, 1}, {71, 1}, {71, 1}},
     "", "大きいパン",
     "満腹度を１００％回復する。",
     PERM_FOOD, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 169 腐ったパン: パン落とし
    {169, CAT_BREAD, 200, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{71, 1}, {71, 1}, {71, 1}},
     "", "腐ったパン",
     "腐っていて満腹度は３０％しか回復しない。お腹をこわす。",
     PERM_FOOD, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    EMPTY_ROW(170),
    // 171 マナ: マナ落とし
    {171, CAT_MANA, 1000, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{73, 5}, {73, 5}, {73, 5}},
     "", "マナ",
     "ＭＰを１５０回復する。",
     PERM_FOOD, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 172 小さいマナ: マナ落とし
    {172, CAT_MANA, 800, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{73, 5}, {73, 5}, {73, 5}},
     "", "小さいマナ",
     "ＭＰを１００回復する。",
     PERM_FOOD, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 173 大きいマナ: マナ落とし
    {173, CAT_MANA, 1500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{73, 5}, {73, 5}, {73, 5}},
     "", "大きいマナ",
     "ＭＰを２００回復する。",
     PERM_FOOD, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 174 腐ったマナ: マナ落とし
    {174, CAT_MANA, 200, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{73, 5}, {73, 5}, {73, 5}},
     "", "腐ったマナ",
     "腐っていてＭＰは５０しか回復しない。お腹をこわす。",
     PERM_FOOD, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    EMPTY_ROW(175),
    // 176 コイン: コイン落とし
    {176, CAT_COIN, 0, 0, 0, 0, READ_NOT_A_SCROLL, 0, {{74, 2}, {74, 2}, {74, 2}},
     "", "コイン",
     "お金。拾うとゴールドになる。",
     PERM_COIN, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 177 希望の宝珠
    {177, CAT_ORB, 50000, 0, 0, 0, READ_NOT_A_SCROLL, 0, NO_PAIRS,
     "", "希望の宝珠",
     "希望を宿すといわれる宝珠。不思議な力を秘めている。",
     PERM_COIN, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 178 魔力の宝珠
    {178, CAT_ORB, 40000, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "魔力の宝珠",
     "杖に合成すると使用回数が１０回増える。",
     PERM_COIN, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 179 大地の宝珠
    {179, CAT_ORB, 50000, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "大地の宝珠",
     "武器や盾に合成すると強さが＋６される。",
     PERM_COIN, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 180 生命の宝珠
    {180, CAT_ORB, 30000, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "生命の宝珠",
     "パンやマナに合成すると４回分増える。",
     PERM_COIN, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 181 知恵の宝珠
    {181, CAT_ORB, 30000, 0, 0, 0, READ_NOT_A_SCROLL, 1, NO_PAIRS,
     "", "知恵の宝珠",
     "巻物に合成すると２枚増える。",
     PERM_COIN, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 182 奇跡の宝珠
    {182, CAT_ORB, 30000, 0, 0, 0, READ_NOT_A_SCROLL, 0, NO_PAIRS,
     "", "奇跡の宝珠",
     "普通の装備品に合成すると新たな能力が宿る。",
     PERM_COIN, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 183 スライムの肉: 肉化
    {183, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "スライムの肉",
     "スライムの肉。食べると毒を受ける。",
     PERM_FOOD, &tas_exe_eff_poison, nullptr, nullptr, nullptr},
    // 184 シャドウの肉: 肉化
    {184, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "シャドウの肉",
     "シャドウの肉。食べると混乱する。",
     PERM_FOOD, &tas_exe_eff_confuse, nullptr, nullptr, nullptr},
    // 185 ボマーの肉: 肉化
    {185, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "ボマーの肉",
     "ボマーの肉。食べると爆発する。",
     PERM_FOOD, &tas_exe_eff_bomb, nullptr, nullptr, nullptr},
    // 186 悪魔の肉: 肉化
    {186, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "悪魔の肉",
     "悪魔の肉。食べるとパワーダウンとマジックダウンの状態になる。",
     PERM_FOOD, &tas_exe_eff_double_down_skill, nullptr, nullptr, nullptr},
    // 187 ひとくちの肉: 肉化
    {187, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "ひとくちの肉",
     "ひとくちの肉。食べると眠くなる。",
     PERM_FOOD, &tas_exe_eff_sleep, nullptr, nullptr, nullptr},
    // 188 キララの肉: 肉化
    {188, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "キララの肉",
     "キララの肉。食べるとＭＰが減る。",
     PERM_FOOD, &task_exe_eff_kotei_mpdamage, nullptr, nullptr, nullptr},
    // 189 カーバンクルの肉: 肉化
    {189, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "カーバンクルの肉",
     "カーバンクルの肉。食べると魔法を跳ね返すようになる。",
     PERM_FOOD, &tas_exe_eff_hansya, nullptr, nullptr, nullptr},
    // 190 ヘビの肉: 肉化
    {190, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "ヘビの肉",
     "ヘビの肉。食べると毒を受ける。",
     PERM_FOOD, &tas_exe_eff_poison, nullptr, nullptr, nullptr},
    // 191 バーサーカーの肉: 肉化
    {191, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "バーサーカーの肉",
     "バーサーカーの肉。食べると我を忘れて暴れ出す。",
     PERM_FOOD, &tas_exe_eff_berserk, nullptr, nullptr, nullptr},
    // 192 樹の肉: 肉化
    {192, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "樹の肉",
     "樹の肉。食べると能力が下がることがある。",
     PERM_FOOD, &tas_exe_eff_status_down_rand, nullptr, nullptr, nullptr},
    // 193 サソリの肉: 肉化
    {193, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "サソリの肉",
     "サソリの肉。食べると体が痺れる。",
     PERM_FOOD, &tas_exe_eff_stan, nullptr, nullptr, nullptr},
    // 194 犬の肉: 肉化
    {194, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "犬の肉",
     "犬の肉。食べると５０ダメージを受ける。",
     PERM_FOOD, &tas_exe_eff_fixdam_50, nullptr, nullptr, nullptr},
    // 195 炎の肉: 肉化
    {195, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "炎の肉",
     "炎の肉。食べると体の中から炎に焼かれる。",
     PERM_FOOD, &tas_exe_eff_fire1, nullptr, nullptr, nullptr},
    // 196 ドラゴンの肉: 肉化
    {196, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "ドラゴンの肉",
     "ドラゴンの肉。食べると１５０ダメージを受ける。",
     PERM_FOOD, &tas_exe_eff_fixdam_150, nullptr, nullptr, nullptr},
    // 197 ビホルダーの肉: 肉化
    {197, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "ビホルダーの肉",
     "ビホルダーの肉。食べると持ち物が呪われる。",
     PERM_FOOD, &tas_exe_eff_enemy_curese_object, nullptr, nullptr, nullptr},
    // 198 サルの肉: 肉化
    {198, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "サルの肉",
     "サルの肉。食べると悪い状態が治る。",
     PERM_FOOD, &tas_exe_eff_status_recovery, nullptr, nullptr, nullptr},
    // 199 馬の肉: 肉化
    {199, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "馬の肉",
     "馬の肉。食べるとＨＰが回復する。",
     PERM_FOOD, &tas_exe_eff_meet_recovery, nullptr, nullptr, nullptr},
    // 200 妖精の肉: 肉化
    {200, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "妖精の肉",
     "妖精の肉。食べると周りの者のＨＰが回復する。",
     PERM_FOOD, &tas_exe_eff_meet_arearecovery, nullptr, nullptr, nullptr},
    // 201 叫ぶものの肉: 肉化
    {201, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "叫ぶものの肉",
     "叫ぶものの肉。食べると１００ダメージを受ける。",
     PERM_FOOD, &tas_exe_eff_fixdam_100, nullptr, nullptr, nullptr},
    // 202 サメの肉: 肉化
    {202, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "サメの肉",
     "サメの肉。食べるとＨＰが回復する。",
     PERM_FOOD, &tas_exe_eff_meet_recovery, nullptr, nullptr, nullptr},
    // 203 ゲルの肉: 肉化
    {203, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "ゲルの肉",
     "ゲルの肉。食べると能力が下がることがある。",
     PERM_FOOD, &tas_exe_eff_status_down_rand, nullptr, nullptr, nullptr},
    // 204 イカの肉: 肉化
    {204, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "イカの肉",
     "イカの肉。食べると１００ダメージを受ける。",
     PERM_FOOD, &tas_exe_eff_fixdam_100, nullptr, nullptr, nullptr},
    // 205 アリの肉: 肉化
    {205, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "アリの肉",
     "アリの肉。食べると混乱する。",
     PERM_FOOD, &tas_exe_eff_confuse, nullptr, nullptr, nullptr},
    // 206 カメの肉: 肉化
    {206, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "カメの肉",
     "カメの肉。食べると５０ダメージを受ける。",
     PERM_FOOD, &tas_exe_eff_fixdam_50, nullptr, nullptr, nullptr},
    // 207 ゴブリンの肉: 肉化
    {207, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "ゴブリンの肉",
     "ゴブリンの肉。食べると眠くなる。",
     PERM_FOOD, &tas_exe_eff_sleep, nullptr, nullptr, nullptr},
    // 208 ティラノの肉: 肉化
    {208, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "ティラノの肉",
     "ティラノの肉。食べるとＭＰが減る。",
     PERM_FOOD, &task_exe_eff_kotei_mpdamage, nullptr, nullptr, nullptr},
    // 209 マイカロースト: 肉化
    {209, CAT_MEAT, 500, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 1}, {76, 1}, {76, 1}},
     "", "マイカロースト",
     "こんがり焼けた肉。ＨＰが回復し、お腹も膨れる。",
     PERM_FOOD, &tas_exe_eff_maika_recovery, nullptr, nullptr, nullptr},
    // 210 スーパーロースト: 肉化
    {210, CAT_MEAT, 5000, 0, 0, 0, READ_NOT_A_SCROLL, 1, {{76, 5}, {76, 5}, {76, 5}},
     "", "スーパーロースト",
     "極上の焼き肉。ＨＰとＭＰが全快し、お腹もいっぱいになる。",
     PERM_FOOD, &tas_exe_eff_superrost_recovery, nullptr, nullptr, nullptr},
    // 211 階段
    {211, CAT_SPECIAL, 0, 0, 0, 0, READ_NOT_A_SCROLL, 0, NO_PAIRS,
     "", "階段",
     "次のフロアへ続く階段。",
     PERM_STAIRS, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 212 階段
    {212, CAT_SPECIAL, 0, 0, 0, 0, READ_NOT_A_SCROLL, 0, NO_PAIRS,
     "", "階段",
     "次のフロアへ続く階段。",
     PERM_STAIRS, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 213 魔方陣
    {213, CAT_SPECIAL, 0, 0, 0, 0, READ_NOT_A_SCROLL, 0, NO_PAIRS,
     "", "魔方陣",
     "次のフロアへ続く魔方陣。",
     PERM_STAIRS, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 214 ミルネ
    {214, CAT_SPECIAL, 0, 0, 0, 0, READ_NOT_A_SCROLL, 0, NO_PAIRS,
     "", "ミルネ",
     "冒険者ミルネ。",
     PERM_NONE, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
    // 215 たいまつ
    {215, CAT_SPECIAL, 100, 0, 0, 0, READ_NOT_A_SCROLL, 0, NO_PAIRS,
     "", "たいまつ",
     "火を灯したたいまつ。暗闇を照らす。",
     PERM_TORCH, &tas_exe_eff_throwitem, nullptr, nullptr, nullptr},
};

// Turns a position in the list of listed kinds into a kind number, or -1 when there is none. The
// result is not the index itself once a gap has been passed: 0..26 give kinds 0..26, but 27 gives
// 30, since 27..29 are empty, and 73 gives 80. The table as it stands has 173 listed rows, so 172
// gives 210 and 173 gives -1. A caller can walk the whole list by counting up from 0 until -1
// comes back. Changing the listed value of a row shifts the position of each listed kind after it,
// so a position should not be stored in place of a kind.
int item_kind_by_index(int index) {
  // The loop below would find no match for a negative index either, because it only counts further
  // down and never meets 0. Leaving here saves that full pass over the table. It also keeps the
  // decrement away from the lowest int, where one more step down would overflow, which is
  // undefined for a signed value.
  if (index < 0) return -1;
  // Rows are visited in ascending kind order, so results rise with the index and no kind is
  // returned for two different indexes. The scan starts from the first row on each call and keeps
  // nothing between calls: index 0 looks at one row, index 172 at 211 rows. Walking the full list
  // through this function therefore costs far more than one pass over item_table; a caller that
  // needs all listed kinds often may prefer to loop over the rows and test the field itself.
  for (int kind = 0; kind < ITEM_KIND_COUNT; kind++) {
    // The order of the two tests matters. && skips its right side when listed is 0, so the index
    // counts down for listed rows only; with the sides swapped, empty rows would use up positions
    // and the result would be wrong after the first gap. The comparison sees the value before the
    // decrement, so index 0 matches at the first listed row. For index 27, kinds 0..26 bring it
    // down to 0, kinds 27..29 leave it there, and kind 30 matches. The parameter is the function's
    // own copy, so the caller's variable keeps its value.
    if (item_table[kind].listed && index-- == 0) return kind;
  }
  // Reached when the index is not below the number of listed rows, for example 173 with the
  // present table. The value cannot be mistaken for a kind, as kinds start at 0, but it must be
  // checked before it is used: item_table[-1] lies outside the array. Negative and too large
  // indexes give the same answer, so a caller cannot tell the two cases apart from the result.
  return -1;
}
