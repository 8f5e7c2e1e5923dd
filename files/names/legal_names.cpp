/*
 * Gives each element of a model a legal, distinct name for one write, and logs the names that had
 * to change. LegalNames names the columns, then the objective and rows, each in its own
 * LazyNameSpace, then the general constraints against a separate LegalNameSet. A space keeps a
 * legal holder text as it is, at the cost of one bit for its holder id; any other name is made by
 * assign_legal_name and stored with its element. That function checks each new name against the
 * names kept so far through the space's taken and mark. HolderNames holds the names holder under a
 * shared lock while all of this runs.
 */
#include "files/names/legal_names.h"

#include <algorithm>
#include <charconv>

#include "core/catalog_ids.h"
#include "core/format.h"
#include "core/message_catalog.h"
#include "core/names_holder_bulk_entry.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {

namespace {

// Bit i lives in word i/64 at position i%64: i = 70 is word 1, bit 6.
void set_bit(std::vector<std::uint64_t>& bits, std::size_t i) { bits[i >> 6] |= std::uint64_t{1} << (i & 63); }
bool bit(const std::vector<std::uint64_t>& bits, std::size_t i) { return (bits[i >> 6] >> (i & 63) & 1) != 0; }
// Rounds up: 65 bits take 2 words, and 0 bits take none.
std::size_t words_for(std::size_t bits) { return (bits + 63) / 64; }

using RenamePair = std::pair<std::string_view, std::string_view>;

std::string format_rename_pair(const RenamePair& pair) {
  const std::string given(pair.first);
  const std::string legal(pair.second);
  return format_string("[%s] в [%s]", given.c_str(), legal.c_str());
}

// One list of the renaming report: at most three pairs, then the count of
// the rest.
void format_rename_list(const VelquoraLogOptions& log, const char* heading, const std::vector<RenamePair>& pairs) {
  constexpr std::size_t kListed = 3;
  std::string text = heading;
  for (std::size_t i = 0; i < pairs.size() && i < kListed; ++i) {
    if (i != 0) text += ", ";
    text += format_rename_pair(pairs[i]);
  }
  // Only past three: with 5 pairs, three are listed and the message gets 2.
  if (pairs.size() > kListed)
    text += format_string(MessageCatalog::get_message(kMoreRenamesMessage), pairs.size() - kListed);
  text += '\n';
  log_text(log, LogMessageType::warning, std::move(text));
}

void collect_renamed(const LegalName& entry, std::vector<RenamePair>& pairs) {
  // given_name is set only when assign_legal_name changed the text, so a default such as "X#3"
  // that is admitted unchanged is not reported.
  if (!entry.given_name.empty()) pairs.emplace_back(entry.given_name, entry.name);
}

void collect_renamed(const LazyNameSpace& names, std::vector<RenamePair>& pairs) {
  for (const auto& element : names.renamed()) collect_renamed(element.second, pairs);
}

// Grows the range to hold `id`, when the holder has it.
void widen(IdRange& ids, std::int32_t id, const HolderNames& holder) {
  // Ids the holder lacks have no text, so they get default names and need no bit.
  if (id < 0 || static_cast<std::size_t>(id) >= holder.id_count()) return;
  // An empty range is replaced rather than widened, so the default {0, 0} does not pull id 0 in.
  // Ids 7 then 3 give {7, 8} and then {3, 8}.
  if (ids.first >= ids.last) {
    ids = {id, id + 1};
  } else {
    ids.first = std::min(ids.first, id);
    ids.last = std::max(ids.last, id + 1);
  }
}

// The ids the elements of each name space are named by.
IdRange column_ids(const record::Model& model, const HolderNames& holder) {
  IdRange ids;
  for (const record::Variable& variable : model.variables) widen(ids, variable.name_id, holder);
  return ids;
}

IdRange row_ids(const record::Model& model, const HolderNames& holder) {
  IdRange ids;
  // The objective is named in the row space, so a holder text it takes gets a bit rather than a
  // hash set entry.
  widen(ids, model.objective.name_id, holder);
  for (const record::Constraint& constraint : model.constraints) widen(ids, constraint.expression.name_id, holder);
  return ids;
}

}  // namespace

HolderNames::HolderNames()
    : lock_(names_holder_mutex()),
      holder_(*get_names_holder()),
      // Then no two ids hold one text, and an id stands for its text.
      all_distinct_(process_names_distinct_locked()) {}

std::int32_t HolderNames::find(std::string_view text) const { return find_process_name_locked(text); }

std::size_t HolderNames::id_count() const { return holder_.index.size(); }

LazyNameSpace::LazyNameSpace(const HolderNames& holder, std::size_t elements, IdRange ids)
    : holder_(holder),
      renamed_bits_(words_for(elements)),
      ids_(ids),
      taken_ids_(words_for(static_cast<std::size_t>(ids.last - ids.first))) {
  // Lets assign_legal_name's admit ask this space which holder texts are already kept, so a made
  // name cannot repeat one.
  names_.outside = this;
}

bool LazyNameSpace::id_taken(std::int32_t id) const {
  // Ids outside the range fall back to the hash set. An example is a made name whose text the
  // holder stores under an id no element uses.
  if (id >= ids_.first && id < ids_.last) return bit(taken_ids_, static_cast<std::size_t>(id - ids_.first));
  return taken_outside_.count(id) != 0;
}

void LazyNameSpace::take_id(std::int32_t id) {
  if (id >= ids_.first && id < ids_.last)
    set_bit(taken_ids_, static_cast<std::size_t>(id - ids_.first));
  else
    taken_outside_.insert(id);
}

bool LazyNameSpace::taken(std::string_view text) const {
  const std::int32_t id = holder_.find(text);
  // A text the holder does not store cannot be a kept holder name. names_ itself is checked by
  // assign_legal_name.
  return id >= 0 && id_taken(id);
}

void LazyNameSpace::mark(std::string_view text) {
  const std::int32_t id = holder_.find(text);
  if (id >= 0) take_id(id);
}

LegalName LazyNameSpace::add_single(std::string_view candidate) {
  LegalName entry;
  assign_legal_name(entry, candidate, names_);
  return entry;
}

void LazyNameSpace::add(std::int32_t id, const char* prefix) {
  // Elements are numbered by call order, so add must be called once per element, in order, before
  // finish.
  const std::size_t element = added_++;
  const char* text = holder_.text(id);
  std::string_view candidate;
  if (text != nullptr) {
    candidate = text;
    if (is_legal_name(candidate)) {
      // When holder texts may repeat, equal texts map to one id. The second element with that text
      // then finds the id taken and is renamed.
      const std::int32_t distinct = holder_.distinct_id(id, candidate);
      if (distinct >= 0 && !id_taken(distinct)) {
        take_id(distinct);
        return;
      }
    }
  } else {
    char digits[24];
    scratch_.assign(prefix);
    // The 24-byte buffer holds any 64-bit count. Prefix "X#" and element 12 give "X#12".
    scratch_.append(digits, std::to_chars(digits, digits + sizeof digits, element).ptr);
    candidate = scratch_;
  }
  // Reached for a missing, illegal or already taken name. Since elements only grow, renamed_ stays
  // sorted, as renamed_name's binary search needs.
  set_bit(renamed_bits_, element);
  renamed_.emplace_back(static_cast<std::uint32_t>(element), add_single(candidate));
}

void LazyNameSpace::finish() {
  // Only the naming asks what is taken; the writing that follows may reuse
  // the memory.
  std::vector<std::uint64_t>().swap(taken_ids_);
  std::unordered_set<std::int32_t>().swap(taken_outside_);
  ids_ = {};
}

const LegalName& LazyNameSpace::renamed_name(std::size_t element) const {
  const auto found = std::lower_bound(renamed_.begin(), renamed_.end(), element,
                                      [](const auto& entry, std::size_t e) { return entry.first < e; });
  // Only valid for elements whose renamed bit is set; name and entry check it first.
  return found->second;
}

LegalNames::LegalNames(const record::Model& model)
    : model_(model),
      columns_(holder_, model.variables.size(), column_ids(model, holder_)),
      rows_(holder_, model.constraints.size(), row_ids(model, holder_)),
      general_constraints_(model.general_constraints.size()) {
  for (const record::Variable& variable : model.variables) columns_.add(variable.name_id, "X#");
  columns_.finish();

  // The objective is a row of an MPS file, so it takes the first row name.
  const char* objective = holder_.text(model.objective.name_id);
  // Named before any row, so the objective keeps its text over a row with the same one. A missing
  // or empty name becomes "obj".
  objective_ = rows_.add_single(objective == nullptr || *objective == '\0' ? "obj" : objective);
  for (const record::Constraint& constraint : model.constraints) rows_.add(constraint.expression.name_id, "C#");
  rows_.finish();

  std::string scratch;
  for (std::size_t g = 0; g < model.general_constraints.size(); ++g) {
    std::string_view candidate = model.general_constraints[g].name;
    if (candidate.empty()) {
      // The default carries the constraint's position, so g = 0 gives "GC#0".
      scratch = "GC#" + std::to_string(g);
      candidate = scratch;
    }
    assign_legal_name(general_constraints_[g], candidate, general_constraint_names_);
  }
}

void LegalNames::report(const VelquoraLogOptions& log) const {
  // The locale is applied even when the output flag then stops the report.
  MessageCatalog::apply_locale();
  // Without the output flag nothing is logged: the lists are not worth
  // formatting (a model with many renamed names would build them per write).
  if (log.output_flag == nullptr || !*log.output_flag) return;
  std::vector<RenamePair> pairs;
  collect_renamed(columns_, pairs);
  if (!pairs.empty()) format_rename_list(log, MessageCatalog::get_message(kRenamedVariablesMessage), pairs);

  pairs.clear();
  collect_renamed(objective_, pairs);
  collect_renamed(rows_, pairs);
  for (const auto& item : general_constraints_) collect_renamed(item, pairs);
  if (!pairs.empty()) format_rename_list(log, MessageCatalog::get_message(kRenamedConstraintsMessage), pairs);
}

}  // namespace velquora::cpp_impl
