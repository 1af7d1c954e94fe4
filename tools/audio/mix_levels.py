#!/usr/bin/python3
"""Reports the levels of a captured mix: peak, loudness, clipped samples and how far left and right differ.

Reads raw interleaved stereo float32 (what SDL's disk audio driver writes for the game's mixer), or a
16-bit WAV file. Standard library only.

    /usr/bin/python3 tools/audio/mix_levels.py capture.raw [--rate 48000]
    /usr/bin/python3 tools/audio/mix_levels.py some.wav

Exits 1 when a sample is at or beyond full scale (--allow-clipping turns that off), so a script can
use it as a check.
"""

import argparse
import array
import math
import sys
import wave

FULL_SCALE = 1.0
NEAR_FULL = 10 ** (-0.1 / 20)  # within 0.1 dB of full scale
WINDOW_SECONDS = 0.4           # loudness window: the momentary loudness of broadcast meters
LIMITER_THRESHOLD = 0.8        # the master limiter's (engine/audio/MasterLimiter.h): below it nothing is touched
LIMITER_WINDOW = 0.05          # seconds


def read_raw(path):
    samples = array.array("f")
    with open(path, "rb") as f:
        data = f.read()
    samples.frombytes(data[: len(data) // 8 * 8])
    if sys.byteorder != "little":
        samples.byteswap()
    return samples


def read_wav(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise SystemExit("only 16-bit WAV files")
        channels, rate = w.getnchannels(), w.getframerate()
        pcm = array.array("h")
        pcm.frombytes(w.readframes(w.getnframes()))
    if sys.byteorder != "little":
        pcm.byteswap()
    if channels == 1:
        out = array.array("f", [0.0]) * (2 * len(pcm))
        for i, v in enumerate(pcm):
            out[2 * i] = out[2 * i + 1] = v / 32768.0
    else:
        out = array.array("f", (v / 32768.0 for v in pcm))
    return out, rate


def db(x):
    return 20.0 * math.log10(x) if x > 1e-12 else -240.0


def report(samples, rate):
    frames = len(samples) // 2
    if frames == 0:
        raise SystemExit("no samples")
    left, right = samples[0::2], samples[1::2]
    peak = max(max(left, default=0.0), -min(left, default=0.0), max(right, default=0.0), -min(right, default=0.0))
    at_full = sum(1 for v in samples if abs(v) >= FULL_SCALE)
    near_full = sum(1 for v in samples if abs(v) >= NEAR_FULL)
    # Moments that hit the clamp: runs of frames at full scale, counted once per 50 ms.
    moments, last = 0, -10 ** 9
    gap = int(0.05 * rate)
    for i in range(frames):
        if abs(left[i]) >= FULL_SCALE or abs(right[i]) >= FULL_SCALE:
            if i - last > gap:
                moments += 1
            last = i
    total = sum(v * v for v in samples)
    rms = math.sqrt(total / len(samples))
    window = max(1, int(WINDOW_SECONDS * rate))
    loudest = 0.0
    for start in range(0, frames - window + 1, window // 2):
        s = sum(left[i] * left[i] + right[i] * right[i] for i in range(start, start + window))
        loudest = max(loudest, math.sqrt(s / (2 * window)))
    # The limiter works wherever the mix reaches its threshold: the share of 50 ms windows whose peak
    # does (what it passes is never above the input, so such a window had at least that much).
    lw = max(1, int(LIMITER_WINDOW * rate))
    windows = limited = 0
    for start in range(0, frames - lw + 1, lw):
        windows += 1
        if any(abs(left[i]) >= LIMITER_THRESHOLD or abs(right[i]) >= LIMITER_THRESHOLD for i in range(start, start + lw)):
            limited += 1
    differ = sum(1 for i in range(frames) if left[i] != right[i])
    side = math.sqrt(sum((left[i] - right[i]) ** 2 for i in range(frames)) / frames) / 2
    print(f"length        {frames / rate:.1f} s at {rate} Hz")
    print(f"peak          {db(peak):.2f} dBFS ({peak:.4f})")
    print(f"at full scale {at_full} samples, in {moments} moments")
    print(f"within 0.1 dB {near_full} samples")
    print(f"loudness      {db(rms):.1f} dBFS RMS overall, {db(loudest):.1f} dBFS in the loudest {WINDOW_SECONDS} s")
    print(f"limiter       {100.0 * limited / max(windows, 1):.1f} % of {LIMITER_WINDOW * 1000:.0f} ms windows reach its threshold")
    print(f"left/right    {differ} of {frames} frames differ; side level {db(side):.1f} dBFS RMS")
    return at_full


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file")
    parser.add_argument("--rate", type=int, default=48000, help="frames per second of a raw capture")
    parser.add_argument("--allow-clipping", action="store_true")
    args = parser.parse_args()
    if args.file.endswith(".wav"):
        samples, rate = read_wav(args.file)
    else:
        samples, rate = read_raw(args.file), args.rate
    clipped = report(samples, rate)
    return 1 if clipped and not args.allow_clipping else 0


if __name__ == "__main__":
    sys.exit(main())
