"""Shared synthesis: envelopes, the state-variable filter, noise, mixing,
finishing (DC, fades, peak) and the building blocks of hits and chimes."""

import math
import struct
import wave


SR = 44100
PEAK = 10 ** (-1.0 / 20.0)  # -1 dBFS
TWO_PI = 2.0 * math.pi


# ---------------------------------------------------------------- helpers


def samples(duration):
    return int(round(duration * SR))


def interp(points, t):
    """Piecewise-linear value of [(time, value), ...] at time t, clamped."""
    if t <= points[0][0]:
        return points[0][1]
    for (t0, v0), (t1, v1) in zip(points, points[1:]):
        if t <= t1:
            u = (t - t0) / (t1 - t0) if t1 > t0 else 1.0
            return v0 + (v1 - v0) * u
    return points[-1][1]


def interp_log(points, t):
    """Like interp, but glides in log frequency so pitch bends sound even."""
    logged = [(pt, math.log(v)) for pt, v in points]
    return math.exp(interp(logged, t))


def mix(dest, src, offset=0, gain=1.0):
    """Add src into dest starting at sample offset, growing dest if needed."""
    end = offset + len(src)
    if end > len(dest):
        dest.extend([0.0] * (end - len(dest)))
    for i, v in enumerate(src):
        dest[offset + i] += v * gain
    return dest


class Svf:
    """Topology-preserving state-variable filter (stable while the cutoff moves)."""

    def __init__(self):
        self.ic1 = 0.0
        self.ic2 = 0.0
        self.set(1000.0, 0.707)

    def set(self, fc, q):
        fc = min(max(fc, 10.0), SR * 0.45)
        g = math.tan(math.pi * fc / SR)
        self.k = 1.0 / q
        self.a1 = 1.0 / (1.0 + g * (g + self.k))
        self.a2 = g * self.a1
        self.a3 = g * self.a2

    def tick(self, x):
        """Return (low, band_unity_peak, high) for one input sample."""
        v3 = x - self.ic2
        v1 = self.a1 * self.ic1 + self.a2 * v3
        v2 = self.ic2 + self.a2 * self.ic1 + self.a3 * v3
        self.ic1 = 2.0 * v1 - self.ic1
        self.ic2 = 2.0 * v2 - self.ic2
        return v2, self.k * v1, x - self.k * v1 - v2


def filt(signal, mode, fc, q=0.707):
    """Run a signal through an SVF; fc may be a number or a function of time."""
    f = Svf()
    out = []
    moving = callable(fc)
    if not moving:
        f.set(fc, q)
    pick = {"low": 0, "band": 1, "high": 2}[mode]
    for i, x in enumerate(signal):
        # Re-tune every 16 samples: smooth enough for sweeps, far cheaper.
        if moving and i % 16 == 0:
            f.set(fc(i / SR), q)
        out.append(f.tick(x)[pick])
    return out


def noise(rng, n):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def exp_env(n, tau, attack=0.0):
    out = []
    a = samples(attack)
    for i in range(n):
        t = i / SR
        g = math.exp(-t / tau)
        if i < a:
            g *= i / a
        out.append(g)
    return out


def finish(signal, fade_in=0.003, fade_out=0.006):
    """Remove DC, fade both ends with raised cosines and normalise the peak."""
    # One-pole high-pass at 20 Hz keeps rumbles but drops any offset drift.
    r = math.exp(-TWO_PI * 20.0 / SR)
    out = []
    px = py = 0.0
    for x in signal:
        y = x - px + r * py
        px, py = x, y
        out.append(y)
    n = len(out)
    fi, fo = max(1, samples(fade_in)), max(1, samples(fade_out))
    for i in range(min(fi, n)):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fi)
    for i in range(min(fo, n)):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fo)
    # The fades leave a small offset; take it out along a Hann window so the
    # ends stay at zero.
    window = [0.5 - 0.5 * math.cos(TWO_PI * i / (n - 1)) for i in range(n)]
    c = sum(out) / sum(window)
    out = [v - c * w for v, w in zip(out, window)]
    peak = max(abs(v) for v in out) or 1.0
    return [v * PEAK / peak for v in out]


def write_wav(path, signal):
    data = [max(-32767, min(32767, int(round(v * 32767.0)))) for v in signal]
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(struct.pack("<%dh" % len(data), *data))


def level(signal, target_peak):
    peak = max(abs(v) for v in signal) or 1.0
    return [v * target_peak / peak for v in signal]


def thump(duration, f_start, f_end, f_tau, a_tau, attack=0.001):
    """A sine whose pitch drops quickly: the low body of a hit."""
    n = samples(duration)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / SR
        f = f_end + (f_start - f_end) * math.exp(-t / f_tau)
        phase += TWO_PI * f / SR
        g = math.exp(-t / a_tau) * (min(1.0, t / attack) if attack > 0 else 1.0)
        out.append(math.sin(phase) * g)
    return out


def burst(rng, duration, mode, fc, q, tau, attack=0.0005):
    n = samples(duration)
    src = filt(noise(rng, n), mode, fc, q)
    env = exp_env(n, tau, attack)
    return [s * e for s, e in zip(src, env)]


def saturate(signal, drive):
    norm = math.tanh(drive)
    return [math.tanh(v * drive) / norm for v in signal]


def punch(rng, duration, body, crack, flesh, drive, extra=None):
    out = []
    mix(out, thump(duration, *body["sweep"]), 0, body["gain"])
    mix(out, burst(rng, duration, crack["mode"], crack["fc"], crack["q"],
                   crack["tau"]), 0, crack["gain"])
    mix(out, burst(rng, duration, "low", flesh["fc"], 0.8, flesh["tau"]),
        0, flesh["gain"])
    if extra:
        mix(out, extra, 0, 1.0)
    out = saturate(out, drive)
    return finish(out, 0.0015, 0.02)


def crackle(rng, duration, rate, fc, tau):
    """Sparse random ticks that thin out over time: a crunchy texture."""
    n = samples(duration)
    raw = []
    for i in range(n):
        t = i / SR
        p = rate / SR * math.exp(-t / tau)
        raw.append(rng.uniform(-1.0, 1.0) if rng.random() < p else 0.0)
    # Each tick rings briefly at fc; the low-pass keeps them from snapping.
    return filt(filt(raw, "band", fc, 2.5), "low", 2.5 * fc, 0.7)


def bell_note(freq, duration, tau):
    """Bright chime: a few harmonics plus one inharmonic shimmer partial."""
    n = samples(duration)
    parts = ((1.0, 1.0, 1.0), (2.0, 0.45, 0.6), (3.0, 0.25, 0.4),
             (4.16, 0.12, 0.3))
    out = []
    for i in range(n):
        t = i / SR
        v = 0.0
        for mult, gain, decay in parts:
            v += gain * math.sin(TWO_PI * freq * mult * t) * math.exp(-t / (tau * decay))
        # Soft start, and a soft end so a note cut short does not click.
        out.append(v * min(1.0, t / 0.002, (n - 1 - i) / (0.01 * SR)))
    return out


# ---------------------------------------------------------------- more building blocks


def tone(duration, freq, tau, partials=((1.0, 1.0),), attack=0.001, phase=0.0):
    """Decaying sum of sines: partials are (frequency ratio, gain)."""
    n = samples(duration)
    out = []
    for i in range(n):
        t = i / SR
        g = math.exp(-t / tau) * (min(1.0, t / attack) if attack > 0 else 1.0)
        out.append(g * sum(a * math.sin(TWO_PI * freq * r * t + phase) for r, a in partials))
    return out


def glide(duration, points, tau=None, harmonics=((1, 1.0),)):
    """An oscillator following [(time, Hz), ...] in log pitch, optionally decaying with tau."""
    n = samples(duration)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / SR
        phase += TWO_PI * interp_log(points, t) / SR
        g = math.exp(-t / tau) if tau else 1.0
        out.append(g * sum(a * math.sin(h * phase) for h, a in harmonics))
    return out


def shape(signal, points):
    """Multiply by a piecewise-linear envelope [(time, gain), ...]."""
    return [v * interp(points, i / SR) for i, v in enumerate(signal)]


def ticks(rng, duration, rate, fc, q=3.0, decay=None):
    """Random clicks ringing at fc: crackle without the thinning-out of crackle()."""
    n = samples(duration)
    raw = [0.0] * n
    for i in range(n):
        p = rate / SR
        if decay:
            p *= math.exp(-(i / SR) / decay)
        if rng.random() < p:
            raw[i] = rng.uniform(-1.0, 1.0) * rng.uniform(0.3, 1.0)
    return filt(raw, "band", fc, q)


def finish_loop(signal, length, xfade=0.08):
    """Cut a seamless loop of `length` seconds out of a longer signal: high-pass the whole, then fold
    its tail over the head with an equal-power crossfade, so the last sample runs on into the first."""
    r = math.exp(-TWO_PI * 20.0 / SR)
    hp = []
    px = py = 0.0
    for x in signal:
        y = x - px + r * py
        px, py = x, y
        hp.append(y)
    skip = samples(0.1)  # the filter's own start-up
    n, m = samples(length), samples(xfade)
    if skip + n + m > len(hp):
        raise ValueError("finish_loop: signal too short for the loop and its crossfade")
    src = hp[skip:]
    out = list(src[:n])
    for i in range(m):
        u = i / m
        out[i] = src[i] * math.sqrt(u) + src[n + i] * math.sqrt(1.0 - u)
    mean = sum(out) / n
    out = [v - mean for v in out]
    peak = max(abs(v) for v in out) or 1.0
    return [v * PEAK / peak for v in out]
