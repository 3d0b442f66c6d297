// The game's start-up as the program runs it, in a window, for the start-up benchmark: the
// time of every present goes down the descriptor named by ZORVA_PRESENT_FD (a CLOCK_MONOTONIC
// double each), and the program ends once the title has shown its first frame, writing nothing.
#include <time.h>
#include <unistd.h>

#include <cstdlib>

#include "app/root.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace {

int present_fd = -1;

void note_present() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const double seconds = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  if (write(present_fd, &seconds, sizeof seconds) != sizeof seconds) _exit(2);
}

}  // namespace

int main() {
  const char* fd = std::getenv("ZORVA_PRESENT_FD");
  if (fd == nullptr) return 2;
  present_fd = std::atoi(fd);
  kit_select_backend(KitBackend::Sdl);
  kit_set_present_hook(note_present);
  entry_start();  // the root's init: every load, the flip measure, the title made
  entry_loop(1);  // the title's first frame
  _exit(KitIsRunning() == 1 ? 0 : 1);
}
