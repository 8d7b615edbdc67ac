#!/usr/bin/env bash
# Installs what the build and the tests need that is missing (tools/install-deps.sh --tests), builds
# everything (tests and benchmarks included) and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
tools/install-deps.sh --tests
# Let ccache share results between clones of the repository in different folders.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
build=${OXB_BUILD_DIR:-build/test}
# As many compiles at once as the cores and the memory available now hold (OXB_JOBS sets them).
chosen=$(tools/compile-jobs.sh)
read -r jobs heavy <<<"$chosen"
# More tests at once than cores: a test spends much of its time waiting on timers, servers and the
# programs it starts (a whole run at -j4 kept 1.6 cores busy), so each core takes a second test, up
# to four more tests than cores.
cores=${OXB_JOBS:-$(nproc)}
test_jobs=$(( cores + (cores < 4 ? cores : 4) ))
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOXB_HEAVY_COMPILE_JOBS="$heavy" ${OXB_CMAKE_ARGS:-}
cmake --build "$build" -j "$jobs"
cd "$build"
ctest --output-on-failure --timeout 900 -j "$test_jobs" "$@"
