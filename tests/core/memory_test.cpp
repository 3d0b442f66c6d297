// The checked allocations: what they hand back, and the end through the kit's exit when memory
// runs out, so no caller ever holds a null block.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/memory.h"
#include "platform/headless.h"

namespace {

TEST(Memory, BlocksAreUsableZeroedAndKeepTheirBytesWhenResized) {
  auto* zeroed = static_cast<unsigned char*>(mem_alloc_zeroed(3, 40));
  for (int i = 0; i < 120; ++i) ASSERT_EQ(zeroed[i], 0) << i;
  std::memset(zeroed, 0x5A, 120);
  zeroed = static_cast<unsigned char*>(mem_resize(zeroed, 4000));
  for (int i = 0; i < 120; ++i) ASSERT_EQ(zeroed[i], 0x5A) << i;
  std::free(zeroed);
  // A size of 0 still gives a block of its own.
  void* empty = mem_alloc(0);
  EXPECT_NE(empty, nullptr);
  std::free(empty);
  void* empty_zeroed = mem_alloc_zeroed(0, 8);
  EXPECT_NE(empty_zeroed, nullptr);
  std::free(empty_zeroed);
}

TEST(Memory, RunningOutEndsTheProgramThroughTheKit) {
  int code = -1;
  kit_set_exit_hook([&](int c) {
    code = c;
    throw c;
  });
  volatile size_t huge = SIZE_MAX / 2;  // no allocator has this much
  EXPECT_THROW(mem_alloc(huge), int);
  EXPECT_EQ(code, 1);
  code = -1;
  EXPECT_THROW(mem_alloc_zeroed(huge, 4), int);
  EXPECT_EQ(code, 1);
  code = -1;
  void* block = mem_alloc(16);
  EXPECT_THROW(mem_resize(block, huge), int);  // a failed realloc leaves the block as it was
  EXPECT_EQ(code, 1);
  std::free(block);
  kit_set_exit_hook(nullptr);
}

}  // namespace
