#!/usr/bin/env bash
# On a real X server with a window manager: the loan overview opens with F9 as a
# window of its own, small before any Expand, and draws its charts; Copy puts text/plain and text/html on
# the X11 clipboard, where other programs read them; Paste takes text from there.
# With QUILLMERE_SCREENSHOT_DIR set, the overview's screenshot is kept there.
#
#   report_test.sh PROGRAM README
source "$(dirname "$0")/xsession.sh"
command -v xclip >/dev/null || fail "xclip is missing (tools/setup.sh installs it)"
command -v import >/dev/null || fail "import is missing (imagemagick; tools/setup.sh installs it)"
make_program_folder "$1" "$2" $'Harbour View\t200000\t4.2\t25\t\r\n'

start_desktop
open_main_window "the main window is captioned Quillmere" "$program_dir/quillmere"
xdotool windowactivate --sync "$main"

# Before any Expand the overview is a small window that says what to do.
xdotool key --clearmodifiers F9
expect_captions $'Loan Overview\nQuillmere' "F9 before Expand opens the overview"
overview=$(window_captioned "Loan Overview")
height=$(xdotool getwindowgeometry "$overview" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
((height < 200)) || fail "the overview without a schedule is $height pixels high: a large empty window"
echo "ok: the overview without a schedule is a small window ($height pixels high)"
close_window "$overview"
expect_captions "Quillmere" "closing the empty overview leaves the main window"
xdotool windowactivate --sync "$main"

# Calculate Payment (120, 840 twips; 1935 by 255), then Expand (2520, 840; 1095 by 255).
click_in_main 72 64
click_in_main 204 64
# The payment changed the list; Save (Ctrl+S) keeps it, so that the captions read
# "Quillmere" again and closing asks nothing.
xdotool key --clearmodifiers ctrl+s
expect_captions "Quillmere" "Save leaves the list unchanged"

# The schedule stands at 0, 1200 twips under a header row of 16 pixels; its
# column 0 is 100 twips wide and the others 1250. Row 1's Balance cell:
click_in_main 131 104
xdotool key --clearmodifiers ctrl+c
clipboard_is() { [ "$(xclip -o -selection clipboard -t "$1" 2>/dev/null | tr -d '\r')" = "$2" ]; }
within 5 clipboard_is text/plain "200,000.00" ||
    fail "Copy put \"$(xclip -o -selection clipboard -t text/plain 2>&1)\" on the clipboard"
echo "ok: Copy puts the cell's text on the X11 clipboard"
xclip -o -selection clipboard -t text/html | grep -q '<td>200,000.00</td>' ||
    fail "the clipboard's text/html holds no table cell: $(xclip -o -selection clipboard -t text/html 2>&1)"
echo "ok: Copy puts an HTML table on the X11 clipboard"

# Paste from another program into row 2's Extra cell, then copy it back.
printf '1000\r\n2500\r\n' | xclip -i -selection clipboard
within 5 clipboard_is text/plain $'1000\n2500' || fail "xclip did not take the clipboard"
click_in_main 464 120
xdotool key --clearmodifiers ctrl+v
xdotool key --clearmodifiers shift+Down ctrl+c
within 5 clipboard_is text/plain $'1000\n2500' ||
    fail "Paste wrote \"$(xclip -o -selection clipboard -t text/plain 2>&1)\" into the Extra cells"
echo "ok: Paste takes the lines of another program's clipboard"
# The pasted extras are a change of the first property's plan, marked in the caption;
# undone, the window is unchanged again.
expect_captions "Quillmere*" "pasted extras are a change of the plan"
xdotool key --clearmodifiers ctrl+z
expect_captions "Quillmere" "undoing the paste leaves no change"
click_in_main 204 64

# F9: the overview, a window of its own beside the main window.
xdotool windowactivate --sync "$main" key --clearmodifiers F9
expect_captions $'Loan Overview \u2014 Harbour View\nQuillmere' "F9 opens a window captioned Loan Overview with the property's name"
overview=$(window_captioned $'Loan Overview \u2014 Harbour View')
xdotool windowactivate --sync "$overview"
sleep 1
shot=${QUILLMERE_SCREENSHOT_DIR:-$work}/overview.png
import -window "$overview" "$shot"
colours=$(convert "$shot" -format '%k' info:)
((colours > 30)) || fail "the overview shows only $colours colours: its charts are not drawn"
echo "ok: the overview draws its charts ($colours colours in $shot)"

close_window "$overview"
expect_captions "Quillmere" "closing the overview leaves the main window"
close_main_window
