#!/usr/bin/env bash
# A before/after guard for changes that must not change what the library answers. It writes every
# output of a cpureport build into a folder - each machine under tests/machines in every clock option,
# as text and JSON, and JSON for a set of generated machines - and compares two such folders.
#
#   tools/compare-outputs.sh generate FOLDER [COUNT [CPUREPORT]]
#       writes COUNT (default 20000) machine files into FOLDER: half with arbitrary register contents,
#       half recorded processors with a few fields changed (other model or stepping, flipped bits,
#       another vendor string or brand, registers, host facts). Deterministic: the same COUNT gives the
#       same files. CPUREPORT (default build/cpureport) turns the recorded dumps into machine files.
#   tools/compare-outputs.sh capture CPUREPORT OUTPUT [GENERATED-FOLDER]
#       runs CPUREPORT over every tests/machines file (clock options 0-4 and 9, text and --json, the
#       JSON once more with --no-remeasure, the text once more with --all) and over every generated
#       machine (--json in the clock option its name carries), into OUTPUT.
#   tools/compare-outputs.sh compare BEFORE AFTER
#       compares two captures. The classic report (the text after the processor profile, and the JSON's
#       "items", "fields", "labels" and "unknown") must be byte-identical: any difference fails (exit 1).
#       Differences of the processor profile are listed, and fail only with --strict.
#
# needs: python3
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
command -v python3 >/dev/null || { echo "compare-outputs: needs python3" >&2; exit 2; }

usage() { sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
[ $# -ge 1 ] || usage
mode=$1
shift

case "$mode" in
generate)
    [ $# -ge 1 ] || usage
    out=$1
    count=${2:-20000}
    report=${3:-$root/build/cpureport}
    [ -x "$report" ] || { echo "compare-outputs: no cpureport at $report" >&2; exit 2; }
    mkdir -p "$out"
    python3 - "$root" "$out" "$count" "$report" <<'PY'
import pathlib, random, re, subprocess, sys, tempfile

root, out, count, report = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), int(sys.argv[3]), sys.argv[4]

VENDORS = ["GenuineIntel", "AuthenticAMD", "GenuineTMx86", "CyrixInstead", "CentaurHauls", "RiseRiseRise",
           "NexGenDriven", "UMC UMC UMC ", "Geode By NSC", "Geode by NSC", "Compaq FX32!", "ConnectixCPU",
           "Compaq FX!32", "HygonGenuine", "  Shanghai  ", "SiS SiS SiS ", "Vortex86 SoC", "AMDisbetter!",
           "VIA VIA VIA ", "TransmetaCPU"]
MSRS = [0x17, 0x2A, 0x2C, 0x198, 0x10A, 0x147, 0xC0010015, 0xC0010042, 0xC0010011, 0xC0000087, 0x4C000014]
OPTIONS = [9, 9, 9, 9, 0, 1, 2, 3, 4, 5, 7, 8, 12]

def words(text):
    data = text.encode("latin-1")[:12].ljust(12, b" ")
    return [int.from_bytes(data[i:i + 4], "little") for i in (0, 4, 8)]

def load(path):
    """A machine file as cpureport --save writes it: leaves, registers and host facts."""
    leaves, msrs, facts = {}, {}, {}
    for line in path.read_text(encoding="latin-1").splitlines():
        m = re.match(r"CPUID ([0-9A-F]{8}): ([0-9A-F]{8})-([0-9A-F]{8})-([0-9A-F]{8})-([0-9A-F]{8})(?: \[SL ([0-9A-F]+)\])?", line)
        if m:
            key = (int(m.group(1), 16), int(m.group(6) or "0", 16))
            leaves.setdefault(key, [int(m.group(i), 16) for i in range(2, 6)])
            continue
        m = re.match(r"MSR ([0-9A-F]{8}): ([0-9A-F]{4})-([0-9A-F]{4})-([0-9A-F]{4})-([0-9A-F]{4})", line)
        if m:
            msrs[int(m.group(1), 16)] = int("".join(m.group(i) for i in range(2, 6)), 16)
            continue
        m = re.match(r"SET (\S+) = (.*)", line)
        if m:
            facts[m.group(1)] = m.group(2)
    return leaves, msrs, facts

# The recorded processors, each as a machine file.
recorded = []
with tempfile.TemporaryDirectory() as tmp:
    sources = sorted(p for p in (root / "tests" / "machines").rglob("*") if p.suffix in (".test", ".txt"))
    for i, source in enumerate(sources):
        target = pathlib.Path(tmp) / f"{i}.txt"
        run = subprocess.run([report, "--machine", str(source), "--save", str(target)], capture_output=True)
        if run.returncode == 0:
            recorded.append(load(target))

def random_facts(r, facts):
    facts["processors"] = str(r.choice([1, 1, 1, 2, 2, 4, 8, r.randint(1, 64)]))
    facts["architecture"] = str(r.choice([0, 0, 0, 9, 9, 6, 1, 2, 3, 10, r.randint(0, 11)]))
    facts["processor-type"] = str(r.choice([386, 486, 586, 586, 8664, r.getrandbits(32)]))
    facts["processor-level"] = str(r.choice([0, 4, 5, 6, 15, 21064, 21164, r.getrandbits(16)]))
    facts["nt"] = str(r.choice([1, 1, 1, 0]))
    facts["wow64"] = str(r.choice([0, 0, 0, 1]))
    facts["cpuid"] = str(r.choice([1] * 15 + [0]))
    facts["tsc-mhz"] = str(r.choice([1000, 1 + 20 * r.randint(0, 255), r.randint(1, 5000)]))
    facts["tick-start"] = str(r.choice([0, 0, 0xFFFFFFFF - r.randint(0, 3000), r.getrandbits(32)]))

def regs(r):
    return [r.getrandbits(32) for _ in range(4)]

def arbitrary(r):
    """Every leaf the detection may read, with arbitrary contents (as the fuzzer's machines)."""
    leaves, msrs, facts = {}, {}, {}
    vendor = r.choice(VENDORS + [None])
    leaf0 = regs(r)
    if vendor:
        ebx, edx, ecx = words(vendor)
        leaf0 = [r.choice([leaf0[0] % 16, leaf0[0] % 32, leaf0[0]]), ebx, ecx, edx]
    leaves[(0, 0)] = leaf0
    for leaf in list(range(1, 8)) + [0xB, 0x15, 0x16, 0x1A]:
        leaves[(leaf, 0)] = regs(r)
    if r.random() < 0.5:  # a realistic signature: the decoders' tables see their rows
        sig = r.choice(recorded)[0].get((1, 0))
        if sig:
            leaves[(1, 0)][0] = (sig[0] & ~0xF) | r.randint(0, 15)
    for sub in range(1, r.randint(1, 6)):
        leaves[(4, sub)] = regs(r)
        leaves[(0xB, sub)] = regs(r)
    ext = regs(r)
    if r.random() < 0.6:
        ext[0] = 0x80000000 + r.randint(0, 0x20)
    leaves[(0x80000000, 0)] = ext
    for leaf in range(0x80000001, 0x80000009):
        leaves[(leaf, 0)] = regs(r)
    for leaf in (0x8000001D, 0x8000001E):
        leaves[(leaf, 0)] = regs(r)
    for base, span in ((0x80860000, 10), (0xC0000000, 4), (0x40000000, 4)):
        first = regs(r)
        if r.random() < 0.5:
            first[0] = base + r.randint(0, span)
        leaves[(base, 0)] = first
        for leaf in range(base + 1, base + span):
            leaves[(leaf, 0)] = regs(r)
    for index in MSRS:
        if r.random() < 0.5:
            msrs[index] = r.getrandbits(64)
    random_facts(r, facts)
    return leaves, msrs, facts

def mutated(r):
    """A recorded processor with a few things changed."""
    base = r.choice(recorded)
    leaves = {k: list(v) for k, v in base[0].items()}
    msrs, facts = dict(base[1]), dict(base[2])
    for _ in range(r.randint(1, 4)):
        keys = sorted(leaves)
        what = r.randrange(9)
        if what == 0 and (1, 0) in leaves:      # another stepping, model or family
            field = r.choice([(0, 4), (4, 4), (8, 4), (16, 4), (20, 8), (12, 2)])
            mask = ((1 << field[1]) - 1) << field[0]
            leaves[(1, 0)][0] = (leaves[(1, 0)][0] & ~mask) | (r.getrandbits(field[1]) << field[0])
        elif what == 1 and keys:                 # a flipped bit
            k = r.choice(keys)
            leaves[k][r.randrange(4)] ^= 1 << r.randrange(32)
        elif what == 2 and keys:                 # a register replaced
            k = r.choice(keys)
            leaves[k][r.randrange(4)] = r.getrandbits(32)
        elif what == 3:                          # another vendor string
            ebx, edx, ecx = words(r.choice(VENDORS))
            first = leaves.get((0, 0), [1, 0, 0, 0])
            leaves[(0, 0)] = [first[0], ebx, ecx, edx]
        elif what == 4:                          # another processor's brand string
            other = r.choice(recorded)[0]
            for leaf in (0x80000002, 0x80000003, 0x80000004):
                if (leaf, 0) in other:
                    leaves[(leaf, 0)] = list(other[(leaf, 0)])
        elif what == 5:                          # a register the clock step reads
            msrs[r.choice(MSRS)] = r.choice([r.getrandbits(64), r.getrandbits(32) << 8, r.getrandbits(16) << 16])
        elif what == 6:                          # other host facts
            random_facts(r, facts)
        elif what == 7 and keys:                 # a leaf removed
            leaves.pop(r.choice(keys), None)
        elif what == 8:                          # another highest leaf
            leaf = r.choice([0, 0x80000000])
            if (leaf, 0) in leaves:
                leaves[(leaf, 0)][0] = leaf + r.randint(0, 0x20)
    facts.setdefault("processors", "1")
    if r.random() < 0.3:
        facts["processors"] = str(r.choice([1, 2, 4, 8]))
    return leaves, msrs, facts

def write(path, machine):
    leaves, msrs, facts = machine
    lines = []
    for (leaf, sub) in sorted(leaves):
        a, b, c, d = leaves[(leaf, sub)]
        lines.append(f"CPUID {leaf:08X}: {a:08X}-{b:08X}-{c:08X}-{d:08X} [SL {sub:02X}]")
    for index in sorted(msrs):
        v = msrs[index]
        lines.append(f"MSR {index:08X}: {v >> 48 & 0xFFFF:04X}-{v >> 32 & 0xFFFF:04X}-{v >> 16 & 0xFFFF:04X}-{v & 0xFFFF:04X}")
    for key, value in facts.items():
        lines.append(f"SET {key} = {value}")
    path.write_text("\n".join(lines) + "\n", encoding="ascii")

for n in range(count):
    r = random.Random(n * 7919 + 17)
    machine = arbitrary(r) if n % 2 == 0 else mutated(r)
    write(out / f"g{n:05d}-o{r.choice(OPTIONS)}.txt", machine)
print(f"{count} machines written to {out} (from {len(recorded)} recorded processors)")
PY
    ;;

capture)
    [ $# -ge 2 ] || usage
    report=$1
    out=$2
    generated=${3:-}
    [ -x "$report" ] || { echo "compare-outputs: no cpureport at $report" >&2; exit 2; }
    mkdir -p "$out"
    python3 - "$root" "$report" "$out" "$generated" <<'PY'
import concurrent.futures, os, pathlib, subprocess, sys

root, report, out, generated = pathlib.Path(sys.argv[1]), sys.argv[2], pathlib.Path(sys.argv[3]), sys.argv[4]
machines = root / "tests" / "machines"
jobs = []  # (output file, arguments)
for source in sorted(p for p in machines.rglob("*") if p.suffix in (".test", ".txt")):
    name = source.relative_to(machines).as_posix().replace("/", "__")
    for option in ("0", "1", "2", "3", "4", "9"):
        base = ["--machine", str(source), "--clock-option", option]
        jobs.append((f"recorded/{name}.o{option}.txt", base))
        jobs.append((f"recorded/{name}.o{option}.json", base + ["--json"]))
    jobs.append((f"recorded/{name}.no-remeasure.json", ["--machine", str(source), "--json", "--no-remeasure"]))
    jobs.append((f"recorded/{name}.all.txt", ["--machine", str(source), "--all", "--clock-option", "9"]))
if generated:
    for source in sorted(pathlib.Path(generated).glob("g*.txt")):
        option = source.stem.rsplit("-o", 1)[1]
        jobs.append((f"generated/{source.stem}.json", ["--machine", str(source), "--json", "--clock-option", option]))

(out / "recorded").mkdir(parents=True, exist_ok=True)
(out / "generated").mkdir(parents=True, exist_ok=True)

def run(job):
    target, args = job
    result = subprocess.run([report] + args, capture_output=True)
    data = result.stdout
    if result.returncode != 0:
        data += b"\n[exit " + str(result.returncode).encode() + b"]\n" + result.stderr
    (out / target).write_bytes(data)

with concurrent.futures.ThreadPoolExecutor(max_workers=int(os.environ.get("JOBS", "2"))) as pool:
    list(pool.map(run, jobs))
print(f"{len(jobs)} outputs written to {out}")
PY
    ;;

compare)
    strict=0
    if [ "${1:-}" = "--strict" ]; then strict=1; shift; fi
    [ $# -ge 2 ] || usage
    python3 - "$1" "$2" "$strict" <<'PY'
import json, pathlib, sys

before, after, strict = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3] == "1"
CLASSIC_KEYS = ("items", "fields", "labels", "unknown")

def split(path):
    """(classic part, profile part) of one output."""
    data = path.read_bytes()
    if path.suffix == ".json":
        try:
            full = json.loads(data.decode("ascii"))
        except ValueError:
            return data, b""
        classic = {k: full.get(k) for k in CLASSIC_KEYS}
        return json.dumps(classic, sort_keys=False).encode(), json.dumps(full.get("processor")).encode()
    # Text: the processor profile comes first, up to the classic section's title.
    classic_title = b"\nClassic identification - "
    if data.startswith(b"Processor profile - ") and classic_title in data:
        at = data.index(classic_title)
        return data[at:], data[:at]
    return data, b""

names_before = {p.relative_to(before).as_posix() for p in before.rglob("*") if p.is_file()}
names_after = {p.relative_to(after).as_posix() for p in after.rglob("*") if p.is_file()}
missing = sorted(names_before ^ names_after)
classic, profile = [], []
for name in sorted(names_before & names_after):
    a, b = split(before / name), split(after / name)
    if a[0] != b[0]:
        classic.append(name)
    if a[1] != b[1]:
        profile.append(name)

print(f"{len(names_before & names_after)} outputs compared")
for name in missing:
    print(f"only in one capture: {name}")
print(f"classic report: {len(classic)} differ")
for name in classic[:20]:
    print(f"  {name}")
print(f"processor profile: {len(profile)} differ")
for name in profile[:20]:
    print(f"  {name}")
failed = bool(classic or missing or (strict and profile))
print("FAIL" if failed else "OK")
sys.exit(1 if failed else 0)
PY
    ;;

*) usage ;;
esac
