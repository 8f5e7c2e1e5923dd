"""The log bridge of Model: where the model's messages go."""
import gc
import weakref

import pytest

import velquorapy as vq

pytestmark = pytest.mark.skipif(not hasattr(vq, "Model"), reason="Model is not bound in this build")


def provoke(model):
    """The model logs an error, then refuses the call."""
    with pytest.raises(vq.VelquoraException):
        model.set_bool_param("time_limit", True)


def test_without_callable_prints_while_log_to_console_is_on(capsys):
    model = vq.Model()
    provoke(model)
    printed = capsys.readouterr().out
    assert "time_limit" in printed
    assert printed.endswith("\n") and "\n\n" not in printed  # no line end added

    model.set_bool_param("log_to_console", False)
    provoke(model)
    assert capsys.readouterr().out == ""


def test_callable_receives_every_message_instead_of_the_console(capsys):
    model = vq.Model()
    got = []
    model.set_log_callback(got.append)
    assert got == [""]  # the probe call
    provoke(model)
    assert capsys.readouterr().out == ""
    assert len(got) > 1 and all(isinstance(text, str) for text in got)
    assert "time_limit" in "".join(got)

    model.set_log_callback(None)
    model.set_log_callback(None)  # nothing stored: no change
    provoke(model)
    assert capsys.readouterr().out == "".join(got)


def test_refused_callable_keeps_the_former_one():
    model = vq.Model()
    got = []
    model.set_log_callback(got.append)
    with pytest.raises(TypeError):
        model.set_log_callback(42)
    provoke(model)
    assert len(got) > 1


def test_refused_parameter_leaves_the_console_switch(capsys):
    model = vq.Model()
    with pytest.raises(vq.VelquoraException):
        model.set_bool_param("no_such_option", False)
    provoke(model)
    assert "time_limit" in capsys.readouterr().out


def test_raising_callable_reaches_the_unraisable_hook_and_logging_goes_on(monkeypatch):
    seen = []
    monkeypatch.setattr("sys.unraisablehook", seen.append)
    calls = []

    def failing(text):
        calls.append(text)
        if text:
            raise ValueError("from the callback")

    model = vq.Model()
    model.set_log_callback(failing)
    provoke(model)
    provoke(model)
    assert len(calls) >= 3
    assert len(seen) == len(calls) - 1
    assert all(isinstance(u.exc_value, ValueError) for u in seen)


def test_model_referred_to_by_its_callable_is_collected():
    class Holder:
        def __init__(self):
            self.model = vq.Model()
            self.model.set_log_callback(self.log)

        def log(self, text):
            pass

    holder = Holder()
    ref = weakref.ref(holder)
    del holder
    gc.collect()
    assert ref() is None
