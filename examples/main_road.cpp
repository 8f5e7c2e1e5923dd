#include <cstdio>

#include "velquora/c/base.h"

int main() {
  std::printf("Velquora: infinity is %g\n", Velquora_Inf());
  return 0;
}
