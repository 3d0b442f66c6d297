/*
 * Prints an ability's value into the text its table row supplies. Label and help keep separate
 * buffers, so one of each can be held together.
 */
#include "data/ability_texts.h"

#include <cstddef>
#include <cstdio>

#include "data/ability_table.h"

namespace {

const char* ability_text(char* buffer, size_t size, const char* format, int id, int value) {
  // The row's format must take a double here (25 goes in as 2.5) and an int below.
  if (ability_shown_in_tenths(id))
    std::snprintf(buffer, size, format, value * 0.1);
  else
    std::snprintf(buffer, size, format, value);
  return buffer;
}

}  // namespace

const char* ability_label(int id, int value) {
  static char buffer[512];
  return ability_text(buffer, sizeof buffer, ability_table[id].label, id, value);
}

const char* ability_help(int id, int value) {
  static char buffer[512];
  return ability_text(buffer, sizeof buffer, ability_table[id].description, id, value);
}
