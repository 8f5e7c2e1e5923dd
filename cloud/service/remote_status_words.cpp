/*
 * Maps the service's solution-status words and its calculation state texts to result codes. The
 * two tables are built on their first call and then shared by every later caller. The two code
 * functions look a text up in whichever table the caller passes, and each has its own fallback for
 * a text the table lacks.
 */
#include "cloud/service/remote_status_words.h"

#include "velquora/base.h"

namespace nimbarest {

// The codes are the public result codes.
using namespace velquora;

// The tables are never freed: a remote solve may still read them while the
// process exits.
const WordCodes& solution_status_words() {
  static const WordCodes& words = *new WordCodes{
      {"invalid_solution", invalid_solution},
      {"optimal", optimal},
      {"feasible", feasible},
      {"infeasible", infeasible},
      {"unbounded", unbounded},
      {"infeasible_or_unbounded", infeasible_or_unbounded},
      {"imprecise", imprecise},
  };
  return words;
}

const WordCodes& remote_state_words() {
  static const WordCodes& words = *new WordCodes{
      {"done", success},
      {"invalid_api_key", remote_invalid_api_key},
      {"api_key_not_set", remote_api_key_not_set},
      {"error: TIME_AMOUNT_IS_OVER", remote_time_amount_is_over},
      {"error: TIME_PER_CALC_VIOLATED", remote_time_per_calc_violated},
      {"error: SOLVER_POD_FAILED", remote_fail},
      {"error: CALCULATION_FAILED", remote_fail},
  };
  return words;
}

std::int32_t solution_status_code(const WordCodes& words, const std::string& word) {
  const auto found = words.find(word);
  return found == words.end() ? invalid_solution : found->second;
}

std::int32_t remote_state_code(const WordCodes& words, const std::string& state_text) {
  const auto found = words.find(state_text);
  if (found != words.end()) return found->second;
  // Only the first seven characters are compared. "error: DISK_FULL" is not in the table and gives
  // remote_fail, while "errors" or "queued" give fail.
  return state_text.compare(0, 7, "error: ") == 0 ? remote_fail : fail;
}

}  // namespace nimbarest
