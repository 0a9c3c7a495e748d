#!/bin/sh
# Plays recording_road.vscript on SDL's disk driver and counts the bursts of the input tone in what was played:
# one for the front and one for the back, so both sides still play after the front was recorded again.
# Arguments: the program, the script, the tone file (mono 32-bit floats at 16 kHz).
set -u
rm -rf recording_road_data recording_road.out
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILEIN="$3" SDL_DISKAUDIOFILE=recording_road.out SDL_DISKAUDIODELAY=1 \
    "$1" --script "$2" --data recording_road_data >recording_road.log 2>&1
status=$?
cat recording_road.log
test "$status" -eq 0 || exit 1
# The output is 16-bit mono; loud samples less than 4000 samples apart belong to one burst.
bursts=$(od -An -v -td2 -w2 recording_road.out | awk '
    { v = $1 < 0 ? -$1 : $1; if (v > 3000) { if (n == 0 || i - last > 4000) n++; last = i }; i++ }
    END { print n + 0 }')
echo "tone bursts played: $bursts"
test "$bursts" -eq 2
