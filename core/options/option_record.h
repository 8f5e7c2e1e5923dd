#pragma once

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velquora::cpp_impl {

// Value of OptionRecord::type.
struct OptionType {
  enum : int32_t { kBool = 0, kInt = 1, kDouble = 2, kString = 3 };
};

// Orders texts as strcasecmp does in the C locale: byte-wise after folding
// ASCII letters to lower case, independent of the process locale.
struct CaseInsensitiveLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

// One option of a table: its name, description and limits, and a pointer to
// the value field it governs. Field and virtual-operation order are part of
// the library's binary layout.
class OptionRecord {
 public:
  OptionRecord(uint8_t mark, int32_t type, std::string name, std::string description, bool advanced);
  OptionRecord(const OptionRecord&) = delete;
  OptionRecord& operator=(const OptionRecord&) = delete;

  virtual void* get_value_ptr() const = 0;
  // One record as options-file text, or as an HTML list item when html is set.
  virtual void write_option(FILE* file, bool only_non_default, bool html) const = 0;
  virtual void reset_to_default() = 0;
  virtual ~OptionRecord();

  uint8_t mark;  // carried for tools; nothing in the library reads it
  int32_t type;  // OptionType
  std::string name;
  std::string description;
  bool advanced;
};

class OptionRecordBool : public OptionRecord {
 public:
  OptionRecordBool(uint8_t mark, std::string name, std::string description, bool* value, bool default_value,
                   bool advanced);

  void* get_value_ptr() const override;
  void write_option(FILE* file, bool only_non_default, bool html) const override;
  void reset_to_default() override;

  bool* value;
  bool default_value;
};

class OptionRecordInt : public OptionRecord {
 public:
  OptionRecordInt(uint8_t mark, std::string name, std::string description, int32_t* value, int32_t lower_bound,
                  int32_t default_value, int32_t upper_bound, bool advanced);

  void* get_value_ptr() const override;
  void write_option(FILE* file, bool only_non_default, bool html) const override;
  void reset_to_default() override;

  int32_t* value;
  int32_t lower_bound;
  int32_t default_value;
  int32_t upper_bound;
};

class OptionRecordDouble : public OptionRecord {
 public:
  OptionRecordDouble(uint8_t mark, std::string name, std::string description, double* value, bool advanced,
                     double lower_bound, double default_value, double upper_bound);

  void* get_value_ptr() const override;
  void write_option(FILE* file, bool only_non_default, bool html) const override;
  void reset_to_default() override;

  double* value;
  double lower_bound;
  double upper_bound;
  double default_value;
};

class OptionRecordString : public OptionRecord {
 public:
  // Any text is allowed.
  OptionRecordString(uint8_t mark, std::string name, std::string description, std::string* value,
                     std::string default_value, bool advanced);
  // Only the listed texts are allowed, compared without regard to case; a
  // value equal to an earlier one when case is ignored is dropped.
  OptionRecordString(uint8_t mark, std::string name, std::string description, std::string* value,
                     std::string default_value, const std::vector<std::string>& allowed);

  void* get_value_ptr() const override;
  void write_option(FILE* file, bool only_non_default, bool html) const override;
  void reset_to_default() override;

  // Whether text may become the value: any text when the set is empty.
  bool allows(std::string_view text) const;

  std::set<std::string, CaseInsensitiveLess> allowed_values;  // empty: any text
  std::string* value;
  std::string default_value;
};

}  // namespace velquora::cpp_impl
