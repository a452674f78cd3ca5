# Sourced by the bench scripts from the repository's top: installs what is missing and builds the
# Release vandrel-convert with its Qt decoder module in build-bench/ (or $build when set first).
# Leaves $build, $program (the program's absolute path) and build_tools.
build=${build:-build-bench}
bash scripts/install-deps.sh build bench >&2
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANDREL_BUILD_TESTS=OFF \
  -DVANDREL_BUILD_APP=OFF ${VANDREL_BENCH_CMAKE_ARGS:-} >&2
cmake --build "$build" -j2 --target vandrel-convert vandrel-qt-decoder >&2
program=$PWD/$build/cli/vandrel-convert

# Builds the bench's own helper programs bench/NAME.cpp, each as $build/NAME.
build_tools() {
  local tool
  for tool in "$@"; do
    g++ -O2 -std=c++20 -Wall -Wextra -Wpedantic -o "$build/$tool" "bench/$tool.cpp"
  done
}
