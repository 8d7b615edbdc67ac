#!/usr/bin/env bash
# Installs the Debian packages listed in tools/debian-packages.txt that are not installed yet.
# Safe to run any number of times; does nothing when everything is present.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$here/debian-packages.txt" | grep -v '^$')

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

# A locale whose numbers have a decimal comma, for the tests that check texts never follow the
# process's number format; localedef builds it from the locales package's data.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "Generating the de_DE.UTF-8 locale"
  "${sudo[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

# PipeWire's ALSA pcm module (pipewire-alsa), which the realtime tests open as most desktops' default
# pcm. Its package makes PipeWire every program's default pcm and cannot be installed beside
# PulseAudio, so the package of the installed libpipewire's exact version is fetched from the archive
# and unpacked into a folder of its own, which the build reads (OXB_PIPEWIRE_ALSA_DIR): nothing of it
# is installed. The build itself never reaches the archive.
pipewire_version=$(dpkg-query -W -f='${Version}' libpipewire-0.3-0 2>/dev/null || true)
pipewire_alsa_dir=${OXB_PIPEWIRE_ALSA_DIR:-/usr/local/share/oxbane/pipewire-alsa}
if [[ -n "$pipewire_version" && ! -f "$pipewire_alsa_dir/$pipewire_version/usr/share/alsa/alsa.conf.d/50-pipewire.conf" ]]; then
  echo "Unpacking pipewire-alsa $pipewire_version into $pipewire_alsa_dir"
  fetched=$(mktemp -d)
  # As root apt would fetch as its own user, who cannot write into a folder of mktemp's.
  (cd "$fetched" && apt-get download -qq -o APT::Sandbox::User="$(id -un)" "pipewire-alsa=$pipewire_version")
  "${sudo[@]}" rm -rf "$pipewire_alsa_dir/$pipewire_version"
  "${sudo[@]}" mkdir -p "$pipewire_alsa_dir/$pipewire_version"
  "${sudo[@]}" dpkg-deb -x "$fetched"/pipewire-alsa_*.deb "$pipewire_alsa_dir/$pipewire_version"
  rm -rf "$fetched"
fi

# npm packages (data the build compiles in, such as icon SVGs), pinned in tools/npm-packages.txt and
# installed without running any package scripts.
npm_dir=${OXB_NPM_DIR:-/usr/local/share/oxbane/npm}
mapfile -t npm_wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$here/npm-packages.txt" | grep -v '^$')
npm_missing=()
for wanted in "${npm_wanted[@]}"; do
  name=${wanted%@*} version=${wanted##*@}
  manifest="$npm_dir/node_modules/$name/package.json"
  if [[ ! -f "$manifest" ]] || ! grep -q "\"version\": *\"$version\"" "$manifest"; then
    npm_missing+=("$wanted")
  fi
done
if [[ ${#npm_missing[@]} -gt 0 ]]; then
  echo "Installing from npm: ${npm_missing[*]}"
  # Debian's npm client, unless a Node.js install already brought one.
  if ! command -v npm >/dev/null; then
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends npm
  fi
  "${sudo[@]}" mkdir -p "$npm_dir"
  "${sudo[@]}" npm install --prefix "$npm_dir" --no-save --no-audit --no-fund --ignore-scripts --loglevel=error \
    "${npm_wanted[@]}"
fi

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
    (cd "$reader_dir" && "${sudo[@]}" npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
  fi
}
npm_reader mermaid-reader mermaid
npm_reader yaml-reader js-yaml
