// Shift-JIS well-formedness for the tests of the text tables: every lead byte has its trail byte,
// so no text ends in half a character and a fixed field never cuts one.
#pragma once

inline bool sjis_text_well_formed(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    const unsigned char b = *p;
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    if (!lead) {
      if (b >= 0x80 && !(b >= 0xA1 && b <= 0xDF)) return false;  // only half-width kana above 0x7F
      ++p;
      continue;
    }
    const unsigned char t = p[1];
    if (t < 0x40 || t == 0x7F || t > 0xFC) return false;
    p += 2;
  }
  return true;
}
