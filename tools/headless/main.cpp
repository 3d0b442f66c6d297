// zorva-headless: test and measurement driver (placeholder until the spine runs headless).
#include <cstring>

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "frames") == 0) return 0;
  return 2;
}
