#!/usr/bin/env bash
# Two builds side by side (say, main's and a branch's build-bench folders): where the time of each
# machine goes, stage by stage (batch_bench, median of 3 runs of each, the two programs taking turns),
# then the whole process with 1 and 2 jobs (bench/batch_bench.sh on each build's cpureport).
#
#   bench/batch_compare.sh BEFORE_BUILD AFTER_BUILD [MACHINES]
# MACHINES (default 50000) is passed to bench/batch_bench.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 2 ] || { echo "usage: batch_compare.sh BEFORE_BUILD AFTER_BUILD [MACHINES]" >&2; exit 2; }
before=$1
after=$2
target=${3:-50000}
for build in "$before" "$after"; do
  for program in batch_bench cpureport; do
    [ -x "$build/$program" ] || { echo "batch_compare: $build/$program is not an executable" >&2; exit 2; }
  done
done

# Microseconds per machine of each stage: "name us" lines, the median of the repetitions.
stages() {
  "$1/batch_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 ~ /_median"$/ { name = $1; gsub(/"|BM_|_median/, "", name); print name, $NF }'
}
old=$(mktemp)
new=$(mktemp)
trap 'rm -f "$old" "$new"' EXIT
stages "$before" >"$old"
stages "$after" >"$new"
echo "us per machine      before     after"
join <(sort "$old") <(sort "$new") | awk '{ printf "%-16s %9.1f %9.1f\n", $1, $2, $3 }'

for build in "$before" "$after"; do
  echo "$build:"
  "$here/batch_bench.sh" "$build/cpureport" "$target"
done
