// Field checks for the item tables' texts, on top of sjis_text_well_formed: two-byte-only texts
// (cut every even number of bytes without splitting a character) and fixed-field fits.
#pragma once

#include <cstddef>
#include <cstring>

#include "data/sjis_text.h"

namespace sjis_fields {

inline bool well_formed(const char* text) { return sjis_text_well_formed(text); }

// True when every character is a two-byte one.
inline bool full_width_only(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    const bool lead = (*p >= 0x81 && *p <= 0x9F) || (*p >= 0xE0 && *p <= 0xFC);
    if (!lead || p[1] < 0x40 || p[1] == 0x7F || p[1] > 0xFC) return false;
    p += 2;
  }
  return true;
}

// A text field of `size` bytes holds the text and its terminating NUL.
inline bool fits(const char* text, size_t size) { return std::strlen(text) < size; }

}  // namespace sjis_fields
