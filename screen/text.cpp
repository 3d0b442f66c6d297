#include "screen/text.h"

#include "platform/kit.h"
#include "screen/anim_table.h"
#include "screen/startup.h"

namespace {

struct Rgb {
  int r, g, b;
};

// "@0" .. "@7".
constexpr Rgb TEXT_COLOURS[8] = {
    {140, 140, 140}, {255, 140, 140}, {140, 255, 140}, {140, 140, 255},
    {255, 255, 140}, {255, 140, 255}, {140, 255, 255}, {255, 255, 255},
};
constexpr int DEFAULT_COLOUR = 7;

// "$" badges: the status icon and its offset from the cell's column/line origin.
struct Badge {
  char code;
  int image;
  int dx, dy;
};
constexpr Badge BADGES[] = {
    {'0', 26, -14, 22},
    {'1', 27, -2, 22},
    {'3', 29, -14, 22},
};

constexpr int ICON_FIRST_ROW = 320;
constexpr int ICON_SIZE = 24;

// One column wide.
bool is_narrow(uint8_t b) {
  return (b >= '0' && b <= '9') || b == ' ' || b == '(' || b == ')' || b == '+' || b == '-' ||
         b == '=' || b == '[' || b == ']';
}

// May stand in the last usable column; "=" is narrow but wraps from there.
bool fits_last_column(uint8_t b) { return is_narrow(b) && b != '='; }

int cell_x(int x0, int column) { return x0 + TEXT_CELL_W * column + 12; }
int cell_y(int y0, int line) { return y0 + TEXT_CELL_H * line + 12; }

void draw_icon(uint8_t code, int x, int y) {
  int row = ICON_FIRST_ROW + (code & 0x7F);
  if (row >= ANIM_ROWS) return;
  int image = anim_table[row][0].image;
  if (image < 0 || image >= IMAGE_COUNT) return;
  DrawImageStretched(x, y, x + ICON_SIZE, y + ICON_SIZE, image_handles[image], 1);
}

void draw_badge(uint8_t code, int column, int line, int y0, int x0) {
  for (const Badge& badge : BADGES) {
    if (badge.code != code) continue;
    DrawImage(x0 + TEXT_CELL_W * column + badge.dx, y0 + TEXT_CELL_H * line + badge.dy,
              image_handles[badge.image], 1);
  }
}

bool is_colour_digit(uint8_t b) { return b >= '0' && b <= '7'; }

// Characters waiting to be drawn in one call: they share a colour and a line.
struct Segment {
  char bytes[TEXT_SEGMENT_SIZE];
  int length = 0;
  int column = 0, line = 0;

  void append(const TextWalk& walk) {
    int count = static_cast<int>(walk.p - walk.unit);
    if (length == 0) {
      column = walk.unit_column;
      line = walk.unit_line;
    }
    // A segment never comes near the buffer on a 50-column line; longer ones are cut short.
    for (int i = 0; i < count && length < TEXT_SEGMENT_SIZE - 1; ++i) bytes[length++] = walk.unit[i];
  }

  void draw(int colour, int y0, int x0) {
    if (length == 0) return;
    bytes[length] = 0;
    const Rgb& c = TEXT_COLOURS[colour];
    DrawTextWithFont(cell_x(x0, column), cell_y(y0, line), bytes, PackColor(c.r, c.g, c.b),
                     font_24, 0, 0);
    length = 0;
  }
};

}  // namespace

TextWalk text_walk_begin(const char* text, int start_column, int first_line, int column_limit) {
  TextWalk walk{};
  walk.p = text;
  walk.column = start_column;
  walk.line = first_line;
  walk.start_column = start_column;
  walk.column_limit = column_limit;
  walk.unit = text;
  walk.unit_column = start_column;
  walk.unit_line = first_line;
  return walk;
}

TextUnitKind text_step(TextWalk& walk) {
  const uint8_t b = static_cast<uint8_t>(*walk.p);
  walk.unit = walk.p;
  walk.unit_column = walk.column;
  walk.unit_line = walk.line;
  if (b == 0) return TEXT_END;

  // Only a narrow character (not "=") may take the last column; everything else, markup
  // included, goes to the next line from there.
  // A line too narrow for the unit still takes it rather than wrapping without end.
  bool last_column = walk.column == walk.column_limit - 1 && !fits_last_column(b);
  bool wraps = last_column || walk.column >= walk.column_limit;
  if (wraps && walk.column != walk.start_column) {
    walk.line += 1;
    walk.column = walk.start_column;
    walk.unit_line = walk.line;
    walk.unit_column = walk.column;
    return TEXT_WRAP;
  }
  if (is_narrow(b)) {
    walk.p += 1;
    walk.column += 1;
    return TEXT_NARROW;
  }
  if (b == '?') {
    walk.p += 1;
    // No empty lines: a "?" on an empty line or at the very end breaks nothing.
    if (*walk.p == 0 || walk.column == walk.start_column) return TEXT_SKIP;
    walk.line += 1;
    walk.column = walk.start_column;
    walk.unit_line = walk.line;
    walk.unit_column = walk.column;
    return TEXT_BREAK;
  }
  bool markup = b == '@' || b == '$' || b == '#';
  if (walk.p[1] == 0) {
    // A stray byte at the very end: markup cut short ends the text; a character byte is
    // its last two-column unit.
    if (markup) return TEXT_END;
    walk.p += 1;
    walk.column += 2;
    return TEXT_WIDE;
  }
  walk.p += 2;
  switch (b) {
    case '@':
      return TEXT_COLOUR;
    case '$':
      return TEXT_BADGE;
    case '#':
      walk.column += 2;
      return TEXT_ICON;
    default:
      walk.column += 2;
      return TEXT_WIDE;
  }
}

int text_put(int start_column, int first_line, int column_limit, int end_line, const char* text,
             int y0, int x0) {
  Segment segment;
  int colour = DEFAULT_COLOUR;
  TextWalk walk = text_walk_begin(text, start_column, first_line, column_limit);
  for (;;) {
    TextUnitKind kind = text_step(walk);
    switch (kind) {
      case TEXT_END:
        segment.draw(colour, y0, x0);
        return 0;
      case TEXT_NARROW:
      case TEXT_WIDE:
        segment.append(walk);
        continue;
      case TEXT_ICON:
        // The characters before the icon are drawn first so that those after it start a
        // segment of their own beside the icon.
        segment.draw(colour, y0, x0);
        draw_icon(static_cast<uint8_t>(walk.unit[1]), cell_x(x0, walk.unit_column),
                  cell_y(y0, walk.unit_line));
        continue;
      case TEXT_BADGE:
        draw_badge(static_cast<uint8_t>(walk.unit[1]), walk.unit_column, walk.unit_line, y0, x0);
        continue;
      case TEXT_SKIP:
        continue;
      case TEXT_COLOUR:
        segment.draw(colour, y0, x0);
        if (is_colour_digit(static_cast<uint8_t>(walk.unit[1]))) colour = walk.unit[1] - '0';
        break;
      case TEXT_WRAP:
      case TEXT_BREAK:
        segment.draw(colour, y0, x0);
        break;
    }
    // After each drawn segment: done, or out of lines.
    if (*walk.p == 0) return 0;
    if (walk.line >= end_line) return 1;
  }
}

const char* text_locate(int start_column, int first_line, int column_limit, int target_line,
                        const char* text, int* line_count, char* colour) {
  char current = '0' + DEFAULT_COLOUR;
  TextWalk walk = text_walk_begin(text, start_column, first_line, column_limit);
  const char* found = nullptr;
  for (;;) {
    TextUnitKind kind = text_step(walk);
    if (kind == TEXT_NARROW || kind == TEXT_WIDE || kind == TEXT_ICON) continue;
    if (kind == TEXT_COLOUR && is_colour_digit(static_cast<uint8_t>(walk.unit[1])))
      current = walk.unit[1];
    if (line_count != nullptr) *line_count = walk.line - first_line + 1;
    if (walk.line == target_line) {
      found = walk.p;
      break;
    }
    if (kind == TEXT_END) break;
  }
  if (colour != nullptr) *colour = current;
  return found;
}

int text_cut(int start_column, int first_line, int column_limit, int cut_line, char* text) {
  TextWalk walk = text_walk_begin(text, start_column, first_line, column_limit);
  for (;;) {
    TextUnitKind kind = text_step(walk);
    if (kind == TEXT_END) return 0;
    if (kind != TEXT_NARROW && kind != TEXT_WIDE && kind != TEXT_ICON) continue;
    if (walk.unit_line == cut_line) {
      text[walk.unit - text] = 0;
      return 1;
    }
  }
}
