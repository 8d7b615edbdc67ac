#!/usr/bin/env bash
# Installs what is missing of the packages the studio's build and the running studio need
# (tools/debian-packages.txt, tools/npm-packages.txt): what tools/run.sh runs. With --tests, what the
# tests, benchmarks and sanitizer builds need besides too (tools/debian-test-packages.txt,
# tools/npm-test-packages.txt, the outside readers, a locale and PipeWire's modules): what tools/test.sh
# and CI run. Safe to run any number of times; does nothing when everything is present.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

tests=
case "${1:-}" in
  "") ;;
  --tests) tests=1 ;;
  *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac

# The entries of a list, without its comments and blank lines.
entries() { sed -e 's/#.*//' -e 's/[[:space:]]//g' "$here/$1" | grep -v '^$'; }

mapfile -t wanted < <(entries debian-packages.txt; [[ -z "$tests" ]] || entries debian-test-packages.txt)

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
if [[ $(id -u) -eq 0 ]]; then sudo=(); else sudo=(sudo); fi

if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # jackd2 asks whether to enable real-time scheduling; answer for it.
  echo "jackd2 jackd/tweak_rt_limits boolean false" | "${sudo[@]}" debconf-set-selections
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm packages (data the build compiles in, such as icon SVGs; with --tests, the readers the tests
# run besides), pinned in tools/npm-packages.txt and tools/npm-test-packages.txt and installed into one
# folder without running any package scripts.
npm_dir=${OXB_NPM_DIR:-/usr/local/share/oxbane/npm}
# npm retries a request that fails (a registry out of reach, a certificate this machine does not
# trust) for minutes without a word, at its default backoff of 10 to 60 s: here a request is tried
# twice, a second apart or so, and one that stalls gives up after a minute, so that a failed fetch
# ends soon with npm's own error, and the line before it says what it was fetching and from where.
npm_fetch=(--fetch-retries=1 --fetch-retry-mintimeout=1000 --fetch-retry-maxtimeout=5000 --fetch-timeout=60000)
npm_says_fetching() { # <what>
  echo "Fetching $1 from the npm registry ($(npm config get registry 2>/dev/null || echo "npm's default")): npm gives up on a request it cannot make in about two minutes"
}
npm_present() { # <name@version>
  local name=${1%@*} version=${1##*@}
  grep -qs "\"version\": *\"$version\"" "$npm_dir/node_modules/$name/package.json"
}
mapfile -t npm_wanted < <(entries npm-packages.txt; [[ -z "$tests" ]] || entries npm-test-packages.txt)
npm_missing=()
for wanted in "${npm_wanted[@]}"; do
  npm_present "$wanted" || npm_missing+=("$wanted")
done
if [[ ${#npm_missing[@]} -gt 0 ]]; then
  # npm takes out of the folder what an install does not name: the other list's packages already
  # there are named too.
  npm_install=("${npm_wanted[@]}")
  if [[ -z "$tests" ]]; then
    while read -r kept; do
      if npm_present "$kept"; then npm_install+=("$kept"); fi
    done < <(entries npm-test-packages.txt)
  fi
  echo "Installing from npm: ${npm_missing[*]}"
  # Debian's npm client, unless a Node.js install already brought one.
  if ! command -v npm >/dev/null; then
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends npm
  fi
  "${sudo[@]}" mkdir -p "$npm_dir"
  npm_says_fetching "${npm_missing[*]}"
  "${sudo[@]}" npm install --prefix "$npm_dir" --no-save --no-audit --no-fund --ignore-scripts --loglevel=error \
    "${npm_fetch[@]}" "${npm_install[@]}"
fi

# What follows only the tests need.
[[ -n "$tests" ]] || exit 0

# Outside readers that tests and benchmarks run under Node, each pinned by a committed package-lock
# and installed with `npm ci` into its own folder beside the npm packages above; reinstalled only when
# its lock file changes. Mermaid's own parser (with jsdom for the window it expects) reads Mermaid
# bodies; js-yaml reads front-matter YAML.
npm_reader() {
  local reader_src="$here/$1" reader_dir="$npm_dir/$1"
  if ! cmp -s "$reader_src/package-lock.json" "$reader_dir/package-lock.json" || [[ ! -d "$reader_dir/node_modules/$2" ]]; then
    echo "Installing $1 packages (npm ci)"
    if ! command -v npm >/dev/null; then
      "${sudo[@]}" apt-get install -y -qq --no-install-recommends npm
    fi
    "${sudo[@]}" mkdir -p "$reader_dir"
    "${sudo[@]}" cp "$reader_src/package.json" "$reader_src/package-lock.json" "$reader_dir/"
    npm_says_fetching "the packages of $1's package-lock.json"
    (cd "$reader_dir" && "${sudo[@]}" npm ci --no-audit --no-fund --ignore-scripts --loglevel=error "${npm_fetch[@]}")
  fi
}
npm_reader mermaid-reader mermaid
npm_reader yaml-reader js-yaml

# A locale whose numbers have a decimal comma, for the tests that check texts never follow the
# process's number format; localedef builds it from the locales package's data.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "Generating the de_DE.UTF-8 locale"
  "${sudo[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

# PipeWire's ALSA pcm module (pipewire-alsa), which the realtime tests open as most desktops' default
# pcm, and PipeWire's libjack (pipewire-jack), which the cycle table runs JACK clients on. Their
# packages make PipeWire every program's default pcm and JACK, and pipewire-alsa cannot be installed
# beside PulseAudio, so the package of the installed libpipewire's exact version is fetched from the
# archive and unpacked into a folder of its own, which the build (OXB_PIPEWIRE_ALSA_DIR) and the cycle
# table (OXB_PIPEWIRE_JACK_DIR) read: nothing of it is installed, and no program of the machine loads it. The
# build itself never reaches the archive; where the archive cannot be reached this says so and goes
# on, and what wants the package (a test, the cycle table) says what is missing.
pipewire_version=$(dpkg-query -W -f='${Version}' libpipewire-0.3-0 2>/dev/null || true)
unpack_pipewire_package() { # <package> <folder> <a file of the package the unpacked folder holds>
  local package=$1 folder=$2 marker=$3 fetched
  [[ -n "$pipewire_version" && ! -f "$folder/$pipewire_version/$marker" ]] || return 0
  echo "Unpacking $package $pipewire_version into $folder"
  fetched=$(mktemp -d)
  # As root apt would fetch as its own user, who cannot write into a folder of mktemp's.
  if ! (cd "$fetched" && apt-get download -qq -o APT::Sandbox::User="$(id -un)" "$package=$pipewire_version"); then
    echo "$package $pipewire_version could not be fetched: what opens it says it is missing"
    rm -rf "$fetched"
    return 0
  fi
  "${sudo[@]}" rm -rf "$folder/$pipewire_version"
  "${sudo[@]}" mkdir -p "$folder/$pipewire_version"
  "${sudo[@]}" dpkg-deb -x "$fetched/${package}_"*.deb "$folder/$pipewire_version"
  rm -rf "$fetched"
}
unpack_pipewire_package pipewire-alsa "${OXB_PIPEWIRE_ALSA_DIR:-/usr/local/share/oxbane/pipewire-alsa}" \
  usr/share/alsa/alsa.conf.d/50-pipewire.conf
unpack_pipewire_package pipewire-jack "${OXB_PIPEWIRE_JACK_DIR:-/usr/local/share/oxbane/pipewire-jack}" \
  usr/share/doc/pipewire-jack/copyright
