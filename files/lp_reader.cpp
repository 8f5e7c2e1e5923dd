/*
 * Reads an LP-format text file into a shared Model. LpParser first turns the whole file into
 * tokens with LpLexer, then cuts the tokens into one range per section keyword, then reads the
 * sections in a fixed order: objective, constraints, general constraints, bounds, variable types,
 * SOS. Every reader maps names-holder ids to variable positions through column_of, which creates a
 * variable the first time a name is met, so positions follow the order of first mention in that
 * reading order. Format errors go through require_lp_format or throw_illegal_file_format, and
 * read_lp_model_record turns a std::invalid_argument into a status code.
 */
#include "files/lp_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <stdexcept>
#include <utility>

#include "core/gen_expr_tables.h"
#include "files/lp_lexer.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {

namespace {

// The smallest token reservation, also used when the file size cannot be read.
constexpr std::size_t kReservedTokens = 1048576;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Applies "expression relation value" to the bounds; "<" and ">" are refused.
void apply_relation(LpRelation relation, double value, double& lower, double& upper) {
  // For "x >= 3" only lower becomes 3 and upper keeps its value; "=" sets both bounds to the
  // value.
  switch (relation) {
    case LpRelation::less_equal: upper = value; return;
    case LpRelation::greater_equal: lower = value; return;
    case LpRelation::equal: lower = upper = value; return;
    default: throw_illegal_file_format();
  }
}

// The tokens of one section: [begin, end) of the token vector.
struct SectionRange {
  std::size_t begin;
  std::size_t end;
};

class LpParser {
 public:
  explicit LpParser(const std::string& path) : path_(path) {}

  // The sections are read in a fixed order, whatever their order in the file.
  std::shared_ptr<Model> parse();

 private:
  void tokenize();
  void split_sections();
  const SectionRange* range_of(LpSection section) const;

  void read_objective();
  void read_constraints(const SectionRange& range);
  void read_general_constraints(const SectionRange& range);
  void read_bounds(const SectionRange& range);
  void read_variable_types(const SectionRange& range, LpSection section);
  void read_sos(const SectionRange& range);

  void parse_expression(std::size_t& position, std::size_t end, LinearTerms& terms, bool objective);
  void parse_quadratic(std::size_t& position, std::size_t end, LinearTerms& terms, bool objective);
  std::int32_t column_of(std::int32_t name_id);

  // The token at `position`, which must lie before `end` and be of `kind`.
  const LpToken& expect(std::size_t position, std::size_t end, LpTokenKind kind) const {
    require_lp_format(position < end && tokens_[position].kind == kind);
    return tokens_[position];
  }
  bool is(std::size_t position, std::size_t end, LpTokenKind kind) const {
    return position < end && tokens_[position].kind == kind;
  }

  // A reference: the string passed to the constructor must outlive the parser, as it does in
  // parse_lp_file, where the parser lives for one expression.
  const std::string& path_;
  std::vector<LpToken> tokens_;
  // Keyed by the section's byte, so each section has at most one range; split_sections refuses a
  // second range for the same section.
  std::map<std::uint8_t, SectionRange> sections_;
  std::vector<std::int32_t> column_by_name_;  // names-holder id -> variable position, or -1
  // parse() moves this out, so one parser yields one model.
  std::shared_ptr<Model> model_ = std::make_shared<Model>();
};

std::shared_ptr<Model> LpParser::parse() {
  tokenize();
  split_sections();

  // The order of these calls numbers the variables: for an objective "x + y" and a constraint "z +
  // x", x gets 0, y gets 1 and z gets 2.
  read_objective();
  if (const SectionRange* range = range_of(LpSection::constraints)) read_constraints(*range);
  if (const SectionRange* range = range_of(LpSection::general_constraints))
    read_general_constraints(*range);
  if (const SectionRange* range = range_of(LpSection::bounds)) read_bounds(*range);
  for (LpSection section : {LpSection::generals, LpSection::binaries, LpSection::semi_continuous})
    if (const SectionRange* range = range_of(section)) read_variable_types(*range, section);
  if (const SectionRange* range = range_of(LpSection::sos)) read_sos(*range);
  // Nothing may follow "end" but another section.
  require_lp_format(range_of(LpSection::end) == nullptr);

  model_->source_path = path_;
  const std::size_t slash = path_.rfind('/');
  // Only '/' is taken as a separator: "dir/a.lp" gives "a.lp", and a path without '/' is kept
  // whole.
  model_->name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  return std::move(model_);
}

void LpParser::tokenize() {
  std::ifstream input(path_, std::ios::in | std::ios::binary);
  require_lp_format(input.is_open());
  LpLexer lexer(input);
  // Typical files hold a token every four or five bytes; reserving by the
  // file's size spares the copies of a growing vector (untouched pages cost
  // nothing).
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(path_, error);
  // A 40,000,000-byte file reserves 10,000,000 tokens, while files under 4 MiB get
  // kReservedTokens.
  lexer.tokens().reserve(error ? kReservedTokens : std::max<std::size_t>(kReservedTokens, bytes / 4));
  lexer.fill_window();
  lexer.process_lexemes();
  lexer.release_input();
  tokens_ = std::move(lexer.tokens());
}

void LpParser::split_sections() {
  bool any_keyword = false;
  std::uint8_t open = 0;
  std::size_t open_begin = 0;
  // `open` of 0 stands for no open section, so a keyword that opened nothing records nothing when
  // the next keyword closes it.
  auto close = [&](std::size_t end) {
    if (open != 0) sections_.emplace(open, SectionRange{open_begin, end});
    open = 0;
  };
  for (std::size_t i = 0; i < tokens_.size(); ++i) {
    if (tokens_[i].kind != LpTokenKind::section) continue;
    any_keyword = true;
    close(i);
    // A keyword followed by nothing or by another keyword opens no section.
    if (i + 1 == tokens_.size() || tokens_[i + 1].kind == LpTokenKind::section) continue;
    open = tokens_[i].payload.byte;
    // A section that appears twice in the file is refused rather than merged.
    require_lp_format(sections_.count(open) == 0);
    open_begin = i + 1;
  }
  close(tokens_.size());
  // Garbage, or another program's dialect, is not an empty model.
  require_lp_format(any_keyword);
}

const SectionRange* LpParser::range_of(LpSection section) const {
  const auto found = sections_.find(static_cast<std::uint8_t>(section));
  return found == sections_.end() ? nullptr : &found->second;
}

std::int32_t LpParser::column_of(std::int32_t name_id) {
  require_lp_format(name_id >= 0);
  const std::size_t id = static_cast<std::size_t>(name_id);
  // The table grows on demand up to the largest id met, with -1 for names not yet seen.
  if (id >= column_by_name_.size()) column_by_name_.resize(id + 1, -1);
  std::int32_t& column = column_by_name_[id];
  if (column < 0) {
    // Positions are int32, so a model may have at most INT32_MAX variables.
    require_lp_format(model_->variables.size() < static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()));
    column = static_cast<std::int32_t>(model_->variables.size());
    Variable& variable = model_->variables.emplace_back();
    variable.name_id = name_id;
  }
  return column;
}

// ---- expressions -----------------------------------------------------------

void LpParser::parse_expression(std::size_t& position, std::size_t end, LinearTerms& terms,
                                bool objective) {
  // An optional label first names the row or the objective.
  if (is(position, end, LpTokenKind::label)) terms.name_id = tokens_[position++].payload.id;
  // Counts the name tokens up to the first token that is neither a name nor a number, only to size
  // the reservation; names with a zero coefficient are counted too.
  std::size_t names = 0;
  for (std::size_t i = position; i < end; ++i) {
    if (tokens_[i].kind == LpTokenKind::name) ++names;
    else if (tokens_[i].kind != LpTokenKind::number) break;
  }
  terms.linear.reserve(terms.linear.size() + names);
  while (position < end) {
    const LpToken& token = tokens_[position];
    // Tokens number 3, name x, number 5 give the term (x, 3) and add 5 to the constant.
    if (token.kind == LpTokenKind::number) {
      const double value = token.payload.number;
      if (is(position + 1, end, LpTokenKind::name)) {
        // A zero coefficient adds nothing, not even the variable.
        if (value != 0.0)
          terms.linear.push_back(LinearTerm{column_of(tokens_[position + 1].payload.id), value});
        position += 2;
      } else {
        terms.constant += value;
        ++position;
      }
    } else if (token.kind == LpTokenKind::name) {
      // A name without a number before it has coefficient 1.
      terms.linear.push_back(LinearTerm{column_of(token.payload.id), 1.0});
      ++position;
    } else if (token.kind == LpTokenKind::open) {
      parse_quadratic(position, end, terms, objective);
    } else {
      // Any other token, such as a relation or an arrow, ends the expression, and `position` is
      // left on it for the caller.
      return;
    }
  }
}

// "[ 2 x ^ 2 + 3 x * y ]", followed by "/ 2" in the objective, whose terms
// are then halved.
void LpParser::parse_quadratic(std::size_t& position, std::size_t end, LinearTerms& terms,
                               bool objective) {
  ++position;
  // Marks where this bracket's terms begin, so the halving below touches only them.
  const std::size_t first_term = terms.quadratic.size();
  for (;;) {
    require_lp_format(position < end);
    if (tokens_[position].kind == LpTokenKind::close) {
      ++position;
      break;
    }
    double coefficient = 1.0;
    if (tokens_[position].kind == LpTokenKind::number) coefficient = tokens_[position++].payload.number;
    const std::int32_t first_name = expect(position++, end, LpTokenKind::name).payload.id;
    require_lp_format(position < end);
    if (tokens_[position].kind == LpTokenKind::caret) {
      // Only the exponent 2 is accepted after a caret.
      require_lp_format(expect(position + 1, end, LpTokenKind::number).payload.number == 2.0);
      position += 2;
      const std::int32_t column = column_of(first_name);
      terms.quadratic.push_back(QuadTerm{column, column, coefficient});
    } else {
      expect(position, end, LpTokenKind::star);
      // The second name's column_of runs before the first's on the next line, so in "x * y" with
      // both names new, y gets the lower position.
      const std::int32_t second = column_of(expect(position + 1, end, LpTokenKind::name).payload.id);
      position += 2;
      terms.quadratic.push_back(QuadTerm{column_of(first_name), second, coefficient});
    }
  }
  if (!objective) return;
  expect(position, end, LpTokenKind::slash);
  require_lp_format(expect(position + 1, end, LpTokenKind::number).payload.number == 2.0);
  position += 2;
  // "[ 2 x ^ 2 ] / 2" leaves x squared with coefficient 1.
  for (std::size_t i = first_term; i < terms.quadratic.size(); ++i) terms.quadratic[i].coefficient /= 2.0;
}

// ---- sections --------------------------------------------------------------

void LpParser::read_objective() {
  model_->objective = LinearTerms();
  const SectionRange* range = range_of(LpSection::minimize);
  // Sense 0 is minimize and 1 is maximize; when both sections exist minimize wins, and with
  // neither the objective stays empty with sense 0.
  model_->sense = 0;
  if (range == nullptr) {
    range = range_of(LpSection::maximize);
    if (range == nullptr) return;
    model_->sense = 1;
  }
  std::size_t position = range->begin;
  parse_expression(position, range->end, model_->objective, true);
  // The whole section must be one expression; a trailing token is an error.
  require_lp_format(position == range->end);
}

void LpParser::read_constraints(const SectionRange& range) {
  std::size_t position = range.begin;
  while (position < range.end) {
    Constraint& constraint = model_->constraints.emplace_back();
    // A relation with nothing before it is the tail of a range ("x <= 1 <= 2"),
    // which this format does not have.
    const std::size_t start = position;
    parse_expression(position, range.end, constraint.expression, false);
    // An expression must take at least one token, so a section that starts with a relation is
    // refused.
    require_lp_format(position > start);
    const LpRelation relation = expect(position, range.end, LpTokenKind::relation).relation();
    const double value = expect(position + 1, range.end, LpTokenKind::number).payload.number;
    position += 2;
    if (!is(position, range.end, LpTokenKind::arrow)) {
      apply_relation(relation, value, constraint.lower, constraint.upper);
      continue;
    }
    // "b = 1 -> expression relation value": the condition was read first.
    ++position;
    // A condition such as "0 b = 1" leaves no linear term and is refused.
    require_lp_format(!constraint.expression.linear.empty());
    constraint.indicator_variable = constraint.expression.linear.front().index;
    constraint.indicator_value = value != 0.0 ? 1 : 0;  // NaN counts as not 0
    LinearTerms expression;
    // The row keeps the label read before the condition.
    expression.name_id = constraint.expression.name_id;
    parse_expression(position, range.end, expression, false);
    const LpRelation second = expect(position, range.end, LpTokenKind::relation).relation();
    const double bound = expect(position + 1, range.end, LpTokenKind::number).payload.number;
    position += 2;
    // The bounds are reset so that only the second relation sets one; the first relation and its
    // value serve only as the condition.
    constraint.lower = -kInfinity;
    constraint.upper = kInfinity;
    apply_relation(second, bound, constraint.lower, constraint.upper);
    constraint.expression = std::move(expression);
    ++model_->indicator_count;
  }
}

// name : variable = NL : ( OPERATOR , VALUE , PARENT ) ...
void LpParser::read_general_constraints(const SectionRange& range) {
  VelquoraNamesHolder* names = get_names_holder();
  std::size_t position = range.begin;
  while (position < range.end) {
    GeneralConstraintItem item;
    // Each item begins with the fixed prefix label, variable name, "=", and the nonlinear marker,
    // four tokens in all.
    item.name = names->get_name(expect(position, range.end, LpTokenKind::label).payload.id);
    item.variable = column_of(expect(position + 1, range.end, LpTokenKind::name).payload.id);
    require_lp_format(expect(position + 2, range.end, LpTokenKind::relation).relation() == LpRelation::equal);
    expect(position + 3, range.end, LpTokenKind::nonlinear);
    position += 4;
    require_lp_format(position < range.end);
    // Each node takes five tokens: open, operator name, value, parent number and close; the item
    // ends at the first token that is not an open, where the next item starts.
    while (is(position, range.end, LpTokenKind::open)) {
      gen_expr_type type;
      require_lp_format(gen_expr_type_from_name(
          names->get_name(expect(position + 1, range.end, LpTokenKind::name).payload.id), type));
      position += 2;
      GenExprItem node = GenExprItem::make_operation(static_cast<std::int32_t>(type), -1);
      if (type == gen_expr_type::variable) {
        const std::int32_t column = column_of(expect(position, range.end, LpTokenKind::name).payload.id);
        node = GenExprItem::make_variable(-1, column);
      } else {
        // For types other than variable and constant the number must still be there, and the node
        // stays an operation of that type.
        const double value = expect(position, range.end, LpTokenKind::number).payload.number;
        if (type == gen_expr_type::constant) node = GenExprItem::make_constant(-1, value);
      }
      // The parent must be an earlier node, or -1 for the root.
      const double parent = expect(position + 1, range.end, LpTokenKind::number).payload.number;
      // The third node, with two nodes before it, may have parent -1, 0 or 1; 2 or 1.5 is refused,
      // so every parent comes before its children.
      require_lp_format(parent == std::trunc(parent) && parent >= -1.0 &&
                        parent < static_cast<double>(item.nodes.size()));
      node.parent = static_cast<std::int32_t>(parent);
      expect(position + 2, range.end, LpTokenKind::close);
      position += 3;
      item.nodes.push_back(node);
    }
    model_->general_constraints.push_back(std::move(item));
  }
}

void LpParser::read_bounds(const SectionRange& range) {
  const std::size_t end = range.end;
  std::size_t position = range.begin;
  while (position < end) {
    const LpToken& token = tokens_[position];
    if (token.kind == LpTokenKind::name) {
      // A lone name on its line says nothing.
      if (position + 1 == end || tokens_[position + 1].line != token.line) {
        ++position;
        continue;
      }
      // The reference is taken after column_of, which may append to the variables, and is not used
      // after any later column_of call.
      Variable& variable = model_->variables[static_cast<std::size_t>(column_of(token.payload.id))];
      if (tokens_[position + 1].kind == LpTokenKind::free) {
        variable.lower = -kInfinity;
        variable.upper = kInfinity;
        position += 2;
        continue;
      }
      const LpRelation relation = expect(position + 1, end, LpTokenKind::relation).relation();
      const double value = expect(position + 2, end, LpTokenKind::number).payload.number;
      apply_relation(relation, value, variable.lower, variable.upper);
      position += 3;
      continue;
    }
    // value relation name [<= value]
    const double value = expect(position, end, LpTokenKind::number).payload.number;
    const LpRelation relation = expect(position + 1, end, LpTokenKind::relation).relation();
    const std::int32_t name_id = expect(position + 2, end, LpTokenKind::name).payload.id;
    Variable& variable = model_->variables[static_cast<std::size_t>(column_of(name_id))];
    position += 3;
    switch (relation) {
      case LpRelation::less_equal: variable.lower = value; break;
      case LpRelation::greater_equal: variable.upper = value; break;
      case LpRelation::equal: variable.lower = variable.upper = value; break;
      default: throw_illegal_file_format();
    }
    if (!is(position, end, LpTokenKind::relation)) continue;
    // A second relation is taken only in "0 <= x <= 10" form, both relations being "<=", and it
    // sets the upper bound.
    require_lp_format(relation == LpRelation::less_equal &&
                      tokens_[position].relation() == LpRelation::less_equal);
    variable.upper = expect(position + 1, end, LpTokenKind::number).payload.number;
    position += 2;
  }
}

void LpParser::read_variable_types(const SectionRange& range, LpSection section) {
  for (std::size_t position = range.begin; position < range.end; ++position) {
    Variable& variable = model_->variables[static_cast<std::size_t>(
        column_of(expect(position, range.end, LpTokenKind::name).payload.id))];
    switch (section) {
      case LpSection::generals:
        // Generals are read before binaries and semi-continuous, so a variable in generals and
        // semi-continuous ends as 4, while one in generals and binaries ends as 1.
        variable.type = variable.type == 3 ? 4 : 2;
        break;
      case LpSection::binaries:
        variable.type = 1;
        // Bounds are read first, so a finite upper bound from the bounds section is kept for a
        // binary.
        if (variable.upper == kInfinity) variable.upper = 1.0;
        break;
      default:  // semi-continuous
        variable.type = variable.type == 2 ? 4 : 3;
        break;
    }
  }
}

// name : S1 :: member : weight member : weight ...
void LpParser::read_sos(const SectionRange& range) {
  std::size_t position = range.begin;
  while (position < range.end) {
    SosRecord& record = model_->sos.emplace_back();
    record.name_id = expect(position, range.end, LpTokenKind::label).payload.id;
    // The stored type is the token's byte plus one.
    record.type = static_cast<std::int16_t>(expect(position + 1, range.end, LpTokenKind::sos_type).payload.byte + 1);
    position += 2;
    // Members are read while a label is followed by a number; a label followed by an SOS type ends
    // the loop and starts the next record.
    while (is(position, range.end, LpTokenKind::label) && is(position + 1, range.end, LpTokenKind::number)) {
      const std::int32_t column = column_of(tokens_[position].payload.id);
      record.entries.push_back(SosEntry{column, tokens_[position + 1].payload.number});
      position += 2;
    }
  }
}

}  // namespace

std::shared_ptr<Model> parse_lp_file(const std::string& path) { return LpParser(path).parse(); }

int read_lp_model_record(const VelquoraLogOptions& log, const std::string& path,
                         std::shared_ptr<Model>& model) {
  std::shared_ptr<Model> read;
  try {
    read = parse_lp_file(path);
  } catch (const std::invalid_argument&) {
    // Any std::invalid_argument from parsing lands here, and the open probe tells a file that
    // cannot be opened apart from one whose content was refused.
    std::FILE* probe = std::fopen(path.c_str(), "r");
    if (probe == nullptr) return lp_read_file_missing;
    std::fclose(probe);
    return lp_read_bad_model;
  }
  // The parsed model is handed to the caller before the SOS check, so `model` holds it even when
  // an SOS record turns the result into lp_read_bad_model.
  model = std::move(read);
  if (model->sos.empty()) return lp_read_success;
  log_catalog_message(log, LogMessageType::error, 68);
  return lp_read_bad_model;
}

}  // namespace velquora::cpp_impl
