"""Import and basics of the module under one interpreter, without NumPy."""
import math
import sys

import velquorapy as vq

assert vq.kVelquoraInf == math.inf
assert vq.variable_type.binary != 1
assert vq.MipStartCompletion.AUTO > vq.MipStartCompletion.DISABLED
assert issubclass(vq.VelquoraException, Exception)

if hasattr(vq, "Model"):
    model = vq.Model("smoke")
    x = model.add_variable()
    assert repr(x).startswith("Continuous: 0 <= ")
    assert model.get_variables_count() == 1
    root = vq.MathFunc.sqrt(x)
    assert root.get_type() == vq.gen_expr_type.func_square_root
    messages = []
    model.set_log_callback(messages.append)
    assert messages == [""]
    try:
        model.get_variable("missing")
        raise AssertionError("no exception")
    except vq.VelquoraException as e:
        assert len(e.args) == 1

assert "numpy" not in sys.modules
print("velquorapy imports under Python %d.%d" % sys.version_info[:2])
