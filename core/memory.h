// Heap blocks for the game's records, task work and lists: malloc, calloc and realloc that
// never hand back null. Running out of memory is logged and ends the program through the kit,
// as the game's other fatal failures do; callers need no test of their own.
#pragma once

#include <cstddef>

void* mem_alloc(size_t size);                   // uninitialised; size 0 counts as 1
void* mem_alloc_zeroed(size_t count, size_t size);
void* mem_resize(void* block, size_t size);     // realloc; the old block is gone after it

// A zero-filled T, or `count` of them.
template <class T>
T* mem_new_zeroed(size_t count = 1) {
  return static_cast<T*>(mem_alloc_zeroed(count, sizeof(T)));
}
