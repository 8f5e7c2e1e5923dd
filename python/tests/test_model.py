"""Model: its methods on their main paths, keywords and defaults, the
dictionary methods, variable lists, files written and read back, log
callbacks and library failures."""

import math

import pytest

import velquorapy as vq


@pytest.fixture
def model():
    m = vq.Model("m")
    m.set_bool_param("log_to_console", False)
    return m


def linear_terms(e):
    return {e.get_term_variable(i).get_name(): e.get_term_coeff(i) for i in range(e.get_terms_count())}


def test_add_variable_defaults_and_keywords(model):
    x = model.add_variable()
    assert (x.get_lower_bound(), x.get_upper_bound(), x.get_type()) == (0.0, math.inf, vq.variable_type.continuous)
    y = model.add_variable(var_name="y", var_type=vq.variable_type.integer, upper_bound=5, obj_value=2.0)
    assert (y.get_name(), y.get_upper_bound(), y.get_type()) == ("y", 5.0, vq.variable_type.integer)
    assert linear_terms(model.get_objective()) == {"y": 2.0}
    assert model.get_variables_count() == 2 and model.get_variable("y").get_name() == "y"


def test_handles_share_the_library_object(model):
    x = model.add_variable(var_name="x")
    model.get_variable(0).set_upper_bound(3.0)
    assert x.get_upper_bound() == 3.0
    e = vq.LinearExpression(x, 1.0)
    e.get_term_variable(0).set_lower_bound(-1.0)
    assert model.get_variable("x").get_lower_bound() == -1.0


def test_constraint_forms(model):
    x, y = model.add_variable(var_name="x"), model.add_variable(var_name="y")
    less = vq.constraint_sense.less_equal
    model.add_constraint(x + y, less, 4.0, "c1")
    model.add_constraint(x * y, less, 1.0, "c2")
    model.add_constraint(lhs=x + y, sense=less, rhs=vq.LinearExpression(y, 1.0) + 1.0, constr_name="c3")
    model.add_constraint(x + 0.0, 1.0, 2.0, "c4")
    model.add_constraint(x * x, -1.0, 2.0, "c5")
    model.add_constraint(x >= 1, "c6")
    assert model.get_constraints_count() == 6
    c3 = model.get_constraint("c3")
    # lhs <= rhs is stored as lhs - rhs <= 0
    assert linear_terms(c3.get_linear_expression()) == {"x": 1.0} and c3.get_upper_bound() == 0.0
    assert c3.get_linear_expression().get_constant() == -1.0
    assert (model.get_constraint(3).get_lower_bound(), model.get_constraint(3).get_upper_bound()) == (1.0, 2.0)
    with pytest.raises(TypeError):
        model.add_constraint(x + y, less, 4.0)  # the name has no default


def test_add_constraints_from_a_dictionary(model):
    x = model.add_variable(var_name="x")
    model.add_constraints({})
    model.add_constraints({"a": x <= 1, "b": x >= 0})
    assert [model.get_constraint(i).get_name() for i in range(2)] == ["a", "b"]
    with pytest.raises(TypeError, match="constraints"):
        model.add_constraints({"c": x <= 2, 5: x <= 3})
    assert model.get_constraints_count() == 3
    with pytest.raises(TypeError, match="constraints"):
        model.add_constraints({"d": "not a constraint"})


def test_mip_start_values(model, tmp_path):
    model.add_variable(var_name="x", var_type=vq.variable_type.integer)
    model.add_variable(var_name="y")
    model.add_mip_start_values({})
    model.add_mip_start_values({"x": 1, "y": 2.5, "x ": "skipped", 3: 1.0})
    with pytest.raises(TypeError, match="start_values"):
        model.add_mip_start_values({"y": 2 ** 40})
    model.clear_mip_start_values()
    with pytest.raises(TypeError):
        model.add_mip_start_values([("x", 1.0)])
    with pytest.raises(vq.VelquoraException):
        model.add_mip_start_values(str(tmp_path / "absent.sol"))


def test_objective(model):
    x, y = model.add_variable(var_name="x"), model.add_variable(var_name="y")
    model.set_objective(x, vq.objective_sense.maximize)
    assert linear_terms(model.get_objective()) == {"x": 1.0}
    assert model.get_objective_sense() == vq.objective_sense.maximize
    model.set_objective(expr=2 * x + y, sense=vq.objective_sense.minimize)
    assert linear_terms(model.get_objective()) == {"x": 2.0, "y": 1.0}
    model.set_objective(x * y, vq.objective_sense.minimize)
    model.set_objective_sense(constr_name=vq.objective_sense.maximize)
    assert model.get_objective_sense() == vq.objective_sense.maximize
    with pytest.raises(TypeError):
        model.set_objective_sense(sense=vq.objective_sense.minimize)
    model.set_objective_offset(offset=3.0)
    assert model.get_objective().get_constant() == 3.0


def test_parameters(model):
    model.set_int_param("threads", 2)
    model.set_dbl_param(param_name="time_limit", param_value=10)
    model.set_string_param("solver", "auto")
    assert (model.get_int_param("threads"), model.get_dbl_param("time_limit")) == (2, 10.0)
    assert model.get_string_param("solver") == "auto" and model.get_bool_param("log_to_console") is False
    with pytest.raises(vq.VelquoraException):
        model.get_int_param("no_such_option")


def test_removal_names_and_general_constraints(model):
    x, y = model.add_variable(var_name="x"), model.add_variable(var_name="y")
    c = model.add_constraint(x + y, vq.constraint_sense.equal, 1.0, "c")
    g = model.add_general_constraint(vq.MathFunc.sqrt(x), y, "g")
    model.add_general_constraint(x * x, y, "g2")
    model.add_general_constraint(x + 1.0, y, "g3")
    assert model.add_general_constraint(vq.GeneralConstraint(vq.GeneralExpression() + x, y, "g4")) is None
    assert model.get_general_constraints_count() == 4 and model.is_nonlinear()
    assert model.get_general_constraint("g").get_name() == "g" and repr(g) == "g: y == sqrt(x)"
    model.remove(c)
    model.remove(g)
    model.remove(var=x)
    assert model.get_name() == "m"
    model.set_name(expr_name="n")
    assert model.get_name() == "n"
    assert not model.is_mip()
    model.clear()
    assert model.get_variables_count() == 0


def test_library_failures_raise_velquora_exception(model):
    with pytest.raises(vq.VelquoraException) as error:
        model.get_variable("missing")
    assert len(error.value.args) == 1
    with pytest.raises(vq.VelquoraException):
        model.add_variable(5.0, 1.0)
    assert model.get_variables_count() == 0
    with pytest.raises(vq.VelquoraException):
        model.solve()


@pytest.mark.parametrize("writer,reader,suffix", [
    ("write", "read", ".lp"), ("write", "read", ".mps"),
    ("write_lp", "read_lp", ".txt"), ("write_mps", "read_mps", ".txt"),
])
def test_written_model_reads_back(model, tmp_path, writer, reader, suffix):
    x = model.add_variable(0, 4, 1.0, vq.variable_type.integer, "x")
    y = model.add_variable(var_name="y", upper_bound=2.5)
    model.add_constraint(x + 2 * y <= 6, "c")
    model.set_objective(x + y, vq.objective_sense.maximize)
    path = str(tmp_path / ("model" + suffix))
    getattr(model, writer)(path)
    back = vq.Model()
    getattr(back, reader)(path)
    assert back.get_variables_count() == 2 and back.get_constraints_count() == 1
    assert back.get_variable("x").get_type() == vq.variable_type.integer
    assert back.get_variable("y").get_upper_bound() == 2.5
    assert linear_terms(back.get_constraint("c").get_linear_expression()) == {"x": 1.0, "y": 2.0}
    assert back.get_objective_sense() == vq.objective_sense.maximize


def test_write_with_a_names_mapping(model, tmp_path):
    model.add_variable(var_name="secret")
    mapping = str(tmp_path / "names.txt")
    model.write(str(tmp_path / "m.lp"), mapping)
    assert "secret" not in open(tmp_path / "m.lp").read()
    assert "secret" in open(mapping).read()
    model.write_lp(str(tmp_path / "n.lp"), name_mapping_file=mapping)
    with pytest.raises(vq.VelquoraException):
        model.write_mps(str(tmp_path / "m.lp"), mapping)


def refused_value(model):
    with pytest.raises(vq.VelquoraException):
        model.set_dbl_param("time_limit", -1.0)


def test_log_callback_receives_messages(capsys):
    model = vq.Model()
    messages = []
    model.set_log_callback(messages.append)
    assert messages == [""]
    refused_value(model)
    assert len(messages) == 2 and "time_limit" in messages[1]
    assert capsys.readouterr().out == ""
    with pytest.raises(TypeError):
        model.set_log_callback(42)
    refused_value(model)
    assert len(messages) == 3
    model.set_log_callback(None)
    refused_value(model)
    assert "time_limit" in capsys.readouterr().out
    model.set_bool_param("log_to_console", False)
    refused_value(model)
    assert capsys.readouterr().out == "" and len(messages) == 3


def test_numpy_scalars_where_numbers_go(model):
    np = pytest.importorskip("numpy")
    x = model.add_variable(np.float32(1.0), np.int64(5), var_name="x")
    assert (x.get_lower_bound(), x.get_upper_bound()) == (1.0, 5.0)
    assert model.get_variable(np.int64(0)).get_name() == "x"
    model.set_bool_param("log_to_console", np.bool_(False))
    model.set_int_param("threads", np.int32(3))
    assert model.get_int_param("threads") == 3
    with pytest.raises(TypeError):
        model.get_variable(2 ** 40)
    with pytest.raises(TypeError):
        model.set_int_param("threads", np.float64(3.0))
