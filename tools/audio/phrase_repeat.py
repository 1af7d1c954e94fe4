#!/usr/bin/python3
"""How long a looping music file plays before any phrase of it comes round again.

Reads a 16-bit mono or stereo WAV file that loops (the game's music). The sound is cut into 50 ms
frames every 25 ms, each described by its level in eight octave-wide bands (edges at 100 Hz to
6.4 kHz); a phrase is PHRASE_SECONDS of frames. A phrase repeats at lag L when some phrase of the loop and the one L
later (round the loop) match within TOLERANCE_DB on average: the same bars played again. The answer
is the smallest such lag, and at most the loop's length (the whole loop coming round). Standard
library only.

    /usr/bin/python3 tools/sounds/synth.py --quiet --out /tmp/made   # the WAVs the committed Ogg files are made from
    /usr/bin/python3 tools/audio/phrase_repeat.py /tmp/made/music/music_game1.wav [...]

Prints one line per file: its length and the time before a phrase repeats. With --at-least S it exits
1 when a file repeats sooner than S seconds, so a test can use it as a check.
"""

import argparse
import math
import sys

from mix_levels import read_wav  # beside this script: one WAV reader for both tools

FRAME_SECONDS = 0.05
HOP_SECONDS = 0.025
BAND_EDGES = (100.0, 200.0, 400.0, 800.0, 1600.0, 3200.0, 6400.0)
PHRASE_SECONDS = 4.0  # two bars at 120 beats a minute
STEP_SECONDS = 0.5    # phrases are taken every half second
MIN_LAG_SECONDS = 1.0
TOLERANCE_DB = 0.6  # average over the phrase's frames and bands
FLOOR_DB = -70.0


def read_mono(path):
    samples, rate = read_wav(path)  # stereo, a mono file in both channels
    return [(samples[i] + samples[i + 1]) * 0.5 for i in range(0, len(samples) - 1, 2)], rate


def one_pole(x, cutoff, rate):
    """Low-passed copy, run round the loop twice so it starts in the state it ends in."""
    a = 1.0 - math.exp(-2.0 * math.pi * cutoff / rate)
    y = 0.0
    for v in x:
        y += a * (v - y)
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y += a * (v - y)
        out[i] = y
    return out


def features(x, rate):
    """Per frame: the level of each band, in dB."""
    lows = [one_pole(one_pole(x, edge, rate), edge, rate) for edge in BAND_EDGES]
    bands = [lows[0]] + [[h - l for h, l in zip(lows[i + 1], lows[i])] for i in range(len(lows) - 1)]
    bands.append([v - l for v, l in zip(x, lows[-1])])
    squares = [[v * v for v in band] for band in bands]
    n, hop = int(FRAME_SECONDS * rate), int(HOP_SECONDS * rate)
    frames = []
    for start in range(0, len(x) - n + 1, hop):
        levels = []
        for sq in squares:
            e = sum(sq[start:start + n]) / n
            levels.append(max(FLOOR_DB, 10.0 * math.log10(e)) if e > 0 else FLOOR_DB)
        frames.append(levels)
    return frames


def first_repeat(frames):
    """The smallest lag, in frames, at which some phrase of the loop matches the one that far on."""
    total = len(frames)
    phrase = int(PHRASE_SECONDS / HOP_SECONDS)
    step = int(STEP_SECONDS / HOP_SECONDS)
    bands = len(frames[0])
    limit = TOLERANCE_DB * phrase * bands
    twice = frames * 3  # round the loop, however far a phrase reaches
    for lag in range(int(MIN_LAG_SECONDS / HOP_SECONDS), total):
        for start in range(0, total, step):
            diff = 0.0
            for k in range(phrase):
                a, b = twice[start + k], twice[start + lag + k]
                for j in range(bands):
                    diff += abs(a[j] - b[j])
                if diff > limit:
                    break
            else:
                return lag
    return total


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("files", nargs="+")
    parser.add_argument("--at-least", type=float, default=0.0, help="seconds; exit 1 for a file repeating sooner")
    args = parser.parse_args()
    status = 0
    for path in args.files:
        x, rate = read_mono(path)
        frames = features(x, rate)
        before = first_repeat(frames) * HOP_SECONDS
        print(f"{path}: {len(x) / rate:.1f} s long, {before:.1f} s before a phrase repeats")
        if before < args.at_least:
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
