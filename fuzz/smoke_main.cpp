// A small stand-alone driver for the fuzz targets, for builds without libFuzzer (the test suite's
// short run): it feeds the target its seeds, then inputs made by mutating them at random (bits
// and bytes changed, boundary values written, stretches cut, doubled or spliced from another
// seed), each under an alarm that counts as a hang. No coverage guides it: the campaigns use
// libFuzzer (see the README); this only shows the targets run and the seeds pass.
//
//   fuzz_NAME --smoke N [--seed S] [--timeout SECONDS]   seeds, then N mutated inputs
//   fuzz_NAME FILE...                                    each file as one input (a reproducer)
//   ZORVA_FUZZ_SEEDS=DIR fuzz_NAME                       writes the seeds into DIR
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_target.h"

namespace {

uint64_t state = 1;

uint64_t next() {  // splitmix64
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

size_t below(size_t n) { return n ? static_cast<size_t>(next() % n) : 0; }

void mutate(FuzzInput& in, const std::vector<FuzzInput>& seeds) {
  static const uint32_t BOUNDARIES[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF,
                                        0x80000000u, 0xFFFFFFFFu, 0x7FC00000u /* NaN */, 0x7F800000u};
  const int steps = 1 + static_cast<int>(below(8));
  for (int s = 0; s < steps; ++s) {
    switch (below(in.empty() ? 1 : 7)) {
      case 0: {  // a stretch of another seed spliced in
        const FuzzInput& other = seeds[below(seeds.size())];
        if (other.empty()) break;
        size_t from = below(other.size()), n = 1 + below(other.size() - from);
        in.insert(in.begin() + static_cast<long>(below(in.size() + 1)), other.begin() + static_cast<long>(from),
                  other.begin() + static_cast<long>(from + (n < 64 ? n : 64)));
        break;
      }
      case 1: in[below(in.size())] ^= static_cast<uint8_t>(1u << below(8)); break;
      case 2: in[below(in.size())] = static_cast<uint8_t>(next()); break;
      case 3: {  // a boundary value, 1, 2 or 4 bytes
        uint32_t v = BOUNDARIES[below(sizeof BOUNDARIES / sizeof BOUNDARIES[0])];
        size_t width = size_t{1} << below(3), at = below(in.size());
        for (size_t i = 0; i < width && at + i < in.size(); ++i) in[at + i] = static_cast<uint8_t>(v >> (8 * i));
        break;
      }
      case 4: {  // a stretch cut out
        size_t at = below(in.size()), n = 1 + below(in.size() - at);
        in.erase(in.begin() + static_cast<long>(at), in.begin() + static_cast<long>(at + (n < 256 ? n : 256)));
        break;
      }
      case 5: in.resize(below(in.size() + 1)); break;  // cut short
      case 6: {  // a stretch doubled
        size_t at = below(in.size()), n = 1 + below(in.size() - at);
        FuzzInput part(in.begin() + static_cast<long>(at), in.begin() + static_cast<long>(at + (n < 64 ? n : 64)));
        in.insert(in.begin() + static_cast<long>(at), part.begin(), part.end());
        break;
      }
    }
  }
}

long timeout_seconds = 60;

void on_alarm(int) {
  static const char text[] = "FINDING: an input ran past the time limit (a hang)\n";
  if (write(2, text, sizeof text - 1) < 0) {}
  std::abort();
}

void run(const FuzzInput& in) {
  alarm(static_cast<unsigned>(timeout_seconds));
  LLVMFuzzerTestOneInput(in.data(), in.size());
  alarm(0);
}

}  // namespace

int main(int argc, char** argv) {
  long mutations = -1;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--smoke") && i + 1 < argc) mutations = std::atol(argv[++i]);
    else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) state = std::strtoull(argv[++i], nullptr, 10);
    else if (!std::strcmp(argv[i], "--timeout") && i + 1 < argc) timeout_seconds = std::atol(argv[++i]);
    else files.push_back(argv[i]);
  }
  if (mutations < 0 && files.empty() && !std::getenv("ZORVA_FUZZ_SEEDS")) {
    std::fprintf(stderr, "usage: %s --smoke N [--seed S] [--timeout SECONDS] | FILE...\n", argv[0]);
    return 2;
  }
  // Reproducers are read before the target changes the working folder.
  std::vector<FuzzInput> inputs;
  for (const std::string& f : files) {
    FuzzInput in = fuzz_read_file(f.c_str());
    if (in.empty() && access(f.c_str(), R_OK) != 0) {
      std::fprintf(stderr, "cannot read %s\n", f.c_str());
      return 2;
    }
    inputs.push_back(in);
  }
  signal(SIGALRM, on_alarm);
  LLVMFuzzerInitialize(&argc, &argv);
  for (const FuzzInput& in : inputs) run(in);
  if (mutations < 0) {
    std::printf("%zu inputs run\n", inputs.size());
    return 0;
  }
  const std::vector<FuzzInput> seeds = fuzz_target_seeds();
  if (seeds.empty()) {
    std::fprintf(stderr, "the target made no seeds\n");
    return 1;
  }
  for (const FuzzInput& in : seeds) run(in);
  for (long i = 0; i < mutations; ++i) {
    FuzzInput in = seeds[below(seeds.size())];
    mutate(in, seeds);
    run(in);
  }
  std::printf("%zu seeds and %ld mutated inputs run: no crash, no hang\n", seeds.size(), mutations);
  return 0;
}
