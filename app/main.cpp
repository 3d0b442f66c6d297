// The game program: no arguments, the SDL backend, the whole spine.
#include "app/root.h"
#include "platform/headless.h"

int main() {
  kit_select_backend(KitBackend::Sdl);
  return entry_main();
}
