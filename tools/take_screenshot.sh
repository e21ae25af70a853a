#!/usr/bin/env bash
# The README's picture of a game in progress, taken from the real program on
# an Xvfb of its own at 1024 x 768: a game with own rules (enemies on, costs
# off) on the 7 x 7 board, a few towers, mines and tulben fields round the
# base, the view moved to show the whole board, then the game sped up with
# Space until the first wave has come; saved as docs/screenshot.png (8-bit
# RGB, not interlaced).
#   tools/take_screenshot.sh [OUT.png]
# Builds tulbenki and screen_points in build/ first.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$here/docs/screenshot.png}")"
cd "$here"
source tools/deps.sh
install_packages "${TULBENKI_BUILD_PACKAGES[@]}" "${TULBENKI_TEST_PACKAGES[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target tulbenki screen_points >/dev/null

work="$(mktemp -d "${TMPDIR:-/tmp}/tulbenki_shot_XXXXXX")"
source tools/program_runner.sh
source tools/program_driver.sh
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
    stop_displays
    rm -rf "$work"
}
trap cleanup EXIT

start_display shot 1024x768x24
export DISPLAY="$display"
load_points data build/tests/screen_points
xdotool mousemove $park
start_program data build/tulbenki
settled "$whole"

begin "own rules"
press menu.main.1
press menu.new_game.4096
for rule in 2 4 32; do # enemy spawning, loss of health, enemies prefer tulbens
    press "menu.own_rules.box.$rule"
done
click_on menu.own_rules.65536
pushed game 1

begin "building"
# build KEY FIELD: the building of KEY on FIELD; a step later the next one.
build() {
    move "$2"
    key "$1"
    click
    # The click acts on the field under the mouse at the start of the step
    # that takes it: the mouse stays until a step has surely run.
    sleep 0.3
}
# Each tower claims the fields next to it, where the next ones go.
build q field.1.1
build q field.2.1
build w field.2.2
build r field.1.0
build e field.0.1
build r field.1.2
build e field.3.1
build r field.2.0
# The first tower one level up: selected, then A.
move field.1.1
click
key a
match "INFO: Ulepszono wieze, zasoby: [0-9]+\.[0-9]{2} \(-4\.00\)"
if log_entries "$log" | grep -F "WARN: Nie udalo sie wstawic wiezy" >/dev/null; then
    fail "a building was refused"
fi

begin "the first wave"
# A right-button drag to the left brings the whole board into view.
xdotool mousemove 760 420 mousedown 3 mousemove 552 420 mouseup 3 mousemove $park
xdotool keydown space
sleep 12
xdotool keyup space
shots="$work"
shoot game
mkdir -p "$(dirname "$out")"
cp "$work/01-game.png" "$out"

begin "quit"
key Escape
pushed menu_ingame 2
click_on ingame.main.16
line "INFO: Stop"
wait "$pid" || fail "exit code $?"
pid=""
log_entries "$log" | grep "^ERR:" >/dev/null && fail "an error line: $(log_entries "$log" | grep -m 1 "^ERR:")"
echo "Saved $out"
