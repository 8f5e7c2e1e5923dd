"""Import and basics of the module under one interpreter, without NumPy."""
import math
import sys

import velquorapy as vq

assert vq.kVelquoraInf == math.inf
assert vq.variable_type.binary != 1
assert vq.MipStartCompletion.AUTO > vq.MipStartCompletion.DISABLED
assert issubclass(vq.VelquoraException, Exception)
assert "numpy" not in sys.modules
print("velquorapy imports under Python %d.%d" % sys.version_info[:2])
