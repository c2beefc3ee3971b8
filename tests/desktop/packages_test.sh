#!/usr/bin/env bash
# Makes the packages of the build with CPack (a Debian package and an archive) in a
# folder of its own and checks what they install: the program folder with its help
# page and sample list, the link in bin/, the desktop entry with a command that
# starts the program where the package puts it, the icons, the metainfo, the
# manual page, the copyright and the changelog; and that Debian's checker
# (lintian) finds no error and no warning in the Debian package.
#
#   packages_test.sh BUILD_DIR
set -euo pipefail
build=$1
fail()
{
    echo "FAILED: $*" >&2
    exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
id=org.quillmere.Quillmere
command -v lintian >/dev/null || fail "lintian is missing (tools/setup.sh installs it)"

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || fail "cpack: $(cat "$work/cpack.log")"
deb=$(echo "$work"/quillmere_*.deb)
tgz=$(echo "$work"/quillmere-*.tar.gz)
[ -f "$deb" ] && [ -f "$tgz" ] || fail "cpack made no .deb or no .tar.gz: $(ls "$work")"

# The files every package holds, under its prefix.
expect_tree()
{
    local what=$1 root=$2 file
    for file in lib/quillmere/quillmere lib/quillmere/readme.html lib/quillmere/readme.de.html lib/quillmere/properties.txt \
        share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
        share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/$id.png \
        share/man/man1/quillmere.1.gz share/doc/quillmere/copyright share/doc/quillmere/changelog.gz; do
        [ -f "$root/$file" ] || fail "$what has no $file"
    done
    [ "$(readlink "$root/bin/quillmere")" = ../lib/quillmere/quillmere ] || fail "$what has no link bin/quillmere"
    desktop-file-validate "$root/share/applications/$id.desktop" || fail "the desktop entry of $what is not valid"
}

dpkg-deb -x "$deb" "$work/deb"
expect_tree "the Debian package" "$work/deb/usr"
grep -qx 'Exec=/usr/bin/quillmere' "$work/deb/usr/share/applications/$id.desktop" ||
    fail "the Debian package's desktop entry does not start /usr/bin/quillmere"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libqt6widgets6* ]] || fail "the Debian package does not depend on Qt's widgets: $depends"
echo "ok: the Debian package installs into /usr and depends on $depends"
# Lintian warns on stderr when run as root, as CI runs; its findings go to stdout.
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>"$work/lintian.err" ||
    fail "lintian finds errors or warnings in the Debian package:
$(cat "$work/lintian.log" "$work/lintian.err")"
[ ! -s "$work/lintian.log" ] || fail "lintian reports: $(cat "$work/lintian.log")"
echo "ok: lintian finds no error and no warning in the Debian package"

mkdir "$work/archive"
tar -C "$work/archive" -xzf "$tgz"
expect_tree "the archive" "$work/archive"
grep -qx 'Exec=quillmere' "$work/archive/share/applications/$id.desktop" ||
    fail "the archive's desktop entry does not start quillmere from the PATH"
echo "ok: the archive unpacks into any prefix and its desktop entry starts quillmere from the PATH"
