#!/usr/bin/env bash
# Peak resident memory of cpureport --jsonl over a collection of 100,000 machine files: every single-file
# dump under tests/machines/ and ../shared/ linked under new names (hard links where the file system
# allows, else copies) into one temporary folder, so the collection costs no disk space. Prints the
# machines written, the wall time and the peak resident memory (GNU time, Debian package `time`).
#
#   bench/batch_memory.sh [CPUREPORT [FILES [JOBS]]]
# Defaults: build-bench/cpureport, 100000, one job per logical processor. Needs python3.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
report=${1:-$root/build-bench/cpureport}
count=${2:-100000}
jobs=${3:-}
[ -x "$report" ] || { echo "batch_memory: $report is not an executable" >&2; exit 2; }
gnu_time=/usr/bin/time
"$gnu_time" -f '%M' true >/dev/null 2>&1 || { echo "batch_memory: GNU time is needed at $gnu_time" >&2; exit 2; }

collection=$(mktemp -d)
trap 'rm -rf "$collection"' EXIT
mapfile -t dumps < <(find "$root/tests/machines" "$root"/../shared/dumps* -type f \( -name '*.test' -o -name '*.txt' \) 2>/dev/null | sort)
[ ${#dumps[@]} -gt 0 ] || { echo "batch_memory: no dumps found" >&2; exit 2; }
printf '%s\n' "${dumps[@]}" | python3 -c '
import os, shutil, sys
dumps, folder, count = sys.stdin.read().split("\n")[:-1], sys.argv[1], int(sys.argv[2])
for i in range(count):
    source, name = dumps[i % len(dumps)], os.path.join(folder, "machine-%06d.txt" % i)
    try:
        os.link(source, name)
    except OSError:
        shutil.copyfile(source, name)
' "$collection" "$count"
measure=$(mktemp)
"$gnu_time" -f '%e %M' -o "$measure" "$report" --machine "$collection" --jsonl ${jobs:+--jobs "$jobs"} 2>/dev/null |
  wc -l >"$measure.lines" || true
read -r wall rss <"$measure"
echo "$count files, $(cat "$measure.lines") machines written, ${wall} s, peak resident memory ${rss} KB ($((rss / 1024)) MB)"
rm -f "$measure" "$measure.lines"
