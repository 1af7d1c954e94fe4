"""The game's music: the story's theme, a menu theme and two play loops, composed note by note on the
synthesiser's own oscillators, filters and envelopes (synth.py), written as 16-bit mono WAV files at
22050 Hz.

Called by synth.py, which writes them beside the effects under Sounds/music/. Each piece is a whole
number of bars; every note is rendered into a circular buffer, so the ringing tails of the last bar
fold into the first and the loop repeats without a seam. The play loops run over a minute each and
are through-composed: every two-bar phrase differs from every other one in harmony, line or beat,
so nothing is heard twice before the loop comes round.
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


def lead(freq, seconds, bright=0.5):
    """A sung line: two slightly detuned soft squares with a slow vibrato, filtered warm, sustained
    and then released."""
    n = synth.frames(seconds)
    wobble = [freq * (1.0 + 0.004 * v) for v in synth.periodic_lfo(n, max(1, round(5.0 * seconds)))]
    tone = synth.mix((1.0, synth.oscillator(wobble, synth.SOFT_SQUARE)),
                     (0.5, synth.oscillator([f * 1.004 for f in wobble], ((1, 1.0), (2, 0.3)))))
    body = synth.svf(tone, 1200.0 + 2400.0 * bright, 0.9)
    env = synth.mul(synth.decay(n, seconds * 1.6, 0.012), synth.swell(n, 0.01, seconds))
    return synth.fade_edges(synth.mul(body, env), 0.002, 0.04)


_cache = {}


def cached(builder, *args):
    """Notes that recur (the same bass note, the same chord) are rendered once."""
    key = (builder.__name__,) + tuple(tuple(a) if isinstance(a, list) else a for a in args)
    if key not in _cache:
        _cache[key] = builder(*args)
    return _cache[key]


def phrase(text):
    """'E5:1 D5:.5 -:.5 | C5:2' -> [(beat, name or None, beats)]: notes and rests by length in beats;
    bars are marked with | for the reader only."""
    out, at = [], 0.0
    for token in text.split():
        if token == "|":
            continue
        name, length = token.split(":")
        out.append((at, None if name == "-" else name, float(length)))
        at += float(length)
    return out


def play_line(loop, start_beat, text, voice, gain):
    """Adds a written line at `start_beat`; voice(freq, seconds) renders each note."""
    for at, name, beats in phrase(text):
        if name:
            loop.add(start_beat + at, cached(voice, hz(name), loop.seconds(beats)), gain)


def chord(*names):
    return [hz(n) for n in names]


# --- the pieces -------------------------------------------------------------------------------

class Kit:
    """One set of drum hits per piece (noise from the piece's own generator)."""

    def __init__(self, rng):
        self.kick, self.snare = kick(rng), snare(rng)
        self.closed = [hat(rng) for _ in range(4)]
        self.opened = hat(rng, True)


def drum_bar(loop, kit, b, style, fill=False, push=False):
    """One bar of drums from beat b.
    full: kick on one and three, snare on two and four, closed hats on the eighths;
    drive: the kick on every beat and sixteenth hats;
    half: half time, kick on one, snare on three, hats on the beats;
    sparse: a kick on one and soft hats on the off-beats.
    A fill rolls the snare through the last beat; a push adds a kick before the next bar."""
    if style in ("full", "drive"):
        for beat in ((0, 1, 2, 3) if style == "drive" else (0, 2)):
            loop.add(b + beat, kit.kick, 0.9 if beat == 0 else 0.75)
        loop.add(b + 1, kit.snare, 0.55)
        if not fill:
            loop.add(b + 3, kit.snare, 0.55)
        steps = 16 if style == "drive" else 8
        for e in range(steps):
            at = e * 4.0 / steps
            loop.add(b + at, kit.closed[e % 4], 0.16 if e % 2 else 0.26)
    elif style == "half":
        loop.add(b, kit.kick, 0.9)
        loop.add(b + 2, kit.snare, 0.6)
        for beat in range(4):
            loop.add(b + beat, kit.closed[beat], 0.2)
    elif style == "sparse":
        loop.add(b, kit.kick, 0.7)
        for beat in range(4):
            loop.add(b + beat + 0.5, kit.closed[beat], 0.14)
    if push:
        loop.add(b + 3.5, kit.kick, 0.6)
    if fill:
        for i in range(4):
            loop.add(b + 3 + 0.25 * i, kit.snare, 0.25 + 0.1 * i)
        loop.add(b + 3.5, kit.opened, 0.25)


def bass_bar(loop, b, root, pattern, eighth_gain=0.6):
    """Bass for one bar: eighths (with octave leaps), sixteenths, a syncopated figure, or long notes."""
    f = hz(root)
    if pattern == "eighths":
        for e in range(8):
            loop.add(b + e * 0.5, cached(pluck_bass, f * (2.0 if e in (3, 6) else 1.0), loop.seconds(0.48)), eighth_gain)
    elif pattern == "sixteenths":
        for x in range(16):
            loop.add(b + x * 0.25, cached(pluck_bass, f * (2.0 if x % 8 == 6 else 1.0), loop.seconds(0.23)),
                     0.62 if x % 4 == 0 else 0.45)
    elif pattern == "synco":
        for at, octave in ((0, 1.0), (0.75, 1.0), (1.5, 2.0), (2.5, 1.0), (3.0, 2.0), (3.5, 1.0)):
            loop.add(b + at, cached(pluck_bass, f * octave, loop.seconds(0.6)), 0.62)
    elif pattern == "long":
        loop.add(b, cached(pluck_bass, f, loop.seconds(1.8)), 0.7)
        loop.add(b + 2.5, cached(pluck_bass, f, loop.seconds(1.2)), 0.5)


ARPS = {
    "up": [0, 1, 2, 3, 2, 1, 2, 3],
    "down": [3, 2, 1, 0, 1, 2, 1, 0],
    "broken": [0, 2, 1, 3, 0, 3, 2, 1],
    "leap": [0, 3, 1, 3, 2, 3, 1, 3],
}


def arp_bar(loop, b, tones, order, bright=True, lift=False, gain=0.13):
    """Sixteenths over the chord in the given order; lift raises every fourth note an octave."""
    for x in range(16):
        tone = tones[ARPS[order][x % 8] % len(tones)] * (2.0 if lift and x % 4 == 3 else 1.0)
        loop.add(b + x * 0.25, cached(arp_note, tone, loop.seconds(0.5), bright), gain if x % 4 else gain * 1.35)


def game_theme_one(rng):
    """Play, first piece: A minor at 120 beats a minute, 32 bars (64 s) in four sections of eight.
    A: i-VI-III-VII twice, plucked bass in eighths under a rising arpeggio, the lead answering in the
    second half. B: iv-i-bVII... a syncopated bass, the arpeggio falling and a new lead. C: half time,
    long bass notes, a bell line over pads. D: everything back, the arpeggio broken and lifted, the
    lead at its highest, a fill into the top."""
    loop = Loop(120, 128)
    kit = Kit(rng)
    sections = [
        # chords (root, tones), bass, arpeggio, drums
        ([("A2", chord("A4", "C5", "E5", "A5")), ("F2", chord("F4", "A4", "C5", "F5")),
          ("C3", chord("C5", "E5", "G5", "C6")), ("G2", chord("G4", "B4", "D5", "G5"))] * 2, "eighths", "up", "full"),
        ([("D3", chord("D4", "F4", "A4", "D5")), ("A2", chord("C4", "E4", "A4", "C5")),
          ("Bb2", chord("D4", "F4", "Bb4", "D5")), ("F2", chord("C4", "F4", "A4", "C5")),
          ("D3", chord("D4", "F4", "A4", "D5")), ("A2", chord("C4", "E4", "A4", "C5")),
          ("E2", chord("B3", "E4", "G#4", "B4")), ("E2", chord("D4", "E4", "G#4", "B4"))], "synco", "down", "full"),
        ([("F2", chord("F4", "A4", "C5")), ("G2", chord("G4", "B4", "D5")), ("A2", chord("A4", "C5", "E5")),
          ("A2", chord("G4", "C5", "E5")), ("F2", chord("F4", "A4", "C5")), ("G2", chord("G4", "B4", "D5")),
          ("C3", chord("G4", "C5", "E5")), ("E2", chord("G#4", "B4", "E5"))], "long", None, "half"),
        ([("A2", chord("A4", "C5", "E5", "A5")), ("F2", chord("F4", "A4", "C5", "F5")),
          ("C3", chord("C5", "E5", "G5", "C6")), ("G2", chord("G4", "B4", "D5", "G5")),
          ("D3", chord("D4", "F4", "A4", "D5")), ("F2", chord("F4", "A4", "C5", "F5")),
          ("E2", chord("E4", "G#4", "B4", "E5")), ("E2", chord("E4", "G#4", "B4", "D5"))], "eighths", "broken", "drive"),
    ]
    for si, (progression, bass, arp, style) in enumerate(sections):
        for i, (root, tones) in enumerate(progression):
            bar = si * 8 + i
            b = bar * 4
            bass_bar(loop, b, root, bass)
            if arp:
                arp_bar(loop, b, tones, arp, True, lift=si == 3, gain=0.12 if si == 3 else 0.13)
            else:
                loop.add(b, cached(pad, tones, loop.seconds(4.5), 1300.0), 0.1)
            drum_bar(loop, kit, b, style, fill=i == 7, push=i % 2 == 1 and i != 7)
    leads = [
        (16, "A4:1 C5:1 E5:1.5 D5:.5 | C5:1 A4:1 F4:2 | G4:1 C5:1 E5:1 G5:1 | F5:1.5 E5:.5 D5:2"),
        (32, "F5:1.5 E5:.5 D5:1 A4:1 | C5:1.5 B4:.5 A4:2 | Bb4:1 D5:1 F5:1 D5:1 | C5:2 A4:2 | "
             "F5:1 G5:1 A5:1.5 F5:.5 | E5:1 C5:1 A4:2 | G#4:1 B4:1 E5:1 G#5:1 | B5:2 -:2"),
        (96, "E5:.5 A5:.5 C6:1 B5:.5 A5:.5 E5:1 | F5:.5 A5:.5 C6:1 A5:1 F5:1 | G5:.5 C6:.5 E6:1 D6:.5 C6:.5 G5:1 | "
             "D6:1.5 C6:.5 B5:2 | A5:1 F5:1 D5:1 F5:1 | A5:1.5 G5:.5 F5:1 C5:1 | B4:1 E5:1 G#5:1 B5:1 | E6:2 D6:1 B5:1"),
    ]
    for at, line in leads:
        play_line(loop, at, line, lead, 0.2)
    play_line(loop, 64, "A5:3 G5:1 | B5:3 D6:1 | C6:2 B5:1 A5:1 | E5:4 | F5:2 A5:2 | G5:2 D5:2 | E5:2 G5:1 C6:1 | B5:4",
              bell, 0.26)
    return loop.buf


def game_theme_two(rng):
    """Play, second piece: E minor at 132 beats a minute, 36 bars (65.5 s). A: i-VI-VII-v with a
    driving sixteenth bass and pads, a call in its second half. B: iv-i-VI-VII, octave-leaping bass,
    a soft arpeggio and the answer. C: a half-time breakdown of bells over long bass notes. D: the
    drive back with the lead high. E: four bars that climb back to the top."""
    loop = Loop(132, 144)
    kit = Kit(rng)
    em, c, d, bm = chord("E4", "G4", "B4"), chord("C4", "E4", "G4"), chord("D4", "F#4", "A4"), chord("B3", "D4", "F#4")
    am, b7 = chord("A3", "C4", "E4"), chord("B3", "D#4", "F#4", "A4")
    sections = [
        ([("E2", em), ("C2", c), ("D2", d), ("B1", bm)] * 2, "sixteenths", "pad", "full"),
        ([("A2", am), ("E2", em), ("C2", c), ("D2", d), ("A2", am), ("E2", em), ("B1", b7), ("B1", b7)],
         "eighths", "leap", "full"),
        ([("C2", c), ("D2", d), ("E2", em), ("E2", chord("D4", "G4", "B4")), ("C2", c), ("D2", d), ("B1", b7),
          ("B1", b7)], "long", "bells", "half"),
        ([("E2", em), ("C2", c), ("D2", d), ("B1", bm), ("A2", am), ("C2", c), ("B1", b7), ("B1", b7)],
         "sixteenths", "up", "drive"),
        ([("E2", em), ("C2", c), ("D2", d), ("B1", b7)], "synco", "broken", "sparse"),
    ]
    bar = 0
    for si, (progression, bass, upper, style) in enumerate(sections):
        for i, (root, tones) in enumerate(progression):
            b = bar * 4
            bass_bar(loop, b, root, bass)
            if upper == "pad":
                loop.add(b, cached(pad, tones, loop.seconds(4), 1400.0), 0.09)
                if i >= 4:  # the call's half: an arpeggio wakes under it
                    arp_bar(loop, b, [t * 2.0 for t in tones], "up", False, gain=0.08)
            elif upper == "bells":
                loop.add(b, cached(pad, tones, loop.seconds(4.5), 900.0), 0.1)
                for k, at in enumerate((0, 1.5, 2.5)):
                    loop.add(b + at, cached(bell, tones[(k + i) % len(tones)] * 2.0, loop.seconds(2)), 0.16)
            else:
                arp_bar(loop, b, [t * 2.0 for t in tones] if si == 4 and i >= 2 else tones, upper, False,
                        lift=si == 3 or i >= 4, gain=0.14)
            last = i == len(progression) - 1
            drum_bar(loop, kit, b, style if not (si == 4 and i >= 2) else "full", fill=last, push=i % 4 == 1)
            bar += 1
    play_line(loop, 16, "B4:1.5 A4:.5 G4:1 E4:1 | G4:1.5 A4:.5 B4:1 D5:1 | E5:2 D5:1 B4:1 | A4:1 B4:1 F#4:2", lead, 0.2)
    play_line(loop, 32, "C5:1.5 B4:.5 A4:1 E4:1 | G4:1 B4:1 E5:2 | E5:1.5 D5:.5 C5:1 G4:1 | A4:1 D5:1 F#5:2 | "
                        "E5:1 C5:1 A4:1 C5:1 | B4:1.5 G4:.5 E4:2 | D#5:1 F#5:1 A5:1 F#5:1 | B5:3 -:1", lead, 0.19)
    play_line(loop, 96, "B5:.5 A5:.5 G5:1 E5:1 G5:1 | C6:1 B5:.5 A5:.5 G5:2 | A5:.5 B5:.5 D6:1 F#5:1 A5:1 | "
                        "B5:1.5 A5:.5 F#5:2 | A5:1 C6:1 E6:1.5 D6:.5 | C6:1 G5:1 E5:2 | F#5:1 A5:1 D#6:1 B5:1 | "
                        "F#6:2 D#6:2", lead, 0.18)
    return loop.buf


def intro_theme(rng):
    """The story: a slow D minor at 80 beats a minute, 16 bars (48 s), long enough that the whole
    text types over it without a repeat. A low drone and pads breathe under single bell notes; from
    the fifth bar a soft pulse of bass, from the ninth a shimmering arpeggio high above, thinning out
    again towards the loop."""
    del rng
    loop = Loop(80, 64)
    dm, bb, f, c = chord("D3", "F3", "A3"), chord("D3", "F3", "Bb3"), chord("C3", "F3", "A3"), chord("C3", "E3", "G3")
    gm, a = chord("D3", "G3", "Bb3"), chord("C#3", "E3", "A3")
    progression = [("D2", dm), ("Bb1", bb), ("F2", f), ("C2", c), ("D2", dm), ("G1", gm), ("Bb1", bb), ("A1", a),
                   ("D2", dm), ("Bb1", bb), ("F2", f), ("C2", c), ("G1", gm), ("Bb1", bb), ("A1", a), ("A1", a)]
    for bar, (root, tones) in enumerate(progression):
        b = bar * 4
        loop.add(b, cached(pad, tones, loop.seconds(5.5), 900.0), 0.14)
        loop.add(b, cached(pad, [hz(root), hz(root) * 1.5], loop.seconds(5.5), 400.0), 0.1)
        if 4 <= bar < 15:
            for at in (0, 2.5):
                loop.add(b + at, cached(pluck_bass, hz(root), loop.seconds(1.5)), 0.32)
        if 8 <= bar < 14:
            for x in range(8):
                tone = tones[(x * 2 + bar) % 3] * 4.0
                loop.add(b + x * 0.5, cached(arp_note, tone, loop.seconds(0.9), False), 0.05 if x % 2 else 0.07)
    play_line(loop, 0, "A4:4 | F4:2 D5:2 | C5:4 | G4:2 E4:2 | F4:3 A4:1 | Bb4:2 G4:2 | D5:3 C5:1 | C#5:4 | "
                       "D5:2 F5:2 | F5:2 D5:2 | C5:3 A4:1 | G4:2 C5:2 | D5:2 Bb4:2 | F5:4 | E5:2 C#5:2 | A4:4",
              bell, 0.24)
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


# name under Sounds/, builder(noise) -> samples, level family: the story and the menus play alone,
# so they sit higher than the play loops, which share the field with the effects.
MUSIC = [
    ("music/music_intro", intro_theme, "music_alone"),
    ("music/music_menu", menu_theme, "music_alone"),
    ("music/music_game1", game_theme_one, "music"),
    ("music/music_game2", game_theme_two, "music"),
]


def write_all(out, quiet, noise, seed_of):
    for name, builder, family in MUSIC:
        x = synth.level(builder(noise(seed_of(name))), family)
        synth.write_wav(os.path.join(out, name + ".wav"), x)
        if not quiet:
            peak = max(abs(v) for v in x)
            print("%-28s %5.2f s  peak %6.1f dBFS  loudest %6.1f dBFS" %
                  (name, len(x) / RATE, synth.db(peak), synth.db(synth.loudest_window_rms(x))))
