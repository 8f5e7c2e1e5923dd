#include "files/lp/lp_lexer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "core/names_holder_bulk_entry.h"
#include "core/number_text.h"
#include "core/utilities.h"

namespace velquora::cpp_impl {

namespace {

constexpr std::size_t kInputBlockSize = 1 << 20;

// Byte classes, ASCII on unsigned bytes whatever the process's locale.
enum : std::uint8_t {
  kDelimiter = 1,       // ends a name in every section
  kBlankDelimiter = 2,  // ends a name where blanks delimit names; keeps "1e999" a number
  kTrimmed = 4,         // cut from both ends of a name
};

constexpr std::array<std::uint8_t, 256> make_byte_classes() {
  std::array<std::uint8_t, 256> classes{};
  // A NUL ends every name and is refused where a lexeme would start.
  for (unsigned char c : std::string_view("\t\n\\:+<>^=/-*[]\0", 16)) classes[c] |= kDelimiter | kBlankDelimiter;
  for (unsigned char c : std::string_view(" \v\f\r")) classes[c] |= kBlankDelimiter;
  for (unsigned char c : std::string_view("\t\n\v\f\r ")) classes[c] |= kTrimmed;
  return classes;
}

constexpr std::array<std::uint8_t, 256> kByteClasses = make_byte_classes();

inline bool has_class(char c, std::uint8_t mask) { return (kByteClasses[static_cast<unsigned char>(c)] & mask) != 0; }

// Digits, a point, and the first letters of inf and nan: no other byte can
// start what read_number accepts, so most names skip it.
inline bool may_start_number(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return static_cast<unsigned>(byte - '0') < 10u || byte == '.' || (byte | 0x20) == 'i' || (byte | 0x20) == 'n';
}

bool equals_lower_case(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (ascii_lower(text[i]) != lower[i]) return false;
  return true;
}

// The section of `first`, or of `first` + joint + `second` when a joint is
// given, compared in lower case.
LpSection keyword_of(std::string_view first, char joint = '\0', std::string_view second = {}) {
  const std::size_t length = first.size() + (joint != '\0' ? 1 + second.size() : 0);
  if (first.empty() || !may_be_lp_keyword(first[0], length)) return LpSection::none;
  char text[kLpKeywordMaxLength];
  std::memcpy(text, first.data(), first.size());
  if (joint != '\0') {
    text[first.size()] = joint;
    std::memcpy(text + first.size() + 1, second.data(), second.size());
  }
  lowercase_in_place(text, length);
  return find_lp_keyword(std::string_view(text, length));
}

// In the bounds section a line such as "x free" holds a name and the word
// free even though blanks do not end names there: the name then ends where
// the last word, "free", begins. Returns `end` when the rule does not apply.
std::size_t free_word_start(std::string_view line, std::size_t begin, std::size_t end) {
  auto separates = [](char c) { return c == ',' || has_class(c, kTrimmed); };
  std::size_t word_end = end;
  while (word_end > begin && separates(line[word_end - 1])) --word_end;
  std::size_t word_begin = word_end;
  while (word_begin > begin && !separates(line[word_begin - 1])) --word_begin;
  if (!equals_lower_case(line.substr(word_begin, word_end - word_begin), "free")) return end;
  for (std::size_t i = begin; i < word_begin; ++i)
    if (!separates(line[i])) return word_begin;
  return end;  // "free" is the only word
}

}  // namespace

LpToken::LpToken(const LpToken& other) {
  payload.number = 0.0;
  copy_lp_token(*this, other);
}

LpToken& LpToken::operator=(const LpToken& other) {
  copy_lp_token(*this, other);
  return *this;
}

void copy_lp_token(LpToken& destination, const LpToken& source) {
  destination.kind = source.kind;
  destination.line = source.line;
  switch (source.kind) {
    case LpTokenKind::section:
    case LpTokenKind::relation:
    case LpTokenKind::sos_type: destination.payload.byte = source.payload.byte; break;
    case LpTokenKind::name:
    case LpTokenKind::label: destination.payload.id = source.payload.id; break;
    case LpTokenKind::number: destination.payload.number = source.payload.number; break;
    default: break;
  }
}

void lowercase_in_place(char* bytes, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) bytes[i] = ascii_lower(bytes[i]);
}

void throw_illegal_file_format() { throw std::invalid_argument("File not existent or illegal file format."); }

LpLexer::LpLexer(std::istream& input, std::size_t expected_names)
    : input_(input), buffer_(new char[kInputBlockSize]), buffer_size_(kInputBlockSize), names_(expected_names) {
  init_lp_keywords();
}

// ---- lines -----------------------------------------------------------------

// Moves the unread bytes to the front (doubling the buffer when one line
// fills it) and reads the next block behind them. Any failed read ends the
// input; a read error (a directory, a failing device) is a format error.
bool LpLexer::read_more() {
  const std::size_t unread = data_end_ - data_begin_;
  if (data_begin_ != 0 || data_end_ == buffer_size_) detach_from_buffer();
  if (data_begin_ != 0) {
    std::memmove(buffer_.get(), buffer_.get() + data_begin_, unread);
    data_begin_ = 0;
    data_end_ = unread;
  }
  if (data_end_ == buffer_size_) {
    std::unique_ptr<char[]> larger(new char[2 * buffer_size_]);
    std::memcpy(larger.get(), buffer_.get(), data_end_);
    buffer_ = std::move(larger);
    buffer_size_ *= 2;
  }
  input_.read(buffer_.get() + data_end_, static_cast<std::streamsize>(buffer_size_ - data_end_));
  const std::size_t received = static_cast<std::size_t>(input_.gcount());
  data_end_ += received;
  if (input_.bad()) throw_illegal_file_format();
  if (!input_) input_done_ = true;
  return received != 0;
}

bool LpLexer::views_buffer(std::string_view text) const {
  const auto address = reinterpret_cast<std::uintptr_t>(text.data());
  const auto begin = reinterpret_cast<std::uintptr_t>(buffer_.get());
  return address >= begin && address < begin + buffer_size_;
}

// The buffer's bytes are about to move: names lexed ahead and names pending
// keep their text in their own storage from now on.
void LpLexer::detach_from_buffer() {
  auto detach = [this](std::string_view& text, std::string& storage) {
    if (!views_buffer(text)) return;
    storage.assign(text);
    text = storage;
  };
  for (std::size_t i = 0; i < filled_; ++i) {
    LpLexeme& lexeme = window_[(head_ + i) & kWindowMask];
    if (lexeme.kind == LpLexemeKind::name) detach(lexeme.text, lexeme.storage);
  }
  for (std::size_t i = 0; i < pending_count_; ++i) {
    detach(pending_[i].text, pending_[i].storage);
  }
}

bool LpLexer::next_line() {
  std::size_t search_from = data_begin_;
  for (;;) {
    const char* data = buffer_.get();
    const void* found = std::memchr(data + search_from, '\n', data_end_ - search_from);
    std::size_t line_end;
    if (found != nullptr) {
      line_end = static_cast<std::size_t>(static_cast<const char*>(found) - data);
    } else if (!input_done_) {
      const std::size_t searched = data_end_ - data_begin_;
      read_more();
      search_from = data_begin_ + searched;
      continue;
    } else if (data_begin_ != data_end_) {
      line_end = data_end_;  // a last line without a line feed
    } else {
      return false;
    }
    std::size_t length = line_end - data_begin_;
    if (length != 0 && data[data_begin_ + length - 1] == '\r') --length;
    line_ = std::string_view(data + data_begin_, length);
    data_begin_ = line_end == data_end_ ? line_end : line_end + 1;
    position_ = 0;
    ++line_count_;
    return true;
  }
}

// ---- lexemes ---------------------------------------------------------------

void LpLexer::read_lexeme(LpLexeme& out) {
  auto single = [&](LpLexemeKind kind) {
    out.kind = kind;
    ++position_;
  };
  for (;;) {
    if (position_ >= line_.size()) {
      if (!next_line()) {
        out.kind = LpLexemeKind::end_of_file;
        out.line = line_count_;
        return;
      }
      continue;
    }
    out.line = line_count_;
    switch (line_[position_]) {
      case ' ':
      case '\t':
      case '\v':
      case '\f':
      case '\r':
        while (position_ < line_.size() && has_class(line_[position_], kTrimmed)) ++position_;
        continue;
      case ';':
      case '\\':
      case '\n': position_ = line_.size(); continue;
      case '\0': throw_illegal_file_format();
      case '*': return single(LpLexemeKind::star);
      case '+': return single(LpLexemeKind::plus);
      case '/': return single(LpLexemeKind::slash);
      case ':': return single(LpLexemeKind::colon);
      case '<': return single(LpLexemeKind::less);
      case '=': return single(LpLexemeKind::equal);
      case '>': return single(LpLexemeKind::greater);
      case '[': return single(LpLexemeKind::open_bracket);
      case ']': return single(LpLexemeKind::close_bracket);
      case '^': return single(LpLexemeKind::caret);
      case '-':
        if (position_ + 1 < line_.size() && line_[position_ + 1] == '>') {
          out.kind = LpLexemeKind::arrow;
          position_ += 2;
          return;
        }
        return single(LpLexemeKind::minus);
      default:
        if (!may_start_number(line_[position_]) || !read_number(out)) read_name(out);
        return;
    }
  }
}

// A number is unsigned here: signs are lexemes of their own. An infinite or
// NaN value directly followed by more of a word is a name instead, so inf and
// nan followed by a delimiter are numbers while information or nancy are names.
bool LpLexer::read_number(LpLexeme& out) {
  const char* first = line_.data() + position_;
  const char* last = line_.data() + line_.size();
  double value = 0.0;
  const auto [stop, error] = read_double_prefix(first, last, value);
  if (error == std::errc::invalid_argument) return false;
  if (error == std::errc::result_out_of_range)
    parse_double(std::string_view(first, static_cast<std::size_t>(stop - first)), value);
  if (!std::isfinite(value) && stop != last && !has_class(*stop, kBlankDelimiter)) return false;
  out.kind = LpLexemeKind::number;
  out.value = value;
  position_ = static_cast<std::size_t>(stop - line_.data());
  return true;
}

void LpLexer::read_name(LpLexeme& out) {
  const std::uint8_t ends = operator_delimited_ ? kDelimiter : kBlankDelimiter;
  std::size_t end = position_;
  while (end < line_.size() && !has_class(line_[end], ends)) ++end;
  if (operator_delimited_ && section_ == LpSection::bounds && end == line_.size())
    end = free_word_start(line_, position_, end);
  require_lp_format(end > position_);

  std::size_t begin = position_;
  position_ = end;
  while (begin < end && has_class(line_[begin], kTrimmed)) ++begin;
  while (end > begin && has_class(line_[end - 1], kTrimmed)) --end;
  require_lp_format(end > begin);
  out.kind = LpLexemeKind::name;
  out.text = line_.substr(begin, end - begin);
  // The name is looked up a few names from now: start loading its slot.
  out.hash = NameTable::hash(out.text);
  names_.prefetch(out.hash);

  // The lexer follows keywords itself: they decide whether blanks end names.
  out.keyword = may_start_lp_keyword(static_cast<unsigned char>(out.text[0])) ? keyword_of(out.text) : LpSection::none;
  if (out.keyword != LpSection::none) {
    section_ = out.keyword;
    operator_delimited_ = out.keyword >= LpSection::minimize && out.keyword <= LpSection::bounds;
  }
}

// ---- the window ------------------------------------------------------------

// Lexes ahead in bursts, refilling the window once fewer than three remain.
void LpLexer::fill_window() {
  for (; filled_ < kWindowSize; ++filled_) {
    read_lexeme(window_[(head_ + filled_) & kWindowMask]);
  }
}

void LpLexer::consume(std::size_t count) {
  head_ = (head_ + count) & kWindowMask;
  filled_ -= count;
  if (filled_ < 3) fill_window();
}

// ---- tokens ----------------------------------------------------------------

LpToken& LpLexer::emit(LpTokenKind kind, std::uint64_t line) {
  after_equal_ = false;
  return tokens_.emplace_back(kind, line);
}

void LpLexer::emit_name(LpTokenKind kind, std::uint64_t line, const LpLexeme& name) {
  const std::int32_t cached = names_.find(name.text, name.hash);
  if (cached != NameTable::kAbsent) {
    emit(kind, line).payload.id = cached;
    return;
  }
  if (pending_count_ == kNameBatch) resolve_names();
  bool may_repeat = false;
  for (std::size_t i = 0; i < pending_count_; ++i) may_repeat |= pending_[i].hash == name.hash;
  PendingName& pending = pending_[pending_count_++];
  emit(kind, line).payload.id = -1;
  pending.token = tokens_.size() - 1;
  pending.hash = name.hash;
  pending.may_repeat = may_repeat;
  // A name lexed before the buffer moved lives in its window slot, which is
  // soon reused.
  if (views_buffer(name.text)) {
    pending.text = name.text;
  } else {
    pending.storage.assign(name.text);
    pending.text = pending.storage;
  }
}

void LpLexer::resolve_names() {
  ProcessName names[kNameBatch];
  for (std::size_t i = 0; i < pending_count_; ++i) {
    names[i].name = pending_[i].text;
    names[i].hash = pending_[i].hash;
  }
  intern_process_names(names, pending_count_);
  for (std::size_t i = 0; i < pending_count_; ++i)
    tokens_[pending_[i].token].payload.id = names_.remember(names[i], pending_[i].may_repeat);
  pending_count_ = 0;
}

void LpLexer::emit_section(LpSection section, std::uint64_t line) {
  emit(LpTokenKind::section, line).payload.byte = static_cast<std::uint8_t>(section);
  token_section_ = section;
}

void LpLexer::process_lexemes() {
  while (process_lexemes(tokens_.max_size())) {
  }
}

bool LpLexer::process_lexemes(std::size_t count) {
  auto relation = [&](LpRelation value, std::uint64_t line) {
    emit(LpTokenKind::relation, line).payload.byte = static_cast<std::uint8_t>(value);
    after_equal_ = value == LpRelation::equal;
  };
  auto one = [&](LpTokenKind kind) {
    emit(kind, slot(0).line);
    shift_one();
  };
  while (tokens_.size() < count) {
    const LpLexeme& first = slot(0);
    switch (first.kind) {
      case LpLexemeKind::end_of_file: resolve_names(); return false;
      case LpLexemeKind::name: process_name(); break;
      case LpLexemeKind::number:
        require_lp_format(slot(1).kind != LpLexemeKind::open_bracket);
        emit(LpTokenKind::number, first.line).payload.number = first.value;
        shift_one();
        break;
      case LpLexemeKind::plus:
      case LpLexemeKind::minus: process_signs(); break;
      case LpLexemeKind::less:
      case LpLexemeKind::greater: {
        const bool less = first.kind == LpLexemeKind::less;
        if (slot(1).kind == LpLexemeKind::equal) {
          relation(less ? LpRelation::less_equal : LpRelation::greater_equal, slot(1).line);
          shift_two();
        } else {
          relation(less ? LpRelation::less : LpRelation::greater, first.line);
          shift_one();
        }
        break;
      }
      case LpLexemeKind::equal:
        relation(LpRelation::equal, first.line);
        shift_one();
        break;
      case LpLexemeKind::slash:
        if (slot(1).kind == LpLexemeKind::star)
          skip_block_comment();
        else
          one(LpTokenKind::slash);
        break;
      case LpLexemeKind::open_bracket: one(LpTokenKind::open); break;
      case LpLexemeKind::close_bracket: one(LpTokenKind::close); break;
      case LpLexemeKind::caret: one(LpTokenKind::caret); break;
      case LpLexemeKind::star: one(LpTokenKind::star); break;
      case LpLexemeKind::arrow: one(LpTokenKind::arrow); break;
      default: throw_illegal_file_format();  // a colon that follows no name
    }
  }
  resolve_names();
  return true;
}

void LpLexer::process_name() {
  const LpLexeme& first = slot(0);
  const std::string_view word = first.text;

  if (may_start_lp_keyword(static_cast<unsigned char>(word[0]))) {
    if (slot(1).kind == LpLexemeKind::minus && slot(2).kind == LpLexemeKind::name) {
      const LpSection section = keyword_of(word, '-', slot(2).text);
      if (section != LpSection::none) {
        emit_section(section, slot(2).line);
        consume(3);
        return;
      }
    }
    if (slot(1).kind == LpLexemeKind::name) {
      const LpSection section = keyword_of(word, ' ', slot(1).text);
      if (section != LpSection::none) {
        emit_section(section, slot(1).line);
        shift_two();
        return;
      }
    }
    if (first.keyword != LpSection::none) {
      emit_section(first.keyword, first.line);
      shift_one();
      return;
    }
  }

  if (slot(1).kind == LpLexemeKind::colon) {
    if (slot(2).kind == LpLexemeKind::colon) {
      // An SOS type marker: S1:: or S2::
      require_lp_format(word.size() == 2 && (word[0] == 'S' || word[0] == 's') && (word[1] == '1' || word[1] == '2'));
      emit(LpTokenKind::sos_type, slot(2).line).payload.byte = static_cast<std::uint8_t>(word[1] - '1');
      consume(3);
      return;
    }
    if (after_equal_ && word == "NL")
      emit(LpTokenKind::nonlinear, slot(1).line).payload.id = -1;
    else
      emit_name(LpTokenKind::label, slot(1).line, first);
    shift_two();
    return;
  }

  if (equals_lower_case(word, "free")) {
    emit(LpTokenKind::free, first.line);
  } else if (equals_lower_case(word, "infinity") || equals_lower_case(word, "inf")) {
    emit(LpTokenKind::number, first.line).payload.number = std::numeric_limits<double>::infinity();
  } else if (token_section_ == LpSection::general_constraints && (word == "(" || word == ")")) {
    emit(word == "(" ? LpTokenKind::open : LpTokenKind::close, first.line).payload.id = -1;
  } else if (token_section_ == LpSection::general_constraints && word == ",") {
    // Commas between the fields of a node are optional and carry nothing.
  } else {
    emit_name(LpTokenKind::name, first.line, first);
  }
  shift_one();
}

// A run of signs folds into what follows: "x + -3 y" is x - 3 y and "- - 3" is
// 3. Before a name the run becomes its coefficient, +1 or -1; before "[" only a
// positive run is allowed. A sign that applies to nothing is a format error.
void LpLexer::process_signs() {
  bool negative = false;
  std::uint64_t line = 0;
  while (slot(0).kind == LpLexemeKind::plus || slot(0).kind == LpLexemeKind::minus) {
    negative ^= slot(0).kind == LpLexemeKind::minus;
    line = slot(0).line;
    shift_one();
  }
  const LpLexeme& target = slot(0);
  switch (target.kind) {
    case LpLexemeKind::number:
      require_lp_format(slot(1).kind != LpLexemeKind::open_bracket);
      emit(LpTokenKind::number, target.line).payload.number = negative ? -target.value : target.value;
      shift_one();
      return;
    case LpLexemeKind::open_bracket:
      require_lp_format(!negative);
      emit(LpTokenKind::open, target.line);
      shift_one();
      return;
    case LpLexemeKind::name: {
      emit(LpTokenKind::number, line).payload.number = negative ? -1.0 : 1.0;
      const std::size_t count = tokens_.size();
      process_name();
      require_lp_format(tokens_.size() == count + 1 && tokens_.back().kind == LpTokenKind::name);
      return;
    }
    default: throw_illegal_file_format();
  }
}

// "/*" starts a comment that runs to "*/" or to the end of the file.
void LpLexer::skip_block_comment() {
  shift_two();
  while (slot(0).kind != LpLexemeKind::end_of_file) {
    if (slot(0).kind == LpLexemeKind::star && slot(1).kind == LpLexemeKind::slash) {
      shift_two();
      return;
    }
    shift_one();
  }
}

}  // namespace velquora::cpp_impl
