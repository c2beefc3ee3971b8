#!/usr/bin/env bash
# On a real X server with a window manager: Ctrl+F9 opens the portfolio as a
# window of its own that draws its charts, Alt+P reaches the extra budget,
# Ctrl+Shift+P applies it to the plans and undo in the main window takes it back,
# Escape closes the window, and closing the main window ends the program with
# the portfolio open. With QUILLMERE_SCREENSHOT_DIR set, its screenshot is kept
# there.
#
#   portfolio_test.sh PROGRAM README
source "$(dirname "$0")/xsession.sh"
command -v import >/dev/null || fail "import is missing (imagemagick; tools/setup.sh installs it)"
make_program_folder "$1" "$2" $'Harbour View Flat\t185000\t4.2\t25\t997.04\r\nMill Lane Cottage\t240000\t3.85\t20\t1435.45\r\nStation Road Shop\t320000\t5.1\t15\t2547.24\r\n'

start_desktop
open_main_window "the main window is captioned Quillmere" "$program_dir/quillmere"

xdotool windowactivate --sync "$main" key --clearmodifiers ctrl+F9
expect_captions $'Portfolio\nQuillmere' "Ctrl+F9 opens a window captioned Portfolio"
portfolio=$(window_captioned "Portfolio")
xdotool windowactivate --sync "$portfolio"
xdotool key --clearmodifiers alt+p ctrl+a
xdotool type --delay 20 "500"
xdotool key --clearmodifiers Tab
sleep 1
shot=${QUILLMERE_SCREENSHOT_DIR:-$work}/portfolio.png
import -window "$portfolio" "$shot"
colours=$(convert "$shot" -format '%k' info:)
((colours > 30)) || fail "the portfolio shows only $colours colours: its charts are not drawn"
echo "ok: the portfolio draws its charts ($colours colours in $shot)"

# Apply to Plans (Ctrl+Shift+P) writes the budget's extras into the plans, a change
# the main window's caption marks; undone there, the plans are as they were.
xdotool windowactivate --sync "$portfolio" key --clearmodifiers ctrl+shift+p
expect_captions $'Portfolio\nQuillmere*' "Ctrl+Shift+P applies the budget to the plans"
shot=${QUILLMERE_SCREENSHOT_DIR:-$work}/portfolio-applied.png
import -window "$portfolio" "$shot"
xdotool windowactivate --sync "$main" key --clearmodifiers ctrl+z
expect_captions $'Portfolio\nQuillmere' "undo in the main window takes the applied extras back"

xdotool windowactivate --sync "$portfolio" key --clearmodifiers Escape
expect_captions "Quillmere" "Escape closes the portfolio and leaves the main window"

xdotool windowactivate --sync "$main" key --clearmodifiers ctrl+F9
expect_captions $'Portfolio\nQuillmere' "Ctrl+F9 opens the portfolio again"
close_main_window
