/*
 * Collects each added message in one string, cut at 10,239 bytes, until it is cleared, and stops
 * the player's dash on every addition.
 */
#include "screen/mes_log.h"

#include "dungeon/units.h"

namespace {
std::string turn_log;
constexpr size_t LOG_CAPACITY = 10239;
}  // namespace

void mes_add(const char* text) {
  if (player_unit && player_unit->player) player_unit->player->dash_stop = 1;
  turn_log += text;
  turn_log += '?';
  if (turn_log.size() > LOG_CAPACITY) turn_log.resize(LOG_CAPACITY);
}

const std::string& mes_log_text() { return turn_log; }

void mes_log_clear() { turn_log.clear(); }
