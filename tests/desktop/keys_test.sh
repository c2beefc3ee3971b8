#!/usr/bin/env bash
# On a real X server with a window manager: Alt with a button's underlined letter
# presses it while a grid has the focus, and types nothing; Enter presses the
# focused button; Escape and Ctrl+W close the help window and the loan overview.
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
click_at "$main" 40 30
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

for close in Escape ctrl+w; do
    xdotool windowactivate --sync "$main" key --clearmodifiers alt+h
    expect_captions $'Quillmere\nQuillmere Help' "Alt+H opens the help window"
    help=$(window_captioned "Quillmere Help")
    xdotool windowactivate --sync "$help" key --clearmodifiers "$close"
    expect_captions "Quillmere" "$close closes the help window"

    xdotool windowactivate --sync "$main" key --clearmodifiers F9
    expect_captions $'Loan Overview\nQuillmere' "F9 opens the overview"
    overview=$(window_captioned "Loan Overview")
    xdotool windowactivate --sync "$overview" key --clearmodifiers "$close"
    expect_captions "Quillmere" "$close closes the overview"
done

# Enter presses the focused button: a letter typed into the name, Tab to Save
# (the next control after the list), Enter saves it.
xdotool windowactivate --sync "$main"
click_at "$main" 40 30
xdotool key --clearmodifiers x
expect_captions "Quillmere*" "a plain x is typed into the name"
xdotool key --clearmodifiers Tab Return
expect_captions "Quillmere" "Enter presses Save when it has the focus"
grep -q $'^Harbour Viewx\t200000' "$program_dir/properties.txt" ||
    fail "the list saved is $(cat -A "$program_dir/properties.txt")"
echo "ok: the list was saved with the x"
close_main_window
