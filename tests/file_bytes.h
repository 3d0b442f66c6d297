// Whole files as bytes, and little-endian fields read out of them, for the tests that check
// what the game, its tools and the settings editor write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// The file's bytes; empty when it cannot be read.
inline std::vector<uint8_t> read_bytes(const std::filesystem::path& name) {
  std::ifstream in(name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Writes the file anew with exactly these bytes.
inline void write_bytes(const std::filesystem::path& name, const std::vector<uint8_t>& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The unsigned little-endian value of the `width` bytes (1 to 4) at `offset`.
inline uint32_t le_value(const std::vector<uint8_t>& bytes, size_t offset, int width) {
  uint32_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | bytes[offset + static_cast<size_t>(i)];
  return v;
}
inline uint32_t le32(const std::vector<uint8_t>& bytes, size_t offset) { return le_value(bytes, offset, 4); }
