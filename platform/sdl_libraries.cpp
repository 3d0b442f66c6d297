// The SDL2 libraries opened on first need (see the header).
#include "platform/sdl_libraries.h"

#include <dlfcn.h>

#include <type_traits>

#include "platform/kit.h"

Sdl2Library sdl2;
Sdl2ImageLibrary sdl2_image;
Sdl2TtfLibrary sdl2_ttf;

void* library_open(const char* soname) {
  // Bound as a linked library is: symbols on first call, kept to the library and its own.
  void* library = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) kit_log("cannot load %s: %s", soname, dlerror());
  return library;
}

void* library_function(void* library, const char* soname, const char* name) {
  void* function = dlsym(library, name);
  if (function == nullptr) kit_log("%s has no %s", soname, name);
  return function;
}

namespace {

// Opens soname and fills table from it, once for the run; every later call gives the first
// answer. A library that lacks a function is left open but unused, its table empty.
template <typename Table, typename Fill>
bool load_once(const char* soname, Table& table, Fill fill) {
  static const bool loaded = [&] {
    void* library = library_open(soname);
    if (library == nullptr) return false;
    Table filled;
    bool found = true;
    fill(filled, [&](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library_function(library, soname, name));
      if (function == nullptr) found = false;
    });
    if (found) table = filled;
    return found;
  }();
  return loaded;
}

}  // namespace

bool sdl2_load() {
  return load_once("libSDL2-2.0.so.0", sdl2, [](Sdl2Library& t, auto find) {
#define ZORVA_FIND(name) find(t.name, "SDL_" #name);
    ZORVA_SDL2_FUNCTIONS(ZORVA_FIND)
    ZORVA_FIND(GetWindowWMInfo)
#undef ZORVA_FIND
  });
}

bool sdl2_image_load() {
  return sdl2_load() && load_once("libSDL2_image-2.0.so.0", sdl2_image, [](Sdl2ImageLibrary& t, auto find) {
#define ZORVA_FIND(name) find(t.name, "IMG_" #name);
           ZORVA_SDL2_IMAGE_FUNCTIONS(ZORVA_FIND)
#undef ZORVA_FIND
         });
}

bool sdl2_ttf_load() {
  return sdl2_load() && load_once("libSDL2_ttf-2.0.so.0", sdl2_ttf, [](Sdl2TtfLibrary& t, auto find) {
#define ZORVA_FIND(name) find(t.name, "TTF_" #name);
           ZORVA_SDL2_TTF_FUNCTIONS(ZORVA_FIND)
#undef ZORVA_FIND
         });
}
