#!/usr/bin/env python3
"""Reruns a place-data converter on its source folder and compares what it
writes with the committed tables, byte for byte.

    rerun.py <tool.py> <source-dir> <committed.tsv>...

Exits 77 (skipped) when the source folder is absent, 1 on any difference.
"""

import os
import subprocess
import sys
import tempfile


def main(argv):
    tool, source, committed = argv[1], argv[2], argv[3:]
    if not os.path.isdir(source):
        print(f"skipped: source folder {source} is absent")
        return 77
    with tempfile.TemporaryDirectory() as tmp:
        outs = [os.path.join(tmp, os.path.basename(c)) for c in committed]
        run = subprocess.run([sys.executable, tool, source, *outs], capture_output=True, text=True)
        if run.returncode != 0:
            print(f"{tool} failed ({run.returncode}):\n{run.stderr}")
            return 1
        differ = []
        for c, o in zip(committed, outs):
            with open(c, "rb") as a, open(o, "rb") as b:
                if a.read() != b.read():
                    differ.append(c)
        for c in differ:
            print(f"{c} differs from a fresh conversion of {source}")
        return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
