#!/usr/bin/env python3
"""Checks an asciicast v2 file line by line as a player reads it (a JSON
header with version 2 and the size, then [seconds, "o", text] events in time
order) and writes the text of all its events to OUT, for replaying.

    cast_data.py CAST OUT COLS ROWS"""
import json
import sys

cast, out, cols, rows = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
with open(cast, encoding="utf-8") as f:
    lines = f.read().splitlines()
header = json.loads(lines[0])
assert header["version"] == 2 and header["width"] == cols and header["height"] == rows, header
text, last = [], 0.0
for n, line in enumerate(lines[1:], 2):
    time, kind, data = json.loads(line)
    assert kind == "o" and isinstance(data, str), "line %d" % n
    assert isinstance(time, float) and time >= last, "line %d: time goes back" % n
    last = time
    text.append(data)
assert len(lines) > 1, "no events"
with open(out, "w", encoding="utf-8") as f:
    f.write("".join(text))
