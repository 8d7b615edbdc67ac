#!/usr/bin/env bash
# Runs the whole test suite several times in a row while busy loops keep every core loaded, and lists
# every test that failed, with its output. A test that fails here depends on the machine's speed.
#
#   tools/soak.sh [-n runs] [-l busy-loops] [-b build-folder] [--build] [-- extra ctest arguments]
#
# Defaults: 10 runs, one busy loop per core this process may use, build folder build/dev (or
# $OXB_BUILD_DIR). Under `taskset -c 0,1 tools/soak.sh` the suite, its tests and the busy loops all share
# those two cores. Failed tests are never run again: every failure is reported as it happened.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

runs=10
loops=$(nproc)
build=${OXB_BUILD_DIR:-build/dev}
rebuild=0
ctest_args=()
usage() { sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit "$1"; }
while (($#)); do
  case "$1" in
    -n) runs=$2; shift 2 ;;
    -l) loops=$2; shift 2 ;;
    -b) build=$2; shift 2 ;;
    --build) rebuild=1; shift ;;
    -h|--help) usage 0 ;;
    --) shift; ctest_args=("$@"); break ;;
    *) echo "soak: unknown argument $1" >&2; usage 2 ;;
  esac
done
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "soak: runs must be a positive number, not '$runs'" >&2; exit 2; }
[[ $loops =~ ^[0-9]+$ ]] || { echo "soak: busy loops must be a number, not '$loops'" >&2; exit 2; }

if ((rebuild)); then
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
  cmake --build "$build" -j "$(nproc)"
fi
[[ -f $build/CTestTestfile.cmake ]] || { echo "soak: no tests in $build; build first or pass --build" >&2; exit 2; }

jobs=$(nproc)
logs="$build/soak"
rm -rf "$logs"
mkdir -p "$logs"

busy=()
suite=
stop_busy() {
  local pid
  if [[ -n $suite ]]; then kill "$suite" 2>/dev/null || true; fi
  for pid in "${busy[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${busy[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  busy=()
}
trap stop_busy EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# Each loop also stops by itself once this script is gone, should it be killed before it can end them.
for ((i = 0; i < loops; ++i)); do
  bash -c 'while kill -0 "$1" 2>/dev/null; do for ((n = 0; n < 200000; ++n)); do :; done; done' busy $$ &
  busy+=("$!")
done

# Prints one test's block from a ctest log written with --output-on-failure: its result line and the
# output that follows it, up to the next test's result line or the summary.
test_output() {
  awk -v name="$2" '
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { inside = (index($0, " " name " ") > 0) }
    /tests passed, .* tests failed out of/ { inside = 0 }
    inside { print }
  ' "$1"
}

echo "soak: $runs runs of ctest -j$jobs in $build beside $loops busy loops (cores: $(nproc))"
declare -A failures=()
failed_runs=0
started=$SECONDS
for ((run = 1; run <= runs; ++run)); do
  log="$logs/run-$run.log"
  run_started=$SECONDS
  failed_list="$build/Testing/Temporary/LastTestsFailed.log"
  rm -f "$failed_list"
  # ctest runs in the background so that a stop signal is taken at once, not when the run ends.
  ctest --test-dir "$build" -j "$jobs" --output-on-failure "${ctest_args[@]}" >"$log" 2>&1 &
  suite=$!
  status=0
  wait "$suite" || status=$?
  suite=
  summary=$(grep -E 'tests passed, .* tests failed out of' "$log" || echo "no summary (ctest exit $status)")
  echo "run $run/$runs: $summary ($((SECONDS - run_started)) s)"
  if ((status != 0)); then
    failed_runs=$((failed_runs + 1))
    if [[ -s $failed_list ]]; then
      while IFS= read -r line; do
        name=${line#*:}
        failures[$name]=$((${failures[$name]:-0} + 1))
        echo "  FAILED $name"
        test_output "$log" "$name" | sed 's/^/    | /'
      done <"$failed_list"
    else
      echo "  ctest failed without a failed test; see $log"
      tail -n 20 "$log" | sed 's/^/    | /'
    fi
  fi
done
stop_busy

echo
echo "soak summary: $runs runs, $failed_runs failed, $((SECONDS - started)) s, $loops busy loops, ctest -j$jobs"
if ((${#failures[@]})); then
  for name in "${!failures[@]}"; do
    echo "  ${failures[$name]}/$runs  $name"
  done | sort -k2
  echo "logs: $logs"
  exit 1
fi
echo "no test failed"
