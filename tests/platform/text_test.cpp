// Text: Shift-JIS widths on the monospaced grid, drawing through the compositor's state,
// conversions at the edge, and font failures.
#include <algorithm>
#include <cstring>
#include <vector>

#include "kit_test_support.h"
#include "platform/sjis.h"

namespace {

class TextTest : public KitTest {};

TEST_F(TextTest, WidthCountsHalfAndFullWidthCharacters) {
  struct WidthCase {
    int size;
    const char* text;
    int length;  // -1: the whole text
    int expected;
  };
  const WidthCase cases[] = {
      {24, "ABC", -1, 36},
      {24, "途中", -1, 48},
      {24, "Lv途中99", -1, 96},
      {24, "ｱｲｳ", -1, 36},              // half-width katakana are one byte
      {24, "途中", 2, 24},              // only the bytes asked for
      {24, "途中", 3, 36},              // a lone lead byte at the end counts as one byte
      {24, "", -1, 0},
      {16, "FPS:060", -1, 56},
      {8, "スライムA", -1, 36},
      {10, "HP 12/34", -1, 40},
      {40, "ＧＡＭＥ　ＯＶＥＲ", -1, 360},
  };
  for (const WidthCase& c : cases) {
    int font = CreateFontToHandle("ＭＳ ゴシック", c.size, 1, FONT_TYPE_NORMAL, 1, -1, -1);
    ASSERT_GT(font, 0);
    int length = c.length < 0 ? static_cast<int>(std::strlen(c.text)) : c.length;
    EXPECT_EQ(MeasureTextWidth(c.text, length, font, 0), c.expected) << c.size << " " << c.length;
  }
}

// Pixels of the cell at (x, 0) of the given width, as a flat list.
std::vector<uint32_t> cell_pixels(int x, int w, int h) {
  std::vector<uint32_t> out;
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < w; ++i) out.push_back(pixel_at(x + i, y));
  return out;
}

TEST_F(TextTest, GlyphsAdvanceOnTheGrid) {
  for (int type : {FONT_TYPE_NORMAL, FONT_TYPE_ANTIALIASING}) {
    int font = CreateFontToHandle("", 24, 1, type, 1, -1, -1);
    comp_clear();
    DrawTextWithFont(0, 0, "ＡＡAA", 0xFFFFFF, font, 0, 0);
    // The same glyph twice: the second copy is the first moved by one advance.
    EXPECT_EQ(cell_pixels(0, 24, 24), cell_pixels(24, 24, 24)) << type;
    EXPECT_EQ(cell_pixels(48, 12, 24), cell_pixels(60, 12, 24)) << type;
    EXPECT_NE(cell_pixels(0, 24, 24), std::vector<uint32_t>(24 * 24, 0u)) << type;
    EXPECT_EQ(cell_pixels(72, 30, 24), std::vector<uint32_t>(30 * 24, 0u)) << type;
  }
}

TEST_F(TextTest, FullWidthSignsSitInTheMiddleOfTheirCell) {
  // The two-byte multiplication and plus-minus signs share code points with Latin-1.
  int font = CreateFontToHandle("", 24, 1, FONT_TYPE_NORMAL, 1, -1, -1);
  for (const char* sign : {"×", "±", "Ａ"}) {
    comp_clear();
    DrawTextWithFont(100, 0, sign, 0xFFFFFF, font, 0, 0);
    int left = 1000, right = -1;
    for (int y = 0; y < 24; ++y)
      for (int x = 80; x < 140; ++x)
        if (pixel_at(x, y) != 0) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    ASSERT_GE(right, left) << sign;
    EXPECT_GE(left, 100) << sign;
    EXPECT_LT(right, 124) << sign;
    EXPECT_NEAR((left + right) / 2.0, 112, 3) << sign;
  }
}

TEST_F(TextTest, PlainFontsAreTwoToneAndAntialiasedOnesAreNot) {
  auto tones = [](int type) {
    int font = CreateFontToHandle("", 24, 1, type, 1, -1, -1);
    comp_clear();
    DrawTextWithFont(0, 0, "途中S", 0xFFFFFF, font, 0, 0);
    int partial = 0;
    for (uint32_t p : cell_pixels(0, 60, 24)) partial += p != 0 && p != 0xFFFFFF;
    return partial;
  };
  EXPECT_EQ(tones(FONT_TYPE_NORMAL), 0);
  EXPECT_GT(tones(FONT_TYPE_ANTIALIASING), 0);
}

// The small plain font the enemy popup writes its HP and MP in (size 10): every row of a "0"
// between its top and bottom shows the ring's two sides apart, or "008/038" reads as
// "888/838"; an "8" has a row where its strokes meet at the waist.
TEST_F(TextTest, SmallPlainDigitsKeepTheirShapes) {
  // Whether some row of the glyph, other than its top and bottom, is one run of lit pixels.
  auto has_solid_row = [](int size, const char* digit) {
    int font = CreateFontToHandle("", size, 4, FONT_TYPE_NORMAL, 1, -1, -1);
    comp_clear();
    DrawTextWithFont(0, 0, digit, 0xFFFFFF, font, 0, 0);
    std::vector<int> runs;  // per lit row
    for (int y = 0; y < size + 4; ++y) {
      int n = 0;
      for (int x = 0; x < size; ++x) n += pixel_at(x, y) != 0 && (x == 0 || pixel_at(x - 1, y) == 0);
      if (n > 0) runs.push_back(n);
    }
    EXPECT_GE(runs.size(), 5u) << size << digit;
    for (size_t k = 1; k + 1 < runs.size(); ++k)
      if (runs[k] == 1) return true;
    return false;
  };
  EXPECT_FALSE(has_solid_row(10, "0"));
  EXPECT_TRUE(has_solid_row(10, "8"));
}

TEST_F(TextTest, TextHonoursBlendAndBrightness) {
  int font = CreateFontToHandle("", 24, 1, FONT_TYPE_NORMAL, 1, -1, -1);
  auto brightest = [] {
    uint32_t top = 0;
    for (uint32_t p : cell_pixels(0, 48, 24)) top = std::max(top, p & 0xFF);
    return top;
  };
  auto darkest = [] {
    uint32_t low = 255;
    for (uint32_t p : cell_pixels(0, 48, 24)) low = std::min(low, p & 0xFF);
    return low;
  };
  // White text drawn subtractive at 255 on grey shows dark.
  fill_screen(0x808080);
  SetBlendMode(BLEND_SUBTRACT, 255);
  DrawTextWithFont(0, 0, "Ver", 0xFFFFFF, font, 0, 0);
  EXPECT_EQ(darkest(), 0u);
  EXPECT_EQ(brightest(), 0x80u);
  // Brightness 100 makes white text at most 100.
  comp_reset_state();
  comp_clear();
  SetDrawBrightness(100, 100, 100);
  DrawTextWithFont(0, 0, "Ver", 0xFFFFFF, font, 0, 0);
  EXPECT_EQ(brightest(), 100u);
  // Additive text over white changes nothing.
  fill_screen(0xFFFFFF);
  SetBlendMode(BLEND_ADD, 200);
  DrawTextWithFont(0, 0, "Ver", 0x406080, font, 0, 0);
  EXPECT_EQ(darkest(), 0xFFu);
}

TEST_F(TextTest, MissingFontFileGivesMinusOne) {
  kit_set_font_file("/nonexistent/font.ttf");
  int font = CreateFontToHandle("", 24, 1, FONT_TYPE_NORMAL, 1, -1, -1);
  EXPECT_EQ(font, -1);
  EXPECT_EQ(DrawTextWithFont(0, 0, "ABC", 0xFFFFFF, font, 0, 0), -1);
  EXPECT_EQ(MeasureTextWidth("ABC", 3, font, 0), -1);
  EXPECT_EQ(pixel_at(5, 10), 0u);
}

// A face is opened on the first glyph drawn, not when its handle is made: a handle made while
// drawing is off draws, once drawing is on, what one made with drawing on draws.
TEST_F(TextTest, AFontMadeWithDrawingOffDrawsTheSameOnceDrawingIsOn) {
  const struct {
    int size, thickness, type;
  } cases[] = {
      {16, 6, FONT_TYPE_NORMAL},        // bold
      {8, 4, FONT_TYPE_NORMAL},
      {24, 1, FONT_TYPE_ANTIALIASING},
      {40, 5, FONT_TYPE_ANTIALIASING},  // bold
  };
  const char* text = "途中Lv9ＡA×";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    comp_clear();
    int drawn_on = CreateFontToHandle("", c.size, c.thickness, c.type, 1, -1, -1);
    ASSERT_GT(drawn_on, 0);
    DrawTextWithFont(3, 5, text, 0xFFFFFF, drawn_on, 0, 0);
    const std::vector<uint32_t> expected = cell_pixels(0, 400, 60);
    ASSERT_NE(expected, std::vector<uint32_t>(400 * 60, 0u));

    HeadlessConfig off;
    off.draw = false;
    headless_configure(off);
    int made_off = CreateFontToHandle("", c.size, c.thickness, c.type, 1, -1, -1);
    ASSERT_GT(made_off, 0);
    EXPECT_EQ(DrawTextWithFont(3, 5, text, 0xFFFFFF, made_off, 0, 0), 0);
    headless_configure(HeadlessConfig{});
    comp_clear();
    DrawTextWithFont(3, 5, text, 0xFFFFFF, made_off, 0, 0);
    EXPECT_EQ(cell_pixels(0, 400, 60), expected);
  }
}

// A font keeps the file it was made with: a file that is there but holds no face gives a handle
// that draws nothing and says so once, and only once something is drawn; fonts made before and
// after it still draw their face, glyphs not drawn before included.
TEST_F(TextTest, FontsDrawFromTheFileTheyWereMadeWith) {
  const std::string not_a_face = make_temp_dir() + "/not_a_face.ttf";
  ASSERT_TRUE(write_file(not_a_face, std::vector<uint8_t>(4096, 0x5A)));
  auto drawn = [](int font, const char* text) {
    comp_clear();
    EXPECT_EQ(DrawTextWithFont(0, 0, text, 0xFFFFFF, font, 0, 0), 0);
    return cell_pixels(0, 60, 24);
  };
  const std::vector<uint32_t> blank(60 * 24, 0u);

  int before = CreateFontToHandle("", 24, 1, FONT_TYPE_NORMAL, 1, -1, -1);
  const std::vector<uint32_t> face = drawn(before, "途中A");
  ASSERT_NE(face, blank);

  kit_set_font_file(not_a_face);
  testing::internal::CaptureStderr();
  int broken = CreateFontToHandle("", 24, 1, FONT_TYPE_NORMAL, 1, -1, -1);
  EXPECT_GT(broken, 0);  // the file is there; what it holds shows when a glyph is drawn
  EXPECT_EQ(MeasureTextWidth("途中A", 5, broken, 0), 60);
  HeadlessConfig off;
  off.draw = false;
  headless_configure(off);
  EXPECT_EQ(DrawTextWithFont(0, 0, "途中A", 0xFFFFFF, broken, 0, 0), 0);
  headless_configure(HeadlessConfig{});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // not opened while nothing is drawn

  testing::internal::CaptureStderr();
  EXPECT_EQ(drawn(broken, "途中A"), blank);
  EXPECT_EQ(drawn(broken, "XYZ"), blank);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find(not_a_face), std::string::npos) << log;
  EXPECT_EQ(log.find('\n'), log.size() - 1) << log;  // one line for all those glyphs
  const std::vector<uint32_t> before_new_glyphs = drawn(before, "XYZ");

  kit_set_font_file("");
  int after = CreateFontToHandle("", 24, 1, FONT_TYPE_NORMAL, 1, -1, -1);
  EXPECT_EQ(drawn(after, "途中A"), face);
  const std::vector<uint32_t> new_glyphs = drawn(after, "XYZ");
  EXPECT_NE(new_glyphs, blank);
  EXPECT_EQ(before_new_glyphs, new_glyphs);
  EXPECT_EQ(drawn(broken, "途中A"), blank);
  std::remove(not_a_face.c_str());
}

TEST_F(TextTest, ResetFontsInvalidatesHandles) {
  int font = CreateFontToHandle("", 24, 1, FONT_TYPE_NORMAL, 1, -1, -1);
  ASSERT_GT(font, 0);
  ResetFonts();
  EXPECT_EQ(MeasureTextWidth("A", 1, font, 0), -1);
}

TEST(ShiftJis, EntryKeepsWholeCharactersWithinItsLimit) {
  struct AppendCase {
    const char* before;
    const char* add;
    int max_bytes;
    const char* expected;
  };
  const AppendCase cases[] = {
      {"", "12345", 5, "12345"},
      {"", "123456", 5, "12345"},
      {"ア", "イウ", 5, "アイ"},      // the third character would need bytes 5 and 6
      {"1", "アイ", 4, "1ア"},
      {"アイ1", "ウ", 5, "アイ1"},    // stops at the first that does not fit
      {"", "剣(+3)", 16, "剣(+3)"},
  };
  for (const AppendCase& c : cases) {
    std::string text = c.before;
    sjis_append_limited(text, c.add, c.max_bytes);
    EXPECT_EQ(text, c.expected) << c.add;
  }
  std::string text = "Aアイ1";
  const char* after_each[] = {"Aアイ", "Aア", "A", "", ""};
  for (const char* expected : after_each) {
    sjis_erase_last(text);
    EXPECT_EQ(text, expected);
  }
}

TEST(ShiftJis, ConvertsAtTheEdge) {
  EXPECT_EQ(sjis_to_utf8("途中ｱA"), reinterpret_cast<const char*>(u8"途中ｱA"));
  EXPECT_EQ(utf8_to_sjis(reinterpret_cast<const char*>(u8"エラー1")), std::string("エラー1"));
  // Characters Shift-JIS lacks are dropped, the rest kept.
  // (Kept out of the assertion macro, whose text must compile to Shift-JIS.)
  const char* with_emoji = reinterpret_cast<const char*>(u8"a\U0001F600b");
  EXPECT_EQ(utf8_to_sjis(with_emoji), std::string("ab"));
  EXPECT_EQ(sjis_char_to_unicode("途", 2), 0x9014u);
  EXPECT_EQ(sjis_char_to_unicode("ｱ", 1), 0xFF71u);
  EXPECT_EQ(sjis_char_length("途", 2), 2);
  EXPECT_EQ(sjis_char_length("途", 1), 1);
  EXPECT_EQ(sjis_char_length("A途", 3), 1);
}

}  // namespace

// The game's own face, damaged as a broken download or disk would: cut short, its table directory
// garbled, a stretch of its glyph data overwritten. Each still gives a handle; drawing with it
// shows what can be drawn, or nothing, and never crashes.
TEST_F(TextTest, ADamagedFontDrawsWhatItCanAndNeverCrashes) {
  std::vector<uint8_t> face;
  for (const char* path : {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                           "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf"}) {
    if (std::FILE* f = std::fopen(path, "rb")) {
      uint8_t chunk[65536];
      for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) face.insert(face.end(), chunk, chunk + n);
      std::fclose(f);
      break;
    }
  }
  ASSERT_GT(face.size(), 100000u);
  const std::string dir = make_temp_dir();
  struct Damage {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Damage> damages;
  damages.push_back({"cut to a quarter", std::vector<uint8_t>(face.begin(), face.begin() + face.size() / 4)});
  std::vector<uint8_t> directory = face;
  for (size_t i = 12; i < 12 + 16 * 8 && i < directory.size(); ++i) directory[i] ^= 0xA5;
  damages.push_back({"table directory garbled", directory});
  std::vector<uint8_t> glyphs = face;
  std::fill(glyphs.begin() + static_cast<long>(glyphs.size() / 3), glyphs.begin() + static_cast<long>(glyphs.size() / 2), 0xFF);
  damages.push_back({"glyph data overwritten", glyphs});
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    const std::string path = dir + "/damaged.ttf";
    ASSERT_TRUE(write_file(path, d.bytes));
    kit_set_font_file(path);
    testing::internal::CaptureStderr();
    for (int size : {16, 24, 40}) {
      const int font = CreateFontToHandle("", size, 1, FONT_TYPE_ANTIALIASING, 1, -1, -1);
      ASSERT_GT(font, 0);
      for (const char* text : {"途中A", "ＨＰ35／40", "XYZ"}) {
        comp_clear();
        EXPECT_EQ(DrawTextWithFont(0, 0, text, 0xFFFFFF, font, 0, 0), 0);
        EXPECT_GE(MeasureTextWidth(text, static_cast<int>(std::strlen(text)), font, 0), 0);
      }
    }
    testing::internal::GetCapturedStderr();
    ResetFonts();
  }
  kit_set_font_file("");
}
