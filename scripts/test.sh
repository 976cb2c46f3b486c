#!/usr/bin/env bash
# Builds Tintwave's tests with AddressSanitizer and UndefinedBehaviorSanitizer (installing what
# is missing), builds the fuzz target with clang, and runs the whole suite through ctest.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/deps.sh"
ensure_packages "${BUILD_PACKAGES[@]}" qt6-base-private-dev \
    clang libclang-rt-14-dev \
    xvfb xauth openbox xdotool xclip x11-utils x11-xserver-utils imagemagick \
    desktop-file-utils appstream dpkg-dev file python3 binutils librsvg2-bin x11-xkb-utils \
    dbus at-spi2-core python3-pyatspi

jobs=$(nproc)
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/tintwave-xdg.XXXXXX)}"
chmod 700 "$XDG_RUNTIME_DIR"

fuzz="$here/build-fuzz"
CC=clang CXX=clang++ cmake -S "$here" -B "$fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTINTWAVE_FUZZ_ONLY=ON >/dev/null
cmake --build "$fuzz" -j"$jobs" >/dev/null

build="$here/build-test"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTINTWAVE_SANITIZE=ON \
    -DTINTWAVE_FUZZ_DIR="$fuzz" >/dev/null
cmake --build "$build" -j"$jobs" >/dev/null

# Qt's own libraries are not instrumented; leak reports from their caches are noise here.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$build"
ctest --output-on-failure -j"$(( jobs > 4 ? 4 : jobs ))" "$@"
