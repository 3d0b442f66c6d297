// Shift-JIS text helpers: character boundaries (a lead byte and its trail byte make one
// full-width character) and conversion at the edge, for rendering, window captions, message
// boxes and typed text. The game itself only ever handles Shift-JIS bytes.
#pragma once

#include <cstdint>
#include <string>

// True when the byte starts a two-byte (full-width) character.
bool sjis_is_lead(uint8_t byte);
// Bytes taken by the character at text[0] (1 or 2; 1 for a lead byte at the end of the text).
int sjis_char_length(const char* text, int remaining);
// Unicode code point of the character at text[0] (length as given by sjis_char_length);
// 0 when it has none.
uint32_t sjis_char_to_unicode(const char* text, int length);
// Text entry: appends whole characters of add while text stays within max_bytes (stops at
// the first that does not fit), and removes the last character (one or two bytes).
void sjis_append_limited(std::string& text, const std::string& add, int max_bytes);
void sjis_erase_last(std::string& text);
// Whole-string conversions; characters that have no counterpart are dropped.
std::string sjis_to_utf8(const char* text);
std::string utf8_to_sjis(const char* text);
