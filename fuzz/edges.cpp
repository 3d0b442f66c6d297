// Coverage for libFuzzer from g++: the game is built with g++ (its texts are compiled to
// Shift-JIS, which clang cannot do), and g++ instruments edges with -fsanitize-coverage=trace-pc,
// a call per basic block that libFuzzer no longer takes. This turns each call into a hit on
// libFuzzer's extra counters: the block's address hashed, paired with the previous block's, as
// AFL counts edges. Comparisons (trace-cmp) reach libFuzzer directly.
#include <cstdint>

namespace {
constexpr unsigned EDGE_BITS = 16;
}

__attribute__((section("__libfuzzer_extra_counters"), used)) uint8_t zorva_fuzz_edges[1u << EDGE_BITS];

extern "C" __attribute__((no_sanitize_address, no_sanitize("undefined"), no_sanitize_coverage)) void __sanitizer_cov_trace_pc() {
  static thread_local uintptr_t previous;
  const uintptr_t pc = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
  const uintptr_t block = ((pc ^ (pc >> EDGE_BITS)) * 0x9E3779B1u >> 8) & ((1u << EDGE_BITS) - 1);
  zorva_fuzz_edges[block ^ previous] += 1;
  previous = block >> 1;
}

// The comparison hooks, for programs without libFuzzer (the asset generator, the game): nothing.
// In a fuzz target libFuzzer's own strong definitions take their place; g++'s floating-point
// comparisons, which libFuzzer has no use for, stay here.
#define ZORVA_NO_COVERAGE extern "C" __attribute__((weak, no_sanitize_coverage))
ZORVA_NO_COVERAGE void __sanitizer_cov_trace_cmp1(uint8_t, uint8_t) {}
ZORVA_NO_COVERAGE void __sanitizer_cov_trace_cmp2(uint16_t, uint16_t) {}
ZORVA_NO_COVERAGE void __sanitizer_cov_trace_cmp4(uint32_t, uint32_t) {}
ZORVA_NO_COVERAGE void __sanitizer_cov_trace_cmp8(uint64_t, uint64_t) {}
ZORVA_NO_COVERAGE void __sanitizer_cov_trace_const_cmp1(uint8_t, uint8_t) {}
ZORVA_NO_COVERAGE void __sanitizer_cov_trace_const_cmp2(uint16_t, uint16_t) {}
ZORVA_NO_COVERAGE void __sanitizer_cov_trace_const_cmp4(uint32_t, uint32_t) {}
ZORVA_NO_COVERAGE void __sanitizer_cov_trace_const_cmp8(uint64_t, uint64_t) {}
ZORVA_NO_COVERAGE void __sanitizer_cov_trace_cmpf(float, float) {}
ZORVA_NO_COVERAGE void __sanitizer_cov_trace_cmpd(double, double) {}
ZORVA_NO_COVERAGE void __sanitizer_cov_trace_switch(uint64_t, uint64_t*) {}
