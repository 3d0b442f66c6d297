// Narrow literals must be Shift-JIS bytes: the game counts text in bytes and columns.
#include <gtest/gtest.h>

#include <cstring>

TEST(ShiftJisLiteral, FullWidthCharactersAreTwoBytes) {
  const char* text = "途中";
  ASSERT_EQ(std::strlen(text), 4u);
  const unsigned char expected[] = {0x93, 0x72, 0x92, 0x86};
  EXPECT_EQ(std::memcmp(text, expected, 4), 0);
}

TEST(ShiftJisLiteral, FullWidthDigitZeroAndMixedText) {
  const char* zero = "０";
  EXPECT_EQ(static_cast<unsigned char>(zero[0]), 0x82);
  EXPECT_EQ(static_cast<unsigned char>(zero[1]), 0x4F);
  EXPECT_EQ(std::strlen("ZODOD　途中セーブデータ　１２０"), 5u + 2 * 13);
}
