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
  FILE* file = kit_fopen_regular(path);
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

}  // namespace

// The new bytes go to a file of their own beside the old one and take its name in one rename,
// so that a writer killed at any instant leaves either the whole old file or the whole new one.
// A folder that takes no new file leaves no such way: writing over the old file in place would
// leave, when killed part-way, the new bytes and the old file's tail, so the write is refused
// there and the old file kept, as any failed save is.
int file_replace(const char* path, const uint8_t* bytes, size_t size) {
  struct stat status = {};
  if (stat(path, &status) == 0 && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    kit_log("%s is read-only: kept as it is", path);
    return -1;
  }
  const std::string temporary = std::string(path) + ".tmp";
  // A temporary file a killed writer left is made anew; whatever else stands under that name
  // (a FIFO, a folder, a link) is not written through, nor waited on.
  if (unlink(temporary.c_str()) != 0 && errno != ENOENT && errno != EACCES && errno != EPERM && errno != EROFS) {
    kit_log("cannot remove %s: %s", temporary.c_str(), std::strerror(errno));
    return -1;
  }
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int reason = errno;
    if (reason == EACCES || reason == EPERM || reason == EROFS)
      kit_log("cannot write %s: its folder takes no new file to replace it whole with (%s); kept as it is", path,
              std::strerror(reason));
    else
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
