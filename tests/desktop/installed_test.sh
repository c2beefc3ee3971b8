#!/usr/bin/env bash
# Installs the build into a prefix of its own, checks what a desktop reads (the
# desktop entry, the AppStream metainfo, the icons), then starts the installed
# program with its desktop entry's command on a real X server and finds its main
# window and its help page.
#
#   installed_test.sh BUILD_DIR
source "$(dirname "$0")/xsession.sh"
build=$1
for tool in desktop-file-validate appstreamcli import convert identify; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install: $(cat "$work/install.log")"
id=org.quillmere.Quillmere
entry=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
for file in lib/quillmere/quillmere lib/quillmere/readme.html lib/quillmere/properties.txt bin/quillmere; do
    [ -e "$prefix/$file" ] || fail "the installed tree has no $file"
done
[ "$(readlink -f "$prefix/bin/quillmere")" = "$(readlink -f "$prefix/lib/quillmere/quillmere")" ] ||
    fail "bin/quillmere does not lead to the program"
echo "ok: the program, readme.html and properties.txt are installed together"

desktop-file-validate "$entry" || fail "desktop-file-validate refused $entry"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli refused $metainfo: $(cat "$work/appstream.log")"
grep -q '<screenshot' "$metainfo" && grep -q '<description>' "$metainfo" ||
    fail "the metainfo has no screenshot or no description"
grep -qx "Icon=$id" "$entry" || fail "the desktop entry names another icon"
echo "ok: the desktop entry and the metainfo pass their validators"

for size in 16 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -f "$icon" ] || fail "no icon of $size pixels"
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "$icon is not $size by $size pixels"
done
echo "ok: the icon is in the hicolor theme at 16 to 256 pixels"

# The command of the desktop entry, as a launcher would run it (the prefix needs no quoting).
command=$(sed -n 's/^Exec=//p' "$entry")
[ "$command" = "$prefix/bin/quillmere" ] || fail "the desktop entry runs \"$command\""

start_desktop
open_main_window "the installed program shows its main window" $command
open_help "Help opens the help window"

# The installed readme.html fills the window with text; a page that could not be
# shown is one line. Ink is the share of dark pixels of the window.
ink()
{
    import -window "$help" "$work/help.png" 2>/dev/null &&
        convert "$work/help.png" -colorspace Gray -threshold 50% -format '%[fx:int(1000*(1-mean))]' info:
}
shows_the_page() { (($(ink || echo 0) >= 30)); }
within 10 shows_the_page || fail "the help window does not show the installed help page (ink $(ink) per mille)"
echo "ok: the help window shows the installed help page (ink $(ink) per mille)"

close_help
close_main_window
