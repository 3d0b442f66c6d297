// What the game's id lists share: an id list is written one line per id, and a check at compile
// time holds line k to id k, so that no id is skipped, doubled or out of order.
#pragma once

#include <cstddef>

// True when ids[k] == k for every k.
template <typename Id, std::size_t N>
constexpr bool id_list_dense(const Id (&ids)[N]) {
  for (std::size_t k = 0; k < N; ++k)
    if (static_cast<std::size_t>(ids[k]) != k) return false;
  return true;
}
