#!/usr/bin/env python3
"""The viewer's folders are floors; a file may include its own folder and the floors below.

fields -> segd, recorders, seg2 (decoders) -> loader -> display, cli -> shell -> app.
Includes outside viewer/ (public headers, the record writer, third-party) are not floors.
Prints every arrow that runs sideways or upward and exits 1 when there is one.
"""
import pathlib
import re
import sys

FLOORS = {
    "fields": 0,
    "segd": 1, "recorders": 1, "seg2": 1,
    "loader": 2,
    "display": 3, "cli": 3,
    "shell": 4,
    "app": 5,
}

viewer = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "viewer")
bad = []
for path in sorted(viewer.rglob("*")):
    if path.suffix not in {".h", ".cpp", ".c"}:
        continue
    own = path.relative_to(viewer).parts[0]
    if own not in FLOORS:
        bad.append(f"{path}: folder {own} is not a known floor")
        continue
    for n, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        m = re.match(r'\s*#\s*include\s+"([^/"]+)/', line)
        if not m or m.group(1) not in FLOORS:
            continue
        to = m.group(1)
        if to != own and FLOORS[to] >= FLOORS[own]:
            bad.append(f"{path}:{n}: {own} includes {to}, not a floor below it")
print("\n".join(bad) if bad else "every include runs down the floors")
sys.exit(1 if bad else 0)
