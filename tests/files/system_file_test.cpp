// "system.dat": layout, round trips, the older layout, damaged files and safe replacing.
#include "files/system_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <vector>

#include "scratch_dir.h"

namespace {

// Gives the full on-disk image of a record without touching a file. The buffer is sized up front
// because system_data_encode gets only a pointer and no length.
std::vector<uint8_t> encode(const SystemData& data) {
  std::vector<uint8_t> bytes(SYSTEM_FILE_BYTES);
  system_data_encode(&data, bytes.data());
  return bytes;
}

// A record with a different, valid value in every field, so that a field read from the wrong
// place or skipped shows up.
SystemData patterned() {
  // The values have to stay within the ranges that the reader enforces, because system_data_read
  // corrects what is out of range and a corrected field would make the round trip fail.
  SystemData d;
  system_data_defaults(&d);
  d.frame_skip_wait = 1;
  d.text_antialias = 1;
  d.dungeon_3d = 0;
  d.reserved_flag = 0x5A;
  d.frame_step = 4;
  d.window_mode = 0;
  d.effects_on = 0;
  d.total_play_ms = 0xF1E2D3C4u;
  d.fps_display = 1;
  d.sound_on = 0;
  d.music_on = 0;
  d.name_entry_select = 0;
  d.clear_progress = 7;
  int n = 1;
  for (int c = 0; c < SYSTEM_COURSES; ++c) {
    CourseRecord& r = d.course_records[c];
    for (int j = 0; j < SYSTEM_JOB_SLOTS; ++j) {
      r.job_attempts[j] = n++;
      // Each stored count carries the JOB_COUNT_HALF bit on top of a small number, so the tests
      // also show that reading and writing leave that bit alone. The OR is done unsigned and the
      // result is cast back to the signed field.
      r.job_clears[j] = static_cast<int32_t>(JOB_COUNT_HALF | static_cast<uint32_t>(n++));
    }
    for (int k = 0; k < TOP_SCORE_COUNT; ++k) {
      ScoreEntry& e = r.top_scores[k];
      e.in_use = 1;
      e.course = c;
      e.floor_number = k + 1;
      e.job = (c + k) % SYSTEM_JOBS_USED;
      // Odd ranks get the "no second job" marker and even ranks a real job, so both kinds of value
      // pass through the file in each course.
      e.second_job = k % 2 ? SYSTEM_NO_SECOND_JOB : (k + 3) % SYSTEM_JOBS_USED;
      e.score = 1000000 - 1000 * k - c;
      e.date = 1700000000 + n++;
      for (int i = 0; i < RUN_COUNTER_COUNT; ++i) e.run_counters[i] = n++;
      e.extra2_seed = n++;
      e.run_play_ms = n++;
    }
    for (int i = 0; i < RUN_COUNTER_COUNT; ++i) r.cleared_counters[i] = n++;
  }
  for (int32_t& v : d.monster_kills) v = n++;
  for (int32_t& v : d.item_seen) v = n++ % 2;
  // Negative values check that the sign survives being stored as four bytes.
  for (int32_t& v : d.reserved_table) v = -n++;
  for (int32_t& v : d.artifact_seen) v = n++ % 3;
  for (int i = 0; i < SYSTEM_GOODS; ++i) d.goods_owned[i] = static_cast<uint8_t>(i % 2);
  d.purse = 123456;
  return d;
}

// The older layout is the current one without course 8's record.
std::vector<uint8_t> old_layout(const std::vector<uint8_t>& current) {
  // The fields in front of the first course record take 22 bytes and a record takes 1480, so
  // course 8 starts at 22 + 8 * 1480 = 11862.
  const size_t course_8 = 22 + 8 * COURSE_RECORD_BYTES;
  std::vector<uint8_t> old(SYSTEM_FILE_OLD_BYTES);
  std::copy(current.begin(), current.begin() + course_8, old.begin());
  // Everything behind course 8 moves down by one record, 1480 bytes: the purse goes from 15784 to
  // 14304, and the total shrinks from 15788 to 14308.
  std::copy(current.begin() + course_8 + COURSE_RECORD_BYTES, current.end(), old.begin() + course_8);
  return old;
}

}  // namespace

// Pins the values a player gets when there is no usable file. Other tests compare against
// system_data_defaults itself, so a changed default would pass unnoticed there.
TEST(SystemFile, DefaultsAreTheDocumentedOnes) {
  SystemData d;
  system_data_defaults(&d);
  EXPECT_EQ(d.frame_step, 1);
  EXPECT_EQ(d.window_mode, 1);
  EXPECT_EQ(d.dungeon_3d, 1);
  EXPECT_EQ(d.effects_on, 1);
  EXPECT_EQ(d.sound_on, 1);
  EXPECT_EQ(d.music_on, 1);
  EXPECT_EQ(d.name_entry_select, 1);
  EXPECT_EQ(d.frame_skip_wait, 0);
  EXPECT_EQ(d.text_antialias, 0);
  EXPECT_EQ(d.fps_display, 0);
  for (int g = 0; g < SYSTEM_GOODS; ++g) {
    // Goods 1 to 3 and 12 to 14 are owned from the start. The loop visits each good, so an extra
    // owned one fails as well as a missing one.
    bool owned = g == 1 || g == 2 || g == 3 || g == 12 || g == 13 || g == 14;
    EXPECT_EQ(d.goods_owned[g], owned ? 1 : 0) << "good " << g;
  }
  for (int c = 0; c < SYSTEM_COURSES; ++c)
    for (const ScoreEntry& e : d.course_records[c].top_scores) EXPECT_EQ(e.in_use, 0);
}

TEST(SystemFile, RoundTripOfDefaultsAndOfAFullRecord) {
  ScratchDir dir;
  SystemData defaults;
  system_data_defaults(&defaults);
  // The second pass writes over the file left by the first, so replacing an existing file is
  // covered as well as creating one.
  for (const SystemData& original : {defaults, patterned()}) {
    ASSERT_EQ(system_data_write(&original, "system.dat"), 0);
    EXPECT_EQ(std::filesystem::file_size("system.dat"), uintmax_t{SYSTEM_FILE_BYTES});
    // Writing goes through a temporary file beside the target, which must be gone once the write
    // has succeeded.
    EXPECT_FALSE(std::filesystem::exists("system.dat.tmp"));
    SystemData back;
    // The filler makes a field that the reader forgets to set show up as 0xAB bytes instead of
    // passing by luck.
    std::memset(&back, 0xAB, sizeof back);
    EXPECT_EQ(system_data_read(&back, "system.dat"), SYSTEM_READ_CURRENT);
    // Comparing encoded bytes covers the stored fields and avoids comparing the structs directly,
    // where padding could differ.
    EXPECT_EQ(encode(back), encode(original));
    // The file holds exactly the encoded image, with no header or trailer around it.
    EXPECT_EQ(read_bytes("system.dat"), encode(original));
  }
}

// Each case changes one field of a default record, encodes it, and checks both that the value
// lands at the literal offset and that the other bytes stay as they were. A round trip alone would
// miss two fields swapped alike in encoder and decoder.
TEST(SystemFile, FieldsSitAtTheirByteOffsets) {
  struct Case {
    const char* field;
    size_t offset;
    int width;  // 1 or 4
    uint32_t value;
    // The setter takes the raw 32-bit pattern and converts it to the field's own type, so signed
    // fields can be given patterns such as 0xFFFFFFFF and compared as unsigned afterwards.
    std::function<void(SystemData&, uint32_t)> set;
  };
  const size_t course1 = 22 + COURSE_RECORD_BYTES;
  // Within a course record, 240 bytes of job counts come before the score entries, so entry 2 lies
  // two entries behind that point.
  const size_t entry2 = course1 + 240 + 2 * SCORE_ENTRY_BYTES;
  // Fields are packed without alignment, which is why total_play_ms sits at 10. Attempts and
  // clears alternate, eight bytes per job: job 1 of course 0 has its attempts at 30 and its clears
  // at 34. Flags with a known default are given the opposite value, so that the change is visible.
  // Values with four different bytes, such as 0x12345678, also reveal a wrong byte order.
  const std::vector<Case> cases = {
      {"frame_skip_wait", 0, 1, 1, [](SystemData& d, uint32_t v) { d.frame_skip_wait = v; }},
      {"text_antialias", 1, 1, 1, [](SystemData& d, uint32_t v) { d.text_antialias = v; }},
      {"reserved_flag", 3, 1, 0x77, [](SystemData& d, uint32_t v) { d.reserved_flag = v; }},
      {"frame_step", 4, 4, 4, [](SystemData& d, uint32_t v) { d.frame_step = v; }},
      {"window_mode", 8, 1, 0, [](SystemData& d, uint32_t v) { d.window_mode = v; }},
      {"total_play_ms", 10, 4, 0x12345678, [](SystemData& d, uint32_t v) { d.total_play_ms = v; }},
      {"fps_display", 14, 1, 1, [](SystemData& d, uint32_t v) { d.fps_display = v; }},
      {"music_on", 16, 1, 0, [](SystemData& d, uint32_t v) { d.music_on = v; }},
      {"name_entry_select", 17, 1, 0, [](SystemData& d, uint32_t v) { d.name_entry_select = v; }},
      {"clear_progress", 18, 4, 5, [](SystemData& d, uint32_t v) { d.clear_progress = v; }},
      {"course 0 attempts of job 1", 22 + 8, 4, 0x80000003,
       [](SystemData& d, uint32_t v) { d.course_records[0].job_attempts[1] = v; }},
      {"course 0 clears of job 1", 22 + 12, 4, 0x01020304,
       [](SystemData& d, uint32_t v) { d.course_records[0].job_clears[1] = v; }},
      {"course 1 entry 2 in_use", entry2, 1, 1,
       [](SystemData& d, uint32_t v) { d.course_records[1].top_scores[2].in_use = v; }},
      {"course 1 entry 2 score", entry2 + 20, 4, 0x00A1B2C3,
       [](SystemData& d, uint32_t v) { d.course_records[1].top_scores[2].score = v; }},
      {"course 1 entry 2 date", entry2 + 24, 4, 0x6543210F,
       [](SystemData& d, uint32_t v) { d.course_records[1].top_scores[2].date = v; }},
      {"course 1 entry 2 counter 19", entry2 + 28 + 76, 4, 0x0BADF00D,
       [](SystemData& d, uint32_t v) { d.course_records[1].top_scores[2].run_counters[19] = v; }},
      {"course 1 entry 2 run_play_ms", entry2 + 112, 4, 0x00C0FFEE,
       [](SystemData& d, uint32_t v) { d.course_records[1].top_scores[2].run_play_ms = v; }},
      {"course 8 cleared counter 19", 22 + 8 * COURSE_RECORD_BYTES + 1400 + 76, 4, 0x0000BEEF,
       [](SystemData& d, uint32_t v) { d.course_records[8].cleared_counters[19] = v; }},
      {"monster_kills[0]", 13342, 4, 0x11223344, [](SystemData& d, uint32_t v) { d.monster_kills[0] = v; }},
      {"item_seen[215]", 14114 + 4 * 215, 4, 1, [](SystemData& d, uint32_t v) { d.item_seen[215] = v; }},
      {"reserved_table[0]", 14978, 4, 0xFFFFFFFF, [](SystemData& d, uint32_t v) { d.reserved_table[0] = v; }},
      {"artifact_seen[99]", 15354 + 4 * 99, 4, 1, [](SystemData& d, uint32_t v) { d.artifact_seen[99] = v; }},
      {"goods_owned[29]", 15754 + 29, 1, 1, [](SystemData& d, uint32_t v) { d.goods_owned[29] = v; }},
      {"purse", 15784, 4, 999999, [](SystemData& d, uint32_t v) { d.purse = v; }},
  };
  SystemData base;
  system_data_defaults(&base);
  const std::vector<uint8_t> before = encode(base);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // Starting again from the base keeps the previous case's change out of the comparison with the
    // baseline bytes.
    SystemData d = base;
    c.set(d, c.value);
    std::vector<uint8_t> bytes = encode(d);
    const uint32_t stored = c.width == 1 ? bytes[c.offset] : le32(bytes, c.offset);
    EXPECT_EQ(stored, c.value);
    // Nothing else moved.
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (i < c.offset || i >= c.offset + c.width) {
        // A fatal assertion stops at the first stray byte; a shifted layout would otherwise report
        // thousands of them.
        ASSERT_EQ(bytes[i], before[i]) << "byte " << i;
      }
    }
  }
}

// An older file must load with each field in its right place, and writing it back must turn it
// into the current layout.
TEST(SystemFile, OlderLayoutIsReadAndUpgraded) {
  ScratchDir dir;
  const SystemData original = patterned();
  const std::vector<uint8_t> old = old_layout(encode(original));
  ASSERT_EQ(old.size(), size_t{SYSTEM_FILE_OLD_BYTES});
  // The older layout's own offsets.
  EXPECT_EQ(le32(old, 11862), static_cast<uint32_t>(original.monster_kills[0]));
  // The purse is the last field, 1480 bytes earlier than in the current layout: 15784 - 1480 =
  // 14304.
  EXPECT_EQ(le32(old, 14304), static_cast<uint32_t>(original.purse));
  write_bytes("system.dat", old);

  SystemData back;
  EXPECT_EQ(system_data_read(&back, "system.dat"), SYSTEM_READ_OLD);
  SystemData expected = original;
  // The older layout has no data for course 8, so its record must come back as zeros, which also
  // means that none of its score entries is in use.
  std::memset(&expected.course_records[8], 0, sizeof expected.course_records[8]);
  EXPECT_EQ(encode(back), encode(expected));
  for (const ScoreEntry& e : back.course_records[8].top_scores) EXPECT_EQ(e.in_use, 0);

  // Writing has no older variant: the file grows from 14308 to 15788 bytes, and the next read
  // reports the current layout.
  ASSERT_EQ(system_data_write(&back, "system.dat"), 0);
  EXPECT_EQ(std::filesystem::file_size("system.dat"), uintmax_t{SYSTEM_FILE_BYTES});
  SystemData again;
  EXPECT_EQ(system_data_read(&again, "system.dat"), SYSTEM_READ_CURRENT);
  EXPECT_EQ(encode(again), encode(expected));
}

TEST(SystemFile, FileSizesDecideTheLayout) {
  ScratchDir dir;
  const std::vector<uint8_t> current = encode(patterned());
  const std::vector<uint8_t> old = old_layout(current);
  SystemData defaults;
  system_data_defaults(&defaults);
  SystemData old_read;
  // Decoding straight from memory gives the expected result for the older sizes without going
  // through the file reader.
  ASSERT_EQ(system_data_decode(&old_read, old.data(), SYSTEM_FILE_OLD_BYTES), 0);

  struct Case {
    size_t size;
    int result;
  };
  // The cases sit on both sides of each limit. At 14307 bytes the file is one short of the older
  // layout and yields defaults; at 15787 it is one short of the current one and is still read as
  // the older.
  const Case cases[] = {
      {0, SYSTEM_READ_DEFAULTS},     {1, SYSTEM_READ_DEFAULTS},
      {14307, SYSTEM_READ_DEFAULTS}, {14308, SYSTEM_READ_OLD},
      {14309, SYSTEM_READ_OLD},      {15000, SYSTEM_READ_OLD},
      {15787, SYSTEM_READ_OLD},      {15788, SYSTEM_READ_CURRENT},
      {15789, SYSTEM_READ_CURRENT},  {40000, SYSTEM_READ_CURRENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // Files of the older size and up start with the older layout; from the current size on,
    // with the current one; anything behind the layout is noise.
    std::vector<uint8_t> bytes = c.size >= SYSTEM_FILE_BYTES ? current : old;
    // Pads with 0xEE up to the wanted size, so noise that leaks into a field changes the
    // comparison below.
    bytes.resize(c.size, 0xEE);
    // Files that are too short get the beginning of a real record, so the defaults must come from
    // the size check and not from unusable content.
    if (c.size < old.size()) bytes.assign(current.begin(), current.begin() + c.size);
    write_bytes("system.dat", bytes);
    SystemData back;
    ASSERT_EQ(system_data_read(&back, "system.dat"), c.result);
    // Since patterned() returns a temporary, the whole conditional yields a new object, and
    // binding it to a const reference keeps it alive until the end of the loop body.
    const SystemData& expected =
        c.result == SYSTEM_READ_CURRENT ? patterned() : c.result == SYSTEM_READ_OLD ? old_read : defaults;
    EXPECT_EQ(encode(back), encode(expected));
  }
  // A missing file gives the same result code and the same contents as one that is too short.
  std::filesystem::remove("system.dat");
  SystemData missing;
  EXPECT_EQ(system_data_read(&missing, "system.dat"), SYSTEM_READ_DEFAULTS);
  EXPECT_EQ(encode(missing), encode(defaults));
}

// Correction works field by field: one bad value must not cost the player the rest of the record,
// nor a score entry its good fields.
TEST(SystemFile, OutOfRangeValuesAreCorrectedAndTheRestKept) {
  SystemData d = patterned();
  d.reserved_flag = 200;             // used by nothing: kept
  d.course_records[2].job_clears[4] = static_cast<int32_t>(0x80000009u);  // pending half: kept
  struct FrameStep {
    int32_t stored, read;
  };
  // Only 1, 2 and 4 are accepted. Anything else becomes 1 and not the nearest valid step, so both
  // 3 and 8 end up as 1.
  for (FrameStep f : {FrameStep{0, 1}, {3, 1}, {-2, 1}, {8, 1}, {2, 2}, {4, 4}}) {
    d.frame_step = f.stored;
    // Sanitising changes the record in place, so it runs on a copy and d keeps the raw values for
    // the next step.
    SystemData s = d;
    system_data_sanitise(&s);
    EXPECT_EQ(s.frame_step, f.read) << "stored " << f.stored;
  }
  d.frame_step = 2;
  d.sound_on = 7;         // not a flag: back to its default (on)
  d.frame_skip_wait = 9;  // default off
  d.clear_progress = 40;
  d.purse = 5000000;
  // This is a reference into d, and the entry is still marked in use by patterned(). The changes
  // below are therefore part of what gets sanitised.
  ScoreEntry& wild = d.course_records[3].top_scores[0];
  wild.course = 42;
  wild.job = 25;
  wild.second_job = -1;
  wild.floor_number = 500;
  wild.score = -7;
  // An in_use value other than 0 or 1 makes the entry count as unused, unlike the bad fields of
  // the entry above, which are repaired.
  d.course_records[3].top_scores[1].in_use = 2;
  ScoreEntry& fine = d.course_records[3].top_scores[2];
  // A snapshot of an entry with valid fields, compared byte for byte later to show that its
  // neighbours' corrections did not touch it.
  const ScoreEntry fine_before = fine;

  SystemData s = d;
  system_data_sanitise(&s);
  EXPECT_EQ(s.reserved_flag, 200);
  EXPECT_EQ(s.course_records[2].job_clears[4], static_cast<int32_t>(0x80000009u));
  EXPECT_EQ(s.frame_step, 2);
  EXPECT_EQ(s.sound_on, 1);
  EXPECT_EQ(s.frame_skip_wait, 0);
  EXPECT_EQ(s.clear_progress, SYSTEM_COURSES);
  EXPECT_EQ(s.purse, PURSE_MAX);
  const ScoreEntry& w = s.course_records[3].top_scores[0];
  EXPECT_EQ(w.in_use, 1);
  // The course comes from the record that holds the entry, here 3, and the stored 42 is dropped.
  EXPECT_EQ(w.course, 3);
  EXPECT_EQ(w.job, 0);
  EXPECT_EQ(w.second_job, SYSTEM_NO_SECOND_JOB);
  // Too high a floor is cut to the limit, 500 to 99, while a negative score is raised to 0.
  EXPECT_EQ(w.floor_number, 99);
  EXPECT_EQ(w.score, 0);
  EXPECT_EQ(w.date, wild.date);
  EXPECT_EQ(s.course_records[3].top_scores[1].in_use, 0);
  const ScoreEntry& f = s.course_records[3].top_scores[2];
  EXPECT_EQ(std::memcmp(&f, &fine_before, sizeof f), 0);
  // The purse is limited at both ends: 5000000 came down to PURSE_MAX above, and -1 goes up to 0.
  d.purse = -1;
  system_data_sanitise(&d);
  EXPECT_EQ(d.purse, 0);
}

TEST(SystemFile, RandomGarbageNeverBreaksTheReader) {
  ScratchDir dir;
  // A fixed seed gives the same bytes on each run, so a failure can be reproduced.
  std::mt19937 generator(20261217);
  // The sizes cover the exact older layout, the older one with noise behind it, the exact current
  // layout and the current one with 300 extra bytes.
  for (size_t size : {size_t{SYSTEM_FILE_OLD_BYTES}, size_t{15500}, size_t{SYSTEM_FILE_BYTES},
                      size_t{SYSTEM_FILE_BYTES + 300}}) {
    for (int round = 0; round < 8; ++round) {
      std::vector<uint8_t> bytes(size);
      for (uint8_t& b : bytes) b = static_cast<uint8_t>(generator());
      write_bytes("system.dat", bytes);
      SystemData d;
      // Size alone decides whether a file is used, so even random contents count as a readable
      // layout and are then corrected.
      EXPECT_NE(system_data_read(&d, "system.dat"), SYSTEM_READ_DEFAULTS);
      EXPECT_TRUE(d.frame_step == 1 || d.frame_step == 2 || d.frame_step == 4);
      EXPECT_LE(d.window_mode, 1);
      EXPECT_LE(d.music_on, 1);
      EXPECT_GE(d.purse, 0);
      EXPECT_LE(d.purse, PURSE_MAX);
      EXPECT_GE(d.clear_progress, 0);
      EXPECT_LE(d.clear_progress, SYSTEM_COURSES);
      for (int c = 0; c < SYSTEM_COURSES; ++c) {
        for (const ScoreEntry& e : d.course_records[c].top_scores) {
          ASSERT_LE(e.in_use, 1);
          // The range promises checked below apply to entries in use; an unused entry may hold
          // anything in its other fields.
          if (!e.in_use) continue;
          EXPECT_EQ(e.course, c);
          EXPECT_GE(e.job, 0);
          EXPECT_LT(e.job, SYSTEM_JOBS_USED);
          EXPECT_GE(e.second_job, 0);
          // The "no second job" marker is the top of the permitted range, so one upper bound
          // covers real jobs and the marker.
          EXPECT_LE(e.second_job, SYSTEM_NO_SECOND_JOB);
          EXPECT_GE(e.floor_number, 0);
          EXPECT_GE(e.score, 0);
        }
      }
      // What was read writes back to a file that reads the same.
      ASSERT_EQ(system_data_write(&d, "system.dat"), 0);
      SystemData again;
      EXPECT_EQ(system_data_read(&again, "system.dat"), SYSTEM_READ_CURRENT);
      // Reading corrects values again, so equal bytes here show that correcting an already
      // corrected record changes nothing.
      EXPECT_EQ(encode(again), encode(d));
    }
  }
}

// Makes the write fail at different stages and checks after them that the previous file is byte
// for byte intact.
TEST(SystemFile, AFailedWriteKeepsTheOldFileAndReportsFailure) {
  ScratchDir dir;
  SystemData old = patterned();
  ASSERT_EQ(system_data_write(&old, "system.dat"), 0);
  const std::vector<uint8_t> old_bytes = read_bytes("system.dat");
  SystemData fresh;
  // The defaults differ from the patterned record on disk, so even a partial overwrite would show
  // in the byte comparison.
  system_data_defaults(&fresh);

  // The temporary file cannot be created.
  std::filesystem::create_directory("system.dat.tmp");
  // A directory occupies the temporary file's name, so the write has to give up before it touches
  // system.dat.
  EXPECT_EQ(system_data_write(&fresh, "system.dat"), -1);
  EXPECT_EQ(read_bytes("system.dat"), old_bytes);
  std::filesystem::remove("system.dat.tmp");

  // The finished file cannot take the old one's place.
  EXPECT_EQ(system_data_write(&fresh, "no-such-folder/system.dat"), -1);
  std::filesystem::create_directory("blocked.dat");
  // With something inside, the directory can neither be replaced by a file nor removed as an empty
  // one, so the final step is bound to fail.
  std::filesystem::create_directory("blocked.dat/inside");
  EXPECT_EQ(system_data_write(&fresh, "blocked.dat"), -1);
  // When the last step fails, the temporary file must be cleaned up and not left beside the
  // target.
  EXPECT_FALSE(std::filesystem::exists("blocked.dat.tmp"));
  EXPECT_EQ(read_bytes("system.dat"), old_bytes);
}
