/*
 * Builders that append columns and rows to a record Model, give names ids through the process-wide
 * names holder, and gather log output, for the tests of the model writers. add_variable and
 * add_row store name_id -1 for an empty name, so that column or row stays unnamed. add_variable
 * returns the new index, and add_row returns a reference to the stored row. CapturedLog points its
 * logger options back at itself, so it can be neither copied nor moved. every_feature_model builds
 * one fixed model from these helpers.
 */
#pragma once

// Small builders for model records and a log that keeps what it is given,
// shared by the tests of the model file writers.

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/logger.h"
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"
#include "velquora/model_record.h"
#include "velquora/names_holder.h"

namespace writer_test {

using velquora::record::Constraint;
using velquora::record::GeneralConstraintItem;
using velquora::record::GenExprItem;
using velquora::record::LinearTerm;
using velquora::record::Model;
using velquora::record::QuadTerm;
using velquora::record::Variable;

inline constexpr double kInf = std::numeric_limits<double>::infinity();

// Passes the name to get_or_add_name on the shared holder and returns the id it gives.
inline int name_id(const std::string& name) { return velquora::get_names_holder()->get_or_add_name(name); }

inline int add_variable(Model& model, const std::string& name, int type = 0, double lower = 0.0, double upper = kInf) {
  Variable v;
  v.type = type;
  v.lower = lower;
  v.upper = upper;
  v.name_id = name.empty() ? -1 : name_id(name);
  model.variables.push_back(v);
  // Index of the new column, for example 0 after the first call on an empty model; callers put it
  // into terms.
  return static_cast<int>(model.variables.size()) - 1;
}

inline Constraint& add_row(Model& model, const std::string& name, double lower, double upper,
                           std::vector<LinearTerm> terms = {}) {
  Constraint c;
  c.lower = lower;
  c.upper = upper;
  c.expression.linear = std::move(terms);
  c.expression.name_id = name.empty() ? -1 : name_id(name);
  model.constraints.push_back(c);
  // The reference points into model.constraints and stays valid only until the next push_back
  // reallocates. every_feature_model finishes with each row before it calls add_row again.
  return model.constraints.back();
}

// Messages reach `messages` as (type, text).
struct CapturedLog {
  // options.output_flag points at this member, so the flag lives exactly as long as the log.
  bool on = true;
  std::vector<std::pair<int, std::string>> messages;
  velquora::cpp_impl::VelquoraLogOptions options;

  CapturedLog() {
    options.output_flag = &on;
    // The lambda captures nothing, so it converts to a plain function pointer. log_callback_data
    // carries this object back to it.
    options.log_callback = [](int type, const char* text, void* data) {
      static_cast<CapturedLog*>(data)->messages.emplace_back(type, text);
    };
    options.log_callback_data = this;
  }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  // Joins the texts with no separator and drops the message types.
  std::string all() const {
    std::string text;
    for (const auto& m : messages) text += m.second;
    return text;
  }
};

using velquora::test::read_text;

// The file lives in the process scratch folder, so tests can write to it without choosing a
// directory.
inline std::string temp_path(const std::string& file) { return velquora::test::process_scratch().file(file); }

// A small model that uses every feature the writers know: both senses of
// names that must change, all column kinds and bound forms, ranged, indicator,
// quadratic and free rows, duplicate terms, an objective constant and general
// constraints.
inline Model every_feature_model() {
  Model model;
  model.name = "golden";
  model.sense = 1;
  const int x = add_variable(model, "x");
  const int y = add_variable(model, "y", 0, -kInf, 4);
  const int b = add_variable(model, "b", 1, 0, 1);
  const int n = add_variable(model, "n", 2, 2, 9);
  const int m = add_variable(model, "m", 2, -kInf, 5);
  const int s = add_variable(model, "s", 3, 1, 10);
  const int t = add_variable(model, "t", 4, 2, 8);
  const int f = add_variable(model, "f", 0, -kInf, kInf);
  const int xy = add_variable(model, "x y", 0, -3, kInf);
  add_variable(model, "ROWS", 2, 0, kInf);
  // An unnamed column: the empty name gives name_id -1.
  add_variable(model, "");
  const int k = add_variable(model, "k", 2, 0, 1);

  model.objective.name_id = name_id("cost");
  // x appears twice (2 and 1) and f has a zero coefficient, so the writers meet both duplicate and
  // zero terms.
  model.objective.linear = {{x, 2}, {y, -1}, {x, 1}, {f, 0}, {n, 1}};
  model.objective.quadratic = {{x, y, 3}, {x, x, 0.5}};
  model.objective.constant = 5;

  add_row(model, "c1", 1, kInf, {{x, 1}, {y, 1}});
  add_row(model, "range", 2, 5, {{x, 1}, {y, -1}}).expression.constant = 1;
  add_row(model, "eq", 4, 4, {{n, 1}, {m, 1}, {m, 0}});
  Constraint& on = add_row(model, "ind", -kInf, 3, {{x, 1}, {s, 1}});
  on.indicator_variable = b;
  Constraint& off = add_row(model, "ind2", 1, 6, {{xy, 1}, {t, 1}});
  off.indicator_variable = b;
  off.indicator_value = 0;
  add_row(model, "q", -kInf, 10, {{x, 1}}).expression.quadratic = {{x, y, 1}, {x, x, 1}};
  add_row(model, "fr", -kInf, kInf, {{f, 1}});
  // An unnamed row whose two x terms cancel (2 + -2).
  add_row(model, "", -kInf, 7, {{x, 2}, {x, -2}, {y, 1}});
  // This row has the same name as the objective.
  add_row(model, "cost", 0, kInf, {{k, 1}});
  // Set by hand to match the two rows that have indicator_variable set, ind and ind2.
  model.indicator_count = 2;

  GeneralConstraintItem exp_item;
  exp_item.name = "g1";
  exp_item.variable = y;
  exp_item.nodes = {GenExprItem::make_operation(9, -1), GenExprItem::make_variable(0, x)};
  GeneralConstraintItem sum_item;
  sum_item.variable = f;
  sum_item.nodes = {GenExprItem::make_operation(3, -1), GenExprItem::make_variable(0, x),
                    GenExprItem::make_constant(0, 3)};
  model.general_constraints = {exp_item, sum_item};
  return model;
}

}  // namespace writer_test
