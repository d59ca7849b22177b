#!/usr/bin/python3
"""Synthesizes the sound effects into DATA_DIR/sounds/*.wav and writes
DATA_DIR/config/sounds.xml. Usage: make_sounds.py DATA_DIR"""
import os
import sys

import numpy as np

from synth import (RATE, env_ad, fade, fft_filter, level, noise, sweep, t_axis, write_wav)


def uzi_fire():
    """A dry, snappy gunshot: crack, body and a short tail (0.16 s)."""
    n = int(0.16 * RATE)
    crack = fft_filter(noise(0.16, 1), low=1500, high=9000) * env_ad(n, 0.0005, 0.008)
    body = fft_filter(noise(0.16, 2), low=200, high=2500) * env_ad(n, 0.001, 0.03)
    thump = np.sin(sweep(180, 60, 0.16)) * env_ad(n, 0.001, 0.025)
    return fade(0.9 * crack + 1.0 * body + 0.8 * thump, 0.0005, 0.02)


def laser():
    """A descending zap with a bright ring (0.3 s)."""
    n = int(0.3 * RATE)
    ph = sweep(2400, 260, 0.3)
    mod = np.sin(sweep(90, 40, 0.3))
    tone = np.sin(ph + 2.5 * mod) + 0.35 * np.sign(np.sin(ph * 0.5))
    tone = fft_filter(tone, low=150, high=7000)
    return fade(tone * env_ad(n, 0.003, 0.11), 0.002, 0.03)


def throw():
    """A quick whoosh of air (0.28 s) for a shuriken leaving the hand."""
    n = int(0.28 * RATE)
    t = t_axis(0.28)
    x = noise(0.28, 3)
    lo = fft_filter(x, low=600, high=1800)
    hi = fft_filter(x, low=2500, high=6000)
    swell = np.sin(np.pi * np.clip(t / 0.28, 0, 1)) ** 2
    mix = lo * swell + hi * swell ** 3 * 0.8
    whistle = 0.12 * np.sin(sweep(1400, 2600, 0.28)) * swell ** 2
    return fade(mix + whistle, 0.005, 0.03)


def missile():
    """Ignition pop and a roaring, fading rocket hiss (0.7 s)."""
    n = int(0.7 * RATE)
    t = t_axis(0.7)
    pop = np.sin(sweep(140, 45, 0.7)) * env_ad(n, 0.002, 0.05)
    roar = fft_filter(noise(0.7, 4), low=120, high=1800) * env_ad(n, 0.03, 0.35)
    hiss = fft_filter(noise(0.7, 5), low=3000, high=9000) * env_ad(n, 0.05, 0.25) * 0.5
    flutter = 1 + 0.25 * np.sin(2 * np.pi * 23 * t)
    return fade(pop + (roar + hiss) * flutter, 0.002, 0.08)


def explosion():
    """A deep boom with a crackling tail (1.4 s)."""
    n = int(1.4 * RATE)
    t = t_axis(1.4)
    boom = np.sin(sweep(90, 28, 1.4)) * env_ad(n, 0.004, 0.35)
    rumble = fft_filter(noise(1.4, 6), low=25, high=350) * env_ad(n, 0.01, 0.5) * 2.2
    blast = fft_filter(noise(1.4, 7), low=400, high=4000) * env_ad(n, 0.001, 0.08)
    rnd = np.random.default_rng(8)
    crackle = np.zeros(n)
    for _ in range(40):
        at = int(rnd.uniform(0.05, 1.1) * RATE)
        ln = int(0.006 * RATE)
        crackle[at:at + ln] += rnd.uniform(-1, 1, ln) * np.exp(-np.arange(ln) / 80) * np.exp(-t[at] / 0.5)
    crackle = fft_filter(crackle, low=1000, high=8000) * 0.9
    return fade(1.2 * boom + rumble + 0.7 * blast + crackle, 0.001, 0.2)


def blood():
    """A wet splat: a low squelch with a short spatter (0.3 s)."""
    n = int(0.3 * RATE)
    t = t_axis(0.3)
    squelch = np.sin(sweep(320, 90, 0.3) + 3 * np.sin(2 * np.pi * 38 * t)) * env_ad(n, 0.002, 0.06)
    splat = fft_filter(noise(0.3, 9), low=250, high=1600) * env_ad(n, 0.001, 0.04)
    rnd = np.random.default_rng(10)
    drops = np.zeros(n)
    for _ in range(7):
        at = int(rnd.uniform(0.05, 0.22) * RATE)
        ln = int(0.02 * RATE)
        f = rnd.uniform(500, 1100)
        drops[at:at + ln] += np.sin(2 * np.pi * f * np.arange(ln) / RATE * (1 - np.arange(ln) / (3 * ln))) * np.exp(-np.arange(ln) / 150)
    return fade(squelch + 0.9 * splat + 0.25 * drops, 0.001, 0.03)


def _tone(freq_t, seconds, harmonics=((1, 1.0),)):
    """A tone following the frequency curve freq_t (Hz per sample)."""
    ph = 2 * np.pi * np.cumsum(freq_t) / RATE
    return sum(a * np.sin(k * ph) for k, a in harmonics)


def _note(f, seconds, decay, harmonics=((1, 1.0), (2, 0.35), (3, 0.12))):
    n = int(seconds * RATE)
    return _tone(np.full(n, f), seconds, harmonics) * env_ad(n, 0.004, decay)


def _place(x, at, sound):
    """Adds sound into x from `at` seconds on, cut at x's end."""
    i = int(at * RATE)
    m = min(len(x) - i, len(sound))
    x[i:i + m] += sound[:m]


def jump():
    """A light springy hop: a quick rising blip over a puff of air (0.16 s)."""
    n = int(0.16 * RATE)
    t = t_axis(0.16)
    f = 260 * (2.4 ** (t / 0.16))
    blip = _tone(f, 0.16, ((1, 1.0), (2, 0.25))) * env_ad(n, 0.003, 0.05)
    puff = fft_filter(noise(0.16, 21), low=700, high=3500) * env_ad(n, 0.001, 0.025) * 0.5
    return fade(blip + puff, 0.001, 0.02)


def leap():
    """The slug springs through the air: a wet, wobbling upward slide (0.32 s)."""
    n = int(0.32 * RATE)
    t = t_axis(0.32)
    f = 340 * (3.0 ** (t / 0.32)) * (1 + 0.06 * np.sin(2 * np.pi * 19 * t))
    slide = _tone(f, 0.32, ((1, 1.0), (2, 0.4), (3, 0.15))) * env_ad(n, 0.02, 0.12)
    air = fft_filter(noise(0.32, 22), low=1500, high=6000) * np.sin(np.pi * t / 0.32) ** 2 * 0.35
    return fade(slide + air, 0.002, 0.04)


def take_host():
    """The slug takes a body: a squelch, then a rising two-note chime (0.5 s)."""
    n = int(0.5 * RATE)
    t = t_axis(0.5)
    squelch = np.sin(sweep(180, 420, 0.5) + 2.5 * np.sin(2 * np.pi * 31 * t)) * env_ad(n, 0.002, 0.06)
    chime = np.zeros(n)
    for at, f in ((0.08, 659.3), (0.18, 987.8)):
        _place(chime, at, _note(f, 0.5 - at, 0.14))
    return fade(0.8 * squelch + 0.6 * chime, 0.001, 0.05)


def leave_host():
    """The slug lets go: a hollow pop and a falling two-note chime (0.42 s)."""
    n = int(0.42 * RATE)
    pop = np.sin(sweep(600, 140, 0.42)) * env_ad(n, 0.001, 0.03)
    chime = np.zeros(n)
    for at, f in ((0.04, 880.0), (0.14, 587.3)):
        _place(chime, at, _note(f, 0.42 - at, 0.11, ((1, 1.0), (3, 0.2))))
    return fade(0.9 * pop + 0.6 * chime, 0.001, 0.05)


def health_pack():
    """A bright, rising three-note sparkle (0.5 s)."""
    n = int(0.5 * RATE)
    x = np.zeros(n)
    for at, f in ((0.0, 1046.5), (0.07, 1318.5), (0.14, 1568.0)):
        _place(x, at, _note(f, 0.5 - at, 0.12, ((1, 1.0), (2, 0.2), (4, 0.08))))
    shimmer = fft_filter(noise(0.5, 23), low=6000, high=12000) * env_ad(n, 0.05, 0.1) * 0.15
    return fade(x + shimmer, 0.001, 0.05)


def player_hurt():
    """A sharp, buzzy thud with a falling growl: the player is hit (0.26 s)."""
    n = int(0.26 * RATE)
    t = t_axis(0.26)
    f = 210 * (0.5 ** (t / 0.26))
    buzz = np.tanh(3 * _tone(f, 0.26, ((1, 1.0), (2, 0.5), (3, 0.3)))) * env_ad(n, 0.002, 0.08)
    hit = fft_filter(noise(0.26, 24), low=300, high=2500) * env_ad(n, 0.001, 0.02)
    return fade(0.8 * buzz + 0.7 * hit, 0.001, 0.03)


def boss_charge():
    """The boss lowers its head and charges: a rising, rasping roar (0.75 s)."""
    n = int(0.75 * RATE)
    t = t_axis(0.75)
    f = 55 * (2.2 ** (t / 0.75)) * (1 + 0.03 * np.sin(2 * np.pi * 11 * t))
    saw = sum(np.sin(k * 2 * np.pi * np.cumsum(f) / RATE) / k for k in range(1, 12))
    roar = np.tanh(2.5 * saw) * np.clip(t / 0.12, 0, 1) * np.exp(-np.maximum(t - 0.4, 0) / 0.2)
    rasp = fft_filter(noise(0.75, 25), low=400, high=3000) * np.clip(t / 0.2, 0, 1) * np.exp(-t / 0.5) * 0.5
    stomp = np.sin(sweep(90, 35, 0.75)) * env_ad(n, 0.002, 0.07)
    return fade(fft_filter(roar, low=60, high=3500) + rasp + stomp, 0.002, 0.08)


def click():
    """A short, soft tick for a menu button (0.06 s)."""
    n = int(0.06 * RATE)
    tick = np.sin(sweep(2200, 1400, 0.06)) * env_ad(n, 0.0005, 0.008)
    body = np.sin(sweep(700, 500, 0.06)) * env_ad(n, 0.001, 0.015) * 0.6
    return fade(tick + body, 0.0005, 0.01)


def level_won():
    """A short rising fanfare in D major, ending on a held chord (1.3 s)."""
    n = int(1.3 * RATE)
    x = np.zeros(n)
    brass = ((1, 1.0), (2, 0.6), (3, 0.4), (4, 0.2), (5, 0.1))
    for at, f, d in ((0.0, 587.3, 0.12), (0.12, 740.0, 0.12), (0.24, 880.0, 0.12)):
        _place(x, at, _note(f, 1.3 - at, d, brass))
    for f in (587.3, 740.0, 880.0, 1174.7):
        _place(x, 0.4, 0.6 * _note(f, 1.3 - 0.4, 0.35, brass))
    return fade(fft_filter(x, low=150, high=7000), 0.002, 0.15)


def game_lost():
    """A slow, falling minor phrase with a low last note (1.4 s)."""
    n = int(1.4 * RATE)
    x = np.zeros(n)
    tone = ((1, 1.0), (2, 0.3), (3, 0.25))
    for at, f, d in ((0.0, 440.0, 0.18), (0.25, 349.2, 0.18), (0.5, 293.7, 0.2), (0.75, 220.0, 0.4)):
        _place(x, at, _note(f, 1.4 - at, d, tone))
    t = t_axis(1.4)
    x *= 1 + 0.15 * np.sin(2 * np.pi * 5.5 * t)
    return fade(fft_filter(x, low=100, high=5000), 0.002, 0.2)


SOUNDS = {
    "UziFire": uzi_fire,
    "Laser": laser,
    "Throw": throw,
    "Missile": missile,
    "Explosion": explosion,
    "Blood": blood,
    "Jump": jump,
    "Leap": leap,
    "TakeHost": take_host,
    "LeaveHost": leave_host,
    "HealthPack": health_pack,
    "PlayerHurt": player_hurt,
    "BossCharge": boss_charge,
    "Click": click,
    "LevelWon": level_won,
    "GameLost": game_lost,
}

# The loudest 100 ms of each effect, in dBFS: alike, except that the big ones
# are a little louder and the frequent Uzi a little quieter.
LEVELS = {"UziFire": -14.0, "Laser": -13.0, "Throw": -13.5, "Missile": -12.5, "Explosion": -11.0, "Blood": -13.0}
# The feedback sounds sit about 1 dB under the loudest shot (the rocket), so
# that they are heard without covering the fight; the frequent jump and the
# menu click a little lower still.
FEEDBACK = -13.5
LEVELS.update({"Leap": FEEDBACK, "TakeHost": FEEDBACK, "LeaveHost": FEEDBACK, "HealthPack": FEEDBACK,
               "PlayerHurt": FEEDBACK, "BossCharge": FEEDBACK, "LevelWon": FEEDBACK, "GameLost": FEEDBACK,
               "Jump": -15.0, "Click": -16.0})
# Peaks: the shots may reach -1.5 dBFS; the feedback sounds stay 1 dB under.
PEAKS = {name: -2.5 for name in LEVELS}
PEAKS.update({"UziFire": -1.5, "Laser": -1.5, "Throw": -1.5, "Missile": -1.5, "Explosion": -1.5, "Blood": -1.5})


def main():
    data = os.path.abspath(sys.argv[1])
    outdir = os.path.join(data, "sounds")
    os.makedirs(outdir, exist_ok=True)
    lines = ["<sounds>"]
    for name, fn in SOUNDS.items():
        x = fade(level(fn(), LEVELS[name], PEAKS[name]), 0.001, 0.005)
        write_wav(os.path.join(outdir, name + ".wav"), x)
        lines.append(f'  <sound name="{name}" file="sounds/{name}.wav"/>')
    lines.append("</sounds>")
    os.makedirs(os.path.join(data, "config"), exist_ok=True)
    with open(os.path.join(data, "config", "sounds.xml"), "w") as f:
        f.write("\n".join(lines) + "\n")
    print(f"make_sounds: {len(SOUNDS)} sounds")


if __name__ == "__main__":
    main()
