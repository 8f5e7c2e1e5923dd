// The same through the C++ client API's value classes, whose failures are
// exceptions.
#include <cstdio>

#include "velquora/client/client.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: consumer_client <file.lp>\n");
    return 2;
  }
  try {
    velquora::Model model;
    velquora::Variable x = model.add_variable(0, 10, 1, velquora::integer, "x");
    velquora::Variable y = model.add_variable(0, velquora::kVelquoraInf, 2, velquora::continuous, "y");
    model.add_constraint(x + 3 * y, velquora::less_equal, 4, "limit");
    model.write_lp(argv[1]);

    velquora::Model copy;
    copy.read(argv[1]);
    if (copy.get_variables_count() != 2 || copy.get_constraints_count() != 1) {
      std::fprintf(stderr, "read back %d variables\n", copy.get_variables_count());
      return 1;
    }
  } catch (const velquora::velquora_exception& e) {
    std::fprintf(stderr, "failed (%d): %s\n", e.code, e.what());
    return 1;
  }
  std::printf("C++ client consumer: model written and read back\n");
  return 0;
}
