#!/usr/bin/env python3
"""Writes every character the interface can show, for the browser build's subset fonts: the
catalogs' source strings and translations, the texts in the assets, and printable ASCII (numbers,
names a player types)."""
import pathlib
import sys

out, *inputs = sys.argv[1:]
chars = set(chr(c) for c in range(0x20, 0x7F))
for name in inputs:
    path = pathlib.Path(name)
    files = sorted(path.rglob("*.json")) if path.is_dir() else [path]
    for f in files:
        chars.update(f.read_text(encoding="utf-8"))
chars = sorted(c for c in chars if c.isprintable())
pathlib.Path(out).write_text("".join(chars), encoding="utf-8")
