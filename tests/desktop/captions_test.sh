#!/usr/bin/env bash
# On a real X server with a window manager: Quillmere's windows are captioned
# exactly "Quillmere" and "Quillmere Help", nothing appended, and the box of a
# rejected key is wide enough for the window manager to show its title.
#
#   captions_test.sh PROGRAM README
source "$(dirname "$0")/xsession.sh"
make_program_folder "$1" "$2" $'Harbour View\t185000\t4.2\t25\t997.04\r\n'

start_desktop
open_main_window "the main window is captioned Quillmere" "$program_dir/quillmere"
open_help "Help opens a window captioned Quillmere Help"

# A comma typed into the property list is refused with a box titled Quillmere. The
# click picks the name of the first property (the list stands at 120, 120 twips,
# under a header row of 240 twips, its first column 200 twips wide).
xdotool windowactivate --sync "$main"
click_in_main 40 30
xdotool key comma
expect_captions $'Quillmere\nQuillmere\nQuillmere Help' "a refused key shows a box captioned Quillmere"
box=$(window_captioned Quillmere "$main")
owner=$(xprop -id "$box" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*' || true)
[ -n "$owner" ] && (($(printf '%d' "$owner") == main)) || fail "the box does not belong to the main window"
width=$(xdotool getwindowgeometry "$box" | sed -n 's/^ *Geometry: \([0-9]*\)x[0-9]*$/\1/p')
((width >= 240)) || fail "the box is $width pixels wide: too narrow for its title beside the window buttons"
echo "ok: the box is $width pixels wide"

xdotool windowactivate --sync "$box" key Return
expect_captions $'Quillmere\nQuillmere Help' "OK closes the box"

close_help
close_main_window
