#pragma once

// The service's words for the solution status and the texts of a remote
// calculation's state, with the codes a result gives for them.

#include <cstdint>
#include <string>
#include <unordered_map>

namespace nimbarest {

using WordCodes = std::unordered_map<std::string, std::int32_t>;

// "optimal" -> optimal ... "imprecise" -> imprecise.
const WordCodes& solution_status_words();
// "done" -> success, the key failures, the four "error: ..." texts.
const WordCodes& remote_state_words();

// The code of `word`; invalid_solution for a word not in `words`.
std::int32_t solution_status_code(const WordCodes& words, const std::string& word);

// The code of `state_text`. A text not in `words` is remote_fail when it is
// another "error: ..." text, and fail otherwise: "", "calculating", "queued"
// or anything unknown is no success.
std::int32_t remote_state_code(const WordCodes& words, const std::string& state_text);

}  // namespace nimbarest
