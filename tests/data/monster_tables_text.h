// Small Shift-JIS helpers for the monster and ability table tests: field termination,
// character boundaries and the printf conversions of a text.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

namespace sjis_text {

inline bool is_lead_byte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// True when the text ends inside the field (a NUL within the first n bytes).
inline bool fits_field(const char* field, size_t n) { return std::memchr(field, 0, n) != nullptr; }

// True when byte offset `at` of the text starts a character (it does not split a
// double-byte character) and no double-byte character is cut off by the end.
inline bool is_char_boundary(const char* text, size_t at) {
  size_t i = 0;
  const size_t len = std::strlen(text);
  while (i < at && i < len) i += is_lead_byte(static_cast<unsigned char>(text[i])) ? 2 : 1;
  return i == at || at >= len;
}

inline bool well_formed(const char* text) {
  const size_t len = std::strlen(text);
  for (size_t i = 0; i < len;) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (is_lead_byte(b)) {
      if (i + 1 >= len) return false;
      const unsigned char t = static_cast<unsigned char>(text[i + 1]);
      if (t < 0x40 || t == 0x7F || t > 0xFC) return false;
      i += 2;
    } else {
      i += 1;
    }
  }
  return true;
}

// The printf conversions of a text, e.g. "%d" or "%.1f", in order.
inline std::string conversions(const char* text) {
  std::string out;
  const size_t len = std::strlen(text);
  for (size_t i = 0; i < len;) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (is_lead_byte(b)) {
      i += 2;
      continue;
    }
    if (b == '%') {
      size_t j = i + 1;
      while (j < len && std::strchr("0123456789.-+ #l", text[j])) ++j;
      out.append(text + i, j < len ? j + 1 - i : j - i);
      i = j + 1;
      continue;
    }
    ++i;
  }
  return out;
}

}  // namespace sjis_text
