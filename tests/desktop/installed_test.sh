#!/usr/bin/env bash
# Installs the build into a prefix of its own, checks what a desktop reads (the
# desktop entry, the AppStream metainfo, the icons), then starts the installed
# program with its desktop entry's command on a real X server and finds its main
# window and its help page; then, installed for everyone (a program folder the
# user may not write), the program keeps the user's list in the user's data
# folder, started from the sample list.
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
for file in lib/quillmere/quillmere lib/quillmere/readme.html lib/quillmere/readme.de.html lib/quillmere/properties.txt bin/quillmere; do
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

# Installed for everyone: the program folder belongs to another user (root, when
# the test runs as root, as CI does: the program runs as nobody) or is not
# writable. The list is the user's own, in ~/.local/share/Quillmere, a copy of the
# sample; the program folder's sample is untouched.
user_home=$work/user-home
mkdir -p "$user_home/runtime"
chmod 700 "$user_home/runtime"
chmod 755 "$work"
chmod -R a+rX "$prefix"
chmod a-w "$prefix/lib/quillmere"
as_user=()
if ((EUID == 0)); then
    chown -R nobody: "$user_home"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
open_main_window "installed for everyone, the program shows its main window and no message" \
    "${as_user[@]}" env HOME="$user_home" XDG_RUNTIME_DIR="$user_home/runtime" $command
user_list=$user_home/.local/share/Quillmere/properties.txt
cmp -s "$user_list" "$prefix/lib/quillmere/properties.txt" ||
    fail "the user's list $user_list is not the sample: $(ls -la "$user_home/.local/share/Quillmere" 2>&1)"
echo "ok: the user's list is a copy of the sample in the user's data folder"
close_main_window
chmod u+w "$prefix/lib/quillmere"
