// Shared set-up for kit tests: a started headless kit, pixel access, tiny images, and
// writers for the small BMP, TGA and WAV fixtures the loaders read.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/compositor.h"
#include "platform/headless.h"
#include "platform/kit.h"

inline uint32_t pixel_at(int x, int y) { return kit_frame_buffer()[y * SCREEN_WIDTH + x]; }

inline void fill_screen(uint32_t colour) {
  comp_reset_state();
  DrawRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, colour, 1);
}

// An image from 0x00RRGGBB pixels, row by row; pixels equal to key are its key colour.
inline int make_image(int w, int h, const std::vector<uint32_t>& pixels, uint32_t key = 0xFF00FF) {
  return comp_image_create(w, h, pixels.data(), w, key);
}

// The headless backend, reset, with drawing off: for tests of rules and timing that never look
// at pixels. The kit itself is started by the test.
inline void select_headless_without_drawing() {
  kit_select_backend(KitBackend::Headless);
  HeadlessConfig config;
  config.draw = false;
  headless_configure(config);
  headless_reset();
}

class KitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit_select_backend(KitBackend::Headless);
    headless_configure(HeadlessConfig{});
    headless_reset();
    kit_set_font_file("");
    ASSERT_EQ(KitStartup(), 0);
    comp_reset_state();
    comp_clear();
  }
  void TearDown() override { KitShutdown(); }
};

// A fresh directory for files a test writes.
inline std::string make_temp_dir() {
  char pattern[] = "/tmp/zorva-kit-test-XXXXXX";
  const char* dir = mkdtemp(pattern);
  return dir != nullptr ? dir : "/tmp";
}

inline void put_u16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void put_u32(std::vector<uint8_t>& out, uint32_t v) {
  put_u16(out, v & 0xFFFF);
  put_u16(out, v >> 16);
}

inline bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// 24-bit bottom-up BMP.
inline bool write_bmp(const std::string& path, int w, int h, const std::vector<uint32_t>& pixels) {
  int row = (w * 3 + 3) / 4 * 4;
  std::vector<uint8_t> out = {'B', 'M'};
  put_u32(out, static_cast<uint32_t>(54 + row * h));
  put_u32(out, 0);
  put_u32(out, 54);
  put_u32(out, 40);
  put_u32(out, static_cast<uint32_t>(w));
  put_u32(out, static_cast<uint32_t>(h));
  put_u16(out, 1);
  put_u16(out, 24);
  for (int i = 0; i < 6; ++i) put_u32(out, 0);
  for (int y = h - 1; y >= 0; --y) {
    size_t start = out.size();
    for (int x = 0; x < w; ++x) {
      uint32_t c = pixels[static_cast<size_t>(y * w + x)];
      out.push_back(static_cast<uint8_t>(c));
      out.push_back(static_cast<uint8_t>(c >> 8));
      out.push_back(static_cast<uint8_t>(c >> 16));
    }
    while (out.size() - start < static_cast<size_t>(row)) out.push_back(0);
  }
  return write_file(path, out);
}

// Uncompressed 24-bit top-down TGA.
inline bool write_tga(const std::string& path, int w, int h, const std::vector<uint32_t>& pixels) {
  std::vector<uint8_t> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  put_u16(out, static_cast<uint32_t>(w));
  put_u16(out, static_cast<uint32_t>(h));
  out.push_back(24);
  out.push_back(0x20);
  for (uint32_t c : pixels) {
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(static_cast<uint8_t>(c >> 8));
    out.push_back(static_cast<uint8_t>(c >> 16));
  }
  return write_file(path, out);
}

// A short silent 8-bit mono WAV.
inline bool write_wav(const std::string& path) {
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  put_u32(out, 36 + 100);
  for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<uint8_t>(c));
  put_u32(out, 16);
  put_u16(out, 1);
  put_u16(out, 1);
  put_u32(out, 8000);
  put_u32(out, 8000);
  put_u16(out, 1);
  put_u16(out, 8);
  for (char c : std::string("data")) out.push_back(static_cast<uint8_t>(c));
  put_u32(out, 100);
  out.insert(out.end(), 100, 128);
  return write_file(path, out);
}
