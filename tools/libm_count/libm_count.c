// Counts the calls of the maths library's functions that a program makes and
// prints the totals to standard error when it ends. For measurement only:
//
//   LD_PRELOAD=build/tools/libm_count/libm_count.so program ...
//
// Each wrapper looks the real function up once (RTLD_NEXT) and forwards to it,
// so the program's results are unchanged.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>

enum { SIN, COS, SINCOS, TAN, ASIN, ACOS, ATAN, ATAN2, SQRT, FLOOR, FMOD, EXP, LOG, POW, COUNT };
static const char* const names[COUNT] = {"sin",   "cos",  "sincos", "tan",  "asin", "acos", "atan",
                                         "atan2", "sqrt", "floor",  "fmod", "exp",  "log",  "pow"};
static unsigned long long calls[COUNT];

static void* real(int which) {
  static void* found[COUNT];
  if (!found[which]) found[which] = dlsym(RTLD_NEXT, names[which]);
  return found[which];
}

#define WRAP1(name, id)                       \
  double name(double x) {                     \
    ++calls[id];                              \
    return ((double (*)(double))real(id))(x); \
  }
#define WRAP2(name, id)                                  \
  double name(double x, double y) {                      \
    ++calls[id];                                         \
    return ((double (*)(double, double))real(id))(x, y); \
  }

WRAP1(sin, SIN)
WRAP1(cos, COS)
WRAP1(tan, TAN)
WRAP1(asin, ASIN)
WRAP1(acos, ACOS)
WRAP1(atan, ATAN)
WRAP2(atan2, ATAN2)
WRAP1(sqrt, SQRT)
WRAP1(floor, FLOOR)
WRAP2(fmod, FMOD)
WRAP1(exp, EXP)
WRAP1(log, LOG)
WRAP2(pow, POW)

void sincos(double x, double* s, double* c) {
  ++calls[SINCOS];
  ((void (*)(double, double*, double*))real(SINCOS))(x, s, c);
}

__attribute__((destructor)) static void report(void) {
  unsigned long long total = 0;
  for (int i = 0; i < COUNT; ++i) total += calls[i];
  fprintf(stderr, "libm calls: %llu", total);
  for (int i = 0; i < COUNT; ++i)
    if (calls[i]) fprintf(stderr, " %s %llu", names[i], calls[i]);
  fprintf(stderr, "\n");
}
