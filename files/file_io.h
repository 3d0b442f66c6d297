// Whole-file reading and crash-safe replacing of small binary files in the working folder.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads at most capacity bytes of the file at path into bytes; the count read, or -1 when the
// file cannot be opened.
long file_read_prefix(const char* path, uint8_t* bytes, size_t capacity);
// Writes size bytes to "<path>.tmp", flushes them to disk and renames the result over path.
// On any failure the old file is untouched, the temporary file is removed, the failure is
// logged and -1 is returned; 0 on success.
int file_replace(const char* path, const uint8_t* bytes, size_t size);
