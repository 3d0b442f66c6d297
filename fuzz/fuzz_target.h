// What each fuzz target offers its two drivers (libFuzzer for campaigns, smoke_main.cpp for the
// short run of the test suite): libFuzzer's entry points, and the seed inputs the target makes
// from code, as the game itself writes them, so that no seed corpus lives in the tree; only the
// inputs that once found a fault are kept, in fuzz/regressions/NAME/, and the short run feeds
// them first. Every target runs in a scratch folder of its own that looks like the game's folder
// (fuzz_common.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

using FuzzInput = std::vector<uint8_t>;

// Defined by each target: its set-up, run once in the scratch folder, and its seeds.
void fuzz_target_init();
std::vector<FuzzInput> fuzz_target_seeds();

// The scratch folder (the working directory of the target once initialised).
const std::string& fuzz_scratch_dir();
void fuzz_write_file(const char* path, const uint8_t* data, size_t size);
FuzzInput fuzz_read_file(const char* path);
// A finding that is no crash of its own (a hang caught by the game's own guard, data lost on a
// round trip): says what on stderr and aborts, so both drivers keep the input.
[[noreturn]] void fuzz_fail(const char* what);
