// The title and the course list compared pixel for pixel with their reference pictures in
// tests/screen/golden/ (drawn from the generated art; see the README there).
#include <gtest/gtest.h>

#include <filesystem>

#include "core/random.h"
#include "core/task.h"
#include "core/task_types.h"
#include "dungeon/menu_input.h"
#include "files/settings.h"
#include "platform/compositor.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "scenes/title.h"
#include "scenes/title_fixture.h"
#include "screen/golden_compare.h"
#include "screen/screen_particles.h"
#include "screen/startup.h"

namespace {

class TitleScreens : public TitleFixture {
 protected:
  void draw_frames(int n) { frames(n); }
  TitleState* state() { return title_state(); }
};

TEST_F(TitleScreens, TitleMenu) {
  draw_frames(1);
  expect_matches_golden("title");
}

// The plates have slid in, the first course shows its banner and picture, lights fall.
TEST_F(TitleScreens, CourseList) {
  task_send(state()->select_input, title_, MENU_DECIDE, nullptr, 0);
  draw_frames(90);
  expect_matches_golden("course_list");
}

}  // namespace
