// A headless kit started in the game folder with every generated picture loaded by the
// game's own start-up, for the tests of the generated assets.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/headless.h"
#include "platform/kit.h"
#include "screen/startup.h"

class GameFolderKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(ZORVA_GAME_DIR);
    kit_select_backend(KitBackend::Headless);
    headless_configure(HeadlessConfig{});
    headless_reset();
    kit_set_font_file("");
    ASSERT_EQ(KitStartup(), 0);
    load_base();
    load_graphics();
  }
  void TearDown() override {
    KitShutdown();
    std::filesystem::current_path(previous_);
  }

 private:
  std::filesystem::path previous_;
};
