#!/usr/bin/env bash
# Whole-process throughput of cpureport --jsonl over many machines: every dump under tests/machines/ and
# ../shared/ (about 770 machines), named again and again until at least 50,000 machines are listed,
# JSON Lines to /dev/null, with 1 job and with 2. Prints machines per second for each job count, the
# speed-up, the processor time per machine (user and system; steadier than the wall clock where other
# programs share the processors) and the peak resident memory (GNU time, Debian package `time`), for
# each of BATCH_BENCH_ROUNDS rounds (default 3) and their medians.
#
#   bench/batch_bench.sh [CPUREPORT [MACHINES]]
# Defaults: build-bench/cpureport, 50000.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
report=${1:-$root/build-bench/cpureport}
target=${2:-50000}
[ -x "$report" ] || { echo "batch_bench: $report is not an executable" >&2; exit 2; }
gnu_time=/usr/bin/time
"$gnu_time" -f '%M' true >/dev/null 2>&1 || { echo "batch_bench: GNU time is needed at $gnu_time" >&2; exit 2; }

folders=("$root/tests/machines")
for folder in "$root"/../shared/dumps*; do [ -d "$folder" ] && folders+=("$folder"); done
once=$("$report" --machine "${folders[@]}" --csv --jobs 2 2>/dev/null | tail -n +2 | wc -l)
[ "$once" -gt 0 ] || { echo "batch_bench: no machine found" >&2; exit 2; }
repeat=$(( (target + once - 1) / once ))
list=()
for ((i = 0; i < repeat; i++)); do list+=("${folders[@]}"); done
machines=$((once * repeat))
echo "$machines machines ($once distinct, named $repeat times)"

# Each job count is run `rounds` times, alternately, and the median of each figure reported: the machine
# is shared, and one run can land on a busy moment.
rounds=${BATCH_BENCH_ROUNDS:-3}
declare -A rates cpus
for ((round = 1; round <= rounds; round++)); do
  for jobs in 1 2; do
    measure=$(mktemp)
    "$gnu_time" -f '%e %U %S %M' -o "$measure" "$report" --machine "${list[@]}" --jsonl --jobs "$jobs" >/dev/null 2>&1 || true
    read -r wall user sys rss <"$measure"
    rm -f "$measure"
    rate=$(awk -v m="$machines" -v w="$wall" 'BEGIN { printf "%.0f", m / w }')
    cpu=$(awk -v m="$machines" -v u="$user" -v s="$sys" 'BEGIN { printf "%.1f", (u + s) / m * 1e6 }')
    rates[$jobs]+="$rate "
    cpus[$jobs]+="$cpu "
    printf 'round %d, %d job(s): %6.2f s wall, %6.2f s user, %5.2f s system, %7d machines/s, %6.1f us processor time per machine, peak %d KB\n' \
      "$round" "$jobs" "$wall" "$user" "$sys" "$rate" "$cpu" "$rss"
  done
done
median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
one=$(echo "${rates[1]}" | median)
two=$(echo "${rates[2]}" | median)
printf 'median of %d rounds: 1 job %d machines/s (%s us per machine), 2 jobs %d machines/s (%s us per machine, %d per job)\n' \
  "$rounds" "$one" "$(echo "${cpus[1]}" | median)" "$two" "$(echo "${cpus[2]}" | median)" "$((two / 2))"
awk -v a="$one" -v b="$two" 'BEGIN { printf "2 jobs / 1 job: %.2f\n", b / a }'
