// zorva-headless: the test and measurement driver. It runs the program with the headless
// backend in the current directory (the game itself takes no arguments).
//   zorva-headless frames N [--screenshot FILE.png]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/headless.h"
#include "platform/kit.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: zorva-headless frames N [--screenshot FILE.png]\n");
  return 2;
}

// Runs N frames (clear, present, pump) and optionally writes the last frame as a PNG.
int run_frames(int argc, char** argv) {
  if (argc < 3) return usage();
  char* end = nullptr;
  long frames = std::strtol(argv[2], &end, 10);
  if (*end != 0 || frames < 0) return usage();
  std::string screenshot;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) screenshot = argv[++i];
    else return usage();
  }
  kit_select_backend(KitBackend::Headless);
  if (KitStartup() != 0) return 1;
  for (long f = 0; f < frames; ++f) {
    ClearDrawTarget();
    PresentFrame();
    if (ProcessMessage() == -1) break;
  }
  int result = 0;
  if (!screenshot.empty() && kit_save_screenshot(screenshot.c_str()) != 0) result = 1;
  KitShutdown();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "frames") == 0) return run_frames(argc, argv);
  return usage();
}
