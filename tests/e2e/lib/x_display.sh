# x_display.sh -- sourced by the end-to-end tests: a virtual X display of the
# test's own for the real game, the window manager's close request, and the
# clean-up of what the test started.

E2E_LIB=$(dirname "${BASH_SOURCE[0]}")

# What a script starts (the game, a window watcher, the X server) and its
# scratch folder WORK: set as they start; end_test, run on the script's exit,
# stops the ones still running and removes the folder.
WORK=
GAME_PID=
WATCH_PID=
XVFB_PID=
end_test() {
    [ -n "$GAME_PID" ] && stop "$GAME_PID"
    [ -n "$WATCH_PID" ] && stop "$WATCH_PID"
    [ -n "$XVFB_PID" ] && stop "$XVFB_PID"
    [ -n "$WORK" ] && rm -rf "$WORK"
}
trap end_test EXIT

# start_display WORK SIZE: starts Xvfb (SIZE as 640x480x24) on a free display
# and exports DISPLAY; XVFB_PID names the server. Returns 1 when it does not
# start. The game gets dummy audio. It runs one copy per user and machine:
# the scripts take turns (ctest's resource lock), and wait for a copy running
# elsewhere to end.
start_display() {
    local work=$1 size=$2
    wait_for_no_copy 120 || return 1
    Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || return 1
    export DISPLAY=":$(head -n1 "$work/display")"
    export SDL_AUDIODRIVER=dummy
    unset SDL_VIDEODRIVER
}

# wait_for_no_copy SECONDS: until no copy of the game of this user holds its
# one-copy lock (a game or a test running elsewhere); 1 when one still does.
wait_for_no_copy() {
    local lock="/tmp/vindaro-$(id -u)-Vindaro.lock"
    local until=$((SECONDS + $1))
    while [ -e "$lock" ] && ! flock -n "$lock" true 2>/dev/null; do
        if [ "$SECONDS" -ge "$until" ]; then
            echo "another copy of the game still runs as this user" >&2
            return 1
        fi
        sleep 0.5
    done
}

# bounded COMMAND...: the command with a deadline (20 s, or $TOOL_SECONDS),
# so that a stuck X request or a slow screen reading fails the test instead
# of hanging it.
bounded() {
    timeout "${TOOL_SECONDS:-20}" "$@"
}

# game_window: the id of the game's window once it shows on the display.
game_window() {
    bounded xdotool search --onlyvisible --name '^Vindaro$' 2>/dev/null | head -n1
}

# wait_presenting LOG PID: until the game PID has presented 30 frames into
# its log of presents LOG (VINDARO_PRESENT_LOG), at least one of them sent to
# the window. Returns 1 when the game ends first or does not get there in
# 30 s.
wait_presenting() {
    local log=$1 pid=$2
    for _ in $(seq 300); do
        if [ -f "$log" ] && [ "$(grep -c '^[0-9]' "$log")" -ge 30 ] &&
            grep -q ' 1$' "$log"; then
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# watch_windows FILE: from now on, one line in FILE for each top-level window
# made, shown or taken away on the display; WATCH_PID names the watcher.
watch_windows() {
    python3 "$E2E_LIB/watch_windows.py" >"$1" 2>&1 &
    WATCH_PID=$!
    for _ in $(seq 100); do
        grep -q '^ready' "$1" && return 0
        sleep 0.1
    done
    return 1
}

# close_window ID: what a window manager's close button sends.
close_window() {
    bounded python3 "$E2E_LIB/close_window.py" "$1"
}

# stop PID: asks a child process to end, and kills it if it has not ended
# 5 s later.
stop() {
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 50); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}
