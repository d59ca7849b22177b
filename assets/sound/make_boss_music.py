#!/usr/bin/python3
"""Composes and renders the boss-fight loop, "Big Trouble" (40 s, D minor,
144 beats per minute, 24 bars), into DATA_DIR/sounds/BossMusic.ogg, with the
voices and drums of make_music.py: a galloping bass, a four-on-the-floor
kick, a stabbing riff and a high lead over the last two sections. Rendered
into a ring so that it loops seamlessly, and mastered like the main loop so
that it sits under the effects. Usage: make_boss_music.py DATA_DIR"""
import os
import subprocess
import sys
import tempfile

import numpy as np

import make_music as mm
from synth import RATE, write_wav

BPM = 144
BARS = 24


def configure():
    """make_music's voices and ring read its tempo and length as module
    figures: set them for this piece."""
    mm.BPM = BPM
    mm.EIGHTH = 60.0 / BPM / 2
    mm.BAR = 8 * mm.EIGHTH
    mm.BARS = BARS
    mm.LENGTH = int(round(BARS * mm.BAR * RATE))


CHORDS = {
    "Dm": ("D2", ["D3", "F3", "A3"]), "Bb": ("Bb1", ["Bb2", "D3", "F3"]), "A": ("A1", ["A2", "C#3", "E3"]),
    "Eb": ("Eb2", ["Eb3", "G3", "Bb3"]), "Gm": ("G1", ["G2", "Bb2", "D3"]), "C": ("C2", ["C3", "E3", "G3"]),
}
PROGRESSION = (["Dm", "Dm", "Bb", "A"] * 2 + ["Dm", "Eb", "Dm", "A", "Gm", "Eb", "Bb", "A"] +
               ["Dm", "Bb", "C", "A", "Gm", "Bb", "A", "A"])

# The riff of one bar in eighths (start, length, offset in semitones above the chord's root, octave 4).
RIFF = [(0, 1, 0), (1, 1, 0), (2, 1, 12), (3, 1, 0), (4, 1, 10), (5, 1, 0), (6, 1, 7), (7, 1, 8)]

# The lead over bars 8 to 23, in four-bar phrases of (start in eighths, length, note).
LEAD_1 = [(0, 3, "D5"), (3, 1, "E5"), (4, 4, "F5"), (8, 3, "Eb5"), (11, 1, "D5"), (12, 4, "Bb4"),
          (16, 2, "D5"), (18, 2, "F5"), (20, 4, "A5"), (24, 6, "C#5"), (30, 2, "E5")]
LEAD_2 = [(0, 2, "A5"), (2, 2, "G5"), (4, 4, "F5"), (8, 2, "G5"), (10, 2, "Bb5"), (12, 4, "G5"),
          (16, 3, "F5"), (19, 1, "E5"), (20, 4, "D5"), (24, 8, "A4")]
LEAD_3 = [(0, 2, "D6"), (2, 2, "C6"), (4, 4, "A5"), (8, 2, "Bb5"), (10, 2, "A5"), (12, 4, "G5"),
          (16, 2, "C6"), (18, 2, "Bb5"), (20, 4, "G5"), (24, 4, "A5"), (28, 4, "C#6")]
LEAD_4 = [(0, 2, "D6"), (2, 2, "A5"), (4, 4, "Bb5"), (8, 2, "G5"), (10, 2, "Bb5"), (12, 4, "D6"),
          (16, 8, "C#6"), (24, 4, "E6"), (28, 4, "C#6")]
LEADS = {8: LEAD_1, 12: LEAD_2, 16: LEAD_3, 20: LEAD_4}


def compose():
    ring = mm.Ring()
    six = mm.EIGHTH / 2
    k, s, ho, hc, cr = mm.kick(), mm.snare(), mm.hat(True), mm.hat(False), mm.crash()
    for bar, name in enumerate(PROGRESSION):
        t0 = bar * mm.BAR
        root, tones = CHORDS[name]
        rm = mm.midi(root)
        fill = bar % 8 == 7
        # galloping bass: an eighth and two sixteenths on every beat
        for beat in range(4):
            for st, ln in ((0, 2), (2, 1), (3, 1)):
                off = 12 if (beat == 3 and st == 0) else 0
                ring.add(t0 + (beat * 4 + st) * six, mm.bass(rm + off, ln * six * 0.85, 1.3),
                         gain=0.3 if st == 0 else 0.2)
        # the riff, an octave over the bass, on the off-side of the stereo field
        for st, ln, off in RIFF:
            if fill and st >= 4:
                continue
            ring.add(t0 + st * mm.EIGHTH, mm.pluck(rm + 24 + off, ln * mm.EIGHTH * 0.8), pan=-0.45, gain=0.14)
        # stabbed chords on the upbeats of beats two and four
        for st in (3, 7):
            for i, tone in enumerate(tones):
                ring.add(t0 + st * mm.EIGHTH, mm.pad(mm.midi(tone) + 12, mm.EIGHTH * 0.7),
                         pan=(-0.3, 0.3, 0.0)[i], gain=0.05)
        # drums: kick on every beat, snare on two and four, running hats; a
        # snare roll closes every eighth bar
        for beat in range(4):
            ring.add(t0 + beat * 4 * six, k, gain=0.7)
        if fill:
            for st in range(8, 16):
                ring.add(t0 + st * six, s, gain=0.18 + 0.03 * (st - 8))
            ring.add(t0 + 4 * six, s, gain=0.45)
        else:
            for st in (4, 12):
                ring.add(t0 + st * six, s, gain=0.5)
        for st in range(16):
            ring.add(t0 + st * six, hc, pan=0.35, gain=0.2 if st % 4 == 2 else 0.12)
        if not fill:
            ring.add(t0 + 14 * six, ho, pan=0.35, gain=0.14)
        if bar in (0, 8, 16):
            ring.add(t0, cr, pan=-0.3, gain=0.28)
    lead_ring = mm.Ring()
    for start, phrase in LEADS.items():
        t0 = start * mm.BAR
        for st, ln, note in phrase:
            lead_ring.add(t0 + st * mm.EIGHTH, mm.lead(mm.midi(note), ln * mm.EIGHTH * 0.9), pan=0.15, gain=0.3)
    delay = int(round(3 * mm.EIGHTH * RATE))
    echo = np.zeros_like(lead_ring.buf)
    for i in range(1, 4):
        shifted = np.roll(lead_ring.buf, i * delay, axis=1)
        if i % 2:
            shifted = shifted[::-1]
        echo += shifted * 0.28 ** i
    ring.buf += lead_ring.buf + mm.fft_filter_stereo(echo, 300, 5000)
    return ring.buf


def main():
    configure()
    data = os.path.abspath(sys.argv[1])
    out = os.path.join(data, "sounds", "BossMusic.ogg")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    x = mm.master(compose())
    inter = np.empty(2 * mm.LENGTH)
    inter[0::2], inter[1::2] = x[0], x[1]
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "boss.wav")
        write_wav(wav, inter, channels=2)
        subprocess.run(["oggenc", "-Q", "-q", "4", "--serial", "1792", "-o", out, wav], check=True)
    print(f"make_boss_music: {mm.LENGTH / RATE:.1f} s")


if __name__ == "__main__":
    main()
