// Cursors and the letters around them, on frames drawn by the headless kit from the generated
// art: the yes/no cursor under every question the game asks, the settings window's value and
// selection cursors and the skill list's cursor. A cursor is measured by what it puts on the
// screen, the letters by the pixels their text leaves on a black screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "core/task.h"
#include "core/task_types.h"
#include "dungeon/menu.h"
#include "files/settings.h"
#include "platform/compositor.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "screen/mes_window.h"
#include "screen/startup.h"
#include "screen/text.h"
#include "tools/game_folder_kit.h"

namespace {

constexpr int W = 640, H = 480;

// Pixels of a drawing: true where something was drawn.
using Mask = std::vector<bool>;

std::vector<uint32_t> screen() { return {kit_frame_buffer(), kit_frame_buffer() + W * H}; }

void clear_screen() {
  comp_reset_state();
  comp_clear();
}

// What a drawing leaves on a black screen.
template <typename Draw>
Mask drawn_alone(Draw draw) {
  clear_screen();
  draw();
  const std::vector<uint32_t> s = screen();
  Mask m(s.size());
  for (size_t i = 0; i < s.size(); ++i) m[i] = (s[i] & 0xFFFFFF) != 0;
  return m;
}

Mask differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  Mask m(a.size());
  for (size_t i = 0; i < a.size(); ++i) m[i] = (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
  return m;
}

// Pixels of `cursor` that share a pixel with `ink` or touch it (the eight neighbours).
int touching(const Mask& cursor, const Mask& ink) {
  int count = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if (!cursor[y * W + x]) continue;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) {
          const int nx = x + dx, ny = y + dy;
          near = nx >= 0 && ny >= 0 && nx < W && ny < H && ink[ny * W + nx];
        }
      count += near;
    }
  return count;
}

int count(const Mask& m) {
  int n = 0;
  for (bool b : m) n += b;
  return n;
}

class CursorClearance : public GameFolderKitTest {
 protected:
  void SetUp() override {
    // Fonts are made at start-up, so the drawing settings come first.
    text_antialias = 0;
    frame_step = 1;
    GameFolderKitTest::SetUp();
    task_system_init();
  }
  void TearDown() override {
    task_system_free();
    GameFolderKitTest::TearDown();
  }
  static std::vector<uint32_t> frame() {
    clear_screen();
    task_run_frame();
    return screen();
  }
  static void draw_cell(int image, int x, int y) { DrawImage(x, y, image_handles[image], 1); }
};

// Every yes/no question of the game as its asker words it: the save's, the floor shop's when it
// buys and when it sells (a keeper's name and a price in them), and the item check after a
// death, whose second line is blank.
TEST_F(CursorClearance, NoAnswerCursorCrossesTheLettersOfItsQuestion) {
  const char* const questions[] = {
      "@7ゲームを保存して終了します。?よろしいですか？?　　　　 は　い　　　　　　　　　　いいえ",
      "店主「お客様のアイテムを@4250Ｇ@7で買い取ります。よろしいですか？」?　　　　 は　い　　　　　　　　　　いいえ",
      "店主「お客様のお買い上げのアイテムは?@412345Ｇ@7になります。よろしいですか？」?　　　　 は　い　　　　　　　　　　いいえ",
      "所持アイテムを見ますか？? ?　　　　 は　い　　　　 　　　　　 いいえ",
  };
  // The message window draws three lines of 24 pixels from y 388; the third, the answers', from
  // y 436. The cursor's cell (294 x 30) is drawn at (17 + 308 c, 433): its top three rows lie in
  // the second line.
  constexpr int THIRD_LINE_Y = 436;
  task_create(nullptr, &tas_scr_textput, TASK_RUNNING, nullptr, 0);
  mes_show("");
  const std::vector<uint32_t> empty = frame();
  for (size_t q = 0; q < std::size(questions); ++q) {
    const char* question = questions[q];
    for (int choice = 0; choice < 2; ++choice) {
      SCOPED_TRACE(testing::Message() << "question " << q << ", cursor " << choice);
      mes_show(question);
      const std::vector<uint32_t> asked = frame();
      const Mask letters = differing(asked, empty);
      MenuState state = {};
      std::snprintf(state.text, sizeof state.text, "%s", question);
      state.cursor = choice;
      MenuState* pointer = &state;
      Task* box = task_create(nullptr, &tas_scr_yesnoput, TASK_RUNNING, &pointer, sizeof pointer);
      const Mask cursor = differing(frame(), asked);
      task_kill(box);
      task_run_frame();
      ASSERT_GT(count(cursor), 0);
      // No row that holds a letter of the question holds a pixel of the cursor within its width.
      int left = W, right = -1, cursor_top = H;
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
          if (cursor[y * W + x]) {
            left = std::min(left, x);
            right = std::max(right, x);
            cursor_top = std::min(cursor_top, y);
          }
      int question_bottom = -1;
      for (int y = 0; y < THIRD_LINE_Y; ++y)
        for (int x = left; x <= right; ++x)
          if (letters[y * W + x]) question_bottom = y;
      // Every question starts at the left edge, over the yes cursor.
      if (choice == 0) {
        ASSERT_GE(question_bottom, 388);
      }
      EXPECT_GT(cursor_top, question_bottom + 1) << "a clear row between the question and the cursor";
      // Nor does the cursor touch the answer it marks.
      EXPECT_EQ(touching(cursor, letters), 0);
    }
  }
}

// The settings window's words are exactly as wide as their cursors: "選択" and "ＯＮ" as the
// 48-pixel cursor at x 334, "入　力", "Window" and "ＯＦＦ" as the 72-pixel one at x 394,
// "Full" as the 48-pixel one, "1/1", "1/2" and "1/4" as the 36-pixel one at x 334, 382 and 430;
// rows at y 132 + 24 r. Both cells of each cursor (the current value and the selection) are
// held against the letters of the whole window.
TEST_F(CursorClearance, SettingsCursorsKeepOffTheirWords) {
  const char* const text =
      "名前入力　　選択 入　力?スクリーン　Full Window?効果音　　　ＯＮ ＯＦＦ?サウンド　　ＯＮ ＯＦＦ?"
      "ＦＰＳ表示　ＯＮ ＯＦＦ?ＦＰＳ　　　1/1 1/2 1/4";
  const Mask letters = drawn_alone([&] { text_put(14, 5, 38, 11, text, 0, 10); });
  struct Place {
    int image, x, y;
  };
  constexpr int WIDE = 2302, NARROW = 2304, SMALL = 2306;  // system_mes_cursor0, 1 and 2
  std::vector<Place> places;
  for (int r = 0; r < 5; ++r) {
    places.push_back({NARROW, 334, 132 + 24 * r});
    places.push_back({WIDE, 394, 132 + 24 * r});
  }
  for (int x : {334, 382, 430}) places.push_back({SMALL, x, 252});
  for (const Place& p : places) {
    for (int cell = 0; cell < 2; ++cell) {
      SCOPED_TRACE(testing::Message() << "cursor " << p.image + cell << " at (" << p.x << ", " << p.y << ")");
      const Mask cursor = drawn_alone([&] { draw_cell(p.image + cell, p.x, p.y); });
      ASSERT_GT(count(cursor), 0);
      EXPECT_EQ(touching(cursor, letters), 0);
    }
  }
}

// A skill list row as the list writes it: the name, half-width spaces up to 19 - length + 1
// bytes (19 - length for a cost of three digits), "：", the cost in " %1d", "%2d" or "%3d".
std::string skill_row(const std::string& name, int cost) {
  std::string row = "@7" + name + std::string(19 - name.size() + (cost < 100 ? 1 : 0), ' ') + "：";
  char digits[8];
  std::snprintf(digits, sizeof digits, cost < 10 ? " %1d" : cost < 100 ? "%2d" : "%3d", cost);
  return row + digits + "?";
}

// The rows stand on the grid from column 8 and line 3 (x 108, y 84 + 24 r); the cursor (294 x 30)
// at (105, 81 + 24 r) is three pixels wider than its row on every side. Names of wide letters
// and costs of one, two and three digits; each row is marked in turn, dimmed and lit.
TEST_F(CursorClearance, SkillCursorKeepsOffItsRow) {
  const std::string rows[] = {
      skill_row("回転斬り", 20),     skill_row("ファイヤーボール１", 20), skill_row("ＷＷＷＷＷＷＷＷＷ", 5),
      skill_row("ワイドブレス", 100), skill_row("mmmmmmmmmmmmmmmmmmm", 10),
  };
  constexpr int SKILL_CURSOR = 2277;
  for (int r = 0; r < 5; ++r) {
    const Mask row = drawn_alone([&] { text_put(8, 3, 32, 14, rows[r].c_str(), 24 * r, 0); });
    ASSERT_GT(count(row), 0);
    for (int cell = 0; cell < 2; ++cell) {
      SCOPED_TRACE(testing::Message() << "row " << r << ", cell " << cell);
      const Mask cursor = drawn_alone([&] { draw_cell(SKILL_CURSOR + cell, 105, 81 + 24 * r); });
      EXPECT_EQ(touching(cursor, row), 0);
    }
  }
}

}  // namespace
