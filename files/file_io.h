// Whole-file reading and crash-safe replacing of small binary files in the working folder.
#pragma once

#include <cstddef>
#include <cstdint>

// file_read_prefix's answers when nothing could be read.
enum { FILE_MISSING = -1, FILE_UNREADABLE = -2 };

// Reads at most capacity bytes of the file at path into bytes: the count read, FILE_MISSING
// when there is no such file, or FILE_UNREADABLE when it is there but cannot be read (no
// permission, a folder, a read error).
long file_read_prefix(const char* path, uint8_t* bytes, size_t capacity);
// Writes size bytes to "<path>.tmp", flushes them to disk and renames the result over path.
// When the folder refuses the new file, an existing writable file is written in place instead.
// A file whose write permissions were all taken away is kept as it is. On any failure the old
// file is untouched (except by an in-place write that failed part-way), no temporary file is
// left, the failure is logged and -1 is returned; 0 on success.
int file_replace(const char* path, const uint8_t* bytes, size_t size);
// Removes "<path>.tmp", the temporary file a writer killed before its rename left behind.
void file_remove_temporary(const char* path);
