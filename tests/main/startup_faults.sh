#!/usr/bin/env bash
# Start-up fault test of the real program (test.sh runs it on the sanitizer
# build): in copies of data/, the program is run once as shipped and then
# once for every file it reads before its first frame, with that file
# deleted, cut to half and replaced by random bytes of its size; the icon is
# also replaced by one of 2048 x 2048 pixels, which the window system
# refuses unless it is scaled down. A run that reaches the main loop is
# ended with SIGTERM, which SDL turns into a window close. Every run must
# end with the exit code the program entry gives (0 for a bad picture or
# font, which is left out, and for a bad batch shader, without which every
# draw goes to GL on its own; 68 for a bad default shader, which stops the
# renderer; 88 for a bad menu background, without which no game starts),
# log an error or warning line naming the file, and leave no sanitizer
# report. data/ itself is never changed.
#   tests/main/startup_faults.sh PROGRAM [DATA_DIR]
# The runs share one Xvfb of their own and SDL's dummy audio driver, and run
# a few at a time; each is killed after 60 s.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
program="$(realpath "$1")"
data="$(realpath "${2:-$here/data}")"

# file, the exit code when it is bad
startup_files=(
    "image/icon.png 0"
    "image/loading.png 0"
    "shader/default_image.glsl 68"
    "shader/uniforms.glsl 68"
    "shader/default_primitive.glsl 68"
    "shader/batch.glsl 0"
    "image/menu_bg.png 88"
    "font/dejavu.xml 0"
    "font/dejavu.png 0"
)

work="$(mktemp -d "${TMPDIR:-/tmp}/tulbenki_startup_XXXXXX")"
source "$here/tools/program_runner.sh"
cleanup() {
    stop_displays
    rm -rf "$work"
}
trap cleanup EXIT

start_display faults 1280x1024x24
export DISPLAY="$display"

# random_bytes SIZE SEED: the same bytes for the same seed.
random_bytes() {
    /usr/bin/python3 -c 'import random, sys
r = random.Random(sys.argv[2])
sys.stdout.buffer.write(bytes(r.getrandbits(8) for _ in range(int(sys.argv[1]))))' "$1" "$2"
}

# An RGBA PNG of 2048 x 2048 pixels.
large_icon() {
    /usr/bin/python3 -c 'import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
row = b"\0" + b"\x20\x80\x40\xff" * 2048
sys.stdout.buffer.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2048, 2048, 8, 6, 0, 0, 0))
    + chunk(b"IDAT", zlib.compress(row * 2048, 9)) + chunk(b"IEND", b""))'
}

# quit_when_running PID LOG: once the program's main loop has started (or
# after 50 s), asks it to quit as a window close would; a program that has
# ended by itself is left alone. PID is timeout's, which passes the signal
# on to the program.
quit_when_running() {
    wait_for_main_loop "$1" "$2" || kill -0 "$1" 2>/dev/null || return 0
    kill -TERM "$1" 2>/dev/null || true
}

# run_case NAME FILE FAULT EXPECTED: one run; writes NAME.result.
run_case() {
    local name=$1 file=$2 fault=$3 expected=$4
    local dir="$work/$name"
    # A copy of data/ whose files are links to the shipped ones; the damaged
    # file is a file of its own.
    cp -rs "$data" "$dir"
    if [ "$file" != "-" ]; then
        local size
        size=$(stat -L -c %s "$data/$file")
        rm -f "$dir/$file"
        case "$fault" in
        deleted) ;;
        half) head -c $((size / 2)) "$data/$file" >"$dir/$file" ;;
        random) random_bytes "$size" "$name" >"$dir/$file" ;;
        large) large_icon >"$dir/$file" ;;
        esac
    fi
    local code=0
    (cd "$dir" && LD_PRELOAD="$TULBENKI_GL_DRIVER" exec timeout -s KILL 60 "$program") >"$work/$name.log" 2>&1 &
    local pid=$!
    quit_when_running "$pid" "$work/$name.log"
    wait "$pid" || code=$?
    local problems=()
    [ "$code" -eq "$expected" ] || problems+=("exit code $code, expected $expected")
    if grep -q -E "Sanitizer|runtime error:" "$work/$name.log"; then
        problems+=("a sanitizer report")
    fi
    if [ "$file" = "-" ]; then
        grep -q -E "\] ERR *:" "$work/$name.log" && problems+=("an error line")
    elif ! grep -E "\] (ERR|WARN) *:" "$work/$name.log" | grep -F "$file" >/dev/null; then
        problems+=("no error or warning line naming $file")
    fi
    if [ ${#problems[@]} -eq 0 ]; then
        echo "ok" >"$work/$name.result"
    else
        printf '%s; ' "${problems[@]}" >"$work/$name.result"
        cp "$work/$name.log" "$work/$name.failed.log"
    fi
}

cases=("clean - - 0")
for entry in "${startup_files[@]}"; do
    read -r file expected <<<"$entry"
    for fault in deleted half random; do
        cases+=("$(echo "$file" | tr '/.' '__')_$fault $file $fault $expected")
    done
done
cases+=("image_icon_png_large image/icon.png large 0")

jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4
pids=()
for entry in "${cases[@]}"; do
    read -r name file fault expected <<<"$entry"
    run_case "$name" "$file" "$fault" "$expected" &
    pids+=($!)
    # Xvfb is a child too, so wait for the runs by their ids.
    while [ "$(jobs -rp | grep -c -v -x -F "${TULBENKI_SERVERS[*]}")" -ge "$jobs" ]; do
        sleep 0.2
    done
done
for pid in "${pids[@]}"; do
    wait "$pid" || true
done

passed=0
failed=0
for entry in "${cases[@]}"; do
    read -r name file fault expected <<<"$entry"
    result=$(cat "$work/$name.result" 2>/dev/null || echo "no result")
    if [ "$result" = "ok" ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $file $fault: $result"
        [ -f "$work/$name.failed.log" ] && tail -n 30 "$work/$name.failed.log" | cut -c1-300
    fi
done
echo "startup_faults: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
