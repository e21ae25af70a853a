#!/usr/bin/env bash
# The whole program driven from outside with real X input (xdotool through
# XTEST, so the program's own mouse and keyboard state queries see it), on
# an Xvfb of its own at exactly 1024 x 768 with SDL's dummy audio driver:
#   - the help pages: open, the rules page, back to the contents, back out;
#   - a double-click on "Nowa gra": the new-game window, and no game started
#     by the second press on "Sandbox" under it;
#   - an easy game: a mine built on a field of the base's zone and upgraded;
#     a single-target tower refused for want of resources; the in-game menu
#     with Esc, the building-costs rule switched off in its rules window,
#     back to the game, where the same tower is now built and upgraded for
#     nothing; Esc and a double-click on "Powrót do menu", which pops the
#     game without resuming it and leaves the program running (the second
#     press does not reach "Wyjście" under it);
#   - the tutorial: Next through all its steps; Esc and "Zamknij program".
# At each step it waits for the log lines of that step (or, where the step
# writes none, for the screen to change); at the end it checks the exit
# code 0, the teardown, "Stop" as the last line, and that no error line and
# no sanitizer report appeared. Screenshots of each screen go to SHOTS_DIR.
#   tests/main/end_to_end.sh PROGRAM SCREEN_POINTS DATA_DIR SHOTS_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
program="$(realpath "$1")"
screen_points="$(realpath "$2")"
data="$(realpath "$3")"
shots="$4"

work="$(mktemp -d "${TMPDIR:-/tmp}/tulbenki_e2e_XXXXXX")"
source "$here/tools/program_runner.sh"
source "$here/tools/program_driver.sh"
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
    stop_displays
    rm -rf "$work"
}
trap cleanup EXIT

start_display e2e 1024x768x24
export DISPLAY="$display"
mkdir -p "$shots"
rm -f "$shots"/*.png
load_points "$data" "$screen_points"

# --- The run
started=$SECONDS
xdotool mousemove $park
start_program "$data" "$program"
settled "$whole"
shoot main-menu

begin "help"
press menu.main.8
pushed help 1
shoot help
press help.0.1024
shoot help-rules
press help.0.1
press help.0.1
popped help 2
resumed menu

begin "new game, with a double-click"
before=$(digest "$whole")
double_click menu.main.1
xdotool mousemove $park
changed_from "$before" "$whole"
# The second press came 90 ms after the first; what it did is in the log by
# the time the window has held still this long.
sleep 0.5
absent 'INFO: Application.pushState: Wrzucanie stanu "game" na stos (aktualnie 1 stanow)'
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
click_on ingame.rules.1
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

begin "back to the main menu, with a double-click"
key Escape
pushed menu_ingame 2
settled "$whole"
double_click ingame.main.8
xdotool mousemove $park
popped menu_ingame 3
popped game 2
resumed menu
gone_by=$mark
settled "$whole"
sleep 0.5
alive
absent "WARN: Application.run: Opuszczono petle glowna"
shoot main-menu-again

begin "tutorial"
click_on menu.main.2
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
click_on ingame.main.16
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
if log_entries "$log" | grep "^ERR:" >/dev/null; then
    fail "an error line: $(log_entries "$log" | grep -m 1 "^ERR:")"
fi
if grep -q -E "Sanitizer|runtime error:" "$log"; then
    fail "a sanitizer report"
fi
# "Powrót do menu" resumed the main menu only: the game was resumed once,
# after the rules window, and not on the way out.
resumes=$(log_entries "$log" | sed -n "1,${gone_by}p" | grep -c -F 'Wznawianie poprzedniego stanu, "game"...' || true)
[ "$resumes" -eq 1 ] || fail "the game was resumed $resumes times"
echo "end_to_end: $shot_count screenshots in $shots, $((SECONDS - started)) s"
echo "end_to_end: 1 passed, 0 failed"
