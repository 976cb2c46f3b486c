#!/usr/bin/env bash
# Builds Tintwave (installing what is missing) and starts it. Checks for a display first, so that a
# machine without one hears so at once, before anything is installed or built.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Tintwave needs a display, and none is set (DISPLAY is empty). On a machine without one, run: apt-get install -y xvfb xauth && xvfb-run -a $0" >&2
    exit 2
fi

. "$here/scripts/deps.sh"
ensure_packages "${BUILD_PACKAGES[@]}"

build="$here/build"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTINTWAVE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target tintwave -j"$(nproc)" >/dev/null

# Desktop sessions set this; a bare X server (Xvfb) does not, and Qt would warn about it.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="/tmp/tintwave-runtime-$(id -u)"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fi
exec "$build/src/app/tintwave" "$@"
