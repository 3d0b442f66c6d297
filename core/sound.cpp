// Music tracks, sound effects and the effects-switch wrappers for blending.
#include "core/sound.h"

#include <cstdio>

#include "platform/kit.h"

// The music files are "sound/<name>.ogg".
MusicTrack music_tracks[MUSIC_TRACK_COUNT] = {
    {0, 0, "sound/alarm."},      // 0 monster house or unpaid shop
    {0, 0, "sound/cavern."},     // 1 floor
    {0, 0, "sound/ruins."},      // 2 floor
    {0, 0, "sound/abyss."},      // 3 floor
    {0, 0, "sound/shop."},       // 4 floor shop
    {0, 0, "sound/title."},      // 5 title screen
    {0, 0, "sound/descent."},    // 6 floor
    {0, 0, "sound/labyrinth."},  // 7 floor
    {0, 0, "sound/victory."},    // 8 course cleared
    {0, 0, "sound/lastfloor."},  // 9 floor 50, floor 40 of course 8
    {0, 0, "sound/interlude."},  // 10 loaded, never played
    {0, 0, "sound/catacomb."},   // 11 floor
    {0, 0, "sound/requiem."},    // 12 the player's death
};

int32_t bgm_current = BGM_NONE;
int sound_effect_handles[SOUND_EFFECT_COUNT];
uint8_t warning_on = 0;
uint8_t sound_on = 1;
uint8_t music_on = 1;
uint8_t effects_on = 1;

#define ZORVA_SOUND_EFFECT_STEM(name, id, stem) stem,
const char* const sound_effect_names[SOUND_EFFECT_COUNT] = {ZORVA_SOUND_EFFECT_IDS(ZORVA_SOUND_EFFECT_STEM)};
#undef ZORVA_SOUND_EFFECT_STEM

void fx_set_blend(int mode, int param) {
  if (effects_on == 1) SetBlendMode(mode, param);
}

void fx_set_bright(int r, int g, int b) {
  if (effects_on == 1) SetDrawBrightness(r, g, b);
}

void bgm_load(int n) {
  SetSoundLoadMode(SOUND_LOAD_STREAM);
  if (n >= 0 && n < MUSIC_TRACK_COUNT && music_tracks[n].loaded == 0 && music_on == 1) {
    char path[272];
    std::snprintf(path, sizeof path, "%sogg", music_tracks[n].stem);
    music_tracks[n].handle = LoadSoundFile(path);
    // A failed load is not retried: the track stays silent with handle -1.
    music_tracks[n].loaded = 1;
  }
  SetSoundLoadMode(SOUND_LOAD_MEMORY);
}

static void bgm_stop_current() {
  if (bgm_current >= 0 && bgm_current < MUSIC_TRACK_COUNT) {
    StopSoundHandle(music_tracks[bgm_current].handle);
  }
}

void bgm_play(int n) {
  if (n < 0 || n > BGM_REAPPLY) return;
  if (n == BGM_REAPPLY) {
    if (music_on != 1) {
      // Keeps bgm_current so that switching music on again resumes it.
      bgm_stop_current();
      return;
    }
    if (bgm_current == BGM_NONE) return;
    n = bgm_current;
    bgm_current = BGM_NONE;
  }
  if (n != bgm_current) {
    bgm_stop_current();
    bgm_load(n);
    if (n >= 0 && n < MUSIC_TRACK_COUNT && music_on == 1) {
      PlaySoundHandle(music_tracks[n].handle, PLAY_LOOP, 1);
    }
    // Remembered with music off too, so that turning music on later starts it.
    bgm_current = n;
  }
  // The alarm stays the floor's track until the next floor entry clears the flag.
  if (n == BGM_ALARM) bgm_set_alarm_flag();
}

void bgm_for_floor() {
  static const int floor_tracks[6] = {6, 11, 1, 3, 7, 2};
  int floor = bgm_floor_number();
  if (floor == 50 || (floor == 40 && bgm_course() == 8)) {
    bgm_play(9);
  } else if (bgm_alarm_flag()) {
    bgm_play(BGM_ALARM);
  } else {
    int slot = bgm_music_slot();
    if (slot < 0 || slot > 5) slot = 0;
    bgm_play(floor_tracks[slot]);
  }
}

void play_sound_effect(int n) {
  if (sound_on == 1 && n >= 0 && n < SOUND_EFFECT_COUNT) {
    PlaySoundHandle(sound_effect_handles[n], PLAY_BACKGROUND, 1);
  }
}

void warning_loop(int on) {
  if (warning_on == 0 && on == 1) {
    if (sound_on == 1) PlaySoundHandle(sound_effect_handles[SE_WARNING], PLAY_LOOP, 1);
    warning_on = 1;
  } else if (warning_on != 0 && on == 0) {
    StopSoundHandle(sound_effect_handles[SE_WARNING]);
    warning_on = 0;
  } else {
    warning_on = static_cast<uint8_t>(on);
  }
}
