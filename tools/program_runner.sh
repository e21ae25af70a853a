# Shared by the scripts that run the real program under X servers of their
# own (tests/main/*.sh, tools/take_screenshot.sh, bench/startup.sh). Source
# it after setting $work, a directory of the caller's that the helpers may
# fill; call stop_displays when done (the callers do it in their EXIT trap).

TULBENKI_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TULBENKI_SERVERS=()

# The program's environment: SDL's dummy audio driver and, for the
# sanitizer build, its options (the callers' own values win).
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$TULBENKI_ROOT/tests/lsan.supp:print_suppressions=0}"
# Mesa unloads its driver when the program closes the display, and
# LeakSanitizer cannot then name the module of the driver's own leftovers
# (so no suppression matches them); preloaded, the driver stays.
TULBENKI_GL_DRIVER="$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)"

# start_display NAME SIZE: an Xvfb with one screen of SIZE (e.g. 1024x768x24)
# on a display number it picks itself; sets $display (":N").
start_display() {
    local fd_file="$work/$1.display"
    Xvfb -displayfd 3 -screen 0 "$2" -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
    TULBENKI_SERVERS+=($!)
    for _ in $(seq 1 100); do
        [ -s "$fd_file" ] && break
        sleep 0.1
    done
    [ -s "$fd_file" ] || { echo "error: Xvfb did not start" >&2; exit 1; }
    display=":$(head -n 1 "$fd_file")"
}

# stop_displays: ends the X servers that start_display started.
stop_displays() {
    local pid
    for pid in "${TULBENKI_SERVERS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
}

# log_entries LOG: the log's entries without stamp and place, as in
# "INFO: Start"; the date lines left out.
log_entries() { sed -E 's/^\[[^]]*\]\[[^]]*\] //; s/^([A-Z]+) +:/\1:/' "$1" | grep -v '^\['; }

# wait_for_main_loop PID LOG [SECONDS]: true once the program's main loop
# runs; false when the program has ended first or after SECONDS (50).
wait_for_main_loop() {
    local pid=$1 log=$2 tries=$((${3:-50} * 10))
    for _ in $(seq 1 "$tries"); do
        grep -q "Uruchamianie petli glownej" "$log" 2>/dev/null && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
