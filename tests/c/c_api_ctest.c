/* Built as C: proves the C headers are C and the exports link. */
#include <math.h>
#include <stdio.h>

#include "velquora/velquora_c.h"

int main(void) {
  if (!isinf(Velquora_Inf()) || Velquora_Inf() < 0) {
    fprintf(stderr, "Velquora_Inf is not +inf\n");
    return 1;
  }
  printf("C API checks passed\n");
  return 0;
}
