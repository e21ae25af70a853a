# Drives the real program with X input (xdotool through XTEST) on a display
# of its own, for tests/main/end_to_end.sh and tools/take_screenshot.sh.
# Source it after tools/program_runner.sh, with $work set and DISPLAY on the
# program's display. It keeps the program's log in $work/program.log and its
# process in $pid; screenshots go to $shots.
#
#   load_points DATA SCREEN_POINTS [COLUMNS ROWS]   where things are
#   start_program DATA PROGRAM                      the program, in DATA
#   where NAME, box NAME                            a position, a rectangle
#   press NAME [REGION]                             a click that changes the
#                                                   screen (the menus)
#   move NAME, click, click_on NAME, key KEY        plain input
#   double_click NAME                               a quick double-click
#   changed_from DIGEST REGION, settled REGION      waits on the screen
#   line TEXT, match EXPRESSION, pushed, popped, resumed   waits on the log
#   absent TEXT                                     no such entry yet
#   shoot NAME                                      a screenshot
#   begin STEP, fail MESSAGE                        progress and failure

python=/usr/bin/python3
picture="$TULBENKI_ROOT/tools/xwd_picture.py"
# Seconds to wait for one step; generous for a loaded machine, and only
# spent when something goes wrong.
step_timeout=${TULBENKI_STEP_TIMEOUT:-60}
pid=""
shots="${shots:-$work}"

log="$work/program.log"
# --- Progress
step="start"
step_started=$SECONDS
# begin NAME: the next step; says how long the last one took.
begin() {
    echo "$step: $((SECONDS - step_started)) s"
    step=$1
    step_started=$SECONDS
}
# fail MESSAGE: ends the script with the step, the message and the log's
# last lines.
fail() {
    echo "FAIL: $step: $*"
    [ -f "$log" ] && tail -n 25 "$log" | cut -c1-220
    exit 1
}

# --- Where things are
declare -A at
# load_points DATA SCREEN_POINTS [COLUMNS ROWS]: NAME X Y [W H] from the
# program's own layouts and camera (tests/main/screen_points.cpp), on a
# screen of exactly 1024 x 768.
load_points() {
    local data=$1 points name x y rest
    points="$(realpath "$2")"
    shift 2
    (cd "$data" && LD_PRELOAD="$TULBENKI_GL_DRIVER" exec "$points" "$@") >"$work/points" 2>"$work/points.log" ||
        { cat "$work/points.log"; fail "screen_points did not run"; }
    while read -r name x y rest; do
        at[$name]="$x $y${rest:+ $rest}"
    done <"$work/points"
    [ "${at[screen]:-}" = "1024 768" ] || fail "the window is ${at[screen]:-unknown}, not 1024 768"
}

# where NAME: "X Y" of the thing NAME.
where() {
    [ -n "${at[$1]:-}" ] || fail "no position for $1"
    local x y
    read -r x y _ <<<"${at[$1]}"
    echo "$x $y"
}
# box NAME: "X0 Y0 X1 Y1", the widget's rectangle.
box() {
    local x y w h
    read -r x y w h <<<"${at[$1]:-}"
    [ -n "$h" ] || fail "no size for $1"
    echo "$((x - w / 2)) $((y - h / 2)) $((x + w / 2)) $((y + h / 2))"
}
# A corner where no widget lies: the mouse rests there between clicks on
# the menus, so no hover tint changes what the screen shows.
park="1023 767"
whole="0 0 1024 768"

# --- The screen
dump() { xwd -root -silent >"$work/screen.xwd" || fail "xwd failed"; }
digest() {
    dump
    # shellcheck disable=SC2086
    "$python" "$picture" digest "$work/screen.xwd" $1
}
shot_count=0
# shoot NAME: the screen as SHOTS_DIR/NN-NAME.png.
shoot() {
    shot_count=$((shot_count + 1))
    dump
    "$python" "$picture" png "$work/screen.xwd" "$shots/$(printf %02d "$shot_count")-$1.png" ||
        fail "no screenshot $1"
}
alive() { kill -0 "$pid" 2>/dev/null || fail "the program ended early"; }
# changed_from DIGEST REGION: waits until REGION shows something else, then
# until it holds still (two equal pictures in a row).
changed_from() {
    local before=$1 region=$2 now last="" deadline=$((SECONDS + step_timeout))
    while [ "$SECONDS" -lt "$deadline" ]; do
        alive
        now=$(digest "$region")
        if [ "$now" != "$before" ]; then
            [ "$now" = "$last" ] && return 0
            last=$now
        fi
        sleep 0.05
    done
    fail "the screen did not change within ${step_timeout}s"
}
# settled REGION: waits until REGION holds still and shows more than one
# colour.
settled() {
    local region=$1 now last="" deadline=$((SECONDS + step_timeout))
    while [ "$SECONDS" -lt "$deadline" ]; do
        alive
        now=$(digest "$region")
        # shellcheck disable=SC2086
        if [ "$now" = "$last" ] && ! "$python" "$picture" plain "$work/screen.xwd" $region; then
            return 0
        fi
        last=$now
        sleep 0.05
    done
    fail "the screen did not settle within ${step_timeout}s"
}

# --- Input
# Presses at one place within SDL's double-click time (500 ms) make a
# double-click, and the program drops its later presses once the first has
# changed the screen. The clicks below are a person's who means two clicks:
# one at the place of the last comes only after that time. double_click is
# the quick hand's.
double_click_ms=500
last_click_x=-100
last_click_y=-100
last_click_ms=0
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# clicking_at X Y: waits out the double-click time when the last click was
# within a few pixels of (X, Y), and notes this one.
clicking_at() {
    local dx=$(($1 - last_click_x)) dy=$(($2 - last_click_y)) left
    if [ "${dx#-}" -le 5 ] && [ "${dy#-}" -le 5 ]; then
        left=$((last_click_ms + double_click_ms + 50 - $(now_ms)))
        [ "$left" -gt 0 ] && sleep "$(printf '%d.%03d' $((left / 1000)) $((left % 1000)))"
    fi
    last_click_x=$1
    last_click_y=$2
    last_click_ms=$(now_ms)
}
# shellcheck disable=SC2046
move() { xdotool mousemove $(where "$1"); }
click() {
    # shellcheck disable=SC2034 # getmouselocation sets all four
    local X Y SCREEN WINDOW
    eval "$(xdotool getmouselocation --shell)"
    clicking_at "$X" "$Y"
    xdotool click 1
}
# shellcheck disable=SC2046
click_on() {
    clicking_at $(where "$1")
    xdotool mousemove $(where "$1") click 1
}
# double_click NAME: two presses 90 ms apart on the widget NAME.
# shellcheck disable=SC2046
double_click() {
    clicking_at $(where "$1")
    xdotool mousemove $(where "$1") click --repeat 2 --delay 90 1
}
key() { xdotool key "$1"; }
# press NAME [REGION]: clicks the widget NAME with the mouse coming from and
# going back to the parked corner; waits until REGION (the whole screen)
# has changed.
press() {
    local region=${2:-$whole} before
    before=$(digest "$region")
    # shellcheck disable=SC2046
    clicking_at $(where "$1")
    # shellcheck disable=SC2046
    xdotool mousemove $(where "$1") click 1 mousemove $park
    changed_from "$before" "$region"
}

# --- The log
mark=0 # the entries seen so far; every wait looks after them
# expect MODE TEXT: waits for the next entry that is TEXT (MODE -F) or
# matches the extended expression TEXT (MODE -E) after the mark, and moves
# the mark to it.
expect() {
    local mode=$1 text=$2 found deadline=$((SECONDS + step_timeout))
    while :; do
        found=$(log_entries "$log" | tail -n +$((mark + 1)) | grep -n -x -m 1 "$mode" -- "$text" | cut -d: -f1 || true)
        if [ -n "$found" ]; then
            mark=$((mark + found))
            return 0
        fi
        [ "$SECONDS" -lt "$deadline" ] || fail "no entry \"$text\" within ${step_timeout}s"
        # A program that has ended writes nothing more: one last look.
        if ! kill -0 "$pid" 2>/dev/null; then
            log_entries "$log" | tail -n +$((mark + 1)) | grep -x "$mode" -- "$text" >/dev/null && continue
            fail "the program ended without the entry \"$text\""
        fi
        sleep 0.05
    done
}
line() { expect -F "$1"; }
match() { expect -E "$1"; }
# absent TEXT: no entry after the mark is TEXT.
absent() {
    local count
    # grep -c reads to the end: nothing upstream is cut off.
    count=$(log_entries "$log" | tail -n +$((mark + 1)) | grep -c -x -F -- "$1" || true)
    [ "$count" -eq 0 ] || fail "an entry \"$1\""
}
pushed() {
    line "INFO: Application.pushState: Wrzucanie stanu \"$1\" na stos (aktualnie $2 stanow)"
    line "OK: Application.pushState: Nowy stan wrzucony na stos"
}
popped() { line "INFO: Application.popState: Zdejmowanie stanu \"$1\" ze stosu (aktualnie $2 stanow)"; }
resumed() { line "INFO: Application.popState: Wznawianie poprzedniego stanu, \"$1\"..."; }

# start_program DATA PROGRAM: the program in DATA, its log in $log, killed
# after 600 s at the latest; waits until its main loop runs.
start_program() {
    local program
    program="$(realpath "$2")"
    (cd "$1" && LD_PRELOAD="$TULBENKI_GL_DRIVER" exec timeout -s KILL 600 "$program") >"$log" 2>&1 &
    pid=$!
    line "INFO: Start"
    line "INFO: Application.run: Uruchamianie petli glownej"
}
