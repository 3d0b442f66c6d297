// Whole-file reading and crash-safe replacing of small binary files in the working folder.
#pragma once

#include <cstddef>
#include <cstdint>

// file_read_prefix's answers when nothing could be read.
enum { FILE_MISSING = -1, FILE_UNREADABLE = -2 };

// Reads at most capacity bytes of the file at path into bytes: the count read, FILE_MISSING
// when there is no such file, or FILE_UNREADABLE when it is there but cannot be read (no
// permission, a read error, or not a regular file: a folder, a FIFO, a device). Never waits.
long file_read_prefix(const char* path, uint8_t* bytes, size_t capacity);
// Writes size bytes to a fresh "<path>.tmp", flushes them to disk and renames the result over
// path, so that a kill at any instant leaves the whole old file or the whole new one. A folder
// that takes no new file, and a file whose write permissions were all taken away, keep the old
// file as it is. On any failure the old file is untouched, no temporary file is left, the
// failure is logged and -1 is returned; 0 on success.
int file_replace(const char* path, const uint8_t* bytes, size_t size);
// Removes "<path>.tmp", the temporary file a writer killed before its rename left behind.
void file_remove_temporary(const char* path);
