// Music and sound-effect switching, checked against the sound operations the headless
// backend records ("load PATH -> H", "play H loop|once", "stop H").
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/sound.h"
#include "dungeon/run_values.h"
#include "dungeon/units.h"
#include "files/settings.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "scratch_dir.h"
#include "platform/kit_test_support.h"

namespace fs = std::filesystem;

namespace {

class Music : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories("sound");
    fs::create_directories("wav");
    // Every track but 10 exists; the kit only looks at the Ogg signature without a device.
    for (int n = 0; n < MUSIC_TRACK_COUNT; ++n) {
      if (n != 10) std::ofstream(std::string(music_tracks[n].stem) + "ogg") << "OggS";
      music_tracks[n].handle = 0;
      music_tracks[n].loaded = 0;
    }
    std::ofstream("wav/warning.wav") << "RIFF";
    std::ofstream("wav/select.wav") << "RIFF";
    select_headless_without_drawing();
    ASSERT_EQ(KitStartup(), 0);
    saved_music = music_on;
    saved_sound = sound_on;
    music_on = 1;
    sound_on = 1;
    bgm_current = BGM_NONE;
    warning_on = 0;
    sound_effect_handles[SE_WARNING] = LoadSoundFile("wav/warning.wav");
    sound_effect_handles[SE_SELECT] = LoadSoundFile("wav/select.wav");
    mark = headless_sound_log().size();
  }
  void TearDown() override {
    KitShutdown();
    music_on = saved_music;
    sound_on = saved_sound;
  }

  // The operations since the last call, with handles named: "t3" for music track 3,
  // "warning" and "select" for the two effects.
  std::vector<std::string> ops() {
    const std::vector<std::string>& log = headless_sound_log();
    std::vector<std::string> out;
    for (size_t i = mark; i < log.size(); ++i) out.push_back(name_handles(log[i]));
    mark = log.size();
    return out;
  }

  std::string name_handles(const std::string& line) {
    if (line.rfind("play ", 0) != 0 && line.rfind("stop ", 0) != 0) return line;
    size_t end = line.find(' ', 5);
    int handle = std::stoi(line.substr(5, end == std::string::npos ? end : end - 5));
    return line.substr(0, 5) + handle_name(handle) +
           (end == std::string::npos ? "" : line.substr(end));
  }

  std::string handle_name(int handle) {
    for (int n = 0; n < MUSIC_TRACK_COUNT; ++n)
      if (music_tracks[n].loaded && music_tracks[n].handle == handle) return std::string("t").append(std::to_string(n));
    if (handle == sound_effect_handles[SE_WARNING]) return "warning";
    if (handle == sound_effect_handles[SE_SELECT]) return "select";
    return std::string("?").append(std::to_string(handle));
  }

  ScratchDir scratch;  // the working folder while the test runs
  size_t mark = 0;
  uint8_t saved_music = 1, saved_sound = 1;
};

using Ops = std::vector<std::string>;

std::string load_line(int track, int handle) {
  return std::string("load ") + music_tracks[track].stem + "ogg -> " + std::to_string(handle);
}

}  // namespace

TEST_F(Music, SwitchingTracksStopsTheOldOneAndRepeatingATrackDoesNothing) {
  bgm_play(3);
  int h3 = music_tracks[3].handle;
  EXPECT_EQ(ops(), (Ops{load_line(3, h3), "play t3 loop"}));
  bgm_play(3);
  EXPECT_EQ(ops(), Ops{});
  bgm_play(5);
  int h5 = music_tracks[5].handle;
  EXPECT_EQ(ops(), (Ops{"stop t3", load_line(5, h5), "play t5 loop"}));
  bgm_play(3);  // loaded once, never again
  EXPECT_EQ(ops(), (Ops{"stop t5", "play t3 loop"}));
  bgm_play(BGM_NONE);
  EXPECT_EQ(ops(), (Ops{"stop t3"}));
  EXPECT_EQ(bgm_current, BGM_NONE);
  bgm_play(BGM_REAPPLY);  // nothing to re-apply
  bgm_play(BGM_NONE);
  EXPECT_EQ(ops(), Ops{});
}

TEST_F(Music, WithMusicOffTheTrackIsRememberedAndStartsWhenMusicComesBack) {
  music_on = 0;
  bgm_play(3);
  EXPECT_EQ(ops(), Ops{});
  EXPECT_EQ(bgm_current, 3);
  EXPECT_EQ(music_tracks[3].loaded, 0);
  bgm_play(BGM_REAPPLY);  // still off: nothing plays, the track is not forgotten
  EXPECT_EQ(ops(), Ops{});
  EXPECT_EQ(bgm_current, 3);
  music_on = 1;
  bgm_play(BGM_REAPPLY);
  EXPECT_EQ(ops(), (Ops{load_line(3, music_tracks[3].handle), "play t3 loop"}));
  EXPECT_EQ(bgm_current, 3);
  // Switched off while playing: stopped, but resumed by the next re-apply.
  music_on = 0;
  bgm_play(BGM_REAPPLY);
  EXPECT_EQ(ops(), (Ops{"stop t3"}));
  EXPECT_EQ(bgm_current, 3);
  music_on = 1;
  bgm_play(BGM_REAPPLY);
  EXPECT_EQ(ops(), (Ops{"play t3 loop"}));
}

TEST_F(Music, AFailedTrackStaysSilentAndIsNotLoadedAgain) {
  bgm_play(10);
  EXPECT_EQ(ops(), (Ops{std::string("load ") + music_tracks[10].stem + "ogg -> -1"}));
  EXPECT_EQ(music_tracks[10].handle, -1);
  EXPECT_EQ(music_tracks[10].loaded, 1);
  bgm_play(5);
  ops();
  bgm_play(10);
  EXPECT_EQ(ops(), (Ops{"stop t5"}));
  EXPECT_EQ(bgm_current, 10);
}

TEST_F(Music, TheAlarmTrackMarksThePlayerAlsoWithMusicOff) {
  player_unit = player_create();
  music_on = 0;
  bgm_play(BGM_ALARM);
  EXPECT_EQ(bgm_alarm_flag(), 1);
  EXPECT_EQ(player_unit->player->alarm_track, 1);
  EXPECT_EQ(bgm_current, BGM_ALARM);
  unit_free(player_unit);
}

TEST_F(Music, FloorMusicFollowsTheFloorTheAlarmAndTheMusicSlot) {
  struct Case {
    int floor, course_no, slot;
    uint8_t alarm;
    int track;
  };
  const Case cases[] = {
      {1, 0, 0, 0, 6},  {1, 0, 1, 0, 11}, {7, 3, 2, 0, 1},  {2, 0, 3, 0, 3},
      {9, 1, 4, 0, 7},  {3, 2, 5, 0, 2},
      {50, 0, 2, 0, 9},   // the deepest floor
      {50, 0, 2, 1, 9},   // its track wins over a woken monster house
      {40, 8, 4, 1, 9},   // floor 40 of course 8 has the deepest floor's track
      {40, 7, 4, 0, 7},   // but not on other courses
      {12, 0, 5, 1, 0},   // the alarm stays the floor's track
  };
  int32_t saved_floor = floor_number, saved_course = course;
  player_unit = player_create();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "floor " << c.floor << " course " << c.course_no
                                    << " slot " << c.slot << " alarm " << int(c.alarm));
    floor_number = c.floor;
    course = c.course_no;
    player_unit->player->music_slot = c.slot;
    player_unit->player->alarm_track = c.alarm;
    bgm_play(BGM_NONE);
    bgm_for_floor();
    EXPECT_EQ(bgm_current, c.track);
  }
  unit_free(player_unit);
  floor_number = saved_floor;
  course = saved_course;
}

TEST_F(Music, EveryTrackHasItsOwnStemUnderSound) {
  for (int a = 0; a < MUSIC_TRACK_COUNT; ++a) {
    std::string stem = music_tracks[a].stem;
    EXPECT_EQ(stem.rfind("sound/", 0), 0u) << stem;
    EXPECT_EQ(stem.back(), '.') << stem;
    for (int b = a + 1; b < MUSIC_TRACK_COUNT; ++b) EXPECT_NE(stem, music_tracks[b].stem);
  }
}

TEST_F(Music, WarningLoopFollowsTheLowHpStateAndTheSoundSetting) {
  struct Step {
    uint8_t sound;
    int on;
    Ops expected;
    uint8_t warning_after;
  };
  const Step steps[] = {
      {1, 1, {"play warning loop"}, 1},
      {1, 1, {}, 1},                // already on: not restarted
      {1, 0, {"stop warning"}, 0},
      {1, 0, {}, 0},
      {0, 1, {}, 1},                // sound off: marked on but nothing audible
      {0, 0, {"stop warning"}, 0},  // stops nothing audible, ends off
      {1, 1, {"play warning loop"}, 1},
  };
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(i++);
    sound_on = s.sound;
    warning_loop(s.on);
    EXPECT_EQ(ops(), s.expected);
    EXPECT_EQ(warning_on, s.warning_after);
  }
}

TEST_F(Music, SoundEffectsPlayOnceOnlyWhileSoundIsOn) {
  play_sound_effect(SE_SELECT);
  play_sound_effect(SE_SELECT);  // restarted from the top each time
  sound_on = 0;
  play_sound_effect(SE_SELECT);
  EXPECT_EQ(ops(), (Ops{"play select once", "play select once"}));
}

// Each effect id loads the file of its own sound: start-up reads "wav/" stem ".wav" for ids
// 0..32 in order, so a stem on the wrong line of the list would play another sound under the
// name. The stems are the effect files' names, by number.
TEST(SoundEffectIds, EveryIdLoadsTheFileOfItsSound) {
  const struct {
    int id;
    const char* stem;
  } files[] = {
      {SE_FIRE, "fire"},          {SE_ARROW_SHOOT, "arrow_shoot"},    {SE_ARROW_HIT, "arrow_hit"},
      {SE_REFLECT, "mag_return"}, {SE_BAD, "bad"},                    {SE_SELECT, "select"},
      {SE_RECOVERY, "recovery"},  {SE_NORMAL_ATTACK, "normal_atack"}, {SE_SWING, "furu"},
      {SE_WHOOSH, "through"},     {SE_THUNDER, "thunder"},            {SE_DRINK, "drink"},
      {SE_COIN, "coin"},          {SE_EQUIP_ARROW, "equip_arrow"},    {SE_EXPLOSION, "explosion"},
      {SE_WARP, "warp"},          {SE_THUD, "colly"},                 {SE_FLAP, "flappy"},
      {SE_GET, "get"},            {SE_EAT, "eat"},                    {SE_BREAK, "break"},
      {SE_TRANSFORM, "division"}, {SE_MERGE, "composition"},          {SE_CURSE, "curse"},
      {SE_CORROSION, "fusyoku"},  {SE_JOB_CHANGE, "jobchange"},       {SE_BLIP, "pui"},
      {SE_LEVEL_UP, "levelup"},   {SE_SKILL_TREE, "skilltree"},       {SE_MAGIC_POWER, "magicpower"},
      {SE_GUN, "gun"},            {SE_WARNING, "warning"},            {SE_SHOP, "shop"},
  };
  ASSERT_EQ(std::size(files), static_cast<size_t>(SOUND_EFFECT_COUNT));
  for (size_t n = 0; n < std::size(files); ++n) {
    EXPECT_EQ(files[n].id, static_cast<int>(n)) << files[n].stem;
    EXPECT_STREQ(sound_effect_names[files[n].id], files[n].stem) << sound_effect_id_name(files[n].id);
  }
  EXPECT_STREQ(sound_effect_id_name(SE_WARNING), "SE_WARNING");
  EXPECT_STREQ(sound_effect_id_name(-1), "?");
  EXPECT_STREQ(sound_effect_id_name(SOUND_EFFECT_COUNT), "?");
}
