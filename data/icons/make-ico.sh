#!/bin/sh
# Regenerates the Windows icon from the same bands as the 32x32 icon (red 12/32 of the height,
# magenta 8/32, blue 12/32) at the sizes Windows asks for: 16, 32, 48 and 256 pixels.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for size in 16 32 48 256; do
    red=$((size * 12 / 32))
    magenta=$((size * 8 / 32))
    convert -size ${size}x$red xc:'#ff0000' -size ${size}x$magenta xc:'#ff00ff' \
        -size ${size}x$red xc:'#0000ff' -append -alpha off -strip "PNG24:$tmp/$size.png"
done
mkdir -p "$here/windows"
convert "$tmp/16.png" "$tmp/32.png" "$tmp/48.png" "$tmp/256.png" -compress zip "$here/windows/tintwave.ico"
