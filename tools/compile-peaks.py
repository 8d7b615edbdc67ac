#!/usr/bin/env python3
"""A compiler launcher that notes each compile's peak memory, for sizing the unity batches and the
compile jobs (cmake/OxbCompileJobs.cmake, tools/compile-jobs.sh):

  OXB_COMPILE_PEAKS=$PWD/peaks.txt cmake -S . -B build/measure -G Ninja \\
      -DCMAKE_CXX_COMPILER_LAUNCHER=$PWD/tools/compile-peaks.py -DCMAKE_C_COMPILER_LAUNCHER=$PWD/tools/compile-peaks.py
  CCACHE_DISABLE=1 cmake --build build/measure

Each compile appends "<peak MiB> <seconds> <object>" to the file: the peak is the largest of the
compiler's processes (cc1plus under the driver), as the kernel counts it for the waited-for children.
`tools/compile-peaks.py --top <file> [N]` lists the heaviest objects, and
`tools/compile-peaks.py --targets <file> <heavy MiB>` writes tools/compile-peaks.txt's lines: each
target's heaviest compile, in the heavy pool where it took more than <heavy MiB>."""
import os
import resource
import subprocess
import sys
import time


def top(path, count):
    rows = []
    with open(path) as f:
        for line in f:
            mib, seconds, obj = line.split(maxsplit=2)
            rows.append((int(mib), float(seconds), obj.strip()))
    rows.sort(reverse=True)
    for mib, seconds, obj in rows[:count]:
        print(f"{mib:6d} MiB {seconds:7.1f} s  {obj}")


def targets(path, heavy):
    most = {}
    with open(path) as f:
        for line in f:
            mib, _, obj = line.split(maxsplit=2)
            # ".../CMakeFiles/<target>.dir/..."
            target = obj.split("/CMakeFiles/")[-1].split(".dir/")[0]
            most[target] = max(most.get(target, 0), int(mib))
    for target, mib in sorted(most.items(), key=lambda item: (-item[1], item[0])):
        print(f"{mib} {'heavy' if mib > heavy else 'light'} {target}")


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "--top":
        top(sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 40)
        return 0
    if len(sys.argv) == 4 and sys.argv[1] == "--targets":
        targets(sys.argv[2], int(sys.argv[3]))
        return 0
    command = sys.argv[1:]
    started = time.monotonic()
    status = subprocess.call(command)
    seconds = time.monotonic() - started
    peak_kib = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    obj = command[command.index("-o") + 1] if "-o" in command else "?"
    record = os.environ.get("OXB_COMPILE_PEAKS")
    if record and status == 0:
        # One short line each, appended at once: lines of compiles that end together never mix.
        with open(record, "a") as f:
            f.write(f"{peak_kib // 1024} {seconds:.1f} {obj}\n")
    return status


if __name__ == "__main__":
    sys.exit(main())
