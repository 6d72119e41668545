// Hot straight-line floating-point functions compiled twice, for the baseline
// x86-64 and for AVX2, the one taken chosen when the program loads. The AVX2
// build's three-operand forms save the register copies that the two-operand
// SSE2 forms need. AVX2 brings no fused multiply-add and the library is built
// with -ffp-contract=off, so each operation keeps its IEEE result: both
// builds give the same values to the bit.
#pragma once

// Not under the sanitizers: the clones' resolvers run while the program is
// loaded, before a sanitizer's runtime is ready.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__) && \
    !defined(__SANITIZE_ADDRESS__)
#define ASTRO_HOT __attribute__((target_clones("avx2", "default")))
#else
#define ASTRO_HOT
#endif
