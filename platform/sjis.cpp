// Shift-JIS conversions through glibc's iconv (CP932, the Windows flavour of Shift-JIS).
#include "platform/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <unordered_map>

bool sjis_is_lead(uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

int sjis_char_length(const char* text, int remaining) {
  // A lead byte followed by a zero byte counts as one, so a scan never steps over a terminator.
  if (remaining >= 2 && sjis_is_lead(static_cast<uint8_t>(text[0])) && text[1] != 0) return 2;
  return 1;
}

void sjis_append_limited(std::string& text, const std::string& add, int max_bytes) {
  for (size_t i = 0; i < add.size();) {
    int n = sjis_char_length(add.c_str() + i, static_cast<int>(add.size() - i));
    // The whole character is measured before it is added, so a pair is never split: with 9 bytes
    // held and a limit of 10, a two-byte character ends the append.
    if (static_cast<int>(text.size()) + n > max_bytes) return;
    text.append(add, i, static_cast<size_t>(n));
    i += static_cast<size_t>(n);
  }
}

// Walks from the start because a trail byte can have the value of a lead byte or an ASCII letter,
// so the last boundary can't be told from the end. Empty text stays empty.
void sjis_erase_last(std::string& text) {
  size_t i = 0, last = 0;
  while (i < text.size()) {
    last = i;
    i += static_cast<size_t>(sjis_char_length(text.c_str() + i, static_cast<int>(text.size() - i)));
  }
  text.resize(last);
}

namespace {

// Converts with one iconv descriptor per direction, opened on first use.
std::string convert(const char* to, const char* from, const char* text, size_t length,
                    iconv_t& cd) {
  if (cd == nullptr) cd = iconv_open(to, from);
  // A failed open stays in cd as -1, so later calls return empty text without trying again.
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  char buffer[256];
  char* in = const_cast<char*>(text);
  size_t in_left = length;
  while (in_left > 0) {
    char* o = buffer;
    size_t o_left = sizeof buffer;
    size_t r = iconv(cd, &in, &in_left, &o, &o_left);
    out.append(buffer, static_cast<size_t>(o - buffer));
    // E2BIG only means that buffer is full; in and in_left have already moved on, so the next pass
    // continues from there.
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      // Skip one unconvertible or truncated byte and go on with the rest.
      ++in;
      --in_left;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

iconv_t to_utf8_cd = nullptr;
iconv_t from_utf8_cd = nullptr;
iconv_t to_utf32_cd = nullptr;

}  // namespace

uint32_t sjis_char_to_unicode(const char* text, int length) {
  static std::unordered_map<uint32_t, uint32_t> cache;
  uint32_t key = static_cast<uint8_t>(text[0]);
  // Lead bytes start at 0x81, so two-byte keys never meet one-byte ones: 0x82 0xA0 gives 0x82A0.
  if (length == 2) key = key << 8 | static_cast<uint8_t>(text[1]);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  std::string u = convert("UTF-32LE", "CP932", text, static_cast<size_t>(length), to_utf32_cd);
  uint32_t cp = 0;
  if (u.size() >= 4) {
    cp = static_cast<uint8_t>(u[0]) | static_cast<uint8_t>(u[1]) << 8 |
         static_cast<uint8_t>(u[2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(u[3])) << 24;
  }
  // A failed conversion is cached too, as 0.
  cache.emplace(key, cp);
  return cp;
}

std::string sjis_to_utf8(const char* text) {
  return convert("UTF-8", "CP932", text, std::strlen(text), to_utf8_cd);
}

std::string utf8_to_sjis(const char* text) {
  return convert("CP932", "UTF-8", text, std::strlen(text), from_utf8_cd);
}
