// Skill rows, index = id. Anchors: every name, the use messages, the cost, element and task
// types of rows 0-2, 5-9, 17, 18, 28, 42, 50-56, 58, 60-62, 69, 70, 82-86, 105, 112, 120-122,
// 129, 133, 134 and 142, and the costs of rows 14, 108 and 109 (108 and 109 as the first rule
// version has them). The other rows' task types are those the actions and effects serve; the
// other costs, elements and enchantments and every description are tuned.
// A skill whose effect acts on the unit it reaches carries that same effect when enchanted, so the
// blow gives the unit struck what the skill gives its target (a barrier, a rise, a warp, the evil
// eye, a cure); every skill the random enchantment draws is such a skill or an anchor row.
#include "data/skill_table.h"

#include "core/task_types.h"

// Pairs an action task, which settles who is reached, with an effect task, which settles what
// happens to them, so one effect serves several skills: tas_exe_eff_dualmove speeds up the user in
// row 44, the unit a spell hits in 47 and a roomful in 84. A null effect leaves the work to the
// action, as in row 51; row 70 has no tasks at all. The third task is the enchanted blow's and may
// differ from the second: row 80 deals 100 as a skill, 50 as an enchantment. Monster rows store
// these ids, so a row inserted midway would shift every later skill. Descriptions repeat the
// element (0 fire, 1 wind, 2 water, 3 earth, 6 none), so change both together.
const SkillRow skill_table[SKILL_COUNT] = {
    // 0 通常攻撃
    {0, 0, 6, &tas_exe_act_atnormal, &tas_exe_eff_normalat, nullptr,
     "通常攻撃",
     "目の前の相手を通常攻撃する。　属性：無",
     ""},
    // 1 回転斬り
    {1, 20, 3, &tas_exe_act_abareru, &tas_exe_eff_normalat, nullptr,
     "回転斬り",
     "回転しながら周囲８方向の相手すべてに通常攻撃を行う。　属性：土",
     ""},
    // 2 ファイヤーボール１
    {2, 20, 0, &tas_exe_act_fireball1, &tas_exe_eff_fire1, &tas_exe_eff_fire1,
     "ファイヤーボール１",
     "前方に火の玉を放ち、最初に当たった相手に炎のダメージを与える。　属性：火",
     ""},
    // 3 ファイヤーボール２
    {3, 35, 0, &tas_exe_act_fireball2, &tas_exe_eff_fire2, &tas_exe_eff_fire2,
     "ファイヤーボール２",
     "前方に大きな火の玉を放ち、最初に当たった相手に強い炎のダメージを与える。　属性：火",
     ""},
    // 4 ファイヤーボール３
    {4, 50, 0, &tas_exe_act_fireball3, &tas_exe_eff_fire3, &tas_exe_eff_fire3,
     "ファイヤーボール３",
     "前方に巨大な火の玉を放ち、最初に当たった相手に激しい炎のダメージを与える。　属性：火",
     ""},
    // 5 爆発
    {5, 50, 0, &tas_exe_act_me, &tas_exe_eff_bomb, &tas_exe_eff_bomb,
     "爆発",
     "自分の足元で爆発を起こし、周囲の者すべてにダメージを与える。自分も巻き込まれる。　属性：火",
     ""},
    // 6 混乱
    {6, 48, 3, &tas_exe_act_skill_front, &tas_exe_eff_confuse, &tas_exe_eff_confuse,
     "混乱",
     "正面の相手を混乱させる。　属性：土",
     ""},
    // 7 メテオ
    {7, 50, 0, &tas_exe_act_meteo, &tas_exe_act_meteo_one, &tas_exe_eff_bigfire,
     "メテオ",
     "部屋中に隕石を降らせ、落ちた場所の周りに炎のダメージを与える。　属性：火",
     ""},
    // 8 ファイヤーバーン
    {8, 50, 0, &tas_exe_act_firebarn, nullptr, &tas_exe_eff_bigfire,
     "ファイヤーバーン",
     "前方に火の玉を放ち、当たった場所で炸裂させて周りを炎で包む。　属性：火",
     ""},
    // 9 ファイヤーブラスト
    {9, 80, 0, &tas_exe_act_roomatack, &tas_exe_eff_fire1, &tas_exe_eff_fire1,
     "ファイヤーブラスト",
     "部屋の中の自分以外の者すべてに炎のダメージを与える。　属性：火",
     ""},
    // 10 ファイヤーブラスト２
    {10, 120, 0, &tas_exe_act_roomatack, &tas_exe_eff_fire2, &tas_exe_eff_fire2,
     "ファイヤーブラスト２",
     "部屋の中の自分以外の者すべてに強い炎のダメージを与える。　属性：火",
     ""},
    // 11 ピックゴールド
    {11, 25, 1, &tas_exe_act_skill_front, &tas_exe_eff_pickgold, nullptr,
     "ピックゴールド",
     "正面の相手からお金を盗み取る。　属性：風",
     ""},
    // 12 変わり身
    {12, 15, 1, &tas_exe_act_skill_front, &task_exe_eff_c_place, nullptr,
     "変わり身",
     "正面の相手と位置を入れ替える。　属性：風",
     ""},
    // 13 吹き飛ばし
    {13, 20, 1, &tas_exe_act_skill_front, &tas_exe_eff_fukitobasi, &tas_exe_eff_fukitobasi,
     "吹き飛ばし",
     "正面の相手を遠くまで吹き飛ばす。　属性：風",
     ""},
    // 14 潜行
    {14, 30, 1, &tas_exe_act_me, &tas_exe_eff_senpuku, nullptr,
     "潜行",
     "地中に潜り、前方の相手をくぐり抜けて２マス先まで進む。　属性：風",
     ""},
    // 15 壁破壊
    {15, 40, 3, &tas_exe_act_me, &tas_exe_eff_breakwall, nullptr,
     "壁破壊",
     "正面の壁を最大１０マス先まで掘り崩して通路にする。　属性：土",
     ""},
    // 16 麻痺
    {16, 40, 1, &tas_exe_act_skill_front, &tas_exe_eff_stan, &tas_exe_eff_stan,
     "麻痺",
     "正面の相手をしびれさせ、動けなくする。　属性：風",
     ""},
    // 17 サンダーボルト
    {17, 60, 1, &tas_exe_act_thunder, &tas_exe_eff_thunder, &tas_exe_eff_thunder,
     "サンダーボルト",
     "前方に稲妻を放ち、雷のダメージを与える。　属性：風",
     ""},
    // 18 マジックアロー
    {18, 30, 1, &tas_exe_act_magicarrow, &tas_exe_eff_iron_arrow, &tas_exe_eff_iron_arrow,
     "マジックアロー",
     "魔力の矢を放ち、離れた相手を射抜く。　属性：風",
     ""},
    // 19 ヒール１
    {19, 10, 2, &tas_exe_act_me, &tas_exe_eff_recovery1, &tas_exe_eff_recovery1,
     "ヒール１",
     "自分のＨＰを少し回復する。　属性：水",
     ""},
    // 20 ヒール２
    {20, 25, 2, &tas_exe_act_me, &tas_exe_eff_recovery2, &tas_exe_eff_recovery2,
     "ヒール２",
     "自分のＨＰを回復する。　属性：水",
     ""},
    // 21 ヒール３
    {21, 45, 2, &tas_exe_act_me, &tas_exe_eff_recovery3, &tas_exe_eff_recovery3,
     "ヒール３",
     "自分のＨＰを大きく回復する。　属性：水",
     ""},
    // 22 物理バリア
    {22, 25, 3, &tas_exe_act_me, &tas_exe_eff_powdef, &tas_exe_eff_powdef,
     "物理バリア",
     "１５ターンの間、物理攻撃から受けるダメージを減らす。　属性：土",
     ""},
    // 23 魔法バリア
    {23, 25, 2, &tas_exe_act_me, &tas_exe_eff_magdef, &tas_exe_eff_magdef,
     "魔法バリア",
     "１５ターンの間、魔法攻撃から受けるダメージを減らす。　属性：水",
     ""},
    // 24 眠り
    {24, 35, 3, &tas_exe_act_skill_front, &tas_exe_eff_sleep, &tas_exe_eff_sleep,
     "眠り",
     "正面の相手を眠らせる。　属性：土",
     ""},
    // 25 パワーライズ
    {25, 25, 0, &tas_exe_act_me, &tas_exe_eff_power_rize, &tas_exe_eff_power_rize,
     "パワーライズ",
     "１５ターンの間、自分の攻撃力を上げる。　属性：火",
     ""},
    // 26 マジックライズ
    {26, 25, 2, &tas_exe_act_me, &tas_exe_eff_magic_rize, &tas_exe_eff_magic_rize,
     "マジックライズ",
     "１５ターンの間、自分の魔法攻撃力を上げる。　属性：水",
     ""},
    // 27 毒
    {27, 20, 3, &tas_exe_act_skill_front, &tas_exe_eff_poison, &tas_exe_eff_poison,
     "毒",
     "正面の相手を毒に侵す。　属性：土",
     ""},
    // 28 ダッシュ斬り
    {28, 45, 1, &tas_exe_act_dash, &tas_exe_eff_normalat, nullptr,
     "ダッシュ斬り",
     "前方へ一気に駆け抜け、行く手の相手すべてに通常攻撃を行う。　属性：風",
     ""},
    // 29 突き飛ばし
    {29, 25, 1, &tas_exe_act_skill_front, &tas_exe_eff_tukitobasi, &tas_exe_eff_tukitobasi,
     "突き飛ばし",
     "正面の相手に一撃を加え、遠くまで突き飛ばす。　属性：風",
     ""},
    // 30 ＭＰバリア
    {30, 30, 2, &tas_exe_act_me, &tas_exe_eff_mpbarrier, &tas_exe_eff_mpbarrier,
     "ＭＰバリア",
     "受けるダメージをＨＰの代わりにＭＰで肩代わりするバリアを張る。　属性：水",
     ""},
    // 31 ワープ
    {31, 15, 1, &tas_exe_act_me, &tas_exe_eff_warp, &tas_exe_eff_warp,
     "ワープ",
     "フロアのどこかの部屋へ瞬間移動する。　属性：風",
     ""},
    // 32 ドール作成
    {32, 40, 3, &tas_exe_act_me, &tas_exe_eff_doll_sk, nullptr,
     "ドール作成",
     "目の前に身代わりのドールを作り出す。　属性：土",
     ""},
    // 33 力ため
    {33, 20, 0, &tas_exe_act_me, &tas_exe_eff_power_stock, nullptr,
     "力ため",
     "力をためて、続く攻撃の威力を大きく高める。　属性：火",
     ""},
    // 34 光の壁
    {34, 40, 6, &tas_exe_act_me, &tas_exe_eff_lightbarrier, &tas_exe_eff_lightbarrier,
     "光の壁",
     "攻撃を３回まで防ぐ光の壁を張る。　属性：無",
     ""},
    // 35 必殺攻撃
    {35, 30, 3, &tas_exe_act_skill_front, &tas_exe_eff_bougyomusi, nullptr,
     "必殺攻撃",
     "正面の相手に通常攻撃の２倍のダメージを与える。　属性：土",
     ""},
    // 36 超・必殺攻撃
    {36, 50, 3, &tas_exe_act_skill_front, &tas_exe_eff_tyobougyomusi, nullptr,
     "超・必殺攻撃",
     "正面の相手に通常攻撃の３倍のダメージを与える。　属性：土",
     ""},
    // 37 パワーダウン
    {37, 30, 6, &tas_exe_act_skill_front, &tas_exe_eff_power_down_skill, &tas_exe_eff_power_down_skill,
     "パワーダウン",
     "１５ターンの間、正面の相手の攻撃力を下げる。　属性：無",
     ""},
    // 38 マジックダウン
    {38, 30, 6, &tas_exe_act_skill_front, &tas_exe_eff_magic_down_skill, &tas_exe_eff_magic_down_skill,
     "マジックダウン",
     "１５ターンの間、正面の相手の魔法攻撃力を下げる。　属性：無",
     ""},
    // 39 ダークファイヤ
    {39, 45, 0, &tas_exe_act_darkfire, &tas_exe_eff_darkfire, &tas_exe_eff_darkfire,
     "ダークファイヤ",
     "前方に闇の炎を放ち、当たった相手に大きなダメージを与える。　属性：火",
     ""},
    // 40 ＨＰ吸収
    {40, 35, 3, &tas_exe_act_skill_front, &task_exe_eff_hp_stolen, &task_exe_eff_hp_stolen,
     "ＨＰ吸収",
     "正面の相手のＨＰを吸い取り、自分のものにする。　属性：土",
     ""},
    // 41 ＭＰ吸収
    {41, 10, 2, &tas_exe_act_skill_front, &task_exe_eff_mp_stolen, &task_exe_eff_mp_stolen,
     "ＭＰ吸収",
     "正面の相手のＭＰを吸い取り、自分のものにする。　属性：水",
     ""},
    // 42 ダークメテオ
    {42, 45, 0, &tas_exe_act_meteo, &tas_exe_act_darkmeteo_one, &tas_exe_eff_darkbigfire,
     "ダークメテオ",
     "部屋中に闇の隕石を降らせ、落ちた場所の周りに大きなダメージを与える。　属性：火",
     ""},
    // 43 ＭＰダメージ
    {43, 30, 2, &tas_exe_act_skill_front, &task_exe_eff_mpdamage, &task_exe_eff_mpdamage,
     "ＭＰダメージ",
     "正面の相手のＭＰにダメージを与える。　属性：水",
     "はＭＰに攻撃した。"},
    // 44 加速
    {44, 40, 1, &tas_exe_act_me, &tas_exe_eff_dualmove, &tas_exe_eff_dualmove,
     "加速",
     "しばらくの間、１ターンに２回行動できるようになる。　属性：風",
     ""},
    // 45 腐食
    {45, 30, 3, &tas_exe_act_skill_front, &tas_exe_eff_fusyoku, &tas_exe_eff_fusyoku,
     "腐食",
     "腐った液を吐きかけ、正面の相手をアンデッドにするか食べ物を腐らせる。　属性：土",
     "は腐った液を吐いた。"},
    // 46 オールライズ
    {46, 40, 6, &tas_exe_act_spell, &tas_exe_eff_all_rize, nullptr,
     "オールライズ",
     "魔法の弾を飛ばし、当たった相手の力を色に応じて高める。　属性：無",
     "はライズの魔法を使った。"},
    // 47 倍速化
    {47, 40, 1, &tas_exe_act_spell, &tas_exe_eff_dualmove, nullptr,
     "倍速化",
     "魔法の弾を飛ばし、当たった相手を倍速にする。　属性：風",
     "は倍速の魔法を使った。"},
    // 48 オールバリア
    {48, 40, 3, &tas_exe_act_spell, &tas_exe_eff_all_barrier, nullptr,
     "オールバリア",
     "魔法の弾を飛ばし、当たった相手に色に応じたバリアを張る。　属性：土",
     "はバリアの魔法を使った。"},
    // 49 アイテム食べる
    {49, 10, 6, &tas_exe_act_skill_front, &tas_exe_eff_eatitem, nullptr,
     "アイテム食べる",
     "正面の相手の持ち物を食べてしまう。　属性：無",
     ""},
    // 50 ランダムに矢を撃つ
    {50, 50, 6, &tas_exe_act_randamarrow_enemy, nullptr, nullptr,
     "ランダムに矢を撃つ",
     "いろいろな矢をでたらめに撃つ。　属性：無",
     ""},
    // 51 通常の矢を撃つ
    {51, 20, 6, &tas_exe_act_normalarrow_enemy, nullptr, nullptr,
     "通常の矢を撃つ",
     "木の矢を撃つ。　属性：無",
     ""},
    // 52 銀の矢を撃つ
    {52, 30, 6, &tas_exe_act_silverarrow_enemy, nullptr, nullptr,
     "銀の矢を撃つ",
     "銀の矢を撃つ。　属性：無",
     ""},
    // 53 状態変化の矢を撃つ
    {53, 30, 6, &tas_exe_act_statusarrow_enemy, nullptr, nullptr,
     "状態変化の矢を撃つ",
     "状態変化の矢を撃つ。　属性：無",
     ""},
    // 54 貫通の矢を撃つ
    {54, 40, 6, &tas_exe_act_pentarrow_enemy, nullptr, nullptr,
     "貫通の矢を撃つ",
     "相手を貫く矢を撃つ。　属性：無",
     ""},
    // 55 鉄の矢を撃つ
    {55, 40, 6, &tas_exe_act_ironarrow_enemy, nullptr, nullptr,
     "鉄の矢を撃つ",
     "鉄の矢を撃つ。　属性：無",
     ""},
    // 56 火炎の矢を撃つ
    {56, 50, 6, &tas_exe_act_firearrow_enemy, nullptr, nullptr,
     "火炎の矢を撃つ",
     "燃えさかる火炎の矢を撃つ。　属性：無",
     ""},
    // 57 アイテム飛ばし
    {57, 20, 1, &tas_exe_act_skill_front, &tas_exe_eff_equipitem_blow, nullptr,
     "アイテム飛ばし",
     "正面の相手の持ち物を弾き飛ばす。　属性：風",
     "はアイテムを狙って攻撃した。"},
    // 58 低下の草を投げる
    {58, 20, 6, &tas_exe_act_downgrass_enemy, nullptr, nullptr,
     "低下の草を投げる",
     "能力を下げる草を投げつける。　属性：無",
     ""},
    // 59 呪いの眼
    {59, 30, 3, &tas_exe_act_skill_front, &tas_exe_eff_enemy_curese_object,
     &tas_exe_eff_enemy_curese_object,
     "呪いの眼",
     "妖しい眼光で正面の相手の持ち物を呪う。　属性：土",
     "の目が妖しく光った。"},
    // 60 所持アイテムを盗む
    {60, 50, 1, &tas_exe_act_pick_throw_enemy, nullptr, nullptr,
     "所持アイテムを盗む",
     "相手の持ち物を盗み取る。　属性：風",
     ""},
    // 61 アイテムを拾って投げる
    {61, 10, 6, &tas_exe_act_gather_throw_enemy, nullptr, nullptr,
     "アイテムを拾って投げる",
     "拾ったアイテムを投げつける。　属性：無",
     ""},
    // 62 アイテムを拾って投げる・自在
    {62, 10, 6, &tas_exe_act_gather_throw_all_enemy, nullptr, nullptr,
     "アイテムを拾って投げる・自在",
     "拾ったアイテムを狙った相手に投げつける。　属性：無",
     ""},
    // 63 癒しの風
    {63, 50, 1, &tas_exe_act_me, &tas_exe_eff_arearecovery, &tas_exe_eff_arearecovery,
     "癒しの風",
     "癒しの風を吹かせ、自分と周りの者のＨＰを回復する。　属性：風",
     ""},
    // 64 癒しの息吹
    {64, 15, 1, &tas_exe_act_me, &tas_exe_eff_recovery1, &tas_exe_eff_recovery1,
     "癒しの息吹",
     "癒しの息吹で自分のＨＰを少し回復する。　属性：風",
     ""},
    // 65 仲間を呼ぶ
    {65, 30, 6, &tas_exe_act_me, &tas_exe_eff_callfriend, nullptr,
     "仲間を呼ぶ",
     "仲間を呼び寄せる。　属性：無",
     "は仲間を呼んだ。"},
    // 66 魅了
    {66, 50, 3, &tas_exe_act_skill_front, &tas_exe_eff_charm, &tas_exe_eff_charm,
     "魅了",
     "正面の相手を魅了し、味方にする。　属性：土",
     ""},
    // 67 アイテムを拾う
    {67, 0, 6, &tas_exe_act_me, &tas_exe_eff_gatheritem, nullptr,
     "アイテムを拾う",
     "足元のアイテムを拾う。　属性：無",
     ""},
    // 68 落ちているアイテムを食べる
    {68, 0, 6, &tas_exe_act_me, &tas_exe_eff_dropeatitem, nullptr,
     "落ちているアイテムを食べる",
     "足元のアイテムを食べてしまう。　属性：無",
     ""},
    // 69 モンスターに乗り移る
    {69, 0, 6, &tas_exe_act_skill_noriuturi, &tas_exe_eff_noriuturi, nullptr,
     "モンスターに乗り移る",
     "正面のモンスターに乗り移り、その力を高める。　属性：無",
     ""},
    // 70 ものまね
    {70, 1, 6, nullptr, nullptr, nullptr,
     "ものまね",
     "最後に見た技をまねて使う。　属性：無",
     ""},
    // 71 罠見え
    {71, 20, 6, &tas_exe_act_me, &tas_exe_eff_wanamie, nullptr,
     "罠見え",
     "フロアにある罠がすべて見えるようになる。　属性：無",
     ""},
    // 72 アイテム破壊
    {72, 10, 6, &tas_exe_act_me, &tas_exe_eff_itembreak_skill, nullptr,
     "アイテム破壊",
     "手持ちのアイテムを１つ選んで壊す。　属性：無",
     ""},
    // 73 アイテム合成
    {73, 30, 6, &tas_exe_act_me, &tas_exe_eff_itemcomposition, nullptr,
     "アイテム合成",
     "手持ちのアイテムを１つ選び、装備している指輪に合成する。　属性：無",
     ""},
    // 74 虚無への供物
    {74, 99, 6, &tas_exe_act_me, &tas_exe_eff_kyomupower, nullptr,
     "虚無への供物",
     "虚無に祈りを捧げる。何が起こるかはわからない。　属性：無",
     ""},
    // 75 マジックカウンター
    {75, 30, 2, &tas_exe_act_me, &tas_exe_eff_magiccounter, &tas_exe_eff_magiccounter,
     "マジックカウンター",
     "通常攻撃に魔法で反撃する構えをとる。もう一度使うと構えを解く。　属性：水",
     ""},
    // 76 瞑想
    {76, 40, 2, &tas_exe_act_me, &tas_exe_eff_meisou, nullptr,
     "瞑想",
     "心を静めて攻撃力と物理防御を高め、ＨＰを少し回復する。　属性：水",
     ""},
    // 77 コンセントレート
    {77, 40, 2, &tas_exe_act_me, &tas_exe_eff_concentrate, nullptr,
     "コンセントレート",
     "精神を集中して魔法攻撃力と魔法防御を高め、ＨＰを少し回復する。　属性：水",
     ""},
    // 78 カオスパニック
    {78, 70, 6, &tas_exe_act_roomatack, &tas_exe_eff_panic, &tas_exe_eff_panic,
     "カオスパニック",
     "部屋の中の自分以外の者すべてに、何が起こるかわからない混沌の力を放つ。　属性：無",
     ""},
    // 79 プチアロー
    {79, 10, 1, &tas_exe_act_magicarrow, &tas_exe_eff_puti_arrow, &tas_exe_eff_puti_arrow,
     "プチアロー",
     "小さな魔力の矢を放つ。　属性：風",
     ""},
    // 80 アタックバースト
    {80, 30, 3, &tas_exe_act_skill_front, &tas_exe_eff_fixdam_100, &tas_exe_eff_fixdam_50,
     "アタックバースト",
     "正面の相手に、守りに関係なく１００のダメージを与える。　属性：土",
     ""},
    // 81 マジックバースト
    {81, 60, 6, &tas_exe_act_me, &tas_exe_eff_rize_me, nullptr,
     "マジックバースト",
     "魔力を爆発させて攻撃力と魔法攻撃力を高め、物理と魔法のバリアを張る。　属性：無",
     ""},
    // 82 ボス攻撃用
    {82, 0, 6, &tas_exe_act_me, &tas_exe_eff_boss, nullptr,
     "ボス攻撃用",
     "竜の王だけが使う大技。　属性：無",
     ""},
    // 83 全体透明化
    {83, 99, 6, &tas_exe_act_nomychara_roomatack, &tas_exe_eff_toumei, nullptr,
     "全体透明化",
     "部屋の中の仲間すべての姿を消す。　属性：無",
     "は全体透明化の魔法を使った。"},
    // 84 全体倍速化
    {84, 99, 6, &tas_exe_act_nomychara_roomatack, &tas_exe_eff_dualmove, nullptr,
     "全体倍速化",
     "部屋の中の仲間すべてを倍速にする。　属性：無",
     "は全体倍速化の魔法を使った。"},
    // 85 全体光の壁
    {85, 99, 6, &tas_exe_act_nomychara_roomatack, &tas_exe_eff_lightbarrier, nullptr,
     "全体光の壁",
     "部屋の中の仲間すべてに光の壁を張る。　属性：無",
     "は全体光の壁の魔法を使った。"},
    // 86 全体レベルアップ
    {86, 99, 6, &tas_exe_act_nomychara_roomatack, &tas_exe_eff_level_up1, nullptr,
     "全体レベルアップ",
     "部屋の中の仲間すべてのレベルを上げる。　属性：無",
     "は全体レベルアップの魔法を使った。"},
    // 87 封魔石投げ
    {87, 40, 6, &tas_exe_act_me, &tas_exe_eff_egg_throw, nullptr,
     "封魔石投げ",
     "周りに封魔石を３つばら撒く。　属性：無",
     ""},
    // 88 爆弾投げ
    {88, 20, 0, &tas_exe_act_me, &tas_exe_eff_bomb_one_throw, nullptr,
     "爆弾投げ",
     "狙った場所に爆弾を投げ込む。　属性：火",
     ""},
    // 89 スターライト
    {89, 40, 1, &tas_exe_act_me, &tas_exe_eff_star_throw, &tas_exe_eff_starlight,
     "スターライト",
     "狙った相手に光る星を投げつけ、魔法のダメージを与える。　属性：風",
     ""},
    // 90 自在投げ
    {90, 5, 1, &tas_exe_act_gather_throw_all_enemy, nullptr, nullptr,
     "自在投げ",
     "手持ちのアイテムを狙った相手に投げつける。　属性：風",
     ""},
    // 91 ドッペルゲンガー
    {91, 50, 6, &tas_exe_act_me, &tas_exe_eff_bunretu, nullptr,
     "ドッペルゲンガー",
     "自分と同じ姿の分身を作り出す。　属性：無",
     ""},
    // 92 魔力抽出（肉）
    {92, 0, 2, &tas_exe_act_me, &tas_exe_eff_extraction_from_meet, nullptr,
     "魔力抽出（肉）",
     "手持ちの肉から魔力を抽出してＭＰを回復する。　属性：水",
     ""},
    // 93 魔力抽出（巻物）
    {93, 0, 2, &tas_exe_act_me, &tas_exe_eff_extraction_from_scroll, nullptr,
     "魔力抽出（巻物）",
     "手持ちの巻物から魔力を抽出してＭＰを回復する。　属性：水",
     ""},
    // 94 魔力抽出（杖）
    {94, 0, 2, &tas_exe_act_me, &tas_exe_eff_extraction_from_staff, nullptr,
     "魔力抽出（杖）",
     "手持ちの杖から魔力を抽出してＭＰを回復する。　属性：水",
     ""},
    // 95 魔力抽出（装備品）
    {95, 0, 2, &tas_exe_act_me, &tas_exe_eff_extraction_from_equip, nullptr,
     "魔力抽出（装備品）",
     "手持ちの装備していない装備品から魔力を抽出してＭＰを回復する。　属性：水",
     ""},
    // 96 魔力抽入
    {96, 20, 2, &tas_exe_act_me, &tas_exe_eff_pouring_staff, nullptr,
     "魔力抽入",
     "杖に魔力を抽入して使用回数を増やす。　属性：水",
     ""},
    // 97 魔力抽入ＳＰ
    {97, 10, 2, &tas_exe_act_me, &tas_exe_eff_pouring_staff, nullptr,
     "魔力抽入ＳＰ",
     "少ないＭＰで杖に魔力を抽入して使用回数を増やす。　属性：水",
     ""},
    // 98 リフレッシュ
    {98, 20, 2, &tas_exe_act_me, &tas_exe_eff_status_recovery, &tas_exe_eff_status_recovery,
     "リフレッシュ",
     "自分にかかった状態異常を治す。　属性：水",
     ""},
    // 99 ショートワープ
    {99, 10, 1, &tas_exe_act_me, &tas_exe_eff_shortwarp, &tas_exe_eff_shortwarp,
     "ショートワープ",
     "同じ部屋の中の別の場所へ瞬間移動する。　属性：風",
     ""},
    // 100 ロングワープ
    {100, 20, 1, &tas_exe_act_me, &tas_exe_eff_longwarp, &tas_exe_eff_longwarp,
     "ロングワープ",
     "今いる部屋とは別の部屋へ瞬間移動する。　属性：風",
     ""},
    // 101 矢作成（肉）
    {101, 10, 6, &tas_exe_act_me, &tas_exe_eff_makearrow_from_meet, nullptr,
     "矢作成（肉）",
     "手持ちの肉から骨の矢を２本作り出す。　属性：無",
     ""},
    // 102 矢作成ＳＰ（肉）
    {102, 10, 6, &tas_exe_act_me, &tas_exe_eff_makearrow_from_meet_sp, nullptr,
     "矢作成ＳＰ（肉）",
     "手持ちの肉から骨の矢をたくさん作り出す。　属性：無",
     ""},
    // 103 矢作成（装備品）
    {103, 10, 6, &tas_exe_act_me, &tas_exe_eff_makearrow_from_equip, nullptr,
     "矢作成（装備品）",
     "手持ちの装備していない装備品から鉄の矢を２本作り出す。　属性：無",
     ""},
    // 104 矢作成ＳＰ（装備品）
    {104, 10, 6, &tas_exe_act_me, &tas_exe_eff_makearrow_from_equip_sp, nullptr,
     "矢作成ＳＰ（装備品）",
     "手持ちの装備していない装備品から鉄の矢をたくさん作り出す。　属性：無",
     ""},
    // 105 サンダーストーム
    {105, 100, 1, &tas_exe_act_noreflex_roomatack, &tas_exe_eff_seireiou_thunder, &tas_exe_eff_seireiou_thunder,
     "サンダーストーム",
     "部屋の中の自分以外の者すべてに、跳ね返せない雷の嵐を落とす。　属性：風",
     ""},
    // 106 ダークミスト
    {106, 80, 6, &tas_exe_act_noreflex_roomatack, &task_exe_eff_hp_stolen_d, &task_exe_eff_hp_stolen_d,
     "ダークミスト",
     "闇の霧で包み、部屋の中の自分以外の者すべてからＨＰを吸い取る。　属性：無",
     ""},
    // 107 蘇生１
    {107, 25, 2, &tas_exe_act_me, &tas_exe_eff_sosei1, nullptr,
     "蘇生１",
     "手持ちの肉からモンスターをよみがえらせ、仲間にする。　属性：水",
     ""},
    // 108 蘇生２
    {108, 45, 2, &tas_exe_act_me, &tas_exe_eff_sosei2, nullptr,
     "蘇生２",
     "手持ちの肉からモンスターを強くよみがえらせ、仲間にする。　属性：水",
     ""},
    // 109 蘇生３
    {109, 70, 2, &tas_exe_act_me, &tas_exe_eff_sosei3, nullptr,
     "蘇生３",
     "手持ちの肉からモンスターをとても強くよみがえらせ、仲間にする。　属性：水",
     ""},
    // 110 アンデッド支配
    {110, 40, 3, &tas_exe_act_skill_front, &tas_exe_eff_undead_charm, nullptr,
     "アンデッド支配",
     "正面の相手を死霊の力で支配し、仲間にする。　属性：土",
     ""},
    // 111 転送
    {111, 30, 1, &tas_exe_act_skill_front, &tas_exe_eff_longwarp, &tas_exe_eff_longwarp,
     "転送",
     "正面の相手を別の部屋へ飛ばす。　属性：風",
     ""},
    // 112 火柱
    {112, 50, 0, &tas_exe_act_firetree_skill, nullptr, nullptr,
     "火柱",
     "正面に燃えさかる火柱を立てる。　属性：火",
     ""},
    // 113 バーサーク１
    {113, 10, 3, &tas_exe_act_me, &tas_exe_eff_berserk_skill, nullptr,
     "バーサーク１",
     "狂戦士となって攻撃力を高める。　属性：土",
     ""},
    // 114 バーサーク２
    {114, 20, 3, &tas_exe_act_me, &tas_exe_eff_berserk2_skill, nullptr,
     "バーサーク２",
     "狂戦士となって攻撃力を高め、ＨＰを回復する。　属性：土",
     ""},
    // 115 バーサーク３
    {115, 30, 3, &tas_exe_act_me, &tas_exe_eff_berserk3_skill, nullptr,
     "バーサーク３",
     "狂戦士となって攻撃力を高め、ＨＰを大きく回復する。　属性：土",
     ""},
    // 116 プチファイヤー
    {116, 10, 0, &tas_exe_act_putifire, &tas_exe_eff_fire1, &tas_exe_eff_fire1,
     "プチファイヤー",
     "近くの相手に小さな炎を放つ。　属性：火",
     ""},
    // 117 メガファイヤー
    {117, 40, 0, &tas_exe_act_megafire, &tas_exe_eff_fire3, &tas_exe_eff_fire3,
     "メガファイヤー",
     "近くの相手に激しい炎を放つ。　属性：火",
     ""},
    // 118 解呪
    {118, 20, 2, &tas_exe_act_me, &tas_exe_eff_kaijyu_skill, nullptr,
     "解呪",
     "呪われたアイテムを１つ選び、呪いを解く。　属性：水",
     ""},
    // 119 浄化
    {119, 30, 2, &tas_exe_act_skill_front, &tas_exe_eff_jyouka, &tas_exe_eff_jyouka,
     "浄化",
     "正面の相手を聖なる力で清める。アンデッドは消し去る。　属性：水",
     ""},
    // 120 オーバーヒール１
    {120, 35, 2, &tas_exe_act_me, &tas_exe_eff_overrecovery1, &tas_exe_eff_recovery1,
     "オーバーヒール１",
     "自分のＨＰを少し回復する。最大ＨＰを超えて回復できる。　属性：水",
     ""},
    // 121 オーバーヒール２
    {121, 45, 2, &tas_exe_act_me, &tas_exe_eff_overrecovery2, &tas_exe_eff_recovery2,
     "オーバーヒール２",
     "自分のＨＰを回復する。最大ＨＰを超えて回復できる。　属性：水",
     ""},
    // 122 オーバーヒール３
    {122, 60, 2, &tas_exe_act_me, &tas_exe_eff_overrecovery3, &tas_exe_eff_recovery3,
     "オーバーヒール３",
     "自分のＨＰを大きく回復する。最大ＨＰを超えて回復できる。　属性：水",
     ""},
    // 123 連続魔法
    {123, 10, 6, &tas_exe_act_me, &tas_exe_eff_double_cast, nullptr,
     "連続魔法",
     "スキルを１つ選び、続けて２回使う。　属性：無",
     ""},
    // 124 魅了ＳＰ
    {124, 30, 3, &tas_exe_act_skill_front, &tas_exe_eff_charm, &tas_exe_eff_charm,
     "魅了ＳＰ",
     "少ないＭＰで正面の相手を魅了し、味方にする。　属性：土",
     ""},
    // 125 混乱ＳＰ
    {125, 25, 3, &tas_exe_act_skill_front, &tas_exe_eff_confuse, &tas_exe_eff_confuse,
     "混乱ＳＰ",
     "少ないＭＰで正面の相手を混乱させる。　属性：土",
     ""},
    // 126 眠りＳＰ
    {126, 20, 3, &tas_exe_act_skill_front, &tas_exe_eff_sleep, &tas_exe_eff_sleep,
     "眠りＳＰ",
     "少ないＭＰで正面の相手を眠らせる。　属性：土",
     ""},
    // 127 毒ＳＰ
    {127, 10, 3, &tas_exe_act_skill_front, &tas_exe_eff_poison, &tas_exe_eff_poison,
     "毒ＳＰ",
     "少ないＭＰで正面の相手を毒に侵す。　属性：土",
     ""},
    // 128 ピックアイテム
    {128, 20, 1, &tas_exe_act_skill_front, &tas_exe_eff_pickitem_skill, nullptr,
     "ピックアイテム",
     "弱った正面の相手から持ち物を盗み取る。　属性：風",
     ""},
    // 129 火炎地獄
    {129, 99, 0, &tas_exe_act_firetree_hell_skill, nullptr, nullptr,
     "火炎地獄",
     "自分の周りに火柱を次々と立て、辺り一面を火の海にする。　属性：火",
     ""},
    // 130 無敵
    {130, 99, 6, &tas_exe_act_me, &tas_exe_eff_muteki, nullptr,
     "無敵",
     "しばらくの間、どんな攻撃でもダメージを受けなくなる。　属性：無",
     ""},
    // 131 エンチャント
    {131, 30, 6, &tas_exe_act_me, &tas_exe_eff_enchant, nullptr,
     "エンチャント",
     "覚えているスキルを１つ選び、その力を武器に宿す。　属性：無",
     ""},
    // 132 ランダムエンチャント
    {132, 20, 6, &tas_exe_act_me, &tas_exe_eff_selfenchant, nullptr,
     "ランダムエンチャント",
     "でたらめなスキルの力を武器に宿す。　属性：無",
     ""},
    // 133 黒炎斬り
    {133, 20, 3, &tas_exe_act_anenken, nullptr, nullptr,
     "黒炎斬り",
     "前後一直線に黒い炎の斬撃を走らせる。自分は巻き込まれない。　属性：土",
     ""},
    // 134 地脈斬り
    {134, 50, 3, &tas_exe_act_bakuenken, nullptr, nullptr,
     "地脈斬り",
     "前後一直線に大地を爆ぜさせる。自分も巻き込まれる。　属性：土",
     ""},
    // 135 混乱毒液飛ばし
    {135, 20, 3, &tas_exe_act_me, &tas_exe_eff_conf_poison_throw, nullptr,
     "混乱毒液飛ばし",
     "狙った相手に混乱の毒液を飛ばす。　属性：土",
     ""},
    // 136 睡眠毒液飛ばし
    {136, 20, 3, &tas_exe_act_me, &tas_exe_eff_sleep_poison_throw, nullptr,
     "睡眠毒液飛ばし",
     "狙った相手に眠りの毒液を飛ばす。　属性：土",
     ""},
    // 137 爆弾ばら撒き
    {137, 50, 0, &tas_exe_act_me, &tas_exe_eff_bomb_throw, nullptr,
     "爆弾ばら撒き",
     "自分の周りに爆弾を１０個ばら撒く。　属性：火",
     ""},
    // 138 爆弾設置
    {138, 10, 0, &tas_exe_act_me, &tas_exe_eff_bombset, nullptr,
     "爆弾設置",
     "目の前に爆弾を置く。　属性：火",
     ""},
    // 139 ライン爆弾設置
    {139, 40, 0, &tas_exe_act_me, &tas_exe_eff_linebombset, nullptr,
     "ライン爆弾設置",
     "前方に爆弾を一列に並べて置く。　属性：火",
     ""},
    // 140 リモコン
    {140, 0, 0, &tas_exe_act_me, &tas_exe_eff_rimocon, nullptr,
     "リモコン",
     "最後に置いたリモコン式爆弾を爆発させる。　属性：火",
     ""},
    // 141 フラッシュ
    {141, 50, 6, &tas_exe_act_roomatack, &tas_exe_eff_kanasibari, &tas_exe_eff_kanasibari,
     "フラッシュ",
     "まばゆい光を放ち、部屋の中の自分以外の者すべてを金縛りにする。　属性：無",
     ""},
    // 142 マシンガン
    {142, 30, 3, &tas_exe_act_machinegun, &tas_exe_eff_puti_arrow, nullptr,
     "マシンガン",
     "前方の相手に小さな矢を次々と撃ち込む。　属性：土",
     ""},
    // 143 バッドステータス
    {143, 60, 3, &tas_exe_act_skill_front, &tas_exe_eff_badstatus, &tas_exe_eff_badstatus,
     "バッドステータス",
     "正面の相手をさまざまな状態異常にする。　属性：土",
     ""},
    // 144 ダブルバリア
    {144, 45, 3, &tas_exe_act_me, &tas_exe_eff_doubledef, nullptr,
     "ダブルバリア",
     "物理バリアと魔法バリアを続けて張る。　属性：土",
     ""},
    // 145 三段跳び
    {145, 20, 1, &tas_exe_act_me, &tas_exe_eff_sandantobi, nullptr,
     "三段跳び",
     "前方へ３回続けて跳び、一気に移動する。　属性：風",
     ""},
};
