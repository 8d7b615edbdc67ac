#!/usr/bin/env bash
# Installs what the studio's build and run need that is missing (tools/install-deps.sh, none of the
# tests' packages), builds the studio alone (no tests, no benchmarks) and starts it.
# A failed build ends here with the compiler's message and a non-zero status: an older binary is
# never started in its place.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
tools/install-deps.sh
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
build=${OXB_BUILD_DIR:-build/run}
# As many compiles at once as the cores and the memory available now hold (OXB_JOBS sets them).
chosen=$(tools/compile-jobs.sh run)
read -r jobs heavy <<<"$chosen"
# Configure once (again for a build folder made with the tests on, or when the memory holds another
# number of the heaviest compiles); later runs let the build itself re-run CMake when a
# CMakeLists.txt changed.
if [[ ! -f "$build/build.ninja" ]] || ! grep -qx 'OXB_TESTS:BOOL=OFF' "$build/CMakeCache.txt" ||
   ! grep -qx "OXB_HEAVY_COMPILE_JOBS:STRING=$heavy" "$build/CMakeCache.txt"; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOXB_TESTS=OFF -DOXB_BENCH=OFF \
    -DOXB_HEAVY_COMPILE_JOBS="$heavy"
fi
app="$build/OxbaneStudio/oxbane-studio"
if [[ ! -x "$app" ]]; then
  # A first build is about 45 processor-minutes of compiling, shared by the compiles at once up to
  # about a dozen, and a minute of linking after it.
  shared=$(( jobs < 12 ? jobs : 12 ))
  minutes=$(( (45 + shared - 1) / shared + 1 ))
  echo "Building the studio (oxbane-studio and what it links): a first build takes about $minutes minutes at $jobs compiles at once."
else
  echo "Building the studio (oxbane-studio): only what changed since the last build."
fi
cmake --build "$build" -j "$jobs" --target oxbane-studio
# CI builds the studio exactly as here and stops short of starting it.
if [[ -n "${OXB_RUN_BUILD_ONLY:-}" ]]; then
  exit 0
fi
exec "$app" "$@"
