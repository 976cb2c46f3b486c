#!/bin/sh
# Regenerates the 32x32 application icon: red rows 0-11, magenta rows 12-19, blue rows 20-31,
# opaque truecolour without metadata, so the output is the same byte for byte on every run.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
convert -size 32x12 xc:'#ff0000' -size 32x8 xc:'#ff00ff' -size 32x12 xc:'#0000ff' -append \
    -alpha off -strip -define png:color-type=2 \
    "PNG24:$here/32x32/io.github.tintwave.Tintwave.png"
