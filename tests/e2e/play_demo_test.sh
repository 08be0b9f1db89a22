#!/usr/bin/env bash
# play_demo_test.sh -- plays the first demo song under DJ AUTO in the real game on a virtual X
# display, with real key presses, and reads the screen back from screenshots.
#
# usage: play_demo_test.sh path/to/vindaro
# Runs from the repository root (the game reads files/ from its working folder). Screenshots
# go to $VINDARO_SHOTS when set, else to e2e-shots/ beside the executable.
set -u

GAME=$(realpath "${1:?usage: play_demo_test.sh path/to/vindaro}")
source "$(dirname "$(realpath "$0")")/lib/x_display.sh"
cd "${VINDARO_SOURCE_DIR:-$(dirname "$0")/../..}" || exit 1
for tool in Xvfb xdotool import convert tesseract python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
# ImageMagick's convert, not a look-alike earlier in PATH
CONVERT=convert
[ -x /usr/bin/convert ] && CONVERT=/usr/bin/convert

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vindaro-e2e.XXXXXX")
SHOTS=${VINDARO_SHOTS:-$(dirname "$GAME")/e2e-shots}
rm -f "$SHOTS"/*.png 2>/dev/null
mkdir -p "$SHOTS" || exit 1
FAILED=0

fail() {
    echo "FAIL: $*"
    FAILED=1
}

die() {
    echo "FAIL: $*"
    echo "screenshots in $SHOTS"
    exit 1
}

# --- a display of our own -------------------------------------------------
start_display "$WORK" 640x480x24 || die "Xvfb did not start"

# --- helpers --------------------------------------------------------------
WINDOW=

shot() {  # shot NAME: the game window as $SHOTS/NAME.png
    rm -f "$WORK/$1.rgb"
    bounded import -window "$WINDOW" "$SHOTS/$1.png" 2>/dev/null ||
        bounded import -window root "$SHOTS/$1.png"
}

press() {  # press KEY: for a wait for a key, which counts every press however short
    bounded xdotool keydown "$1"
    sleep 0.15
    bounded xdotool keyup "$1"
}

changed_pixels() {  # changed_pixels A B: how many pixels differ between two screenshots
    bounded "$CONVERT" "$SHOTS/$1.png" "$SHOTS/$2.png" -compose difference -composite \
        -colorspace Gray -threshold 0 -format '%[fx:int(mean*w*h)]' info:
}

# press_seen KEY NAME: holds KEY down until the picture changes (shot as
# NAME), then lets it go. The selection screen reads its keys once a frame,
# so a short press can fall between two frames of a busy machine.
press_seen() {
    local until=$((SECONDS + 30))
    shot "$2-before"
    bounded xdotool keydown "$1"
    while :; do
        shot "$2"
        [ "$(changed_pixels "$2-before" "$2")" -gt 0 ] && break
        if [ "$SECONDS" -ge "$until" ]; then
            bounded xdotool keyup "$1"
            die "$2: nothing changed while $1 was held"
        fi
        sleep 0.1
    done
    bounded xdotool keyup "$1"
    rm -f "$SHOTS/$2-before.png"
}

# Tesseract on one thread: its worker threads spin while they wait for each
# other, and on a loaded machine one reading took over ten minutes. Each
# reading still gets a deadline; an empty reading then fails the check.
read_text() {  # read_text PSM: the text on $WORK/ocr.png
    OMP_THREAD_LIMIT=1 TOOL_SECONDS=60 bounded tesseract "$WORK/ocr.png" - --psm "$1" 2>/dev/null
}

ocr() {  # ocr NAME [crop [line]]: the text on a screenshot, enlarged as dark text on white;
    # "line" reads one line of white text over the lanes, cut away from its background
    local crop=${2:-640x480+0+0}
    if [ "${3:-}" = line ]; then
        bounded "$CONVERT" "$SHOTS/$1.png" -crop "$crop" +repage -colorspace Gray -threshold 55% \
            -negate -scale 300% "$WORK/ocr.png"
        read_text 7
    else
        bounded "$CONVERT" "$SHOTS/$1.png" -crop "$crop" +repage -colorspace Gray -negate \
            -scale 300% "$WORK/ocr.png"
        read_text 6
    fi
}

expect_text() {  # expect_text NAME REGEX [crop]
    local text
    text=$(ocr "$1" "${3:-}")
    if ! grep -Eq "$2" <<<"$text"; then
        fail "$1: no text matching /$2/ in: $(tr '\n' '|' <<<"$text")"
        return 1
    fi
}

wait_text() {  # wait_text NAME REGEX SECONDS: screenshots until the text shows
    local until=$((SECONDS + $3))
    while :; do
        shot "$1"
        ocr "$1" | grep -Eq "$2" && return 0
        if [ "$SECONDS" -ge "$until" ]; then
            expect_text "$1" "$2"
            return 1
        fi
        sleep 0.5
    done
}

# Pixel probes over screenshots (raw RGB through ImageMagick): one line per
# screenshot. One Python reads them all, as it can take seconds to start on a
# busy machine.
probe() {  # probe KIND NAME...
    local kind=$1 name raws=()
    shift
    for name in "$@"; do
        [ -s "$WORK/$name.rgb" ] ||
            bounded "$CONVERT" "$SHOTS/$name.png" -depth 8 "rgb:$WORK/$name.rgb" || return 1
        raws+=("$WORK/$name.rgb")
    done
    TOOL_SECONDS=120 bounded python3 -c '
import sys
W = 640
def measure(kind, d):
    def px(x, y):
        i = (y * W + x) * 3
        return d[i], d[i + 1], d[i + 2]
    def mean(x0, y0, x1, y1, step=2):
        vals = [sum(px(x, y)) / 3 for y in range(y0, y1, step) for x in range(x0, x1, step)]
        return int(sum(vals) / len(vals))
    if kind == "notes":
        # rows holding a whole note: a run of note colour as wide as a lane
        def is_white(p): return p[0] > 160 and p[1] > 165 and p[2] > 180 and abs(p[0] - p[2]) < 40
        def is_blue(p): return p[2] > 200 and p[0] < 130 and 100 < p[1] < 190
        rows = 0
        for pred, need in ((is_white, 22), (is_blue, 18)):
            for y in range(0, 318):
                run = 0
                for x in range(42, 277):
                    if x < 276 and pred(px(x, y)):
                        run += 1
                        continue
                    rows += run >= need
                    run = 0
        return rows
    if kind == "effect":
        # blue glow over the white and turntable lanes, where nothing else is blue
        cols = [x for a, b in ((42, 91), (93, 119), (145, 171), (197, 223), (249, 275))
                for x in range(a, b)]
        return sum(1 for y in range(240, 318) for x in cols
                   if (lambda p: p[2] - p[0] > 50 and p[2] > 90)(px(x, y)))
    if kind == "laser1":
        return mean(95, 150, 117, 300)
    if kind == "bga":
        return mean(300, 90, 590, 340, 4)
    if kind == "frame":
        return mean(392, 412, 630, 474)
    if kind == "black":
        return mean(0, 0, 640, 480, 4)
    if kind == "prompt":
        # the line of the result screen asking for a key, drawn once it waits for one
        return mean(10, 398, 330, 422)
for path in sys.argv[2:]:
    with open(path, "rb") as f:
        print(measure(sys.argv[1], f.read()))
' "$kind" "${raws[@]}"
}

image_diff() {  # image_diff A B: mean absolute difference of two screenshots over the picture
    bounded "$CONVERT" "$SHOTS/$1.png" "$SHOTS/$2.png" -crop 330x323+277+74 +repage \
        -compose difference -composite -colorspace Gray -format '%[fx:int(mean*255*100)]' info:
}

window_count() {
    bounded xdotool search --name '^Vindaro$' 2>/dev/null | wc -l
}

# --- start-up: the selection screen with the first demo song -------------
"$GAME" >"$WORK/game.log" 2>&1 &
GAME_PID=$!
WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vindaro$' 2>/dev/null | head -n1)
[ -n "$WINDOW" ] || die "no window titled Vindaro"
bounded xdotool windowfocus --sync "$WINDOW" 2>/dev/null
wait_text 01-select 'MusicSelect: *1 */ *2' 20 || die "no selection screen"
expect_text 01-select 'Difficulty: *NORMAL'

# --- a second copy ends at once, opens no window, reports success --------
"$GAME" >"$WORK/second.log" 2>&1 &
SECOND=$!
MAX_WINDOWS=0
for _ in $(seq 50); do
    kill -0 "$SECOND" 2>/dev/null || break
    n=$(window_count)
    [ "$n" -gt "$MAX_WINDOWS" ] && MAX_WINDOWS=$n
    sleep 0.1
done
if kill -0 "$SECOND" 2>/dev/null; then
    kill "$SECOND"
    fail "the second copy was still running after 5 s"
fi
wait "$SECOND"
SECOND_STATUS=$?
[ "$SECOND_STATUS" -eq 0 ] || fail "the second copy ended with status $SECOND_STATUS"
[ "$MAX_WINDOWS" -le 1 ] || fail "the second copy opened a window"
kill -0 "$GAME_PID" 2>/dev/null || die "the first copy ended when the second started"
bounded xdotool windowfocus --sync "$WINDOW" 2>/dev/null

# --- DJ AUTO on: F5, C, F5 ------------------------------------------------
press_seen F5 02-hidden-options
press_seen c 02-dj-auto-on
press_seen F5 03-select-again
expect_text 03-select-again 'MusicSelect'

# --- V starts the song ------------------------------------------------------
# V stays down through the loading: a key held when the loading ends skips the
# chart's summary, however long the loading takes. (What the summary shows is
# covered by the scripted kit's tests.)
bounded xdotool keydown v
UNTIL=$((SECONDS + 60))
while :; do
    shot 04-play-start
    [ "$(probe frame 04-play-start)" -ge 20 ] && break
    kill -0 "$GAME_PID" 2>/dev/null || die "the game ended while the chart loaded"
    if [ "$SECONDS" -ge "$UNTIL" ]; then
        bounded xdotool keyup v
        die "no play screen 60 s after V"
    fi
    sleep 0.2
done
bounded xdotool keyup v

# --- the play --------------------------------------------------------------
# Screenshots first, in a burst, each at least 0.2 s after the one before;
# reading them waits until after, as on a busy machine the chart could end
# while a few were read.
SHOT_COUNT=20
mapfile -t PLAY_SHOTS < <(seq -f '06-play-%g' "$SHOT_COUNT")
for name in "${PLAY_SHOTS[@]}"; do
    shot "$name"
    sleep 0.2
done
LAST=06-play-$SHOT_COUNT

# Holding Z lights the first key lane's laser (DJ AUTO ignores the keys
# otherwise), brighter than the lane ever was in the burst.
UNLIT=$(probe laser1 "${PLAY_SHOTS[@]}" | sort -n | tail -n1)
bounded xdotool keydown z
UNTIL=$((SECONDS + 20))
while :; do
    shot 09-play-laser
    LIT=$(probe laser1 09-play-laser)
    if [ "$LIT" -ge $((UNLIT + 25)) ] || [ "$SECONDS" -ge "$UNTIL" ]; then break; fi
    sleep 0.2
done
bounded xdotool keyup z
[ "$LIT" -ge $((UNLIT + 25)) ] || fail "no laser while Z is held ($UNLIT -> $LIT)"

mapfile -t NOTES < <(probe notes "${PLAY_SHOTS[@]}")
mapfile -t EFFECTS < <(probe effect "${PLAY_SHOTS[@]}")
BEST_NOTES=0
BEST_EFFECT=0
NOTES_SHOT=
EFFECT_SHOT=
for i in "${!PLAY_SHOTS[@]}"; do
    n=${NOTES[$i]:-0}
    e=${EFFECTS[$i]:-0}
    if [ "$n" -gt "$BEST_NOTES" ]; then BEST_NOTES=$n; NOTES_SHOT=${PLAY_SHOTS[$i]}; fi
    if [ "$e" -gt "$BEST_EFFECT" ]; then BEST_EFFECT=$e; EFFECT_SHOT=${PLAY_SHOTS[$i]}; fi
done
echo "most note rows: $BEST_NOTES ($NOTES_SHOT); most hit-burst pixels: $BEST_EFFECT ($EFFECT_SHOT)"
[ "$BEST_NOTES" -ge 6 ] || fail "no notes scrolling down the lanes"
[ "$BEST_EFFECT" -ge 150 ] || fail "no hit burst seen while DJ AUTO played"
[ -n "$NOTES_SHOT" ] && cp "$SHOTS/$NOTES_SHOT.png" "$SHOTS/07-play-notes.png"
[ -n "$EFFECT_SHOT" ] && cp "$SHOTS/$EFFECT_SHOT.png" "$SHOTS/08-play-hit-burst.png"
[ "$(probe frame 06-play-1)" -ge 20 ] || fail "the skin's frame is not drawn"
[ "$(probe bga "$LAST")" -ge 30 ] || fail "no background picture"
# The movie starts at the second bar (1.7 s in): both of these shots come
# later than that, 1 s apart at least.
MOVED=$(image_diff "06-play-$((SHOT_COUNT - 5))" "$LAST")
[ "$MOVED" -ge 2 ] || fail "the background movie does not move (difference $MOVED)"

# --- the end of the chart ---------------------------------------------------
EOF_SEEN=0
UNTIL=$((SECONDS + 120))
while [ "$SECONDS" -lt "$UNTIL" ]; do
    shot 10-play-end
    if ocr 10-play-end 200x30+90+146 line | grep -q 'press ESC key'; then
        EOF_SEEN=1
        break
    fi
    kill -0 "$GAME_PID" 2>/dev/null || die "the game ended during the play"
    sleep 2
done
[ "$EOF_SEEN" -eq 1 ] || die "\"[EOF] press ESC key\" never appeared"

# --- Escape: the result screen ---------------------------------------------
# Held until the result shows: the play reads Escape once a frame.
bounded xdotool keydown Escape
wait_text 11-result 'DJLEVEL' 30
bounded xdotool keyup Escape
sleep 0.5
shot 11-result
RESULT=$(ocr 11-result 320x240+0+0)
for want in 'STAGE CLEAR' 'DJLEVEL *: *AAA' 'SCORE *: *224 */ *224' 'KOOL *: *112' 'COOL *: *0' \
    'GOOD *: *0' 'BAD *: *0' 'POOR *: *[0O@Q]' 'MAX.OMBO *: *112'; do
    grep -Eiq "$want" <<<"$RESULT" || fail "result screen: no /$want/ in: $(tr '\n' '|' <<<"$RESULT")"
done

# --- a key brings the selection back (once the screen asks for it) --------
UNTIL=$((SECONDS + 30))
while :; do
    shot 11-result-prompt
    [ "$(probe prompt 11-result-prompt)" -ge 10 ] && break
    [ "$SECONDS" -ge "$UNTIL" ] && die "the result screen never asked for a key"
    sleep 0.2
done
press space
wait_text 12-select-after 'MusicSelect: *1 */ *2' 20

# --- closing the window ends the program with status 0 ---------------------
close_window "$WINDOW" || die "could not ask the window to close"
for _ in $(seq 150); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$GAME_PID" 2>/dev/null; then
    die "the game still runs 15 s after its window was closed"
fi
wait "$GAME_PID"
STATUS=$?
GAME_PID=
[ "$STATUS" -eq 0 ] || fail "the game ended with status $STATUS"

echo "screenshots in $SHOTS"
if [ "$FAILED" -ne 0 ]; then
    exit 1
fi
echo "PASS: the demo song played to the end under DJ AUTO"
