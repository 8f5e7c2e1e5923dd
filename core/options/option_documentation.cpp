// Writing one option record as a section of an options file or as one list
// item of an HTML documentation page.
#include <cstdio>
#include <string>

#include "core/number_text.h"
#include "core/options/option_record.h"

namespace velquora::cpp_impl {

namespace {

const char* bool_text(bool value) { return value ? "true" : "false"; }

// The digits printf's %g gives, whatever the process locale.
std::string g_text(double value) {
  char buffer[kDoubleTextCapacity];
  return std::string(buffer, write_double_g(buffer, value, 6));
}

// summary is the type line shared by both forms; value is the current value,
// which only the text form shows. Texts are written as they are, unescaped.
void write_record(FILE* file, const OptionRecord& record, bool html, const std::string& summary,
                  const std::string& value) {
  if (file == nullptr) return;
  std::string out;
  if (html) {
    out.append("<li><tt><font size=\"+2\"><strong>").append(record.name);
    out.append("</strong></font></tt><br>\n");
    out.append(record.description).append("<br>\n");
    out.append(summary).append("\n");
    out.append("</li>\n");
  } else {
    out.append("\n# ").append(record.description).append("\n");
    out.append("# [").append(summary).append("]\n");
    out.append(record.name).append(" = ").append(value).append("\n");
  }
  std::fwrite(out.data(), 1, out.size(), file);
}

std::string summary_head(const char* type_name, bool advanced) {
  return std::string("type: ") + type_name + ", advanced: " + bool_text(advanced);
}

}  // namespace

void OptionRecordBool::write_option(FILE* file, bool only_non_default, bool html) const {
  if (only_non_default && *value == default_value) return;
  write_record(file, *this, html,
               summary_head("bool", advanced) + ", range: {false, true}, default: " + bool_text(default_value),
               bool_text(*value));
}

void OptionRecordInt::write_option(FILE* file, bool only_non_default, bool html) const {
  if (only_non_default && *value == default_value) return;
  write_record(file, *this, html,
               summary_head("VelquoraInt", advanced) + ", range: {" + std::to_string(lower_bound) + ", " +
                   std::to_string(upper_bound) + "}, default: " + std::to_string(default_value),
               std::to_string(*value));
}

void OptionRecordDouble::write_option(FILE* file, bool only_non_default, bool html) const {
  // == on purpose: a NaN value never equals its default, so it is written.
  if (only_non_default && *value == default_value) return;
  write_record(file, *this, html,
               summary_head("double", advanced) + ", range: [" + g_text(lower_bound) + ", " + g_text(upper_bound) +
                   "], default: " + g_text(default_value),
               g_text(*value));
}

void OptionRecordString::write_option(FILE* file, bool only_non_default, bool html) const {
  // Naming the options file inside an options file would be circular.
  if (name == "options_file") return;
  if (only_non_default && *value == default_value) return;
  write_record(file, *this, html, summary_head("string", advanced) + ", default: \"" + default_value + "\"", *value);
}

}  // namespace velquora::cpp_impl
