#!/usr/bin/env bash
# The cycle table: bench_RuruvavOzed's BM_CycleWait in a memory limit (cgroup, as root) beside a
# neighbour that holds memory and touches it, as root and as a normal user whose memory locks are all
# refused (RLIMIT_MEMLOCK 0).
#
#   bench/RuruvavOzed/cycle-pressure.sh BENCH_BINARY [limit-MiB 110] [neighbours-MiB "0 16 48"]
#
# Prints one line per run: user, neighbour, and the benchmark's counters.
set -euo pipefail
bench=$1
limit=${2:-110}
neighbours=${3:-"0 16 48"}
group=oxb-cycle-$$
if [[ -d /sys/fs/cgroup/memory ]]; then
  cg=/sys/fs/cgroup/memory/$group
  mkdir "$cg"
  echo $((limit << 20)) >"$cg/memory.limit_in_bytes"
else
  cg=/sys/fs/cgroup/$group
  mkdir "$cg"
  echo $((limit << 20)) >"$cg/memory.max"
  echo 0 >"$cg/memory.swap.max" 2>/dev/null || true
fi
work=$(mktemp -d /tmp/oxb-cycle.XXXXXX)
chmod 777 "$work"
cleanup() {
  [[ -n ${hold:-} ]] && kill "$hold" 2>/dev/null && wait "$hold" 2>/dev/null
  rm -rf "$work"
  rmdir "$cg" 2>/dev/null || true
}
trap cleanup EXIT
for who in root user; do
  for mib in $neighbours; do
    hold=
    if ((mib > 0)); then
      # The neighbour: anonymous memory it keeps touching, as a browser's tabs would.
      sh -c "echo \$\$ >$cg/cgroup.procs; exec python3 -c '
import time
b = bytearray($mib << 20)
while True:
    for i in range(0, len(b), 4096): b[i] = (b[i] + 1) & 255
    time.sleep(0.05)
'" &
      hold=$!
      sleep 1
    fi
    sync
    echo 1 >/proc/sys/vm/drop_caches
    rm -f "$work/out.json"
    run=(env OXB_CYCLE_BENCH_FOLDER="$work" "$bench" --benchmark_filter=BM_CycleWait --benchmark_out="$work/out.json")
    if [[ $who == user ]]; then
      run=(setpriv --reuid=65534 --regid=65534 --clear-groups prlimit --memlock=0 -- "${run[@]}")
    fi
    sh -c 'echo $$ >'"$cg"'/cgroup.procs; exec "$@"' sh "${run[@]}" >/dev/null 2>&1 || true
    echo -n "$who neighbour=${mib}MiB "
    python3 -c '
import json, sys
keys = ["major_faults", "voluntary_switches", "longest_cycle_ms", "late_cycles", "dropouts"]
try:
    b = json.load(open(sys.argv[1]))["benchmarks"][0]
    print(" ".join("%s=%g" % (k, b[k]) for k in keys))
except Exception as e:
    print("no result", e)
' "$work/out.json"
    if [[ -n $hold ]]; then kill "$hold"; wait "$hold" 2>/dev/null || true; hold=; fi
  done
done
