#!/usr/bin/python3
"""Times the dataframe library's CSV reader on the reader benchmark's TAB
file (C engine, column types given) and prints the seconds of one read.
Exits with status 3 when the library is not installed."""
import sys
import time

try:
    import pandas
except ImportError:
    sys.exit(3)

COLUMNS = ["row", "count", "x", "y", "label", "key", "size", "weight"]
TYPES = {"row": "int32", "count": "int32", "x": "float64", "y": "float64",
         "label": "object", "key": "int32", "size": "int32", "weight": "float64"}

if len(sys.argv) == 1:
    sys.exit(0)  # only asked whether the library is there
start = time.perf_counter()
frame = pandas.read_csv(sys.argv[1], sep="\t", header=None, names=COLUMNS, dtype=TYPES,
                        engine="c")
seconds = time.perf_counter() - start
if len(frame) != int(sys.argv[2]):
    sys.exit("wrong row count %d" % len(frame))
print("%.6f" % seconds)
