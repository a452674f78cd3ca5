#!/usr/bin/env bash
# The Wine prefix of a Windows build's tests: made on first use inside the build folder, with Wine's
# own fonts where Windows keeps fonts, and its server started to stay (start) or stopped (stop).
# Usage: wine_server.sh start|stop WINE WINESERVER PREFIX
set -euo pipefail
action=$1 wine=$2 wineserver=$3
export WINEPREFIX=$4 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= WINESERVER=$wineserver
unset DISPLAY WAYLAND_DISPLAY
if [ "$action" = stop ]; then
  "$wineserver" -k 2>/dev/null || true
  exit 0
fi
mkdir -p "$WINEPREFIX"
# The server keeps running for a minute after its last program ends; its output must not hold ctest's pipe.
"$wineserver" -p60 </dev/null >/dev/null 2>&1
[ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot --init </dev/null >/dev/null 2>&1
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp -u /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
# A first program starts the prefix's services, so that the tests after it find them running.
"$wine" cmd /c exit 0 </dev/null >/dev/null 2>&1
echo "Wine prefix $WINEPREFIX ready, its server running"
