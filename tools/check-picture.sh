#!/usr/bin/env bash
# Renders cpureport's pictures the way a person sees them: each machine's SVG (and its HTML page) in
# headless Chromium (Debian package `chromium`), then checks that the SVG is valid XML holding the
# expected labels, that the screenshot is not blank, and that the title lines and the boxes were drawn
# (dark text pixels at the top, coloured box pixels below). The screenshots stay in the output folder.
#
#   tools/check-picture.sh [CPUREPORT [OUTDIR]]
# Defaults: build/cpureport, a temporary folder. Exit status 0 when every picture passes, 1 when one
# fails, 77 when Chromium or python3 is missing.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
report=${1:-$root/build/cpureport}
out=${2:-$(mktemp -d)}
mkdir -p "$out"
browser=$(command -v chromium || command -v chromium-browser || command -v google-chrome || true)
[ -n "$browser" ] || { echo "check-picture: Chromium is not installed (apt-get install chromium)"; exit 77; }
command -v python3 >/dev/null 2>&1 || { echo "check-picture: python3 is needed"; exit 77; }
machines=$root/tests/machines
fail=0

# name | machine | labels the picture must hold (separated by ;)
cases=(
  "hybrid|$machines/topology/Intel-RaptorLake-Corei7-1370P|Package 0;L3 24 MiB;L2 2 MiB;P-core 0;E-core 13;PU 19"
  "two-socket|$machines/topology/Intel-Skylake-2xXeon6140|Package 0;Package 1;L3 24.75 MiB;Core 35;PU 71"
  "256-processors|$machines/topology/Intel-KnightsLanding-XeonPhi-7210|Package 0;PU 255;1 package, 64 cores, 256 threads"
  "384-processors-folded|$machines/topology/AMD-19h-Zen4-2xEpyc-9654|Package 1;x 6;runs of identical cores folded (x N)"
  "one-processor|$machines/pentium4-2.40.test|Package 0;Core 0;PU 0;L2 512 KiB"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name machine labels <<<"$entry"
  svg=$out/$name.svg
  if ! "$report" --machine "$machine" --svg "$svg" --html "$out/$name.html" >/dev/null; then
    echo "FAIL $name: cpureport failed"; fail=1; continue
  fi
  size=$(python3 - "$svg" "$labels" <<'PY'
import re, sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
texts = {t.text for t in root.iter('{http://www.w3.org/2000/svg}text')}
missing = [label for label in sys.argv[2].split(';') if label not in texts]
if missing or list(root.iter('{http://www.w3.org/2000/svg}script')):
    sys.exit('labels missing: %s' % missing)
print(root.get('width'), root.get('height'))
PY
  ) || { echo "FAIL $name: the SVG"; fail=1; continue; }
  read -r width height <<<"$size"
  for page in svg html; do
    shot=$out/$name-$page.png
    rm -f "$shot"
    timeout 120 "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars \
      --window-size="$((width + 40)),$((height + 120))" --screenshot="$shot" "file://$out/$name.$page" >/dev/null 2>&1
    [ -s "$shot" ] || { echo "FAIL $name ($page): no screenshot"; fail=1; continue; }
    python3 - "$shot" <<'PY' || { echo "FAIL $name ($page): the screenshot"; fail=1; continue; }
import struct, sys, zlib
# A PNG decoder for Chromium's screenshots: 8-bit RGB or RGBA, not interlaced.
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n'
pos, idat, width = 8, b'', 0
while pos < len(data):
    length, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b'IHDR':
        width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
        assert depth == 8 and colour in (2, 6) and interlace == 0
        channels = 3 if colour == 2 else 4
    elif kind == b'IDAT':
        idat += body
    pos += 12 + length
raw, stride, rows, previous = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
for y in range(height):
    kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - channels] if i >= channels else 0
        b = previous[i]
        c = previous[i - channels] if i >= channels else 0
        if kind == 1: line[i] = (line[i] + a) & 255
        elif kind == 2: line[i] = (line[i] + b) & 255
        elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    previous = line
def pixels(y0, y1):
    for row in rows[y0:y1]:
        for x in range(0, stride, channels):
            yield row[x], row[x + 1], row[x + 2]
top = list(pixels(0, min(70, height)))
dark = sum(1 for r, g, b in top if r + g + b < 200)
body = list(pixels(70, height))
coloured = sum(1 for r, g, b in body if max(r, g, b) - min(r, g, b) > 12)
if dark < 200 or coloured < 2000:
    sys.exit('blank or unlabelled: %d dark pixels in the title, %d coloured pixels in the boxes' % (dark, coloured))
PY
  done
  echo "ok   $name: ${width}x${height}, labels present, screenshots $out/$name-{svg,html}.png"
done
[ $fail -eq 0 ] && echo "check-picture: all pictures render (screenshots in $out)"
exit $fail
