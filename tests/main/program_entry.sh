#!/usr/bin/env bash
# The program entry of the real program, started and ended from outside:
#   - as shipped, on a screen of 1280 x 1024: the main loop runs with the main
#     menu until a window close (SIGTERM, which SDL turns into one); exit code
#     0, "Start" and "Build ..." first, the teardown in its order, "Stop" last,
#     no error line;
#   - on a screen of 1000 x 700: the size error once, no main loop, the
#     teardown and "Stop", exit code 88;
#   - without the menu's background: the menu does not start, its error line,
#     the teardown and "Stop", exit code 88;
#   - started from the checkout root: exit code 68, the last line names the
#     first missing start file and the working directory;
#   - with a video driver SDL does not have: exit code 58 and no teardown.
#   tests/main/program_entry.sh PROGRAM DATA_DIR
# Each run has its own Xvfb and SDL's dummy audio driver and is killed after
# 60 s.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
program="$(realpath "$1")"
data="$(realpath "$2")"

work="$(mktemp -d "${TMPDIR:-/tmp}/tulbenki_entry_XXXXXX")"
source "$here/tools/program_runner.sh"
cleanup() {
    stop_displays
    rm -rf "$work"
}
trap cleanup EXIT

# run NAME DIR DISPLAY [VAR=VALUE...]: runs the program in DIR; ends it with
# SIGTERM once its main loop runs. Sets $code; the log is $work/NAME.log.
run() {
    local name=$1 dir=$2 on=$3
    shift 3
    local log="$work/$name.log"
    (cd "$dir" && DISPLAY="$on" LD_PRELOAD="$TULBENKI_GL_DRIVER" exec env "$@" timeout -s KILL 60 "$program") \
        >"$log" 2>&1 &
    local pid=$!
    wait_for_main_loop "$pid" "$log" && kill -TERM "$pid" 2>/dev/null || true
    code=0
    wait "$pid" || code=$?
}

failures=0
passes=0
# check NAME CONDITION-DESCRIPTION COMMAND...: one assertion on a run.
check() {
    local name=$1 what=$2
    shift 2
    if "$@"; then
        passes=$((passes + 1))
    else
        failures=$((failures + 1))
        echo "FAIL: $name: $what"
        tail -n 20 "$work/$name.log" | cut -c1-200
    fi
}
# The log's entries without stamp and place: "INFO: Start".
entries() { log_entries "$work/$1.log"; }
first_is() { [ "$(entries "$1" | sed -n 1p)" = "$2" ]; }
last_is() { [ "$(entries "$1" | tail -n 1)" = "$2" ]; }
has() { entries "$1" | grep -x -F "$2" >/dev/null; }
count_is() { [ "$(entries "$1" | grep -c -x -F "$2")" -eq "$3" ]; }
no_errors() { ! entries "$1" | grep "^ERR:" >/dev/null; }
code_is() { [ "$code" -eq "$1" ]; }
# in_order NAME ENTRY...: the entries appear in this order.
in_order() {
    local name=$1 at=0 line
    shift
    for entry in "$@"; do
        line=$(entries "$name" | grep -n -x -F "$entry" | sed -n 1p | cut -d: -f1)
        [ -n "$line" ] && [ "$line" -gt "$at" ] || return 1
        at=$line
    done
}
build_line() { entries "$1" | sed -n 2p | grep -E '^INFO: Build [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}$' >/dev/null; }

start_display large 1280x1024x24
large=$display
start_display small 1000x700x24
small=$display

run played "$data" "$large"
check played "exit code 0 (was $code)" code_is 0
check played "Start first" first_is played "INFO: Start"
check played "the build line second" build_line played
check played "Stop last" last_is played "INFO: Stop"
check played "no error line" no_errors played
check played "the teardown in its order" in_order played \
    "INFO: Application.run: Uruchamianie petli glownej" \
    "WARN: Application.run: Opuszczono petle glowna" \
    "INFO: Application.popState: Zdejmowanie stanu \"menu\" ze stosu (aktualnie 1 stanow)" \
    "INFO: Application.run: Zamykanie SDLa..." \
    "INFO: Stop"

run small "$data" "$small"
check small "exit code 88 (was $code)" code_is 88
check small "the size error once" count_is small "ERR: Utworzone okno jest za male, AAAAAAAAAAAaaaaaaaaaa" 1
check small "no main loop" eval "! has small 'INFO: Application.run: Uruchamianie petli glownej'"
check small "Stop last" last_is small "INFO: Stop"

mkdir -p "$work/nobackground"
cp -rs "$data/." "$work/nobackground"
rm -f "$work/nobackground/image/menu_bg.png"
run nomenu "$work/nobackground" "$large"
check nomenu "exit code 88 (was $code)" code_is 88
check nomenu "the menu's error line" has nomenu "ERR: Nie udalo sie uruchomic menu glownego, gra nie moze wystartowac"
check nomenu "no main loop" eval "! has nomenu 'INFO: Application.run: Uruchamianie petli glownej'"
check nomenu "SDL shut down, then Stop" in_order nomenu "INFO: Application.run: Zamykanie SDLa..." "INFO: Stop"
check nomenu "Stop last" last_is nomenu "INFO: Stop"

# Started from the checkout root instead of data/: the renderer finds no
# shader; the last line says where the program looked and where it runs.
root="$(dirname "$data")"
run wrongdir "$root" "$large"
check wrongdir "exit code 68 (was $code)" code_is 68
check wrongdir "the shader's line, then the working directory's" in_order wrongdir \
    "ERR: Render.init: Nie udalo sie wczytac domyslnego shadera (shader/default_image.glsl)" \
    "ERR: Brak pliku \"image/icon.png\" w katalogu roboczym $root; gra uruchamia sie z katalogiem data/ jako roboczym (./run.sh)"
check wrongdir "the working directory's line last" last_is wrongdir \
    "ERR: Brak pliku \"image/icon.png\" w katalogu roboczym $root; gra uruchamia sie z katalogiem data/ jako roboczym (./run.sh)"
check played "no working directory's line" eval "! entries played | grep -F 'katalogu roboczym' >/dev/null"

run novideo "$data" "$large" SDL_VIDEODRIVER=no_such_driver
check novideo "exit code 58 (was $code)" code_is 58
check novideo "no teardown" eval "! has novideo 'INFO: Stop'"

echo "program_entry: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
