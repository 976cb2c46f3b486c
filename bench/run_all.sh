#!/bin/bash
# Builds the benchmarks in Release into build-bench and runs them all, printing every figure.
#
#   bench/run_all.sh            # offscreen, and under Xvfb with openbox when both are installed
#   STARTUP_RUNS=50 bench/run_all.sh
#   NO_XVFB=1 bench/run_all.sh  # offscreen only
#
# The figures are medians and ratios against baselines measured in the same run; nothing here
# passes or fails on a time.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
startup_runs=${STARTUP_RUNS:-30}

generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then
    generator=(-G Ninja)
fi
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DTINTWAVE_BUILD_TESTS=OFF -DTINTWAVE_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target bench_blend bench_tintwave bench_startup \
    startup_probe bare_window tintwave >/dev/null

bin=$build/bench
real=$build/src/app/tintwave
export QT_QPA_PLATFORM=offscreen
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR=${TMPDIR:-/tmp}/tintwave-bench-runtime
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fi

echo "== machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), $(uname -r)"
echo "== Qt: $(qtpaths6 --qt-version 2>/dev/null || echo unknown)"
echo
echo "== bench_blend"
"$bin/bench_blend"
echo
echo "== bench_tintwave"
"$bin/bench_tintwave"
if command -v taskset >/dev/null; then
    # Qt spreads some raster fills (the gradients among them) over a thread pool; on one core
    # every method runs on a single thread.
    echo "== bench_tintwave pinned to one core (taskset -c 1)"
    taskset -c 1 "$bin/bench_tintwave" --runs 11
fi
echo
echo "== bench_startup (offscreen)"
"$bin/bench_startup" --probe "$bin/startup_probe" --bare "$bin/bare_window" --real "$real" \
    --runs "$startup_runs" --platform offscreen

if [ -z "${NO_XVFB:-}" ] && command -v Xvfb >/dev/null && command -v openbox >/dev/null; then
    xvfb_pid=
    wm_pid=
    cleanup() {
        [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
        [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    }
    trap cleanup EXIT
    displayfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$displayfile" ] && break
        sleep 0.05
    done
    display=":$(head -n1 "$displayfile")"
    rm -f "$displayfile"
    DISPLAY=$display openbox >/dev/null 2>&1 &
    wm_pid=$!
    sleep 1
    echo "== bench_startup (Xvfb $display with openbox)"
    DISPLAY=$display "$bin/bench_startup" --probe "$bin/startup_probe" --bare "$bin/bare_window" \
        --real "$real" --runs "$startup_runs" --platform xcb
fi
