#!/usr/bin/python3
"""Writes DATA_DIR/sounds/BackgroundMusic.ogg. Usage: make_music.py DATA_DIR"""
import os
import subprocess
import sys
import tempfile

import numpy as np

from synth import RATE, write_wav


def main():
    data = os.path.abspath(sys.argv[1])
    t = np.arange(64 * RATE) / RATE
    x = 0.2 * np.sin(2 * np.pi * 110 * t) * (0.6 + 0.4 * np.sin(2 * np.pi * 0.5 * t))
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "music.wav")
        write_wav(wav, np.repeat(x, 2), channels=2)
        subprocess.run(["oggenc", "-Q", "-q", "5", "-o", os.path.join(data, "sounds", "BackgroundMusic.ogg"), wav], check=True)
    print("make_music: 64 s")


if __name__ == "__main__":
    main()
