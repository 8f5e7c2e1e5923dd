/*
 * Exercises ModelBuilder's element stores and naming rules through gtest cases. Variables and
 * constraints keep fixed positions, while a visible list of live positions is compacted on
 * removal, so tests move between an index (a place in that list) and a position with position_of.
 * Default names take the form prefix#n, probed upward from the current live count and skipping any
 * name held by a live element or, for rows, by a general constraint. Two seeded random churn tests
 * compare the builder's choice against an independent probe. Failures arrive as velquora_exception
 * with code -1, which failure_text turns into text for comparison.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "builder_fixture.h"
#include "core/default_names.h"
#include "model/model_builder.h"
#include "velquora/base.h"

namespace velquora::test {
namespace {

// Runs `operation` and returns the text of the velquora_exception it throws
// ("" when it throws none).
template <class Operation>
std::string failure_text(Operation&& operation) {
  try {
    operation();
  } catch (const velquora_exception& e) {
    // Every failure these tests expect carries code -1, so any other code fails the surrounding
    // test while the text is still returned.
    EXPECT_EQ(e.code, -1);
    return e.what();
  }
  // Reaching here means no velquora_exception was thrown; cases that must succeed compare against
  // this empty string.
  return "";
}

// Returns a copy of the live positions in index order, so a comparison is not affected by later
// changes to the builder.
std::vector<std::int32_t> visible_of(const ModelBuilder& builder) { return builder.variables.visible; }

TEST(ModelBuilder, RemovalMovesTheLastElementIntoTheIndexAndKeepsPositions) {
  auto builder = new_builder();
  for (int i = 0; i < 3; ++i) add_variable(*builder);

  // position_of maps index 0 to position 0; removing it moves the last visible entry, position 2,
  // into index 0, which gives {2, 1}.
  builder->remove_variable(builder->variables.position_of(0));

  EXPECT_EQ(visible_of(*builder), (std::vector<std::int32_t>{2, 1}));
  // Index 0 now resolves to position 2, while the positions themselves are never renumbered.
  EXPECT_EQ(builder->variables.position_of(0), 2);
  EXPECT_EQ(builder->variables.count(), 2);
  // Position 0 still exists in the store but is marked removed, whereas position 3 was never
  // allocated, hence the two different texts.
  EXPECT_EQ(failure_text([&] { builder->get_variable_record(0); }), "Объект с индексом [0] удален");
  EXPECT_EQ(failure_text([&] { builder->get_variable_record(3); }), "Неверный индекс объекта [3]");
  // position_of takes an index, and with two live elements only 0 and 1 are valid.
  EXPECT_EQ(failure_text([&] { builder->variables.position_of(2); }), "Неверный индекс объекта [2]");
  EXPECT_EQ(name_of_variable(*builder, 2), "x#2");

  // Removing again changes nothing; a position beyond the store fails.
  EXPECT_EQ(failure_text([&] { builder->remove_variable(0); }), "");
  // removed_count grows only on a live removal, so the repeated call leaves it at 1.
  EXPECT_EQ(builder->variables.removed_count, 1);
  EXPECT_EQ(failure_text([&] { builder->remove_variable(-1); }), "Неверный индекс объекта [-1]");

  // x#2 still belongs to position 2, so the slow path goes on to x#3.
  const std::int32_t added = add_variable(*builder);
  EXPECT_EQ(added, 3);
  EXPECT_EQ(name_of_variable(*builder, added), "x#3");
  EXPECT_EQ(visible_of(*builder), (std::vector<std::int32_t>{2, 1, 3}));
}

TEST(ModelBuilder, DefaultNamesLeaveTheFastPathAfterARename) {
  auto builder = new_builder();
  for (int i = 0; i < 3; ++i) add_variable(*builder);
  // All names so far are generated defaults, which lets the builder skip a full name search.
  EXPECT_TRUE(builder->variables.default_names_only);
  EXPECT_EQ(name_of_variable(*builder, 2), "x#2");

  builder->set_variable_name(1, "y");
  // Any explicit name clears the flag, and later defaults then come from the probe.
  EXPECT_FALSE(builder->variables.default_names_only);
  // The count is 3 and x#3 is free, so the probe stops at once.
  EXPECT_EQ(name_of_variable(*builder, add_variable(*builder)), "x#3");
  // x#1 is free again but below the count, so it is not taken.
  EXPECT_EQ(name_of_variable(*builder, add_variable(*builder)), "x#4");
}

TEST(ModelBuilder, DefaultNamesMatchProbingFromTheCountUnderChurn) {
  // The remembered search must give exactly the names of a fresh probe from
  // the count, whatever mix of adds, removals and renames came before.
  auto builder = new_builder();
  // The fixed seed keeps the 3000-step sequence reproducible, so a failing step number can be
  // replayed.
  std::mt19937 random(7);
  for (int step = 0; step < 3000; ++step) {
    // Actions 0-4 add (an add is also forced when nothing is live), 5-7 remove, 8 renames toward a
    // default-looking name, and 9 renames to a plain name.
    const int action = static_cast<int>(random() % 10);
    ModelBuilder& b = *builder;
    if (action < 5 || b.variables.count() == 0) {
      std::string expected;
      // Independent reference: probe x#count, x#count+1 and so on with find_variable until a name
      // is absent.
      for (std::int32_t n = b.variables.count();; ++n) {
        expected = "x#" + std::to_string(n);
        if (b.find_variable(expected.size(), expected.c_str()) < 0) break;
      }
      const std::int32_t position = add_variable(b);
      ASSERT_EQ(name_of_variable(b, position), expected) << "step " << step;
    } else if (action < 8) {
      // The random index is below the count, so position_of cannot fail here.
      b.remove_variable(b.variables.position_of(static_cast<std::int32_t>(random() % b.variables.count())));
    } else {
      // Rename to a default-looking name near the count, or away from one.
      const std::int32_t position = b.variables.position_of(static_cast<std::int32_t>(random() % b.variables.count()));
      // Action 8 aims at x#count to x#count+3, the names the next probes will test, so renamed
      // elements must be skipped.
      const std::string name =
          action == 8 ? "x#" + std::to_string(b.variables.count() + random() % 4) : "v" + std::to_string(step);
      // Renaming only to an absent name keeps the builder's duplicate check from throwing in the
      // middle of the loop.
      if (b.find_variable(name.size(), name.c_str()) < 0) b.set_variable_name(position, name.c_str());
    }
  }
}

TEST(ModelBuilder, NameLookUpFollowsRenamesAndRemovals) {
  auto builder = new_builder();
  const std::int32_t a = add_variable(*builder, "a");
  const std::int32_t b = add_variable(*builder, "b");
  EXPECT_EQ(builder->get_variable_index("a"), a);  // builds the map

  // The rename comes after the map exists, so the look-up below checks that the map is updated.
  builder->set_variable_name(a, "alpha");
  EXPECT_EQ(builder->find_variable(1, "a"), -1);
  EXPECT_EQ(builder->get_variable_index("alpha"), a);
  builder->remove_variable(b);
  // Removing b drops its name from look-up, and a null name is reported with the text null.
  EXPECT_EQ(failure_text([&] { builder->get_variable_index("b"); }), "Переменная с именем [b] отсутствует");
  EXPECT_EQ(failure_text([&] { builder->get_variable_index(nullptr); }), "Переменная с именем [null] отсутствует");
  // The removed name may be given again.
  builder->set_variable_name(a, "b");
  EXPECT_EQ(builder->get_variable_index("b"), a);
}

TEST(ModelBuilder, VariableNameChecks) {
  auto builder = new_builder();
  const std::int32_t x = add_variable(*builder, "x");
  add_variable(*builder, "y");
  struct Case {
    const char* name;
    const char* text;
  };
  // Each failing case must leave the name unchanged; the last case renames x to its own name,
  // which succeeds rather than counting as a duplicate.
  const Case cases[] = {
      {nullptr, "Недопустимое имя переменной [null]"},
      {"", "Недопустимое имя переменной []"},
      {" z", "Имя переменной не может начинаться с символа [ ]"},
      {"y", "Переменная с именем [y] уже существует"},
      {"x", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failure_text([&] { builder->set_variable_name(x, c.name); }), c.text) << (c.name ? c.name : "null");
    EXPECT_EQ(name_of_variable(*builder, x), "x");
  }
  // Position 7 was never allocated, so the position check fails before any name check.
  EXPECT_EQ(failure_text([&] { builder->set_variable_name(7, "z"); }), "Неверный индекс объекта [7]");
}

TEST(ModelBuilder, ConstraintAndObjectiveNames) {
  auto builder = new_builder();
  // Three unnamed rows take C#0 to C#2, so c1 lands at position 3.
  for (int i = 0; i < 3; ++i) builder->add_constraint(nullptr, nullptr, 0, 1);
  const std::int32_t c1 = builder->add_constraint(nullptr, "c1", 0, 1);
  // A taken name gets #count appended: the count is 4, so c1 becomes c1#4.
  EXPECT_EQ(builder->get_constr_name("c1", nullptr, "C"), "c1#4");
  EXPECT_EQ(builder->get_constr_name("free", nullptr, "C"), "free");
  // A null name falls back to the given prefix with the count; because the prefix is a parameter,
  // GC shares the scheme with C.
  EXPECT_EQ(builder->get_constr_name(nullptr, nullptr, "GC"), "GC#4");
  // Registering GC#4 as a general constraint name makes the generator skip it and move to GC#5; an
  // empty name is treated like null.
  builder->general_constraint_positions_by_name["GC#4"] = 0;
  EXPECT_EQ(builder->get_constr_name("", nullptr, "GC"), "GC#5");
  EXPECT_EQ(failure_text([&] { builder->get_constr_name(" c", nullptr, "C"); }),
            "Ограничение не может начинаться с пробела");
  EXPECT_EQ(failure_text([&] { builder->add_constraint(nullptr, " c", 0, 1); }),
            "Ограничение не может начинаться с пробела");
  // The refused add left the count at 4.
  EXPECT_EQ(builder->constraints.count(), 4);

  // An unnamed row after named ones: C#n from the count upward.
  const std::int32_t unnamed = builder->add_constraint(nullptr, nullptr, 0, 1);
  EXPECT_STREQ(get_names_holder()->get_name(builder->constraints.name_id(unnamed)), "C#4");

  EXPECT_EQ(failure_text([&] { builder->set_constraint_name(0, "c1"); }),
            "Ограничение с именем [c1] уже есть присутствует");
  builder->set_constraint_name(c1, "c1");  // its own name: nothing to do
  EXPECT_EQ(builder->get_constraint_index("c1"), c1);
  EXPECT_EQ(failure_text([&] { builder->get_constraint_index("none"); }), "Ограничение с именем [none] отсутствует");

  // Objective names are checked against constraint names as well.
  EXPECT_EQ(failure_text([&] { builder->set_objective_name("c1"); }),
            "Имя [c1] уже есть у ограничения и не может быть присвоено целевой функции");
  builder->set_objective_name("cost");
  EXPECT_STREQ(get_names_holder()->get_name(builder->model->objective.name_id), "cost");
}

TEST(ModelBuilder, RetiredStoresReadAsRemoved) {
  auto builder = new_builder();
  add_variable(*builder, "kept");
  // After clear_name_index the store reports no live elements: the earlier variable reads as
  // removed and its name is no longer found.
  builder->variables.clear_name_index();
  EXPECT_EQ(builder->variables.count(), 0);
  EXPECT_EQ(failure_text([&] { builder->get_variable_record(0); }), "Объект с индексом [0] удален");
  EXPECT_EQ(builder->find_variable(4, "kept"), -1);
}

TEST(ModelBuilder, IntegerBoundChecks) {
  const double inf = kVelquoraInf;
  struct Case {
    double lower, upper;
    const char* text;
  };
  // The error text prints bounds with six decimals, so 2.9999999 shows as 3.000000; the next
  // double above 3 passes while 1e-7 below fails, so a small tolerance applies, and infinite
  // bounds are accepted.
  const Case cases[] = {
      {2.0, 1e300, ""},
      {-inf, inf, ""},
      {1.5, 3, "Переменная с типом INTEGER/SEMIINTEGER имеет не целую нижнюю границу [1.500000]"},
      {1, 2.9999999, "Переменная с типом INTEGER/SEMIINTEGER имеет не целую верхнюю границу [3.000000]"},
      {1, 3.0000000000000004, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failure_text([&] { cpp_impl::check_integer_bounds(c.lower, c.upper); }), c.text)
        << c.lower << " " << c.upper;
  }
}

// No separator is inserted: R and 12 give R12.
TEST(ModelBuilder, NumberedNames) { EXPECT_EQ(cpp_impl::make_numbered_name("R", 12), "R12"); }

TEST(ModelBuilder, BuilderFromARecordSeesEveryRecordLive) {
  auto record = std::make_shared<record::Model>();
  record->variables.resize(2);
  record->variables[1].name_id = get_names_holder()->get_or_add_name("read_var");
  ModelBuilder builder(record);
  EXPECT_EQ(builder.variables.count(), 2);
  // Building from a record counts its variables at once and turns the all-defaults flag off.
  EXPECT_FALSE(builder.variables.default_names_only);
  EXPECT_EQ(builder.get_variable_index("read_var"), 1);
}

// The first "x#n" from the count upward that no live variable has, found by
// reading every live name (no look-up by name, so no name map is built).
std::string probed_default_name(ModelBuilder& b) {
  std::set<std::string> live;
  // Names are read from the visible list only, so removed positions do not block a name.
  for (const std::int32_t position : b.variables.visible) live.insert(name_of_variable(b, position));
  for (std::int32_t n = b.variables.count();; ++n) {
    const std::string candidate = "x#" + std::to_string(n);
    if (live.count(candidate) == 0) return candidate;
  }
}

TEST(ModelBuilder, UnnamedAddsNeedNoNameMapAndMatchProbing) {
  // Renames go straight to the store, so two live variables may share a name
  // and names such as x#07 or far numbers appear.
  auto builder = new_builder();
  ModelBuilder& b = *builder;
  std::mt19937 random(11);
  for (int step = 0; step < 3000; ++step) {
    const int action = static_cast<int>(random() % 10);
    if (action < 5 || b.variables.count() == 0) {
      const std::string expected = probed_default_name(b);
      // The name is chosen without a name map; the returned id and number are passed to append
      // together.
      const auto name = b.variables.first_free_default_name();
      const std::int32_t position = b.variables.append(record::Variable{}, name.id, name.number);
      ASSERT_EQ(name_of_variable(b, position), expected) << "step " << step;
    } else if (action < 7) {
      b.remove_variable(b.variables.position_of(static_cast<std::int32_t>(random() % b.variables.count())));
    } else {
      const std::int32_t position = b.variables.position_of(static_cast<std::int32_t>(random() % b.variables.count()));
      // action - 7 + random() % 3 spans 0 to 4 over actions 7-9, covering names near the count,
      // low names, zero-padded names such as x#07, far numbers and plain names.
      const std::string names[] = {"x#" + std::to_string(b.variables.count() + random() % 4),
                                   "x#" + std::to_string(random() % 3), "x#0" + std::to_string(random() % 9),
                                   "x#" + std::to_string(100000 + random() % 3), "v" + std::to_string(step)};
      // rename bypasses the name checks, which is how duplicates and odd default-like names enter
      // the store.
      b.variables.rename(position, get_names_holder()->get_or_add_name(names[action - 7 + random() % 3]));
    }
  }
  // The whole run must finish without the name map ever being built.
  EXPECT_FALSE(b.variables.name_map_built.load());
}

TEST(ModelBuilder, UnnamedAddsAfterAReadSkipTheNamesRead) {
  auto record = std::make_shared<record::Model>();
  record->variables.resize(3);
  const char* read_names[] = {"x#0", "x#2", "x#5"};
  // The read names leave gaps at x#1, x#3 and x#4.
  for (int i = 0; i < 3; ++i) record->variables[i].name_id = get_names_holder()->get_or_add_name(read_names[i]);
  ModelBuilder builder(record);
  std::vector<std::string> added;
  for (int i = 0; i < 3; ++i) {
    const auto name = builder.variables.first_free_default_name();
    added.push_back(name_of_variable(builder, builder.variables.append(record::Variable{}, name.id, name.number)));
  }
  // Count 3 gives x#3 and count 4 gives x#4; count 5 finds x#5 already read and moves to x#6.
  EXPECT_EQ(added, (std::vector<std::string>{"x#3", "x#4", "x#6"}));
}

TEST(ModelBuilder, UnnamedRowsPassOverGeneralConstraintNames) {
  auto builder = new_builder();
  const auto row_name = [&](std::int32_t row) {
    return std::string(get_names_holder()->get_name(builder->constraints.name_id(row)));
  };
  EXPECT_EQ(row_name(builder->add_constraint(nullptr, nullptr, 0, 1)), "C#0");
  // Claiming C#1 for a general constraint makes the next unnamed row, at count 1, skip to C#2.
  builder->general_constraint_positions_by_name["C#1"] = 0;
  EXPECT_EQ(row_name(builder->add_constraint(nullptr, nullptr, 0, 1)), "C#2");
  builder->general_constraint_positions_by_name.clear();
  // Removes position 0, leaving one live row.
  builder->remove_constraint(0);
  // Count 1: C#1 is free again once no general constraint claims it.
  EXPECT_EQ(row_name(builder->add_constraint(nullptr, "", 0, 1)), "C#1");
  // A name no element of the process ever had needs no name map.
  EXPECT_EQ(row_name(builder->add_constraint(nullptr, "row name seen nowhere before", 0, 1)),
            "row name seen nowhere before");
  EXPECT_FALSE(builder->constraints.name_map_built.load());
  // Positions are not reused, so the fourth row added sits at position 3 even after the removal.
  EXPECT_EQ(builder->get_constraint_index("row name seen nowhere before"), 3);
}

}  // namespace
}  // namespace velquora::test
