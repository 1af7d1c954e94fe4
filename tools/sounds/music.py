"""The game's music: a menu theme and two play loops, composed note by note on the synthesiser's own
oscillators, filters and envelopes (synth.py), written as 16-bit mono WAV files at 22050 Hz.

Called by synth.py, which writes them beside the effects under Sounds/music/. Each piece is a whole
number of bars; every note is rendered into a circular buffer, so the ringing tails of the last bar
fold into the first and the loop repeats without a seam.
"""

import os

import synth

RATE = 22050  # music carries little above 10 kHz: half the effects' rate halves the files
synth.RATE = RATE  # this module's copy of the synthesiser works at the music's rate

A = 440.0


def hz(name):
    """'A2', 'C#4', 'Bb3' -> frequency (equal temperament, A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        steps, rest = steps + 1, rest[1:]
    elif rest.startswith("b"):
        steps, rest = steps - 1, rest[1:]
    return A * 2 ** ((steps + 12 * (int(rest) - 4)) / 12.0)


class Loop:
    """A circular buffer of `beats` beats at `bpm`; notes are added at beat positions and wrap."""

    def __init__(self, bpm, beats):
        self.beat = int(round(RATE * 60.0 / bpm))
        self.n = self.beat * beats
        self.buf = [0.0] * self.n

    def add(self, at_beat, samples, gain):
        start = int(round(at_beat * self.beat))
        n, buf = self.n, self.buf
        for i, v in enumerate(samples):
            buf[(start + i) % n] += gain * v

    def seconds(self, beats):
        return beats * self.beat / RATE


# --- instruments ------------------------------------------------------------------------------

def pluck_bass(freq, seconds):
    n = synth.frames(seconds)
    tone = synth.mix((1.0, synth.saw(synth.constant(freq, n))),
                     (0.6, synth.oscillator(synth.constant(freq * 0.5, n), ((1, 1.0),))))
    sweep = [300.0 + 1500.0 * e for e in synth.decay(n, 0.08)]
    body = synth.svf(tone, sweep, 1.3)
    return synth.fade_edges(synth.mul(body, synth.decay(n, 0.3, 0.003)), 0.002, 0.02)


def arp_note(freq, seconds, bright):
    n = synth.frames(seconds)
    tone = synth.oscillator(synth.constant(freq, n), synth.PULSE if bright else synth.SOFT_SQUARE)
    return synth.fade_edges(synth.mul(tone, synth.decay(n, 0.11, 0.002)), 0.001, 0.02)


def pad(freqs, seconds, cutoff):
    """Detuned saws of a chord, filtered soft, swelling in and out over the chord's length."""
    n = synth.frames(seconds)
    layers = []
    for f in freqs:
        for detune in (0.997, 1.003):
            layers.append((1.0, synth.saw(synth.constant(f * detune, n))))
    body = synth.svf(synth.mix(*layers), cutoff, 0.8)
    return synth.mul(body, synth.swell(n, seconds * 0.3, seconds * 0.75))


def bell(freq, seconds):
    n = synth.frames(seconds)
    tone = synth.mix((1.0, synth.oscillator(synth.constant(freq, n), synth.BELL)),
                     (0.25, synth.oscillator(synth.constant(freq * 2.76, n), ((1, 1.0),))))
    return synth.fade_edges(synth.mul(tone, synth.decay(n, seconds * 0.35, 0.004)), 0.001, 0.05)


def kick(rng):
    del rng
    n = synth.frames(0.3)
    body = synth.oscillator(synth.glide(150.0, 42.0, n, 3.0), ((1, 1.0),))
    return synth.fade_edges(synth.mul(body, synth.decay(n, 0.12, 0.001)), 0.0005, 0.02)


def snare(rng):
    n = synth.frames(0.22)
    noise = synth.svf(rng.white(n), 2200.0, 0.9, "band")
    tone = synth.oscillator(synth.constant(185.0, n), ((1, 1.0), (2, 0.3)))
    hit = synth.mix((1.6, synth.mul(noise, synth.decay(n, 0.07))), (0.5, synth.mul(tone, synth.decay(n, 0.04))))
    return synth.fade_edges(hit, 0.0005, 0.02)


def hat(rng, open_hat=False):
    n = synth.frames(0.2 if open_hat else 0.06)
    noise = synth.svf(rng.white(n), 7000.0, 0.8, "high")
    return synth.fade_edges(synth.mul(noise, synth.decay(n, 0.07 if open_hat else 0.018)), 0.0005, 0.01)


def chord(*names):
    return [hz(n) for n in names]


# --- the pieces -------------------------------------------------------------------------------

def drums(loop, rng, bars, fill_every=4):
    """Kick on one and three (and a push before the next bar now and then), snare on two and four,
    closed hats on the eighths, an open one at the end of each phrase."""
    k, s = kick(rng), snare(rng)
    closed = [hat(rng) for _ in range(4)]
    opened = hat(rng, True)
    for bar in range(bars):
        b = bar * 4
        loop.add(b, k, 0.9)
        loop.add(b + 2, k, 0.8)
        if bar % 2 == 1:
            loop.add(b + 3.5, k, 0.6)
        loop.add(b + 1, s, 0.55)
        loop.add(b + 3, s, 0.55)
        for e in range(8):
            last = bar % fill_every == fill_every - 1 and e == 7
            loop.add(b + e * 0.5, opened if last else closed[e % 4], 0.22 if e % 2 else 0.3)


def game_theme_one(rng):
    """Play, first loop: A minor at 120 beats a minute, i-VI-III-VII twice; a plucked bass in
    eighths, a bright sixteenth arpeggio over the chord, drums."""
    loop = Loop(120, 32)
    progression = [("A2", chord("A4", "C5", "E5", "A5")), ("F2", chord("F4", "A4", "C5", "F5")),
                   ("C3", chord("C5", "E5", "G5", "C6")), ("G2", chord("G4", "B4", "D5", "G5"))] * 2
    arp_order = [0, 1, 2, 3, 2, 1, 2, 3]
    eighth = loop.seconds(0.5)
    for bar, (root, tones) in enumerate(progression):
        b = bar * 4
        for e in range(8):
            f = hz(root) * (2.0 if e in (3, 6) else 1.0)
            loop.add(b + e * 0.5, pluck_bass(f, eighth * 0.95), 0.7)
        for s in range(16):
            tone = tones[arp_order[s % 8]] * (2.0 if bar >= 4 and s % 8 == 7 else 1.0)
            loop.add(b + s * 0.25, arp_note(tone, loop.seconds(0.5), True), 0.13 if s % 4 else 0.18)
    drums(loop, rng, 8)
    return loop.buf


def game_theme_two(rng):
    """Play, second loop: E minor at 132, i-VI-VII-v with a driving sixteenth bass and soft pad
    chords, a call-and-answer lead in the second half."""
    loop = Loop(132, 32)
    progression = [("E2", chord("E4", "G4", "B4")), ("C2", chord("C4", "E4", "G4")),
                   ("D2", chord("D4", "F#4", "A4")), ("B1", chord("B3", "D4", "F#4"))] * 2
    sixteenth = loop.seconds(0.25)
    for bar, (root, tones) in enumerate(progression):
        b = bar * 4
        for s in range(16):
            accent = s % 4 == 0
            f = hz(root) * (2.0 if s % 8 == 6 else 1.0)
            loop.add(b + s * 0.25, pluck_bass(f, sixteenth * 0.9), 0.7 if accent else 0.5)
        loop.add(b, pad(tones, loop.seconds(4), 1400.0), 0.09)
    lead = [("B4", 0), ("A4", 1.5), ("G4", 2), ("E4", 3), ("G4", 4), ("A4", 5.5), ("B4", 6), ("D5", 7)]
    for bar in range(4, 8):
        for name, beat in lead:
            at = (bar - 4) * 8 + beat
            if 16 <= at + 16 < 32:
                loop.add(at + 16, arp_note(hz(name), loop.seconds(0.75), False), 0.2)
    drums(loop, rng, 8, 2)
    return loop.buf


def menu_theme(rng):
    """The menus: a calm A minor theme at 96 beats a minute, pads under a bell melody and a soft
    pulse of bass, no drums, so it sits under the menu clicks and the story's typing."""
    del rng
    loop = Loop(96, 32)
    progression = [("A2", chord("A3", "C4", "E4")), ("F2", chord("F3", "A3", "C4")),
                   ("C3", chord("G3", "C4", "E4")), ("G2", chord("G3", "B3", "D4")),
                   ("A2", chord("A3", "C4", "E4")), ("D3", chord("F3", "A3", "D4")),
                   ("F2", chord("F3", "A3", "C4")), ("E2", chord("E3", "G#3", "B3"))]
    for bar, (root, tones) in enumerate(progression):
        b = bar * 4
        loop.add(b, pad(tones, loop.seconds(4.5), 1100.0), 0.12)
        for beat in (0, 1.5, 2, 3.5):
            loop.add(b + beat, pluck_bass(hz(root), loop.seconds(1.2)), 0.45)
    melody = ["E5", None, "C5", "D5", "E5", None, "G5", "E5",
              "F5", None, "E5", "C5", "A4", None, None, None,
              "E5", None, "C5", "D5", "E5", None, "A5", "G5",
              "F5", "E5", "D5", None, "B4", None, None, None]
    for beat, name in enumerate(melody):
        if name:
            loop.add(beat, bell(hz(name), loop.seconds(3)), 0.3)
    # An echo of the melody an octave up, quieter, on the off-beats of the second half.
    for beat, name in enumerate(melody[16:]):
        if name and beat % 2 == 0:
            loop.add(16 + beat + 0.5, bell(hz(name) * 2.0, loop.seconds(2)), 0.08)
    return loop.buf


# name under Sounds/, builder(noise) -> samples
MUSIC = [
    ("music/music_menu", menu_theme),
    ("music/music_game1", game_theme_one),
    ("music/music_game2", game_theme_two),
]


def write_all(out, quiet, noise, seed_of):
    for name, builder in MUSIC:
        x = synth.level(builder(noise(seed_of(name))), "music")
        synth.write_wav(os.path.join(out, name + ".wav"), x)
        if not quiet:
            peak = max(abs(v) for v in x)
            print("%-28s %5.2f s  peak %6.1f dBFS  loudest %6.1f dBFS" %
                  (name, len(x) / RATE, synth.db(peak), synth.db(synth.loudest_window_rms(x))))
