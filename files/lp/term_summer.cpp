/*
 * Merges repeated columns in a term list: each column keeps the position of its first nonzero term
 * and the sum of its coefficients, and zero sums are dropped. slot_ must read -1 for every index
 * between calls, which the second loop restores. The next call overwrites the returned list.
 */
#include "files/lp/term_summer.h"

namespace velquora::cpp_impl {

const std::vector<record::LinearTerm>& TermSummer::sum(const std::vector<record::LinearTerm>& terms) {
  summed_.clear();
  summed_.reserve(terms.size());  // at once: growing would hold two copies
  for (const record::LinearTerm& term : terms) {
    if (term.coefficient == 0.0) continue;
    // slot_ must be large enough for every column index that appears in terms.
    std::int32_t& at = slot_[static_cast<std::size_t>(term.index)];
    if (at < 0) {
      at = static_cast<std::int32_t>(summed_.size());
      summed_.push_back(term);
    } else {
      summed_[static_cast<std::size_t>(at)].coefficient += term.coefficient;
    }
  }
  std::size_t kept = 0;
  for (const record::LinearTerm& term : summed_) {
    slot_[static_cast<std::size_t>(term.index)] = -1;
    if (term.coefficient != 0.0) summed_[kept++] = term;
  }
  summed_.resize(kept);
  return summed_;
}

}  // namespace velquora::cpp_impl
