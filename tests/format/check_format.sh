#!/usr/bin/env bash
# usage: check_format.sh SOURCE_DIR
# Fails, listing the files, when a C++ file under src, tests or bench is not as clang-format (the
# repository's .clang-format) writes it. Exits 77 (skipped) without clang-format 14, Debian 12's:
# other versions lay some constructs out differently.
set -euo pipefail
root=$1

format=""
for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null 2>&1; then
        format=$candidate
        break
    fi
done
if [ -z "$format" ]; then
    echo "SKIP: clang-format is not installed (Debian package clang-format)"
    exit 77
fi
version=$("$format" --version)
if ! grep -qE 'version 14\.' <<<"$version"; then
    echo "SKIP: $version is not clang-format 14"
    exit 77
fi

cd "$root"
mapfile -t files < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort)
if [ ${#files[@]} -eq 0 ]; then
    echo "FAIL: no C++ files found under $root"
    exit 1
fi
mapfile -t unformatted < <("$format" --dry-run "${files[@]}" 2>&1 \
    | sed -n 's/^\(.*\):[0-9]*:[0-9]*: \(error\|warning\): code should be clang-formatted.*/\1/p' \
    | LC_ALL=C sort -u)
if [ ${#unformatted[@]} -ne 0 ]; then
    echo "FAIL: ${#unformatted[@]} file(s) not formatted; run: clang-format -i FILE..."
    printf '  %s\n' "${unformatted[@]}"
    exit 1
fi
echo "ok: ${#files[@]} files formatted as .clang-format says"
