// The rare-name word lists: filled, distinct, whole Shift-JIS, and every name they can build
// fits an item's 67-byte name field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "data/item_table.h"
#include "data/rare_names.h"
#include "data/sjis_fields.h"

namespace {

// Checks the three rare-name word lists and the room their names need. One walk over a list
// reports empty, malformed or repeated words and returns the longest word in bytes; the first test
// adds these maxima to the longest equipment kind name, and the second looks up a few words that
// must stay in the lists. A longer word or kind name can therefore break the fit on its own.
template <size_t N, size_t W>
size_t check_list(const char (&list)[N][W], const char* what) {
  std::set<std::string> seen;
  size_t longest = 0;
  for (size_t i = 0; i < N; i++) {
    SCOPED_TRACE(std::string(what) + " " + std::to_string(i));
    EXPECT_STRNE(list[i], "");
    EXPECT_TRUE(sjis_fields::well_formed(list[i]));
    EXPECT_TRUE(seen.insert(list[i]).second) << "repeated";
    longest = std::max(longest, std::strlen(list[i]));
  }
  return longest;
}

// Compares text, not pointers, so a literal matches an equal list entry.
bool contains(const char* const* list, size_t n, const char* word) {
  for (size_t i = 0; i < n; i++)
    if (std::strcmp(list[i], word) == 0) return true;
  return false;
}

TEST(RareNames, ListsAreFilledAndDistinct) {
  size_t epithet = check_list(rare_epithets, "epithet");
  size_t adjective = check_list(rare_adjectives, "adjective");
  size_t noun = check_list(rare_nouns, "noun");
  EXPECT_LE(epithet, static_cast<size_t>(RARE_EPITHET_MAX_BYTES));

  // The longest name: "☆" + the longest equipment kind name + "『" + epithet or adjective and
  // noun + "』", in a 67-byte field with its NUL.
  size_t kind = 0;
  for (int k = 120; k <= 140; k++) kind = std::max(kind, std::strlen(item_table[k].kind_name));
  // An epithet stands alone while adjective and noun are joined, hence the larger of the two
  // forms. In Shift-JIS the star and the two brackets take 6 bytes, leaving 60 of the 66 that fit
  // before the NUL.
  size_t longest = std::strlen("☆") + kind + std::strlen("『") + std::max(epithet, adjective + noun) +
                   std::strlen("』");
  EXPECT_LT(longest, 67u);
}

TEST(RareNames, ShippedExamplesArePresent) {
  // The list rows are fixed-width arrays and contains takes pointers, so one pointer per word is
  // collected first.
  const char* epithets[RARE_EPITHET_COUNT];
  for (int i = 0; i < RARE_EPITHET_COUNT; i++) epithets[i] = rare_epithets[i];
  const char* adjectives[RARE_ADJECTIVE_COUNT];
  for (int i = 0; i < RARE_ADJECTIVE_COUNT; i++) adjectives[i] = rare_adjectives[i];
  const char* nouns[RARE_NOUN_COUNT];
  for (int i = 0; i < RARE_NOUN_COUNT; i++) nouns[i] = rare_nouns[i];
  for (const char* w : {"群青", "大雪原"}) EXPECT_TRUE(contains(epithets, RARE_EPITHET_COUNT, w)) << w;
  for (const char* w : {"氷の", "虹の", "凍てついた"}) EXPECT_TRUE(contains(adjectives, RARE_ADJECTIVE_COUNT, w)) << w;
  for (const char* w : {"蜃気楼", "残影", "流星群"}) EXPECT_TRUE(contains(nouns, RARE_NOUN_COUNT, w)) << w;
}

}  // namespace
