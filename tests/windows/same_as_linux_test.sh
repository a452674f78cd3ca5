#!/usr/bin/env bash
# vandrel-convert.exe under Wine against the Linux program, on the same pictures with the same options:
# BMP (the public suite's good files), PNG (the public suite, damaged files included), TGA and
# PBM/PGM/PPM must give the same bytes in every output, the same refusals and exit codes (LZ4 frames:
# the same bytes once unpacked); JPEGs without chroma subsampling must be within one level of 63 in
# every channel.
# Usage: same_as_linux_test.sh WINE VANDREL_CONVERT_EXE LINUX_VANDREL_CONVERT PYTHON3 CORPUS
# Exits 77 (skipped) without the Linux program or the public suites.
set -uo pipefail
wine=$1 windows=$(realpath "$2") linux=$3 python=$4 corpus=$5
here=$(dirname "$(realpath "$0")")
if [ -z "$linux" ] || [ ! -x "$linux" ]; then
  echo "No Linux vandrel-convert given (VANDREL_LINUX_CONVERT): nothing to compare with"
  exit 77
fi
linux=$(realpath "$linux")
if [ ! -d "$corpus/bmpsuite/g" ] || [ ! -d "$corpus/pngsuite" ]; then
  echo "The public BMP and PNG suites are not at $corpus"
  exit 77
fi
dir=$(mktemp -d)
[ -n "${VANDREL_KEEP_SCRATCH:-}" ] || trap 'rm -rf "$dir"' EXIT

mkdir "$dir/exact" "$dir/jpeg"
cp "$corpus"/bmpsuite/g/*.bmp "$corpus"/pngsuite/*.png "$dir/exact/"
"$python" "$here/make_pictures.py" "$dir/exact" || exit 1
# A photograph-like picture kept at full colour resolution (4:4:4), plain and progressive.
"$python" "$here/make_pictures.py" "$dir/jpeg" || exit 1
cjpeg -sample 1x1 -quality 92 "$dir/jpeg/binary-colour.ppm" >"$dir/jpeg/full.jpg" &&
  cjpeg -sample 1x1 -quality 75 -progressive "$dir/jpeg/binary-colour16.ppm" >"$dir/jpeg/progressive.jpg" &&
  cjpeg -sample 1x1 "$dir/jpeg/big.ppm" >"$dir/jpeg/big.jpg" || exit 1
# Turned upright by their orientation tags: a quarter clockwise (6), and mirrored across the diagonal (5).
for tag in 5 6; do
  "$python" "$here/make_pictures.py" --orientation $tag "$dir/jpeg/full.jpg" "$dir/jpeg/turned$tag.jpg" || exit 1
done
find "$dir/jpeg" -type f ! -name '*.jpg' -delete

# Converts every picture of folder $1 in a copy for each program with options $3..., into $2.linux and
# $2.windows; each run's standard error and exit code are kept beside its outputs.
convert_both() {
  local source=$1 into=$2
  shift 2
  cp -r "$source" "$into.linux"
  cp -r "$source" "$into.windows"
  (cd "$into.linux" && "$linux" "$@" ./* >../"$(basename "$into")".linux.out 2>stderr.txt; echo $? >status.txt)
  # Messages on Windows end their lines as Windows' text does.
  (cd "$into.windows" && "$wine" "$windows" "$@" ./* </dev/null >../"$(basename "$into")".windows.out 2>stderr.crlf
    echo $? >status.txt && tr -d '\r' <stderr.crlf >stderr.txt && rm stderr.crlf)
}

failures=0
option_sets=(
  ""
  "--header"
  "--header --c-style stdint"
  "--compress rle"
  "--header --compress rle --layout rgb565"
  "--layout rgb666-high --no-size"
  "--layout rgb565 --bgr --dither"
  "--layout rgb565-le --header --c-style stdint"
  "--size 40x30 --fit cover --background 336699"
  "--size 31x --filter nearest --rotate 90 --flip horizontal"
  "--size 16x16 --fit stretch --rotate 270"
  "--max-memory 1"
  "--alpha 8 --header --c-style stdint"
  "--alpha 1 --palette 16 --dither"
  "--palette 256 --compress rle"
)
for i in "${!option_sets[@]}"; do
  # shellcheck disable=SC2086  # each set is words
  convert_both "$dir/exact" "$dir/run$i" ${option_sets[$i]}
  if ! diff -r "$dir/run$i.linux" "$dir/run$i.windows" >"$dir/run$i.diff"; then
    echo "FAILED: options '${option_sets[$i]}': the Windows program's outputs differ from Linux's:"
    head -n 20 "$dir/run$i.diff"
    failures=$((failures + 1))
  else
    echo "ok: options '${option_sets[$i]}': $(find "$dir/run$i.linux" -type f | wc -l) files the same"
  fi
done

# --compress lz4: Debian has no liblz4 for Windows, whose frames are the program's own. The lz4 tool
# unpacks every frame of both programs to the same bytes, and each program reads the other's back.
convert_both "$dir/exact" "$dir/lz4" --compress lz4
lz4_failures=0
for frame in "$dir"/lz4.linux/*.bmc; do
  name=$(basename "$frame")
  cmp -s <(lz4 -d -c "$frame") <(lz4 -d -c "$dir/lz4.windows/$name") || lz4_failures=$((lz4_failures + 1))
done
diff -q "$dir/lz4.linux/stderr.txt" "$dir/lz4.windows/stderr.txt" >/dev/null || lz4_failures=$((lz4_failures + 1))
(cd "$dir/lz4.linux" && "$wine" "$windows" --decode -o ../windows-read.bmp true24.bmc </dev/null &&
  "$linux" --decode -o ../linux-read.bmp true24.bmc && "$linux" --decode -o ../from-windows.bmp ../lz4.windows/true24.bmc) ||
  lz4_failures=$((lz4_failures + 1))
cmp -s "$dir/windows-read.bmp" "$dir/linux-read.bmp" && cmp -s "$dir/from-windows.bmp" "$dir/linux-read.bmp" ||
  lz4_failures=$((lz4_failures + 1))
if [ "$lz4_failures" = 0 ]; then
  echo "ok: --compress lz4: every frame unpacks to Linux's bytes; each program reads the other's"
else
  echo "FAILED: --compress lz4: $lz4_failures differences"
  failures=$((failures + 1))
fi

# JPEGs: the decoders differ in their rounding, never by more than a level of the display; both
# apply the orientation tag (the size prefix, height first, shows a quarter turn).
convert_both "$dir/jpeg" "$dir/jpegrun"
if ! "$python" - "$dir/jpegrun.linux" "$dir/jpegrun.windows" <<'PYTHON'; then
import sys
from pathlib import Path
linux, windows = Path(sys.argv[1]), Path(sys.argv[2])
worst = 0
for out in sorted(linux.glob('*.bmc')):
    a, b = out.read_bytes(), (windows / out.name).read_bytes()
    assert len(a) == len(b) and a[:4] == b[:4], out.name
    worst = max(worst, max(abs(x - y) for x, y in zip(a[4:], b[4:])))
    print(f'{out.name}: at most {max(abs(x - y) for x, y in zip(a[4:], b[4:]))} level(s) apart')
assert worst <= 1, f'{worst} levels apart'
assert (linux / 'turned6.bmc').read_bytes()[:4] == bytes([0, 23, 0, 17]), 'the orientation tag was not applied'
assert (linux / 'status.txt').read_text() == (windows / 'status.txt').read_text() == '0\n'
PYTHON
  echo "FAILED: JPEGs without chroma subsampling more than one level apart"
  failures=$((failures + 1))
fi
# The same memory rule: a JPEG past --max-memory is refused by both, in the same words.
convert_both "$dir/jpeg" "$dir/jpegsmall" --max-memory 1
if ! diff "$dir/jpegsmall.linux/stderr.txt" "$dir/jpegsmall.windows/stderr.txt" ||
  ! diff "$dir/jpegsmall.linux/status.txt" "$dir/jpegsmall.windows/status.txt" ||
  ! grep -q 'big.jpg' "$dir/jpegsmall.linux/stderr.txt"; then
  echo "FAILED: --max-memory 1 refuses JPEGs differently"
  failures=$((failures + 1))
else
  echo "ok: --max-memory 1: $(cat "$dir/jpegsmall.linux/stderr.txt")"
fi
[ "$failures" = 0 ]
