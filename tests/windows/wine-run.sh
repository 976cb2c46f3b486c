#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine as ctest's emulator:
#   wine-run.sh QT_DIR PROGRAM.exe ARG...
# QT_DIR is the cross-built Qt, whose DLLs and plugins the program loads.
# Wine hands a Windows program no Unix variable whose name starts with QT_, but passes WINEQT_X on as
# QT_X: the suites' QT_ variables are renamed so. A Qt Test suite writes its log through
# OutputDebugString on Windows, not to standard output: it is written to a file and printed.
# TINTWAVE_WINE_PLATFORM=windows runs it on the windows platform (on DISPLAY) in place of offscreen.
set -uo pipefail
qt=$1
program=$2
shift 2
while IFS='=' read -r name value; do
    case $name in
    QT_*) export "WINE$name=$value" ;;
    esac
done < <(env)
# Under Windows the offscreen platform has fonts only from the folder this names.
export WINEQT_QPA_FONTDIR=${WINEQT_QPA_FONTDIR:-/usr/share/fonts/truetype}
if [ "${TINTWAVE_WINE_PLATFORM:-}" = windows ]; then
    export WINEQT_QPA_PLATFORM=windows
fi
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Wine adds WINEPATH to the program's PATH: the Qt DLLs (Qt finds its plugins from where they are)
# and the MinGW run-time DLLs.
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
export WINEPATH="Z:$qt/bin;Z:$runtime;Z:/usr/x86_64-w64-mingw32/lib"
log=$(mktemp "${TMPDIR:-/tmp}/tintwave-wine-log.XXXXXX")
trap 'rm -f "$log"' EXIT
case $(basename "$program") in
tst_*) wine "$program" "$@" -o "$log,txt" ;;
*) wine "$program" "$@" ;;
esac
status=$?
cat "$log"
exit $status
