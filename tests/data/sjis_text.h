// Shift-JIS checks shared by the table tests: whole characters only, and byte-counted widths.
#pragma once

#include <cstddef>
#include <cstring>

namespace sjis_text {

inline bool is_lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline bool is_trail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// True when the text is a sequence of whole Shift-JIS characters (printable ASCII, half-width
// katakana or complete two-byte characters).
inline bool well_formed(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    if (is_lead(*p)) {
      if (!is_trail(p[1])) return false;
      p += 2;
    } else if ((*p >= 0x20 && *p <= 0x7E) || (*p >= 0xA1 && *p <= 0xDF)) {
      p += 1;
    } else {
      return false;
    }
  }
  return true;
}

// True when every character is a two-byte one, so that cutting the text every even number of
// bytes never splits a character.
inline bool full_width_only(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    if (!is_lead(*p) || !is_trail(p[1])) return false;
    p += 2;
  }
  return true;
}

// A text field of `size` bytes holds the text and its terminating NUL.
inline bool fits(const char* text, size_t size) { return std::strlen(text) < size; }

}  // namespace sjis_text
