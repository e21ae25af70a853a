#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game with data/ as its
# working directory.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh

install_packages "${TULBENKI_BUILD_PACKAGES[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target tulbenki

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "error: no display: set DISPLAY (X11) or WAYLAND_DISPLAY to start the game." >&2
    exit 1
fi
if [ -z "${SDL_AUDIODRIVER:-}" ] && [ ! -d /dev/snd ] &&
    [ ! -S "${XDG_RUNTIME_DIR:-/nonexistent}/pulse/native" ] &&
    [ ! -S "${XDG_RUNTIME_DIR:-/nonexistent}/pipewire-0" ]; then
    echo "warning: no audio device found: the game runs without sound." >&2
    export SDL_AUDIODRIVER=dummy
fi

cd data
exec ../build/tulbenki
