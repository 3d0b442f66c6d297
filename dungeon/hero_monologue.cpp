/*
 * Lets the hero comment on moments of a run through the message functions. hero_monologue takes a
 * situation number, stays silent unless the player is the hero, and then picks from a table, rolls
 * a chance or shows a fixed line. Situations 4, 7 and 8 are deaths: they go through
 * say_last_words, which adds the closing line and then waits for a key.
 */
#include "dungeon/hero_monologue.h"

#include <cstdio>

#include "core/random.h"
#include "dungeon/units.h"
#include "screen/mes_window.h"

namespace {

bool is_hero() {
  if (!player_unit) return false;
  return player_is_hero(player_unit->player);
}

const char* const RUN_START_LINES[4] = {
    "『これが きょうふへのいりぐち というわけか・・・。』",
    "『わたしの ゆうしゃとしての ちが さわぐ！！』",
    "『・・・いかなる しょうがいも のりこえ このダンジョンを せいはすること・・・。それがわたしの はたすべき しめいなのだ！！』",
    "『こきざみに からだが ふるえる！！?なにか とてつもなく おそろしいものに ちかづいているようだ。』",
};
const char* const THEMED_ROOM_LINES[7] = {
    "『このへや いちめんに し の においが ただよっている！！』",
    "『このへやに あしを ふみいれたとたん しんぞうの こどうが はやくなってきた。』",
    "『ひいっ でっ でた！！?どうしよう？ どうしたらいいんだ？』",
    "『さいこうの きょうふ！！』",
    "『こわくて ちかよれない。』",
    "『なんともいえぬ こうふんで てに あせが ジワジワ にじむ・・・。』",
    "『きっ きょうふが かたちになって あらわれたでは ないか！！』",
};
// These lines leave their quotation open on purpose: CLOSING_LINE, added right after, carries the
// closing mark.
const char* const DEATH_LINES[9] = {
    "『こうやって しぬことは わたしの うんめいだったのかも しれない・・・。",
    "『わたしの めに うつったものは・・・！！ しにがみだ！！ わたしを とらえようと まちうけている。・・・しろい はを ちらつかせながら・・・。",
    "『ああっ わたしは・・・。こうきしんの だいしょうを いのちで はらうことに なってしまった・・・。",
    "『だっ だれか！！ たすけてくれ！！",
    "『さいごに わたしが みたものは あんこくの なかで あやしく ひかりを なげかける モンスターのひとみの かがやきだった。",
    "『わたしは むざんにも モンスターの エサと なってしまうのだろう・・・。",
    "『モンスターは わたしの ぶざまな すがたをみて ぶきみな えみを うかべているようだ。くやしいきもちを かみしめているうちに わたしのいしきは とおざかっていった・・・。",
    "『わたし ちからのかぎりを つくしたが それは むなしい どりょくだった。",
    "『わたしは くるしみ もがいたすえ いのちたえて しまった。",
};
const char* const SELF_USE_LINES[3] = {
    "『これは たいへん きけんな こういだ！！』",
    "『つぎに このコマンド を じっこうしたら・・・。わたしは おろかな じぶんを そうぞう することができた。』",
    "『へっ へんなこと させないでくれ！！』",
};
const char* const HOP_LINES[4] = {
    "『ホップ ステップ ジャンプ・・・ぴょんたろう！！』",
    "『ホップ ステップ ジャンプ・・・",
    "『ホップ ステップ",
    "『ホップ",
};
const char* const CLOSING_LINE = "ざんねん！！ わたしの ぼうけんは これで おわってしまった！！』";
const char* const SELF_USE_WARNING = "連続してこのコマンドを実行すると死にます。注意！";

template <int N>
void say_one_of(const char* const (&lines)[N]) {
  int i = random_between(0, N - 1);
  mes_add(lines[i]);
}

// Speaks when random_between(0, n - 1) is 0.
void say_sometimes(int n, const char* line) {
  // The draw is made even when the line stays unsaid. With n = 6, one of the six possible results
  // speaks.
  int r = random_between(0, n - 1);
  if (r == 0) mes_add(line);
}

void say_last_words(const char* line) {
  mes_add(line);
  mes_add(CLOSING_LINE);
  mes_wait_key();
}

}  // namespace

void hero_monologue(int situation, const char* text) {
  if (!is_hero()) return;
  // Returning before the switch means a muted hero makes no random draws. Situation 6 still gets a
  // plain warning, because it tells the player that repeating the command is deadly.
  if (player_unit->abilities[ABIL_NO_MONOLOGUE] != 0) {
    if (situation == 6) mes_add(SELF_USE_WARNING);
    return;
  }
  switch (situation) {
    case 0: say_one_of(RUN_START_LINES); break;
    case 1: say_one_of(THEMED_ROOM_LINES); break;
    case 2: say_sometimes(6, "『むなしい さけび！！』"); break;
    case 3: say_sometimes(6, "『はっ はっ はっ・・・。』"); break;
    case 4: {
      // The bound is written out here, while say_one_of takes it from the array, so it must change
      // together with the size of DEATH_LINES.
      int i = random_between(0, 8);
      say_last_words(DEATH_LINES[i]);
      break;
    }
    case 5: say_sometimes(11, "『あづーっ！！』"); break;
    case 6: say_one_of(SELF_USE_LINES); break;
    case 7: {
      char line[1024];
      // The only situation that uses text. Null becomes an empty string, and a line too long for
      // the buffer is cut.
      std::snprintf(line, sizeof line,
                    "『わたしは %sを ひだりむねに ついた。・・・ドクドクと ちが わきでてくる！！?ああ！！ なんて おろかなのだ。じぶんの いのちを じぶんで たってしまうとは！！?・・・わたしなきあとの せかいは やみに つつまれて しまうであろう・・・。",
                    text ? text : "");
      say_last_words(line);
      break;
    }
    case 8:
      say_last_words("ギャーッ！！ かみのけが かみのけが！！?もえている！！?やけどは からだじゅうに ひろがっていく！！");
      break;
    case 9: say_sometimes(5, "『せいだいなる ファンファーレの あらし！！』"); break;
    case 10: say_sometimes(5, "『わたしの からだに ふしぎな ちからが くわわる くわわる！！』"); break;
    case 12: say_sometimes(5, "『なんて おいしい パン だ！！』"); break;
    case 13: say_sometimes(5, "『おおっ！！まりょくが みちあふれてゆくのが わかる！！』"); break;
    case 14:
    case 15:
    case 16:
    // 14 shows the whole phrase and 15 to 17 ever shorter beginnings of it: 17 - 14 = 3 picks the
    // single word.
    case 17: mes_show(HOP_LINES[situation - 14]); break;
    case 18: mes_add("『ぐるぐる ぐるぐる・・・』"); break;
    default: break;
  }
}
