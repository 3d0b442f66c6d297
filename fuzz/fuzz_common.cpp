// The scratch folder every fuzz target works in, and the helpers of fuzz_target.h.
//
// The folder mirrors the game's folder (ZORVA_GAME_DIR, where the build put the generated assets)
// with symbolic links, so that the game starts from it; the few files the game writes besides its
// settings (the binding picture a save is checked against) are copies. Several fuzzing processes
// can thus run side by side without touching each other's files or the build's.
#include "fuzz/fuzz_target.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string scratch;

void copy_file(const std::string& from, const std::string& to) {
  FuzzInput bytes = fuzz_read_file(from.c_str());
  fuzz_write_file(to.c_str(), bytes.data(), bytes.size());
}

// Links every entry of from into to, copying the names in `copies` instead.
void mirror(const std::string& from, const std::string& to, const std::vector<std::string>& copies) {
  DIR* dir = opendir(from.c_str());
  if (!dir) return;
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    // Settings and saves of a game played in the build folder stay out.
    if (name == "system.dat" || name == "keymap.dat" || name == "nowdata.dat" || name == "replay" ||
        name == "AppLog.txt")
      continue;
    const std::string source = from + "/" + name;
    bool copy = false;
    for (const std::string& c : copies) copy = copy || c == name;
    if (copy) {
      copy_file(source, to + "/" + name);
    } else if (name == "cg") {
      mkdir((to + "/cg").c_str(), 0777);
      mirror(source, to + "/cg", {"thunder.bmp"});
    } else {
      if (symlink(source.c_str(), (to + "/" + name).c_str()) != 0) std::perror("symlink");
    }
  }
  closedir(dir);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // In memory where there is a tmpfs: the game flushes every file it writes to disk.
  const char* base = std::getenv("TMPDIR");
  if (!base || !*base) base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string pattern = std::string(base) + "/zorva-fuzz-XXXXXX";
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  if (!mkdtemp(path.data())) {
    std::perror("mkdtemp");
    std::exit(2);
  }
  scratch = path.data();
  mirror(ZORVA_GAME_DIR, scratch, {});
  if (chdir(scratch.c_str()) != 0) {
    std::perror("chdir");
    std::exit(2);
  }
  // The folder goes when the process ends normally; a crash leaves it for a look.
  std::atexit([] {
    if (chdir("/") == 0) std::system(("rm -rf '" + scratch + "'").c_str());
  });
  fuzz_target_init();
  // ZORVA_FUZZ_SEEDS=DIR: write the target's seeds there (a campaign's starting corpus) and end.
  if (const char* seeds = std::getenv("ZORVA_FUZZ_SEEDS")) {
    mkdir(seeds, 0777);
    int n = 0;
    for (const FuzzInput& input : fuzz_target_seeds()) {
      char name[32];
      std::snprintf(name, sizeof name, "/seed-%03d", n++);
      fuzz_write_file((std::string(seeds) + name).c_str(), input.data(), input.size());
    }
    std::printf("%d seeds written to %s\n", n, seeds);
    std::exit(0);
  }
  return 0;
}

const std::string& fuzz_scratch_dir() { return scratch; }

void fuzz_write_file(const char* path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f || (size && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
    std::fprintf(stderr, "cannot write %s\n", path);
    std::abort();
  }
}

FuzzInput fuzz_read_file(const char* path) {
  FuzzInput bytes;
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return bytes;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  return bytes;
}

void fuzz_fail(const char* what) {
  std::fprintf(stderr, "FINDING: %s\n", what);
  std::fflush(stderr);
  std::abort();
}
