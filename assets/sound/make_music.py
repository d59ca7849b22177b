#!/usr/bin/python3
"""Composes and renders the background music, "Slug City" (64 s, D minor,
120 beats per minute, 32 bars), into DATA_DIR/sounds/BackgroundMusic.ogg.

The piece is rendered into a ring: every note's tail that runs past the end
is added at the start, so the file loops without a gap or a click.
Usage: make_music.py DATA_DIR"""
import os
import subprocess
import sys
import tempfile

import numpy as np

from synth import RATE, fft_filter, loudest_rms, write_wav

BPM = 120
EIGHTH = 60.0 / BPM / 2
BAR = 8 * EIGHTH
BARS = 32
LENGTH = int(round(BARS * BAR * RATE))

NOTE = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6,
        "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}


def midi(name):
    """'A4' -> 69."""
    pitch, octave = name[:-1], int(name[-1])
    return 12 * (octave + 1) + NOTE[pitch]


def hz(m):
    return 440.0 * 2 ** ((m - 69) / 12)


class Ring:
    """A stereo buffer of the piece's length; writes wrap around its end."""

    def __init__(self):
        self.buf = np.zeros((2, LENGTH))

    def add(self, start_s, mono, pan=0.0, gain=1.0):
        start = int(round(start_s * RATE)) % LENGTH
        n = len(mono)
        idx = (start + np.arange(n)) % LENGTH
        left = gain * np.sqrt(0.5 * (1 - pan))
        right = gain * np.sqrt(0.5 * (1 + pan))
        np.add.at(self.buf[0], idx, mono * left)
        np.add.at(self.buf[1], idx, mono * right)


# ---------------------------------------------------------------- voices
def adsr(n, attack, decay, sustain, release_start, release):
    t = np.arange(n) / RATE
    e = np.where(t < attack, t / attack, sustain + (1 - sustain) * np.exp(-(t - attack) / decay))
    rel = np.clip(1 - (t - release_start) / release, 0, 1)
    return e * np.where(t > release_start, rel, 1.0)


def additive(freq_t, amps, max_hz=9000):
    """Sum of harmonics; freq_t is the fundamental over time, amps(k, t) the
    amplitude of harmonic k (array over time or a number)."""
    phase = 2 * np.pi * np.cumsum(freq_t) / RATE
    out = np.zeros(len(freq_t))
    f0 = float(np.max(freq_t))
    k = 1
    while k * f0 < max_hz:
        a = amps(k)
        if np.any(a):
            out += a * np.sin(k * phase)
        k += 1
    return out


def lead(m, dur):
    f = hz(m)
    n = int((dur + 0.25) * RATE)
    t = np.arange(n) / RATE
    vib = 1 + 0.005 * np.sin(2 * np.pi * 5.6 * t) * np.clip((t - 0.18) / 0.2, 0, 1)
    duty = 0.32
    x = additive(f * vib, lambda k: np.sin(np.pi * k * duty) / k / (1 + (k * f / 2600) ** 2))
    return x * adsr(n, 0.012, 0.12, 0.65, dur, 0.22)


def bass(m, dur, bright=1.0):
    f = hz(m)
    n = int((dur + 0.08) * RATE)
    t = np.arange(n) / RATE
    cutoff = 350 + 1500 * bright * np.exp(-t / 0.07)
    x = additive(np.full(n, f), lambda k: (1 / k) / (1 + (k * f / cutoff) ** 2), max_hz=5000)
    return x * adsr(n, 0.004, 0.15, 0.75, dur, 0.06)


def pluck(m, dur):
    f = hz(m)
    n = int((dur + 0.3) * RATE)
    t = np.arange(n) / RATE
    x = additive(np.full(n, f), lambda k: k ** -1.4 * np.exp(-t * (6 + 2.5 * k)), max_hz=7000)
    return x * adsr(n, 0.002, 0.2, 0.0, dur + 0.2, 0.1)


def pad(m, dur):
    n = int((dur + 0.6) * RATE)
    x = np.zeros(n)
    for detune in (-0.0025, 0.0025):
        f = hz(m) * (1 + detune)
        x += additive(np.full(n, f), lambda k: k ** -2.0 / (1 + (k * f / 1400) ** 2), max_hz=4000)
    return x * adsr(n, 0.35, 0.6, 0.8, dur, 0.6)


_rng = np.random.default_rng(42)
_NOISE = _rng.uniform(-1, 1, 3 * RATE)


def kick():
    n = int(0.35 * RATE)
    t = np.arange(n) / RATE
    f = 45 + 110 * np.exp(-t / 0.03)
    x = np.sin(2 * np.pi * np.cumsum(f) / RATE) * np.exp(-t / 0.16)
    click = fft_filter(_NOISE[:n], low=1500, high=6000) * np.exp(-t / 0.003) * 0.4
    return (x + click) * np.clip(t / 0.001, 0, 1)


def snare():
    n = int(0.3 * RATE)
    t = np.arange(n) / RATE
    body = np.sin(2 * np.pi * 185 * t) * np.exp(-t / 0.05) * 0.7
    rattle = fft_filter(_NOISE[RATE:RATE + n], low=1200, high=9000) * np.exp(-t / 0.09) * 1.4
    return (body + rattle) * np.clip(t / 0.001, 0, 1)


def hat(open_=False):
    n = int((0.35 if open_ else 0.08) * RATE)
    t = np.arange(n) / RATE
    x = fft_filter(_NOISE[2 * RATE:2 * RATE + n], low=7000, high=15000)
    return x * np.exp(-t / (0.12 if open_ else 0.018)) * 1.8 * np.clip(t / 0.001, 0, 1)


def crash():
    n = int(1.8 * RATE)
    t = np.arange(n) / RATE
    x = fft_filter(np.random.default_rng(7).uniform(-1, 1, n), low=3500, high=14000)
    return x * np.exp(-t / 0.6) * np.clip(t / 0.002, 0, 1)


# ---------------------------------------------------------------- the score
# Chords per bar: (root for the bass, chord tones for pad and arpeggio)
CHORDS = {
    "Dm": ("D2", ["D3", "F3", "A3"]), "Bb": ("Bb1", ["Bb2", "D3", "F3"]), "C": ("C2", ["C3", "E3", "G3"]),
    "Am": ("A1", ["A2", "C3", "E3"]), "Gm": ("G1", ["G2", "Bb2", "D3"]), "A": ("A1", ["A2", "C#3", "E3"]),
}
PROGRESSION = (["Dm", "Bb", "C", "Am"] * 2 + ["Gm", "Dm", "Bb", "A"] * 2 +
               ["Dm", "Bb", "C", "Am"] * 2 + ["Bb", "C", "Dm", "Dm", "Gm", "A", "Dm", "A"])

# Melody phrases of four bars: (start in eighths, length in eighths, note)
MEL_A1 = [(0, 2, "D5"), (2, 1, "F5"), (3, 2, "A5"), (5, 1, "G5"), (6, 1, "F5"), (7, 1, "E5"),
          (8, 2, "D5"), (10, 1, "C5"), (11, 2, "D5"), (13, 3, "F5"),
          (16, 2, "E5"), (18, 1, "G5"), (19, 2, "C6"), (21, 1, "Bb5"), (22, 1, "A5"), (23, 1, "G5"),
          (24, 4, "A5"), (28, 2, "E5"), (30, 2, "C5")]
MEL_A2 = MEL_A1[:-3] + [(24, 2, "A5"), (26, 1, "G5"), (27, 1, "F5"), (28, 4, "E5")]
MEL_B1 = [(0, 3, "Bb5"), (3, 1, "A5"), (4, 2, "G5"), (6, 2, "D5"),
          (8, 3, "F5"), (11, 1, "E5"), (12, 2, "D5"), (14, 2, "A4"),
          (16, 2, "Bb4"), (18, 2, "D5"), (20, 2, "F5"), (22, 2, "Bb5"),
          (24, 3, "A5"), (27, 1, "C#6"), (28, 2, "E6"), (30, 1, "C#6"), (31, 1, "A5")]
MEL_B2 = MEL_B1[:-5] + [(24, 6, "A5"), (30, 1, "G5"), (31, 1, "E5")]
MEL_C1 = [(0, 2, "F5"), (2, 2, "Bb5"), (4, 4, "D6"),
          (8, 2, "C6"), (10, 2, "G5"), (12, 4, "E5"),
          (16, 2, "F5"), (18, 2, "A5"), (20, 2, "D6"), (22, 1, "C6"), (23, 1, "A5"),
          (24, 8, "D6")]
MEL_C2 = [(0, 2, "D6"), (2, 2, "Bb5"), (4, 2, "G5"), (6, 2, "Bb5"),
          (8, 3, "C#6"), (11, 1, "A5"), (12, 4, "E5"),
          (16, 2, "F5"), (18, 1, "E5"), (19, 1, "D5"), (20, 4, "A5"),
          (24, 2, "A5"), (26, 1, "G5"), (27, 1, "F5"), (28, 2, "E5"), (30, 2, "C#5")]
MELODY = [MEL_A1, MEL_A2, MEL_B1, MEL_B2, MEL_A1, MEL_A2, MEL_C1, MEL_C2]

# Drum patterns of one bar in sixteenths: K kick, S snare, h closed hat, o open hat
DRUMS = {
    "A": {"K": [0, 8, 10], "S": [4, 12], "h": [0, 2, 4, 6, 8, 10, 12, 14], "o": []},
    "B": {"K": [0, 3, 8, 10], "S": [4, 12], "h": list(range(0, 16, 2)) + [7, 15], "o": [14]},
    "C": {"K": [0], "S": [8], "h": [0, 4, 8, 12], "o": [6, 14]},
    "fill": {"K": [0, 8], "S": [4, 8, 10, 12, 13, 14, 15], "h": [0, 2, 4, 6], "o": []},
}


def section(bar):
    if bar < 8:
        return "A"
    if bar < 16:
        return "B"
    if bar < 24:
        return "A" if bar < 20 else "B"
    if bar == 31:
        return "fill"
    return "C" if bar < 28 else "B"


def compose():
    ring = Ring()
    six = EIGHTH / 2
    k, s, ho, hc, cr = kick(), snare(), hat(True), hat(False), crash()
    for bar, name in enumerate(PROGRESSION):
        t0 = bar * BAR
        root, tones = CHORDS[name]
        rm = midi(root)
        sec = section(bar)
        # bass: driving eighths with octave jumps, held notes in the calm bars
        if 24 <= bar < 28:
            ring.add(t0, bass(rm, BAR * 0.95, 0.6), gain=0.5)
            ring.add(t0 + 6 * EIGHTH, bass(rm + 12, EIGHTH * 0.9), gain=0.35)
        else:
            for e, off in enumerate((0, 0, 12, 0, 0, 12, 0, 7)):
                ring.add(t0 + e * EIGHTH, bass(rm + off, EIGHTH * 0.8), gain=0.4 if e % 2 == 0 else 0.33)
        # pad: the chord, soft, held over the bar
        for i, tone in enumerate(tones):
            ring.add(t0, pad(midi(tone) + 12, BAR * 0.98), pan=(-0.5, 0.0, 0.5)[i], gain=0.05)
        # arpeggio in sixteenths from the second section on
        if bar >= 8:
            arp = [midi(x) + 12 for x in tones] + [midi(tones[0]) + 24]
            order = (0, 1, 2, 3, 2, 1, 0, 1) * 2
            for i, j in enumerate(order):
                if 24 <= bar < 28 and i % 2:
                    continue
                ring.add(t0 + i * six, pluck(arp[j], six * 0.9), pan=-0.55 if i % 2 else 0.55,
                         gain=0.07 if i % 4 else 0.09)
        # drums
        pat = DRUMS[sec]
        for st in pat["K"]:
            ring.add(t0 + st * six, k, gain=0.8)
        for st in pat["S"]:
            g = 0.45
            if sec == "fill":
                g = 0.2 + 0.025 * st
            ring.add(t0 + st * six, s, gain=g)
        for st in pat["h"]:
            ring.add(t0 + st * six, hc, pan=0.3, gain=0.22 if st % 4 == 0 else 0.15)
        for st in pat["o"]:
            ring.add(t0 + st * six, ho, pan=0.3, gain=0.16)
        if bar in (0, 8, 16, 24):
            ring.add(t0, cr, pan=-0.3, gain=0.25)
    # melody, with a cyclic echo
    lead_ring = Ring()
    for phrase_i, phrase in enumerate(MELODY):
        t0 = phrase_i * 4 * BAR
        for st, ln, note in phrase:
            lead_ring.add(t0 + st * EIGHTH, lead(midi(note), ln * EIGHTH * 0.92), pan=0.1, gain=0.3)
    delay = int(round(3 * EIGHTH * RATE))
    echo = np.zeros_like(lead_ring.buf)
    for i in range(1, 5):
        shifted = np.roll(lead_ring.buf, i * delay, axis=1)
        # ping-pong: swap sides on odd repeats
        if i % 2:
            shifted = shifted[::-1]
        echo += shifted * 0.32 ** i
    ring.buf += lead_ring.buf + fft_filter_stereo(echo, 300, 5000)
    return ring.buf


def fft_filter_stereo(x, low, high):
    return np.stack([fft_filter(x[0], low, high), fft_filter(x[1], low, high)])


# The loudest 100 ms of the music, in dBFS: about 4 dB under the quietest
# effect's loudest 100 ms at full music volume, and about 10 dB under at the
# default music volume of one half, so that every shot and cue is heard over
# it.
MUSIC_LOUDEST = -18.0


def master(x):
    x = x - x.mean(axis=1, keepdims=True)
    # gentle compression: soft saturation of the sum
    x = x / np.max(np.abs(x)) * 1.2
    x = np.tanh(x) / np.tanh(1.2)
    return x * 10 ** (MUSIC_LOUDEST / 20) / loudest_rms(x.mean(axis=0))


def main():
    data = os.path.abspath(sys.argv[1])
    out = os.path.join(data, "sounds", "BackgroundMusic.ogg")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    x = master(compose())
    inter = np.empty(2 * LENGTH)
    inter[0::2], inter[1::2] = x[0], x[1]
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "music.wav")
        write_wav(wav, inter, channels=2)
        if len(sys.argv) > 2:
            import shutil
            shutil.copy(wav, sys.argv[2])
        subprocess.run(["oggenc", "-Q", "-q", "5", "--serial", "1791", "-o", out, wav], check=True)
    print(f"make_music: {LENGTH / RATE:.1f} s")


if __name__ == "__main__":
    main()
