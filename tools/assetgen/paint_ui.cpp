// Windows, cursors, HUD pieces, digits and the screens between runs.
#include <cmath>
#include <string>

#include "paint.h"

namespace {

TextStyle style(int size, Rgb colour, int outline = 0, Rgb outline_colour = rgb(20, 20, 30),
                bool crisp = true) {
  TextStyle st;
  st.size = size;
  st.colour = colour;
  st.outline = outline;
  st.outline_colour = outline_colour;
  st.crisp = crisp;
  return st;
}

// Centre a text in a box (vertically by the font size).
void text_in_box(Canvas& c, int x, int y, int w, int h, const std::string& s, TextStyle st) {
  while (st.size > 6 && text_width(s, st) > w) --st.size;
  draw_text(c, x + w / 2, y + (h - st.size) / 2 - st.outline, s, st, ALIGN_CENTRE);
}

// ---- digits and the status bar -------------------------------------------------------------

Canvas paint_num(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  auto cell_text = [&](int index, const std::string& s, Rgb col, int size = 14) {
    int x, y;
    cell_origin(f, index, &x, &y);
    text_in_box(c, x, y, 16, 16, s, style(size, col, 1, rgb(24, 20, 30)));
  };
  const Rgb heal = rgb(110, 240, 120), hurt = rgb(255, 214, 110);
  const Rgb colours[4] = {rgb(244, 244, 244), rgb(255, 120, 110), rgb(120, 165, 255), rgb(255, 230, 90)};
  for (int d = 0; d < 10; ++d) {
    cell_text(d, std::to_string(d), heal);        // negative values: healing
    cell_text(10 + d, std::to_string(d), hurt);   // positive values: damage
  }
  const char* miss[4] = {"M", "I", "S", "S"};
  for (int k = 0; k < 4; ++k) cell_text(20 + k, miss[k], rgb(170, 205, 255));
  for (int col = 0; col < 4; ++col) {
    for (int d = 0; d < 10; ++d) cell_text(24 + 12 * col + d, std::to_string(d), colours[col]);
    cell_text(24 + 12 * col + 10, "連", colours[col], 13);
    cell_text(24 + 12 * col + 11, "鎖", colours[col], 13);
    // The experience label spans two cells.
    text_in_box(c, 32 * col, 96, 32, 16, "EXP", style(12, colours[col], 1, rgb(24, 20, 30)));
  }
  text_in_box(c, 128, 96, 32, 16, "GOLD", style(12, rgb(255, 206, 70), 1, rgb(40, 24, 0)));
  cell_text(82, "+", rgb(244, 244, 244));
  cell_text(83, "-", rgb(244, 244, 244));
  return c;
}

Canvas paint_status2(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  fill_round_rect(c, 0, 0, f.cell_w, f.cell_h, 6, UI_DARK);
  frame_round_rect(c, 0, 0, f.cell_w, f.cell_h, 6, UI_MID, 2);
  frame_round_rect(c, 2, 2, f.cell_w - 4, f.cell_h - 4, 5, UI_SHADOW, 1);
  // Labels beside the numbers drawn over this frame (screen x = 80 + local x).
  draw_text(c, 24, 4, "HP", style(15, rgb(255, 150, 150), 1, UI_SHADOW));
  draw_text(c, 24, 23, "MP", style(15, rgb(150, 185, 255), 1, UI_SHADOW));
  draw_text(c, 106, 4, "/", style(15, UI_LIGHT));
  draw_text(c, 106, 23, "/", style(15, UI_LIGHT));
  // Trough of the bars (screen x 270..470) and the fullness caption.
  fill_rect(c, 188, 5, 204, 35, UI_SHADOW);
  frame_rect(c, 188, 5, 204, 35, UI_MID);
  // Separators around the experience and gold column.
  fill_rect(c, 395, 6, 1, 32, UI_MID);
  return c;
}

Canvas paint_lv(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  text_in_box(c, 0, 4, 40, 36, "Lv", style(22, UI_GOLD, 2, rgb(50, 30, 0)));
  return c;
}

Canvas paint_lv_num(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  for (int d = 0; d < 10; ++d)
    text_in_box(c, 20 * d, 0, 20, 40, std::to_string(d), style(32, UI_GOLD, 1, rgb(50, 30, 0)));
  return c;
}

Canvas paint_bigmapchip(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  auto at = [&](int i, int* x, int* y) { cell_origin(f, i, x, y); };
  int x, y;
  const Rgb floor_overlay = rgb(120, 140, 196), water_overlay = rgb(50, 96, 210);
  at(0, &x, &y); fill_rect(c, x, y, 8, 8, floor_overlay);
  at(1, &x, &y); fill_rect(c, x, y, 8, 8, water_overlay);
  at(4, &x, &y); fill_rect(c, x, y, 8, 8, rgb(96, 112, 160)); frame_rect(c, x, y, 8, 8, rgb(84, 98, 142));
  at(5, &x, &y); fill_rect(c, x, y, 8, 8, rgb(36, 76, 176));
  // Dots: item, stairs, magic circle, trap, monsters by colour, player.
  at(2, &x, &y); fill_circle(c, x + 4, y + 4, 2.6, rgb(120, 240, 140));
  at(3, &x, &y); frame_rect(c, x + 1, y + 1, 6, 6, rgb(250, 250, 250)); fill_rect(c, x + 3, y + 3, 2, 2, rgb(250, 250, 250));
  at(6, &x, &y); ring(c, x + 4, y + 4, 2.5, 1.4, rgb(240, 90, 240));
  at(7, &x, &y); line(c, x + 1.5, y + 1.5, x + 6.5, y + 6.5, 1.3, rgb(240, 60, 60)); line(c, x + 6.5, y + 1.5, x + 1.5, y + 6.5, 1.3, rgb(240, 60, 60));
  const Rgb monster[4] = {rgb(255, 150, 60), rgb(255, 60, 60), rgb(90, 140, 255), rgb(255, 230, 60)};
  for (int k = 0; k < 4; ++k) {
    at(8 + k, &x, &y);
    fill_circle(c, x + 4, y + 4, 3.2, rgb(30, 20, 20));
    fill_circle(c, x + 4, y + 4, 2.4, monster[k]);
  }
  at(12, &x, &y); fill_circle(c, x + 4, y + 4, 3.4, rgb(30, 60, 30)); fill_circle(c, x + 4, y + 4, 2.6, rgb(250, 250, 250));
  // Direction guides: "\", "/", "-", "|".
  const Rgb guide = rgb(255, 255, 150);
  at(13, &x, &y); line(c, x + 1, y + 1, x + 7, y + 7, 1.2, guide);
  at(14, &x, &y); line(c, x + 7, y + 1, x + 1, y + 7, 1.2, guide);
  at(15, &x, &y); fill_rect(c, x, y + 3, 8, 2, guide);
  at(16, &x, &y); fill_rect(c, x + 3, y, 2, 8, guide);
  return c;
}

Canvas paint_status1(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  fill_rect(c, 0, 0, 200, 11, rgb(26, 26, 38));
  frame_rect(c, 0, 0, 200, 11, rgb(84, 84, 110));
  gradient_rect(c, 0, 11, 200, 11, rgb(255, 150, 120), rgb(200, 40, 40));
  fill_rect(c, 0, 12, 200, 2, rgb(255, 200, 180));
  gradient_rect(c, 0, 22, 200, 11, rgb(150, 190, 255), rgb(50, 80, 220));
  fill_rect(c, 0, 23, 200, 2, rgb(210, 230, 255));
  return c;
}

Canvas paint_status5(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  fill_rect(c, 0, 0, 100, 4, rgb(44, 40, 26));
  gradient_rect(c, 0, 4, 100, 4, rgb(255, 230, 110), rgb(210, 160, 30));
  gradient_rect(c, 0, 8, 100, 4, rgb(150, 120, 40), rgb(110, 80, 20));
  return c;
}

Canvas paint_status3(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  fill_round_rect(c, 0, 0, f.cell_w, f.cell_h, 6, UI_DARK);
  frame_round_rect(c, 0, 0, f.cell_w, f.cell_h, 6, UI_LIGHT, 2);
  fill_rect(c, 17, 1, 34, 50, UI_SHADOW);   // behind the monster's picture
  frame_rect(c, 17, 1, 34, 50, UI_MID);
  return c;
}

// Condition icons and item badges: a coloured tile with one character.
Canvas paint_status4(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  struct Icon { int cell; const char* text; Rgb bg; };
  const Icon icons[] = {
      {0, "魅", rgb(230, 90, 160)},  {1, "毒", rgb(60, 150, 50)},   {2, "痺", rgb(200, 170, 20)},
      {3, "眠", rgb(70, 90, 210)},   {4, "混", rgb(230, 130, 30)},  {5, "狂", rgb(200, 30, 30)},
      {7, "封", rgb(120, 70, 160)},  {8, "技", rgb(150, 70, 190)},  {9, "袋", rgb(140, 100, 50)},
      {10, "弱", rgb(120, 40, 40)},  {11, "力", rgb(220, 60, 40)},  {12, "溜", rgb(230, 120, 20)},
      {13, "鈍", rgb(40, 50, 130)},  {14, "魔", rgb(60, 100, 230)}, {15, "結", rgb(40, 150, 140)},
      {16, "盾", rgb(130, 140, 160)}, {17, "光", rgb(210, 200, 90)}, {18, "壁", rgb(90, 80, 200)},
      {19, "連", rgb(230, 140, 40)}, {20, "無", rgb(220, 180, 40)}, {21, "3", rgb(200, 40, 20)},
      {22, "2", rgb(200, 40, 20)},   {23, "1", rgb(200, 40, 20)},  {24, "速", rgb(40, 170, 80)},
      {25, "倍", rgb(60, 160, 120)}, {26, "E", rgb(50, 90, 200)},  {27, "呪", rgb(90, 30, 110)},
      {28, "蘇", rgb(60, 170, 90)},  {29, "臭", rgb(120, 110, 40)}, {30, "写", rgb(170, 140, 40)},
      {31, "屍", rgb(80, 80, 90)},   {32, "付", rgb(40, 140, 170)}, {33, "爆", rgb(220, 90, 20)},
  };
  for (const Icon& ic : icons) {
    int x, y;
    cell_origin(f, ic.cell, &x, &y);
    fill_round_rect(c, x, y, 16, 16, 3, ic.bg);
    frame_round_rect(c, x, y, 16, 16, 3, scale(ic.bg, 0.45), 1);
    text_in_box(c, x, y + 1, 16, 15, ic.text, style(12, rgb(250, 250, 250)));
  }
  // The skill list marks the rows of the registered shortcuts with icons 34 + 2k and 35 + 2k
  // side by side: one badge "技" and the shortcut's number, cut in two cells.
  const Rgb shortcut[3] = {rgb(220, 150, 30), rgb(40, 150, 200), rgb(90, 170, 60)};
  const char* number[3] = {"1", "2", "3"};
  for (int k = 0; k < 3; ++k) {
    int x, y;
    cell_origin(f, 34 + 2 * k, &x, &y);
    fill_round_rect(c, x, y, 32, 16, 6, shortcut[k]);
    frame_round_rect(c, x, y, 32, 16, 6, scale(shortcut[k], 0.45), 1);
    text_in_box(c, x + 1, y + 1, 16, 15, "技", style(12, rgb(250, 250, 250)));
    text_in_box(c, x + 15, y + 1, 16, 15, number[k], style(13, rgb(250, 250, 250), 1, scale(shortcut[k], 0.4)));
  }
  return c;
}

// ---- windows and cursors -------------------------------------------------------------------

void window_frame(Canvas& c, int x, int y, int w, int h, bool top = true, bool bottom = true) {
  int y0 = top ? y : y - 8, h0 = h + (top ? 0 : 8) + (bottom ? 0 : 8);
  Canvas tmp = canvas_new(w, h0, c.key);
  frame_round_rect(tmp, 0, 0, w, h0, 7, UI_SHADOW, 1);
  frame_round_rect(tmp, 1, 1, w - 2, h0 - 2, 6, UI_LIGHT, 2);
  frame_round_rect(tmp, 3, 3, w - 6, h0 - 6, 4, UI_MID, 1);
  auto gem = [&](int gx, int gy) {
    fill_polygon(tmp, {gx - 4.0, double(gy), double(gx), gy - 4.0, gx + 4.0, double(gy), double(gx), gy + 4.0}, UI_GOLD);
  };
  gem(4, 4);
  gem(w - 5, 4);
  gem(4, h0 - 5);
  gem(w - 5, h0 - 5);
  blit(c, x, y, tmp, 0, y - y0, w, h);
}

void window_background(Canvas& c, int x, int y, int w, int h, bool top = true, bool bottom = true) {
  int y0 = top ? y : y - 8, h0 = h + (top ? 0 : 8) + (bottom ? 0 : 8);
  Canvas tmp = canvas_new(w, h0, c.key);
  fill_round_rect(tmp, 1, 1, w - 2, h0 - 2, 6, rgb(30, 44, 104));
  const uint32_t key = canvas_get(tmp, 0, 0);
  for (int j = 0; j < h0; ++j)
    for (int i = 0; i < w; ++i)
      if (canvas_get(tmp, i, j) != key)
        canvas_put(tmp, i, j, mix(rgb(44, 64, 140), rgb(12, 16, 52), double(j) / h0));
  blit(c, x, y, tmp, 0, y - y0, w, h);
}

Canvas paint_window(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  window_frame(c, 0, 0, f.cell_w, f.cell_h);
  window_background(c, 0, f.cell_h, f.cell_w, f.cell_h);
  return c;
}

// The action list is stacked from 96 x 24 pieces: frame top, middle, bottom, then the
// background pieces in the same order.
Canvas paint_action_window(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  window_frame(c, 0, 0, 96, 24, true, false);
  window_frame(c, 0, 24, 96, 24, false, false);
  window_frame(c, 0, 48, 96, 24, false, true);
  window_background(c, 0, 72, 96, 24, true, false);
  window_background(c, 0, 96, 96, 24, false, false);
  window_background(c, 0, 120, 96, 24, false, true);
  return c;
}

// A list cursor's cell is three pixels wider than its text on every side, so its frame keeps
// to those three pixels (a dark rim and a lit line, then one clear pixel) and nothing of it
// reaches into the letters it surrounds.
void cursor_box(Canvas& c, int x, int y, int w, int h, Rgb col) {
  frame_round_rect(c, x, y, w, h, 3, scale(col, 0.45), 1);
  frame_round_rect(c, x + 1, y + 1, w - 2, h - 2, 2, col, 1);
}

// The settings cursors are exactly as large as the words they mark ("Full", "ＯＮ", "1/1"),
// whose letters fill rows 2 to 23 of the cell ("選" sweeps along its bottom row, just over
// "Full"): so the cursor is a bracket that caps the word, its top row and two rows down at its
// ends, four pixels in from its sides.
void over_bracket(Canvas& c, int x, int y, int w, Rgb col) {
  const int inset = 4;
  fill_rect(c, x + inset, y, w - 2 * inset, 1, col);
  fill_rect(c, x + inset, y + 1, 1, 2, col);
  fill_rect(c, x + w - 1 - inset, y + 1, 1, 2, col);
}

// The yes/no cursor stands on the message window's third line, whose cell starts three rows
// below the cursor's top, under the question's second line. It marks the answer ("は　い" or
// "いいえ", 111 to 187 pixels into the cell) with brackets beside it and a line below it, all
// below the question's letters and clear of the answer's.
void answer_marks(Canvas& c, int x, int y, Rgb col) {
  const int top = y + 5, bottom = y + 26;
  for (int side = 0; side < 2; ++side) {
    const int stem = side == 0 ? x + 98 : x + 199, serif = side == 0 ? stem : stem - 4;
    fill_rect(c, stem, top, 2, bottom - top + 1, col);
    fill_rect(c, serif, top, 6, 2, col);
    fill_rect(c, serif, bottom - 1, 6, 2, col);
  }
  fill_rect(c, x + 106, y + 27, 88, 1, col);
  fill_rect(c, x + 110, y + 28, 80, 1, scale(col, 0.5));
}

// The windows drawn as a frame cell and a background cell.
constexpr int PLAIN_WINDOWS[] = {
    IMAGE_MESSAGE_WINDOW,   IMAGE_ITEM_WINDOW,     IMAGE_MENU_WINDOW,      IMAGE_MENU_SUB_WINDOW,
    IMAGE_SKILL_WINDOW,     IMAGE_ONE_ITEM_WINDOW, IMAGE_ARROW_WINDOW,     IMAGE_ITEM_NAME_WINDOW,
    IMAGE_CHARACTER_WINDOW, IMAGE_ABILITY_WINDOW,  IMAGE_STATUS_WINDOW,    IMAGE_RING_WINDOW,
    IMAGE_SYSTEM_WINDOW,    IMAGE_REPLAY_MENU_WINDOW,
};
// The cursors over a row of a list, and the system menu's, which mark a value from above.
constexpr int ROW_CURSORS[] = {
    IMAGE_ITEM_CURSOR,  IMAGE_ACTION_CURSOR, IMAGE_MENU_CURSOR,       IMAGE_YES_NO_CURSOR,
    IMAGE_SKILL_CURSOR, IMAGE_ARROW_CURSOR,  IMAGE_JOB_CHANGE_CURSOR, IMAGE_REPLAY_MENU_CURSOR,
};
constexpr int SYSTEM_CURSORS[] = {IMAGE_SYSTEM_CURSOR_WIDE, IMAGE_SYSTEM_CURSOR_NARROW,
                                  IMAGE_SYSTEM_CURSOR_SMALL};
// The headings across the top of the screens between runs.
constexpr int HEADINGS[] = {IMAGE_COURSE_HEADING,     IMAGE_REPLAY_SAVE_HEADING, IMAGE_REPLAY_LOAD_HEADING,
                            IMAGE_HIGH_SCORE_HEADING, IMAGE_DATABASE_HEADING,    IMAGE_JOB_HEADING};

template <int N>
bool picture_among(const AssetPicture& f, const int (&first_ids)[N]) {
  for (int id : first_ids)
    if (picture_is(f, id)) return true;
  return false;
}

// Cursor images: cell 0 dimmed (or the held-row / current-value marker), cell 1 lit; a
// third cell (the skill list while an entry is held) in orange.
Canvas paint_cursor(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  bool marker = picture_is(f, IMAGE_SKILL_CURSOR) || picture_among(f, SYSTEM_CURSORS);
  for (int i = 0; i < f.total; ++i) {
    int x, y;
    cell_origin(f, i, &x, &y);
    Rgb col = i == 1 ? rgb(255, 214, 90) : i == 2 ? rgb(255, 140, 60) : marker ? rgb(110, 220, 140) : rgb(130, 130, 150);
    if (picture_is(f, IMAGE_YES_NO_CURSOR)) answer_marks(c, x, y, col);
    else if (picture_among(f, SYSTEM_CURSORS)) over_bracket(c, x, y, f.cell_w, col);
    else cursor_box(c, x, y, f.cell_w, f.cell_h, col);
  }
  return c;
}

Canvas paint_look_cursor(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  for (int i = 0; i < 2; ++i) {
    Rgb col = i == 1 ? rgb(255, 214, 90) : rgb(140, 140, 160);
    int x = 64 * i;
    for (int k = 0; k < 4; ++k) {
      int cx = x + (k & 1 ? 63 - 14 : 0), cy = (k & 2 ? 63 - 14 : 0);
      bool right = k & 1, down = k & 2;
      fill_rect(c, cx, down ? cy + 11 : cy, 15, 3, col);
      fill_rect(c, right ? cx + 12 : cx, cy, 3, 15, col);
    }
    frame_rect(c, x + 4, 4, 56, 56, scale(col, 0.5), 1);
  }
  return c;
}

Canvas paint_window_object(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  for (int i = 0; i < f.total; ++i) {
    int x, y;
    cell_origin(f, i, &x, &y);
    if (picture_is(f, IMAGE_TITLE_OBJECTS) && i >= 16) {
      // Page arrows: 16..19 right, 20..23 left, bobbing sideways.
      bool right = i < 20;
      int k = (i - 16) % 4;
      double off = (k == 0 ? 0 : k == 2 ? 4 : 2) * (right ? 1 : -1);
      double cx = x + 16 + off, cy = y + 16;
      std::vector<double> tri = right ? std::vector<double>{cx - 7, cy - 10, cx + 9, cy, cx - 7, cy + 10}
                                      : std::vector<double>{cx + 7, cy - 10, cx - 9, cy, cx + 7, cy + 10};
      fill_polygon(c, tri, UI_SHADOW);
      std::vector<double> in = right ? std::vector<double>{cx - 5, cy - 7, cx + 6, cy, cx - 5, cy + 7}
                                     : std::vector<double>{cx + 5, cy - 7, cx - 6, cy, cx + 5, cy + 7};
      fill_polygon(c, in, k == 2 ? rgb(255, 240, 160) : UI_GOLD);
      continue;
    }
    // Ornaments: gems in the window palette.
    Rgb col = hsv(0.08 + 0.13 * i, 0.55, 0.95);
    fill_polygon(c, {x + 16.0, y + 4.0, x + 28.0, y + 16.0, x + 16.0, y + 28.0, x + 4.0, y + 16.0}, UI_SHADOW);
    fill_polygon(c, {x + 16.0, y + 7.0, x + 25.0, y + 16.0, x + 16.0, y + 25.0, x + 7.0, y + 16.0}, col);
    fill_polygon(c, {x + 16.0, y + 7.0, x + 25.0, y + 16.0, x + 16.0, y + 16.0}, mix(col, rgb(255, 255, 255), 0.5));
  }
  return c;
}

Canvas paint_enemy_level(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  for (int i = 0; i < f.total; ++i) {
    int x, y;
    cell_origin(f, i, &x, &y);
    if (i >= 12 && i < 20) continue;  // the two badges below
    Rgb col = i == 10 ? rgb(255, 220, 80) : hsv(0.1 * i, 0.6, 0.9);
    fill_polygon(c, {x + 4.0, y + 0.0, x + 8.0, y + 4.0, x + 4.0, y + 8.0, x + 0.0, y + 4.0}, scale(col, 0.4));
    fill_polygon(c, {x + 4.0, y + 1.5, x + 6.5, y + 4.0, x + 4.0, y + 6.5, x + 1.5, y + 4.0}, col);
  }
  // Unique badge (cells 12..15) and boss-part badge (cells 16..19): 32 x 8 ribbons.
  auto ribbon = [&](int cell, Rgb col, const char* letters) {
    int x, y;
    cell_origin(f, cell, &x, &y);
    fill_rect(c, x, y, 32, 8, scale(col, 0.35));
    fill_rect(c, x + 1, y + 1, 30, 6, col);
    for (int k = 0; k < 4; ++k) {
      // 3 x 5 pixel letters.
      static const char* font[] = {"U", "101101101101111", "N", "111101101101101", "I", "111010010010111",
                                   "Q", "111101101111001", "B", "110101110101110", "O", "111101101101111",
                                   "S", "111100111001111"};
      for (int g = 0; g < 14; g += 2)
        if (font[g][0] == letters[k])
          for (int p = 0; p < 15; ++p)
            if (font[g + 1][p] == '1') canvas_put(c, x + 2 + 8 * k + p % 3, y + 1 + p / 3, rgb(30, 20, 10));
    }
  };
  ribbon(12, rgb(255, 210, 70), "UNIQ");
  ribbon(16, rgb(255, 90, 70), "BOSS");
  return c;
}

Canvas paint_text_mes_bar(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  for (int k = 0; k < 4; ++k) {
    double dy = k == 0 ? 0 : k == 2 ? 5 : 2.5;
    double x = 32 * k + 16, y = 10 + dy;
    fill_polygon(c, {x - 9, y - 2, x + 9, y - 2, x, y + 11}, UI_SHADOW);
    fill_polygon(c, {x - 6, y, x + 6, y, x, y + 8}, k == 2 ? rgb(255, 240, 170) : UI_GOLD);
  }
  return c;
}

Canvas paint_skilltree_point(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  // Bright cells 0..4, dim 5..9: skill, ability, attribute, second kind, score points.
  const Rgb colours[5] = {rgb(90, 150, 255), rgb(90, 220, 110), rgb(255, 150, 60), rgb(200, 110, 255), rgb(255, 220, 80)};
  for (int i = 0; i < 10; ++i) {
    int kind = i % 5;
    bool dim = i >= 5;
    Rgb col = dim ? scale(colours[kind], 0.4) : colours[kind];
    Rgb edge = dim ? rgb(60, 60, 70) : rgb(250, 250, 250);
    double x = 32 * i + 16, y = 16;
    switch (kind) {
      case 0: fill_circle(c, x, y, 13, edge); fill_circle(c, x, y, 11, col); break;
      case 1: fill_polygon(c, {x, y - 15, x + 15, y, x, y + 15, x - 15, y}, edge);
              fill_polygon(c, {x, y - 12, x + 12, y, x, y + 12, x - 12, y}, col); break;
      case 2: {
        std::vector<double> hex, in;
        for (int k = 0; k < 6; ++k) {
          double a = M_PI / 3 * k;
          hex.push_back(x + 14 * std::cos(a)); hex.push_back(y + 14 * std::sin(a));
          in.push_back(x + 11.5 * std::cos(a)); in.push_back(y + 11.5 * std::sin(a));
        }
        fill_polygon(c, hex, edge); fill_polygon(c, in, col); break;
      }
      case 3: fill_rect(c, int(x) - 12, 4, 24, 24, edge); fill_rect(c, int(x) - 10, 6, 20, 20, col); break;
      default: {
        std::vector<double> star, in;
        for (int k = 0; k < 10; ++k) {
          double a = -M_PI / 2 + M_PI / 5 * k, r = k % 2 ? 6.5 : 15.0;
          star.push_back(x + r * std::cos(a)); star.push_back(y + 1 + r * std::sin(a));
          in.push_back(x + (r - 2.5) * std::cos(a)); in.push_back(y + 1 + (r - 2.5) * std::sin(a));
        }
        fill_polygon(c, star, edge); fill_polygon(c, in, col);
      }
    }
    if (!dim) fill_circle(c, x - 4, y - 5, 2.5, mix(col, rgb(255, 255, 255), 0.7));
  }
  // Connector dot.
  fill_circle(c, 32 * 10 + 16, 16, 5, rgb(200, 200, 220));
  fill_circle(c, 32 * 10 + 16, 16, 3, rgb(250, 250, 250));
  return c;
}

Canvas paint_skilltree_cursor(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  for (int k = 0; k < 4; ++k) {
    double a0 = M_PI / 8 * k;
    double x = 36 * k + 18, y = 18;
    ring(c, x, y, 15, 2, rgb(255, 214, 90));
    for (int q = 0; q < 4; ++q) {
      double a = a0 + M_PI / 2 * q;
      fill_circle(c, x + 15 * std::cos(a), y + 15 * std::sin(a), 3, rgb(255, 250, 200));
    }
  }
  return c;
}

Canvas paint_levelup(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  text_in_box(c, 0, 0, 110, 32, "LEVEL UP!", style(22, rgb(255, 230, 90), 2, rgb(120, 40, 0)));
  return c;
}

// ---- screens between runs --------------------------------------------------------------------

void starfield(Canvas& c, int seed, int count, int h) {
  for (int k = 0; k < count; ++k) {
    int x = int(noise2(k, 1, seed) * c.w), y = int(noise2(k, 2, seed) * h);
    double b = 0.4 + 0.6 * noise2(k, 3, seed);
    canvas_add(c, x, y, rgb(255, 255, 240), b);
    if (b > 0.9) radial_glow(c, x + 0.5, y + 0.5, 3, rgb(200, 210, 255), 2);
  }
}

// The menu is drawn over the left of the picture with additive letters and a subtractive halo
// at a fifth of full strength when not chosen: a letter can only rise some 50 levels above what
// is behind it and its halo sink as much, so from x 50 to 350 and y 160 to 440 the picture keeps
// to middle tones (neither black nor pale), over the sky and the hills alike. "Ver1.20" is
// subtracted to black at (520, 95): a pale moon stands behind it.
Canvas paint_title_back(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  // Dusk: deep blue overhead, a rose glow toward the horizon.
  gradient_rect(c, 0, 0, 640, 360, rgb(22, 26, 70), rgb(150, 104, 150));
  fill_rect(c, 0, 360, 640, 120, rgb(150, 104, 150));
  starfield(c, 11, 160, 140);
  // The moon, with soft grey seas that stay far paler than the black version text.
  radial_glow(c, 556, 102, 80, rgb(70, 60, 80), 1.5);
  fill_circle(c, 556, 102, 46, rgb(238, 232, 208));
  fill_circle(c, 540, 84, 9, rgb(222, 216, 194));
  fill_circle(c, 574, 124, 7, rgb(224, 218, 196));
  fill_circle(c, 586, 92, 5, rgb(226, 220, 198));
  // Hills in two layers of muted violet, and a tower with lit windows.
  for (int x = 0; x < 640; ++x) {
    double h1 = 330 + 40 * std::sin(x * 0.012) + 22 * std::sin(x * 0.031 + 1);
    double h2 = 390 + 25 * std::sin(x * 0.02 + 2) + 12 * std::sin(x * 0.07);
    for (int y = int(h1); y < 480; ++y) canvas_put(c, x, y, rgb(104, 84, 128));
    for (int y = int(h2); y < 480; ++y) canvas_put(c, x, y, rgb(84, 68, 108));
  }
  fill_rect(c, 440, 210, 40, 190, rgb(60, 48, 80));
  fill_polygon(c, {432.0, 210.0, 460.0, 164.0, 488.0, 210.0}, rgb(60, 48, 80));
  for (int k = 0; k < 5; ++k) fill_rect(c, 456, 228 + 32 * k, 8, 12, rgb(255, 210, 120));
  // The title.
  TextStyle logo = style(84, rgb(255, 236, 180), 3, rgb(60, 20, 50), false);
  logo.bold = true;
  draw_text(c, 300, 8, "ZODOD", logo, ALIGN_CENTRE);
  TextStyle sub = style(20, rgb(235, 220, 255), 2, rgb(40, 20, 60), false);
  draw_text(c, 300, 100, "迷宮の奥へ", sub, ALIGN_CENTRE);
  return c;
}

Canvas paint_score_back(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      double n = 0.5 * noise2(x / 8, y / 8, 5) + 0.5 * noise2(x / 3, y / 3, 6);
      double vign = 1.0 - 0.5 * std::hypot((x - 320) / 400.0, (y - 240) / 320.0);
      Rgb base = mix(rgb(18, 22, 52), rgb(34, 40, 86), n * 0.6 + 0.2 * std::sin((x + y) * 0.01));
      canvas_put(c, x, y, scale(base, vign));
    }
  frame_rect(c, 6, 6, 628, 468, rgb(70, 80, 130), 1);
  frame_rect(c, 10, 10, 620, 460, rgb(40, 46, 90), 1);
  return c;
}

const char* const title_entries[8][2] = {
    {"つづきから", "CONTINUE"}, {"はじめから", "NEW GAME"}, {"エクストラ", "EXTRA"},
    {"ショップ", "SHOP"},       {"データベース", "DATABASE"}, {"リプレイ", "REPLAY"},
    {"設定", "CONFIG"},         {"終了", "EXIT"}};

// Title entries are drawn twice at the same place: the lit letters added, then a halo around
// them subtracted (its inside is the key colour, so the letters themselves are not darkened).
Canvas paint_title_txt(const AssetPicture& f, bool shade) {
  Canvas c = sheet_for(f);
  for (int i = 0; i < 8; ++i) {
    int y = 32 * i;
    TextStyle jp = style(24, rgb(255, 242, 200), 0, rgb(0, 0, 0), false);
    TextStyle en = style(12, rgb(230, 235, 255), 0, rgb(0, 0, 0), false);
    if (shade) {
      jp.colour = en.colour = rgb(0, 0, 0);
      jp.outline = 3;
      en.outline = 2;
      jp.outline_colour = en.outline_colour = rgb(255, 255, 255);
      draw_text(c, 12 - jp.outline, y + 3 - jp.outline, title_entries[i][0], jp);
      draw_text(c, 290 + en.outline, y + 15 - en.outline, title_entries[i][1], en, ALIGN_RIGHT);
    } else {
      glow_line(c, 12, y + 30, 200, y + 30, 1.5, rgb(110, 90, 40));
      draw_text(c, 12, y + 3, title_entries[i][0], jp);
      draw_text(c, 290, y + 15, title_entries[i][1], en, ALIGN_RIGHT);
    }
  }
  return c;
}

// A plate for the additive menus: dark body (invisible when added), lit rim and its label.
// The course and database plates are drawn in two places that limit them. In the records
// table they stand at (48, y - 11) in rows 38 pixels apart, left of the first job column at
// x 175; on the lists their banner is drawn at plate + (-10, 8). So their lit part keeps to
// the left PLATE_BODY_W pixels and to cell rows 13..47 (one table row between its lines),
// and the banners write their note right of it.
constexpr int PLATE_BODY_W = 116;
constexpr int PLATE_BODY_TOP = 13;
constexpr int PLATE_BODY_H = 35;
void plate(Canvas& c, int x, int y, int w, int h, const std::string& s, Rgb col, int size = 24) {
  gradient_rect(c, x + 2, y + 2, w - 4, h - 4, scale(col, 0.35), scale(col, 0.08));
  frame_round_rect(c, x + 1, y + 1, w - 2, h - 2, 6, col, 2);
  glow_line(c, x + 14, y + h - 9, x + w - 14, y + h - 9, 1.5, scale(col, 0.6));
  text_in_box(c, x + 6, y + 2, w - 12, h - 8, s, style(size, rgb(255, 255, 255), 0, rgb(0, 0, 0), false));
}
void short_plate(Canvas& c, int y, const std::string& s, Rgb col) {
  int top = y + PLATE_BODY_TOP, w = PLATE_BODY_W, h = PLATE_BODY_H;
  gradient_rect(c, 2, top + 1, w - 4, h - 2, scale(col, 0.35), scale(col, 0.08));
  frame_round_rect(c, 1, top, w - 2, h, 6, col, 2);
  text_in_box(c, 6, top + 2, w - 12, h - 4, s, style(20, rgb(255, 255, 255), 0, rgb(0, 0, 0), false));
}

void seed_row_plate(Canvas& c, int y, const std::string& s, Rgb col) {
  const int h = 28;
  gradient_rect(c, 2, y + 1, 246, h - 2, scale(col, 0.35), scale(col, 0.08));
  frame_round_rect(c, 1, y, 248, h, 5, col, 2);
  text_in_box(c, 6, y + 2, 238, h - 4, s, style(20, rgb(255, 255, 255), 0, rgb(0, 0, 0), false));
}

const char* const course_names[9] = {"Easy", "Normal", "Hard", "Maniac", "Extra1",
                                     "Extra2", "Extra3", "Extra4", "Extra5"};
const char* const course_notes[9] = {
    "地下５０階　はじめての冒険に", "地下５０階　本来の迷宮", "地下５０階　手ごわい魔物たち",
    "地下５０階　熟練者のための試練", "地下２０階　財宝と罠の迷宮", "地下５階　シードで決まる迷宮",
    "地下５０階　レアアイテムなし", "地下５０階　過酷な深淵", "地下４０階　竜の棲む迷宮"};
Rgb course_colour(int k) { return hsv(0.33 - 0.09 * k, 0.6, 1.0); }

Canvas paint_diffselect1(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  const char* seed_rows[5] = {"シード", "ランダム", "シード入力", "前回のシード", "前回のシード＋１"};
  const char* database[4] = {"記録", "モンスター", "アイテム", "アーティファクト"};
  for (int i = 0; i < 9; ++i) short_plate(c, 50 * i, course_names[i], course_colour(i));
  // The header plate (cell 9) has 50 pixels to the first row; the rows below it (cells 10 to
  // 13) stand 30 pixels apart, so each is lit only in the top 28 rows of its cell.
  plate(c, 0, 50 * 9, 250, 50, seed_rows[0], rgb(150, 200, 255), 24);
  for (int i = 1; i < 5; ++i) seed_row_plate(c, 50 * (9 + i), seed_rows[i], rgb(150, 200, 255));
  for (int i = 0; i < 4; ++i) short_plate(c, 50 * (14 + i), database[i], rgb(255, 200, 120));
  return c;
}

// The note starts right of the plate it is drawn with (plate + (-10, 8), see above), so the
// band is lit only where the note is.
void banner(Canvas& c, int x, int y, int w, int h, const std::string& s, Rgb col) {
  int from = PLATE_BODY_W + 10 + 8;
  for (int i = from; i < w; ++i) {
    double t = double(i - from) / (w - from);
    Rgb band = scale(col, 0.45 * (1 - t) * (1 - t));
    for (int j = 4; j < h - 4; ++j) canvas_put(c, x + i, y + j, band);
  }
  glow_line(c, x + from, y + h - 5, x + from + (w - from) * 0.8, y + h - 5, 1.5, scale(col, 0.8));
  TextStyle st = style(20, rgb(255, 255, 255), 0, rgb(0, 0, 0), false);
  draw_text_fit(c, x + from + 8, y + (h - 22) / 2, w - from - 12, s, st);
}

Canvas paint_diffselect2(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  for (int i = 0; i < 9; ++i) banner(c, 0, 50 * i, 450, 50, course_notes[i], course_colour(i));
  return c;
}

Canvas paint_database1(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  const char* notes[4] = {"コースとジョブごとのクリア回数と挑戦回数", "これまでに倒したモンスターの図鑑",
                          "これまでに見つけたアイテムの図鑑", "これまでに見つけたアーティファクトの図鑑"};
  for (int i = 0; i < 4; ++i) banner(c, 0, 50 * i, 560, 50, notes[i], rgb(255, 200, 120));
  return c;
}

Canvas paint_heading(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  const char* text = picture_is(f, IMAGE_COURSE_HEADING) ? "コース選択"
                     : picture_is(f, IMAGE_REPLAY_SAVE_HEADING) ? "リプレイ保存"
                     : picture_is(f, IMAGE_REPLAY_LOAD_HEADING) ? "リプレイ再生"
                     : picture_is(f, IMAGE_HIGH_SCORE_HEADING) ? "ハイスコア"
                     : picture_is(f, IMAGE_DATABASE_HEADING) ? "データベース" : "ジョブ選択";
  glow_line(c, 20, 42, 620, 42, 2.0, rgb(120, 140, 220));
  TextStyle st = style(32, rgb(235, 240, 255), 0, rgb(0, 0, 0), false);
  st.bold = true;
  draw_text(c, 40, 4, text, st);
  return c;
}

// Cell 0 is the playback indicator, drawn at x 500: only its first 140 pixels are on screen.
// Cell 1 is the two-jobs hint at (300, 450).
Canvas paint_mes_text(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  fill_polygon(c, {8.0, 6.0, 28.0, 16.0, 8.0, 26.0}, rgb(255, 90, 90));
  TextStyle st = style(22, rgb(255, 210, 210), 0, rgb(0, 0, 0), false);
  st.bold = true;
  draw_text(c, 36, 5, "REPLAY", st);
  draw_text(c, 6, 38, "２つ目のジョブも選べます", style(20, rgb(210, 230, 255), 0, rgb(0, 0, 0), false));
  return c;
}

Canvas paint_select_back(const AssetPicture& f, double hue) {
  Canvas c = sheet_for(f);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      double d = std::hypot((x - 420) / 500.0, (y - 260) / 420.0);
      Rgb base = hsv(hue + 0.05 * std::sin(y * 0.01), 0.65, std::max(0.05, 0.42 - 0.35 * d));
      if ((x % 40 == 0 || y % 40 == 0) && noise2(x / 40, y / 40, 3) > 0.3) base = mix(base, hsv(hue, 0.4, 0.5), 0.5);
      canvas_put(c, x, y, base);
    }
  return c;
}

Canvas paint_shop_back(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  gradient_rect(c, 0, 0, 640, 480, rgb(70, 44, 26), rgb(30, 18, 12));
  // Shelves with jars and boxes.
  for (int s = 0; s < 3; ++s) {
    int y = 60 + 90 * s;
    fill_rect(c, 0, y + 60, 640, 10, rgb(110, 70, 36));
    fill_rect(c, 0, y + 70, 640, 4, rgb(50, 30, 16));
    for (int k = 0; k < 16; ++k) {
      int x = 12 + 40 * k + int(noise2(k, s, 9) * 10);
      Rgb col = hsv(noise2(k, s, 10), 0.5, 0.55);
      if (noise2(k, s, 11) > 0.5) fill_rect(c, x, y + 30, 24, 30, col);
      else {
        fill_ellipse(c, x + 12, y + 44, 12, 16, col);
        fill_rect(c, x + 7, y + 24, 10, 8, scale(col, 0.8));
      }
    }
  }
  // The counter.
  fill_rect(c, 0, 330, 640, 150, rgb(90, 54, 28));
  fill_rect(c, 0, 330, 640, 8, rgb(150, 100, 56));
  radial_glow(c, 320, 150, 320, rgb(60, 40, 10), 1.2);
  return c;
}

Canvas paint_easy_plus(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  fill_round_rect(c, 300, 10, 140, 44, 10, rgb(40, 90, 40));
  frame_round_rect(c, 300, 10, 140, 44, 10, rgb(140, 255, 140), 2);
  text_in_box(c, 300, 12, 140, 40, "Ｅａｓｙ＋", style(24, rgb(220, 255, 220), 0, rgb(0, 0, 0), false));
  draw_text(c, 440, 220, "ボーナス付き", style(18, rgb(180, 255, 180), 0, rgb(0, 0, 0), false), ALIGN_RIGHT);
  return c;
}

Canvas paint_diffselect_ex(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  for (int i = 0; i < 9; ++i) {
    int y0 = 100 * i;
    Rgb col = course_colour(i);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 350; ++x) canvas_put(c, x, y0 + y, scale(col, 0.05 + 0.25 * y / 100.0));
    for (int x = 0; x < 350; ++x) {
      double h = 70 - 18 * std::sin(x * (0.02 + 0.004 * i) + i) - 10 * std::sin(x * 0.07 + 2 * i);
      for (int y = int(h); y < 100; ++y) canvas_put(c, x, y0 + y, scale(col, 0.55 - 0.003 * (y - h)));
    }
    // Stair steps descending: deeper courses, more steps.
    int steps = 3 + i;
    for (int k = 0; k < steps; ++k)
      fill_rect(c, 240 + 10 * k, y0 + 20 + 6 * k, 90 - 10 * k, 5, scale(col, 0.9));
    draw_text(c, 12, y0 + 8, course_names[i], style(22, rgb(255, 255, 255), 0, rgb(0, 0, 0), false));
  }
  return c;
}

Canvas paint_loading(const AssetPicture& f) {
  Canvas c = sheet_for(f);
  TextStyle st = style(44, rgb(220, 230, 255), 0, rgb(0, 0, 0), false);
  st.bold = true;
  glow_line(c, 20, 110, 540, 110, 2.5, rgb(90, 110, 200));
  draw_text(c, 280, 40, "NOW LOADING", st, ALIGN_CENTRE);
  for (int k = 0; k < 5; ++k) fill_circle(c, 230 + 25 * k, 135, 5, hsv(0.6 + 0.05 * k, 0.5, 1.0));
  return c;
}

}  // namespace

Canvas paint_ui(const AssetPicture& f, bool* known) {
  *known = true;
  if (picture_is(f, IMAGE_NUMBERS)) return paint_num(f);
  if (picture_is(f, IMAGE_STATUS_FRAME)) return paint_status2(f);
  if (picture_is(f, IMAGE_LEVEL_LABEL)) return paint_lv(f);
  if (picture_is(f, IMAGE_LEVEL_DIGITS)) return paint_lv_num(f);
  if (picture_is(f, IMAGE_MINIMAP_CHIPS)) return paint_bigmapchip(f);
  if (picture_is(f, IMAGE_BAR_BACK)) return paint_status1(f);
  if (picture_is(f, IMAGE_POPUP_BACK)) return paint_status3(f);
  if (picture_is(f, IMAGE_STATUS_ICONS)) return paint_status4(f);
  if (picture_is(f, IMAGE_FULLNESS_BACK)) return paint_status5(f);
  if (picture_is(f, IMAGE_ACTION_WINDOW)) return paint_action_window(f);
  if (picture_among(f, PLAIN_WINDOWS)) return paint_window(f);
  if (picture_is(f, IMAGE_LOOK_CURSOR)) return paint_look_cursor(f);
  if (picture_is(f, IMAGE_TREE_CURSOR)) return paint_skilltree_cursor(f);
  if (picture_among(f, ROW_CURSORS) || picture_among(f, SYSTEM_CURSORS)) return paint_cursor(f);
  if (picture_is(f, IMAGE_WINDOW_OBJECTS) || picture_is(f, IMAGE_TITLE_OBJECTS)) return paint_window_object(f);
  if (picture_is(f, IMAGE_MONSTER_MARKS)) return paint_enemy_level(f);
  if (picture_is(f, IMAGE_KEY_PROMPT)) return paint_text_mes_bar(f);
  if (picture_is(f, IMAGE_TREE_POINTS)) return paint_skilltree_point(f);
  if (picture_is(f, IMAGE_LEVEL_UP)) return paint_levelup(f);
  if (picture_is(f, IMAGE_TITLE_BACK)) return paint_title_back(f);
  if (picture_is(f, IMAGE_SCORE_BACK)) return paint_score_back(f);
  if (picture_is(f, IMAGE_TITLE_TEXT)) return paint_title_txt(f, false);
  if (picture_is(f, IMAGE_TITLE_SHADE)) return paint_title_txt(f, true);
  if (picture_is(f, IMAGE_COURSE_PLATES)) return paint_diffselect1(f);
  if (picture_is(f, IMAGE_COURSE_BANNERS)) return paint_diffselect2(f);
  if (picture_is(f, IMAGE_DATABASE_BANNERS)) return paint_database1(f);
  if (picture_among(f, HEADINGS)) return paint_heading(f);
  if (picture_is(f, IMAGE_REPLAY_MARK)) return paint_mes_text(f);
  if (picture_is(f, IMAGE_SELECT_BACK_1)) return paint_select_back(f, 0.62);
  if (picture_is(f, IMAGE_SELECT_BACK_2)) return paint_select_back(f, 0.78);
  if (picture_is(f, IMAGE_SHOP_BACK)) return paint_shop_back(f);
  if (picture_is(f, IMAGE_EASY_PLUS)) return paint_easy_plus(f);
  if (picture_is(f, IMAGE_COURSE_PICTURES)) return paint_diffselect_ex(f);
  if (picture_is(f, IMAGE_LOADING)) return paint_loading(f);
  *known = false;
  return Canvas{};
}
