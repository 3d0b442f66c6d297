// picture_ids: the names of single cells are the pictures the game draws there, and the
// diagnostic finds the file and cell of an id, or none for an id no file fills.
#include "data/picture_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PictureIds, NamedCellsAreTheGamesPictures) {
  struct Case {
    int id;
    int index;         // the id the game draws, from its picture tables
    const char* file;  // nullptr: no file fills it
    int cell;
  };
  const Case cases[] = {
      // Status bar: 1845 + 1 and + 2 are the HP and MP bars, 1849 the fullness bar after the
      // empty one at 1848, 1994 the LED, the last of the nine cells of particle2.bmp (1986).
      {IMAGE_HP_BAR, 1846, "cg/status1.bmp", 1},
      {IMAGE_MP_BAR, 1847, "cg/status1.bmp", 2},
      {IMAGE_FULLNESS_BAR, 1849, "cg/status5.bmp", 1},
      {IMAGE_LED, 1994, "cg/particle2.bmp", 8},
      // num.tga from 1864: damage digits 1874 + d, the miss word 1884..1887, plain digits
      // 1888 + d, the experience label 1936, gold 1944, the signs 1946 and 1947.
      {IMAGE_DAMAGE_DIGITS, 1874, "cg/num.tga", 10},
      {IMAGE_MISS_WORD, 1884, "cg/num.tga", 20},
      {IMAGE_DIGITS, 1888, "cg/num.tga", 24},
      {IMAGE_EXP_LABEL, 1936, "cg/num.tga", 72},
      {IMAGE_GOLD_LABEL, 1944, "cg/num.tga", 80},
      {IMAGE_MINUS_SIGN, 1947, "cg/num.tga", 83},
      // Minimap from 40: the whole floor's chips from 44, the player's dot 52, the last guide 56.
      {IMAGE_WHOLE_FLOOR_CHIPS, 44, "cg/bigmapchip.bmp", 4},
      {IMAGE_DOT_PLAYER, 52, "cg/bigmapchip.bmp", 12},
      {IMAGE_GUIDE_UP_DOWN, 56, "cg/bigmapchip.bmp", 16},
      // Grade marks from 2343: the star 2353, the unique badge 2355..2358, the boss part's
      // 2359..2362; the copy of a unique shows status icon 30.
      {IMAGE_GRADE_STAR, 2353, "cg/enemy_level.bmp", 10},
      {IMAGE_UNIQUE_BADGE, 2355, "cg/enemy_level.bmp", 12},
      {IMAGE_BOSS_PART_BADGE, 2359, "cg/enemy_level.bmp", 16},
      {IMAGE_UNIQUE_COPY_ICON, 30, "cg/status4.bmp", 30},
      // An arrow flying towards keypad direction 9: 1811 + 9, item.bmp (1802) cell 18.
      {IMAGE_FLYING_ARROW + 9, 1820, "cg/item.bmp", 18},
      // The title's lights: the second cell of light.bmp; the second-job hint: mes_text.bmp's.
      {IMAGE_LIGHT, 1997, "cg/light.bmp", 1},
      {IMAGE_SECOND_JOB_HINT, 2459, "cg/mes_text.bmp", 1},
      // The middle fire hit and the dark one: 16 frames into seffect1 (2153) and seffect2 (2201).
      {IMAGE_FIRE_HIT_2, 2169, "cg/seffect1.bmp", 16},
      {IMAGE_DARK_FIRE_HIT_2, 2217, "cg/seffect2.bmp", 16},
      // The progress screen's picture stands alone at 2446.
      {IMAGE_LOADING, 2446, "cg/loading.bmp", 0},
      // The ice head's 1834, right after the 32 item pictures, and one past the last id.
      {IMAGE_ICE_HEAD, 1834, nullptr, 0},
      {IMAGE_COUNT, 2493, nullptr, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.id, c.index);
    const int line = picture_file_of(c.id);
    if (c.file == nullptr) {
      EXPECT_EQ(line, -1) << c.index;
      continue;
    }
    ASSERT_GE(line, 0) << c.index;
    EXPECT_EQ(std::string(picture_files[line].file), c.file) << c.index;
    EXPECT_EQ(c.id - picture_files[line].first, c.cell) << c.index;
  }
}

}  // namespace
