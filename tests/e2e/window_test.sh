#!/usr/bin/env bash
# window_test.sh -- the real program's window under a virtual X server: a
# 640 x 480 window titled "Vindaro", shown once (not shown, taken away and
# made again while the game starts); a second copy ends at once with status 0
# and opens no window while the first runs on; closing the window ends the
# first with status 0.
#
# usage: window_test.sh path/to/vindaro
# Skips (status 77) only when Xvfb is not installed.
set -u

GAME=$(realpath "${1:?usage: window_test.sh path/to/vindaro}")
source "$(dirname "$(realpath "$0")")/lib/x_display.sh"
if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is not installed"
    exit 77
fi
for tool in xdotool xwininfo python3; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vindaro-window.XXXXXX")
fail() {
    echo "FAIL: $*"
    exit 1
}

# The game reads files/ from its working folder; the window needs none of it,
# so an empty folder does where the repository has no files/ yet.
cd "${VINDARO_SOURCE_DIR:-$(dirname "$0")/../..}" || exit 1
[ -d files ] || cd "$WORK" || exit 1

start_display "$WORK" 800x600x24 || fail "Xvfb did not start"

windows() { bounded xdotool search --name '^Vindaro$' 2>/dev/null; }

# --- the first copy opens its window, once ---------------------------------
watch_windows "$WORK/windows" || fail "could not watch the display's windows"
VINDARO_PRESENT_LOG="$WORK/first.presents" "$GAME" >"$WORK/first.log" 2>&1 &
GAME_PID=$!
WINDOW=
for _ in $(seq 200); do
    WINDOW=$(game_window)
    [ -n "$WINDOW" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before opening its window: $(cat "$WORK/first.log")"
    sleep 0.1
done
[ -n "$WINDOW" ] || fail "no window titled Vindaro"
INFO=$(bounded xwininfo -id "$WINDOW")
grep -q "Width: 640" <<<"$INFO" || fail "window width: $(grep Width <<<"$INFO")"
grep -q "Height: 480" <<<"$INFO" || fail "window height: $(grep Height <<<"$INFO")"
wait_presenting "$WORK/first.presents" "$GAME_PID" || fail "the game does not present"
stop "$WATCH_PID"
WATCH_PID=
[ "$(grep -c '^map' "$WORK/windows")" -eq 1 ] ||
    fail "the window showed more than once: $(tr '\n' ' ' <"$WORK/windows")"
[ "$(game_window)" = "$WINDOW" ] || fail "the window shown first was replaced"

# --- a second copy is refused ----------------------------------------------
START=$SECONDS
timeout 20 "$GAME" >"$WORK/second.log" 2>&1
STATUS=$?
[ "$STATUS" -eq 0 ] || fail "the second copy ended with status $STATUS"
[ $((SECONDS - START)) -le 5 ] || fail "the second copy took $((SECONDS - START)) s to end"
[ "$(windows | wc -l)" -eq 1 ] || fail "windows titled Vindaro: $(windows | wc -l)"
kill -0 "$GAME_PID" 2>/dev/null || fail "the first copy ended along with the second"

# --- closing the window ends the first copy with 0 --------------------------
close_window "$WINDOW" || fail "could not send the close request"
for _ in $(seq 150); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$GAME_PID" 2>/dev/null && fail "the game still runs 15 s after its window was closed"
wait "$GAME_PID"
STATUS=$?
GAME_PID=
[ "$STATUS" -eq 0 ] || fail "the game ended with status $STATUS: $(cat "$WORK/first.log")"
echo "PASS"
