#!/usr/bin/env python3
"""Refuses an include that runs against the layers: a file in folder X may
include "Y/..." only when X's library links Y's, directly or through the
libraries it links. The links are read from each folder's CMakeLists.txt
(target_link_libraries(velorn_X ... velorn_Y ...)), so the CMake files stay
the one place that says which folder may use which.
  check_layers.py ROOT STAMP"""
import os, re, sys

root, stamp = sys.argv[1], sys.argv[2]
links = {}
for d in sorted(os.listdir(root)):
    cm = os.path.join(root, d, "CMakeLists.txt")
    if not os.path.isfile(cm) or d in ("tests", "bench"):
        continue
    text = open(cm, encoding="utf-8").read()
    for m in re.finditer(r"target_link_libraries\(\s*velorn_(\w+)([^)]*)\)", text):
        if m.group(1) == d:
            links.setdefault(d, set()).update(re.findall(r"velorn_(\w+)", m.group(2)))
    links.setdefault(d, set())

def reach(d, seen=None):
    seen = set() if seen is None else seen
    for e in links.get(d, ()):
        if e not in seen:
            seen.add(e)
            reach(e, seen)
    return seen

bad = []
inc = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]+"', re.M)
for d in links:
    allowed = reach(d) | {d}
    for name in sorted(os.listdir(os.path.join(root, d))):
        if not name.endswith((".h", ".cpp")):
            continue
        path = os.path.join(root, d, name)
        for m in inc.finditer(open(path, encoding="utf-8", errors="replace").read()):
            target = m.group(1)
            if target in links and target not in allowed:
                bad.append(f"{d}/{name}: includes {target}/, which {d}/ may not use")
if bad:
    sys.stderr.write("\n".join(bad) + "\n")
    sys.exit(1)
open(stamp, "w").write("ok\n")
