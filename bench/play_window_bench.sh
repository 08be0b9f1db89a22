#!/usr/bin/env bash
# play_window_bench.sh -- the real game on a virtual X display, timed through
# the kit's log of presents (VINDARO_PRESENT_LOG).
#
# usage: bench/play_window_bench.sh [play|idle] path/to/vindaro [seconds]
#   play: turns DJ AUTO on, plays the first demo song for the given seconds
#         (70 by default) and prints the median 60-frame window (the time
#         between every 60th present) and the CPU time of one frame.
#   idle: leaves the selection screen standing still for the given seconds
#         (10 by default) and prints the share of a core the game used.
# Runs from the repository root. SDL_RENDER_DRIVER picks a renderer by name
# (software, opengl, ...) in place of the kit's own choice; KEEP_LOG names a
# file to keep the log of presents in. The load average
# of the machine is printed with the figures: other work on it shows there.
set -u

MODE=${1:?usage: play_window_bench.sh [play|idle] path/to/vindaro [seconds]}
GAME=$(realpath "${2:?usage: play_window_bench.sh [play|idle] path/to/vindaro [seconds]}")
case "$MODE" in
    play) SECONDS_RUN=${3:-70} ;;
    idle) SECONDS_RUN=${3:-10} ;;
    *) echo "unknown mode $MODE" >&2; exit 2 ;;
esac
source "$(dirname "$(realpath "$0")")/../tests/e2e/lib/x_display.sh"
cd "$(dirname "$(realpath "$0")")/.." || exit 1
for tool in Xvfb xdotool python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vindaro-bench.XXXXXX")
LOG=$WORK/presents.log
XVFB_PID=
GAME_PID=
cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    [ -n "${KEEP_LOG:-}" ] && cp "$LOG" "$KEEP_LOG"
    rm -rf "$WORK"
}
trap cleanup EXIT
die() { echo "FAIL: $*" >&2; exit 1; }

now_us() { python3 -c 'import time; print(int(time.monotonic() * 1e6))'; }
presents() { cat "$LOG" 2>/dev/null | awk '!/^#/ { n++ } END { print n + 0 }'; }
# wait_presents COUNT SECONDS: until the log holds COUNT presents
wait_presents() {
    local until=$((SECONDS + $2))
    while [ "$(presents)" -lt "$1" ]; do
        [ "$SECONDS" -ge "$until" ] && return 1
        kill -0 "$GAME_PID" 2>/dev/null || return 1
        sleep 0.2
    done
}
# The presents at the end of the log that all rendered a new picture.
rendered_run() {
    awk '!/^#/ { run = $4 == 1 ? run + 1 : 0 } END { print run + 0 }' "$LOG" 2>/dev/null
}
# wait_play SECONDS: until the play runs: two seconds of presents that each
# rendered anew, as the scrolling lanes do. A standing screen renders only
# its first present, and the loading has fewer progress texts than that.
wait_play() {
    local until=$((SECONDS + $1))
    while [ "$(rendered_run)" -lt 120 ]; do
        [ "$SECONDS" -ge "$until" ] && return 1
        kill -0 "$GAME_PID" 2>/dev/null || return 1
        sleep 0.2
    done
}
press() {
    xdotool keydown "$1"
    sleep 0.15
    xdotool keyup "$1"
    sleep 0.25
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$GAME_PID/stat"; }

start_display "$WORK" 640x480x24 || die "Xvfb did not start"
VINDARO_PRESENT_LOG=$LOG "$GAME" >"$WORK/game.log" 2>&1 &
GAME_PID=$!
WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vindaro$' 2>/dev/null | head -n1)
[ -n "$WINDOW" ] || die "no window titled Vindaro"
xdotool windowfocus --sync "$WINDOW" 2>/dev/null
wait_presents 60 30 || die "the selection screen does not present"
echo "renderer: $(sed -n 's/^# renderer //p' "$LOG" | head -n1)"

if [ "$MODE" = idle ]; then
    sleep 2
    FROM_US=$(now_us)
    FROM_TICKS=$(cpu_ticks)
    sleep "$SECONDS_RUN"
    TO_TICKS=$(cpu_ticks)
    TO_US=$(now_us)
    python3 - "$LOG" "$FROM_US" "$TO_US" "$FROM_TICKS" "$TO_TICKS" "$(getconf CLK_TCK)" <<'EOF'
import sys
log, t0, t1, c0, c1, tck = sys.argv[1], *map(int, sys.argv[2:])
rows = [list(map(int, l.split())) for l in open(log) if len(l.split()) == 4 and l[0] != '#']
rows = [r for r in rows if t0 <= r[0] <= t1]
wall = (t1 - t0) / 1e6
print(f"standing still {wall:.1f} s: {100 * (c1 - c0) / tck / wall:.1f} % of a core (process)")
if len(rows) > 1:
    print(f"presents: {len(rows)} ({len(rows) / wall:.1f} per s), "
          f"rendered anew: {sum(r[3] for r in rows)}; game thread "
          f"{100 * (rows[-1][2] - rows[0][2]) / (rows[-1][0] - rows[0][0]):.1f} % of a core")
EOF
else
    press F5
    press c
    press F5
    # V stays down through the loading: a key held when the loading ends
    # skips the chart's summary, however long the loading takes. The summary,
    # like the loading, presents 60 times a second; only the play renders
    # each of them anew.
    xdotool keydown v
    wait_play 120 || { xdotool keyup v; die "the play does not start"; }
    xdotool keyup v
    FROM_US=$(now_us)
    sleep "$SECONDS_RUN"
    TO_US=$(now_us)
    press Escape
    python3 - "$LOG" "$FROM_US" "$TO_US" <<'EOF'
import sys, statistics
log, t0, t1 = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rows = [list(map(int, l.split())) for l in open(log) if len(l.split()) == 4 and l[0] != '#']
# The first second of the play is left out: the V held through the loading
# and the first frames.
rows = [r for r in rows if t0 + 1_000_000 <= r[0] <= t1]
if len(rows) < 121:
    sys.exit("FAIL: too few presents in the play")
windows = sorted((rows[i + 60][0] - rows[i][0]) / 1000 for i in range(len(rows) - 60))
frames = len(rows) - 1
print(f"play: {frames} frames over {(rows[-1][0] - rows[0][0]) / 1e6:.1f} s")
print(f"60-frame window: median {statistics.median(windows):.1f} ms, "
      f"quartiles {windows[len(windows) // 4]:.1f} / {windows[3 * len(windows) // 4]:.1f} ms, "
      f"min {windows[0]:.1f}, max {windows[-1]:.1f}")
print(f"CPU per frame: process {(rows[-1][1] - rows[0][1]) / frames / 1000:.2f} ms, "
      f"game thread {(rows[-1][2] - rows[0][2]) / frames / 1000:.2f} ms")
EOF
fi
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
close_window "$WINDOW" >/dev/null 2>&1
for _ in $(seq 100); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
done
