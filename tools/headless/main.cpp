// zorva-headless: runs the game's real spine on the headless backend for tests and
// measurement.  Usage: zorva-headless frames N [--screenshot FILE]
//                     zorva-headless floor --seed S [--course C] [--floor F] [--bare]
//                     zorva-headless play | replay | continue | soak ... (harness_commands.cpp)
//                     zorva-headless curve (curve.cpp)
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/root.h"
#include "curve.h"
#include "platform/headless.h"
#include "platform/kit.h"

// Dispatches on the first argument: curve, floor and the harness commands run and return early,
// while frames is handled in main itself. That path checks its whole command line before touching
// the kit, then selects and configures the headless backend, starts the game, loops, saves the
// optional screenshot and finishes. Exit status 2 stands for a bad command line throughout, and 1
// on the frames path means the screenshot could not be written.
int floor_command(int argc, char** argv);  // floor_command.cpp
int harness_command(int argc, char** argv);  // harness_commands.cpp

// Returns 2 so that callers can print the help and set the exit status in one return statement.
static int usage() {
  std::fprintf(stderr,
               "usage: zorva-headless frames N [--screenshot FILE]\n"
               "       zorva-headless floor --seed S [--course C] [--floor F] [--bare]\n"
               "       zorva-headless play --seed S --course C --job J [--second-job K] --turns T\n"
               "                           --bot B --record FILE [--trace FILE] [--frame-step 1|2|4]\n"
               "                           [--suspend-at TURN [--keep-save FILE]] [--guided]\n"
               "                           [--coverage FILE]\n"
               "       zorva-headless replay FILE [--trace FILE] [--frame-step 1|2|4]\n"
               "                             [--normal-speed | --window] [--no-targets] [--jump-floor K]\n"
               "                             [--guided]\n"
               "       zorva-headless continue SAVE --folder DIR --turns T --bot B [--trace FILE]\n"
               "                               [--frame-step 1|2|4]\n"
               "       zorva-headless soak --runs N --turns T --seed S [--frame-step 0|1|2|4] [--keep DIR]\n"
               "                           [--suspend] [--guided] [--course C] [--jobs K] [--coverage FILE]\n"
               "       zorva-headless curve\n"
               "       zorva-headless coverage FILE...\n");
  return 2;
}

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "curve") == 0) {
    curve_print();
    return 0;
  }
  if (argc >= 2 && std::strcmp(argv[1], "floor") == 0) {
    // Passes only what follows the word floor, whereas harness_command below also gets the command
    // word, as its argv[0], to tell its commands apart.
    int status = floor_command(argc - 2, argv + 2);
    return status == 2 ? usage() : status;
  }
  if (argc >= 2 && (!std::strcmp(argv[1], "play") || !std::strcmp(argv[1], "replay") ||
                    !std::strcmp(argv[1], "continue") ||
                    !std::strcmp(argv[1], "soak") || !std::strcmp(argv[1], "coverage"))) {
    int status = harness_command(argc - 1, argv + 1);
    return status == 2 ? usage() : status;
  }
  if (argc < 3 || std::strcmp(argv[1], "frames") != 0) return usage();
  char* end = nullptr;
  long frames = std::strtol(argv[2], &end, 10);
  // The empty string needs its own test, since strtol would leave end at its terminator and yield
  // 0. "12x" stops at x and is refused; an overflowing number comes back as LONG_MAX and fails the
  // upper bound, which also keeps the later cast to int lossless.
  if (*argv[2] == '\0' || *end != '\0' || frames < 0 || frames > 100000000) return usage();
  const char* screenshot = nullptr;
  for (int i = 3; i < argc; ++i) {
    // A trailing --screenshot without a file name falls to usage; if repeated, the last name wins.
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      screenshot = argv[++i];
    } else {
      return usage();
    }
  }

  kit_select_backend(KitBackend::Headless);
  HeadlessConfig config;
  config.draw = screenshot != nullptr;  // pixels only when someone looks at them
  headless_configure(config);

  entry_start();
  int ran = entry_loop(static_cast<int>(frames));
  int status = 0;
  // A failed save only sets the status, so entry_finish and the frame count below still run.
  if (screenshot && kit_save_screenshot(screenshot) != 0) {
    std::fprintf(stderr, "zorva-headless: cannot write %s\n", screenshot);
    status = 1;
  }
  entry_finish();
  std::printf("frames %d\n", ran);
  return status;
}
