#!/usr/bin/python3
"""Synthesizes the six sound effects into DATA_DIR/sounds/*.wav and writes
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


SOUNDS = {
    "UziFire": uzi_fire,
    "Laser": laser,
    "Throw": throw,
    "Missile": missile,
    "Explosion": explosion,
    "Blood": blood,
}

# The loudest 100 ms of each effect, in dBFS: alike, except that the big ones
# are a little louder and the frequent Uzi a little quieter.
LEVELS = {"UziFire": -14.0, "Laser": -13.0, "Throw": -13.5, "Missile": -12.5, "Explosion": -11.0, "Blood": -13.0}


def main():
    data = os.path.abspath(sys.argv[1])
    outdir = os.path.join(data, "sounds")
    os.makedirs(outdir, exist_ok=True)
    lines = ["<sounds>"]
    for name, fn in SOUNDS.items():
        x = fade(level(fn(), LEVELS[name], -1.5), 0.001, 0.005)
        write_wav(os.path.join(outdir, name + ".wav"), x)
        lines.append(f'  <sound name="{name}" file="sounds/{name}.wav"/>')
    lines.append("</sounds>")
    os.makedirs(os.path.join(data, "config"), exist_ok=True)
    with open(os.path.join(data, "config", "sounds.xml"), "w") as f:
        f.write("\n".join(lines) + "\n")
    print(f"make_sounds: {len(SOUNDS)} sounds")


if __name__ == "__main__":
    main()
