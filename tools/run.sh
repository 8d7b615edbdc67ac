#!/usr/bin/env bash
# Installs what is missing, builds the studio and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
tools/install-deps.sh
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
build=${OXB_BUILD_DIR:-build/run}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOXB_BENCH=OFF
cmake --build "$build" -j "$(nproc)"
app="$build/OxbaneStudio/oxbane-studio"
if [[ -x "$app" ]]; then
  exec "$app" "$@"
fi
echo "The studio's window is not built yet. Built so far:"
for lib in $(find "$build" -maxdepth 3 \( -name '*.a' -o -name '*.so' \) | sort); do
  echo "  $(basename "$lib")"
done
