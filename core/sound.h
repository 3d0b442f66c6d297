// Music and sound effects, and the blend and brightness settings that honour the visual
// effects switch. Music tracks 0..12 play looped, one at a time; bgm_play(13) stops the
// music and bgm_play(14) re-applies the current track after the music setting changed.
// Sound effects, named in core/sound_ids.h, play once; SE_WARNING is the looping low-HP warning.
#pragma once

#include <cstdint>

#include "core/sound_ids.h"

constexpr int MUSIC_TRACK_COUNT = 13;
constexpr int BGM_NONE = 13;      // bgm_play(13): stop; also bgm_current when nothing plays
constexpr int BGM_REAPPLY = 14;   // bgm_play(14): follow a change of music_on
constexpr int BGM_ALARM = 0;      // monster house woken, or an unpaid shop

struct MusicTrack {
  int32_t handle;
  uint8_t loaded;   // 1 once a load was tried, also a failed one
  char stem[263];   // path under "sound/" ending in "."; "ogg" is appended to load it
};

extern MusicTrack music_tracks[MUSIC_TRACK_COUNT];
extern int32_t bgm_current;                            // 13 = none
extern int sound_effect_handles[SOUND_EFFECT_COUNT];   // filled at start-up in index order
extern const char* const sound_effect_names[SOUND_EFFECT_COUNT];  // the stems; "wav/" stem ".wav"
extern uint8_t warning_on;

// The sound and effects switches of the settings, kept here with what obeys them; the settings
// file pairs each with its byte.
extern uint8_t sound_on;    // 1 = sound effects
extern uint8_t music_on;    // 1 = music
extern uint8_t effects_on;  // 1 = visual effects

void fx_set_blend(int mode, int param);   // only while effects_on is 1
void fx_set_bright(int r, int g, int b);  // only while effects_on is 1

void bgm_load(int n);
void bgm_play(int n);
void bgm_for_floor();
void play_sound_effect(int n);
void warning_loop(int on);

// The run state the music reads and writes: the player's alarm-track flag and music slot
// (both in the player record) and the floor and course of the run. The dungeon run owns
// them and defines these.
void bgm_set_alarm_flag();
int bgm_alarm_flag();
int bgm_music_slot();
int bgm_floor_number();
int bgm_course();
