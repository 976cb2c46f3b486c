#!/bin/sh
# Runs each benchmark once with tiny counts, only to prove that it runs; no time is judged.
set -e
blend=$1 tintwave=$2 startup=$3 probe=$4 bare=$5 sample=$6
export QT_QPA_PLATFORM=offscreen
"$blend" --runs 1 --reps 1 >/dev/null
"$tintwave" --runs 1 --small >/dev/null
"$sample" --runs 1 --width 64 --height 48 >/dev/null
"$startup" --probe "$probe" --bare "$bare" --runs 1 >/dev/null
echo "benchmarks ran"
