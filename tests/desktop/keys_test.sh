#!/usr/bin/env bash
# On a real X server with a window manager: Alt with a button's underlined letter
# presses it while a grid has the focus, and types nothing, as Alt with a menu's
# letter opens that menu; Enter presses the
# focused button; Escape and Ctrl+W close the help window and the loan overview;
# F2 edits a name with any character;
# a first start without a list says so in a box centred over the main window.
# With QUILLMERE_SCREENSHOT_DIR set, the main window's screenshot is kept there.
#
#   keys_test.sh PROGRAM README
source "$(dirname "$0")/xsession.sh"
command -v import >/dev/null || fail "import is missing (imagemagick; tools/setup.sh installs it)"
make_program_folder "$1" "$2" $'Harbour View\t200000\t4.2\t25\t\r\n'

start_desktop
open_main_window "the main window is captioned Quillmere" "$program_dir/quillmere"
xdotool windowactivate --sync "$main"

# The name of the first property has the focus (the list stands at 120, 120
# twips, under a header row of 240 twips, its first column 200 twips wide).
click_in_main 40 30
# Alt+C calculates the payment (the list changes: "Quillmere*"), Alt+E expands.
xdotool key --clearmodifiers alt+c
expect_captions "Quillmere*" "Alt+C presses Calculate Payment"
xdotool key --clearmodifiers alt+e
# Alt+S saves; nothing was typed into the name, so the list is as saved.
xdotool key --clearmodifiers alt+s
expect_captions "Quillmere" "Alt+S presses Save"
grep -q $'^Harbour View\t200000\t4.2\t25\t1,077.88\r$' "$program_dir/properties.txt" ||
    fail "the list saved is $(cat -A "$program_dir/properties.txt")"
echo "ok: Alt with a letter typed nothing into the name"
shot=${QUILLMERE_SCREENSHOT_DIR:-$work}/keys-main.png
import -window "$main" "$shot"

# Alt with a menu's letter opens that menu of the menu bar (Alt+D, Edit) and types
# nothing; Escape closes it, and a second Escape leaves the menu bar.
xdotool windowactivate --sync "$main" key --clearmodifiers alt+d
within 5 window_count_is 2 || fail "Alt+D opened $(($(program_windows | wc -l) - 1)) menus"
import -window root "${QUILLMERE_SCREENSHOT_DIR:-$work}/keys-edit-menu.png"
xdotool key --clearmodifiers Escape Escape
within 5 window_count_is 1 || fail "Escape left the menu open"
expect_captions "Quillmere" "Alt+D opens the Edit menu and types nothing"

for close in Escape ctrl+w; do
    xdotool windowactivate --sync "$main" key --clearmodifiers alt+h
    expect_captions $'Quillmere\nQuillmere Help' "Alt+H opens the help window"
    help=$(window_captioned "Quillmere Help")
    xdotool windowactivate --sync "$help" key --clearmodifiers "$close"
    expect_captions "Quillmere" "$close closes the help window"

    xdotool windowactivate --sync "$main" key --clearmodifiers F9
    # The overview names the property whose schedule is on screen.
    expect_captions $'Loan Overview \u2014 Harbour View\nQuillmere' "F9 opens the overview"
    overview=$(window_captioned $'Loan Overview \u2014 Harbour View')
    xdotool windowactivate --sync "$overview" key --clearmodifiers "$close"
    expect_captions "Quillmere" "$close closes the overview"
done

# Enter presses the focused button: a letter typed into the name, Tab to Save
# (the next control after the list), Enter saves it.
xdotool windowactivate --sync "$main"
click_in_main 40 30
xdotool key --clearmodifiers x
expect_captions "Quillmere*" "a plain x is typed into the name"
xdotool key --clearmodifiers Tab Return
expect_captions "Quillmere" "Enter presses Save when it has the focus"
grep -q $'^Harbour Viewx\t200000' "$program_dir/properties.txt" ||
    fail "the list saved is $(cat -A "$program_dir/properties.txt")"
echo "ok: the list was saved with the x"

# F2 opens an editor on the name, its text selected: Home, then an umlaut and an
# apostrophe typed before the old text; Enter commits, Ctrl+S saves.
click_in_main 40 30
xdotool key --clearmodifiers F2
sleep 0.3
xdotool key --clearmodifiers Home
# A German layout has the umlaut on a key of its own. A character on no key xdotool
# types by binding it to a spare key for a moment, and a busy program reads the
# keyboard map again only after that binding is gone, so the letter is lost.
setxkbmap -layout de
xdotool type --delay 60 "Müller's "
import -window "$main" "${QUILLMERE_SCREENSHOT_DIR:-$work}/keys-editor.png"
xdotool key --clearmodifiers Return
expect_captions "Quillmere*" "the editor's text is in the name"
xdotool key --clearmodifiers ctrl+s
expect_captions "Quillmere" "Ctrl+S saves the edited name"
grep -q $'^Müller\'s Harbour Viewx\t200000' "$program_dir/properties.txt" ||
    fail "the list saved is $(cat -A "$program_dir/properties.txt")"
echo "ok: the editor took an umlaut and an apostrophe in front of the name"
close_main_window

# A first start: no properties.txt. The box says so plainly and stands centred over
# the main window, which the window manager placed first.
rm "$program_dir/properties.txt"
start_program "$program_dir/quillmere"
expect_captions $'Quillmere\nQuillmere' "a first start shows a box beside the main window"
centre_of()
{
    xdotool getwindowgeometry "$1" | awk '/Position/ { split($2, p, ","); x = p[1]; y = p[2] }
        /Geometry/ { split($2, g, "x"); print x + g[1] / 2, y + g[2] / 2 }'
}
first=$(program_windows | head -n 1)
second=$(program_windows | tail -n 1)
if (($(xdotool getwindowgeometry "$first" | grep -c 'Geometry: 531x') == 1)); then main=$first box=$second; else main=$second box=$first; fi
read -r main_x main_y < <(centre_of "$main")
read -r box_x box_y < <(centre_of "$box")
awk -v a="$main_x" -v b="$box_x" -v c="$main_y" -v d="$box_y" \
    'BEGIN { exit !((a - b) ^ 2 < 900 && (c - d) ^ 2 < 3600) }' ||
    fail "the box is centred at $box_x,$box_y, the main window at $main_x,$main_y"
echo "ok: the box stands centred over the main window"
import -window root "${QUILLMERE_SCREENSHOT_DIR:-$work}/keys-first-start.png"
xdotool windowactivate --sync "$box" key Return
expect_captions "Quillmere" "OK closes the box"
[ ! -e "$program_dir/properties.txt" ] || fail "a first start wrote properties.txt"
# The empty schedule with the focus marks its current header cell.
xdotool windowactivate --sync "$main"
click_in_main 260 300
import -window "$main" "${QUILLMERE_SCREENSHOT_DIR:-$work}/keys-empty-schedule.png"
close_main_window
