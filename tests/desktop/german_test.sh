#!/usr/bin/env bash
# On a real X server with a window manager, under a German system: the windows'
# captions in German and nothing appended, the German buttons' underlined letters
# (Alt+R Rate berechnen, Alt+A Auflisten, Alt+H Hilfe, Alt+S Speichern) pressing
# their buttons, Alt+B opening the menu Bearbeiten, Help showing the German page,
# and the list saved with the
# payment in the locale's form, as before.
# With QUILLMERE_SCREENSHOT_DIR set, the windows' screenshots are kept there.
#
#   german_test.sh PROGRAM README README.DE
source "$(dirname "$0")/xsession.sh"
command -v import >/dev/null || fail "import is missing (imagemagick; tools/setup.sh installs it)"
make_program_folder "$1" "$2" $'Harbour View\t200000\t4.2\t25\t\r\n'
cp "$3" "$program_dir/readme.de.html"
shots=${QUILLMERE_SCREENSHOT_DIR:-$work}

start_desktop
open_main_window "the main window is captioned Quillmere" \
    env LANGUAGE=de LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 "$program_dir/quillmere"
xdotool windowactivate --sync "$main"

# The name of the first property has the focus (see keys_test.sh).
click_in_main 40 30
xdotool key --clearmodifiers alt+r
expect_captions "Quillmere*" "Alt+R presses Rate berechnen"
xdotool key --clearmodifiers alt+a
xdotool key --clearmodifiers F9
expect_captions $'Darlehens\u00fcbersicht \u2014 Harbour View\nQuillmere*' "Alt+A lists the schedule, F9 opens the overview"
overview=$(window_captioned $'Darlehens\u00fcbersicht \u2014 Harbour View')
import -window "$overview" "$shots/german-overview.png"
xdotool windowactivate --sync "$overview" key --clearmodifiers Escape
expect_captions "Quillmere*" "Escape closes the overview"

xdotool windowactivate --sync "$main" key --clearmodifiers ctrl+F9
expect_captions $'Portfolio\nQuillmere*' "Ctrl+F9 opens the portfolio"
import -window "$(window_captioned Portfolio)" "$shots/german-portfolio.png"
xdotool windowactivate --sync "$(window_captioned Portfolio)" key --clearmodifiers Escape
expect_captions "Quillmere*" "Escape closes the portfolio"

xdotool windowactivate --sync "$main" key --clearmodifiers alt+h
expect_captions $'Quillmere*\nQuillmere-Hilfe' "Alt+H opens the help window, captioned Quillmere-Hilfe"
help=$(window_captioned "Quillmere-Hilfe")
import -window "$help" "$shots/german-help.png"
xdotool windowactivate --sync "$help" key --clearmodifiers Escape
expect_captions "Quillmere*" "Escape closes the help window"

import -window "$main" "$shots/german-main.png"
# Alt+B opens the menu Bearbeiten (the buttons keep R, A, H, L and S).
xdotool windowactivate --sync "$main" key --clearmodifiers alt+b
within 5 window_count_is 2 || fail "Alt+B opened no menu"
import -window root "$shots/german-edit-menu.png"
xdotool key --clearmodifiers Escape Escape
within 5 window_count_is 1 || fail "Escape left the menu open"
echo "ok: Alt+B opens the menu Bearbeiten"
xdotool windowactivate --sync "$main" key --clearmodifiers alt+s
expect_captions "Quillmere" "Alt+S presses Speichern"
grep -q $'^Harbour View\t200000\t4.2\t25\t1.077,88\r$' "$program_dir/properties.txt" ||
    fail "the list saved is $(cat -A "$program_dir/properties.txt")"
echo "ok: the payment is saved as German writes it, the rest of the list as it was typed"
close_main_window
