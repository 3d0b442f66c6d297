// The asset generator as the build runs it: the same bytes on every run, nothing rewritten
// when nothing changed, and the mid-game save's binding byte in cg/thunder.bmp kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../scratch_dir.h"

#ifdef ZORVA_ASSETGEN
namespace {

namespace fs = std::filesystem;

int run_generator(const fs::path& folder) {
  std::string command = std::string("\"") + ZORVA_ASSETGEN + "\" \"" + folder.string() + "\" > /dev/null";
  return std::system(command.c_str());
}

TEST(AssetgenTest, RunsAreByteIdenticalAndLeaveUnchangedFilesAlone) {
  ScratchDir scratch;
  ASSERT_EQ(run_generator(scratch.path() / "a"), 0);
  ASSERT_EQ(run_generator(scratch.path() / "b"), 0);
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(scratch.path() / "a")) {
    if (!entry.is_regular_file()) continue;
    ++files;
    fs::path twin = scratch.path() / "b" / fs::relative(entry.path(), scratch.path() / "a");
    EXPECT_EQ(read_bytes(entry.path()), read_bytes(twin)) << entry.path();
  }
  EXPECT_EQ(files, 87 + 33 + 13);

  // The save rewrites the last byte of thunder.bmp; a later run keeps it and rewrites nothing.
  fs::path thunder = scratch.path() / "a" / "cg" / "thunder.bmp";
  std::vector<uint8_t> bolt = read_bytes(thunder);
  ASSERT_FALSE(bolt.empty());
  bolt.back() = uint8_t(bolt.back() ^ 0x5A);
  write_bytes(thunder, bolt);
  fs::path enemy = scratch.path() / "a" / "cg" / "enemy.bmp";
  auto before = fs::last_write_time(enemy);
  fs::last_write_time(enemy, before - std::chrono::hours(1));
  before = fs::last_write_time(enemy);
  ASSERT_EQ(run_generator(scratch.path() / "a"), 0);
  EXPECT_EQ(fs::last_write_time(enemy), before);
  EXPECT_EQ(read_bytes(thunder), bolt);
}

}  // namespace
#endif
