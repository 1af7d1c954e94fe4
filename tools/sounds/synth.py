#!/usr/bin/python3
"""Synthesises every sound effect of the game into WAV files (16-bit PCM, mono, 44100 Hz), and
through music.py the music loops (mono, 22050 Hz).

Standard library only, and deterministic: every sound draws its noise from its own generator seeded
by its name, so a run writes byte-identical files and changing one sound leaves the others alone.

    /usr/bin/python3 tools/sounds/synth.py            # writes assets/Sounds/...
    /usr/bin/python3 tools/sounds/synth.py --out DIR  # writes DIR/... instead
"""

import argparse
import array
import math
import os
import sys
import wave
import zlib

RATE = 44100
TAU = 2.0 * math.pi
PEAK_CEILING = 10 ** (-1.0 / 20)  # -1 dBFS: nothing reaches full scale
LOUDNESS_WINDOW = 0.05             # seconds; loudness is the loudest window's RMS

# Loudest-window RMS of each family, in dBFS. Effects heard constantly (saucer tunes, the engine)
# sit lower than one-shots so they never bury the play. The whole set sits low enough that busy play
# (several booms at once over shots and a tune) rarely reaches the master limiter's threshold, and
# near the loudness of the menus' music (tools/audio/capture_play.sh measures both).
LEVEL_DB = {
    "shot": -18.0,
    "boom": -16.0,
    "death": -15.5,
    "phase": -18.0,
    "stinger": -19.0,
    "ui": -18.0,
    "engine": -21.0,
    "tune": -24.0,
    "music": -20.0,  # under everything: the loops play all the time
    "music_alone": -12.5,  # the story's and the menus' music, heard without effects over it
}


# --- sources ---------------------------------------------------------------------------------

class Noise:
    """xorshift32 white noise in [-1, 1]: the same numbers on every platform and Python version."""

    def __init__(self, seed):
        self.state = (seed & 0xFFFFFFFF) or 1

    def white(self, n):
        s = self.state
        out = [0.0] * n
        for i in range(n):
            s ^= (s << 13) & 0xFFFFFFFF
            s ^= s >> 17
            s ^= (s << 5) & 0xFFFFFFFF
            out[i] = s * (2.0 / 4294967295.0) - 1.0
        self.state = s
        return out


def frames(seconds):
    return int(round(seconds * RATE))


def constant(value, n):
    return [float(value)] * n


def glide(f0, f1, n, speed=1.0):
    """Exponential approach from f0 to f1; speed > 1 gets there sooner (a laser's fast drop)."""
    if n <= 1:
        return [float(f0)] * n
    k = speed * 5.0 / (n - 1)
    return [f1 + (f0 - f1) * math.exp(-k * i) for i in range(n)]


def ramp(f0, f1, n):
    """Geometric sweep from f0 to f1 (even in pitch)."""
    if n <= 1:
        return [float(f0)] * n
    r = math.log(f1 / f0) / (n - 1)
    return [f0 * math.exp(r * i) for i in range(n)]


def oscillator(freqs, partials, phase=0.0):
    """Additive oscillator: partials are (harmonic, amplitude); harmonics above Nyquist are left out."""
    nyquist = RATE * 0.5
    out = [0.0] * len(freqs)
    ph = phase
    sin = math.sin
    inv = 1.0 / RATE
    for i, f in enumerate(freqs):
        a = TAU * ph
        v = 0.0
        for k, amp in partials:
            if k * f < nyquist:
                v += amp * sin(k * a)
        out[i] = v
        ph += f * inv
        ph -= math.floor(ph)
    return out


def saw(freqs):
    """Band-limited sawtooth (polyBLEP): every harmonic, cheaply, without aliasing."""
    out = [0.0] * len(freqs)
    ph = 0.0
    inv = 1.0 / RATE
    for i, f in enumerate(freqs):
        dt = f * inv
        v = 2.0 * ph - 1.0
        if ph < dt:
            t = ph / dt
            v -= t + t - t * t - 1.0
        elif ph > 1.0 - dt:
            t = (ph - 1.0) / dt
            v -= t * t + t + t + 1.0
        out[i] = v
        ph += dt
        ph -= math.floor(ph)
    return out


def whole_cycles(freqs):
    """Scales a frequency track so its oscillator ends on a whole cycle: a loop without a seam."""
    cycles = sum(freqs) / RATE
    wanted = max(1, round(cycles))
    scale = wanted / cycles
    return [f * scale for f in freqs]


def periodic_lfo(n, cycles, phase=0.0):
    """A sine with a whole number of cycles over n samples (so it too loops cleanly)."""
    w = TAU * cycles / n
    return [math.sin(w * i + phase) for i in range(n)]


# --- envelopes -------------------------------------------------------------------------------

def decay(n, tau, attack=0.001):
    a = min(n, max(1, frames(attack)))
    k = -1.0 / (tau * RATE)
    exp = math.exp
    out = [exp(k * i) for i in range(n)]
    for i in range(a):
        out[i] *= (i + 1) / a
    return out


def swell(n, rise, fall):
    """Rises with a smooth curve for `rise` seconds, then falls to zero over `fall` seconds."""
    r = max(1, frames(rise))
    f = max(1, frames(fall))
    out = [0.0] * n
    for i in range(n):
        if i < r:
            x = i / r
            out[i] = x * x * (3 - 2 * x)
        else:
            x = min(1.0, (i - r) / f)
            out[i] = (1.0 - x) ** 2
    return out


def fade_edges(x, fade_in=0.0005, fade_out=0.01):
    """Short fades so a one-shot starts and ends at zero (no click of its own at either end)."""
    n = len(x)
    a = min(n, frames(fade_in))
    b = min(n, frames(fade_out))
    for i in range(a):
        x[i] *= i / a
    for i in range(b):
        x[n - 1 - i] *= i / b
    return x


# --- processing ------------------------------------------------------------------------------

def mul(x, y):
    return [a * b for a, b in zip(x, y)]


def normalised(x):
    """Brought to a peak of 1, so layers mix by the gains written beside them."""
    peak = max(abs(v) for v in x) or 1.0
    return [v / peak for v in x]


def scale(x, g):
    return [a * g for a in x]


def mix(*layers):
    """Sums (gain, samples) layers, padding the shorter ones with silence."""
    n = max(len(s) for _, s in layers)
    out = [0.0] * n
    for g, s in layers:
        for i, v in enumerate(s):
            out[i] += g * v
    return out


def delayed(x, seconds):
    return [0.0] * frames(seconds) + x


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def drive(x, amount):
    """tanh saturation of the signal brought to full scale first, so `amount` means the same for
    every mix: 1 is barely warm, 3 is thick and crunchy."""
    peak = max(abs(v) for v in x) or 1.0
    k = amount / peak
    norm = 1.0 / math.tanh(amount)
    t = math.tanh
    return [t(k * v) * norm for v in x]


def crush(x, bits, hold):
    """Sample-and-hold plus coarse quantisation: the digital grit of the death explosion."""
    steps = float(2 ** (bits - 1))
    out = [0.0] * len(x)
    held = 0.0
    for i, v in enumerate(x):
        if i % hold == 0:
            held = round(v * steps) / steps
        out[i] = held
    return out


def svf(x, cutoff, q=0.707, mode="low"):
    """State-variable filter, run twice per sample so it stays stable up to high cutoffs.

    cutoff is a number or one value per sample (sweeps); mode is low, band or high."""
    n = len(x)
    k = math.pi / (2 * RATE)
    sin = math.sin
    if isinstance(cutoff, list):
        coefficients = [2.0 * sin(k * (c if c < 16000.0 else 16000.0)) for c in cutoff]
    else:
        coefficients = [2.0 * sin(k * min(cutoff, 16000.0))] * n
    damp = 1.0 / q
    out = [0.0] * n
    low = band = 0.0
    want_low = mode == "low"
    want_band = mode == "band"
    for i in range(n):
        f = coefficients[i]
        v = x[i]
        low += f * band
        high = v - low - damp * band
        band += f * high
        low += f * band
        high = v - low - damp * band
        band += f * high
        out[i] = low if want_low else (band if want_band else high)
    return out


def one_pole_low(x, cutoff):
    a = 1.0 - math.exp(-TAU * cutoff / RATE)
    y = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y += a * (v - y)
        out[i] = y
    return out


def circular(process, x):
    """Runs a filter over the loop twice and keeps the second pass, so the filter's state at the end
    of the loop is the state it started with: the output wraps without a seam."""
    n = len(x)
    return process(x + x)[n:]


def echo(x, seconds, feedback, wet, tail=0.0):
    d = frames(seconds)
    n = len(x) + frames(tail)
    buf = x + [0.0] * (n - len(x))
    out = buf[:]
    for i in range(d, n):
        out[i] += feedback * out[i - d]
    return [a + wet * (b - a) for a, b in zip(buf, out)]


def note(freq, seconds, partials, tau, attack=0.002):
    n = frames(seconds)
    return fade_edges(mul(oscillator(constant(freq, n), partials), decay(n, tau, attack)), 0.0, NOTE_RELEASE)


def semitones(base, steps):
    return base * 2 ** (steps / 12.0)


NOTE_RELEASE = 0.012  # seconds; every note ends with a short fade rather than a cut

PULSE = ((1, 1.0), (2, 0.45), (3, 0.32), (4, 0.2), (5, 0.16), (6, 0.1), (7, 0.08))
SQUARE = ((1, 1.0), (3, 1 / 3), (5, 1 / 5), (7, 1 / 7), (9, 1 / 9))
SOFT_SQUARE = ((1, 1.0), (3, 0.22), (5, 0.08))
SAW = tuple((k, 1.0 / k) for k in range(1, 11))
BELL = ((1, 1.0), (2, 0.3), (3, 0.12), (4, 0.05))


# --- the sounds ------------------------------------------------------------------------------

def shot(f0, f1, seconds, rng):
    """A crisp laser: a fast falling pulse tone, a click on top and a little sub for body."""
    n = frames(seconds)
    freqs = glide(f0, f1, n, speed=1.6)
    body = mul(oscillator(freqs, PULSE), decay(n, seconds / 3.2))
    sub = mul(oscillator([f * 0.5 for f in freqs], ((1, 1.0),)), decay(n, seconds / 4.0))
    tick_n = frames(0.004)
    click = mul(svf(rng.white(tick_n), 5000.0, 0.8, "high"), decay(tick_n, 0.0012, 0.0001))
    pop = mul(oscillator(constant(3200.0, tick_n), ((1, 1.0),)), decay(tick_n, 0.0015, 0.0001))
    return fade_edges(drive(mix((0.7, body), (0.35, sub), (0.6, click), (0.4, pop)), 1.6), 0.0001, 0.006)


def saucer_bomb(rng):
    """The saucer dropping a bomb: a lower, wobbling zap that falls away."""
    seconds = 0.42
    n = frames(seconds)
    wobble = periodic_lfo(n, 12)
    freqs = [f * (1.0 + 0.06 * w) for f, w in zip(glide(1150.0, 130.0, n, speed=1.2), wobble)]
    tone = oscillator(freqs, SQUARE)
    cutoff = glide(6000.0, 700.0, n, speed=1.0)
    body = mul(svf(tone, cutoff, 1.4), decay(n, 0.16, 0.002))
    ring = [0.65 + 0.35 * math.sin(TAU * 70.0 * i / RATE) for i in range(n)]
    tick_n = frames(0.005)
    click = mul(svf(rng.white(tick_n), 4000.0, 0.7, "high"), decay(tick_n, 0.0015, 0.0001))
    return fade_edges(drive(mix((0.8, mul(body, ring)), (0.5, click)), 1.8), 0.0001, 0.01)


def boom(seconds, thump_from, thump_to, thump_tau, burst_tau, tail_tau, crackle, rng):
    """A layered explosion: bright noise burst that darkens, low sine thump, filtered rumble tail."""
    n = frames(seconds)
    burst = normalised(svf(rng.white(n), glide(8000.0, 450.0, n, speed=2.0), 0.8))
    burst = mul(burst, decay(n, burst_tau, 0.0008))
    thump = mul(oscillator(glide(thump_from, thump_to, n, speed=3.0), ((1, 1.0), (2, 0.15))),
                decay(n, thump_tau, 0.002))
    rumble = normalised(svf(svf(rng.white(n), 320.0, 0.9), 45.0, 0.7, "high"))
    rumble = mul(rumble, mul(decay(n, tail_tau, 0.04), [1.0 - i / n for i in range(n)]))
    layers = [(1.0, burst), (0.6, thump), (1.0, rumble)]
    if crackle:
        sparks = [v if v > 0.985 else 0.0 for v in rng.white(n)]
        sparks = normalised(svf(sparks, 2500.0, 1.0, "band"))
        layers.append((crackle, mul(sparks, decay(n, tail_tau * 0.8, 0.05))))
    return fade_edges(drive(mix(*layers), 1.5), 0.0002, 0.04)


def death_boom(rng):
    """The ship blowing up: a big explosion, half of it crushed to a few bits, over a falling
    digital scream and a stutter of the first crack."""
    big = boom(2.2, 95.0, 30.0, 0.3, 0.22, 0.75, 0.5, rng)
    crushed = crush(big, 5, 7)
    n = frames(0.9)
    scream = mul(oscillator(glide(1400.0, 55.0, n, speed=1.4), SQUARE), decay(n, 0.3, 0.003))
    scream = crush(scream, 4, 5)
    crack = big[:frames(0.06)]
    stutter = mix((0.7, crack), (0.5, delayed(crack, 0.075)), (0.35, delayed(crack, 0.15)))
    layers = mix((0.8, big), (0.45, crushed), (0.4, scream), (0.5, stutter))
    return fade_edges(drive(layers, 1.4), 0.0002, 0.05)


def phase_out(rng):
    """Phasing out: an airy whoosh rising fast with a shimmering tone, gone at the top."""
    seconds = 0.75
    n = frames(seconds)
    sweep = ramp(260.0, 6500.0, n)
    air = mul(svf(rng.white(n), sweep, 3.0, "band"), swell(n, 0.5, 0.25))
    tone_freqs = ramp(220.0, 1800.0, n)
    shimmer = [0.75 + 0.25 * math.sin(TAU * 18.0 * i / RATE) for i in range(n)]
    tone = mix((1.0, oscillator(tone_freqs, SOFT_SQUARE)),
               (0.7, oscillator([f * 1.006 for f in tone_freqs], SOFT_SQUARE)))
    tone = mul(mul(tone, shimmer), swell(n, 0.45, 0.3))
    return fade_edges(drive(mix((1.6, air), (0.35, tone)), 1.3), 0.002, 0.02)


def phase_in(rng):
    """Jumping in: a whoosh falling from high to low while a chord glides up into place, landing
    with a soft thump."""
    seconds = 1.3
    n = frames(seconds)
    air = mul(svf(rng.white(n), ramp(7000.0, 240.0, n), 2.5, "band"), swell(n, 0.55, 0.7))
    rise = glide(-12.0, 0.0, n, speed=1.3)
    shimmer = [0.8 + 0.2 * math.sin(TAU * 12.0 * i / RATE) for i in range(n)]
    chord = mix(*[(1.0, oscillator([semitones(base, r) for r in rise], BELL)) for base in (392.0, 587.3, 784.0)])
    chord = mul(mul(chord, shimmer), swell(n, 0.7, 0.6))
    thump_n = frames(0.3)
    thump = delayed(mul(oscillator(glide(140.0, 55.0, thump_n, speed=2.0), ((1, 1.0),)), decay(thump_n, 0.07)), 0.68)
    return fade_edges(drive(mix((1.7, air), (0.22, chord), (0.9, thump)), 1.3), 0.002, 0.03)


def arpeggio(freqs, step, last, partials, tau):
    """Notes each `step` seconds apart that keep ringing under the next; the last one rings `last`."""
    layers = []
    for i, f in enumerate(freqs):
        length = last if i == len(freqs) - 1 else step * 3
        layers.append((1.0, delayed(note(f, length, partials, tau if i < len(freqs) - 1 else last / 3), step * i)))
    return mix(*layers)


def pickup(rng):
    """A powerup collected: a quick bright major arpeggio with a short echo."""
    bright = arpeggio([1046.5, 1318.5, 1568.0, 2093.0], 0.05, 0.28, SOFT_SQUARE, 0.05)
    sparkle_n = frames(0.25)
    sparkle = delayed(mul(svf(rng.white(sparkle_n), 9000.0, 2.0, "band"), decay(sparkle_n, 0.06)), 0.15)
    return fade_edges(echo(mix((1.0, bright), (0.15, sparkle)), 0.085, 0.3, 0.35, 0.2), 0.001, 0.03)


def fanfare(rng):
    """An extra ship: a brassy pickup triplet into a held major chord with vibrato."""
    del rng
    hit = 0.085
    lead_in = [delayed(brass(f, hit * 1.6, hit * 1.2), hit * i) for i, f in enumerate((392.0, 523.3, 659.3))]
    hold_at = hit * 3
    chord = [delayed(brass(f, 1.05, 0.35, vibrato=True), hold_at) for f in (523.3, 784.0, 1046.5, 1318.5)]
    layers = [(0.9, s) for s in lead_in] + [(0.5, s) for s in chord]
    return fade_edges(echo(mix(*layers), 0.11, 0.25, 0.25, 0.25), 0.001, 0.05)


def brass(freq, seconds, tau, vibrato=False):
    n = frames(seconds)
    if vibrato:
        depth = [min(1.0, i / frames(0.25)) for i in range(n)]
        freqs = [freq * (1.0 + 0.006 * d * math.sin(TAU * 5.5 * i / RATE)) for i, d in enumerate(depth)]
    else:
        freqs = constant(freq, n)
    env = decay(n, tau, 0.006)
    opening = [min(7000.0, freq * (1.2 + 3.5 * e)) for e in env]  # the filter opens with each attack, like a horn
    return fade_edges(mul(svf(oscillator(freqs, SAW), opening, 0.9), env), 0.0, NOTE_RELEASE * 2)


def chirp(rng):
    """Accepting a menu choice: a short upward chirp."""
    del rng
    n = frames(0.075)
    return fade_edges(mul(oscillator(ramp(900.0, 2300.0, n), ((1, 1.0), (2, 0.18))), decay(n, 0.03, 0.001)),
                      0.0002, 0.006)


def cursor_move(rng):
    """The cursor steps: a tiny tick."""
    n = frames(0.035)
    tick = mul(oscillator(constant(1760.0, n), ((1, 1.0), (3, 0.1))), decay(n, 0.008, 0.0005))
    click_n = frames(0.002)
    click = mul(svf(rng.white(click_n), 6000.0, 0.7, "high"), decay(click_n, 0.0006, 0.0001))
    return fade_edges(mix((1.0, tick), (0.4, click)), 0.0001, 0.004)


def cursor_end(rng):
    """The cursor can go no further: a dull double bonk."""
    del rng
    a = note(330.0, 0.06, SOFT_SQUARE, 0.02, 0.001)
    b = note(220.0, 0.09, SOFT_SQUARE, 0.03, 0.001)
    return fade_edges(svf(concat(a, b), 1800.0, 0.7), 0.0002, 0.01)


def accept(rng):
    """A menu choice taken: two quick rising blips."""
    del rng
    a = note(987.8, 0.06, SOFT_SQUARE, 0.025, 0.001)
    b = note(1480.0, 0.1, SOFT_SQUARE, 0.035, 0.001)
    return fade_edges(concat(a, b), 0.0002, 0.01)


def warble(seconds, base, depth_semitones, rate_cycles, tremolo_cycles, voice, cutoff_lo, cutoff_hi):
    """A saucer tune: a siren-like warble whose pitch, tremolo and wah all repeat a whole number of
    times per loop, with the oscillator ending on a whole cycle, so the loop has no seam."""
    n = frames(seconds)
    lfo = periodic_lfo(n, rate_cycles, -math.pi / 2)
    freqs = whole_cycles([semitones(base, depth_semitones * v) for v in lfo])
    tone = mix((1.0, voice(freqs)), (0.5, oscillator([f * 0.5 for f in freqs], ((1, 1.0),))))
    wah = [cutoff_lo + (cutoff_hi - cutoff_lo) * (0.5 + 0.5 * v) for v in lfo]
    tremolo = [0.75 + 0.25 * v for v in periodic_lfo(n, tremolo_cycles)]
    return mul(circular(lambda x: svf(x, wah + wah, 1.6), tone), tremolo)


def large_saucer_tune(rng):
    del rng
    return warble(2.0, 180.0, 2.5, 4, 16, saw, 700.0, 3200.0)


def small_saucer_tune(rng):
    del rng
    return warble(1.0, 760.0, 3.0, 7, 14, lambda f: oscillator(f, SOFT_SQUARE), 1500.0, 5000.0)


def engine_rumble(rng):
    """The ship's engine, looped: brown rumble, a low throbbing hum and a little jet hiss, all
    periodic over the loop."""
    seconds = 2.0
    n = frames(seconds)
    rumble = circular(lambda x: svf(one_pole_low(x, 300.0), 120.0, 0.8), rng.white(n))
    hiss = circular(lambda x: svf(x, 650.0, 1.2, "band"), rng.white(n))
    hum_freqs = whole_cycles(constant(46.0, n))
    hum = oscillator(hum_freqs, ((1, 1.0), (2, 0.5), (3, 0.33), (4, 0.25), (5, 0.12)))
    throb = [0.8 + 0.2 * v for v in periodic_lfo(n, 13)]
    body = mix((4.0, rumble), (0.35, mul(hum, throb)), (0.5, hiss))
    return circular(lambda x: svf(x, 1400.0, 0.7), body)


def named(builder, *args):
    return lambda rng: builder(*args, rng)


# name under Sounds/, family (its loudness), builder(noise) -> samples
SOUNDS = [
    ("shortshot1", "shot", named(shot, 1700.0, 320.0, 0.16)),
    ("shortshot2", "shot", named(shot, 2100.0, 420.0, 0.13)),
    ("shortshot3", "shot", named(shot, 1450.0, 260.0, 0.19)),
    ("laser", "shot", saucer_bomb),
    ("fx_akai_boom5", "boom", named(boom, 0.55, 150.0, 50.0, 0.08, 0.05, 0.14, 0.0)),
    ("fx_akai_boom6", "boom", named(boom, 0.9, 115.0, 42.0, 0.14, 0.09, 0.26, 0.25)),
    ("fx_akai_boom7", "boom", named(boom, 1.4, 90.0, 34.0, 0.22, 0.15, 0.45, 0.4)),
    ("boom_digital", "death", death_boom),
    ("fleet_ship_gun", "phase", phase_out),
    ("fx_hyperspacejump_trimmed", "phase", phase_in),
    ("pickup1", "stinger", pickup),
    ("lunar020", "stinger", fanfare),
    ("chirp1_minus15db", "ui", chirp),
    ("ui/move_cursor", "ui", cursor_move),
    ("ui/end_cursor", "ui", cursor_end),
    ("ui/accept", "ui", accept),
    ("loop05a", "tune", large_saucer_tune),
    ("loop08a", "tune", small_saucer_tune),
    ("engine_rumble_3", "engine", engine_rumble),
]


# --- levels and files ------------------------------------------------------------------------

def loudest_window_rms(x):
    w = max(1, min(len(x), frames(LOUDNESS_WINDOW)))
    squares = [v * v for v in x]
    acc = sum(squares[:w])
    best = acc
    for i in range(w, len(x)):
        acc += squares[i] - squares[i - w]
        if acc > best:
            best = acc
    return math.sqrt(max(best, 0.0) / w)


def level(x, family):
    """Gain to the family's loudness, then down again if the peak would pass the ceiling."""
    target = 10 ** (LEVEL_DB[family] / 20)
    loud = loudest_window_rms(x)
    peak = max(abs(v) for v in x)
    gain = min(target / loud, PEAK_CEILING / peak)
    return scale(x, gain)


def write_wav(path, x):
    pcm = array.array("h", [int(round(v * 32767.0)) for v in x])  # level() keeps every value in range
    if sys.byteorder == "big":
        pcm.byteswap()
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(pcm.tobytes())


def db(v):
    return 20 * math.log10(v) if v > 0 else -math.inf


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(root, "assets", "Sounds"),
                        help="folder the Sounds tree is written to (default: the committed assets)")
    parser.add_argument("--quiet", action="store_true", help="no per-sound report")
    args = parser.parse_args()
    for name, family, builder in SOUNDS:
        x = level(builder(Noise(zlib.crc32(name.encode()))), family)
        write_wav(os.path.join(args.out, name + ".wav"), x)
        if not args.quiet:
            peak = max(abs(v) for v in x)
            print("%-28s %5.2f s  peak %6.1f dBFS  loudest %6.1f dBFS" %
                  (name, len(x) / RATE, db(peak), db(loudest_window_rms(x))))
    import music  # beside this script; it builds on its own copy of this module
    music.write_all(args.out, args.quiet, Noise, lambda name: zlib.crc32(name.encode()))


if __name__ == "__main__":
    main()
