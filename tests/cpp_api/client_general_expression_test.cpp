// General expression trees: nodes built from the factories, operators that
// extend only copies, and compound assignments that either change the node
// in place or swap in a fully built replacement.

#include "client_fixture.h"

namespace velquora::test {
namespace {

// Wraps a variable's interface in a one-leaf GeneralExpression, so that the operators in these
// tests take the GeneralExpression overloads rather than the Variable or LinearExpression ones.
GeneralExpression node(const Variable& v) { return GeneralExpression(v.get_interface()); }

TEST(ClientGeneralExpression, ConstructorsMakeTestedNodes) {
  ClientModel m;
  // A default node is a plus that has no children yet. Its arity reads -1 while its child count
  // reads 0.
  const GeneralExpression empty_plus;
  EXPECT_EQ(empty_plus.get_type(), plus);
  EXPECT_EQ(empty_plus.get_arity(), -1);
  EXPECT_EQ(empty_plus.get_expr_count(), 0);

  const LinearExpression e = LinearExpression(m.x, 2.0) + 1.0;
  // Converting 2x + 1 keeps the linear order. The scaled term becomes the child mul(2,x), and the
  // constant comes last.
  EXPECT_EQ(shape(GeneralExpression(e.get_interface())), "plus(mul(2,x),1)");
  EXPECT_EQ(shape(GeneralExpression(QuadExpression(m.x, m.y, 1.0).get_interface())), "mul(x,y)");

  // The cast to the linear interface pointer selects that constructor for nullptr. The refusal
  // carries code -1 and the fixed text kCannotCreateExpression.
  const velquora_exception e_null = thrown([] { GeneralExpression(static_cast<const ILinearExpression*>(nullptr)); });
  EXPECT_EQ(e_null.get_code(), -1);
  EXPECT_STREQ(e_null.what(), client_text::kCannotCreateExpression);
}

TEST(ClientGeneralExpression, NodeOperationsAndTheirRefusals) {
  ClientModel m;
  GeneralExpression g = node(m.x) + 1.0;
  // A plus node has no constant of its own, so get_constant throws. The message is the interface's
  // own error text, which GetErrorText reads back.
  const velquora_exception not_applicable = thrown([&] { g.get_constant(); });
  EXPECT_EQ(not_applicable.get_code(), -1);
  EXPECT_STREQ(not_applicable.what(), g.get_interface()->GetErrorText());
  // plus(x,1) has children 0 and 1 only, so index 2 is out of range for both get_expr and
  // set_expr.
  EXPECT_EQ(thrown([&] { g.get_expr(2); }).get_code(), -1);
  EXPECT_EQ(thrown([&] { g.set_expr(2, node(m.y)); }).get_code(), -1);
  EXPECT_EQ(g.get_type(), plus);  // the earlier failure is not thrown again

  // Child 1 swaps the constant 1 for y, and add_expr appends a third child. The node goes from
  // plus(x,1) to plus(x,y) and then to plus(x,y,3).
  g.set_expr(1, node(m.y));
  g.add_expr(GeneralExpression::constant(3.0));
  EXPECT_EQ(shape(g), "plus(x,y,3)");
}

TEST(ClientGeneralExpression, OperatorsExtendOnlyCopiesOfTheLeftOperand) {
  ClientModel m;
  // The second + appends 2 to the plus made by the first, instead of nesting it, which gives three
  // children.
  const GeneralExpression g = node(m.x) + m.y + 2.0;  // plus of three
  const GeneralExpression d = node(m.x) / m.y;
  const LinearExpression e(m.z, 1.0);
  struct Case {
    const char* form;
    GeneralExpression result;
    const char* shape;
  };
  // A plus on the left gains the right operand as one more child, and any other left node is
  // wrapped in a new node. A double on the left of + or * is placed after the expression, and 1.0
  // - d becomes d scaled by -1 plus 1.
  const std::vector<Case> cases = {
      {"plus + h", g + node(m.z), "plus(x,y,2,z)"},
      {"divide + h", d + node(m.z), "plus(div(x,y),z)"},
      {"h + plus", node(m.z) + g, "plus(z,plus(x,y,2))"},
      {"g * q", d * QuadExpression(m.x, m.x, 1.0), "mul(div(x,y),mul(x,x))"},
      {"g - e", d - e, "minus(div(x,y),z)"},
      {"g / d", d / 2.0, "div(div(x,y),2)"},
      {"-g", -d, "mul(-1,div(x,y))"},
      {"d + g", 1.0 + d, "plus(div(x,y),1)"},
      {"d * g", 3.0 * d, "mul(div(x,y),3)"},
      {"d - g", 1.0 - d, "plus(mul(div(x,y),-1),1)"},
      {"d / e", 1.0 / e, "div(1,z)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    EXPECT_EQ(shape(c.result), c.shape);
  }
  // g and d keep their shapes after every case, so each operator extended a copy and not the left
  // operand.
  EXPECT_EQ(shape(g), "plus(x,y,2)");
  EXPECT_EQ(shape(d), "div(x,y)");
}

TEST(ClientGeneralExpression, ResultsOwnCopiesButGetExprRefersIntoTheTree) {
  ClientModel m;
  // g is plus(div(x,y),0). The 0.0 stays as a child and is not folded away.
  GeneralExpression g = node(m.x) / m.y + 0.0;
  // h is built from a copy of g, so appending y to g below leaves h with three children.
  const GeneralExpression h = g + 1.0;
  g.add_expr(node(m.y));
  EXPECT_EQ(shape(h), "plus(div(x,y),0,1)");
  // get_expr returns a handle onto the child inside h. Setting that child's first operand
  // therefore changes h itself, even though h is const.
  h.get_expr(0).set_expr(0, node(m.z));
  EXPECT_EQ(shape(h), "plus(div(z,y),0,1)");
}

TEST(ClientGeneralExpression, CompoundAssignments) {
  ClientModel m;
  struct Case {
    const char* form;
    std::function<void(GeneralExpression&)> apply;
    const char* shape;
  };
  // += on a plus appends in place. *=, -= and /= build a new node around the old one, and the loop
  // tells the two apart by comparing interfaces with a shared handle.
  const std::vector<Case> on_plus = {
      {"+= d appends", [](GeneralExpression& g) { g += 1.0; }, "plus(x,y,1)"},
      {"*= d wraps", [](GeneralExpression& g) { g *= 2.0; }, "mul(plus(x,y),2)"},
      {"-= d", [](GeneralExpression& g) { g -= 1.0; }, "minus(plus(x,y),1)"},
      {"/= h", [&](GeneralExpression& g) { g /= node(m.z); }, "div(plus(x,y),z)"},
      {"+= itself appends a copy", [](GeneralExpression& g) { g += g; }, "plus(x,y,plus(x,y))"},
  };
  for (const Case& c : on_plus) {
    SCOPED_TRACE(c.form);
    GeneralExpression g = node(m.x) + m.y;
    // A plain copy shares the interface, so it sees in-place changes. It keeps the old node when g
    // is given a replacement.
    const GeneralExpression shared = g;
    c.apply(g);
    EXPECT_EQ(shape(g), c.shape);
    // In place changes every copy; a replacement only this object.
    EXPECT_EQ(shape(shared), g.get_interface() == shared.get_interface() ? c.shape : "plus(x,y)");
  }

  GeneralExpression v = node(m.x);
  // A leaf is not a plus, so += yields a new plus(x,1), and w *= w squares the leaf into mul(x,x).
  v += 1.0;
  EXPECT_EQ(shape(v), "plus(x,1)");
  GeneralExpression w = node(m.x);
  w *= w;
  EXPECT_EQ(shape(w), "mul(x,x)");
}

TEST(ClientGeneralExpression, OperandOfAnotherModelThrowsAndLeavesTheLeftOperand) {
  ClientModel m;
  ClientModel other;
  GeneralExpression sum = node(m.x) + m.y;
  GeneralExpression var = node(m.x);
  // foreign belongs to the other model. Every call below mixes it with sum or var and must fail
  // with code -1.
  const GeneralExpression foreign = node(other.x);
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"+= in place", [&] { sum += foreign; }},         {"*= replacement", [&] { sum *= foreign; }},
      {"-= two-operand node", [&] { var -= foreign; }}, {"+ on a copy", [&] { (void)(sum + foreign); }},
      {"/ new node", [&] { (void)(var / foreign); }},
  };
  for (const auto& [what, call] : calls) {
    SCOPED_TRACE(what);
    EXPECT_EQ(thrown(call).get_code(), -1);
  }
  // After all five refusals, including the in-place += and the replacement paths, sum and var
  // still hold their original trees.
  EXPECT_EQ(shape(sum), "plus(x,y)");
  EXPECT_EQ(shape(var), "x");
}

}  // namespace
}  // namespace velquora::test
