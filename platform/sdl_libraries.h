// The SDL2 libraries, opened with dlopen on first need instead of linked. SDL2 alone maps some
// fifty libraries before main (X11, Wayland, PulseAudio, D-Bus, DRM ...), SDL2_image its picture
// decoders and SDL2_ttf FreeType, HarfBuzz and GLib; a headless run that draws nothing needs
// none of them and no longer pays for mapping and binding them at every start.
// The window backend opens SDL2, SDL2_image and SDL2_ttf together when it starts; pictures,
// text and screenshots open what they use the first time they decode or render.
// Each table holds the functions the kit calls, under their names less the library's prefix
// (sdl2.CreateWindow is SDL_CreateWindow). A loader returns false, logged once, when its
// library or one of those functions is missing; the tables are then left empty.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <type_traits>

// SDL_BlitSurface and SDL_BlitScaled are macros naming UpperBlit and UpperBlitScaled.
#define ZORVA_SDL2_FUNCTIONS(X)                                                                   \
  X(Init) X(InitSubSystem) X(QuitSubSystem) X(WasInit) X(GetError) X(SetHint) X(GetHint)        \
  X(GetTicks) X(Delay) X(GetPerformanceCounter) X(GetPerformanceFrequency)                      \
  X(GetCurrentVideoDriver) X(CreateWindow) X(DestroyWindow) X(HideWindow) X(RaiseWindow)        \
  X(SetWindowTitle) X(SetWindowIcon) X(SetWindowPosition) X(SetWindowSize)                      \
  X(SetWindowFullscreen) X(GetWindowFlags) X(GetWindowDisplayIndex) X(GetDisplayBounds)         \
  X(GetWindowSurface) X(UpdateWindowSurface) X(ShowCursor)                   \
  X(CreateRenderer) X(DestroyRenderer) X(GetRendererInfo) X(GetRendererOutputSize)              \
  X(CreateTexture) X(DestroyTexture) X(UpdateTexture) X(SetTextureScaleMode)                    \
  X(SetRenderDrawColor) X(RenderClear) X(RenderCopy) X(RenderPresent)                           \
  X(GL_CreateContext) X(GL_GetCurrentContext) X(GL_GetProcAddress)                              \
  X(CreateRGBSurfaceWithFormatFrom) X(FreeSurface) X(LockSurface) X(UnlockSurface)              \
  X(ConvertSurfaceFormat) X(ConvertPixels) X(FillRect) X(MapRGB) X(UpperBlit)                   \
  X(UpperBlitScaled) X(SoftStretchLinear) X(PollEvent) X(WaitEventTimeout)                      \
  X(GetKeyboardState) X(GetScancodeFromName) X(StartTextInput) X(StopTextInput)                 \
  X(SetTextInputRect) X(ShowMessageBox) X(ShowSimpleMessageBox) X(NumJoysticks)                 \
  X(JoystickOpen) X(JoystickClose) X(JoystickGetAttached) X(JoystickUpdate)                     \
  X(JoystickNumAxes) X(JoystickNumHats) X(JoystickNumButtons) X(JoystickGetAxis)                \
  X(JoystickGetHat) X(JoystickGetButton) X(RWFromFile) X(RWFromFP) X(RWFromConstMem) X(CreateMutex)         \
  X(LockMutex) X(UnlockMutex) X(NewAudioStream) X(FreeAudioStream) X(AudioStreamPut)            \
  X(AudioStreamGet) X(AudioStreamAvailable) X(AudioStreamFlush) X(AudioStreamClear)

#define ZORVA_SDL2_IMAGE_FUNCTIONS(X) X(LoadTyped_RW) X(SavePNG)

#define ZORVA_SDL2_TTF_FUNCTIONS(X)                                                               \
  X(Init) X(WasInit) X(OpenFontRW) X(CloseFont) X(SetFontStyle) X(FontHeight)                   \
  X(GlyphIsProvided32) X(GlyphMetrics32) X(RenderGlyph32_Solid) X(RenderGlyph32_Blended)

#define ZORVA_LIBRARY_MEMBER(prefix, name) decltype(&prefix##name) name = nullptr;

// SDL_syswm.h brings X11's names (Font, Window ...) along, so its one function is declared here
// by hand; the window backend checks it against the header.
struct SDL_SysWMinfo;

struct Sdl2Library {
#define ZORVA_SDL2_MEMBER(name) ZORVA_LIBRARY_MEMBER(SDL_, name)
  ZORVA_SDL2_FUNCTIONS(ZORVA_SDL2_MEMBER)
#undef ZORVA_SDL2_MEMBER
  SDL_bool (*GetWindowWMInfo)(SDL_Window* window, SDL_SysWMinfo* info) = nullptr;
};

struct Sdl2ImageLibrary {
#define ZORVA_SDL2_IMAGE_MEMBER(name) ZORVA_LIBRARY_MEMBER(IMG_, name)
  ZORVA_SDL2_IMAGE_FUNCTIONS(ZORVA_SDL2_IMAGE_MEMBER)
#undef ZORVA_SDL2_IMAGE_MEMBER
};

struct Sdl2TtfLibrary {
#define ZORVA_SDL2_TTF_MEMBER(name) ZORVA_LIBRARY_MEMBER(TTF_, name)
  ZORVA_SDL2_TTF_FUNCTIONS(ZORVA_SDL2_TTF_MEMBER)
#undef ZORVA_SDL2_TTF_MEMBER
};

extern Sdl2Library sdl2;
extern Sdl2ImageLibrary sdl2_image;
extern Sdl2TtfLibrary sdl2_ttf;

bool sdl2_load();
bool sdl2_image_load();  // SDL2 as well: its pictures are SDL surfaces
bool sdl2_ttf_load();    // SDL2 as well

// A library by its soname, kept for the rest of the run, or null (logged) when it cannot be
// opened. load_once below opens these and the sound module's (SDL2_mixer, libvorbisfile).
void* library_open(const char* soname);
// A function of an opened library by name, or null (logged).
void* library_function(void* library, const char* soname, const char* name);

// Opens soname and fills table from it, once for the run; every later call gives the first
// answer. fill(table, find) calls find(member, "name") for each function of the table. A library
// that lacks a function is left open but unused, its table empty. One call site, one library.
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
