#pragma once

// The front half of the LP reader: cuts the file into lexemes and turns them
// into typed tokens appended to a vector, in batches on demand so that the
// reader can drop the tokens it has used. Names are interned in the
// process-wide names holder as tokens are made, so every name token carries
// its id.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/lp/lp_keywords.h"
#include "files/lp/lp_name_cache.h"

namespace velquora::cpp_impl {

enum class LpLexemeKind : std::uint8_t {
  none = 0,
  name = 1,
  number = 2,
  less = 3,
  greater = 4,
  equal = 5,
  colon = 6,
  end_of_file = 8,
  open_bracket = 9,
  close_bracket = 10,
  plus = 11,
  minus = 12,
  caret = 13,
  slash = 14,
  star = 15,
  arrow = 16,
};

struct LpLexeme {
  LpLexemeKind kind = LpLexemeKind::none;
  // Kind name only: views the input buffer, or `storage` once the buffer's
  // bytes have moved.
  std::string_view text;
  std::string storage;
  std::uint64_t hash = 0;               // kind name only: the name cache's hash of text
  LpSection keyword = LpSection::none;  // kind name only: the section text names
  double value = 0.0;                   // kind number only
  std::uint64_t line = 0;
};

enum class LpTokenKind : std::uint8_t {
  none = 0,
  section = 1,  // payload: LpSection
  name = 2,     // payload: names-holder id
  label = 3,    // a name followed by ':'; payload: names-holder id
  number = 4,   // sign included; payload: the value
  free = 5,
  open = 6,      // '[', or '(' among general constraints
  close = 7,     // ']', or ')' among general constraints
  relation = 8,  // payload: LpRelation
  slash = 10,
  star = 11,
  caret = 12,
  sos_type = 13,  // "S1::" or "S2::"; payload 0 or 1
  arrow = 14,
  nonlinear = 16,  // "NL:" after '='
};

enum class LpRelation : std::uint8_t { less_equal = 0, less = 1, equal = 2, greater = 3, greater_equal = 4 };

// 16 bytes: a large file holds millions of tokens, all alive at once, so
// kind and line share one word (56 bits of line number are plenty).
struct LpToken {
  union Payload {
    std::uint8_t byte;
    std::int32_t id;
    double number;
  } payload;
  LpTokenKind kind : 8;
  std::uint64_t line : 56;

  LpToken() : kind(LpTokenKind::none), line(0) { payload.number = 0.0; }
  // The line first: its write reads the word back, which right after the
  // kind's byte store would wait for that store.
  LpToken(LpTokenKind kind_, std::uint64_t line_) {
    payload.number = 0.0;
    line = line_;
    kind = kind_;
  }
  LpToken(const LpToken& other);
  LpToken& operator=(const LpToken& other);

  LpSection section() const { return static_cast<LpSection>(payload.byte); }
  LpRelation relation() const { return static_cast<LpRelation>(payload.byte); }
};
static_assert(sizeof(LpToken) == 16, "tokens stay 16 bytes");

// Copies kind and line, and the payload only for the kinds that carry one.
void copy_lp_token(LpToken& destination, const LpToken& source);

// ASCII lower case; bytes outside A-Z stay as they are.
void lowercase_in_place(char* bytes, std::size_t length);

// Throws std::invalid_argument with the reader's one format-error text.
[[noreturn]] void throw_illegal_file_format();
inline void require_lp_format(bool condition) {
  if (!condition) throw_illegal_file_format();
}

class LpLexer {
 public:
  // Reads from `input`, which must stay alive while the lexer is used.
  // `expected_names` sizes the name cache (growing it costs more than a
  // good guess).
  explicit LpLexer(std::istream& input, std::size_t expected_names = 0);

  // Reads the next lexeme into `out`, skipping blanks, comments and empty
  // lines; at the end of the input, an end_of_file lexeme each time.
  void read_lexeme(LpLexeme& out);

  // Fills the window; process_lexemes expects it filled.
  void fill_window();
  // Drops the first lexeme, or the first two, of the window.
  void shift_one() { consume(1); }
  void shift_two() { consume(2); }

  // Turns the rest of the file into tokens appended to tokens().
  void process_lexemes();
  // Appends tokens until tokens() holds at least `count` or the file ends;
  // false once the file has ended.
  bool process_lexemes(std::size_t count);

  std::vector<LpToken>& tokens() { return tokens_; }
  LpSection section() const { return section_; }

 private:
  bool next_line();
  bool read_more();
  void read_name(LpLexeme& out);
  bool read_number(LpLexeme& out);

  // The window's lexeme i, 0 to 2: the first three of those lexed ahead.
  const LpLexeme& slot(int i) const { return window_[(head_ + static_cast<std::size_t>(i)) & kWindowMask]; }
  void consume(std::size_t count);
  bool views_buffer(std::string_view text) const;
  void detach_from_buffer();

  void process_name();
  void process_signs();
  void skip_block_comment();
  LpToken& emit(LpTokenKind kind, std::uint64_t line);
  void emit_name(LpTokenKind kind, std::uint64_t line, const LpLexeme& name);
  void resolve_names();
  void emit_section(LpSection section, std::uint64_t line);

  std::istream& input_;
  // Not zeroed: the bytes past data_end_ are never read.
  std::unique_ptr<char[]> buffer_;
  std::size_t buffer_size_ = 0;
  std::size_t data_begin_ = 0;  // first unread byte of the buffer
  std::size_t data_end_ = 0;
  bool input_done_ = false;

  std::string_view line_;     // current line, without '\n' and one trailing '\r'
  std::size_t position_ = 0;  // next unread byte of the line
  std::uint64_t line_count_ = 0;

  LpSection section_ = LpSection::none;  // as the lexer sees keywords
  bool operator_delimited_ = false;      // blanks do not end names (sections 1-4)

  // Lexemes are lexed this many ahead of their use, so the name cache's
  // slot of a name, prefetched as it is read, has arrived when it is looked up.
  static constexpr std::size_t kWindowSize = 32;
  static constexpr std::size_t kWindowMask = kWindowSize - 1;
  LpLexeme window_[kWindowSize];
  std::size_t head_ = 0;
  std::size_t filled_ = 0;  // lexemes lexed from head_ on

  LpSection token_section_ = LpSection::none;  // of the last section token
  bool after_equal_ = false;                   // the last token is "=": "NL:" may follow
  std::vector<LpToken> tokens_;
  LpNameCache names_;

  // Name tokens new to this read, whose ids are still to be looked up in the
  // names holder: they are looked up a batch at a time, under one hold of the
  // holder's lock, and entered in order (ids are given in order of first
  // mention); every id is set before process_lexemes returns.
  struct PendingName {
    std::size_t token;  // index in tokens_
    std::uint64_t hash;
    std::string_view text;  // views the input buffer or `storage`
    std::string storage;
    // A name pending ahead of it has the same hash, and may be this one:
    // interned by then, it is found in the cache.
    bool may_repeat;
  };
  static constexpr std::size_t kNameBatch = 16;
  PendingName pending_[kNameBatch];
  std::size_t pending_count_ = 0;
};

}  // namespace velquora::cpp_impl
