"""Small synthesis kit: envelopes, oscillators, FFT filters, loudness."""
import wave

import numpy as np

RATE = 44100


def t_axis(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def noise(seconds, seed):
    return np.random.default_rng(seed).uniform(-1, 1, int(seconds * RATE))


def fft_filter(x, low=None, high=None, slope=1.0):
    """Smooth band-pass in the frequency domain: frequencies below `low` and
    above `high` roll off with a gentle curve."""
    n = len(x)
    spec = np.fft.rfft(x)
    f = np.fft.rfftfreq(n, 1 / RATE)
    gain = np.ones_like(f)
    if high is not None:
        gain /= 1 + (f / high) ** (4 * slope)
    if low is not None:
        gain /= 1 + (np.maximum(f, 1e-3) / low) ** (-4 * slope)
    return np.fft.irfft(spec * gain, n)


def sweep(f0, f1, seconds, curve="exp"):
    """Phase of a frequency sweep from f0 to f1."""
    t = t_axis(seconds)
    if curve == "exp":
        f = f0 * (f1 / f0) ** (t / seconds)
    else:
        f = f0 + (f1 - f0) * t / seconds
    return 2 * np.pi * np.cumsum(f) / RATE


def env_ad(n, attack, decay_tau):
    """Attack (s) then exponential decay with time constant decay_tau (s)."""
    t = np.arange(n) / RATE
    a = np.clip(t / max(attack, 1e-4), 0, 1)
    return a * np.exp(-np.maximum(t - attack, 0) / decay_tau)


def fade(x, fade_in=0.003, fade_out=0.01):
    """Short fades so that no sound starts or ends on a step."""
    x = x.copy()
    n_in = max(1, int(fade_in * RATE))
    n_out = max(1, int(fade_out * RATE))
    x[:n_in] *= np.linspace(0, 1, n_in) ** 2
    x[-n_out:] *= np.linspace(1, 0, n_out) ** 2
    return x


def db(v):
    return 20 * np.log10(max(v, 1e-12))


def loudest_rms(x, window=0.1):
    n = int(window * RATE)
    if len(x) <= n:
        return np.sqrt(np.mean(x ** 2))
    c = np.cumsum(np.concatenate([[0.0], x ** 2]))
    return np.sqrt(np.max((c[n:] - c[:-n]) / n))


def level(x, rms_db=-15.0, peak_db=-1.5):
    """Scales the loudest 100 ms to rms_db, then soft-limits peaks to peak_db."""
    x = x - np.mean(x)
    x = x * 10 ** (rms_db / 20) / max(loudest_rms(x), 1e-9)
    ceiling = 10 ** (peak_db / 20)
    peak = np.max(np.abs(x))
    if peak > ceiling * 0.7:
        knee = ceiling * 0.7
        over = np.abs(x) > knee
        y = x.copy()
        y[over] = np.sign(x[over]) * (knee + (ceiling - knee) * np.tanh((np.abs(x[over]) - knee) / (ceiling - knee)))
        x = y
    return x


def write_wav(path, x, channels=1):
    data = np.clip(x, -1, 1)
    pcm = (data * 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
