#!/usr/bin/env bash
# vandrel-convert.exe under Wine as a script runs it. Each case is one line of the table below: what
# is run, and what must hold afterwards.
# Usage: program_test.sh WINE VANDREL_CONVERT_EXE
set -uo pipefail
wine=$1 program=$(realpath "$2")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1

# A 2 x 1 24-bit BMP whose pixels hold the byte 10 (a line feed in text mode) and 13.
bmp() {
  printf 'BM\x3e\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x02\x00\x00\x00\x01\x00\x00\x00'
  printf '\x01\x00\x18\x00\x00\x00\x00\x00\x08\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
  printf '\x00\x00\x00\x00\x28\x28\x28\x34\x34\x34\x00\x00'
}
# The raw colour stream of that picture, worked out by hand: size prefix 0 1 0 2, then 40/4 and 52/4.
expected='00 01 00 02 0a 0a 0a 0d 0d 0d'
hexdump() { od -An -tx1 -v "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
run() { "$wine" "$program" "$@" </dev/null; }

failures=0
check() {  # NAME CONDITION...
  local name=$1
  shift
  if "$@"; then echo "ok: $name"; else echo "FAILED: $name"; failures=$((failures + 1)); fi
}
same_bytes() { [ "$(hexdump "$1")" = "$expected" ]; }

bmp >a.bmp
bmp >b.bmp
bmp >'картинка.bmp'
bmp >'图片.bmp'

# Standard output carries the bytes unchanged (no carriage return before a 10).
run a.bmp -o - >stdout.bmc
check "-o - writes bytes unchanged" same_bytes stdout.bmc

# A batch converted a second time finds its own earlier outputs by their file identity, not their
# (always zero) inode number.
run a.bmp b.bmp >/dev/null 2>first.err
run a.bmp b.bmp >/dev/null 2>second.err
check "a batch converts again" eval '[ $? = 0 ] && [ ! -s second.err ] && same_bytes a.bmc && same_bytes b.bmc'
run a.bmp a.bmp >/dev/null 2>twice.err
check "one picture named twice is still refused" grep -q 'would replace' twice.err

# Names in Cyrillic and Chinese reach the program, its own readers and its outputs whole: a BMP, and
# a 1 x 1 TGA of grey 40 (the stream 0 1 0 1 10 10 10).
printf '\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\x18\x20\x28\x28\x28' >'снимок.tga'
run 'картинка.bmp' '图片.bmp' 'снимок.tga' 2>names.err
check "Cyrillic name" same_bytes 'картинка.bmc'
check "Chinese name" same_bytes '图片.bmc'
check "Cyrillic name of a TGA" eval '[ "$(hexdump 'снимок.bmc')" = "00 01 00 01 0a 0a 0a" ]'
check "no message for names" eval '[ ! -s names.err ]'

# The picture itself is never an output, whatever case its name is written in: Windows' names ignore
# case, and the check goes by the file's identity.
bmp >c.bmp
run c.bmp -o C.BMP 2>self.err
status=$?
check "the picture itself, named in capitals, is refused as output" \
  eval "[ $status = 1 ] && grep -q 'picture itself' self.err && cmp -s c.bmp b.bmp"

# A picture that cannot be converted leaves nothing behind and says why, exit 1.
printf 'BM\x00' >cut.bmp
run cut.bmp 2>cut.err
status=$?
check "a refused picture exits 1" eval "[ $status = 1 ] && [ ! -e cut.bmc ] && [ -s cut.err ]"
run --layout nonsense a.bmp 2>option.err
status=$?
check "a wrong option exits 2" eval "[ $status = 2 ]"

[ "$failures" = 0 ] || { cat ./*.err; exit 1; }
