// The SDL2 libraries opened on first need (see the header).
#include "platform/sdl_libraries.h"

#include <dlfcn.h>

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
