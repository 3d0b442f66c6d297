/*
 * Turns a course number into display text by table lookup, except for course 5, whose text is
 * assembled digit by digit from the seed.
 */
#include "files/course_label.h"

#include <cstring>

#include "core/random.h"
#include "data/course_table.h"

const char* course_label(int32_t course, int32_t seed) {
  static char buffer[1024];
  buffer[0] = '\0';
  if (course < 0 || course >= COURSE_COUNT) return buffer;
  if (course != 5) {
    std::strncat(buffer, course_table[course].name, sizeof buffer - 1);
    return buffer;
  }
  std::strcat(buffer, "Ｅｘ２　");
  // Ten-thousands down to the units; leading zeros left out, the units always written.
  bool started = false;
  for (int32_t place = 10000; place >= 1; place /= 10) {
    // Seed 507 gives 0, 0, 5, 0, 7, of which the last three are written.
    const int digit = static_cast<int>(seed / place % 10);
    if (digit != 0) started = true;
    if (started || place == 1) std::strcat(buffer, fullwidth_digit(digit));
  }
  return buffer;
}
