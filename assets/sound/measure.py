#!/usr/bin/python3
"""Prints length, peak and loudest 100 ms (RMS, dBFS) of sound files, so
effects and music can be compared. Decodes through sox, so it reads .wav and
.ogg alike. Usage: measure.py FILE..."""
import subprocess
import sys

import numpy as np

RATE = 44100


def samples(path):
    raw = subprocess.run(["sox", path, "-t", "raw", "-r", str(RATE), "-e", "floating-point", "-b", "32",
                          "-c", "1", "-"], check=True, capture_output=True).stdout
    return np.frombuffer(raw, dtype="<f4").astype(np.float64)


def db(v):
    return 20 * np.log10(max(v, 1e-12))


def loudest(x, seconds=0.1):
    n = int(seconds * RATE)
    if len(x) <= n:
        return np.sqrt(np.mean(x ** 2))
    c = np.cumsum(np.concatenate([[0.0], x ** 2]))
    return np.sqrt(np.max((c[n:] - c[:-n]) / n))


def main():
    print(f"{'file':<22}{'length s':>9}{'peak dB':>9}{'loud100':>9}{'RMS dB':>8}")
    for path in sys.argv[1:]:
        x = samples(path)
        print(f"{path.split('/')[-1]:<22}{len(x) / RATE:>9.3f}{db(np.max(np.abs(x))):>9.2f}"
              f"{db(loudest(x)):>9.2f}{db(np.sqrt(np.mean(x ** 2))):>8.2f}")


if __name__ == "__main__":
    main()
