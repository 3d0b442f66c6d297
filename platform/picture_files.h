// BMP and TGA files: the size a header declares (and a PNG's, for loads that take the file's own
// size), and the plain kinds read straight into an image's pixels, without SDL2_image and, but
// for run-length files, a band of rows at a time:
// BMP uncompressed at 8 bits with a palette, 24 or 32 bits, stored either way up; TGA true
// colour at 24 or 32 bits, uncompressed or run-length, either way up. These give exactly the
// colours SDL2_image gives for the same file. Every other file, and a plain one cut short or with
// a pixel its palette lacks, is left to SDL2_image, which decodes or refuses it as it always has.
// Only the file handed in is read, with reads that leave its position alone, and no state is
// kept: any thread may call these.
#pragma once

#include <cstdint>

#include "platform/compositor.h"

enum PictureHeader { PICTURE_OTHER, PICTURE_BAD, PICTURE_SIZED };

// The size the BMP or TGA header of the open file declares (a BMP's oldest header, of 12 bytes,
// holds it in 16-bit fields, the others in 32-bit ones). PICTURE_OTHER for files of other kinds,
// PICTURE_BAD for a BMP or TGA whose header is cut short or declares no usable size (none, or
// more than 64 M pixels).
PictureHeader picture_header_size(int fd, const char* path, int* w, int* h);

// The same for a PNG, from its IHDR chunk: PICTURE_OTHER for a file SDL2_image would not take for
// a PNG, PICTURE_BAD for one whose signature or IHDR chunk is damaged or cut short, or which
// declares no usable size.
PictureHeader picture_png_size(int fd, const char* path, int* w, int* h);

// The pixels of the open file, which declares w x h, with key_rgb marked as key pixels; null
// when the file is not one read here (the caller then hands it to SDL2_image). The file's kind
// comes from its extension and first bytes the way SDL2_image tells them apart.
CompPixelsRef picture_read_plain(int fd, const char* path, int w, int h, uint32_t key_rgb);
