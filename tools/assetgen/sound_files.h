// The sound files the game loads: effects as "wav/<name>.wav" in effect-number order and the
// music tracks as "<stem>ogg" by track number. These follow the game's own tables
// (sound_effect_names and music_tracks in core/sound.cpp); a test holds them equal.
#pragma once

constexpr int SOUND_EFFECT_FILE_COUNT = 33;
constexpr int MUSIC_FILE_COUNT = 13;

inline constexpr const char* sound_effect_files[SOUND_EFFECT_FILE_COUNT] = {
    "fire",     "arrow_shoot", "arrow_hit", "mag_return", "bad",       "select",      "recovery",
    "normal_atack", "furu",    "through",   "thunder",    "drink",     "coin",        "equip_arrow",
    "explosion", "warp",       "colly",     "flappy",     "get",       "eat",         "break",
    "division", "composition", "curse",     "fusyoku",    "jobchange", "pui",         "levelup",
    "skilltree", "magicpower", "gun",       "warning",    "shop",
};

inline constexpr const char* music_stems[MUSIC_FILE_COUNT] = {
    "sound/alarm.",   "sound/cavern.",  "sound/ruins.",     "sound/abyss.",   "sound/shop.",
    "sound/title.",   "sound/descent.", "sound/labyrinth.", "sound/victory.", "sound/lastfloor.",
    "sound/interlude.", "sound/catacomb.", "sound/requiem.",
};
