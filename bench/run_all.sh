#!/bin/bash
# Builds the benchmarks in Release into build-bench and runs them all, printing every figure and,
# at the end, the table of goals: each with its figure and "met", "missed" or "reported".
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
cmake --build "$build" -j "${TINTWAVE_JOBS:-$(nproc)}" --target bench_blend bench_tintwave \
    bench_sample bench_startup startup_probe bare_window tintwave >/dev/null

bin=$build/bench
real=$build/src/app/tintwave
export QT_QPA_PLATFORM=offscreen
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR=${TMPDIR:-/tmp}/tintwave-bench-runtime
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fi
goals=$(mktemp)
trap 'rm -f "$goals"' EXIT

# run TITLE COMMAND...: prints the program's output and keeps its goal lines for the table.
run() {
    local title=$1
    shift
    echo "== $title"
    "$@" | tee -a /dev/stderr | grep '^goal ' >>"$goals" || true
    echo
} 2>&1

echo "== machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), $(uname -r)"
echo "== Qt: $(qtpaths6 --qt-version 2>/dev/null || echo unknown)"
echo
run "bench_tintwave" "$bin/bench_tintwave"
if command -v taskset >/dev/null; then
    # Qt spreads some raster fills (the gradients among them) over a thread pool; on one core
    # every method runs on a single thread. For information: its goal lines are not collected.
    echo "== bench_tintwave pinned to one core (taskset -c 1), for information"
    taskset -c 1 "$bin/bench_tintwave" --runs 21 | grep -v '^goal '
    echo
fi
run "bench_sample (offscreen)" "$bin/bench_sample"
run "bench_blend (offscreen)" "$bin/bench_blend"
run "bench_startup (offscreen)" "$bin/bench_startup" --probe "$bin/startup_probe" \
    --bare "$bin/bare_window" --real "$real" --runs "$startup_runs" --platform offscreen

if [ -z "${NO_XVFB:-}" ] && command -v Xvfb >/dev/null && command -v openbox >/dev/null; then
    xvfb_pid=
    wm_pid=
    cleanup() {
        [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
        [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
        rm -f "$goals"
    }
    trap cleanup EXIT
    displayfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 3840x2400x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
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
    run "bench_blend (Xvfb $display with openbox)" \
        env DISPLAY="$display" QT_QPA_PLATFORM=xcb "$bin/bench_blend"
    run "bench_sample (Xvfb $display with openbox)" \
        env DISPLAY="$display" QT_QPA_PLATFORM=xcb "$bin/bench_sample"
    run "bench_startup (Xvfb $display with openbox)" \
        env DISPLAY="$display" "$bin/bench_startup" --probe "$bin/startup_probe" \
        --bare "$bin/bare_window" --real "$real" --runs "$startup_runs" --platform xcb
fi

echo "== goals (figure, and met, missed or reported, from the runs above)"
sort -t'|' -k1,1 -s "$goals" | sed 's/^goal //'
