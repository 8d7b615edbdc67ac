#!/bin/sh
# run.sh <out-dir> <dump-program> <python> <reader-script> <source>...
out=$1; dump=$2; python=$3; script=$4
shift 4
rm -rf "$out" && "$dump" "$out" "$@" && "$python" "$script" "$out"
