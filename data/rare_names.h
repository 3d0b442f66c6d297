// The word lists that rare equipment names are built from: 351 epithets (at most 16 bytes each),
// 41 adjectives and 50 nouns, drawn by index.
#pragma once

enum {
  RARE_EPITHET_COUNT = 351,
  RARE_EPITHET_MAX_BYTES = 16,
  RARE_ADJECTIVE_COUNT = 41,
  RARE_NOUN_COUNT = 50,
};

extern const char rare_epithets[RARE_EPITHET_COUNT][64];
extern const char rare_adjectives[RARE_ADJECTIVE_COUNT][32];
extern const char rare_nouns[RARE_NOUN_COUNT][32];
