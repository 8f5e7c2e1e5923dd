#pragma once

// Legal names: the name each element of a write is written under, so that
// both readers take it back as the same single name, distinct within its
// name space.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "files/names/name_set.h"

namespace velquora::cpp_impl {

// The name an element is written under, and the name it had when that had to
// change (empty when it is written unchanged). Both texts belong to the
// LegalNameSet that gave them.
struct LegalName {
  std::string_view name;
  std::string_view given_name;
};

// Names in use in a name space that a LegalNameSet does not hold itself.
class ExternalNames {
 public:
  virtual bool taken(std::string_view text) const = 0;
  // Called for each name the set gives.
  virtual void mark(std::string_view text) = 0;

 protected:
  ~ExternalNames() = default;
};

// The names in use in one name space of a write, and the texts of the names
// it gave, with the last "#i" suffix given per base so that a run of equal
// names is numbered in linear time.
struct LegalNameSet {
  NameSet in_use;
  std::unordered_map<std::string, std::uint64_t> last_suffix;
  ExternalNames* outside = nullptr;
};

// Whether the text is written as it is (when no other element has it).
bool is_legal_name(std::string_view text);

// Gives the entry a name both readers take back as the same single name,
// distinct within `names`, and enters it there.
void assign_legal_name(LegalName& entry, std::string_view candidate, LegalNameSet& names);

}  // namespace velquora::cpp_impl
