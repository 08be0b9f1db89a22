#!/usr/bin/env bash
# window_test.sh -- the real program's window under a virtual X server: a
# 640 x 480 window titled "Vindaro"; a second copy ends at once with status 0
# and opens no window while the first runs on; closing the window ends the
# first with status 0.
#
# usage: window_test.sh path/to/vindaro
# Skips (status 77) only when Xvfb is not installed.
set -u

GAME=$(realpath "${1:?usage: window_test.sh path/to/vindaro}")
if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is not installed"
    exit 77
fi
for tool in xdotool xwininfo python3; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vindaro-window.XXXXXX")
XVFB_PID=
FIRST_PID=
cleanup() {
    [ -n "$FIRST_PID" ] && kill "$FIRST_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

# The game reads files/ from its working folder; the window needs none of it,
# so an empty folder does where the repository has no files/ yet.
cd "${VINDARO_SOURCE_DIR:-$(dirname "$0")/../..}" || exit 1
[ -d files ] || cd "$WORK" || exit 1

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 100); do
    [ -s "$WORK/display" ] && break
    sleep 0.1
done
[ -s "$WORK/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$WORK/display")"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
# The one-copy lock lives in the runtime folder: one of the test's own, so a
# game running elsewhere cannot refuse ours while our two copies still meet.
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

windows() { xdotool search --name '^Vindaro$' 2>/dev/null; }

# --- the first copy opens its window ---------------------------------------
"$GAME" >"$WORK/first.log" 2>&1 &
FIRST_PID=$!
WINDOW=
for _ in $(seq 200); do
    WINDOW=$(windows | head -n1)
    [ -n "$WINDOW" ] && break
    kill -0 "$FIRST_PID" 2>/dev/null || fail "the game ended before opening its window: $(cat "$WORK/first.log")"
    sleep 0.1
done
[ -n "$WINDOW" ] || fail "no window titled Vindaro"
INFO=$(xwininfo -id "$WINDOW")
grep -q "Width: 640" <<<"$INFO" || fail "window width: $(grep Width <<<"$INFO")"
grep -q "Height: 480" <<<"$INFO" || fail "window height: $(grep Height <<<"$INFO")"

# --- a second copy is refused ----------------------------------------------
START=$SECONDS
timeout 20 "$GAME" >"$WORK/second.log" 2>&1
STATUS=$?
[ "$STATUS" -eq 0 ] || fail "the second copy ended with status $STATUS"
[ $((SECONDS - START)) -le 5 ] || fail "the second copy took $((SECONDS - START)) s to end"
[ "$(windows | wc -l)" -eq 1 ] || fail "windows titled Vindaro: $(windows | wc -l)"
kill -0 "$FIRST_PID" 2>/dev/null || fail "the first copy ended along with the second"

# --- closing the window ends the first copy with 0 --------------------------
# What a window manager sends for the close button: WM_DELETE_WINDOW.
python3 - "$WINDOW" <<'PY' || fail "could not send the close request"
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

display = x.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
window = int(sys.argv[1])
event = XEvent()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x.XFlush(display)
x.XCloseDisplay(display)
PY
for _ in $(seq 150); do
    kill -0 "$FIRST_PID" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$FIRST_PID" 2>/dev/null && fail "the game still runs 15 s after its window was closed"
wait "$FIRST_PID"
STATUS=$?
FIRST_PID=
[ "$STATUS" -eq 0 ] || fail "the game ended with status $STATUS: $(cat "$WORK/first.log")"
echo "PASS"
