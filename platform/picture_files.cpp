// BMP and TGA headers, and the plain kinds of either decoded straight into an image's pixels.
#include "platform/picture_files.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

uint32_t le(const uint8_t* b, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[i];
  return v;
}

// A PNG's numbers are stored the other way round.
uint32_t be32(const uint8_t* b) {
  return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
}

// SDL2_image takes a file whose name ends in .tga (in any case) as a TGA whatever it holds, and
// any other by its first bytes; the header check and the reader tell the kinds apart the same way.
bool named_tga(const char* path) {
  const char* extension = std::strrchr(path, '.');
  return extension != nullptr && strcasecmp(extension + 1, "tga") == 0;
}

// The largest picture the kit decodes when the caller names no size: 64 M pixels.
constexpr int64_t MAX_PIXELS = int64_t{1} << 26;

// A declared size the kit takes: something, and no more than MAX_PIXELS.
PictureHeader usable_size(int w, int h) {
  return w > 0 && h > 0 && int64_t{w} * h <= MAX_PIXELS ? PICTURE_SIZED : PICTURE_BAD;
}

// Up to n bytes at offset at; how many were read (fewer at the end of the file or on an error).
size_t read_at(int fd, uint8_t* to, size_t n, uint64_t at) {
  size_t got = 0;
  while (got < n) {
    const ssize_t r = pread(fd, to + got, n - got, static_cast<off_t>(at + got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  return got;
}

// Rows stored uncompressed, stride bytes apart from offset on, the bottom row first unless
// top_down. Asked for from the top down, they are read in bands of some 256 KB, so that a large
// sheet costs few reads and no copy of the whole file.
class StoredRows {
 public:
  StoredRows(int fd, uint64_t offset, size_t stride, int h, bool top_down)
      : fd_(fd), offset_(offset), stride_(stride), h_(h), top_down_(top_down),
        band_rows_(static_cast<int>(std::max<size_t>(1, BAND_BYTES / stride))),
        band_(static_cast<size_t>(std::min(band_rows_, h)) * stride) {}

  // The bytes of row y (0 is the top); null once a read has come short.
  const uint8_t* row(int y) {
    if (y >= end_) {
      first_ = y;
      end_ = std::min(h_, y + band_rows_);
      const size_t bytes = static_cast<size_t>(end_ - first_) * stride_;
      const int stored = top_down_ ? first_ : h_ - end_;  // the band's first row in the file
      if (read_at(fd_, band_.data(), bytes, offset_ + static_cast<uint64_t>(stored) * stride_) != bytes)
        whole_ = false;
    }
    if (!whole_) return nullptr;
    const int index = top_down_ ? y - first_ : end_ - 1 - y;
    return band_.data() + static_cast<size_t>(index) * stride_;
  }

 private:
  static constexpr size_t BAND_BYTES = 256 * 1024;
  int fd_;
  uint64_t offset_;
  size_t stride_;
  int h_;
  bool top_down_;
  int band_rows_;
  std::vector<uint8_t> band_;
  int first_ = 0, end_ = 0;
  bool whole_ = true;
};

// Bytes read one after another from offset on, through a buffer.
class ByteStream {
 public:
  ByteStream(int fd, uint64_t offset) : fd_(fd), next_(offset), buffer_(64 * 1024) {}

  // The next n bytes; false when the file ends first.
  bool take(uint8_t* to, size_t n) {
    while (n > 0) {
      if (at_ == end_) {
        at_ = 0;
        end_ = read_at(fd_, buffer_.data(), buffer_.size(), next_);
        next_ += end_;
        if (end_ == 0) return false;
      }
      const size_t part = std::min(n, end_ - at_);
      std::memcpy(to, buffer_.data() + at_, part);
      to += part;
      at_ += part;
      n -= part;
    }
    return true;
  }

 private:
  int fd_;
  uint64_t next_;
  std::vector<uint8_t> buffer_;
  size_t at_ = 0, end_ = 0;
};

// Blue, green and red bytes (and one more, unused, at 32 bits) to 0x00RRGGBB.
void colours_from_bgr(const uint8_t* bytes, int step, int w, uint32_t* row) {
  for (int x = 0; x < w; ++x, bytes += step)
    row[x] = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16;
}

// The numbered pixels a row filler gives, or null when it failed on some row.
CompPixelsRef pixels_unless_failed(int w, int h, uint32_t key_rgb,
                                   const std::function<bool(int y, uint32_t* row)>& fill) {
  bool whole = true;
  CompPixelsRef pixels = comp_pixels_from_rows(w, h, key_rgb, [&](int y, uint32_t* row) {
    if (whole && !fill(y, row)) whole = false;
    if (!whole) std::fill(row, row + w, 0u);
  });
  return whole ? pixels : nullptr;
}

CompPixelsRef read_bmp(int fd, uint64_t file_size, int w, int h, uint32_t key_rgb) {
  uint8_t b[54];
  if (read_at(fd, b, sizeof b, 0) != sizeof b) return nullptr;
  // An AVIF mark where a BMP has the upper half of its size would make SDL2_image take it for one.
  if (std::memcmp(b + 4, "ftyp", 4) == 0) return nullptr;
  const uint32_t offset = le(b + 10, 4), info_size = le(b + 14, 4);
  const int32_t width = static_cast<int32_t>(le(b + 18, 4)), height = static_cast<int32_t>(le(b + 22, 4));
  const uint32_t bits = le(b + 28, 2), compression = le(b + 30, 4), colours_used = le(b + 46, 4);
  if (info_size != 40 && info_size != 108 && info_size != 124) return nullptr;
  if (compression != 0 || (bits != 8 && bits != 24 && bits != 32)) return nullptr;
  if (width != w || (height != h && height != -h)) return nullptr;
  const size_t stride = (static_cast<size_t>(w) * bits / 8 + 3) / 4 * 4;
  if (offset + uint64_t{stride} * static_cast<uint64_t>(h) > file_size) return nullptr;
  StoredRows rows(fd, offset, stride, h, height < 0);
  if (bits != 8) {
    const int step = static_cast<int>(bits / 8);
    return pixels_unless_failed(w, h, key_rgb, [&](int y, uint32_t* row) {
      const uint8_t* bytes = rows.row(y);
      if (bytes == nullptr) return false;
      colours_from_bgr(bytes, step, w, row);
      return true;
    });
  }
  // The palette follows the header, four bytes a colour (blue, green, red, unused); a pixel
  // beyond the colours it lists makes the file one for SDL2_image to refuse.
  const uint32_t colours = colours_used == 0 ? 256 : colours_used;
  if (colours > 256) return nullptr;
  uint8_t entries[256 * 4];
  if (read_at(fd, entries, colours * 4, 14 + uint64_t{info_size}) != colours * 4) return nullptr;
  uint32_t palette[256];
  colours_from_bgr(entries, 4, static_cast<int>(colours), palette);
  return pixels_unless_failed(w, h, key_rgb, [&](int y, uint32_t* row) {
    const uint8_t* bytes = rows.row(y);
    if (bytes == nullptr) return false;
    for (int x = 0; x < w; ++x) {
      if (bytes[x] >= colours) return false;
      row[x] = palette[bytes[x]];
    }
    return true;
  });
}

CompPixelsRef read_tga(int fd, uint64_t file_size, int w, int h, uint32_t key_rgb) {
  uint8_t b[18];
  if (read_at(fd, b, sizeof b, 0) != sizeof b) return nullptr;
  const int id_length = b[0], colour_map = b[1], type = b[2], bits = b[16], flags = b[17];
  // True colour without a colour map, stored uncompressed (2) or run-length (10); rows from the
  // left, not interleaved.
  if (colour_map != 0 || (type != 2 && type != 10) || (bits != 24 && bits != 32) || (flags & 0xD0) != 0)
    return nullptr;
  if (static_cast<int>(le(b + 12, 2)) != w || static_cast<int>(le(b + 14, 2)) != h) return nullptr;
  const int step = bits / 8;
  const uint64_t offset = 18 + static_cast<uint64_t>(id_length);
  const bool top_down = (flags & 0x20) != 0;
  if (type == 2) {
    const size_t stride = static_cast<size_t>(w) * static_cast<size_t>(step);
    if (offset + uint64_t{stride} * static_cast<uint64_t>(h) > file_size) return nullptr;
    StoredRows rows(fd, offset, stride, h, top_down);
    return pixels_unless_failed(w, h, key_rgb, [&](int y, uint32_t* row) {
      const uint8_t* bytes = rows.row(y);
      if (bytes == nullptr) return false;
      colours_from_bgr(bytes, step, w, row);
      return true;
    });
  }
  // Run-length packets (a count byte, then that many pixels, or one pixel repeated) run on
  // across row ends. Rows come in stored order, so a bottom-up file is decoded whole first.
  ByteStream stream(fd, offset);
  const size_t width = static_cast<size_t>(w), bytes_per_pixel = static_cast<size_t>(step);
  const size_t row_bytes = width * bytes_per_pixel;
  std::vector<uint8_t> bytes(row_bytes * static_cast<size_t>(h));
  size_t literal = 0, repeat = 0;
  uint8_t pixel[4] = {};
  for (int r = 0; r < h; ++r) {
    uint8_t* out = bytes.data() + static_cast<size_t>(top_down ? r : h - 1 - r) * row_bytes;
    size_t x = 0;
    while (x < width) {
      if (literal > 0) {
        const size_t n = std::min(literal, width - x);
        if (!stream.take(out + x * bytes_per_pixel, n * bytes_per_pixel)) return nullptr;
        literal -= n;
        x += n;
      } else if (repeat > 0) {
        const size_t n = std::min(repeat, width - x);
        for (size_t i = 0; i < n; ++i, ++x) std::memcpy(out + x * bytes_per_pixel, pixel, bytes_per_pixel);
        repeat -= n;
      } else {
        uint8_t count = 0;
        if (!stream.take(&count, 1)) return nullptr;
        if (count & 0x80) {
          if (!stream.take(pixel, bytes_per_pixel)) return nullptr;
          repeat = (count & 0x7Fu) + 1u;
        } else {
          literal = count + 1u;
        }
      }
    }
  }
  return pixels_unless_failed(w, h, key_rgb, [&](int y, uint32_t* row) {
    colours_from_bgr(bytes.data() + static_cast<size_t>(y) * row_bytes, step, w, row);
    return true;
  });
}

}  // namespace

PictureHeader picture_header_size(int fd, const char* path, int* w, int* h) {
  uint8_t b[26] = {};
  const size_t got = read_at(fd, b, sizeof b, 0);
  if (named_tga(path)) {
    if (got < 18) return PICTURE_BAD;
    *w = static_cast<int>(le(b + 12, 2));
    *h = static_cast<int>(le(b + 14, 2));
  } else if (got >= 2 && b[0] == 'B' && b[1] == 'M') {
    if (got < 26) return PICTURE_BAD;
    if (le(b + 14, 4) == 12) {
      // The oldest header, of 12 bytes, holds width and height as unsigned 16-bit values.
      *w = static_cast<int>(le(b + 18, 2));
      *h = static_cast<int>(le(b + 20, 2));
    } else {
      *w = static_cast<int32_t>(le(b + 18, 4));
      int32_t height = static_cast<int32_t>(le(b + 22, 4));
      *h = height < 0 ? -height : height;  // negative: stored top-down
    }
  } else {
    return PICTURE_OTHER;
  }
  return usable_size(*w, *h);
}

PictureHeader picture_png_size(int fd, const char* path, int* w, int* h) {
  uint8_t b[24] = {};
  const size_t got = read_at(fd, b, sizeof b, 0);
  // SDL2_image takes a file for a PNG by its first four bytes (unless it is named .tga); the rest
  // of the signature and the IHDR chunk, which comes first, are in every PNG it decodes.
  if (named_tga(path) || got < 4 || std::memcmp(b, "\x89PNG", 4) != 0) return PICTURE_OTHER;
  if (got < sizeof b || std::memcmp(b + 4, "\r\n\x1A\n", 4) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0)
    return PICTURE_BAD;
  *w = static_cast<int32_t>(be32(b + 16));
  *h = static_cast<int32_t>(be32(b + 20));
  return usable_size(*w, *h);
}

CompPixelsRef picture_read_plain(int fd, const char* path, int w, int h, uint32_t key_rgb) {
  struct stat file;
  if (w <= 0 || h <= 0 || fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) return nullptr;
  const uint64_t size = static_cast<uint64_t>(file.st_size);
  if (named_tga(path)) return read_tga(fd, size, w, h, key_rgb);
  uint8_t mark[2];
  if (read_at(fd, mark, 2, 0) == 2 && mark[0] == 'B' && mark[1] == 'M') return read_bmp(fd, size, w, h, key_rgb);
  return nullptr;
}
