#!/usr/bin/env bash
# Makes the small OGG samples the sound tests play (tests/data/sounds/).
# The files are committed; run this only to remake them. Needs sox.
#   tone.ogg  0.1 s of 440 Hz at half of full scale
#   long.ogg  3 s of 440 Hz, quiet, to keep channels busy
set -euo pipefail
cd "$(dirname "$0")/.."
out=tests/data/sounds
mkdir -p "$out"
sox -n -r 44100 -c 1 -C 0 "$out/tone.ogg" synth 0.1 sine 440 vol 0.5
sox -n -r 44100 -c 1 -C -1 "$out/long.ogg" synth 3 sine 440 vol 0.1
ls -l "$out"
