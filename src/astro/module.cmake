# The astronomy is straight-line floating-point code (the series are unrolled
# at compile time); -O3 schedules and vectorises it better than -O2. No
# fast-math and no contraction into fused multiply-adds: every operation
# keeps its IEEE result, so the values are the same to the bit at any level
# and in the AVX2 clones of clones.h.
target_compile_options(${LF_TARGET} PRIVATE $<$<CONFIG:Release,RelWithDebInfo>:-O3> -ffp-contract=off)
