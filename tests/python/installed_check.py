"""The installed package loads the library of the prefix given as the first argument by itself,
and solves with it."""
import os
import sys

import numpy as np

import quenmar
from quenmar import _library



def loaded_library():
    """The file the process mapped the library from (Linux), else the name it was loaded by."""
    try:
        with open("/proc/self/maps") as maps:
            for line in maps:
                if "libQuenmarEquations" in line:
                    return os.path.realpath(line.split()[-1])
    except OSError:
        pass
    return os.path.realpath(_library.lib._name)


stage = os.path.realpath(sys.argv[1])
loaded = loaded_library()
package = os.path.realpath(quenmar.__file__)
print(f"package {package}\nlibrary {loaded}")
if "site-packages" not in package:
    sys.exit("the package was not imported from an installed place")
if not loaded.startswith(stage + os.sep):
    sys.exit(f"the library was loaded from {loaded}, not from {stage}")
x = quenmar.solve(np.array([[2.0, 1.0], [1.0, 3.0]]), np.array([5.0, 10.0]))
if list(x) != [1.0, 3.0]:
    sys.exit(f"wrong solution {x}")
print("installed package checked")
