#!/usr/bin/env bash
# The Windows download as cpack makes it from this build: exactly the programs, the firmware decoder's
# header, the README and the licence in one folder; each program at most 3 MB and needing no DLL but
# Windows' own.
# Usage: zip_test.sh BUILD_DIR CPACK OBJDUMP VERSION PROGRAM...
set -uo pipefail
build=$1 cpack=$2 objdump=$3 version=$4
shift 4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
top=vandrel-$version-windows-x86_64
if ! "$cpack" -G ZIP --config "$build/CPackConfig.cmake" -B "$dir" >"$dir/cpack.log" 2>&1; then
  cat "$dir/cpack.log"
  exit 1
fi
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

expected=$(printf '%s\n' "$top/LICENSE" "$top/README.md" "$top/vandrel/decode.h" "${@/#/$top/}" | sort)
listed=$(cd "$dir" && unzip -Z1 "$top.zip" | grep -v '/$' | sort)
[ "$listed" = "$expected" ] || fail "the ZIP holds"$'\n'"$listed"$'\n'"instead of"$'\n'"$expected"

(cd "$dir" && unzip -q "$top.zip") || fail "the ZIP does not unpack"
# The DLLs every Windows since 7 has in its system folder.
system_dlls='^(KERNEL32|USER32|GDI32|COMCTL32|COMDLG32|SHELL32|ADVAPI32|OLE32|OLEAUT32|SHLWAPI|UXTHEME|MSVCRT|WINDOWSCODECS)\.DLL$'
for program in "$@"; do
  file=$dir/$top/$program
  size=$(stat -c %s "$file")
  [ "$size" -le 3000000 ] || fail "$program is $size bytes, over 3 MB"
  imports=$("$objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p' | tr '[:lower:]' '[:upper:]')
  [ -n "$imports" ] || fail "$program: no imports read"
  for dll in $imports; do
    [[ $dll =~ $system_dlls ]] || fail "$program needs $dll, which Windows does not bring"
  done
  echo "$program: $size bytes, imports $(echo $imports)"
done
echo "$top.zip: $(stat -c %s "$dir/$top.zip") bytes"
[ "$failures" = 0 ]
