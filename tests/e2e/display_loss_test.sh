#!/usr/bin/env bash
# display_loss_test.sh -- the real program when its display goes away under
# it: the X server ends, or the window is destroyed from outside (which cuts
# the game's connection to the server). Either way the game ends within
# 5 s, and its one-copy lock goes with it: a new copy on a fresh display
# starts and shows its window.
#
# usage: display_loss_test.sh path/to/vindaro
# Skips (status 77) when Xvfb or xdotool is not installed.
set -u

GAME=$(realpath "${1:?usage: display_loss_test.sh path/to/vindaro}")
source "$(dirname "$(realpath "$0")")/lib/x_display.sh"
for tool in Xvfb xdotool python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vindaro-display-loss.XXXXXX")
fail() {
    echo "FAIL: $*"
    exit 1
}

cd "${VINDARO_SOURCE_DIR:-$(dirname "$0")/../..}" || exit 1
[ -d files ] || cd "$WORK" || exit 1

# start_game NAME: a copy of the game on the display now set, with its log of
# presents; sets GAME_PID and WINDOW once its window shows.
start_game() {
    rm -f "$WORK/$1.presents"
    VINDARO_PRESENT_LOG="$WORK/$1.presents" "$GAME" >"$WORK/$1.log" 2>&1 &
    GAME_PID=$!
    WINDOW=
    for _ in $(seq 200); do
        WINDOW=$(game_window)
        [ -n "$WINDOW" ] && return 0
        kill -0 "$GAME_PID" 2>/dev/null ||
            fail "$1: the game ended without opening its window (one-copy lock still held?): $(cat "$WORK/$1.log")"
        sleep 0.1
    done
    fail "$1: no window titled Vindaro"
}

# wait_selection NAME: until the selection screen has presented a while,
# with at least one picture sent to the window.
wait_selection() {
    wait_presenting "$WORK/$1.presents" "$GAME_PID" ||
        fail "$1: the selection screen does not present: $(cat "$WORK/$1.log")"
}

# wait_end NAME WHAT: the game ends within 5 s of WHAT.
wait_end() {
    for _ in $(seq 50); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$GAME_PID" 2>/dev/null; then
        local threads
        threads=$(for t in /proc/"$GAME_PID"/task/*; do
            echo "$(cat "$t/comm" 2>/dev/null):$(cat "$t/wchan" 2>/dev/null)"
        done | sort | uniq -c | tr -s ' \n' ' ')
        fail "$1: the game still runs 5 s after $2 (threads: $threads)"
    fi
    wait "$GAME_PID"
    echo "$1: the game ended with status $? after $2"
    GAME_PID=
}

# --- the X server ends under the selection screen --------------------------
start_display "$WORK" 640x480x24 || fail "Xvfb did not start"
start_game server-ends
wait_selection server-ends
stop "$XVFB_PID"
XVFB_PID=
wait_end server-ends "its X server ended"

# --- a new copy starts on a fresh display --------------------------------------
start_display "$WORK" 640x480x24 || fail "Xvfb did not start again"
start_game after-server-ends
wait_selection after-server-ends

# --- its window destroyed from outside --------------------------------------
bounded xdotool windowkill "$WINDOW" || fail "xdotool could not kill the window"
wait_end window-killed "its window was killed"
stop "$XVFB_PID"
XVFB_PID=

# --- again a new copy starts, and closing its window ends it with 0 ----------
start_display "$WORK" 640x480x24 || fail "Xvfb did not start again"
start_game after-window-killed
wait_selection after-window-killed
close_window "$WINDOW" || fail "could not send the close request"
for _ in $(seq 150); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$GAME_PID" 2>/dev/null && fail "the game still runs 15 s after its window was closed"
wait "$GAME_PID"
STATUS=$?
GAME_PID=
[ "$STATUS" -eq 0 ] || fail "the game ended with status $STATUS: $(cat "$WORK/after-window-killed.log")"
echo "PASS"
