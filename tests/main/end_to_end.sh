#!/usr/bin/env bash
# The whole program driven from outside with real X input (xdotool through
# XTEST, so the program's own mouse and keyboard state queries see it), on
# an Xvfb of its own at exactly 1024 x 768 with SDL's dummy audio driver:
#   - the help pages: open, the rules page, back to the contents, back out;
#   - an easy game: a mine built on a field of the base's zone and upgraded;
#     a single-target tower refused for want of resources; the in-game menu
#     with Esc, the building-costs rule switched off in its rules window,
#     back to the game, where the same tower is now built and upgraded for
#     nothing; Esc and "Powrót do menu", which pops the game without
#     resuming it;
#   - the tutorial: Next through all its steps; Esc and "Zamknij program".
# At each step it waits for the log lines of that step (or, where the step
# writes none, for the screen to change); at the end it checks the exit
# code 0, the teardown, "Stop" as the last line, and that no error line and
# no sanitizer report appeared. Screenshots of each screen go to SHOTS_DIR.
#   tests/main/end_to_end.sh PROGRAM SCREEN_POINTS DATA_DIR SHOTS_DIR [--short]
# --short (the sanitizer build) leaves out the rules page of the help and
# the building-costs rule.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
program="$(realpath "$1")"
screen_points="$(realpath "$2")"
data="$(realpath "$3")"
shots="$4"
short=0
[ "${5:-}" = "--short" ] && short=1

# Seconds to wait for one step; generous for a loaded machine, and only
# spent when something goes wrong.
step_timeout=${TULBENKI_E2E_TIMEOUT:-60}
python=/usr/bin/python3
picture="$here/tools/xwd_picture.py"

work="$(mktemp -d "${TMPDIR:-/tmp}/tulbenki_e2e_XXXXXX")"
source "$here/tests/main/program_runner.sh"
pid=""
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
    stop_displays
    rm -rf "$work"
}
trap cleanup EXIT

log="$work/program.log"
step="start"
step_started=$SECONDS
# begin NAME: the next step; says how long the last one took.
begin() {
    echo "$step: $((SECONDS - step_started)) s"
    step=$1
    step_started=$SECONDS
}
fail() {
    echo "FAIL: $step: $*"
    [ -f "$log" ] && tail -n 25 "$log" | cut -c1-220
    exit 1
}

start_display e2e 1024x768x24
export DISPLAY="$display"
mkdir -p "$shots"
rm -f "$shots"/*.png

# --- Where things are: NAME X Y [W H] from the program's own layouts and
# camera (screen_points).
declare -A at
(cd "$data" && "$screen_points") >"$work/points" 2>"$work/points.log" ||
    { cat "$work/points.log"; fail "screen_points did not run"; }
while read -r name x y rest; do
    at[$name]="$x $y${rest:+ $rest}"
done <"$work/points"
[ "${at[screen]}" = "1024 768" ] || fail "the window is ${at[screen]:-unknown}, not 1024 768"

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
# shellcheck disable=SC2046
move() { xdotool mousemove $(where "$1"); }
click() { xdotool click 1; }
key() { xdotool key "$1"; }
# press NAME [REGION]: clicks the widget NAME with the mouse coming from and
# going back to the parked corner; waits until REGION (the whole screen)
# has changed.
press() {
    local region=${2:-$whole} before
    before=$(digest "$region")
    # shellcheck disable=SC2046
    xdotool mousemove $(where "$1") click 1 mousemove $park
    changed_from "$before" "$region"
}

# --- The log
mark=0 # the entries seen so far; every wait looks after them
entry_count() { log_entries "$log" | wc -l; }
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
            log_entries "$log" | tail -n +$((mark + 1)) | grep -q -x "$mode" -- "$text" && continue
            fail "the program ended without the entry \"$text\""
        fi
        sleep 0.05
    done
}
line() { expect -F "$1"; }
match() { expect -E "$1"; }
pushed() {
    line "INFO: Application.pushState: Wrzucanie stanu \"$1\" na stos (aktualnie $2 stanow)"
    line "OK: Application.pushState: Nowy stan wrzucony na stos"
}
popped() { line "INFO: Application.popState: Zdejmowanie stanu \"$1\" ze stosu (aktualnie $2 stanow)"; }
resumed() { line "INFO: Application.popState: Wznawianie poprzedniego stanu, \"$1\"..."; }

# --- The run
started=$SECONDS
(cd "$data" && LD_PRELOAD="$TULBENKI_GL_DRIVER" exec timeout -s KILL 300 "$program") >"$log" 2>&1 &
pid=$!
xdotool mousemove $park
line "INFO: Start"
pushed menu 0
line "INFO: Application.run: Uruchamianie petli glownej"
settled "$whole"
shoot main-menu

begin "help"
press menu.main.8
pushed help 1
shoot help
if [ "$short" -eq 0 ]; then
    press help.0.1024
    shoot help-rules
    press help.0.1
fi
press help.0.1
popped help 2
resumed menu

begin "new game"
press menu.main.1
shoot new-game
press menu.new_game.512
pushed game 1
shoot game

begin "a mine in the base's zone"
# The upgrade button lights up once the new mine is selected.
upgrade_button=$(box game.side.16)
before=$(digest "$upgrade_button")
move field.1.1
key e
click
click
changed_from "$before" "$upgrade_button"
move game.side.16
click
match "INFO: Ulepszono wieze, zasoby: [0-9]+\.[0-9]{2} \(-1\.00\)"
shoot game-mine

if [ "$short" -eq 0 ]; then
    begin "a tower with too few resources"
    move field.1.0
    key q
    click
    match "WARN: Brak wystarczajacych zasobow \([0-9]+\.[0-9]{2} -> 5\.00\)"
    line "WARN: Nie udalo sie wstawic wiezy"

    begin "the building-costs rule off"
    key Escape
    pushed menu_ingame 2
    settled "$whole"
    shoot ingame-menu
    xdotool mousemove $park
    press ingame.main.4
    shoot ingame-rules
    press ingame.rules.box.1
    shoot ingame-rules-changed
    xdotool mousemove $(where ingame.rules.1) click 1
    popped menu_ingame 3
    resumed game

    begin "the tower for nothing"
    # Still in building mode with the single-target tower.
    move field.1.0
    click
    click
    key a
    match "INFO: Ulepszono wieze, zasoby: [0-9]+\.[0-9]{2} \(-4\.00\)"
    shoot game-tower
fi

begin "back to the main menu"
key Escape
pushed menu_ingame 2
settled "$whole"
[ "$short" -eq 1 ] && shoot ingame-menu
xdotool mousemove $(where ingame.main.8) click 1 mousemove $park
popped menu_ingame 3
popped game 2
resumed menu
gone_by=$mark
settled "$whole"
shoot main-menu-again

begin "tutorial"
xdotool mousemove $(where menu.main.2) click 1
pushed tutorial 1
# The explanations fill the screen right of the side bar, from its top.
text="128 0 1024 192"
settled "$text"
shoot tutorial-first
for next in 1 2 3 4 5 6 7 8 9; do
    begin "tutorial, Next $next"
    before=$(digest "$text")
    move tutorial.next
    click
    changed_from "$before" "$text"
done
shoot tutorial-last

begin "quit from the in-game menu"
key Escape
pushed menu_ingame 2
settled "$whole"
shoot tutorial-ingame-menu
xdotool mousemove $(where ingame.main.16) click 1
line "WARN: Application.run: Opuszczono petle glowna"
popped menu_ingame 3
popped tutorial 2
popped menu 1
line "INFO: Application.run: Zamykanie SDLa..."
line "INFO: Stop"

code=0
wait "$pid" || code=$?
pid=""
begin "the end"
[ "$code" -eq 0 ] || fail "exit code $code"
[ "$(log_entries "$log" | tail -n 1)" = "INFO: Stop" ] || fail "the last line is not \"Stop\""
if log_entries "$log" | grep -q "^ERR:"; then
    fail "an error line: $(log_entries "$log" | grep -m 1 "^ERR:")"
fi
if grep -q -E "Sanitizer|runtime error:" "$log"; then
    fail "a sanitizer report"
fi
# "Powrót do menu" resumed the main menu only: the game was resumed once,
# after the rules window, and not on the way out.
resumes=$(log_entries "$log" | head -n "$gone_by" | grep -c -F 'Wznawianie poprzedniego stanu, "game"...' || true)
[ "$resumes" -eq $((1 - short)) ] || fail "the game was resumed $resumes times"
echo "end_to_end: $shot_count screenshots in $shots, $((SECONDS - started)) s"
echo "end_to_end: 1 passed, 0 failed"
