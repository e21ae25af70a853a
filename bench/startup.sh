#!/usr/bin/env bash
# Two figures of the real program on an Xvfb of its own at 1024 x 768, each
# the median of several runs (not run in CI):
#   - the time from the process's start to the first presented frame of the
#     main menu, the program entry's 0.5 s settle pause included: the shell
#     notes the time and execs the program, whose first buffer swap after
#     the pause is noted by the preloaded bench/startup_probe.cpp;
#   - the peak resident memory (VmHWM) of a game on a 20 x 20 board: the
#     "Sandbox" preset, run for a while with Space held, so that waves come
#     and the burrows spread.
#   bench/startup.sh [STARTS [GAMES]]     (default 7 starts, 3 games)
# Builds tulbenki, screen_points and the probe in build/ first.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
starts=${1:-7}
games=${2:-3}
cd "$here"
source tools/deps.sh
install_packages "${TULBENKI_BUILD_PACKAGES[@]}" "${TULBENKI_TEST_PACKAGES[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target tulbenki screen_points startup_probe >/dev/null
program="$here/build/tulbenki"
probe="$here/build/bench/libstartup_probe.so"

work="$(mktemp -d "${TMPDIR:-/tmp}/tulbenki_bench_XXXXXX")"
source tools/program_runner.sh
source tools/program_driver.sh
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
    stop_displays
    rm -rf "$work"
}
trap cleanup EXIT
start_display bench 1024x768x24
export DISPLAY="$display"

# median: the middle of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# --- Start to the first menu frame
for run in $(seq 1 "$starts"); do
    rm -f "$work/frame"
    (cd data && echo "$EPOCHREALTIME" >"$work/start" &&
        TULBENKI_FIRST_FRAME="$work/frame" LD_PRELOAD="$probe" exec "$program") >"$work/start.log" 2>&1 &
    pid=$!
    for _ in $(seq 1 300); do
        [ -s "$work/frame" ] && break
        kill -0 "$pid" 2>/dev/null || fail "the program ended before its first frame"
        sleep 0.05
    done
    [ -s "$work/frame" ] || fail "no first frame within 15 s"
    kill -TERM "$pid"
    wait "$pid" || true
    pid=""
    echo "$(cat "$work/frame") $(cat "$work/start")" | awk '{ printf "%.3f\n", $1 - $2 }' >>"$work/starts"
done
echo "start to the first menu frame: median $(median <"$work/starts") s of $starts runs ($(sort -g "$work/starts" | tr '\n' ' ')s)"

# --- Peak memory of a 20 x 20 game
load_points data build/tests/screen_points 20 20
for run in $(seq 1 "$games"); do
    mark=0
    xdotool mousemove $park
    start_program data "$program"
    settled "$whole"
    press menu.main.1
    xdotool mousemove $(where menu.new_game.256) click 1 mousemove $park
    pushed game 1
    xdotool keydown space
    sleep 30
    xdotool keyup space
    game=$(pgrep -P "$pid" -x tulbenki)
    awk '/^VmHWM:/ { printf "%.1f\n", $2 / 1024 }' "/proc/$game/status" >>"$work/memory"
    # What the resident memory is made of at that moment: the process's own
    # (anonymous) memory, and the mapped code of Mesa's software renderer.
    awk '/^RssAnon:/ { printf "%.1f\n", $2 / 1024 }' "/proc/$game/status" >>"$work/anonymous"
    awk '/^[0-9a-f]+-/ { gl = ($6 ~ /libLLVM|_dri\.so/) } /^Rss:/ && gl { kb += $2 } END { printf "%.1f\n", kb / 1024 }' \
        "/proc/$game/smaps" >>"$work/driver"
    key Escape
    pushed menu_ingame 2
    xdotool mousemove $(where ingame.main.16) click 1
    line "INFO: Stop"
    wait "$pid" || fail "exit code $?"
    pid=""
done
echo "peak resident memory of a 20x20 game: median $(median <"$work/memory") MB of $games runs ($(sort -g "$work/memory" | tr '\n' ' ')MB);" \
    "at its end $(median <"$work/anonymous") MB anonymous, $(median <"$work/driver") MB of the GL driver's mapped code"
