# shellcheck shell=bash
# Sourced by the desktop tests: a private X server (Xvfb) with a window manager
# (openbox) for one test, what it started stopped and its files removed when the
# test ends, small helpers that read windows as a user sees them (xdotool,
# xprop), and the steps the tests share with the program: its folder, its main
# window, Help and closing. The display is QUILLMERE_TEST_DISPLAY when that is set
# (":93"), else the first free one from :120 on.

set -euo pipefail

fail()
{
    echo "FAILED: $*" >&2
    exit 1
}

for tool in Xvfb openbox xdotool xprop; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done

work=$(mktemp -d)
started=()
cleanup()
{
    local pid
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${started[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap "exit 143" TERM INT HUP

# A session of its own: a home, a private runtime folder and the real X platform
# (the tests' default is offscreen, which has no window manager and no captions).
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS

# Polls a command until it succeeds, for up to $1 seconds.
within()
{
    local seconds=$1
    shift
    local tries=$((seconds * 10))
    while ((tries-- > 0)); do
        if "$@"; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

x_ready() { xprop -root >/dev/null 2>&1; }
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Whether the X server on the display is the one with this pid: two tests that
# pick the same free display at once both start a server, and the one that finds
# the display taken must not go on with the other's.
owns_display()
{
    local display=$1 pid=$2 lock
    lock=$(tr -d ' \n' <"/tmp/.X${display#:}-lock" 2>/dev/null) || return 1
    [ "$lock" = "$pid" ] && kill -0 "$pid" 2>/dev/null
}

try_display()
{
    local display=$1
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    local pid=$!
    export DISPLAY=$display
    if within 10 x_ready && within 2 owns_display "$display" "$pid"; then
        started+=("$pid")
        return 0
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 1
}

start_desktop()
{
    if [ -n "${QUILLMERE_TEST_DISPLAY:-}" ]; then
        try_display "$QUILLMERE_TEST_DISPLAY" ||
            fail "no X server on $QUILLMERE_TEST_DISPLAY: $(cat "$work/xvfb.log")"
    else
        local n
        for ((n = 120; n < 200; n++)); do
            [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
            try_display ":$n" && break
        done
        ((n < 200)) || fail "no free display for Xvfb: $(cat "$work/xvfb.log")"
    fi
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    started+=($!)
    within 10 wm_ready || fail "openbox did not start: $(cat "$work/openbox.log")"
}

# Starts a program in the session; its pid is in $program_pid.
start_program()
{
    # Under AddressSanitizer: libxkbcommon-x11 copies the X server's atom names with
    # strndup from replies that hold no NUL after them, which is correct but trips
    # strict_string_checks. Every other check stays.
    if [ -n "${ASAN_OPTIONS:-}" ]; then
        local ASAN_OPTIONS=$ASAN_OPTIONS:strict_string_checks=0
        export ASAN_OPTIONS
    fi
    "$@" >"$work/program.log" 2>&1 &
    program_pid=$!
    started+=("$program_pid")
}

# The visible top-level windows of the program, one id a line.
program_windows() { xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null || true; }

# The caption of a window exactly as the window manager reads it (_NET_WM_NAME).
caption()
{
    xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}

# The captions of the program's visible windows, sorted, one a line.
captions()
{
    local id
    for id in $(program_windows); do
        caption "$id"
    done | sort
}

captions_are() { [ "$(captions)" = "$1" ]; }

# Whether the program shows this many windows (a menu that is open is one).
window_count_is() { [ "$(program_windows | wc -l)" -eq "$1" ]; }

# Waits until the program shows exactly these captions (sorted, one a line).
expect_captions()
{
    local want=$1 what=$2
    if ! within 15 captions_are "$want"; then
        fail "$what: the windows are captioned
$(captions | sed 's/^/    "/; s/$/"/')
and should be
$(sed 's/^/    "/; s/$/"/' <<<"$want")
program output:
$(cat "$work/program.log")"
    fi
    echo "ok: $what"
}

# The id of the program's visible window with this caption that is not among the
# ids given after it.
window_captioned()
{
    local name=$1 id
    shift
    for id in $(program_windows); do
        if [ "$(caption "$id")" = "$name" ] && [[ " $* " != *" $id "* ]]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# Clicks at a point of a window's client area, in its own pixels.
click_at()
{
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# The height of the main window's menu bar: at the design size the window opens
# at (the settings are those of the session's new home), what it is higher than
# the 525 pixels of the controls' area under the menu bar.
menu_bar_height()
{
    xdotool getwindowgeometry "$main" | awk '/Geometry/ { split($2, g, "x"); print g[2] - 525 }'
}

# Clicks at a point of the main window's controls' area, in the pixels of the
# design (the twips at 15 a pixel), under the menu bar.
click_in_main()
{
    click_at "$main" "$1" $(($2 + $(menu_bar_height)))
}

# The help window ($help) no longer shows.
help_closed() { ! program_windows | grep -qx "$help"; }

# Closes a window the way a user does, through the window manager (Alt+F4).
close_window()
{
    xdotool windowactivate --sync "$1" key --clearmodifiers alt+F4
}

# Waits for the program to end and fails unless it ended well.
expect_exit()
{
    local what=$1 status=0
    within 15 bash -c "! kill -0 $program_pid 2>/dev/null" || fail "$what: the program is still running"
    wait "$program_pid" || status=$?
    started=("${started[@]/$program_pid/}")
    ((status == 0)) || fail "$what: the program ended with status $status:
$(cat "$work/program.log")"
    echo "ok: $what"
}

# --- The program in a session ---------------------------------------------------

# Makes a program folder of its own, $program_dir: the program beside its help
# page and a properties.txt of the given bytes.
make_program_folder()
{
    local program=$1 readme=$2 list=$3
    program_dir=$work/program
    mkdir "$program_dir"
    cp "$program" "$program_dir/quillmere"
    cp "$readme" "$program_dir/readme.html"
    printf '%s' "$list" >"$program_dir/properties.txt"
}

# Starts the program with the command given after what the check says, waits for
# its main window, captioned Quillmere, and keeps that window's id in $main.
open_main_window()
{
    local what=$1
    shift
    start_program "$@"
    expect_captions "Quillmere" "$what"
    main=$(window_captioned Quillmere)
}

# Clicks Help in the middle of its button (3960, 840 twips; 1215 by 255) and
# keeps the id of the window it opens, captioned Quillmere Help, in $help.
open_help()
{
    local what=$1
    click_in_main 304 64
    expect_captions $'Quillmere\nQuillmere Help' "$what"
    help=$(window_captioned "Quillmere Help")
}

close_help()
{
    # Alt+F4 can come before the help window has the keyboard: it is sent again
    # while that window still shows.
    local tries
    for tries in 1 2 3; do
        close_window "$help" || true
        within 5 help_closed && break
    done
    expect_captions "Quillmere" "closing the help window leaves the main window"
}

close_main_window()
{
    close_window "$main"
    expect_exit "closing the main window ends the program"
}
