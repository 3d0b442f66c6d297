// The text renderer: line starts, wraps and cuts of marked-up texts (ASCII pairs and the
// last-column rules included), agreement of text_put, text_locate and text_cut over random
// markup, and what text_put draws where.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/compositor.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "platform/sjis.h"
#include "screen/anim_table.h"
#include "screen/startup.h"
#include "screen/text.h"

namespace {

// Checks a text renderer in two ways: by where it breaks lines and by the pixels it draws. The
// layout tests take the split that text_locate gives as the reference and hold text_cut and
// text_put to it, first on a hand-written table and then on random texts. The drawing tests start
// a headless kit, let text_put draw, copy the frame and compare it with one built from plain draw
// calls or from a second text_put run. Line numbers are absolute: a text begins at line FIRST, so
// its second line is FIRST + 1.
constexpr int FIRST = 16;

// The text split where text_locate says each line begins.
std::vector<std::string> lines_of(const std::string& text, int start_column, int limit) {
  // Asks for the second, third and later line starts until text_locate gives null, then adds the
  // rest of the text. The result therefore has at least one entry, an empty one for an empty text,
  // and its pieces joined give back the text byte for byte.
  std::vector<std::string> lines;
  const char* begin = text.c_str();
  for (int line = FIRST + 1;; ++line) {
    const char* next = text_locate(start_column, FIRST, limit, line, text.c_str(), nullptr, nullptr);
    if (next == nullptr) break;
    lines.emplace_back(begin, next);
    begin = next;
  }
  lines.emplace_back(begin);
  return lines;
}

// Works on a writable, zero-terminated copy because text_cut shortens the text in place. The
// returned string ends at the first zero byte, so it holds just what the cut left; the call's own
// result goes to *cut.
std::string cut_copy(const std::string& text, int start_column, int limit, int cut_line, int* cut) {
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back(0);
  *cut = text_cut(start_column, FIRST, limit, cut_line, buffer.data());
  return buffer.data();
}

// One text with both expected results. The two can differ: markup at the head of the second line
// belongs to that line in lines but survives the cut, so "012345678@1あ" splits after the 8 while
// cut_second is "012345678@1".
struct LayoutCase {
  const char* name;
  const char* text;
  int start_column, limit;
  std::vector<std::string> lines;  // the text as text_locate splits it
  const char* cut_second;          // what text_cut leaves when cutting at the second line
};

// Column limit 10 unless said otherwise: digits, space and ()+-=[] take one column, every other
// byte pairs with the next into two columns.
const LayoutCase LAYOUT_CASES[] = {
    {"empty text", "", 0, 10, {""}, ""},
    {"digits exactly fill the line", "0123456789", 0, 10, {"0123456789"}, "0123456789"},
    {"one digit more wraps", "01234567890", 0, 10, {"0123456789", "0"}, "0123456789"},
    {"full-width char never starts in the last column", "012345678あ", 0, 10,
     {"012345678", "あ"}, "012345678"},
    {"full-width chars are never split", "0あいうえお", 0, 10, {"0あいうえ", "お"}, "0あいうえ"},
    {"= wraps from the last column", "012345678=", 0, 10, {"012345678", "="}, "012345678"},
    {"( and ] stay in the last column", "012345678(]", 0, 10, {"012345678(", "]"}, "012345678("},
    {"? breaks", "あ?い", 0, 10, {"あ?", "い"}, "あ?"},
    {"two ? in a row give no empty line", "あ??い", 0, 10, {"あ?", "?い"}, "あ??"},
    {"leading ? is dropped", "?あ", 0, 10, {"?あ"}, "?あ"},
    {"trailing ? adds no line", "あ?", 0, 10, {"あ?"}, "あ?"},
    {"? right after a wrap is dropped", "0123456789?あ", 0, 10, {"0123456789", "?あ"},
     "0123456789?"},
    {"? in the last column wraps before it is dropped", "012345678?", 0, 10,
     {"012345678", "?"}, "012345678?"},
    {"colour code in the last column wraps", "012345678@1あ", 0, 10, {"012345678", "@1あ"},
     "012345678@1"},
    {"badge in the last column wraps", "012345678$0", 0, 10, {"012345678", "$0"}, "012345678$0"},
    {"colour and badge take no column", "@1あ$0いう@7えお", 0, 10, {"@1あ$0いう@7えお"},
     "@1あ$0いう@7えお"},
    {"icon takes two columns", "#x23456789", 0, 10, {"#x23456789"}, "#x23456789"},
    {"icon wraps like a full-width char", "012345678#x", 0, 10, {"012345678", "#x"},
     "012345678"},
    {"ASCII letters pair up", "Level 12", 0, 6, {"Level ", "12"}, "Level "},
    {"a letter swallows the ? after it", "a?b", 0, 10, {"a?b"}, "a?b"},
    {"a letter swallows the @ after it", "x@1あいうえ", 0, 10, {"x@1あいう", "え"}, "x@1あいう"},
    {"an odd stray byte at the end is a two-column unit", "0123456Lvw", 0, 10,
     {"0123456Lv", "w"}, "0123456Lv"},
    {"lines restart at the start column", "あいうえおか", 4, 10, {"あいう", "えおか"}, "あいう"},
    {"a line narrower than a character still takes one", "あい", 9, 10, {"あ", "い"}, "あ"},
    {"third line", "あいうえお?かきくけこ?さ", 0, 12, {"あいうえお?", "かきくけこ?", "さ"},
     "あいうえお?"},
    {"a full line then ? gives no empty line", "あいうえお?かきくけこ?さ", 0, 10,
     {"あいうえお", "?かきくけこ", "?さ"}, "あいうえお?"},
};

TEST(TextLayout, LineStartsAndCutsOfMarkedUpTexts) {
  for (const LayoutCase& c : LAYOUT_CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lines_of(c.text, c.start_column, c.limit), c.lines);
    int cut = 0;
    EXPECT_EQ(cut_copy(c.text, c.start_column, c.limit, FIRST + 1, &cut), c.cut_second);
    // The result is 1 only when bytes were removed, not whenever a second line exists:
    // "012345678?" has two lines, but its second holds only "?", which stays, so 0 is expected.
    EXPECT_EQ(cut, std::string(c.cut_second) != c.text ? 1 : 0);
    int count = 0;
    // Line FIRST + 50 lies past the end of every text in the table, so the walk runs through the
    // whole text and count becomes its number of lines.
    text_locate(c.start_column, FIRST, c.limit, FIRST + 50, c.text, &count, nullptr);
    EXPECT_EQ(count, static_cast<int>(c.lines.size()));
  }
}

TEST(TextLayout, LocateReportsTheColourInEffectAtTheLineStart) {
  // At limit 10 five kana fill a line, so the second line of these texts starts at the sixth kana
  // unless a "?" breaks it earlier. The colour is the digit character from the markup, not a
  // number.
  struct ColourCase {
    const char* text;
    int target;
    char colour;
  };
  const ColourCase cases[] = {
      {"あいうえおか", FIRST + 1, '7'},             // none set
      {"@1あいうえおか", FIRST + 1, '1'},
      {"@1あい@3うえおか", FIRST + 1, '3'},
      {"@1あい@9うえおか", FIRST + 1, '1'},        // "@9" keeps the colour
      {"@2あいうえお@5か", FIRST + 1, '2'},        // "@5" lies on the second line
      {"@2あいう?@6え", FIRST + 5, '6'},           // not found: the last colour passed
  };
  for (const ColourCase& c : cases) {
    // Zero matches none of the expected digits, so a call that left the colour unwritten would
    // fail.
    char colour = 0;
    text_locate(0, FIRST, 10, c.target, c.text, nullptr, &colour);
    EXPECT_EQ(colour, c.colour) << c.text;
  }
}

TEST(TextLayout, LocateBeyondTheTextGivesNullAndTheLinesReached) {
  int count = 0;
  EXPECT_EQ(text_locate(0, FIRST, 10, FIRST + 2, "あ?い", &count, nullptr), nullptr);
  EXPECT_EQ(count, 2);
  // The pointer is kept in a variable because the result is compared by address, and two equal
  // literals need not share storage. The second line starts at byte 3: two bytes of "あ" and the
  // "?".
  const char* text = "あ?い";
  EXPECT_EQ(text_locate(0, FIRST, 10, FIRST + 1, text, &count, nullptr), text + 3);
  EXPECT_EQ(count, 2);
}

// Random texts from every kind of unit, to hold the three walkers to one layout.
std::string random_markup(std::mt19937& rng) {
  // Units are joined without regard to their neighbours, so a lone "a" can swallow the first byte
  // of what follows and turn the rest of a markup pair into plain text. The icon byte 0xC2 has its
  // high bit set and is negative where char is signed.
  static const char* const UNITS[] = {"0", "7", " ", "(", "=", "]", "?", "??", "@1", "@4", "@7",
                                      "@9", "#A", "#\xC2", "$0", "$1", "$3", "あ", "漢", "Lv",
                                      "a", "x?", "ＡＢ"};
  constexpr int UNIT_COUNT = sizeof UNITS / sizeof UNITS[0];
  std::string text;
  int n = std::uniform_int_distribution<int>(0, 70)(rng);
  for (int i = 0; i < n; ++i) text += UNITS[std::uniform_int_distribution<int>(0, UNIT_COUNT - 1)(rng)];
  return text;
}

// Steps over "?" as one byte and over "@" or "$" with its parameter as two; an icon or a character
// ends the walk with false. "?@1" moves from 0 to 1 to 3 and passes, as does an empty string.
bool is_markup_only(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size();) {
    char b = bytes[i];
    if (b == '?') {
      i += 1;
    } else if (b == '@' || b == '$') {
      i += 2;
    } else {
      return false;
    }
  }
  return true;
}

TEST(TextLayout, CutAndPutAgreeWithLocateOnRandomMarkup) {
  std::mt19937 rng(1234);
  for (int round = 0; round < 3000; ++round) {
    std::string text = random_markup(rng);
    // With limit at least 4 and start at most 2, each line has two columns or more, enough for one
    // full-width character.
    int limit = std::uniform_int_distribution<int>(4, 24)(rng);
    int start = std::uniform_int_distribution<int>(0, 2)(rng);
    SCOPED_TRACE(text + " limit " + std::to_string(limit) + " start " + std::to_string(start));
    std::vector<std::string> lines = lines_of(text, start, limit);
    size_t line_start = 0;
    for (size_t k = 1; k < lines.size() + 1; ++k) {
      line_start += lines[k - 1].size();
      int cut = 0;
      std::string head = cut_copy(text, start, limit, FIRST + static_cast<int>(k), &cut);
      if (k < lines.size()) {
        // The cut falls at the first drawn unit of line k: only markup lies between.
        ASSERT_GE(head.size(), line_start);
        // substr throws when its start lies past the end, so the assertion before it has to stop
        // the test first. The value of cut is not checked here, since a line of markup alone can
        // leave nothing to remove.
        EXPECT_TRUE(is_markup_only(head.substr(line_start))) << head;
        EXPECT_EQ(text.compare(0, head.size(), head), 0);
      } else {
        EXPECT_EQ(cut, 0);
        EXPECT_EQ(head, text);
      }
    }
    // text_put runs out of lines exactly when there is a line it may not draw.
    for (int k = 1; k <= static_cast<int>(lines.size()) + 1; ++k) {
      // The end line is exclusive: FIRST + k allows k lines, so the result turns 0 once k reaches
      // the number of lines.
      int left = text_put(start, FIRST, limit, FIRST + k, text.c_str(), 0, 0);
      EXPECT_EQ(left, k < static_cast<int>(lines.size()) ? 1 : 0) << k;
    }
  }
}

TEST(TextLayout, FullWidthLinesNeverSplitACharacterNorPassTheLimit) {
  std::mt19937 rng(99);
  // The second Shift-JIS byte of "表" and "ソ" is a backslash, and that of the full-width space is
  // "@", so a walker that took trail bytes for characters of their own would go wrong here. ASCII
  // letters and markup are left out because they would break the byte and column counts below.
  const char* const chars[] = {"あ", "漢", "表", "ソ", "１", "5", " ", "　"};
  for (int round = 0; round < 500; ++round) {
    std::string text;
    int n = std::uniform_int_distribution<int>(1, 40)(rng);
    for (int i = 0; i < n; ++i) text += chars[std::uniform_int_distribution<int>(0, 7)(rng)];
    // The narrowest line has 4 - 2 = 2 columns. With one column a full-width character would still
    // be placed, and the width check below would fail.
    int limit = std::uniform_int_distribution<int>(4, 30)(rng);
    int start = std::uniform_int_distribution<int>(0, 2)(rng);
    for (const std::string& line : lines_of(text, start, limit)) {
      // Decoded on its own, each line is whole characters (no lead byte left dangling).
      int length = static_cast<int>(line.size());
      for (int i = 0; i < length;) {
        int n_bytes = sjis_char_length(line.c_str() + i, length - i);
        // A lead byte with length 1 means its trail byte went to the next line.
        ASSERT_FALSE(n_bytes == 1 && sjis_is_lead(static_cast<uint8_t>(line[i]))) << text;
        i += n_bytes;
      }
      int columns = 0;
      for (int i = 0; i < length;) {
        int n_bytes = sjis_char_length(line.c_str() + i, length - i);
        // Bytes equal columns for this set: digits and the space take one of each, the full-width
        // characters two.
        columns += n_bytes;
        i += n_bytes;
      }
      EXPECT_LE(columns, limit - start) << text;
    }
  }
}

// ---- drawing -------------------------------------------------------------------------------

class TextDraw : public ::testing::Test {
 protected:
  // The headless backend is chosen and reset before KitStartup, and the font is created after it.
  // A failed assertion here skips the test body, but TearDown still runs.
  void SetUp() override {
    kit_select_backend(KitBackend::Headless);
    headless_configure(HeadlessConfig{});
    headless_reset();
    kit_set_font_file("");
    ASSERT_EQ(KitStartup(), 0);
    comp_reset_state();
    comp_clear();
    font_24 = CreateFontToHandle("", 24, 1, FONT_TYPE_NORMAL, 1, -1, -1);
    ASSERT_GT(font_24, 0);
    // Badge and icon pictures: solid squares of distinct colours.
    for (int i = 0; i < IMAGE_COUNT; ++i) image_handles[i] = 0;
    // A badge's picture index is 26 plus its digit: "$0" uses 26, "$1" 27 and "$3" 29.
    badge_image(26, 0x00FF00);
    badge_image(27, 0x0000FF);
    badge_image(29, 0xFF00FF);
    // An icon's table row is 320 plus its character byte, so these rows serve "#A" and "#B". The
    // picture index comes from the row's first entry.
    for (int row : {320 + 0x41, 320 + 0x42}) {
      std::vector<uint32_t> pixels(64 * 64, row == 320 + 0x41 ? 0xFFAA00u : 0x00AAFFu);
      image_handles[anim_table[row][0].image] = comp_image_create(64, 64, pixels.data(), 64, 0x123456);
    }
  }
  // image_handles outlives the fixture, so the handles made here are cleared before the kit that
  // owns them shuts down.
  void TearDown() override {
    for (int i = 0; i < IMAGE_COUNT; ++i) image_handles[i] = 0;
    KitShutdown();
  }
  static void badge_image(int index, uint32_t colour) {
    std::vector<uint32_t> pixels(16 * 16, colour);
    image_handles[index] = comp_image_create(16, 16, pixels.data(), 16, 0x123456);
  }
  // Returns a copy of the pixels, so a saved frame stays as it was when the screen is cleared and
  // drawn again.
  static std::vector<uint32_t> frame() {
    return std::vector<uint32_t>(kit_frame_buffer(), kit_frame_buffer() + 640 * 480);
  }
};

uint32_t colour_of(int r, int g, int b) { return PackColor(r, g, b); }

// The first line's columns run: "あ" 0, "い" 2, "9" 4, "う" 5, icon A 7, "え" 9, icon B 11. Colours
// and badges add none, so "$0" sits at column 9 and "$1$3" at 13; "?" then sends "お" to the next
// line.
TEST_F(TextDraw, SegmentsBadgesAndIconsLandOnTheirCells) {
  // Line 1 on the grid at x0 8, y0 -8: cells start at x 20 + 12u, y 28.
  text_put(0, 1, 50, 4, "あ@1い9@9う@7#A$0え#B$1$3?お", -8, 8);
  std::vector<uint32_t> drawn = frame();
  comp_clear();
  const int y = -8 + 24 * 1 + 12;
  auto x = [](int column) { return 8 + 12 * column + 12; };
  DrawTextWithFont(x(0), y, "あ", colour_of(255, 255, 255), font_24, 0, 0);
  DrawTextWithFont(x(2), y, "い9う", colour_of(255, 140, 140), font_24, 0, 0);  // "@9" keeps red
  DrawImageStretched(x(7), y, x(7) + 24, y + 24, image_handles[anim_table[320 + 0x41][0].image], 1);
  // The badge starts at x 102, y 38 and the icon covers x 104 to 127, y 28 to 51, so the badge
  // must be drawn after it.
  DrawImage(8 + 12 * 9 - 14, -8 + 24 + 22, image_handles[26], 1);  // over the icon's lower part
  DrawTextWithFont(x(9), y, "え", colour_of(255, 255, 255), font_24, 0, 0);
  DrawImageStretched(x(11), y, x(11) + 24, y + 24, image_handles[anim_table[320 + 0x42][0].image], 1);
  DrawImage(8 + 12 * 13 - 2, -8 + 24 + 22, image_handles[27], 1);
  // This 16-pixel square starts at x 150 and the one before it at 162. They share x 162 to 165,
  // where the later one shows, so the two calls must keep the order of the markup.
  DrawImage(8 + 12 * 13 - 14, -8 + 24 + 22, image_handles[29], 1);
  DrawTextWithFont(x(0), y + 24, "お", colour_of(255, 255, 255), font_24, 0, 0);
  EXPECT_TRUE(drawn == frame());
}

TEST_F(TextDraw, StopsBeforeTheEndLineAndDrawsNothingForAnEmptyText) {
  EXPECT_EQ(text_put(0, 16, 50, 19, "", -8, 8), 0);
  EXPECT_TRUE(frame() == std::vector<uint32_t>(640 * 480, 0u));
  EXPECT_EQ(text_put(0, 16, 50, 19, "あ?い?う?え", -8, 8), 1);
  std::vector<uint32_t> drawn = frame();
  comp_clear();
  EXPECT_EQ(text_put(0, 16, 50, 19, "あ?い?う", -8, 8), 0);
  EXPECT_TRUE(drawn == frame());
}

TEST_F(TextDraw, PutMatchesTheTextRedrawnLineByLineFromLocate) {
  // What the message window does when it scrolls: each line on its own, started with the
  // colour that was in effect where it begins, draws the same pixels as the whole text.
  std::mt19937 rng(77);
  for (int round = 0; round < 200; ++round) {
    std::string text = random_markup(rng);
    SCOPED_TRACE(text);
    comp_clear();
    const int y0 = -24 * FIRST;  // line 16 at the top of the screen
    text_put(0, FIRST, 16, FIRST + 40, text.c_str(), y0, 0);
    std::vector<uint32_t> whole = frame();
    comp_clear();
    const char* begin = text.c_str();
    // A text that sets no colour starts as '7', which is also what text_locate reports when none
    // was set.
    char colour = '7';
    for (int line = FIRST;; ++line) {
      char next_colour = '7';
      const char* next = text_locate(0, FIRST, 16, line + 1, text.c_str(), nullptr, &next_colour);
      // The colour prefix takes no column, so the piece wraps as it did within the whole text. A
      // "?" left at the head of a wrapped line must still be dropped after it; if it broke the
      // line, the rest would fall on the end line and go undrawn.
      std::string piece = std::string("@") + colour + std::string(begin, next ? next : begin + std::strlen(begin));
      // Keeping the absolute line number with the same y0 puts each piece at its own height, and
      // line + 1 as the end line limits it to one line.
      text_put(0, line, 16, line + 1, piece.c_str(), y0, 0);
      // The test for null comes after the draw so that the last line is drawn too.
      if (next == nullptr) break;
      begin = next;
      colour = next_colour;
    }
    ASSERT_TRUE(whole == frame());
  }
}

TEST_F(TextDraw, KeepsTheBlendModeAndClip) {
  // The text below has characters, an icon and a badge, so each kind of drawing runs before the
  // blend mode and clip are read back.
  SetBlendMode(BLEND_ADD, 77);
  SetClipArea(10, 20, 300, 400);
  text_put(0, 0, 50, 3, "@1あ#A$0い", 0, 0);
  int mode = 0, param = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  comp_get_blend(&mode, &param);
  comp_get_clip(&x1, &y1, &x2, &y2);
  EXPECT_EQ(mode, BLEND_ADD);
  EXPECT_EQ(param, 77);
  EXPECT_EQ(x1, 10);
  EXPECT_EQ(y2, 400);
}

}  // namespace
