// Program entry: picks the terminal front end and runs the program on it.
#include <cstdio>

int main() {
  std::fprintf(stderr, "lunafin: not yet assembled\n");
  return 1;
}
