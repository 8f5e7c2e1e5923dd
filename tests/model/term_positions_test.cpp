#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "model/term_positions.h"

namespace velquora::cpp_impl {
namespace {

std::int32_t first_with_key(const std::vector<record::LinearTerm>& terms, std::uint64_t key) {
  for (std::size_t i = 0; i < terms.size(); ++i) {
    if (term_key(terms[i]) == key) return static_cast<std::int32_t>(i);
  }
  return -1;
}

TEST(TermPositions, FindsTheFirstTermWhileGrowingAndShrinkingAcrossSizes) {
  // Sizes wander around the point where the index switches from scanning to
  // a map, and another view appends to the vector behind its back.
  std::vector<record::LinearTerm> terms;
  TermPositions<record::LinearTerm> positions;
  std::mt19937 random(5);
  for (int step = 0; step < 20000; ++step) {
    const int action = static_cast<int>(random() % 10);
    const auto variable = static_cast<std::int32_t>(random() % 30);
    const std::uint64_t key = term_key(record::LinearTerm{variable, 0.0});
    if (action < 4) {
      ASSERT_EQ(positions.find(terms, key), first_with_key(terms, key)) << "step " << step;
    } else if (action < 7 || terms.empty()) {
      positions.append(terms, record::LinearTerm{variable, 1.0});
    } else if (action < 9) {
      positions.remove(terms, static_cast<std::int32_t>(random() % terms.size()));
    } else {
      terms.push_back(record::LinearTerm{variable, 2.0});
    }
  }
}

}  // namespace
}  // namespace velquora::cpp_impl
