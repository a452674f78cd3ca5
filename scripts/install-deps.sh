#!/usr/bin/env bash
# Installs, from Debian's packages, whatever of the named package groups is missing on this machine.
# Usage: install-deps.sh build|test|windows|bench|fuzz...
# apt's own output goes to a log file (shown when the installation fails); the screen gets one line.
set -euo pipefail
source "$(dirname "$0")/phase.sh"

packages=()
for group in "$@"; do
  case "$group" in
    # qt6-image-formats-plugins: the command line's TIFF, WebP, MNG and WBMP readers; libtiff-dev: the
    # checks before Qt's TIFF reader; libspng-dev: the PNG reader, found through pkg-config.
    # liblz4-dev: --compress lz4 writes LZ4 frames and --decode unpacks them.
    build) packages+=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core
                      qt6-image-formats-plugins libtiff-dev libspng-dev pkg-config liblz4-dev) ;;
    # libqt6svg6: Qt's SVG reader, so that the test of a refused drawing meets one. dbus, at-spi2-core,
    # python3-gi and gir1.2-atspi-2.0: the real-window test reads the file dialog as a screen reader does.
    # clang-format: the format check. zlib1g-dev compresses the crafted PNGs of the decoding test. clang,
    # the ARM cross libraries and qemu-user-static: the 32-bit builds' tests (x86 and ARM; Debian's ARM
    # cross gcc would remove g++-multilib); gcc-arm-none-eabi: the decoder's Cortex-M0 size. fonts-wine:
    # Wine's own fonts ("MS Sans Serif" among them), which the native window's test copies into its prefix.
    # lz4: the tool that unpacks --compress lz4's frames in the read-back test.
    test) packages+=(lz4 libgtest-dev libgmock-dev googletest g++-multilib xvfb xauth xdotool openbox wmctrl dpkg-dev file
                     lintian man-db libqt6svg6 qemu-user-static dbus at-spi2-core python3-gi gir1.2-atspi-2.0
                     clang-format zlib1g-dev clang libc6-dev-armhf-cross libstdc++-12-dev-armhf-cross
                     binutils-arm-linux-gnueabihf gcc-arm-none-eabi fonts-wine) ;;
    # The Windows build and its tests under Wine: Debian's MinGW-w64 with the posix thread model (C++'s
    # threads), Wine to run the programs (wine64, and wine for its fonts and tools), googletest's
    # sources to build GoogleTest for Windows, and libjpeg-turbo-progs' cjpeg for the JPEGs the
    # comparison with the Linux program converts; lz4: the comparison unpacks both programs' LZ4 frames
    # (Windows' are the program's own, Debian having no liblz4 for Windows); unzip: the download's test.
    windows) packages+=(g++-mingw-w64-x86-64-posix wine64 wine googletest libjpeg-turbo-progs python3 lz4 unzip) ;;
    # valgrind: bench/instructions.sh counts instructions with its callgrind. libjpeg-turbo-progs: djpeg,
    # the baseline of bench/fit.sh. lz4, python3 and bc: bench/compression.sh (gcc-arm-none-eabi and
    # qemu-user-static of the test group: bench/m0_instructions.sh). pngquant: the quality bar of
    # bench/palette.sh, run as a program only (it is GPL and never linked).
    bench) packages+=(hyperfine imagemagick libjpeg-turbo-progs time valgrind lz4 python3 bc pngquant) ;;
    fuzz) packages+=(clang libclang-rt-14-dev) ;;
    *) echo "install-deps.sh: unknown group '$group'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "Debian packages for $*: all installed"
  exit 0
fi
install_missing() {
  DEBIAN_FRONTEND=noninteractive apt-get update &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}
run_phase "Installing ${#missing[@]} Debian packages for $* (${missing[*]})" "${TMPDIR:-/tmp}/vandrel-install-deps.log" \
  install_missing
