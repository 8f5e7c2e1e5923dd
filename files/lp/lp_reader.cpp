#include "files/lp/lp_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "core/catalog_ids.h"
#include "core/gen_expr_tables.h"
#include "files/lp/lp_column_index.h"
#include "files/lp/lp_lexer.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {

namespace {

// Tokens are lexed in batches of this many; the reader drops those it has
// used once as many have piled up, so the buffer stays small and warm.
constexpr std::size_t kTokenBatch = 4096;
constexpr std::size_t kOpenEnd = std::numeric_limits<std::size_t>::max();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Applies "expression relation value" to the bounds; "<" and ">" are refused.
void apply_relation(LpRelation relation, double value, double& lower, double& upper) {
  switch (relation) {
    case LpRelation::less_equal: upper = value; return;
    case LpRelation::greater_equal: lower = value; return;
    case LpRelation::equal: lower = upper = value; return;
    default: throw_illegal_file_format();
  }
}

// Sections are read in this order, whatever their order in the file: it
// decides the columns' numbers (by first mention).
int reading_rank(LpSection section) {
  switch (section) {
    case LpSection::minimize:
    case LpSection::maximize: return 0;
    case LpSection::constraints: return 1;
    case LpSection::general_constraints: return 2;
    case LpSection::bounds: return 3;
    case LpSection::generals: return 4;
    case LpSection::binaries: return 5;
    case LpSection::semi_continuous: return 6;
    case LpSection::sos: return 7;
    default: return 8;
  }
}

// Token positions count from the start of the file; the buffer holds those
// from base_ on. A section's end is known once the next keyword (or the end
// of the file) has been lexed: until then end_ is kOpenEnd and has() lexes on.
class LpParser {
 public:
  explicit LpParser(const std::string& path) : path_(path) {}

  std::shared_ptr<record::Model> parse();

 private:
  void open();
  bool read_file(bool keep_all);
  void keep_section(LpSection section, std::size_t position);
  void read_kept_sections();
  void read_section(LpSection section, std::size_t position);

  void read_objective(std::size_t position, bool maximize);
  void read_constraints(std::size_t position);
  void read_general_constraints(std::size_t position);
  void read_bounds(std::size_t position);
  void read_variable_types(std::size_t position, LpSection section);
  void read_sos(std::size_t position);

  void parse_expression(std::size_t& position, record::LinearTerms& terms, bool objective);
  void parse_quadratic(std::size_t& position, record::LinearTerms& terms, bool objective);
  std::int32_t column_of(std::int32_t name_id);
  void add_term(record::LinearTerms& terms, std::int32_t name_id, double coefficient);

  // Whether `position` lies inside the current section, lexing as needed.
  bool has(std::size_t position) {
    while (position < end_ && position - base_ >= tokens_->size()) lex_batch();
    return position < end_;
  }
  void lex_batch();
  // Sets end_ from the tokens lexed from `from` on.
  void find_end(std::size_t from);
  // The reader no longer looks at the tokens before `position`: the next
  // batch may take their place.
  void release(std::size_t position) {
    if (streaming_) released_ = position;
  }
  // A reference stays valid only until the next has().
  const LpToken& at(std::size_t position) const { return (*tokens_)[position - base_]; }

  // The token at `position`, which must lie in the section and be of `kind`.
  const LpToken& expect(std::size_t position, LpTokenKind kind) {
    require_lp_format(has(position) && at(position).kind == kind);
    return at(position);
  }
  bool is(std::size_t position, LpTokenKind kind) { return has(position) && at(position).kind == kind; }

  const std::string& path_;
  std::ifstream input_;
  std::optional<LpLexer> lexer_;
  std::vector<LpToken>* tokens_ = nullptr;
  std::size_t base_ = 0;
  std::size_t released_ = 0;  // tokens before it may be dropped
  std::size_t end_ = kOpenEnd;
  bool lexed_all_ = false;
  bool streaming_ = true;
  // The tokens of sections read after the file's end, by section.
  std::vector<LpToken> kept_[static_cast<int>(LpSection::end) + 1];
  LpColumnIndex column_by_name_;  // names-holder id -> variable position
  std::shared_ptr<record::Model> model_;
};

// The objective, the constraints and the bounds, nearly all of a file, are
// read as they are lexed, through a small token buffer; the tokens of the
// other sections are kept and read after the end of the file, in reading
// order. Only a file whose sections come so out of order that this would
// number its columns otherwise (or with two objectives) is read again,
// keeping every section.
std::shared_ptr<record::Model> LpParser::parse() {
  if (!read_file(false)) read_file(true);
  read_kept_sections();
  lexer_.reset();
  model_->source_path = path_;
  const std::size_t slash = path_.rfind('/');
  model_->name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  return std::move(model_);
}

// About one distinct name in 48 bytes of text, as in files with a line per
// column; the guess is capped, and a larger file's cache grows as it must.
std::size_t expected_names(const std::string& path) {
  constexpr std::uintmax_t kBytesPerName = 48;
  constexpr std::uintmax_t kMostExpected = std::uintmax_t{1} << 16;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<std::size_t>(std::min(size / kBytesPerName, kMostExpected));
}

void LpParser::open() {
  lexer_.reset();
  input_.close();
  input_.open(path_, std::ios::in | std::ios::binary);
  require_lp_format(input_.is_open());
  lexer_.emplace(input_, expected_names(path_));
  tokens_ = &lexer_->tokens();
  tokens_->reserve(3 * kTokenBatch);
  base_ = 0;
  released_ = 0;
  end_ = kOpenEnd;
  lexed_all_ = false;
  streaming_ = true;
  for (std::vector<LpToken>& kept : kept_) kept.clear();
  column_by_name_.clear();
  model_ = std::make_shared<record::Model>();
  model_->sense = objective_sense::minimize;
  lexer_->fill_window();
}

void LpParser::lex_batch() {
  // Dropped only here, just before the buffer runs out, so that few tokens move.
  if (released_ - base_ >= kTokenBatch) {
    tokens_->erase(tokens_->begin(), tokens_->begin() + static_cast<std::ptrdiff_t>(released_ - base_));
    base_ = released_;
  }
  const std::size_t first = tokens_->size();
  lexed_all_ = !lexer_->process_lexemes(first + kTokenBatch);
  find_end(base_ + first);
}

void LpParser::find_end(std::size_t from) {
  const std::vector<LpToken>& tokens = *tokens_;
  for (std::size_t i = from - base_; i < tokens.size(); ++i) {
    if (tokens[i].kind == LpTokenKind::section) {
      end_ = base_ + i;
      return;
    }
  }
  end_ = lexed_all_ ? base_ + tokens.size() : kOpenEnd;
}

// False, with nothing of the model kept, when the sections read as they come
// are out of reading order.
bool LpParser::read_file(bool keep_all) {
  open();
  std::size_t position = 0;
  while (has(position)) release(++position);  // tokens before the first keyword say nothing
  bool opened[static_cast<int>(LpSection::end) + 1] = {};
  bool any_keyword = false;
  int last_rank = -1;
  bool bounds_added_columns = false;
  while (end_ - base_ < tokens_->size()) {  // a keyword is at end_
    any_keyword = true;
    const LpSection section = at(end_).section();
    position = end_ + 1;
    find_end(position);
    // A keyword followed by nothing or by another keyword opens no section.
    if (!has(position)) continue;
    bool& seen = opened[static_cast<int>(section)];
    require_lp_format(!seen);
    seen = true;
    // Nothing may follow "end" but another section.
    require_lp_format(section != LpSection::end);
    const int rank = reading_rank(section);
    if (keep_all || (rank > reading_rank(LpSection::constraints) && section != LpSection::bounds)) {
      keep_section(section, position);
      continue;
    }
    if (rank <= last_rank) return false;
    last_rank = rank;
    const std::size_t columns = model_->variables.size();
    read_section(section, position);
    if (section == LpSection::bounds) bounds_added_columns = model_->variables.size() != columns;
  }
  // Garbage, or another program's dialect, is not an empty model.
  require_lp_format(any_keyword);
  // General constraints, kept, are read after the bounds although they come
  // first in reading order: that is the same only if no column is new in the bounds.
  return !bounds_added_columns || kept_[static_cast<int>(LpSection::general_constraints)].empty();
}

void LpParser::keep_section(LpSection section, std::size_t position) {
  std::vector<LpToken>& kept = kept_[static_cast<int>(section)];
  for (; has(position); release(++position)) kept.push_back(at(position));
}

void LpParser::read_kept_sections() {
  // Only one objective is read: a minimization when the file has both.
  if (!kept_[static_cast<int>(LpSection::minimize)].empty()) kept_[static_cast<int>(LpSection::maximize)].clear();
  LpSection order[static_cast<int>(LpSection::end)];
  int count = 0;
  for (int i = 0; i < static_cast<int>(LpSection::end); ++i)
    if (!kept_[i].empty()) order[count++] = static_cast<LpSection>(i);
  std::stable_sort(order, order + count, [](LpSection a, LpSection b) { return reading_rank(a) < reading_rank(b); });
  streaming_ = false;
  for (int i = 0; i < count; ++i) {
    tokens_ = &kept_[static_cast<int>(order[i])];
    base_ = 0;
    end_ = tokens_->size();
    read_section(order[i], 0);
  }
}

void LpParser::read_section(LpSection section, std::size_t position) {
  switch (section) {
    case LpSection::minimize:
    case LpSection::maximize: read_objective(position, section == LpSection::maximize); break;
    case LpSection::constraints: read_constraints(position); break;
    case LpSection::general_constraints: read_general_constraints(position); break;
    case LpSection::bounds: read_bounds(position); break;
    case LpSection::sos: read_sos(position); break;
    default: read_variable_types(position, section); break;
  }
}

std::int32_t LpParser::column_of(std::int32_t name_id) {
  require_lp_format(name_id >= 0);
  std::int32_t& column = column_by_name_[name_id];
  if (column == LpColumnIndex::kNone) {
    require_lp_format(model_->variables.size() < static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()));
    column = static_cast<std::int32_t>(model_->variables.size());
    record::Variable& variable = model_->variables.emplace_back();
    variable.name_id = name_id;
  }
  return column;
}

// ---- expressions -----------------------------------------------------------

// Stored field by field: a term built whole on the stack and copied costs a
// failed store forwarding on every term.
void LpParser::add_term(record::LinearTerms& terms, std::int32_t name_id, double coefficient) {
  const std::int32_t column = column_of(name_id);
  record::LinearTerm& term = terms.linear.emplace_back();
  term.index = column;
  term.coefficient = coefficient;
}

void LpParser::parse_expression(std::size_t& position, record::LinearTerms& terms, bool objective) {
  if (is(position, LpTokenKind::label)) terms.name_id = at(position++).payload.id;
  // Room for the terms already lexed, most often all of them; their
  // columns' entries start loading meanwhile, all at once.
  std::size_t names = 0;
  const std::size_t lexed = std::min(end_, base_ + tokens_->size());
  for (std::size_t i = position; i < lexed; ++i) {
    const LpToken& token = at(i);
    if (token.kind == LpTokenKind::name) {
      ++names;
      column_by_name_.prefetch(token.payload.id);
    } else if (token.kind != LpTokenKind::number) {
      break;
    }
  }
  terms.linear.reserve(terms.linear.size() + names);
  while (has(position)) {
    release(position);
    const LpTokenKind kind = at(position).kind;
    if (kind == LpTokenKind::number) {
      const double value = at(position).payload.number;
      if (is(position + 1, LpTokenKind::name)) {
        // A zero coefficient adds nothing, not even the variable.
        if (value != 0.0) add_term(terms, at(position + 1).payload.id, value);
        position += 2;
      } else {
        terms.constant += value;
        ++position;
      }
    } else if (kind == LpTokenKind::name) {
      add_term(terms, at(position).payload.id, 1.0);
      ++position;
    } else if (kind == LpTokenKind::open) {
      parse_quadratic(position, terms, objective);
    } else {
      return;
    }
  }
}

// "[ 2 x ^ 2 + 3 x * y ]", followed by "/ 2" in the objective, whose terms
// are then halved.
void LpParser::parse_quadratic(std::size_t& position, record::LinearTerms& terms, bool objective) {
  ++position;
  const std::size_t first_term = terms.quadratic.size();
  for (;;) {
    require_lp_format(has(position));
    if (at(position).kind == LpTokenKind::close) {
      ++position;
      break;
    }
    double coefficient = 1.0;
    if (at(position).kind == LpTokenKind::number) coefficient = at(position++).payload.number;
    const std::int32_t first_name = expect(position++, LpTokenKind::name).payload.id;
    require_lp_format(has(position));
    if (at(position).kind == LpTokenKind::caret) {
      require_lp_format(expect(position + 1, LpTokenKind::number).payload.number == 2.0);
      position += 2;
      const std::int32_t column = column_of(first_name);
      terms.quadratic.push_back(record::QuadTerm{column, column, coefficient});
    } else {
      expect(position, LpTokenKind::star);
      const std::int32_t second = column_of(expect(position + 1, LpTokenKind::name).payload.id);
      position += 2;
      terms.quadratic.push_back(record::QuadTerm{column_of(first_name), second, coefficient});
    }
  }
  if (!objective) return;
  expect(position, LpTokenKind::slash);
  require_lp_format(expect(position + 1, LpTokenKind::number).payload.number == 2.0);
  position += 2;
  for (std::size_t i = first_term; i < terms.quadratic.size(); ++i) terms.quadratic[i].coefficient /= 2.0;
}

// ---- sections --------------------------------------------------------------
// Each reads from `position` to the end of its section.

void LpParser::read_objective(std::size_t position, bool maximize) {
  model_->sense = maximize ? 1 : 0;
  parse_expression(position, model_->objective, true);
  require_lp_format(!has(position));
}

void LpParser::read_constraints(std::size_t position) {
  while (has(position)) {
    record::Constraint& constraint = model_->constraints.emplace_back();
    // A relation with nothing before it is the tail of a range ("x <= 1 <= 2"),
    // which this format does not have.
    const std::size_t start = position;
    parse_expression(position, constraint.expression, false);
    require_lp_format(position > start);
    const LpRelation relation = expect(position, LpTokenKind::relation).relation();
    const double value = expect(position + 1, LpTokenKind::number).payload.number;
    position += 2;
    if (!is(position, LpTokenKind::arrow)) {
      apply_relation(relation, value, constraint.lower, constraint.upper);
      continue;
    }
    // "b = 1 -> expression relation value": the condition was read first.
    ++position;
    require_lp_format(!constraint.expression.linear.empty());
    constraint.indicator_variable = constraint.expression.linear.front().index;
    constraint.indicator_value = value != 0.0 ? 1 : 0;  // NaN counts as not 0
    record::LinearTerms expression;
    expression.name_id = constraint.expression.name_id;
    parse_expression(position, expression, false);
    const LpRelation second = expect(position, LpTokenKind::relation).relation();
    const double bound = expect(position + 1, LpTokenKind::number).payload.number;
    position += 2;
    constraint.lower = -kInfinity;
    constraint.upper = kInfinity;
    apply_relation(second, bound, constraint.lower, constraint.upper);
    constraint.expression = std::move(expression);
    ++model_->indicator_count;
  }
}

// name : variable = NL : ( OPERATOR , VALUE , PARENT ) ...
void LpParser::read_general_constraints(std::size_t position) {
  VelquoraNamesHolder* names = get_names_holder();
  while (has(position)) {
    release(position);
    record::GeneralConstraintItem item;
    item.name = names->get_name(expect(position, LpTokenKind::label).payload.id);
    item.variable = column_of(expect(position + 1, LpTokenKind::name).payload.id);
    require_lp_format(expect(position + 2, LpTokenKind::relation).relation() == LpRelation::equal);
    expect(position + 3, LpTokenKind::nonlinear);
    position += 4;
    require_lp_format(has(position));
    while (is(position, LpTokenKind::open)) {
      gen_expr_type type;
      require_lp_format(
          gen_expr_type_from_name(names->get_name(expect(position + 1, LpTokenKind::name).payload.id), type));
      position += 2;
      record::GenExprItem node = record::GenExprItem::make_operation(static_cast<std::int32_t>(type), -1);
      if (type == gen_expr_type::variable) {
        const std::int32_t column = column_of(expect(position, LpTokenKind::name).payload.id);
        node = record::GenExprItem::make_variable(-1, column);
      } else {
        const double value = expect(position, LpTokenKind::number).payload.number;
        if (type == gen_expr_type::constant) node = record::GenExprItem::make_constant(-1, value);
      }
      // The parent must be an earlier node, or -1 for the root.
      const double parent = expect(position + 1, LpTokenKind::number).payload.number;
      require_lp_format(parent == std::trunc(parent) && parent >= -1.0 &&
                        parent < static_cast<double>(item.nodes.size()));
      node.parent = static_cast<std::int32_t>(parent);
      expect(position + 2, LpTokenKind::close);
      position += 3;
      item.nodes.push_back(node);
    }
    model_->general_constraints.push_back(std::move(item));
  }
}

void LpParser::read_bounds(std::size_t position) {
  while (has(position)) {
    release(position);
    if (at(position).kind == LpTokenKind::name) {
      const std::int32_t name_id = at(position).payload.id;
      const std::uint64_t line = at(position).line;
      // A lone name on its line says nothing.
      if (!has(position + 1) || at(position + 1).line != line) {
        ++position;
        continue;
      }
      record::Variable& variable = model_->variables[static_cast<std::size_t>(column_of(name_id))];
      if (at(position + 1).kind == LpTokenKind::free) {
        variable.lower = -kInfinity;
        variable.upper = kInfinity;
        position += 2;
        continue;
      }
      const LpRelation relation = expect(position + 1, LpTokenKind::relation).relation();
      const double value = expect(position + 2, LpTokenKind::number).payload.number;
      apply_relation(relation, value, variable.lower, variable.upper);
      position += 3;
      continue;
    }
    // value relation name [<= value]
    const double value = expect(position, LpTokenKind::number).payload.number;
    const LpRelation relation = expect(position + 1, LpTokenKind::relation).relation();
    const std::int32_t name_id = expect(position + 2, LpTokenKind::name).payload.id;
    record::Variable& variable = model_->variables[static_cast<std::size_t>(column_of(name_id))];
    position += 3;
    switch (relation) {
      case LpRelation::less_equal: variable.lower = value; break;
      case LpRelation::greater_equal: variable.upper = value; break;
      case LpRelation::equal: variable.lower = variable.upper = value; break;
      default: throw_illegal_file_format();
    }
    if (!is(position, LpTokenKind::relation)) continue;
    require_lp_format(relation == LpRelation::less_equal && at(position).relation() == LpRelation::less_equal);
    variable.upper = expect(position + 1, LpTokenKind::number).payload.number;
    position += 2;
  }
}

void LpParser::read_variable_types(std::size_t position, LpSection section) {
  for (; has(position); ++position) {
    release(position);
    record::Variable& variable =
        model_->variables[static_cast<std::size_t>(column_of(expect(position, LpTokenKind::name).payload.id))];
    switch (section) {
      case LpSection::generals:
        variable.type =
            variable.type == variable_type::semicontinuous ? variable_type::semiinteger : variable_type::integer;
        break;
      case LpSection::binaries:
        variable.type = variable_type::binary;
        if (variable.upper == kInfinity) variable.upper = 1.0;
        break;
      default:  // semi-continuous
        variable.type =
            variable.type == variable_type::integer ? variable_type::semiinteger : variable_type::semicontinuous;
        break;
    }
  }
}

// name : S1 :: member : weight member : weight ...
void LpParser::read_sos(std::size_t position) {
  while (has(position)) {
    release(position);
    record::SosRecord& record = model_->sos.emplace_back();
    record.name_id = expect(position, LpTokenKind::label).payload.id;
    record.type = static_cast<std::int16_t>(expect(position + 1, LpTokenKind::sos_type).payload.byte + 1);
    position += 2;
    while (is(position, LpTokenKind::label) && is(position + 1, LpTokenKind::number)) {
      const std::int32_t column = column_of(at(position).payload.id);
      record.entries.push_back(record::SosEntry{column, at(position + 1).payload.number});
      position += 2;
    }
  }
}

}  // namespace

std::shared_ptr<record::Model> parse_lp_file(const std::string& path) { return LpParser(path).parse(); }

int read_lp_model_record(const VelquoraLogOptions& log, const std::string& path,
                         std::shared_ptr<record::Model>& model) {
  std::shared_ptr<record::Model> read;
  try {
    read = parse_lp_file(path);
  } catch (const std::invalid_argument&) {
    std::FILE* probe = std::fopen(path.c_str(), "r");
    if (probe == nullptr) return lp_read_file_missing;
    std::fclose(probe);
    return lp_read_bad_model;
  }
  model = std::move(read);
  if (model->sos.empty()) return lp_read_success;
  log_catalog_message(log, LogMessageType::error, kSosNotSupportedMessage);
  return lp_read_bad_model;
}

}  // namespace velquora::cpp_impl
