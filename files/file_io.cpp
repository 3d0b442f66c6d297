#include "files/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "platform/kit.h"

long file_read_prefix(const char* path, uint8_t* bytes, size_t capacity) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return -1;
  size_t count = std::fread(bytes, 1, capacity, file);
  std::fclose(file);
  return static_cast<long>(count);
}

int file_replace(const char* path, const uint8_t* bytes, size_t size) {
  std::string temporary = std::string(path) + ".tmp";
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    kit_log("cannot create %s: %s", temporary.c_str(), std::strerror(errno));
    return -1;
  }
  // Keep the reason of the first step that fails.
  int error = 0;
  errno = 0;
  if (std::fwrite(bytes, 1, size, file) != size || std::fflush(file) != 0) error = errno ? errno : EIO;
  if (!error && fsync(fileno(file)) != 0) error = errno;
  if (std::fclose(file) != 0 && !error) error = errno ? errno : EIO;
  if (error) {
    kit_log("cannot write %s: %s", temporary.c_str(), std::strerror(error));
    std::remove(temporary.c_str());
    return -1;
  }
  if (std::rename(temporary.c_str(), path) != 0) {
    kit_log("cannot replace %s: %s", path, std::strerror(errno));
    std::remove(temporary.c_str());
    return -1;
  }
  return 0;
}
