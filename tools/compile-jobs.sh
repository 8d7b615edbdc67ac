#!/usr/bin/env bash
# How many compile jobs a build of this tree runs at once: as many as the cores, and no more than the
# memory available now holds, each job counted at the measured peak of the sources it may compile
# (tools/compile-peaks.txt): with "run", of the run command's targets alone, else of every target. Prints "<jobs> <heavy>" on standard output, <heavy> being the depth of
# the Ninja pool of the heaviest targets' compiles (cmake/OxbCompileJobs.cmake), and says on standard
# error what it chose and from what.
#
# The memory available is the least of the kernel's MemAvailable and, in each memory cgroup the
# process is in and every cgroup above it (v2's memory.max, v1's memory.limit_in_bytes), the limit less
# what the cgroup holds that it cannot give back (its page cache's inactive part it can): a container's
# or a desktop slice's limit is what the OOM killer keeps, whatever the machine has.
#
# OXB_JOBS=<n> sets the jobs instead; the heaviest targets then still share what memory holds.
# OXB_JOBS_SYSROOT (the tests') reads /proc and /sys under another folder, OXB_JOBS_CORES the cores.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
case "${1:-}" in
  "") only_run= ;;
  run) only_run=1 ;;
  *) echo "usage: $0 [run]" >&2; exit 2 ;;
esac
sysroot=${OXB_JOBS_SYSROOT:-}

# What ninja, CMake's regeneration and the linker of a program beside the compiles hold: the build's
# own processes took up to about 400 MiB besides the compilers.
reserve_mib=512

die() { echo "$0: $*" >&2; exit 2; }

# The measured peaks: the largest of the light targets' compiles and of the heavy pool's.
light_mib=0 heavy_mib=0
while read -r mib pool _ built_by_run; do
  [[ -z "$only_run" || "$built_by_run" == run ]] || continue
  if [[ $pool == light ]] && (( mib > light_mib )); then light_mib=$mib; fi
  if [[ $pool == heavy ]] && (( mib > heavy_mib )); then heavy_mib=$mib; fi
done < <(sed -e 's/#.*//' "$here/compile-peaks.txt" | grep -v '^[[:space:]]*$')
(( light_mib > 0 )) || die "tools/compile-peaks.txt names no light target's peak"

cores=${OXB_JOBS_CORES:-$(nproc)}

# MemAvailable in MiB.
mem_available_mib() {
  awk '$1 == "MemAvailable:" { print int($2 / 1024); found = 1 } END { if (!found) exit 1 }' "$sysroot/proc/meminfo"
}

# The memory cgroup folders of this process, innermost first, each with its hierarchy's version:
# "<v1|v2> <folder>" lines.
memory_cgroups() {
  local id controllers path
  while IFS=: read -r id controllers path; do
    local version fstype
    if [[ "$id" == 0 && -z "$controllers" ]]; then
      version=v2 fstype=cgroup2
    elif [[ ",$controllers," == *,memory,* ]]; then
      version=v1 fstype=cgroup
    else
      continue
    fi
    # The hierarchy's mount: "<id> <parent> <dev> <root> <mount point> <options> ... - <fstype> <source> <super options>".
    local root mount
    read -r root mount < <(awk -v fstype="$fstype" -v version="$version" '
      { for (i = 7; i <= NF && $i != "-"; i++) {}
        if ($(i + 1) != fstype) next
        if (version == "v1" && ("," $(i + 3) ",") !~ /,memory,/) next
        print $4, $5; exit }' "$sysroot/proc/self/mountinfo") || true
    [[ -n "${mount:-}" ]] || continue
    # Inside a cgroup namespace the path is the namespace's; a mount of a folder below the hierarchy's
    # root names its own part of the path.
    [[ "$root" != / && "$path" == "$root"* ]] && path=${path#"$root"}
    [[ "$path" == / ]] && path=
    local dir="$sysroot$mount$path"
    [[ -d "$dir" ]] || dir="$sysroot$mount"
    while :; do
      echo "$version $dir"
      [[ "$dir" == "$sysroot$mount" || "$dir" != "$sysroot$mount"/* ]] && break
      dir=${dir%/*}
    done
  done < "$sysroot/proc/self/cgroup"
}

# What a cgroup folder can still give, in MiB, or nothing where it has no limit.
cgroup_available_mib() { # <v1|v2> <folder>
  local version=$1 dir=$2 limit usage inactive
  if [[ $version == v2 ]]; then
    limit=$(cat "$dir/memory.max" 2>/dev/null) || return 0
    [[ "$limit" == max ]] && return 0
    usage=$(cat "$dir/memory.current" 2>/dev/null) || usage=0
    inactive=$(awk '$1 == "inactive_file" { print $2 }' "$dir/memory.stat" 2>/dev/null)
  else
    limit=$(cat "$dir/memory.limit_in_bytes" 2>/dev/null) || return 0
    usage=$(cat "$dir/memory.usage_in_bytes" 2>/dev/null) || usage=0
    inactive=$(awk '$1 == "total_inactive_file" { print $2 }' "$dir/memory.stat" 2>/dev/null)
  fi
  [[ "$limit" =~ ^[0-9]+$ && "$usage" =~ ^[0-9]+$ ]] || return 0
  # v1 says "no limit" with the largest page-aligned number it holds.
  (( limit >= 1 << 62 )) && return 0
  local held=$(( usage - ${inactive:-0} ))
  (( held < 0 )) && held=0
  local free=$(( limit - held ))
  (( free < 0 )) && free=0
  echo $(( free / 1048576 ))
}

available=$(mem_available_mib) || die "no MemAvailable in $sysroot/proc/meminfo"
source_of_limit="MemAvailable"
while read -r version dir; do
  mib=$(cgroup_available_mib "$version" "$dir")
  if [[ -n "$mib" ]] && (( mib < available )); then
    available=$mib
    source_of_limit="the memory cgroup's limit ($version, ${dir#"$sysroot"})"
  fi
done < <(memory_cgroups)

budget=$(( available - reserve_mib ))
(( budget < 0 )) && budget=0

# The heavy pool's depth for <jobs> jobs: what the budget holds after every job is counted light,
# each heavy one counted again at what it takes beyond a light one.
heavy_for() { # <jobs>
  # Heavy compiles no heavier than the light ones need no bound of their own.
  if (( heavy_mib <= light_mib )); then echo "$1"; return; fi
  local spare=$(( budget - $1 * light_mib ))
  local heavy=0
  (( spare > 0 )) && heavy=$(( spare / (heavy_mib - light_mib) ))
  (( heavy > $1 )) && heavy=$1
  echo "$heavy"
}

gb() { awk -v mib="$1" 'BEGIN { printf "%.1f", mib / 1024 }'; }

if [[ -n "${OXB_JOBS:-}" ]]; then
  [[ "$OXB_JOBS" =~ ^[1-9][0-9]*$ ]] || die "OXB_JOBS must be a whole number of jobs of 1 or more, not \"$OXB_JOBS\""
  jobs=$OXB_JOBS
  heavy=$(heavy_for "$jobs")
  (( heavy < 1 )) && heavy=1
  why="OXB_JOBS"
else
  jobs=$(( budget / light_mib ))
  (( jobs > cores )) && jobs=$cores
  while (( jobs > 1 )) && (( $(heavy_for "$jobs") < 1 )); do jobs=$(( jobs - 1 )); done
  (( jobs < 1 )) && jobs=1
  heavy=$(heavy_for "$jobs")
  (( heavy < 1 )) && heavy=1
  why="$cores cores"
fi
echo "Compiling $jobs at once ($why; $(gb "$available") GB of memory available, by $source_of_limit; a compile takes up to $(gb "$light_mib") GB, and up to $heavy at once of the heaviest, $(gb "$(( heavy_mib > light_mib ? heavy_mib : light_mib ))") GB each)." >&2
echo "$jobs $heavy"
