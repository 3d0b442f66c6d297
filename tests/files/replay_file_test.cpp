// The replay log and its slot files: recording, saving, header reading and loading for playback,
// and every way a damaged file or log must end without reading past the log. This file also
// runs in zorva_replay_asan, under AddressSanitizer and UBSan.
#include "files/replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include <zlib.h>

#include "core/random.h"
#include "dungeon/score.h"
#include "scratch_dir.h"

namespace {

std::vector<uint8_t> deflate_bytes(const std::vector<uint8_t>& raw) {
  uLongf size = compressBound(raw.size());
  std::vector<uint8_t> out(size);
  EXPECT_EQ(compress(out.data(), &size, raw.data(), raw.size()), Z_OK);
  out.resize(size);
  return out;
}

std::vector<uint8_t> inflate_bytes(const std::vector<uint8_t>& packed) {
  z_stream s = {};
  EXPECT_EQ(inflateInit(&s), Z_OK);
  std::vector<uint8_t> out;
  uint8_t buffer[4096];
  s.next_in = const_cast<uint8_t*>(packed.data());
  s.avail_in = static_cast<uInt>(packed.size());
  int result;
  do {
    s.next_out = buffer;
    s.avail_out = sizeof buffer;
    result = inflate(&s, Z_NO_FLUSH);
    out.insert(out.end(), buffer, buffer + (sizeof buffer - s.avail_out));
  } while (result == Z_OK);
  EXPECT_EQ(result, Z_STREAM_END);
  inflateEnd(&s);
  return out;
}

std::vector<uint8_t> log_bytes() {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(replay_log);
  return std::vector<uint8_t>(p, p + static_cast<size_t>(replay_blocks) * REPLAY_BLOCK_BYTES);
}

std::vector<uint8_t> records_bytes(const std::vector<ReplayRecord>& records) {
  std::vector<uint8_t> raw(records.size() * sizeof(ReplayRecord));
  if (!records.empty()) std::memcpy(raw.data(), records.data(), raw.size());
  return raw;
}

// Records a run header for course 3, job 7, second job 19, then the given commands.
void record_run(int commands) {
  course = 3;
  job = 7;
  second_job = 19;
  SeedRandom(1234);
  replay_begin(REPLAY_RECORDING, nullptr);
  for (int i = 0; i < commands; ++i) replay_put(150 + i % 3, i % 3 - 1, (i / 3) % 3 - 1);
}

// A sound log of 55 header records and a few commands, as records.
std::vector<ReplayRecord> sound_records() {
  record_run(6);
  std::vector<ReplayRecord> r(replay_log, replay_log + replay_count);
  replay_free();
  replay_state = 0;
  return r;
}

void stamp_magic(std::vector<ReplayRecord>& r, const char* magic) {
  for (int i = 0; i < 8; ++i) {
    r[i].a = static_cast<signed char>(magic[2 * i]);
    r[i].b = static_cast<signed char>(magic[2 * i + 1]);
  }
}

class ReplayFile : public ::testing::Test {
 protected:
  void TearDown() override {
    replay_free();
    replay_state = 0;
    replay_recording = 0;
    replay_ended = 0;
  }
  ScratchDir dir;
};

}  // namespace

TEST_F(ReplayFile, RecordSaveLoadRoundTrip) {
  record_run(4096);  // 55 + 4,096 records: the 4,097th grows the log to a second block
  ASSERT_EQ(replay_blocks, 2);
  const int32_t first_seed = replay_log[53].a;
  EXPECT_EQ(replay_log[53].code, REPLAY_SEED);
  EXPECT_TRUE(first_seed >= 0 && first_seed <= 32767);

  score_total = 123456;
  score_date = 1700000000;
  score_extra2_seed = 777;
  score_play_ms = 3600000;
  for (int i = 0; i < RUN_COUNTERS; ++i) run_counters[i] = i * 3;
  floor_number = 12;
  const char name[] = "\x93\x8c\x8b\x9e taro";  // Shift-JIS bytes above 0x7F
  const int32_t recorded = replay_count;
  replay_finish_header(name);
  EXPECT_EQ(replay_count, 52);
  EXPECT_EQ(replay_log[36].a, -109);  // 0x93 kept sign-extended

  ASSERT_EQ(replay_save_file(37), 0);
  const std::vector<uint8_t> stored = log_bytes();
  const std::vector<uint8_t> inflated = inflate_bytes(read_bytes("replay/zrv_rep37.dat"));
  EXPECT_EQ(inflated.size(), 98304u);
  EXPECT_TRUE(inflated == stored);

  ReplayHeader h;
  ASSERT_EQ(replay_read_header(37, &h), 3);
  EXPECT_EQ(h.course, 3);
  EXPECT_EQ(h.last_floor, 12);
  EXPECT_EQ(h.second_job, 19);
  EXPECT_EQ(h.job, 7);
  EXPECT_EQ(h.score, 123456);
  EXPECT_EQ(h.date, 1700000000);
  EXPECT_EQ(h.extra2_seed, 777);
  EXPECT_EQ(h.play_ms, 3600000);
  for (int i = 0; i < RUN_COUNTERS; ++i) EXPECT_EQ(h.counters[i], i * 3);
  EXPECT_STREQ(h.name, name);

  replay_free();
  course = job = 0;
  second_job = 0;
  ASSERT_EQ(replay_begin(REPLAY_PLAYING, "replay/zrv_rep37.dat"), 0);
  EXPECT_EQ(replay_state, REPLAY_PLAYING);
  EXPECT_EQ(replay_count, REPLAY_HEADER_RECORDS);
  EXPECT_EQ(course, 3);
  EXPECT_EQ(job, 7);
  EXPECT_EQ(second_job, 19);
  EXPECT_EQ(replay_last_floor, 12);
  const uint32_t next_draw = random_next();
  SeedRandom(first_seed);
  EXPECT_EQ(next_draw, random_next());

  // The commands come back in order; what follows them is the zero fill, read as the end.
  int32_t code, a, b;
  for (int i = 0; i < recorded - REPLAY_HEADER_RECORDS; ++i) {
    ASSERT_EQ(replay_next(&code, &a, &b), 150 + i % 3) << i;
    ASSERT_EQ(a, i % 3 - 1);
    ASSERT_EQ(b, (i / 3) % 3 - 1);
  }
  EXPECT_EQ(replay_next(&code, &a, &b), REPLAY_END);
  EXPECT_EQ(replay_ended, 1);
  EXPECT_NE(std::string(replay_error()), "");
}

TEST_F(ReplayFile, MagicGivesTheRulesVersion) {
  const struct {
    const char* magic;
    int version;
  } cases[] = {
      {"ZRVreplayVer110 ", 1},
      {"ZRVreplayVer111 ", 2},
      {"ZRVreplayVer120 ", 3},
      {"ZRVreplayVer121 ", -1},
      {"zrvreplayver120 ", -1},
  };
  for (const auto& c : cases) {
    std::vector<ReplayRecord> r = sound_records();
    stamp_magic(r, c.magic);
    write_bytes("magic.dat", deflate_bytes(records_bytes(r)));
    ReplayHeader h;
    EXPECT_EQ(replay_read_header_path("magic.dat", &h), c.version) << c.magic;
    EXPECT_EQ(replay_begin(REPLAY_PLAYING, "magic.dat"), c.version > 0 ? 0 : -1) << c.magic;
    replay_free();
  }
}

TEST_F(ReplayFile, SaveKeepsTheOldSlotWhenTheLogIsMissing) {
  record_run(3);
  ASSERT_EQ(replay_save_file(0), 0);
  const std::vector<uint8_t> before = read_bytes("replay/zrv_rep00.dat");
  replay_free();
  EXPECT_EQ(replay_save_file(0), -1);
  EXPECT_EQ(replay_save_file(100), -1);
  EXPECT_TRUE(read_bytes("replay/zrv_rep00.dat") == before);
  ReplayHeader h;
  EXPECT_EQ(replay_read_header(5, &h), -1);  // no file
}

// Every damaged file ends the load with no log, no playback and a reason, and the list shows
// its slot as empty unless the header itself is intact.
TEST_F(ReplayFile, DamagedFilesAreRefused) {
  const std::vector<ReplayRecord> good = sound_records();
  const std::vector<uint8_t> raw = records_bytes(good);
  const std::vector<uint8_t> packed = deflate_bytes(raw);
  ASSERT_GT(packed.size(), 20u);

  auto with = [&](auto change) {
    std::vector<ReplayRecord> r = good;
    change(r);
    return deflate_bytes(records_bytes(r));
  };
  auto cut = [&](size_t n) { return std::vector<uint8_t>(packed.begin(), packed.begin() + n); };
  auto flipped = [&](size_t at) {
    std::vector<uint8_t> p = packed;
    p[at] ^= 0x5A;
    return p;
  };
  std::vector<uint8_t> odd_size = raw;
  odd_size.resize(raw.size() + 5);
  // Far beyond the largest log a file may hold; zeros compress a thousandfold.
  std::vector<uint8_t> huge = raw;
  huge.resize(static_cast<size_t>(REPLAY_MAX_BLOCKS + 1) * REPLAY_BLOCK_BYTES);

  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    bool header_listed;  // replay_read_header still finds a replay
  } cases[] = {
      {"empty file", {}, false},
      {"not zlib", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, false},
      {"cut after 2 bytes", cut(2), false},
      {"cut after 10 bytes", cut(10), false},
      {"cut in the middle", cut(packed.size() / 2), false},
      {"cut before the checksum", cut(packed.size() - 1), true},
      {"flipped byte in the data", flipped(packed.size() / 2), false},
      {"flipped checksum", flipped(packed.size() - 2), true},
      {"zero records", deflate_bytes({}), false},
      {"shorter than the header", deflate_bytes(records_bytes({good.begin(), good.begin() + 40})), false},
      {"size not a multiple of 12", deflate_bytes(odd_size), true},
      {"larger than any log", deflate_bytes(huge), true},
      {"wrong magic", with([](auto& r) { stamp_magic(r, "ZRVsavedataV120 "); }), false},
      {"course out of range", with([](auto& r) { r[8].a = 9; }), false},
      {"negative course", with([](auto& r) { r[8].a = -1; }), false},
      {"job out of range", with([](auto& r) { r[11].a = 19; }), false},
      {"second job out of range", with([](auto& r) { r[10].a = 20; }), false},
      {"negative last floor", with([](auto& r) { r[9].a = -4; }), false},
      {"date before 1970", with([](auto& r) { r[13].a = -5; }), false},
      {"header record codes swapped", with([](auto& r) { std::swap(r[8], r[9]); }), false},
      {"no first seed", with([](auto& r) { r[53].code = REPLAY_DATA; }), true},
  };
  std::filesystem::create_directory("replay");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_bytes("replay/damaged.dat", c.bytes);
    replay_state = 0;
    EXPECT_EQ(replay_begin(REPLAY_PLAYING, "replay/damaged.dat"), -1);
    EXPECT_EQ(replay_log, nullptr);
    EXPECT_EQ(replay_state, 0);
    EXPECT_NE(std::string(replay_error()), "");
    ReplayHeader h;
    EXPECT_EQ(replay_read_header_path("replay/damaged.dat", &h) > 0, c.header_listed);
  }
  EXPECT_EQ(replay_begin(REPLAY_PLAYING, "replay/missing.dat"), -1);

  write_bytes("replay/good.dat", packed);
  EXPECT_EQ(replay_begin(REPLAY_PLAYING, "replay/good.dat"), 0);
}

// A file's log need not fill its last block (the game writes whole blocks, other writers need
// not): the load keeps whole blocks, what follows the last record reads as zeros as in a recorded
// log, and a save writes those zeros back. Each file is loaded right after one whose blocks are
// full of other bytes, so storage that is reused without being cleared shows.
TEST_F(ReplayFile, APartLastBlockReadsBackWithZerosAfterTheLastRecord) {
  const int32_t counts[] = {
      61,                                // the header and six commands
      REPLAY_BLOCK_RECORDS,              // exactly one block
      REPLAY_BLOCK_RECORDS + 5,          // a few records into the second block
      4 * REPLAY_BLOCK_RECORDS + 1,      // one record past the fourth: the doubled room shrinks
  };
  std::vector<ReplayRecord> records = sound_records();
  for (int32_t count : counts) {
    SCOPED_TRACE(count);
    for (int32_t i = static_cast<int32_t>(records.size()); i < count; ++i)
      records.push_back({150 + i % 3, i % 5, -(i % 7)});
    records.resize(static_cast<size_t>(count));
    const int32_t blocks = (count + REPLAY_BLOCK_RECORDS - 1) / REPLAY_BLOCK_RECORDS;
    const size_t whole = static_cast<size_t>(blocks) * REPLAY_BLOCK_BYTES;

    std::vector<uint8_t> filled = records_bytes(records);
    filled.resize(whole, 0xA5);
    write_bytes("filled.dat", deflate_bytes(filled));
    ASSERT_EQ(replay_begin(REPLAY_PLAYING, "filled.dat"), 0);
    replay_free();

    std::vector<uint8_t> expected = records_bytes(records);
    write_bytes("partial_block.dat", deflate_bytes(expected));
    ASSERT_EQ(replay_begin(REPLAY_PLAYING, "partial_block.dat"), 0);
    expected.resize(whole, 0);
    EXPECT_EQ(replay_blocks, blocks);
    EXPECT_EQ(replay_readable, count);
    EXPECT_TRUE(log_bytes() == expected);
    ASSERT_EQ(replay_save_path("saved.dat"), 0);
    EXPECT_TRUE(inflate_bytes(read_bytes("saved.dat")) == expected);

    int32_t code, a, b;
    for (int32_t i = REPLAY_HEADER_RECORDS; i < count; ++i) ASSERT_EQ(replay_next(&code, &a, &b), records[i].code) << i;
    EXPECT_EQ(replay_next(&code, &a, &b), REPLAY_END);
    replay_free();
  }
}

// Recording grows the log a block at a time; what follows the last record is zeros, even where
// the storage held a longer log before.
TEST_F(ReplayFile, RecordingLeavesZerosAfterTheLastRecord) {
  std::vector<uint8_t> filled = records_bytes(sound_records());
  filled.resize(2 * REPLAY_BLOCK_BYTES, 0xA5);
  write_bytes("filled.dat", deflate_bytes(filled));
  ASSERT_EQ(replay_begin(REPLAY_PLAYING, "filled.dat"), 0);
  replay_free();

  for (int commands : {10, 4096}) {  // within the first block; into the second
    SCOPED_TRACE(commands);
    record_run(commands);
    const std::vector<uint8_t> bytes = log_bytes();
    const size_t end = static_cast<size_t>(replay_count) * sizeof(ReplayRecord);
    ASSERT_LE(end, bytes.size());
    EXPECT_TRUE(std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(end), bytes.end(),
                            [](uint8_t b) { return b == 0; }));
    replay_free();
  }
}

// A long recording (a run of many floors, each snapshot a few blocks) keeps every record and
// the zeros after the last, and its storage is not copied for every block it grows by: 40 blocks
// and a few records are 41 blocks, reached through storage of 1, 2, 4, 8, 16, 32 and 64 blocks,
// so the log moves at most 7 times. Under AddressSanitizer every growth moves it, so there a log
// that grew one block at a time moves 41 times.
TEST_F(ReplayFile, LongRecordingKeepsItsRecordsAndMovesSeldom) {
  record_run(0);
  const int32_t header = replay_count;
  const int32_t commands = 40 * REPLAY_BLOCK_RECORDS;
  std::vector<const ReplayRecord*> places = {replay_log};
  for (int32_t i = 0; i < commands; ++i) {
    replay_put(REPLAY_DATA, i, -i);
    if (replay_log != places.back()) places.push_back(replay_log);
  }
  EXPECT_EQ(replay_blocks, 41);
  EXPECT_LE(places.size(), 8u);
  int32_t wrong = 0;
  for (int32_t i = 0; i < commands; ++i) {
    const ReplayRecord& r = replay_log[header + i];
    wrong += r.code != REPLAY_DATA || r.a != i || r.b != -i;
  }
  EXPECT_EQ(wrong, 0);
  const std::vector<uint8_t> bytes = log_bytes();
  ASSERT_EQ(bytes.size(), 41u * REPLAY_BLOCK_BYTES);
  EXPECT_TRUE(std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(replay_count) * 12, bytes.end(),
                          [](uint8_t b) { return b == 0; }));
  // Saved and loaded again, the file holds the 41 blocks.
  ASSERT_EQ(replay_save_file(5), 0);
  EXPECT_EQ(inflate_bytes(read_bytes("replay/zrv_rep05.dat")), bytes);
}

// Records that cannot stand where playback meets them end the playback at that record; the
// read position never passes the log's end.
TEST_F(ReplayFile, DamagedRecordsEndPlayback) {
  const struct {
    const char* what;
    ReplayRecord bad;
  } cases[] = {
      {"unknown code", {999, 0, 0}},
      // Between the attack codes (128..130) and the cancel codes (132..134): no device sends
      // 131, and a menu takes it for its own delayed decide.
      {"a command code no device sends", {131, 0, 0}},
      {"zero record", {0, 0, 0}},
      {"stray snapshot data", {REPLAY_SNAPSHOT_DATA, 1, 2}},
      {"snapshot larger than the log", {REPLAY_SNAPSHOT, 0x7FFFFFF8, 0}},
      {"snapshot size not a multiple of 8", {REPLAY_SNAPSHOT, 12, 0}},
      {"negative snapshot size", {REPLAY_SNAPSHOT, -8, 0}},
      {"course changed out of range", {REPLAY_COURSE, 40, 0}},
      {"job changed out of range", {REPLAY_JOB, -3, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ReplayRecord> r = sound_records();
    r.push_back({150, 1, 0});
    r.push_back(c.bad);
    r.push_back({150, -1, 0});
    write_bytes("bad.dat", deflate_bytes(records_bytes(r)));
    ASSERT_EQ(replay_begin(REPLAY_PLAYING, "bad.dat"), 0);
    for (int i = 0; i < 6; ++i) {  // the six recorded commands
      int32_t code, a, b;
      ASSERT_GE(replay_next(&code, &a, &b), 150);
    }
    int32_t code, a, b;
    EXPECT_EQ(replay_peek(), 150);
    EXPECT_EQ(replay_next(&code, &a, &b), 150);
    EXPECT_EQ(replay_peek(), REPLAY_END);
    const int32_t at = replay_count;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(replay_next(&code, &a, &b), REPLAY_END);
    EXPECT_EQ(replay_count, at);
    EXPECT_EQ(replay_ended, 1);
    EXPECT_NE(std::string(replay_error()), "");
    replay_free();
  }
}

TEST_F(ReplayFile, RecordedLogPlaysBackFromMemory) {
  record_run(10);
  const int32_t seed = replay_log[53].a;
  ASSERT_EQ(replay_play_recorded(), 0);
  EXPECT_EQ(replay_count, REPLAY_HEADER_RECORDS);
  const uint32_t draw = random_next();
  SeedRandom(seed);
  EXPECT_EQ(draw, random_next());
  int32_t code, a, b;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(replay_next(&code, &a, &b), 150 + i % 3);
  EXPECT_EQ(replay_next(&code, &a, &b), REPLAY_END);
  // Nothing is recorded during playback.
  replay_put(150, 0, 0);
  EXPECT_EQ(replay_readable, 65);
}
