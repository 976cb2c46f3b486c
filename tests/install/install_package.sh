#!/usr/bin/env bash
# usage: install_package.sh BUILD_DIR CMAKE CPACK TINTWAVE_EXE SHADEKIT_BAS
# Installs BUILD_DIR with DESTDIR into a scratch folder, validates the desktop entry, the
# AppStream metainfo and the icons, checks that the Visual Basic module SHADEKIT_BAS is installed
# byte for byte, then packs a .deb into the scratch folder and checks its control fields and
# contents. Exits 77 (skipped) only when a tool is missing.
set -euo pipefail

build=$1 cmake=$2 cpack=$3 exe=$4 module=$5
id=io.github.tintwave.Tintwave

for tool in desktop-file-validate appstreamcli identify convert compare rsvg-convert dpkg-deb dpkg-shlibdeps \
            file; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

[ -x "$exe" ] || { echo "FAIL: $exe has not been built"; exit 1; }

scratch=$(mktemp -d /tmp/tintwave-install.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

# 1. cmake --install into a scratch DESTDIR.
dest=$scratch/dest
if ! DESTDIR=$dest "$cmake" --install "$build" --prefix /usr >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log"
    echo "FAIL: cmake --install"
    exit 1
fi
root=$dest/usr
desktop=$root/share/applications/$id.desktop
metainfo=$root/share/metainfo/$id.metainfo.xml
png=$root/share/icons/hicolor/32x32/apps/$id.png
svg=$root/share/icons/hicolor/scalable/apps/$id.svg
bas=$root/share/tintwave/Shadekit.bas
for f in "$desktop" "$metainfo" "$png" "$svg" "$bas" "$root/share/doc/tintwave/copyright"; do
    [ -f "$f" ] || fail "not installed: ${f#"$dest"}"
done
[ -x "$root/bin/tintwave" ] || fail "not installed as an executable: /usr/bin/tintwave"
[ "$failures" -eq 0 ] && pass "cmake --install put every file in place"
if command -v readelf >/dev/null 2>&1 && readelf -d "$root/bin/tintwave" | grep -qE 'RUNPATH|RPATH'; then
    fail "the installed program keeps a RUNPATH: $(readelf -d "$root/bin/tintwave" | grep -E 'RUNPATH|RPATH')"
fi

# 2. The desktop entry: valid, and pointing at the installed program and icon.
if out=$(desktop-file-validate "$desktop" 2>&1) && ! grep -qiE 'error|warning' <<<"$out"; then
    pass "desktop-file-validate${out:+ (hints: $out)}"
else
    fail "desktop-file-validate: $out"
fi
field() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(field Name)" = Tintwave ] || fail "Name is '$(field Name)'"
[ "$(field Exec)" = tintwave ] || fail "Exec is '$(field Exec)'"
[ "$(field Icon)" = "$id" ] || fail "Icon is '$(field Icon)', the icons are named $id"
grep -qx 'Categories=\(.*;\)\?Development;.*' "$desktop" || fail "Categories lacks Development"

# 3. The AppStream metainfo: no errors or warnings (pedantic notes are allowed), and its
#    launchable names the installed desktop entry.
if out=$(appstreamcli validate --no-net "$metainfo" 2>&1); then
    pass "appstreamcli validate: $(tail -n 1 <<<"$out")"
else
    fail "appstreamcli validate: $out"
fi
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
    || fail "metainfo launchable does not name $id.desktop"
grep -q '<release version="1.0.0" date="2026-12-22"' "$metainfo" || fail "metainfo lacks release 1.0.0"
grep -q '<content_rating type="oars-1\.1"' "$metainfo" || fail "metainfo lacks a content rating"

# 4. The icons: opaque, and the top 12/32 of the rows red, the next 8/32 magenta, the rest blue,
#    every pixel exact. band_errors FILE SIZE prints the first wrong pixels, nothing when all are right.
band_errors() {
    convert "$1" -alpha off -depth 8 txt:- | awk -F'[,: ()]+' -v size="$2" '
        NR == 1 { next }
        { x = $1; y = $2; r = $3; g = $4; b = $5; n++
          want = (y * 32 < 12 * size) ? "255 0 0" : (y * 32 < 20 * size) ? "255 0 255" : "0 0 255"
          if (r " " g " " b != want) { bad++; if (bad <= 3) printf "(%d,%d)=%s,%s,%s ", x, y, r, g, b } }
        END { if (n != size * size) printf "pixels=%d", n }'
}
format=$(identify -format '%m %w %h %[opaque]' "$png" 2>&1) || true
[ "${format,,}" = "png 32 32 true" ] || fail "icon is '$format', expected 'PNG 32 32 True'"
wrong=$(band_errors "$png" 32)
[ -z "$wrong" ] && pass "icon bands exact" || fail "icon pixels: $wrong"
# The scalable icon draws the same three bands: rendered at 32x32 it matches the PNG, and at 64x64
# its bands scale with it. rsvg-convert renders the same everywhere, unlike convert, whose SVG
# output depends on which renderer it finds installed.
for size in 32 64; do
    if rsvg-convert -w "$size" -h "$size" -f png -o "$scratch/svg$size.png" "$svg" \
            2>"$scratch/svg.log"; then
        wrong=$(band_errors "$scratch/svg$size.png" "$size")
        [ -z "$wrong" ] && pass "scalable icon at ${size}x$size: bands exact" \
            || fail "scalable icon at ${size}x$size: $wrong"
    else
        fail "scalable icon does not render at ${size}x$size: $(cat "$scratch/svg.log")"
    fi
done
diff=$(compare -metric AE "$scratch/svg32.png" "$png" null: 2>&1) || true
[ "$diff" = 0 ] && pass "scalable icon matches the PNG" \
    || fail "scalable icon differs from the PNG in $diff pixels"

# 5. The Visual Basic module, exactly as shipped: CR LF line ends and all.
if [ -f "$bas" ]; then
    cmp -s "$module" "$bas" && pass "Shadekit.bas installed byte for byte" \
        || fail "the installed Shadekit.bas differs from $module"
fi

# 6. cpack -G DEB with the build's config, staging and writing the package in the scratch folder.
if ! (cd "$scratch" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/pkg") \
        >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log"
    echo "FAIL: cpack -G DEB"
    exit 1
fi
debs=("$scratch"/pkg/tintwave_1.0.0_*.deb)
if [ ! -f "${debs[0]}" ]; then
    fail "cpack made no tintwave_1.0.0_*.deb: $(ls "$scratch/pkg")"
else
    deb=${debs[0]}
    depends=$(dpkg-deb -f "$deb" Depends)
    grep -q 'libqt6widgets6' <<<"$depends" && pass "Depends: $depends" \
        || fail "Depends lacks libqt6widgets6: '$depends'"
    [ "$(dpkg-deb -f "$deb" Package)" = tintwave ] || fail "Package is '$(dpkg-deb -f "$deb" Package)'"
    [ "$(dpkg-deb -f "$deb" Section)" = devel ] || fail "Section is '$(dpkg-deb -f "$deb" Section)'"
    contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
    for f in ./usr/bin/tintwave ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
             ./usr/share/icons/hicolor/32x32/apps/$id.png ./usr/share/icons/hicolor/scalable/apps/$id.svg \
             ./usr/share/tintwave/Shadekit.bas; do
        grep -qx "$f" <<<"$contents" || fail "the .deb lacks $f"
    done
    if dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/tintwave/Shadekit.bas 2>/dev/null \
            | cmp -s "$module" -; then
        pass "the .deb carries Shadekit.bas byte for byte"
    else
        fail "the .deb's Shadekit.bas differs from $module"
    fi
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all install and package checks passed"
