#!/usr/bin/env python3
"""A compiler launcher that notes each compile's peak memory, for sizing the unity batches and the
compile jobs (cmake/OxbCompileJobs.cmake, tools/compile-jobs.sh):

  OXB_COMPILE_PEAKS=$PWD/peaks.txt cmake -S . -B build/measure -G Ninja \\
      -DCMAKE_CXX_COMPILER_LAUNCHER=$PWD/tools/compile-peaks.py -DCMAKE_C_COMPILER_LAUNCHER=$PWD/tools/compile-peaks.py
  CCACHE_DISABLE=1 cmake --build build/measure

Each compile appends "<peak MiB> <seconds> <object>" to the file: the peak is the largest of the
compiler's processes (cc1plus under the driver), as the kernel counts it for the waited-for children.
`tools/compile-peaks.py --top <file> [N]` lists the heaviest objects, and
`tools/compile-peaks.py --targets <file> <run build>` writes tools/compile-peaks.txt's lines: each
target's heaviest compile, "heavy" for the heaviest files' own targets (oxb_heavy_sources), and "run"
after the targets the run command builds (those a configure of tools/run.sh's, <run build>, names).
A target of batches above about 1 GB wants a smaller BATCH, a file above it alone oxb_heavy_sources."""
import os
import re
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


def targets(path, run_build):
    with open(os.path.join(run_build, "build.ninja")) as f:
        run_targets = set(re.findall(r"CMakeFiles/([^/ ]+)\.dir/", f.read()))
    most = {}
    with open(path) as f:
        for line in f:
            mib, _, obj = line.split(maxsplit=2)
            # ".../CMakeFiles/<target>.dir/..."
            target = obj.split("/CMakeFiles/")[-1].split(".dir/")[0]
            most[target] = max(most.get(target, 0), int(mib))
    for target, mib in sorted(most.items(), key=lambda item: (-item[1], item[0])):
        run = " run" if target in run_targets else ""
        pool = "heavy" if target.endswith("_heavy") else "light"
        print(f"{mib} {pool} {target}{run}")


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "--top":
        top(sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 40)
        return 0
    if len(sys.argv) == 4 and sys.argv[1] == "--targets":
        targets(sys.argv[2], sys.argv[3])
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
