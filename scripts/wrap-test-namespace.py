#!/usr/bin/env python3
"""Puts the code of each given test source inside a namespace named after the file, so that
sources batched into one translation unit (a unity build) may keep helpers of the same name at
file scope. The includes stay outside; a trailing include of generated moc output stays last.
Files already wrapped, or holding `main`, are left alone; a file with an include after its code
starts is named on standard error and left alone."""
import pathlib
import re
import sys

def wrap(path: pathlib.Path) -> str:
    text = path.read_text(encoding="latin-1")
    name = re.sub(r"\W", "_", path.stem)
    if f"namespace {name} {{" in text:
        return "already wrapped"
    if re.search(r"^\s*int\s+main\s*\(", text, re.M):
        return "has main"
    lines = text.split("\n")
    i, in_block = 0, False
    while i < len(lines):
        s = lines[i].strip()
        if in_block:
            in_block = "*/" not in s
        elif s.startswith("/*"):
            in_block = "*/" not in s
        elif not (s == "" or s.startswith("//") or s.startswith("#")):
            break
        i += 1
    # Put the opening line after the last preprocessor line of the head, so a comment that
    # opens the code stays with it.
    head_end = i
    while head_end > 0 and not lines[head_end - 1].strip().startswith("#"):
        head_end -= 1
    body = lines[head_end:]
    tail = []
    while body and (body[-1].strip() == "" or re.match(r'\s*#\s*include\s+".*\.moc"', body[-1])):
        tail.insert(0, body.pop())
    for b in body:
        if re.match(r"\s*#\s*include", b):
            return "include after code"
    out = lines[:head_end] + ["", f"namespace {name} {{"] + body + [f"}}  // namespace {name}"]
    moc = [t for t in tail if t.strip()]
    out += moc + [""]
    path.write_text("\n".join(out), encoding="latin-1")
    return "wrapped"

status = 0
for arg in sys.argv[1:]:
    r = wrap(pathlib.Path(arg))
    if r not in ("wrapped", "already wrapped"):
        print(f"{arg}: {r}", file=sys.stderr)
        status = 1
sys.exit(status)
