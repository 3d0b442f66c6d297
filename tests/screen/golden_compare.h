// Whole-frame comparison with the reference pictures in tests/screen/golden/ (see the README
// there): a differing frame is left as <name>.actual.png in the temporary directory, and
// ZORVA_REGENERATE_GOLDEN=1 writes the references instead of comparing.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/compositor.h"
#include "platform/headless.h"
#include "platform/kit.h"

inline std::string golden_path(const std::string& name) {
  return std::string(ZORVA_SOURCE_DIR) + "/tests/screen/golden/" + name + ".png";
}

inline std::vector<uint32_t> frame_copy() {
  return std::vector<uint32_t>(kit_frame_buffer(), kit_frame_buffer() + 640 * 480);
}

// Compares the frame with the reference picture (or writes it when asked to).
inline void expect_matches_golden(const std::string& name) {
  const std::string path = golden_path(name);
  if (std::getenv("ZORVA_REGENERATE_GOLDEN") != nullptr) {
    ASSERT_EQ(kit_save_screenshot(path.c_str()), 0);
    return;
  }
  std::vector<uint32_t> drawn = frame_copy();
  const std::string actual = (std::filesystem::temp_directory_path() / (name + ".actual.png")).string();
  int reference = LoadImageFile(path.c_str());
  ASSERT_GT(reference, 0) << "missing " << path;
  comp_reset_state();
  comp_clear();
  DrawImage(0, 0, reference, 0);
  std::vector<uint32_t> expected = frame_copy();
  DeleteImage(reference, 0);
  int differing = 0;
  for (size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != expected[i];
  if (differing != 0) {
    std::memcpy(comp_frame(), drawn.data(), drawn.size() * sizeof(uint32_t));
    kit_save_screenshot(actual.c_str());
  }
  EXPECT_EQ(differing, 0) << name << ": the frame differs from " << path << "; it is in " << actual;
}
