#include "files/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/kit.h"

long file_read_prefix(const char* path, uint8_t* bytes, size_t capacity) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return errno == ENOENT || errno == ENOTDIR ? long{FILE_MISSING} : long{FILE_UNREADABLE};
  size_t count = std::fread(bytes, 1, capacity, file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return failed ? long{FILE_UNREADABLE} : static_cast<long>(count);
}

namespace {

// Writes the whole buffer to an open descriptor and flushes it to disk: 0 or an errno value.
int write_all(int fd, const uint8_t* bytes, size_t size) {
  for (size_t done = 0; done < size;) {
    const ssize_t n = write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    done += static_cast<size_t>(n);
  }
  return fsync(fd) != 0 ? errno : 0;
}

// The folder refuses new files: the old file, when there is one, takes the bytes in place.
int replace_in_place(const char* path, const uint8_t* bytes, size_t size) {
  const int fd = open(path, O_WRONLY);
  if (fd < 0) {
    kit_log("cannot write %s: %s", path, std::strerror(errno));
    return -1;
  }
  int error = write_all(fd, bytes, size);
  if (!error && ftruncate(fd, static_cast<off_t>(size)) != 0) error = errno;
  if (close(fd) != 0 && !error) error = errno;
  if (error) {
    kit_log("cannot write %s in place: %s", path, std::strerror(error));
    return -1;
  }
  return 0;
}

}  // namespace

int file_replace(const char* path, const uint8_t* bytes, size_t size) {
  struct stat status = {};
  const bool exists = stat(path, &status) == 0;
  if (exists && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    kit_log("%s is read-only: kept as it is", path);
    return -1;
  }
  std::string temporary = std::string(path) + ".tmp";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) {
    const int reason = errno;
    if (exists && (reason == EACCES || reason == EPERM)) return replace_in_place(path, bytes, size);
    kit_log("cannot create %s: %s", temporary.c_str(), std::strerror(reason));
    return -1;
  }
  int error = write_all(fd, bytes, size);
  if (close(fd) != 0 && !error) error = errno;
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

void file_remove_temporary(const char* path) { std::remove((std::string(path) + ".tmp").c_str()); }
