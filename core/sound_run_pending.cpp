// Stand-ins for the run state the music reads, until the dungeon run owns it: floor 1 of
// course 0, music slot 0, and an alarm flag of its own. The module that builds the player
// record defines these functions and deletes this file.
#include "core/sound.h"

static uint8_t alarm_flag = 0;

void bgm_set_alarm_flag() { alarm_flag = 1; }
int bgm_alarm_flag() { return alarm_flag; }
int bgm_music_slot() { return 0; }
int bgm_floor_number() { return 1; }
int bgm_course() { return 0; }
