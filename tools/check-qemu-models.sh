#!/usr/bin/env bash
# Runs the unchanged Linux programs under every processor model of qemu's user-mode emulator
# (qemu-x86_64 -cpu MODEL, Debian package qemu-user): the native code path (CPUID, the flags toggle, the
# clock measurement) on processors this machine is not. For each model it checks that cputype ends and
# prints its message (the code-page-950 bytes around a printable name), that `cpureport --json` ends
# and prints valid JSON, and that the profile's microarchitecture (under the emulator, the one it
# presents) fits the family and model the model presents, by a table of its own (below). Models without
# long mode cannot run 64-bit programs; they run the 32-bit build under qemu-i386 when one is given. Not a unit test: it depends on the qemu
# installed. Prints one line per model, then the models that failed or did not fit.
#   tools/check-qemu-models.sh [BUILD] [I386_BUILD]     (defaults: build, build-linux-i386)
set -u
build=${1:-build}
build32=${2:-build-linux-i386}
command -v qemu-x86_64 >/dev/null || { echo "qemu-x86_64 not found (Debian package qemu-user)"; exit 2; }
command -v python3 >/dev/null || { echo "python3 not found"; exit 2; }
for program in "$build/cputype" "$build/cpureport"; do
  [ -x "$program" ] || { echo "$program not found: build it first"; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The microarchitectures a vendor, family and model may be: a regular expression over the profile's
# name (case ignored). Sources: Intel's and AMD's family and model lists, Linux's intel-family.h.
expected() {
  local vendor=$1 family=$2 model=$3
  case "$vendor/$family" in
    Intel/4) echo '486' ;;
    Intel/5) echo 'P5|Pentium' ;;
    Intel/15) echo 'NetBurst' ;;
    Intel/6)
      case $model in
        1|3|5|6|7|8|10|11) echo 'P6' ;;
        9|13) echo 'P6|Pentium M' ;;
        14) echo 'P6|Pentium M|Yonah' ;;
        15|22) echo '^Core' ;;
        23|29) echo '^Core|Penryn' ;;
        28|38|39|53|54) echo 'Bonnell' ;;
        26|30|31|46) echo 'Nehalem' ;;
        37|44|47) echo 'Westmere|Nehalem' ;;
        42|45) echo 'Sandy Bridge' ;;
        58|62) echo 'Ivy Bridge' ;;
        60|63|69|70) echo 'Haswell' ;;
        61|71|79|86) echo 'Broadwell' ;;
        78|94|85|142|158) echo 'Skylake|Cascade Lake|Cooper Lake|Kaby Lake|Coffee Lake' ;;
        92|95|122) echo 'Goldmont' ;;
        106|108|125|126) echo 'Ice Lake|Sunny Cove' ;;
        134|150|156) echo 'Tremont' ;;
        87|133) echo 'Knights|Silvermont' ;;
        143) echo 'Sapphire Rapids|Golden Cove' ;;
        *) echo '' ;;
      esac ;;
    AMD/4) echo '486' ;;
    AMD/5) [ "$model" -le 3 ] && echo 'K5' || echo 'K6' ;;
    AMD/6) echo 'K7' ;;
    AMD/15) echo 'K8' ;;
    AMD/16|AMD/18) echo 'K10' ;;
    AMD/17) echo 'K8|K10' ;;
    AMD/20) echo 'Bobcat' ;;
    AMD/21)
      # Model 2 is the server and desktop Piledriver (Opteron 6300, FX-8300); 0x10-0x1F its APUs.
      if [ "$model" -le 1 ]; then echo 'Bulldozer'
      elif [ "$model" -le 31 ]; then echo 'Piledriver'
      elif [ "$model" -le 63 ]; then echo 'Steamroller'
      else echo 'Excavator'; fi ;;
    AMD/22) echo 'Jaguar|Puma' ;;
    AMD/23) [ "$model" -le 47 ] && echo 'Zen\+?$|Zen\+? ' || echo 'Zen 2' ;;
    AMD/25)
      if [ "$model" -le 15 ] || { [ "$model" -ge 32 ] && [ "$model" -le 95 ]; }; then echo 'Zen 3'
      else echo 'Zen 4'; fi ;;
    Hygon/24) echo 'Zen|Dhyana' ;;
    *) echo '' ;;
  esac
}

# Models that present no CMOV (the i486, the Pentium) or no features at all (base): Debian's C library
# is built for the i686 (32-bit) and needs SSE2 (64-bit), so no program of ours can start there; their
# failure is reported, not counted.
not_runnable=" 486 pentium base "

# Every model qemu lists, without the versioned names (-v1, -v2: the plain name is the first of them).
mapfile -t models < <(qemu-x86_64 -cpu help | awk '/^x86 / { print $2 }' | grep -vE -- '-v[0-9]+$')
failed=()
unfit=()
printf '%-26s %-6s %-14s %-26s %s\n' MODEL BITS "FAMILY/MODEL" MICROARCHITECTURE "CPUTYPE NAME"
for model in "${models[@]}"; do
  emulator=qemu-x86_64
  programs=$build
  bits=64
  # In subshells: a program that dies of a signal is reported here, not by the shell as well.
  (timeout 120 qemu-x86_64 -cpu "$model" "$build/cputype" </dev/null >"$work/out" 2>"$work/err"; exit $?) 2>/dev/null
  status=$?
  if [ $status -ne 0 ] && [ -x "$build32/cputype" ] && command -v qemu-i386 >/dev/null; then
    # No long mode or no SSE2: the 64-bit program cannot run there; the 32-bit one may.
    emulator=qemu-i386
    programs=$build32
    bits=32
    (timeout 120 qemu-i386 -cpu "$model" "$build32/cputype" </dev/null >"$work/out" 2>"$work/err"; exit $?) 2>/dev/null
    status=$?
  fi
  hex=$(od -An -v -tx1 <"$work/out" | tr -d ' \n')
  name=$(iconv -f CP950 -t UTF-8 <"$work/out" 2>/dev/null | head -1)
  problem=""
  if [ $status -ne 0 ]; then
    problem="cputype status $status: $(grep -v 'warning: TCG' "$work/err" | head -1)"
  elif [[ $hex != 435055c3feabac3a* || $hex != *0a0aabf6456e746572c1e4c2f7b67d0a ]]; then
    problem="cputype output $hex"
  fi
  (timeout 120 "$emulator" -cpu "$model" "$programs/cpureport" --json --no-remeasure >"$work/json" 2>"$work/err"; exit $?) 2>/dev/null
  status=$?
  [ -z "$problem" ] && [ $status -ne 0 ] && problem="cpureport status $status: $(grep -v 'warning: TCG' "$work/err" | head -1)"
  summary=$(python3 - "$work/json" <<'PY'
import json, sys
try:
    data = json.load(open(sys.argv[1]))
    p = data["processor"]
    # An emulated processor names no silicon: the model's own names are what it presents.
    named = (p.get("presented") or {}).get("microarchitecture") if p.get("emulator") else p["microarchitecture"]
    print("\t".join(str(v) if v is not None else "null" for v in
                    (p["vendor"], p["family"], p["model"], p["stepping"], named)))
except Exception as error:
    print("invalid JSON: %s" % error)
PY
)
  if [[ $summary == invalid* ]]; then
    [ -z "$problem" ] && problem="cpureport: $summary"
    summary=$'?\t?\t?\t?\t?'
  fi
  IFS=$'\t' read -r vendor family fmodel stepping uarch <<<"$summary"
  fit=""
  if [ -z "$problem" ] && [[ $family =~ ^[0-9]+$ ]] && [[ $fmodel =~ ^[0-9]+$ ]]; then
    pattern=$(expected "$vendor" "$family" "$fmodel")
    if [ -z "$pattern" ]; then
      fit="(no expectation for $vendor family $family model $fmodel)"
    elif ! grep -qiE "$pattern" <<<"$uarch"; then
      fit="does not fit: $vendor family $family model $fmodel is /$pattern/"
      unfit+=("$model: $uarch, but $fit")
    fi
  fi
  printf '%-26s %-6s %-14s %-26s %s %s\n' "$model" "$bits" "$vendor $family/$fmodel/$stepping" "$uarch" "${name#CPU類型:}" "$fit"
  if [ -n "$problem" ] && [[ $not_runnable == *" $model "* ]]; then
    echo "  not runnable (the C library needs a later processor): $problem"
  elif [ -n "$problem" ]; then
    echo "  FAIL: $problem"
    failed+=("$model: $problem")
  fi
done

echo
echo "${#models[@]} models; ${#failed[@]} failed; ${#unfit[@]} with a microarchitecture that does not fit"
for line in "${failed[@]}" "${unfit[@]}"; do echo "  $line"; done
[ ${#failed[@]} -eq 0 ] && [ ${#unfit[@]} -eq 0 ]
