#!/usr/bin/python3
"""Composes and renders the loops of the three levels with the voices and
drums of make_music.py (the title keeps "Slug City"):

  "Night Shift" (65 s, C minor, 104 beats per minute, 28 bars), downtown:
  a walking bass, muted chord stabs on the off-beats, a dark pad and a lead
  that answers itself; a backbeat with a shaker of hats.
  -> DATA_DIR/sounds/CityMusic.ogg

  "Low Tide" (60 s, A minor, 96 beats per minute, 24 bars), the harbour:
  a swaying bass, a pluck arpeggio like light on water, a soft pad and a
  slow lead; kick and rim on a lazy backbeat, hats on the off-beats.
  -> DATA_DIR/sounds/HarbourMusic.ogg

  "Cold Storage" (65 s, E minor, 132 beats per minute, 36 bars), the
  laboratory: a pulsing sixteenth bass, a ticking ostinato, glassy stabs
  and a sparse lead; four on the floor and running hats.
  -> DATA_DIR/sounds/LabMusic.ogg

Each is rendered into a ring so that it loops seamlessly, and mastered like
the main loop so that it sits under the effects.
Usage: make_level_music.py DATA_DIR [city|harbour|lab]"""
import os
import subprocess
import sys
import tempfile

import numpy as np

import make_music as mm
from synth import RATE, write_wav


def configure(bpm, bars):
    """make_music's voices and ring read the tempo and length as module
    figures: set them for the piece about to be composed."""
    mm.BPM = bpm
    mm.EIGHTH = 60.0 / bpm / 2
    mm.BAR = 8 * mm.EIGHTH
    mm.BARS = bars
    mm.LENGTH = int(round(bars * mm.BAR * RATE))


def echoed(lead_ring, eighths, feedback, repeats):
    delay = int(round(eighths * mm.EIGHTH * RATE))
    echo = np.zeros_like(lead_ring.buf)
    for i in range(1, repeats + 1):
        shifted = np.roll(lead_ring.buf, i * delay, axis=1)
        if i % 2:
            shifted = shifted[::-1]
        echo += shifted * feedback ** i
    return lead_ring.buf + mm.fft_filter_stereo(echo, 300, 5000)

# ---------------------------------------------------------------- Night Shift
CITY_CHORDS = {
    "Cm": ("C2", ["C3", "Eb3", "G3"]), "Ab": ("Ab1", ["Ab2", "C3", "Eb3"]), "Bb": ("Bb1", ["Bb2", "D3", "F3"]),
    "G": ("G1", ["G2", "B2", "D3"]), "Fm": ("F1", ["F2", "Ab2", "C3"]), "Eb": ("Eb2", ["Eb3", "G3", "Bb3"]),
}
CITY_PROGRESSION = (["Cm", "Cm", "Ab", "G"] * 2 + ["Fm", "Cm", "Ab", "G"] * 2 + ["Eb", "Bb", "Cm", "Ab"] +
                    ["Fm", "G", "Cm", "G"] + ["Cm", "Ab", "Bb", "G"])
CITY_LEAD = {
    4: [(0, 3, "G4"), (3, 1, "Ab4"), (4, 4, "G4"), (8, 2, "Eb4"), (10, 2, "F4"), (12, 4, "G4"),
        (16, 4, "C5"), (20, 2, "Bb4"), (22, 2, "Ab4"), (24, 8, "G4")],
    8: [(0, 3, "Ab4"), (3, 1, "G4"), (4, 4, "F4"), (8, 4, "C5"), (12, 4, "Ab4"),
        (16, 3, "G4"), (19, 1, "F4"), (20, 4, "D4"), (24, 8, "B3")],
    12: [(0, 2, "C5"), (2, 2, "Eb5"), (4, 4, "G5"), (8, 4, "F5"), (12, 4, "Eb5"),
         (16, 4, "D5"), (20, 4, "C5"), (24, 8, "D5")],
    16: [(0, 4, "Eb5"), (4, 4, "D5"), (8, 4, "C5"), (12, 4, "Bb4"), (16, 4, "C5"), (20, 4, "Ab4"),
         (24, 6, "B4"), (30, 2, "D5")],
    20: [(0, 4, "G5"), (4, 2, "F5"), (6, 2, "Eb5"), (8, 8, "C5"), (16, 4, "D5"), (20, 4, "B4"), (24, 8, "G4")],
}


def compose_city():
    configure(104, 28)
    ring = mm.Ring()
    six = mm.EIGHTH / 2
    k, s, ho, hc, cr = mm.kick(), mm.snare(), mm.hat(True), mm.hat(False), mm.crash()
    for bar, name in enumerate(CITY_PROGRESSION):
        t0 = bar * mm.BAR
        root, tones = CITY_CHORDS[name]
        rm = mm.midi(root)
        following = CITY_CHORDS[CITY_PROGRESSION[(bar + 1) % len(CITY_PROGRESSION)]][0]
        # a walking bass in quarters: root, third, fifth, then a step towards the next chord
        step = mm.midi(following) + (1 if mm.midi(following) < rm + 7 else -1)
        for beat, note in enumerate((rm, mm.midi(tones[1]) - 12, rm + 7, step)):
            ring.add(t0 + beat * 2 * mm.EIGHTH, mm.bass(note, 2 * mm.EIGHTH * 0.8, 0.7),
                     gain=0.42 if beat == 0 else 0.34)
        for i, tone in enumerate(tones):
            ring.add(t0, mm.pad(mm.midi(tone), mm.BAR * 0.98), pan=(-0.4, 0.0, 0.4)[i], gain=0.05)
        # muted stabs of the chord on the off-beats, an octave up
        for st in (1, 3, 5, 7):
            for i, tone in enumerate(tones):
                ring.add(t0 + st * mm.EIGHTH, mm.pluck(mm.midi(tone) + 12, mm.EIGHTH * 0.35),
                         pan=(-0.5, 0.1, 0.5)[i], gain=0.045)
        if bar >= 2:
            for st in (0, 7, 10):
                ring.add(t0 + st * six, k, gain=0.6)
            for st in (4, 12):
                ring.add(t0 + st * six, s, gain=0.33)
            if bar % 4 == 3:
                ring.add(t0 + 15 * six, s, gain=0.2)
        for st in range(0, 16, 2):
            ring.add(t0 + st * six, hc, pan=-0.3, gain=0.11 if st % 4 == 2 else 0.07)
        if bar % 4 == 1:
            ring.add(t0 + 14 * six, ho, pan=-0.3, gain=0.09)
        if bar in (2, 12, 20):
            ring.add(t0, cr, pan=0.3, gain=0.17)
    lead_ring = mm.Ring()
    for start, phrase in CITY_LEAD.items():
        t0 = start * mm.BAR
        for st, ln, note in phrase:
            lead_ring.add(t0 + st * mm.EIGHTH, mm.lead(mm.midi(note), ln * mm.EIGHTH * 0.9), pan=-0.1, gain=0.25)
    ring.buf += echoed(lead_ring, 3, 0.3, 4)
    return ring.buf


# ---------------------------------------------------------------- Low Tide
HARBOUR_CHORDS = {
    "Am": ("A1", ["A2", "C3", "E3"]), "F": ("F1", ["F2", "A2", "C3"]), "C": ("C2", ["C3", "E3", "G3"]),
    "G": ("G1", ["G2", "B2", "D3"]), "Dm": ("D2", ["D3", "F3", "A3"]), "E": ("E2", ["E3", "G#3", "B3"]),
}
HARBOUR_PROGRESSION = (["Am", "F", "C", "G"] * 2 + ["Dm", "Am", "F", "E"] * 2 + ["Am", "F", "C", "G", "F", "G", "E", "E"])
HARBOUR_LEAD = {
    4: [(0, 4, "E5"), (4, 2, "D5"), (6, 2, "C5"), (8, 6, "A4"), (14, 2, "C5"),
        (16, 4, "G5"), (20, 2, "E5"), (22, 2, "D5"), (24, 8, "D5")],
    8: [(0, 3, "F5"), (3, 1, "E5"), (4, 4, "D5"), (8, 4, "C5"), (12, 4, "E5"),
        (16, 3, "D5"), (19, 1, "C5"), (20, 4, "B4"), (24, 8, "G#4")],
    12: [(0, 2, "A4"), (2, 2, "C5"), (4, 4, "F5"), (8, 2, "E5"), (10, 2, "C5"), (12, 4, "A4"),
         (16, 2, "D5"), (18, 2, "F5"), (20, 4, "A5"), (24, 6, "G#5"), (30, 2, "B5")],
    16: [(0, 4, "C6"), (4, 2, "B5"), (6, 2, "A5"), (8, 4, "A5"), (12, 4, "F5"),
         (16, 4, "E5"), (20, 4, "G5"), (24, 8, "E5")],
    20: [(0, 4, "F5"), (4, 4, "A5"), (8, 4, "G5"), (12, 4, "B5"), (16, 8, "G#5"), (24, 8, "E5")],
}


def compose_harbour():
    configure(96, 24)
    ring = mm.Ring()
    six = mm.EIGHTH / 2
    k, s, ho, hc, cr = mm.kick(), mm.snare(), mm.hat(True), mm.hat(False), mm.crash()
    for bar, name in enumerate(HARBOUR_PROGRESSION):
        t0 = bar * mm.BAR
        root, tones = HARBOUR_CHORDS[name]
        rm = mm.midi(root)
        # a swaying bass: root held, then the fifth and the octave
        ring.add(t0, mm.bass(rm, 3 * mm.EIGHTH * 0.9, 0.5), gain=0.45)
        ring.add(t0 + 3 * mm.EIGHTH, mm.bass(rm + 7, mm.EIGHTH * 0.8, 0.5), gain=0.32)
        ring.add(t0 + 4 * mm.EIGHTH, mm.bass(rm + 12, 2 * mm.EIGHTH * 0.85, 0.5), gain=0.36)
        ring.add(t0 + 6 * mm.EIGHTH, mm.bass(rm + 7, 2 * mm.EIGHTH * 0.85, 0.5), gain=0.32)
        for i, tone in enumerate(tones):
            ring.add(t0, mm.pad(mm.midi(tone) + 12, mm.BAR * 0.98), pan=(-0.5, 0.0, 0.5)[i], gain=0.06)
        # light on the water: a rising and falling arpeggio two octaves up
        arp = [mm.midi(x) + 24 for x in tones] + [mm.midi(tones[0]) + 36]
        for i, j in enumerate((0, 1, 2, 3, 2, 1, 2, 1)):
            ring.add(t0 + i * mm.EIGHTH, mm.pluck(arp[j], mm.EIGHTH * 0.9), pan=-0.6 if i % 2 else 0.6,
                     gain=0.06 if i % 2 else 0.075)
        # a lazy backbeat: kick on one and the "and" of two, a soft snare on three
        if bar >= 4:
            for st in (0, 6, 10):
                ring.add(t0 + st * six, k, gain=0.6)
            ring.add(t0 + 8 * six, s, gain=0.3)
            if bar % 4 == 3:
                ring.add(t0 + 14 * six, s, gain=0.18)
                ring.add(t0 + 15 * six, s, gain=0.22)
        for st in (2, 6, 10, 14):
            ring.add(t0 + st * six, hc, pan=0.3, gain=0.12)
        if bar % 2 == 1:
            ring.add(t0 + 12 * six, ho, pan=0.3, gain=0.09)
        if bar in (0, 8, 16):
            ring.add(t0, cr, pan=-0.3, gain=0.18)
    lead_ring = mm.Ring()
    for start, phrase in HARBOUR_LEAD.items():
        t0 = start * mm.BAR
        for st, ln, note in phrase:
            lead_ring.add(t0 + st * mm.EIGHTH, mm.lead(mm.midi(note), ln * mm.EIGHTH * 0.92), pan=0.1, gain=0.26)
    ring.buf += echoed(lead_ring, 3, 0.35, 4)
    return ring.buf


# ---------------------------------------------------------------- Cold Storage
LAB_CHORDS = {
    "Em": ("E2", ["E3", "G3", "B3"]), "C": ("C2", ["C3", "E3", "G3"]), "D": ("D2", ["D3", "F#3", "A3"]),
    "Bm": ("B1", ["B2", "D3", "F#3"]), "Am": ("A1", ["A2", "C3", "E3"]), "F": ("F2", ["F3", "A3", "C4"]),
    "B": ("B1", ["B2", "D#3", "F#3"]),
}
LAB_PROGRESSION = (["Em", "Em", "C", "D"] * 2 + ["Em", "F", "Em", "B"] * 2 + ["Am", "C", "Bm", "Em"] * 2 +
                   ["C", "D", "Em", "Em", "C", "D", "B", "B"] + ["Em", "F", "Em", "B"])
LAB_LEAD = {
    8: [(0, 6, "B4"), (6, 2, "C5"), (8, 8, "B4"), (16, 4, "E5"), (20, 4, "F5"), (24, 8, "D#5")],
    12: [(0, 4, "G5"), (4, 4, "F#5"), (8, 8, "E5"), (16, 4, "F5"), (20, 4, "E5"), (24, 8, "B4")],
    16: [(0, 4, "A4"), (4, 2, "C5"), (6, 2, "E5"), (8, 8, "G5"), (16, 4, "F#5"), (20, 4, "D5"), (24, 8, "E5")],
    20: [(0, 4, "A5"), (4, 4, "G5"), (8, 8, "F#5"), (16, 4, "G5"), (20, 4, "F#5"), (24, 8, "E5")],
    24: [(0, 8, "E5"), (8, 8, "F#5"), (16, 8, "G5"), (24, 8, "F#5")],
    28: [(0, 4, "E5"), (4, 4, "G5"), (8, 8, "B5"), (16, 16, "D#5")],
}


def compose_lab():
    configure(132, 36)
    ring = mm.Ring()
    six = mm.EIGHTH / 2
    k, s, ho, hc, cr = mm.kick(), mm.snare(), mm.hat(True), mm.hat(False), mm.crash()
    for bar, name in enumerate(LAB_PROGRESSION):
        t0 = bar * mm.BAR
        root, tones = LAB_CHORDS[name]
        rm = mm.midi(root)
        quiet = bar < 4
        # a pulsing bass in sixteenths, the octave on every fourth
        for st in range(16):
            off = 12 if st % 4 == 3 else 0
            ring.add(t0 + st * six, mm.bass(rm + off, six * 0.7, 1.1), gain=0.24 if st % 4 == 0 else 0.17)
        # a ticking ostinato: root, fifth, minor seventh and the octave, high up
        pattern = (0, 7, 12, 7, 10, 7, 12, 15)
        for i, off in enumerate(pattern):
            ring.add(t0 + i * mm.EIGHTH, mm.pluck(rm + 36 + off, mm.EIGHTH * 0.6), pan=-0.5 if i % 2 else 0.4,
                     gain=0.06)
        # glassy stabs on the second and fourth beats
        for st in (2, 6):
            for i, tone in enumerate(tones):
                ring.add(t0 + st * mm.EIGHTH, mm.pad(mm.midi(tone) + 24, mm.EIGHTH * 0.5),
                         pan=(-0.4, 0.4, 0.0)[i], gain=0.035)
        if not quiet:
            for beat in range(4):
                ring.add(t0 + beat * 4 * six, k, gain=0.65)
            for st in (4, 12):
                ring.add(t0 + st * six, s, gain=0.36)
            if bar % 8 == 7:
                for st in (13, 14, 15):
                    ring.add(t0 + st * six, s, gain=0.2 + 0.05 * (st - 13))
        for st in range(16):
            ring.add(t0 + st * six, hc, pan=0.35, gain=0.14 if st % 4 == 2 else 0.08)
        if not quiet and bar % 2 == 0:
            ring.add(t0 + 14 * six, ho, pan=0.35, gain=0.1)
        if bar in (4, 12, 20, 28):
            ring.add(t0, cr, pan=-0.3, gain=0.2)
    lead_ring = mm.Ring()
    for start, phrase in LAB_LEAD.items():
        t0 = start * mm.BAR
        for st, ln, note in phrase:
            lead_ring.add(t0 + st * mm.EIGHTH, mm.lead(mm.midi(note), ln * mm.EIGHTH * 0.9), pan=0.15, gain=0.24)
    ring.buf += echoed(lead_ring, 3, 0.3, 4)
    return ring.buf


PIECES = {"city": (compose_city, "CityMusic.ogg", "1795"),
          "harbour": (compose_harbour, "HarbourMusic.ogg", "1793"), "lab": (compose_lab, "LabMusic.ogg", "1794")}


def main():
    data = os.path.abspath(sys.argv[1])
    names = sys.argv[2:] or list(PIECES)
    for name in names:
        compose, file, serial = PIECES[name]
        x = mm.master(compose())
        out = os.path.join(data, "sounds", file)
        os.makedirs(os.path.dirname(out), exist_ok=True)
        inter = np.empty(2 * mm.LENGTH)
        inter[0::2], inter[1::2] = x[0], x[1]
        with tempfile.TemporaryDirectory() as tmp:
            wav = os.path.join(tmp, name + ".wav")
            write_wav(wav, inter, channels=2)
            subprocess.run(["oggenc", "-Q", "-q", "4", "--serial", serial, "-o", out, wav], check=True)
        print(f"make_level_music: {file} {mm.LENGTH / RATE:.1f} s")


if __name__ == "__main__":
    main()
