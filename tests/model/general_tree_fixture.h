#pragma once

// Helpers for the general expression, general constraint and export tests:
// a text form of trees and small models.

#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "builder_fixture.h"
#include "core/format.h"
#include "core/gen_expr_tables.h"
#include "core/message_catalog.h"
#include "model/general_expression_impl.h"
#include "model/model_impl.h"
#include "model/variable_impl.h"
#include "velquora/factories.h"

namespace velquora::test {

template <class... Args>
std::string catalog_text(int index, Args... args) {
  return cpp_impl::format_string(cpp_impl::MessageCatalog::get_message(index), args...);
}

inline std::string number_text(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

// "plus[multiply[2,v0],v1,3]": constants as numbers, variables as v<position>,
// operators by file word. Walks the interface, so references work too.
inline std::string render(IGeneralExpression& node) {
  switch (node.GetType()) {
    case constant: return number_text(node.GetConstant());
    case variable: {
      auto handle = own(node.GetVariable());
      return "v" + std::to_string(dynamic_cast<cpp_impl::VariableImpl&>(*handle).position);
    }
    default: break;
  }
  std::string word = cpp_impl::gen_expr_type_name(node.GetType());
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string text = word + "[";
  const int count = node.GetExprCount();
  for (int i = 0; i < count; ++i) {
    auto operand = own(node.GetExpr(i));
    text += (i > 0 ? "," : "") + (operand ? render(*operand) : std::string("?"));
  }
  return text + "]";
}

inline std::string error_of(const IErrorInfo& object) {
  return object.GetErrorCode() == 0 ? std::string() : object.GetErrorText();
}

// A model with variables v0..v(n-1) and handles on them.
struct SmallModel {
  explicit SmallModel(int n) : model(own(CreateModel())) {
    for (int i = 0; i < n; ++i) vars.push_back(own(model->AddVariable(continuous, nullptr, 0.0, 10.0, 0.0)));
  }
  std::shared_ptr<cpp_impl::ModelBuilder> builder() { return dynamic_cast<cpp_impl::ModelImpl&>(*model).builder; }
  Owned<IGeneralExpression> var(int i) { return own(CreateGeneralExpression(vars[static_cast<std::size_t>(i)].get())); }

  Owned<IModel> model;
  std::vector<Owned<IVariable>> vars;
};

// A chain of `depth` one-operand nodes over one constant, linked without
// copies so that building it stays linear.
inline cpp_impl::GeneralExpressionRef deep_chain(int depth, cpp_impl::GeneralExpressionRef leaf) {
  cpp_impl::GeneralExpressionRef top = std::move(leaf);
  for (int i = 0; i < depth; ++i) {
    auto node = std::make_shared<cpp_impl::UnaryGeneralExpr>(func_exp);
    node->AppendChild(std::move(top));
    top = std::move(node);
  }
  return top;
}

}  // namespace velquora::test
