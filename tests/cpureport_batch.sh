#!/usr/bin/env bash
# cpureport over many machines as a user runs it: --jsonl gives one valid JSON object per line in the
# order named, a file that does not load gives one line on standard error and status 2 after the others;
# --csv loads in Python's csv module with the header's columns; --baseline of a Haswell and a Zen 4
# gives x86-64-v3 and names what each lacks; --svg is valid XML with the labels; the README's SQLite
# example runs where sqlite3 is installed.
set -u
report=${CPUREPORT:?}
read -ra emulator <<<"${CROSSCOMPILING_EMULATOR:-}"
run_report() { "${emulator[@]}" "$report" "$@"; }
here=$(cd "$(dirname "$0")" && pwd)
machines=$here/machines
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
command -v python3 >/dev/null 2>&1 || { echo "python3 is needed"; exit 77; }

# JSON Lines: one folder, a bad file in the middle, a per-processor folder at the end.
printf 'hello\n' >"$work/bad.txt"
run_report --machine "$machines/real/intel" "$work/bad.txt" "$machines/topology/Intel-RaptorLake-Corei7-1370P" \
  --jsonl --jobs 2 >"$work/out.jsonl" 2>"$work/err"
status=$?
[ $status -eq 2 ] || { echo "FAIL: --jsonl with a bad file: status $status"; fail=1; }
[ "$(wc -l <"$work/err")" -eq 1 ] && grep -q 'bad.txt' "$work/err" ||
  { echo "FAIL: --jsonl: one error line naming the file expected: $(cat "$work/err")"; fail=1; }
expected=$(cd "$machines/real/intel" && find . -type f ! -name '*.json' | LC_ALL=C sort | sed "s|^\.|$machines/real/intel|")
python3 - "$work/out.jsonl" "$machines" "$expected" <<'PY' || fail=1
import json, sys
lines = open(sys.argv[1], encoding='ascii').read().split('\n')
assert lines[-1] == '', 'output must end with a line feed'
objects = [json.loads(line) for line in lines[:-1]]
# A Windows build names a folder's entries with its own separator.
files = [o['file'].replace('\\', '/') for o in objects]
# The folder search orders every subfolder's entries bytewise, which a full-path sort matches here.
want = sys.argv[3].split('\n') + [sys.argv[2] + '/topology/Intel-RaptorLake-Corei7-1370P']
if files != want:
    print('FAIL: --jsonl order or machines differ:', [f for f in files if f not in want][:3], [f for f in want if f not in files][:3]); sys.exit(1)
for o in objects:
    if list(o)[:6] != ['file', 'items', 'fields', 'processor', 'labels', 'unknown']:
        print('FAIL: --jsonl keys of', o['file'], list(o)); sys.exit(1)
if objects[-1]['processor']['topology']['threads'] != 20:
    print('FAIL: --jsonl: the folder machine lost its topology'); sys.exit(1)
PY
# The same line as --json gives for one machine.
run_report --machine "$machines/pentium4-2.40.test" --json | python3 -c '
import json, sys
one = json.load(sys.stdin)
line = json.loads(open(sys.argv[1]).readline())
del line["file"]
sys.exit(0 if line == one else 1)' <(run_report --machine "$machines/pentium4-2.40.test" --jsonl) ||
  { echo "FAIL: --jsonl differs from --json"; fail=1; }

# CSV.
run_report --machine "$machines/topology" "$machines/modern/amd" --csv >"$work/out.csv" 2>"$work/err" ||
  { echo "FAIL: --csv: $(cat "$work/err")"; fail=1; }
python3 - "$work/out.csv" <<'PY' || fail=1
import csv, sys
rows = list(csv.reader(open(sys.argv[1], newline='', encoding='ascii')))
header = rows[0]
want = ['file', 'vendor', 'brand', 'microarchitecture', 'codename', 'packages', 'cores', 'threads', 'l2_kib',
        'l2_total_kib', 'l3_kib', 'l3_total_kib', 'isa_level', 'hypervisor']
if header != want: print('FAIL: --csv header', header); sys.exit(1)
bad = [r for r in rows[1:] if len(r) != len(header)]
if bad or len(rows) < 80: print('FAIL: --csv rows', len(rows), bad[:2]); sys.exit(1)
rpl = [r for r in rows if r[0].endswith('Intel-RaptorLake-Corei7-1370P')]
if not rpl or rpl[0][5:12] != ['1', '14', '20', '1280/2048', '11776', '24576', '24576']:
    print('FAIL: --csv Raptor Lake row', rpl); sys.exit(1)
PY

# Baseline of a Haswell and a Zen 4.
haswell=$machines/modern/intel/x86-64/haswell/intel-core-i7-4770-cpu.test
zen4=$machines/modern/amd/zen4/amd-ryzen-9-7900x-12-core-processor.test
run_report --baseline "$haswell" "$zen4" --json >"$work/base.json" 2>"$work/err" || { echo "FAIL: --baseline: $(cat "$work/err")"; fail=1; }
python3 - "$work/base.json" "$haswell" "$zen4" <<'PY' || fail=1
import json, sys
b = json.load(open(sys.argv[1]))
lacks = {f['feature']: f['lacking'] for f in b['features_some_lack']}
ok = (b['machines'] == 2 and b['isa_level'] == 'x86-64-v3' and b['march'] == {'gcc': 'x86-64-v3', 'clang': 'x86-64-v3'}
      and lacks.get('avx512f') == [sys.argv[2]] and lacks.get('vmx') == [sys.argv[3]] and 'avx2' in b['features']
      and b['levels_some_lack'] == [{'level': 'x86-64-v4', 'lacking': [sys.argv[2]]}])
if not ok: print('FAIL: --baseline', json.dumps(b)[:400]); sys.exit(1)
PY
run_report --baseline "$haswell" "$zen4" | tr -d '\r' | grep -q '^  x86-64 level *x86-64-v3$' || { echo "FAIL: --baseline text"; fail=1; }

# The picture, and the page with the report beside it.
rpl=$machines/topology/Intel-RaptorLake-Corei7-1370P
run_report --machine "$rpl" --svg "$work/m.svg" --html "$work/m.html" >"$work/report.txt" ||
  { echo "FAIL: --svg/--html"; fail=1; }
tr -d '\r' <"$work/report.txt" | grep -q '^Processor profile' || { echo "FAIL: the report is missing beside --svg"; fail=1; }
run_report --machine "$rpl" --svg - >"$work/out.svg" && cmp -s "$work/out.svg" "$work/m.svg" || { echo "FAIL: --svg - differs from the file"; fail=1; }
python3 - "$work/m.svg" "$work/m.html" <<'PY' || fail=1
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
texts = [t.text for t in root.iter('{http://www.w3.org/2000/svg}text')]
need = ['Package 0', 'L3 24 MiB', 'L2 2 MiB', 'P-core 0', 'E-core 13', 'PU 19', '1 package, 14 cores, 20 threads']
missing = [n for n in need if n not in texts]
scripts = list(root.iter('{http://www.w3.org/2000/svg}script'))
html = open(sys.argv[2]).read()
if missing or scripts or 'href=' in open(sys.argv[1]).read() or '<svg' not in html or 'Classic identification' not in html or '<script' in html:
    print('FAIL: picture', missing, len(scripts)); sys.exit(1)
PY

# The README's SQLite example, as written there.
if command -v sqlite3 >/dev/null 2>&1; then
  sed -n "/^    sqlite3 fleet.db <<'SQL'\$/,/^    SQL\$/p" "$here/../README.md" | sed 's/^    //' >"$work/example.sh"
  [ -s "$work/example.sh" ] || { echo "FAIL: no SQLite example in the README"; fail=1; }
  run_report --machine "$machines/topology" --jsonl >"$work/fleet.jsonl" 2>/dev/null
  (cd "$work" && bash example.sh >sqlite.out 2>sqlite.err) || { echo "FAIL: the SQLite example: $(cat "$work/sqlite.err")"; fail=1; }
  grep -q '^x86-64-v3|' "$work/sqlite.out" && grep -q 'AMD-15h-Bulldozer-4xOpteron-6272' "$work/sqlite.out" ||
    { echo "FAIL: the SQLite example's answers: $(head -5 "$work/sqlite.out")"; fail=1; }
else
  echo "sqlite3 not installed: the README's SQLite example was not run"
fi

# Options that do not go together.
for args in "--jsonl" "--csv --jsonl --machine x" "--machine a b" "--baseline a --machine b" \
            "--machine a --jsonl --svg x.svg" "--jobs 0" "--machine a --jsonl --json"; do
  # shellcheck disable=SC2086
  run_report $args >"$work/out" 2>"$work/err"
  [ $? -eq 2 ] && [ ! -s "$work/out" ] && [ "$(wc -l <"$work/err")" -eq 1 ] || { echo "FAIL: $args: $(cat "$work/err")"; fail=1; }
done
exit $fail
