// The text renderer: Shift-JIS text with inline markup on the 12 x 24 character grid.
// text_put draws; text_locate and text_cut walk the same layout without drawing, to find where
// a line starts (paging and scrolling) and to shorten a text to the lines before a given one.
// All three share one stepping rule (text_step), so they agree byte for byte.
//
// Markup: "?" line break, "@" + digit colour, "#" + byte item icon, "$" + digit status badge.
// Digits, space and "()+-=[]" are one column; every other byte pairs with the byte after it
// into one two-column unit (ASCII letters included: "Lv" is one unit).
#pragma once

#include <cstdint>

constexpr int TEXT_CELL_W = 12;
constexpr int TEXT_CELL_H = 24;
constexpr int TEXT_SEGMENT_SIZE = 2048;  // bytes of one drawn segment, terminator included

// Draws text from column start_column of line first_line; lines wrap back to start_column and
// the text stops before end_line. Returns 1 when text was left over, 0 when all was drawn.
// Column u, line v has its top-left at (x0 + 12u + 12, y0 + 24v + 12). Draws in the current
// blend mode and clip area and changes neither.
int text_put(int start_column, int first_line, int column_limit, int end_line, const char* text,
             int y0, int x0);

// Where line target_line begins in text, or null when the text ends first. line_count (may be
// null) receives the lines reached, first_line counting as 1; colour (may be null) receives the
// colour digit '0'..'7' in effect at the returned point ('7' when no colour was set).
const char* text_locate(int start_column, int first_line, int column_limit, int target_line,
                        const char* text, int* line_count, char* colour);

// Ends text (writes a NUL) at the first one- or two-column unit that would stand on cut_line.
// Returns 1 when it cut, 0 when the text ended first.
int text_cut(int start_column, int first_line, int column_limit, int cut_line, char* text);

// ---- the shared stepping rule -------------------------------------------------------------

enum TextUnitKind {
  TEXT_END,        // the terminator (or a two-byte unit cut short by it)
  TEXT_WRAP,       // the line broke before the next unit, which did not fit
  TEXT_BREAK,      // a "?" broke the line
  TEXT_SKIP,       // a "?" that breaks nothing (line still empty, or last byte of the text)
  TEXT_NARROW,     // one-column character
  TEXT_WIDE,       // two-byte unit in two columns
  TEXT_ICON,       // "#" and its byte, two columns
  TEXT_COLOUR,     // "@" and its byte
  TEXT_BADGE,      // "$" and its byte
};

struct TextWalk {
  const char* p;      // next byte
  int column, line;   // where the next unit would stand
  int start_column, column_limit;
  // The unit text_step took: its first byte and the cell it stands on (for a break: the start
  // of the new line).
  const char* unit;
  int unit_column, unit_line;
};

TextWalk text_walk_begin(const char* text, int start_column, int first_line, int column_limit);
// Takes one unit. Nothing is consumed for TEXT_END and TEXT_WRAP.
TextUnitKind text_step(TextWalk& walk);
