/*
 * Raises empty requests to one byte, then sends any null result to one shared fatal exit.
 */
#include "core/memory.h"

#include <cstdlib>

#include "platform/kit.h"

namespace {

[[noreturn]] void out_of_memory(size_t bytes) {
  kit_log("out of memory: %zu bytes could not be had", bytes);
  kit_exit(1);
}

}  // namespace

void* mem_alloc(size_t size) {
  if (size == 0) size = 1;
  void* block = std::malloc(size);
  if (!block) out_of_memory(size);
  return block;
}

void* mem_alloc_zeroed(size_t count, size_t size) {
  // Both are reset: 0 items of 40 bytes take one byte.
  if (count == 0 || size == 0) count = size = 1;
  void* block = std::calloc(count, size);
  if (!block) out_of_memory(count * size);
  return block;
}

void* mem_resize(void* block, size_t size) {
  // realloc to size 0 may free the block and return null, which would pass for exhaustion.
  if (size == 0) size = 1;
  void* grown = std::realloc(block, size);
  if (!grown) out_of_memory(size);
  return grown;
}
