#!/usr/bin/env bash
# On a real X server with a window manager: the caption marks a changed property
# list ("Quillmere*") and drops the mark when the change is typed away; the menu
# key opens one context menu; closing with changes asks Save, Discard or Cancel,
# and each answer does what it says to the window and the file.
#
#   document_test.sh PROGRAM README
source "$(dirname "$0")/xsession.sh"
list=$'Harbour View\t185000\t4.2\t25\t997.04\r\nMill Lane\t240000\t3.85\t20\t1,435.45\r\n'
make_program_folder "$1" "$2" "$list"
# Whether properties.txt holds exactly these bytes.
file_is() { cmp -s "$program_dir/properties.txt" <(printf '%s' "$1"); }
start_desktop

# Starts the program and types into the name of the first property (the list
# stands at 120, 120 twips, under a header row of 240 twips, column 0 200 wide).
start_and_type()
{
    open_main_window "an unchanged list is captioned Quillmere" "$program_dir/quillmere"
    xdotool windowactivate --sync "$main"
    click_in_main 40 30
    xdotool key x
    expect_captions "Quillmere*" "a typed character marks the list changed"
}

# The box that closing asks with, over the main window.
close_and_expect_question()
{
    close_window "$main"
    expect_captions $'Quillmere\nQuillmere*' "closing a changed list asks first"
    box=$(window_captioned Quillmere "$main")
}

start_and_type
xdotool key BackSpace
expect_captions "Quillmere" "deleting the character again is no change"
xdotool key y

# The menu key opens the property list's context menu, once; Escape closes it.
xdotool key Menu
within 5 window_count_is 2 || fail "the menu key opened $(($(program_windows | wc -l) - 1)) menus"
sleep 0.5
window_count_is 2 || fail "the menu key opened $(($(program_windows | wc -l) - 1)) menus"
echo "ok: the menu key opens one menu"
xdotool key Escape
within 5 window_count_is 1 || fail "Escape left the menu open"

close_and_expect_question
xdotool windowactivate --sync "$box" key Escape
expect_captions "Quillmere*" "Cancel keeps the window open"
close_and_expect_question
xdotool windowactivate --sync "$box" key Tab space
expect_exit "Discard closes the window"
file_is "$list" || fail "Discard changed the file"
echo "ok: Discard leaves the file as it was"

start_and_type
close_and_expect_question
xdotool windowactivate --sync "$box" key Return
expect_exit "Save, the default answer, saves and closes"
file_is $'Harbour Viewx\t185000\t4.2\t25\t997.04\r\nMill Lane\t240000\t3.85\t20\t1,435.45\r\n' ||
    fail "Save wrote: $(cat -A "$program_dir/properties.txt")"
echo "ok: Save wrote the changed list"

# A change of the repayment plan alone: an extra typed into the schedule marks the
# window changed, closing asks, and Save writes plans.json beside the list.
open_main_window "the saved list is captioned Quillmere" "$program_dir/quillmere"
xdotool windowactivate --sync "$main"
click_in_main 204 64
expect_captions "Quillmere" "Expand changes no plan"
# Row 2's Extra cell of the schedule.
click_in_main 464 120
xdotool key 7 0 0
expect_captions "Quillmere*" "a typed extra marks the plan changed"
close_and_expect_question
xdotool windowactivate --sync "$box" key Return
expect_exit "Save saves the plan and closes"
grep -q '"2": 700' "$program_dir/plans.json" ||
    fail "Save wrote plans.json as: $(cat "$program_dir/plans.json" 2>&1)"
echo "ok: Save wrote the plan to plans.json"
