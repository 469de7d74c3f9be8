#!/usr/bin/env python3
"""Draw the game's sprites as SVG into assets/sprites/.

Usage: python3 tools/make_sprites.py [OUTPUT_DIR]

One flat vector style for everything: bold dark outlines (3 px on world
sprites at 100 px per unit, 4 px on UI at the 1280x720 reference), a bright
palette, light from the top left, shading by simple gradients.

The files are rasterised by a small SVG renderer that knows only plain
shapes, so the output uses nothing else: path, rect, circle, ellipse, line,
polygon, polyline, inline fill/stroke attributes and linear/radial
gradients (box coordinates written as percentages, the only form that
renderer reads). There are no groups or transforms either: the drawing code
below keeps a transform stack and bakes every coordinate. Anything that must
look clipped (camo, rays, reflections) is cut in Python with polygon
clipping. Every shape stays inside its view box.
Random details come from fixed seeds, so every run writes the same bytes.

Also writes sprites.json: the backgrounds at 20 px per unit, and every UI
sprite listed at 100 (UI is sized in reference-screen pixels, so only its
pixel size matters). Sprites not listed use 100 px per unit, pivot centre.
"""

import json
import math
import os
import random
import re
import sys
from contextlib import contextmanager

# ---------------------------------------------------------------- palette

INK = "#2B2840"  # every outline
INK_SOFT = "#4A4570"
WHITE = "#FFFFFF"

SKIN_HI = "#F2F5FA"  # the figure: near white, cool grey shade
SKIN_SH = "#C2CBDC"
BLUSH = "#FF8FA3"

YELLOW = "#FFD23F"
YELLOW_HI = "#FFF0A0"
GOLD_DK = "#D9920B"
ORANGE = "#FF9F1C"
ORANGE_DK = "#E0620D"
RED = "#FF5A5F"
RED_DK = "#C8203A"
GREEN_HI = "#8BEA6B"
GREEN = "#4CC94A"
GREEN_DK = "#238A3A"
BLUE_HI = "#7CCBFF"
BLUE = "#3FA9F5"
BLUE_DK = "#1C6FD1"
PURPLE_HI = "#B08CFF"
PURPLE = "#7B4DFF"
PURPLE_DK = "#4F28C2"
PINK = "#FF6FA8"
TEAL = "#2EC4B6"
STEEL_HI = "#F4F7FA"
STEEL = "#C3CDD8"
STEEL_DK = "#7E8B99"
GUNMETAL = "#4D5666"

PANEL_HI = "#4B45A0"
PANEL_DK = "#2C2868"

W_LINE = 3  # outline of world sprites (figure, effects, floor)
U_LINE = 4  # outline of UI sprites


# ---------------------------------------------------------------- geometry


def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pct(v):
    return fmt(v * 100) + "%"


def mat_mul(m, n):
    a, b, c, d, e, f = m
    a2, b2, c2, d2, e2, f2 = n
    return (
        a * a2 + c * b2,
        b * a2 + d * b2,
        a * c2 + c * d2,
        b * c2 + d * d2,
        a * e2 + c * f2 + e,
        b * e2 + d * f2 + f,
    )


def apply(m, x, y):
    a, b, c, d, e, f = m
    return a * x + c * y + e, b * x + d * y + f


def rot_pt(x, y, deg, cx=0.0, cy=0.0):
    t = math.radians(deg)
    dx, dy = x - cx, y - cy
    return cx + dx * math.cos(t) - dy * math.sin(t), cy + dx * math.sin(t) + dy * math.cos(t)


def area2(poly):
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1]))


def clip_convex(subject, clipper):
    """Sutherland-Hodgman: the part of polygon `subject` inside convex `clipper`."""
    sign = 1 if area2(clipper) > 0 else -1
    out = list(subject)
    n = len(clipper)
    for i in range(n):
        ax, ay = clipper[i]
        bx, by = clipper[(i + 1) % n]

        def side(p):
            return sign * ((bx - ax) * (p[1] - ay) - (by - ay) * (p[0] - ax))

        inp, out = out, []
        if not inp:
            break
        for j, p in enumerate(inp):
            q = inp[j - 1]
            sp, sq = side(p), side(q)
            if sp >= 0:
                if sq < 0:
                    t = sq / (sq - sp)
                    out.append((q[0] + (p[0] - q[0]) * t, q[1] + (p[1] - q[1]) * t))
                out.append(p)
            elif sq >= 0:
                t = sq / (sq - sp)
                out.append((q[0] + (p[0] - q[0]) * t, q[1] + (p[1] - q[1]) * t))
    return out


def rrect_poly(x, y, w, h, r, n=10):
    """Convex polygon of a rounded rectangle (for clipping)."""
    r = min(r, w / 2, h / 2)
    pts = []
    for cx, cy, a0 in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)):
        for i in range(n + 1):
            a = math.radians(a0 + 90 * i / n)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def circle_poly(cx, cy, r, n=48):
    return [(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n)) for i in range(n)]


def catmull_closed(pts, steps=6):
    """Sample a smooth closed curve through the points."""
    out = []
    n = len(pts)
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(
                0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2
                       + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3)
                for k in (0, 1)))
    return out


def smooth_path(pts):
    """Closed cubic path through the points (Catmull-Rom as Bezier)."""
    n = len(pts)
    d = f"M {fmt(pts[0][0])} {fmt(pts[0][1])}"
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += " C " + " ".join(fmt(v) for v in (*c1, *c2, *p2))
    return d + " Z"


def blob_pts(cx, cy, r, rng, n=7, jitter=0.28, sx=1.0, sy=1.0):
    pts = []
    off = rng.uniform(0, math.tau)
    for i in range(n):
        a = off + math.tau * i / n
        rr = r * (1 + rng.uniform(-jitter, jitter))
        pts.append((cx + sx * rr * math.cos(a), cy + sy * rr * math.sin(a)))
    return pts


def star_pts(cx, cy, ro, ri, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + 180.0 * i / n)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def inside_capsule(p, w, h, margin):
    """Is p at least `margin` inside the outer edge of a w x h vertical capsule sprite?"""
    r = w / 2
    y = min(max(p[1], r), h - r)
    return math.hypot(p[0] - r, p[1] - y) <= r - margin


# ---------------------------------------------------------------- canvas

_TOKEN = re.compile(r"[MLHVCSQAZ]|-?(?:\d+\.?\d*|\.\d+)(?:e-?\d+)?")
_ARITY = {"M": 2, "L": 2, "H": 1, "V": 1, "C": 6, "S": 4, "Q": 4, "A": 7, "Z": 0}


class Canvas:
    """An SVG document with a transform stack baked into the coordinates."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs, self.items = [], []
        self.m = (1, 0, 0, 1, 0, 0)
        self.sws = 1.0  # stroke width multiplier
        self.nid = 0

    # transforms --------------------------------------------------------
    @contextmanager
    def at(self, x=0.0, y=0.0, s=1.0, rot=0.0, sx=None, sy=None, stroke=None):
        """Draw in a frame moved to (x, y), turned by rot degrees, scaled by s.
        stroke: multiplier of stroke widths in this frame (default: follows the scale)."""
        saved = (self.m, self.sws)
        t = math.radians(rot)
        sx = s if sx is None else sx
        sy = s if sy is None else sy
        self.m = mat_mul(self.m, (math.cos(t) * sx, math.sin(t) * sx, -math.sin(t) * sy, math.cos(t) * sy, x, y))
        self.sws = self.sws * math.sqrt(abs(sx * sy)) if stroke is None else stroke
        try:
            yield self
        finally:
            self.m, self.sws = saved

    def _scale(self):
        a, b, c, d, _, _ = self.m
        return math.sqrt(abs(a * d - b * c))

    def _rotated(self):
        a, b, c, d, _, _ = self.m
        return abs(b) > 1e-9 or abs(c) > 1e-9 or a < 0 or d < 0

    def _pt(self, x, y):
        return apply(self.m, x, y)

    # gradients ---------------------------------------------------------
    def _stops(self, stops):
        out = []
        for st in stops:
            off, col = st[0], st[1]
            op = st[2] if len(st) > 2 else 1
            extra = f' stop-opacity="{fmt(op)}"' if op != 1 else ""
            out.append(f'<stop offset="{fmt(off)}" stop-color="{col}"{extra}/>')
        return "".join(out)

    def lin(self, stops, x1=0.0, y1=0.0, x2=0.0, y2=1.0, user=False):
        """Linear gradient; in the shape's box (0..1) unless user, then in local coordinates."""
        self.nid += 1
        gid = f"g{self.nid}"
        if user:
            x1, y1 = (fmt(v) for v in self._pt(x1, y1))
            x2, y2 = (fmt(v) for v in self._pt(x2, y2))
            units = ' gradientUnits="userSpaceOnUse"'
        else:
            # the renderer reads box coordinates only as percentages
            x1, y1, x2, y2 = (pct(v) for v in (x1, y1, x2, y2))
            units = ""
        self.defs.append(
            f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}"{units}>'
            f"{self._stops(stops)}</linearGradient>")
        return f"url(#{gid})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        self.nid += 1
        gid = f"g{self.nid}"
        fx = cx if fx is None else fx
        fy = cy if fy is None else fy
        if user:
            cx, cy = self._pt(cx, cy)
            fx, fy = self._pt(fx, fy)
            r = r * self._scale()
            cx, cy, r, fx, fy = (fmt(v) for v in (cx, cy, r, fx, fy))
            units = ' gradientUnits="userSpaceOnUse"'
        else:
            cx, cy, r, fx, fy = (pct(v) for v in (cx, cy, r, fx, fy))
            units = ""
        self.defs.append(
            f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}" fx="{fx}" fy="{fy}"{units}>'
            f"{self._stops(stops)}</radialGradient>")
        return f"url(#{gid})"

    # styles ------------------------------------------------------------
    def _style(self, fill=None, stroke=None, sw=None, gsw=None, op=None, fop=None, sop=None, lc="round",
               lj="round", rule=None):
        """sw: stroke width that follows the frame's stroke multiplier (outlines);
        gsw: stroke width that follows the geometry (thick strokes that are part of a shape).
        Both may be given; the widths add up."""
        s = f' fill="{fill or "none"}"'
        if fop is not None:
            s += f' fill-opacity="{fmt(fop)}"'
        if rule:
            s += f' fill-rule="{rule}"'
        if stroke:
            width = (sw or 0) * self.sws + (gsw or 0) * self._scale()
            s += f' stroke="{stroke}" stroke-width="{fmt(width or self.sws)}"'
            s += f' stroke-linecap="{lc}" stroke-linejoin="{lj}"'
            if sop is not None:
                s += f' stroke-opacity="{fmt(sop)}"'
        if op is not None:
            s += f' opacity="{fmt(op)}"'
        return s

    # shapes ------------------------------------------------------------
    def rect(self, x, y, w, h, rx=0.0, **st):
        if self._rotated():
            self.path(rrect_d(x, y, w, h, rx), **st)
            return
        x0, y0 = self._pt(x, y)
        x1, y1 = self._pt(x + w, y + h)
        sx = abs(self.m[0])
        sy = abs(self.m[3])
        r = ""
        if rx > 0:
            rx = min(rx, w / 2, h / 2)
            r = f' rx="{fmt(rx * sx)}"'
            if abs(sx - sy) > 1e-6:
                r += f' ry="{fmt(rx * sy)}"'
        self.items.append(
            f'<rect x="{fmt(min(x0, x1))}" y="{fmt(min(y0, y1))}" width="{fmt(abs(x1 - x0))}" '
            f'height="{fmt(abs(y1 - y0))}"{r}{self._style(**st)}/>')

    def circle(self, cx, cy, r, **st):
        x, y = self._pt(cx, cy)
        self.items.append(f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r * self._scale())}"{self._style(**st)}/>')

    def ellipse(self, cx, cy, rx, ry, **st):
        if self._rotated():
            self.path(f"M {cx - rx} {cy} A {rx} {ry} 0 1 0 {cx + rx} {cy} A {rx} {ry} 0 1 0 {cx - rx} {cy} Z", **st)
            return
        x, y = self._pt(cx, cy)
        self.items.append(
            f'<ellipse cx="{fmt(x)}" cy="{fmt(y)}" rx="{fmt(rx * abs(self.m[0]))}" ry="{fmt(ry * abs(self.m[3]))}"'
            f"{self._style(**st)}/>")

    def line(self, x1, y1, x2, y2, **st):
        a = self._pt(x1, y1)
        b = self._pt(x2, y2)
        self.items.append(
            f'<line x1="{fmt(a[0])}" y1="{fmt(a[1])}" x2="{fmt(b[0])}" y2="{fmt(b[1])}"{self._style(**st)}/>')

    def poly(self, pts, closed=True, **st):
        if len(pts) < 2:
            return
        ps = " ".join(f"{fmt(x)},{fmt(y)}" for x, y in (self._pt(*p) for p in pts))
        tag = "polygon" if closed else "polyline"
        self.items.append(f'<{tag} points="{ps}"{self._style(**st)}/>')

    def path(self, d, **st):
        self.items.append(f'<path d="{self._xform_path(d)}"{self._style(**st)}/>')

    def _xform_path(self, d):
        toks = _TOKEN.findall(d)
        out = []
        i = 0
        cur = (0.0, 0.0)
        start = (0.0, 0.0)
        cmd = None
        a, b, c, dd, _, _ = self.m
        det = a * dd - b * c
        s = math.sqrt(abs(det))
        rot = math.degrees(math.atan2(b, a))
        while i < len(toks):
            t = toks[i]
            if t in _ARITY:
                cmd = t
                i += 1
                if cmd == "Z":
                    out.append("Z")
                    cur = start
                    continue
            n = _ARITY[cmd]
            v = [float(x) for x in toks[i:i + n]]
            i += n
            if cmd == "H":
                cmd2, v = "L", [v[0], cur[1]]
            elif cmd == "V":
                cmd2, v = "L", [cur[0], v[0]]
            else:
                cmd2 = cmd
            if cmd2 == "A":
                rx, ry, phi, large, sweep, x, y = v
                if det < 0:
                    sweep = 1 - sweep
                px, py = self._pt(x, y)
                out.append(f"A {fmt(rx * s)} {fmt(ry * s)} {fmt(phi + rot)} {int(large)} {int(sweep)} {fmt(px)} {fmt(py)}")
                cur = (x, y)
            else:
                pts = [self._pt(v[k], v[k + 1]) for k in range(0, len(v), 2)]
                out.append(cmd2 + " " + " ".join(f"{fmt(px)} {fmt(py)}" for px, py in pts))
                cur = (v[-2], v[-1])
                if cmd2 == "M":
                    start = cur
                    cmd = "L"  # extra pairs after M are lines
        return " ".join(out)

    def svg(self):
        defs = f"<defs>{''.join(self.defs)}</defs>\n" if self.defs else ""
        body = "\n".join(self.items)
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">\n{defs}{body}\n</svg>\n')


def rrect_d(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    if r <= 0:
        return f"M {x} {y} H {x + w} V {y + h} H {x} Z"
    return (f"M {x + r} {y} H {x + w - r} A {r} {r} 0 0 1 {x + w} {y + r} V {y + h - r} "
            f"A {r} {r} 0 0 1 {x + w - r} {y + h} H {x + r} A {r} {r} 0 0 1 {x} {y + h - r} "
            f"V {y + r} A {r} {r} 0 0 1 {x + r} {y} Z")


def union(c, shapes, fill, ink=INK, sw=U_LINE):
    """Outline a group of overlapping shapes as one silhouette: a wide ink pass, then the fill pass.
    shapes: callables taking style keywords."""
    for sh in shapes:
        sh(fill=ink, stroke=ink, sw=2 * sw)
    for sh in shapes:
        sh(fill=fill)


def tube(c, draw, width, col, lw=U_LINE):
    """A thick stroke of geometric width with a 4 px ink edge. draw: callable taking style keywords."""
    draw(stroke=INK, gsw=width, sw=2 * lw)
    draw(stroke=col, gsw=width)



# ================================================================ figure
#
# Parts are rounded capsules filling their sprite, outlined at 3 px, shaded
# from a white top-left to a cool grey bottom-right.


def skin_grad(c):
    return c.lin([(0, WHITE), (0.35, SKIN_HI), (1, SKIN_SH)], 0, 0, 1, 0)


def capsule(c, w, h, **st):
    c.rect(1.5, 1.5, w - 3, h - 3, rx=(w - 3) / 2, **st)


def limb(c, w, h):
    capsule(c, w, h, fill=skin_grad(c), stroke=INK, sw=W_LINE)
    # a soft gloss streak down the lit side
    gl = max(1.4, w * 0.1)
    c.rect(w * 0.26, w * 0.5 + 1, gl, h - w - 2, rx=gl / 2, fill=WHITE, op=0.9)


def draw_head_base(c):
    g = c.rad([(0, WHITE), (0.55, SKIN_HI), (1, SKIN_SH)], cx=0.4, cy=0.35, r=0.62, fx=0.34, fy=0.26)
    c.circle(25, 25, 23, fill=g, stroke=INK, sw=W_LINE)
    c.ellipse(15.5, 11.5, 4.2, 2.4, fill=WHITE, op=0.95)
    c.ellipse(11.5, 31, 3.8, 2.3, fill=BLUSH, op=0.6)
    c.ellipse(38.5, 31, 3.8, 2.3, fill=BLUSH, op=0.6)


def draw_head_normal(c):
    draw_head_base(c)
    for x in (18, 32):
        c.ellipse(x, 23.5, 3.3, 4.7, fill=INK)
        c.circle(x + 1.1, 21.6, 1.35, fill=WHITE)
    c.path("M 13.5 15.6 Q 17.5 13.2 21.5 15", stroke=INK, sw=2)
    c.path("M 28.5 15 Q 32.5 13.2 36.5 15.6", stroke=INK, sw=2)
    c.path("M 20.5 32.5 Q 25 37.5 29.5 32.5", stroke=INK, sw=2.5)


def draw_head_closed(c):
    draw_head_base(c)
    # squeezed shut, brows up in the middle, a wobbly frown
    c.path("M 13.5 24.5 Q 18 20.5 22.5 24.5", stroke=INK, sw=2.5)
    c.path("M 27.5 24.5 Q 32 20.5 36.5 24.5", stroke=INK, sw=2.5)
    c.path("M 14 14.5 Q 18 14.5 21.5 12.2", stroke=INK, sw=2)
    c.path("M 28.5 12.2 Q 32 14.5 36 14.5", stroke=INK, sw=2)
    c.path("M 19.5 35.5 Q 22 32.5 25 34.5 Q 28 36.5 30.5 33.5", stroke=INK, sw=2.5)


def draw_body(c):
    limb(c, 22, 80)


def draw_thigh(c):
    limb(c, 16, 50)


def draw_upperarm(c):
    limb(c, 13, 42)


def shoe_d(w, top):
    r = (w - 3) / 2
    cy = 50 - 1.5 - r
    return f"M 1.5 {top} H {w - 1.5} V {cy} A {r} {r} 0 0 1 1.5 {cy} Z"


def draw_shin(c):
    limb(c, 15, 50)
    # sneaker: red cap with a white sole line
    c.path(shoe_d(15, 36), fill=c.lin([(0, "#FF7A7E"), (1, RED_DK)], 0, 0, 1, 0), stroke=INK, sw=W_LINE)
    c.line(4.2, 44.6, 10.8, 44.6, stroke=WHITE, sw=1.8)
    c.circle(5, 39.5, 1, fill=WHITE, op=0.8)


def draw_forearm(c):
    # arm and hand share one outline
    union(c, [lambda **s: c.rect(2.5, 1.5, 7, 34, rx=3.5, **s), lambda **s: c.circle(6, 36, 4.5, **s)],
          SKIN_HI, sw=W_LINE / 2)
    c.rect(2.5, 1.5, 7, 34, rx=3.5, fill=skin_grad(c))
    c.circle(6, 36, 4.5, fill=c.rad([(0, WHITE), (1, SKIN_SH)], cx=0.35, cy=0.3, r=0.8))
    c.path("M 3.6 33.5 Q 6 35 8.4 33.5", stroke=SKIN_SH, sw=1)


# ---------------------------------------------------------------- bruises

BRUISE_RIM = "#C03A6E"
BRUISE_MID = "#9A2F74"
BRUISE_CORE = "#6B2466"
SCRATCH_DK = "#9E1B32"
SCRATCH = "#E8475C"


class BruiseCheck:
    """Collects every bruise point and fails if one leaves the part's fill."""

    def __init__(self, inside):
        self.inside = inside

    def check(self, pts, what):
        for p in pts:
            if not self.inside(p):
                raise SystemExit(f"bruise {what} leaves its part at {p}")


def bruise(c, chk, cx, cy, r, seed, sx=1.0, sy=1.0):
    rng = random.Random(seed)
    outer = blob_pts(cx, cy, r, rng, n=7, jitter=0.22, sx=sx, sy=sy)
    chk.check(catmull_closed(outer), "blotch")
    c.path(smooth_path(outer), fill=BRUISE_RIM)
    mid = blob_pts(cx + r * 0.08, cy + r * 0.05, r * 0.68, rng, n=6, jitter=0.2, sx=sx, sy=sy)
    c.path(smooth_path(mid), fill=BRUISE_MID)
    core = blob_pts(cx + r * 0.12, cy + r * 0.1, r * 0.36, rng, n=5, jitter=0.2, sx=sx, sy=sy)
    c.path(smooth_path(core), fill=BRUISE_CORE)


def scratches(c, chk, x, y, length, angle, n, gap, width=1.8):
    for i in range(n):
        ox, oy = rot_pt(0, i * gap, angle)
        dx, dy = rot_pt(length, 0, angle)
        a = (x + ox, y + oy)
        b = (x + ox + dx, y + oy + dy)
        chk.check([a, b], "scratch")
        mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        nx, ny = rot_pt(0, -0.8, angle)
        d = f"M {a[0]} {a[1]} Q {mx + nx} {my + ny} {b[0]} {b[1]}"
        c.path(d, stroke=SCRATCH_DK, sw=width)
        c.path(d, stroke=SCRATCH, sw=width * 0.45)


def capsule_check(w, h, margin=3.4):
    return BruiseCheck(lambda p: inside_capsule(p, w, h, margin))


def draw_rana_head(c):
    chk = BruiseCheck(lambda p: math.hypot(p[0] - 25, p[1] - 25) <= 20.5)
    # a shiner round the right eye, a bump on the brow, a scraped cheek
    c.ellipse(32.5, 23.5, 6.6, 7.6, stroke=BRUISE_RIM, sw=3.2)
    c.ellipse(32.8, 24.2, 6.2, 7, stroke=BRUISE_CORE, sw=1.2, op=0.9)
    chk.check(circle_poly(32.5, 23.5, 8.3), "shiner")
    bruise(c, chk, 15.5, 13.5, 4.6, 11)
    scratches(c, chk, 12, 31, 6.5, 25, 3, 2.3, width=1.6)


def draw_rana_body(c):
    chk = capsule_check(22, 80)
    bruise(c, chk, 8.8, 22, 4.6, 21, sy=1.15)
    bruise(c, chk, 13.5, 56, 4.2, 22)
    bruise(c, chk, 7.5, 67, 2.4, 23)
    scratches(c, chk, 7.5, 35, 8, 35, 3, 2.6)


def draw_rana_thigh(c):
    chk = capsule_check(16, 50)
    bruise(c, chk, 8.3, 19, 3.7, 31, sy=1.2)
    scratches(c, chk, 5.2, 32, 6, 40, 2, 2.5)


def draw_rana_shin(c):
    chk = capsule_check(15, 50)
    bruise(c, chk, 7.6, 13, 3.5, 41, sy=1.25)
    scratches(c, chk, 5.8, 23, 5.5, 35, 2, 2.5)


def draw_rana_upperarm(c):
    chk = capsule_check(13, 42, margin=3.2)
    bruise(c, chk, 6.5, 17, 2.4, 51, sy=1.3)
    scratches(c, chk, 6.4, 27, 3.2, 50, 2, 2.2, width=1.5)


def draw_rana_forearm(c):
    def inside(p):
        if p[1] > 31:
            return math.hypot(p[0] - 6, p[1] - 36) <= 3.3
        return 3.9 <= p[0] <= 8.1 and 4 <= p[1] <= 34

    chk = BruiseCheck(inside)
    bruise(c, chk, 6, 15, 1.6, 61, sy=2.2)
    scratches(c, chk, 4.2, 24, 3.3, 65, 1, 0, width=1.4)
    bruise(c, chk, 6.3, 36.3, 1.8, 62)


# ---------------------------------------------------------------- armor
#
# Each piece covers its part completely: same capsule, same outline. Detail
# is drawn between the base fill and the outline so the outline stays crisp.


def capsule_fill(c, w, h, fill):
    capsule(c, w, h, fill=fill)


def capsule_line(c, w, h):
    capsule(c, w, h, stroke=INK, sw=W_LINE)


def cap_poly(w, h):
    return rrect_poly(1.5, 1.5, w - 3, h - 3, (w - 3) / 2, n=12)


def camo(c, w, h, seed, colors, count):
    rng = random.Random(seed)
    clip = cap_poly(w, h)
    for i in range(count):
        col = colors[i % len(colors)]
        cx = rng.uniform(0, w)
        cy = rng.uniform(0, h)
        r = rng.uniform(0.16, 0.3) * w
        pts = catmull_closed(blob_pts(cx, cy, r, rng, n=6, jitter=0.35, sx=1.3, sy=0.85), steps=5)
        cut = clip_convex(pts, clip)
        if len(cut) >= 3:
            c.poly(cut, fill=col)


def steel_grad(c):
    return c.lin([(0, STEEL_HI), (0.4, STEEL), (1, STEEL_DK)], 0, 0, 1, 0)


def gold_grad(c):
    return c.lin([(0, "#FFF4B8"), (0.4, YELLOW), (1, GOLD_DK)], 0, 0, 1, 0)


def rivet(c, x, y, r=1.3, col=STEEL_DK):
    c.circle(x, y, r, fill=col, stroke=INK, sw=0.8)
    c.circle(x - r * 0.3, y - r * 0.3, r * 0.35, fill=WHITE)


def gloss(c, x, y, w, h, op=0.85):
    c.rect(x, y, w, h, rx=w / 2, fill=WHITE, op=op)


def top_band_d(w, y2):
    r = (w - 3) / 2
    return f"M 1.5 {1.5 + r} A {r} {r} 0 0 1 {w - 1.5} {1.5 + r} V {y2} H 1.5 Z"


def draw_skin1_body(c):  # knight: steel plate
    capsule_fill(c, 22, 80, steel_grad(c))
    c.path(top_band_d(22, 15), fill=c.lin([(0, "#DCE3EA"), (1, "#8C99A7")], 0, 0, 1, 0), stroke=INK, sw=2.2)
    c.line(1.5, 11.5, 20.5, 11.5, stroke=INK, sw=1.2, op=0.6)
    # breastplate ridge
    c.line(11, 19, 11, 47, stroke=WHITE, sw=1.6)
    c.line(12.4, 19, 12.4, 47, stroke=STEEL_DK, sw=1)
    # skirt of lames
    for y in (51, 59, 67):
        c.path(f"M 1.5 {y} Q 11 {y + 3.5} 20.5 {y}", stroke=INK, sw=2)
        c.path(f"M 3 {y + 2.4} Q 11 {y + 5.6} 19 {y + 2.4}", stroke=WHITE, sw=1, op=0.7)
    for x, y in ((5, 19.5), (17, 19.5), (4.5, 55.5), (17.5, 55.5), (4.5, 63.5), (17.5, 63.5)):
        rivet(c, x, y)
    # a small blue shield with a gold chevron on the chest
    c.path("M 6.2 27 H 15.8 V 32 Q 15.8 37.5 11 39.6 Q 6.2 37.5 6.2 32 Z", fill=c.lin([(0, "#5AA0F0"), (1, BLUE_DK)]),
           stroke=INK, sw=1.4)
    c.path("M 7.6 34.4 L 11 30.8 L 14.4 34.4", stroke=YELLOW, sw=1.6)
    capsule_line(c, 22, 80)


def draw_skin1_thigh(c):
    capsule_fill(c, 16, 50, steel_grad(c))
    for y in (15, 33):
        c.path(f"M 1.5 {y} Q 8 {y + 3} 14.5 {y}", stroke=INK, sw=2)
    gloss(c, 4, 18, 1.6, 13)
    for x, y in ((4.5, 38), (11.5, 38), (4.5, 10), (11.5, 10)):
        rivet(c, x, y, 1.1)
    capsule_line(c, 16, 50)


def draw_skin1_shin(c):
    capsule_fill(c, 15, 50, steel_grad(c))
    gloss(c, 4, 17, 1.5, 15)
    c.line(10.5, 18, 10.5, 33, stroke=STEEL_DK, sw=1)
    # sabaton: overlapping plates over the foot
    c.path(shoe_d(15, 35), fill=c.lin([(0, "#DCE3EA"), (1, "#6F7C8A")], 0, 0, 1, 0), stroke=INK, sw=2.2)
    for y in (39, 43):
        c.path(f"M 2 {y} Q 7.5 {y + 2} 13 {y}", stroke=INK, sw=1.4)
    # knee cop with its rivet
    c.ellipse(7.5, 9.5, 5.2, 6, fill=c.rad([(0, WHITE), (1, STEEL)], cx=0.35, cy=0.3, r=0.75), stroke=INK, sw=2)
    rivet(c, 7.5, 9.5, 1.2)
    capsule_line(c, 15, 50)


CAMO = ["#4E6B2A", "#A6A46A", "#33451F", "#7F8F48"]


def draw_skin2_body(c):  # soldier: camo vest over the torso
    capsule_fill(c, 22, 80, "#6E8B3D")
    camo(c, 22, 80, 201, CAMO, 20)
    c.path(top_band_d(22, 9), fill="#4C5F2A", stroke=INK, sw=2)
    for x in (3.2, 12.3):
        c.rect(x, 27, 6.5, 9, rx=1.6, fill="#5D7833", stroke=INK, sw=1.6)
        c.line(x + 0.6, 30, x + 5.9, 30, stroke=INK, sw=1.2)
        c.circle(x + 3.25, 31.6, 0.7, fill="#2B3317")
    c.line(11, 9, 11, 58, stroke="#3B4A22", sw=1.2)
    # belt and buckle
    c.rect(1.5, 60, 19, 6, fill="#4A3A28", stroke=INK, sw=1.8)
    c.rect(8, 59.4, 6, 7.2, rx=1, fill="#E2C774", stroke=INK, sw=1.4)
    capsule_line(c, 22, 80)


def draw_skin2_thigh(c):
    capsule_fill(c, 16, 50, "#6E8B3D")
    camo(c, 16, 50, 211, CAMO, 14)
    c.rect(2.6, 21, 10.8, 12, rx=2, fill="#5D7833", stroke=INK, sw=1.6)
    c.line(3.2, 24.5, 12.8, 24.5, stroke=INK, sw=1.2)
    capsule_line(c, 16, 50)


def draw_skin2_shin(c):
    capsule_fill(c, 15, 50, "#6E8B3D")
    camo(c, 15, 50, 221, CAMO, 8)
    # laced combat boot
    c.path(shoe_d(15, 24), fill=c.lin([(0, "#55565F"), (1, "#22232A")], 0, 0, 1, 0), stroke=INK, sw=2.2)
    c.rect(1.5, 23, 12, 3, fill="#3A3B44", stroke=INK, sw=1.4)
    for y in (29, 32.5, 36):
        c.line(5, y, 10, y + 1.2, stroke="#C9CED6", sw=1.1)
        c.line(5, y + 1.2, 10, y, stroke="#C9CED6", sw=1.1)
    c.path("M 2.3 43.8 H 12.7", stroke="#15161B", sw=2)
    gloss(c, 3.3, 27, 1.2, 8, op=0.35)
    capsule_line(c, 15, 50)


def draw_skin3_body(c):  # royal: gold plate, ermine collar, violet sash, ruby
    capsule_fill(c, 22, 80, gold_grad(c))
    sash = [(-4, 14), (4, 12), (26, 62), (18, 66)]
    cut = clip_convex(sash, cap_poly(22, 80))
    c.poly(cut, fill=c.lin([(0, PURPLE_HI), (1, PURPLE_DK)], 0, 0, 1, 0))
    for edge in ((1.5, 16.2, 20.5, 58.2), (1.5, 23.8, 17.5, 63)):
        c.line(*edge, stroke=GOLD_DK, sw=1)
    c.path(top_band_d(22, 12), fill=WHITE, stroke=INK, sw=2)
    for x, y in ((6, 8.5), (11, 6), (16, 8.5)):
        c.path(f"M {x} {y - 1.4} L {x + 0.9} {y + 1.2} L {x - 0.9} {y + 1.2} Z", fill=INK)
    # ruby on the chest
    c.ellipse(11, 31, 3.6, 4.4, fill=c.rad([(0, "#FF9AA8"), (0.5, "#E8233F"), (1, "#8E0E25")], cx=0.35, cy=0.3,
                                           r=0.8), stroke=INK, sw=1.6)
    c.circle(10, 29.5, 0.9, fill=WHITE)
    c.rect(1.5, 63, 19, 5.5, fill=PURPLE_DK, stroke=INK, sw=1.8)
    c.rect(8.5, 62.2, 5, 7, rx=1, fill=YELLOW, stroke=INK, sw=1.3)
    gloss(c, 4.3, 40, 1.6, 16, op=0.8)
    capsule_line(c, 22, 80)


def draw_skin3_thigh(c):
    capsule_fill(c, 16, 50, c.lin([(0, PURPLE_HI), (0.45, PURPLE), (1, PURPLE_DK)], 0, 0, 1, 0))
    c.rect(1.5, 36, 13, 5, fill=gold_grad(c), stroke=INK, sw=1.6)
    c.path("M 8 14 L 11 20 L 8 26 L 5 20 Z", fill=YELLOW, stroke=INK, sw=1.4)
    gloss(c, 4, 9, 1.4, 7, op=0.5)
    capsule_line(c, 16, 50)


def draw_skin3_shin(c):
    capsule_fill(c, 15, 50, gold_grad(c))
    gloss(c, 3.9, 17, 1.5, 14)
    c.path(shoe_d(15, 35), fill=c.lin([(0, PURPLE_HI), (1, PURPLE_DK)], 0, 0, 1, 0), stroke=INK, sw=2.2)
    c.path("M 2.2 42.5 H 12.8", stroke=YELLOW, sw=1.6)
    c.circle(7.5, 10, 3.4, fill=c.rad([(0, "#9BE7FF"), (0.5, "#1E8FE0"), (1, "#0D4E9C")], cx=0.35, cy=0.3, r=0.8),
             stroke=INK, sw=1.6)
    c.circle(6.6, 9, 0.8, fill=WHITE)
    capsule_line(c, 15, 50)


ARMOR = {
    1: (draw_skin1_body, draw_skin1_thigh, draw_skin1_shin),
    2: (draw_skin2_body, draw_skin2_thigh, draw_skin2_shin),
    3: (draw_skin3_body, draw_skin3_thigh, draw_skin3_shin),
}


def draw_mannequin(c, skin=0, wave=False, arms_out=False):
    """The whole figure, body centre at (0, 0) in sprite pixels."""

    def part(fn, w, h, x, y, rot=0.0, pivot_top=True):
        # (x, y): the joint at the top centre of the part
        with c.at(x, y, rot=rot):
            with c.at(-w / 2, -3 if pivot_top else -h / 2):
                fn(c)

    armor = ARMOR.get(skin)
    for side in (-1, 1):
        part(draw_thigh, 16, 50, 6 * side, 30, rot=-4 * side)
        if armor:
            part(armor[1], 16, 50, 6 * side, 30, rot=-4 * side)
        kx, ky = 6 * side + rot_pt(0, 44, -4 * side)[0], 30 + 44
        part(draw_shin, 15, 50, kx, ky, rot=-2 * side)
        if armor:
            part(armor[2], 15, 50, kx, ky, rot=-2 * side)
    with c.at(-11, -40):
        draw_body(c)
        if armor:
            armor[0](c)
    with c.at(-25, -87):
        draw_head_normal(c)
    for side in (-1, 1):
        up = -150 if (wave and side == 1) else (-28 if arms_out else -12) * side
        sx, sy = 11.5 * side, -35
        part(draw_upperarm, 13, 42, sx, sy, rot=up)
        ex, ey = rot_pt(0, 36, up)
        fore = up + (20 if (wave and side == 1) else -6 * side)
        part(draw_forearm, 12, 42, sx + ex, sy + ey, rot=fore)


# ================================================================ UI kit
#
# Buttons are a face over a darker "depth" lip, with one 4 px outline round
# both, a top gloss and the icon on the face.


def pill_button(c, x, y, w, h, light, mid, dark, r=None, depth=7):
    r = h / 2 if r is None else r
    lw = U_LINE
    c.rect(x + lw / 2, y + lw / 2, w - lw, h - lw, rx=r, fill=dark, stroke=INK, sw=lw)
    fh = h - lw * 2 - depth
    c.rect(x + lw, y + lw, w - 2 * lw, fh, rx=r - lw / 2, fill=c.lin([(0, light), (1, mid)]))
    c.rect(x + lw + r * 0.45, y + lw + 4, w - 2 * lw - r * 0.9, fh * 0.3, rx=fh * 0.15, fill=WHITE, op=0.35)
    return y + lw + fh / 2  # centre line of the face


def round_button(c, cx, cy, r, light, mid, dark, depth=6):
    """r: outer radius including the outline."""
    rr = r - U_LINE - depth / 2
    top, bot = cy - depth / 2, cy + depth / 2
    union(c, [lambda **s: c.circle(cx, top, rr, **s), lambda **s: c.circle(cx, bot, rr, **s)], dark)
    c.circle(cx, top, rr, fill=c.lin([(0, light), (1, mid)]))
    c.path(f"M {cx - rr * 0.62} {top - rr * 0.42} A {rr * 0.75} {rr * 0.75} 0 0 1 {cx + rr * 0.35} {top - rr * 0.7}",
           stroke=WHITE, sw=rr * 0.14, op=0.55)
    return top



def rounded_poly(c, pts, fill, radius, lw=U_LINE):
    """A polygon with rounded corners: an ink pass, then the fill with a same-colour round stroke."""
    c.poly(pts, fill=INK, stroke=INK, gsw=2 * radius, sw=2 * lw)
    c.poly(pts, fill=fill, stroke=fill, gsw=2 * radius)


# ---------------------------------------------------------------- icons
# Drawn in a 100 x 100 box centred on (0, 0); call inside c.at(..., stroke=1)
# so outlines stay 4 px whatever the icon's size.


def icon_star(c, ro=46, ri=21):
    pts = star_pts(0, 3, ro, ri)
    c.poly(pts, fill=c.lin([(0, YELLOW_HI), (0.5, YELLOW), (1, ORANGE)]), stroke=INK, sw=U_LINE)
    c.poly(star_pts(-2, 0, ro * 0.5, ri * 0.5), fill=WHITE, op=0.35)


def icon_lightning(c):
    pts = [(10, -47), (-26, 6), (-3, 6), (-14, 47), (26, -10), (3, -10), (20, -47)]
    c.poly(pts, fill=c.lin([(0, YELLOW_HI), (0.5, YELLOW), (1, ORANGE)]), stroke=INK, sw=U_LINE)
    c.poly([(10, -40), (-17, 1), (-11, 1), (12, -40)], fill=WHITE, op=0.6)


def flame_d(s=1.0, dy=0.0):
    p = [(0, 48), (-30, 48), (-40, 24), (-34, 4), (-30, -10), (-20, -16), (-16, -32), (-6, -20), (-4, -10), (-4, -2),
         (4, -14), (8, -30), (2, -48), (24, -36), (40, -10), (36, 16), (34, 36), (20, 48), (0, 48)]
    p = [(x * s, y * s + dy) for x, y in p]
    d = f"M {p[0][0]} {p[0][1]}"
    for i in range(1, len(p) - 1, 3):
        d += f" C {p[i][0]} {p[i][1]} {p[i + 1][0]} {p[i + 1][1]} {p[i + 2][0]} {p[i + 2][1]}"
    return d + " Z"


def icon_fire(c):
    c.path(flame_d(), fill=c.lin([(0, "#FF8A3D"), (1, "#E8322E")]), stroke=INK, sw=U_LINE)
    c.path(flame_d(0.62, 17), fill=c.lin([(0, YELLOW_HI), (1, YELLOW)]))
    c.path(flame_d(0.3, 33), fill=WHITE, op=0.9)


def icon_bomb(c):
    tube(c, lambda **s: c.path("M 14 -30 Q 24 -44 34 -38", **s), 5, "#C98B4B", lw=3)
    with c.at(8, -22, rot=40):
        c.rect(-10, -8, 20, 14, rx=3, fill=c.lin([(0, "#9AA5B4"), (1, GUNMETAL)], 0, 0, 1, 0), stroke=INK,
               sw=U_LINE)
    c.circle(-6, 10, 34, fill=c.rad([(0, "#6B7185"), (0.6, "#353846"), (1, "#1E2029")], cx=0.38, cy=0.32, r=0.7),
             stroke=INK, sw=U_LINE)
    c.path("M -28 2 A 24 24 0 0 1 -12 -18", stroke=WHITE, gsw=6, op=0.55)
    c.poly(star_pts(36, -40, 13, 5, n=6), fill=YELLOW, stroke=INK, sw=3)
    c.poly(star_pts(36, -40, 6, 2.5, n=6), fill=WHITE)


def icon_pistol(c):
    # grip, trigger guard, muzzle, slide
    c.path("M -30 -10 L -8 -10 L -2 34 Q -2 40 -8 40 L -26 40 Q -32 40 -32 34 Z",
           fill=c.lin([(0, "#A0673A"), (1, "#6B3F1F")], 0, 0, 1, 0), stroke=INK, sw=U_LINE)
    for y in (8, 18, 28):
        c.line(-24, y, -10, y - 1, stroke="#4F2C12", gsw=3)
    c.path("M -8 -6 Q -8 14 10 14 Q 16 14 16 -6", stroke=INK, gsw=3, sw=2)
    c.rect(40, -25, 8, 12, rx=2, fill=GUNMETAL, stroke=INK, sw=U_LINE)
    c.rect(-44, -32, 88, 24, rx=6, fill=c.lin([(0, "#B9C4D2"), (0.5, "#7D8A9C"), (1, "#4D5666")]), stroke=INK,
           sw=U_LINE)
    for x in (-36, -29, -22):
        c.line(x, -27, x, -14, stroke=INK, gsw=3)
    c.rect(-14, -28, 46, 5, rx=2.5, fill=WHITE, op=0.55)
    c.rect(-42, -38, 8, 8, rx=2, fill=GUNMETAL, stroke=INK, sw=3)


def icon_knife(c):
    with c.at(0, 0, s=1.1, rot=-35):
        c.path("M -4 -11 L 48 -11 Q 44 8 -4 11 Z", fill=c.lin([(0, WHITE), (0.6, STEEL), (1, STEEL_DK)]),
               stroke=INK, sw=U_LINE)
        c.path("M 2 -6 L 38 -6", stroke=WHITE, gsw=4)
        c.rect(-48, -9, 42, 18, rx=8, fill=c.lin([(0, "#C9773B"), (1, "#7A3D16")]), stroke=INK, sw=U_LINE)
        for x in (-36, -20):
            c.circle(x, 0, 3, fill="#F1D8A8", stroke=INK, sw=1.5)
        c.rect(-8, -15, 8, 30, rx=3, fill=c.lin([(0, "#9AA5B4"), (1, GUNMETAL)]), stroke=INK, sw=U_LINE)


def icon_anvil(c):
    d = ("M -28 -30 L 44 -30 L 44 -12 L 22 -12 Q 12 -10 12 4 L 14 14 L 30 14 L 38 34 L -38 34 L -30 14 "
         "L -14 14 L -12 4 Q -12 -6 -22 -8 Q -40 -12 -50 -26 Q -40 -30 -28 -30 Z")
    c.path(d, fill=c.lin([(0, "#8D9AAB"), (1, "#3B4352")]), stroke=INK, sw=U_LINE)
    c.rect(-26, -26, 66, 5, rx=2.5, fill=WHITE, op=0.45)
    c.line(-30, 19, 30, 19, stroke=INK, gsw=3, op=0.5)


def icon_grenade(c):
    tube(c, lambda **s: c.path("M 4 -30 Q 26 -30 28 -6", **s), 5, "#AEB9C6", lw=3)
    tube(c, lambda **s: c.circle(-18, -34, 8.5, **s), 4, "#E2C774", lw=2.5)
    c.rect(-13, -40, 26, 14, rx=3, fill=c.lin([(0, "#B9C4D2"), (1, GUNMETAL)], 0, 0, 1, 0), stroke=INK, sw=U_LINE)
    c.ellipse(0, 10, 30, 36, fill=c.rad([(0, "#9BD45E"), (0.6, "#5E9A2F"), (1, "#34621A")], cx=0.38, cy=0.32,
                                       r=0.72), stroke=INK, sw=U_LINE)
    for y in (-6, 10, 26):
        half = 30 * math.sqrt(max(0.0, 1 - ((y - 10) / 36) ** 2)) - 3
        c.line(-half, y, half, y, stroke="#2F5417", gsw=3)
    for x in (-14, 0, 14):
        half = 36 * math.sqrt(max(0.0, 1 - (x / 30) ** 2)) - 3
        c.line(x, 10 - half, x, 10 + half, stroke="#2F5417", gsw=3)
    c.path("M -20 -6 A 22 26 0 0 1 -8 -20", stroke=WHITE, gsw=5, op=0.5)


def seg_digit(c, x, y, segs, s=1.0, col="#FF4D4D"):
    # seven-segment digit, segments a..g, 8 x 14 box at (x, y)
    pos = {"a": (1, 0, 6, 2), "b": (7, 1, 2, 6), "c": (7, 7, 2, 6), "d": (1, 12, 6, 2), "e": (-1, 7, 2, 6),
           "f": (-1, 1, 2, 6), "g": (1, 6, 6, 2)}
    for k in segs:
        sx, sy, w, h = pos[k]
        c.rect(x + sx * s, y + sy * s, w * s, h * s, rx=0.8 * s, fill=col)


def icon_c4(c):
    for x in (-40, -13, 14):
        c.rect(x, -14, 27, 48, rx=5, fill=c.lin([(0, "#EBD9AE"), (1, "#B89D68")], 0, 0, 1, 0), stroke=INK, sw=U_LINE)
    for y in (-4, 22):
        c.rect(-43, y, 86, 7, rx=2, fill="#4A4F5C", stroke=INK, sw=3)
    tube(c, lambda **s: c.path("M -10 -26 Q -30 -30 -30 -14", **s), 4, RED, lw=2)
    tube(c, lambda **s: c.path("M 12 -26 Q 32 -30 30 -14", **s), 4, BLUE, lw=2)
    c.rect(-20, -40, 40, 22, rx=5, fill="#1F2230", stroke=INK, sw=U_LINE)
    seg_digit(c, -12, -35, "abcdef", 0.9)
    seg_digit(c, 2, -35, "acdfg", 0.9)
    c.circle(-1, -32, 1.1, fill="#FF4D4D")
    c.circle(-1, -26.5, 1.1, fill="#FF4D4D")


def icon_smoke(c):
    puffs = [(-20, -26, 14), (-6, -34, 12), (-32, -12, 11), (6, -22, 9)]
    union(c, [lambda p=p, **s: c.circle(*p, **s) for p in puffs], "#E3E9F0", sw=3)
    for x, y, r in puffs:
        c.circle(x - r * 0.2, y - r * 0.25, r * 0.6, fill=WHITE)
    tube(c, lambda **s: c.path("M 10 -8 Q 30 -10 30 10", **s), 5, "#AEB9C6", lw=3)
    c.rect(-4, -14, 26, 12, rx=3, fill=GUNMETAL, stroke=INK, sw=U_LINE)
    c.rect(-8, -4, 34, 50, rx=7, fill=c.lin([(0, "#C9D3DE"), (0.5, "#8F9CAD"), (1, "#5D6878")], 0, 0, 1, 0),
           stroke=INK, sw=U_LINE)
    c.rect(-8, 14, 34, 10, fill=YELLOW, stroke=INK, sw=3)
    c.rect(-2, 2, 4, 38, rx=2, fill=WHITE, op=0.5)


def icon_magnifier(c, plus):
    tube(c, lambda **s: c.line(16, 16, 36, 36, **s), 14, "#E0622D")
    tube(c, lambda **s: c.circle(-8, -8, 30, **s), 10, "#E8EEF5")
    c.circle(-8, -8, 25, fill=c.rad([(0, WHITE), (1, "#BDE6FF")], cx=0.35, cy=0.3, r=0.8))
    c.path("M -26 -14 A 19 19 0 0 1 -14 -26", stroke=WHITE, gsw=5)
    c.rect(-21, -12.5, 26, 9, rx=4.5, fill=BLUE_DK, stroke=INK, sw=2)
    if plus:
        c.rect(-12.5, -21, 9, 26, rx=4.5, fill=BLUE_DK, stroke=INK, sw=2)
        c.rect(-20, -11.5, 24, 7, rx=3.5, fill=BLUE_DK)


def icon_hand(c):
    fingers = [(-25, -26, 13, 44), (-11, -40, 13, 56), (3, -38, 13, 54), (17, -30, 12, 44)]
    shapes = [lambda f=f, **s: c.rect(f[0], f[1], f[2], f[3], rx=f[2] / 2, **s) for f in fingers]
    shapes.append(lambda **s: c.rect(-26, -6, 56, 44, rx=20, **s))

    def thumb(**s):
        with c.at(-22, 20, rot=-48):
            c.rect(-6.5, -34, 13, 38, rx=6.5, **s)

    shapes.append(thumb)
    union(c, shapes, WHITE)
    for f in fingers:
        c.line(f[0] + f[2] / 2, f[1] + f[3] - 6, f[0] + f[2] / 2, f[1] + f[3] - 2, stroke=SKIN_SH, gsw=3)
    c.path("M -14 28 Q 4 36 22 26", stroke=SKIN_SH, gsw=4)


def icon_trash(c):
    tube(c, lambda **s: c.rect(-10, -40, 20, 12, rx=4, **s), 5, "#E8EEF5", lw=U_LINE)
    c.path("M -30 -18 L 30 -18 L 24 42 Q 23 46 19 46 L -19 46 Q -23 46 -24 42 Z",
           fill=c.lin([(0, WHITE), (1, "#BFC9D6")], 0, 0, 1, 0), stroke=INK, sw=U_LINE)
    for x in (-12, 0, 12):
        c.line(x, -8, x * 0.85, 36, stroke="#8C99A8", gsw=5)
    c.rect(-40, -30, 80, 13, rx=6, fill=c.lin([(0, WHITE), (1, "#C9D3DE")]), stroke=INK, sw=U_LINE)


def icon_arrow_down(c):
    pts = [(-15, -42), (15, -42), (15, 0), (36, 0), (0, 40), (-36, 0), (-15, 0)]
    rounded_poly(c, pts, WHITE, 4)
    c.line(-6, -32, -6, 0, stroke=SKIN_SH, gsw=5)


def icon_speaker(c, on):
    body = [(-38, -14), (-20, -14), (4, -36), (4, 36), (-20, 14), (-38, 14)]
    rounded_poly(c, body, WHITE, 3)
    if on:
        for r in (18, 33):
            a = 48
            x1, y1 = 6 + r * math.cos(math.radians(-a)), r * math.sin(math.radians(-a))
            x2, y2 = 6 + r * math.cos(math.radians(a)), r * math.sin(math.radians(a))
            tube(c, lambda d=f"M {x1} {y1} A {r} {r} 0 0 1 {x2} {y2}", **s: c.path(d, **s), 8, WHITE)
    else:
        arms = (((18, -16), (44, 16)), ((44, -16), (18, 16)))
        for a, b in arms:
            c.line(*a, *b, stroke=INK, gsw=9, sw=2 * U_LINE)
        for a, b in arms:
            c.line(*a, *b, stroke=RED, gsw=9)


def icon_play(c, col=WHITE, size=1.0):
    pts = [(-22 * size, -30 * size), (-22 * size, 30 * size), (30 * size, 0)]
    rounded_poly(c, pts, col, 7 * size)


def icon_video(c):
    c.rect(-42, -30, 84, 60, rx=13, fill=c.lin([(0, WHITE), (1, "#D6DEEA")]), stroke=INK, sw=U_LINE)
    pts = [(-12, -15), (-12, 15), (16, 0)]
    c.poly(pts, fill=INK, stroke=INK, gsw=5, sw=5)
    c.poly(pts, fill=RED, stroke=RED, gsw=5)


def icon_coin(c, r=46):
    c.circle(0, 0, r, fill=c.lin([(0, YELLOW_HI), (0.45, YELLOW), (1, "#F0A20C")]), stroke=INK, sw=U_LINE)
    c.circle(0, 0, r * 0.74, fill="#FFC93A", stroke=GOLD_DK, gsw=r * 0.07)
    c.poly(star_pts(0, 2, r * 0.5, r * 0.22), fill=c.lin([(0, YELLOW_HI), (1, YELLOW)]), stroke=GOLD_DK,
           gsw=r * 0.06)
    c.path(f"M {-r * 0.62} {-r * 0.3} A {r * 0.68} {r * 0.68} 0 0 1 {-r * 0.2} {-r * 0.66}", stroke=WHITE,
           gsw=r * 0.1, op=0.8)


def icon_padlock(c):
    tube(c, lambda **s: c.path("M -17 -4 V -18 A 17 17 0 0 1 17 -18 V -4", **s), 9,
         c.lin([(0, STEEL_HI), (1, STEEL_DK)], 0, 0, 1, 0))
    c.rect(-30, -8, 60, 50, rx=11, fill=c.lin([(0, YELLOW_HI), (0.45, YELLOW), (1, "#E0920C")]), stroke=INK,
           sw=U_LINE)
    c.rect(-24, -3, 48, 7, rx=3.5, fill=WHITE, op=0.5)
    c.circle(0, 12, 7, fill=INK)
    c.path("M -3 14 L 3 14 L 4.5 28 L -4.5 28 Z", fill=INK)


def icon_gift(c):
    """Gift box in the 100 box: bow on top, box from y -20 to 46."""
    red = c.lin([(0, "#FF7E82"), (0.5, RED), (1, RED_DK)], 0, 0, 1, 0)
    gold = c.lin([(0, YELLOW_HI), (0.5, YELLOW), (1, "#F0A20C")], 0, 0, 1, 0)
    # ribbon tails and bow loops behind the lid
    for s in (-1, 1):
        c.path(f"M {s * 4} -20 L {s * 20} -6 L {s * 14} -4 L {s * 18} 2 L {s * 2} -16 Z", fill=gold, stroke=INK,
               sw=U_LINE)
        d = f"M 0 -20 C {s * -8} -48 {s * 42} -52 {s * 36} -26 C {s * 32} -16 {s * 12} -17 0 -20 Z"
        c.path(d, fill=c.lin([(0, YELLOW_HI), (1, "#F0A20C")]), stroke=INK, sw=U_LINE)
        c.path(f"M {s * 4} -23 C {s * 8} -36 {s * 24} -40 {s * 28} -29 C {s * 24} -24 {s * 12} -22 {s * 4} -23 Z",
               fill=GOLD_DK, op=0.55)
    c.rect(-38, -4, 76, 50, rx=6, fill=red, stroke=INK, sw=U_LINE)
    c.rect(-36, -2, 72, 8, fill="#000000", op=0.15)
    c.rect(-45, -21, 90, 19, rx=6, fill=red, stroke=INK, sw=U_LINE)
    c.rect(-39, -17, 60, 4, rx=2, fill=WHITE, op=0.45)
    c.rect(-9, -2, 18, 48, fill=gold, stroke=INK, sw=U_LINE)
    c.rect(-9, -21, 18, 19, fill=gold, stroke=INK, sw=U_LINE)
    c.ellipse(0, -22, 9, 7, fill=c.rad([(0, YELLOW_HI), (1, "#F0A20C")]), stroke=INK, sw=U_LINE)
    c.rect(-32, 8, 5, 30, rx=2.5, fill=WHITE, op=0.35)


def icon_pause(c, h=56, gap=14, w=18):
    for x in (-gap / 2 - w, gap / 2):
        c.rect(x, -h / 2, w, h, rx=6, fill=WHITE, stroke=INK, sw=U_LINE)
        c.rect(x + 4, -h / 2 + 5, 4, h - 14, rx=2, fill=SKIN_SH)



# ================================================================ effects


def draw_punch(c):
    rng = random.Random(7)
    n = 12
    outer = []
    for i in range(2 * n):
        a = math.radians(-90 + 180 * i / n + rng.uniform(-4, 4))
        r = rng.uniform(50, 57) if i % 2 == 0 else rng.uniform(31, 36)
        outer.append((60 + r * math.cos(a), 60 + r * math.sin(a)))
    c.poly(outer, fill=c.rad([(0, "#FFB23F"), (1, "#FF6A1A")], r=0.55), stroke=INK, sw=W_LINE)
    mid = [(60 + (x - 60) * 0.72, 60 + (y - 60) * 0.72) for x, y in outer]
    c.poly(mid, fill=YELLOW, stroke=INK, sw=2)
    inner = [(60 + (x - 60) * 0.42, 60 + (y - 60) * 0.42) for x, y in outer]
    c.poly(inner, fill=WHITE)
    for a in (-35, 55, 145, 235):
        x1, y1 = rot_pt(60, 18, a, 60, 60)
        x2, y2 = rot_pt(60, 28, a, 60, 60)
        c.line(x1, y1, x2, y2, stroke=WHITE, sw=3)


def draw_blood_drop(c):
    d = "M 10 1.8 C 12.4 5.8 16.4 9.6 16.4 12.6 A 6.4 6.4 0 0 1 3.6 12.6 C 3.6 9.6 7.6 5.8 10 1.8 Z"
    c.path(d, fill=c.lin([(0, "#FF5A6A"), (1, "#B0102A")], 0, 0, 1, 1), stroke="#5E0A1A", sw=2)
    c.ellipse(7.6, 12.4, 1.5, 2.3, fill=WHITE, op=0.75)


def draw_sunburst(c):
    g = c.rad([(0, "#FFF8D8", 0.4), (0.45, "#FFF3C0", 0.2), (1, "#FFF3C0", 0)], 400, 400, 398, user=True)
    n = 16
    for i in range(n):
        a0 = math.radians(360 * i / n - 360 / n / 4)
        a1 = math.radians(360 * i / n + 360 / n / 4)
        pts = [(400, 400)]
        for k in range(7):
            a = a0 + (a1 - a0) * k / 6
            pts.append((400 + 396 * math.cos(a), 400 + 396 * math.sin(a)))
        c.poly(pts, fill=g)
    glow = c.rad([(0, WHITE, 0.35), (1, WHITE, 0)], 400, 400, 170, user=True)
    c.circle(400, 400, 170, fill=glow)


def draw_shadow(c):
    # stacked ellipses give a soft falloff in both directions
    n = 9
    for i in range(n):
        t = i / (n - 1)
        c.ellipse(60, 15, 58 - 36 * t, 13.5 - 8 * t, fill=INK, op=0.075)


# ================================================================ world


STONE_TOP_HI = "#EDE8DF"
STONE_TOP = "#D3CCC0"
STONE_HI = "#B3A99C"
STONE = "#978D80"
STONE_DK = "#6F665B"


def draw_floor(c):
    # 400 x 60, tiles sideways: only full-width bands touch the left and right edges
    c.rect(0, 0, 400, 60, fill=c.lin([(0, STONE_HI), (1, STONE)]))
    c.rect(0, 0, 400, 16, fill=c.lin([(0, STONE_TOP_HI), (1, STONE_TOP)]))
    rng = random.Random(3)
    for _ in range(26):
        c.ellipse(rng.uniform(6, 394), rng.uniform(7, 13), rng.uniform(1, 2.4), rng.uniform(0.6, 1.1), fill=STONE,
                  op=0.45)
    c.rect(0, 0, 400, 3, fill=INK)
    c.rect(0, 3, 400, 2.5, fill=WHITE, op=0.7)
    c.rect(0, 16, 400, 3, fill=INK)
    c.rect(0, 19, 400, 3, fill="#000000", op=0.14)
    # two courses of blocks, each with a lit top and a shaded bottom
    rows = ((19, 38, (0, 100, 200, 300, 400)), (40, 56, (-50, 50, 150, 250, 350, 450)))
    for y0, y1, joints in rows:
        for xa, xb in zip(joints, joints[1:]):
            a, b = max(xa + 1, 0), min(xb - 1, 400)
            c.rect(a, y1 - 3, b - a, 3, fill=STONE_DK, op=0.35)
            if y0 > 20:
                c.rect(a, y0, b - a, 2, fill=WHITE, op=0.22)
            else:
                c.rect(a + 4, y0 + 4, min(40, b - a - 8), 2.5, rx=1.2, fill=WHITE, op=0.3)
        for x in joints:
            if 0 < x < 400:
                c.rect(x - 1, y0, 2, y1 - y0, fill=STONE_DK)
            elif x in (0, 400):
                c.rect(0 if x == 0 else 399, y0, 1, y1 - y0, fill=STONE_DK)
        c.rect(0, y1, 400, 2, fill=STONE_DK)
    for _ in range(12):
        x = rng.uniform(8, 392)
        y = rng.uniform(25, 52)
        c.ellipse(x, y, rng.uniform(1.5, 3), rng.uniform(0.8, 1.4), fill=STONE_DK, op=0.45)
    c.rect(0, 57, 400, 3, fill=INK)


def draw_wall(c):
    # 60 x 400, tiles upward: nothing crosses the top or bottom edge but full-height bands
    c.rect(0, 0, 60, 400, fill=c.lin([(0, STONE_TOP_HI), (0.5, STONE_HI), (1, STONE)], 0, 0, 1, 0))
    c.rect(0, 0, 3, 400, fill=INK)
    c.rect(57, 0, 3, 400, fill=INK)
    c.rect(3, 0, 2.5, 400, fill=WHITE, op=0.6)
    c.rect(51, 0, 6, 400, fill=STONE_DK, op=0.55)
    for y in (100, 200, 300):
        c.rect(3, y - 1.5, 54, 3, fill=STONE_DK)
        c.rect(3, y + 1.5, 54, 2, fill=WHITE, op=0.3)
    c.rect(3, 0, 54, 1.5, fill=STONE_DK)
    c.rect(3, 398.5, 54, 1.5, fill=STONE_DK)
    for y in (0, 100, 200, 300):
        c.rect(8, y + 8, 2.5, 26, rx=1.2, fill=WHITE, op=0.35)
        for dx, dy in ((14, 30), (40, 70), (30, 50)):
            c.ellipse(dx, y + dy, 2.4, 1.3, fill=STONE_DK, op=0.5)


# ================================================================ backgrounds
#
# 1280 x 720 at 20 px per unit; the floor's top edge is at y = 424 (64 px
# below the centre). Everything above it is distant scenery, everything
# below it is the ground the floor strip lies on. At 20 px per unit the
# figure is only 40 px tall here and a camera of size 5 sees about
# 356 x 200 px, so scenery is drawn small and far, and its outlines are
# thin and soft (0.7 px here is about the figure's 3 px on screen).

FLOOR_Y = 424
BG_LINE = 0.7


def edge_line(c, pts, col, lw):
    """Stroke a left-to-right edge that runs from x = 0 to x = 1280 without poking past the sides:
    butt ends on short level stubs."""
    p = [(0, pts[0][1]), (lw, pts[0][1])] + pts[1:-1] + [(1280 - lw, pts[-1][1]), (1280, pts[-1][1])]
    c.poly(p, closed=False, stroke=col, sw=lw, lc="butt")


def bar(c, a, b, w, fill, box):
    """A straight stroke as a polygon cut to a convex box."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dy)
    nx, ny = -dy / n * w / 2, dx / n * w / 2
    quad = [(a[0] + nx, a[1] + ny), (b[0] + nx, b[1] + ny), (b[0] - nx, b[1] - ny), (a[0] - nx, a[1] - ny)]
    cut = clip_convex(quad, box)
    if len(cut) >= 3:
        c.poly(cut, fill=fill)


def cloud(c, x, y, s, shade="#CFE7FA", line="#8DBFE6", lw=BG_LINE * 1.2):
    puffs = [(-60, 10, 30), (-25, -12, 38), (18, -4, 34), (52, 12, 26), (0, 18, 28), (-36, 20, 22), (34, 22, 22)]
    with c.at(x, y, s, stroke=1):
        union(c, [lambda p=p, **st: c.circle(*p, **st) for p in puffs], shade, ink=line, sw=lw)
        for px, py, r in puffs:
            c.circle(px - r * 0.08, py - r * 0.16, r * 0.86, fill=WHITE)


def skyline(c, rng, base, hmin, hmax, col, win, line, wmin, wmax, k=0.5, lw=BG_LINE):
    """A row of buildings standing on `base`; k scales roofs and windows."""
    lo, hi = lw / 2, 1280 - lw / 2
    x = -20.0
    while x < 1300:
        w = rng.uniform(wmin, wmax)
        h = rng.uniform(hmin, hmax)
        top = base - h
        kind = rng.random()
        x0, x1 = max(x, lo), min(x + w, hi)
        if x1 - x0 > 4:
            c.rect(x0, top, x1 - x0, base - top, fill=col, stroke=line, sw=lw, lj="miter")
            inside = x >= lo and x + w <= hi
            if kind < 0.3 and inside:
                c.rect(x + w * 0.3, top - 22 * k, w * 0.4, 22 * k, fill=col, stroke=line, sw=lw, lj="miter")
                c.line(x + w * 0.5, top - 22 * k, x + w * 0.5, top - 50 * k, stroke=line, sw=lw)
            elif kind < 0.5 and inside:
                c.poly([(x + w * 0.1, top), (x + w * 0.5, top - 30 * k), (x + w * 0.9, top)], fill=col,
                       stroke=line, sw=lw)
            gx, gy = 22 * k, 24 * k
            cols = max(2, int(w // gx))
            gx = w / cols
            yy = top + 14 * k
            # one path per building: the rasteriser pays per shape, not per window
            d = []
            while yy < base - 22 * k:
                for j in range(cols):
                    wx = x + j * gx + gx * 0.28
                    if x0 + 1 < wx and wx + gx * 0.44 < x1 - 1 and rng.random() < 0.8:
                        d.append(f"M {wx} {yy} H {wx + gx * 0.44} V {yy + 12 * k} H {wx} Z")
                yy += gy
            if d:
                c.path(" ".join(d), fill=win)
        x += w + rng.uniform(-4, 8)


def tree(c, x, y, s, rng, lw=BG_LINE):
    with c.at(x, y, s, stroke=1):
        c.path("M -7 0 L -5 -46 L 5 -46 L 7 0 Z", fill="#8A5A36", stroke="#1E5A2E", sw=lw)
        blobs = [(0, -78, 34), (-26, -60, 24), (26, -58, 26), (-10, -104, 22), (14, -96, 22)]
        union(c, [lambda b=b, **st: c.circle(*b, **st) for b in blobs], "#3FA34D", ink="#1E5A2E", sw=lw)
        for bx, by, r in blobs:
            c.circle(bx - r * 0.15, by - r * 0.2, r * 0.72, fill="#5CC45A")
        for _ in range(4):
            c.circle(rng.uniform(-20, 20), rng.uniform(-100, -60), 4, fill="#8BE07A", op=0.8)


def bush(c, x, y, s, lw=BG_LINE):
    blobs = [(-26, -8, 18), (0, -16, 22), (26, -8, 18)]
    with c.at(x, y, s, stroke=1):
        union(c, [lambda b=b, **st: c.circle(*b, **st) for b in blobs], "#33944A", ink="#1E5A2E", sw=lw)
        for bx, by, r in blobs:
            c.circle(bx - r * 0.12, by - r * 0.2, r * 0.72, fill="#4DB356")


def lamp_post(c, x, y, s):
    with c.at(x, y, s, stroke=1):
        lw = BG_LINE
        c.rect(-3, -104, 6, 104, fill="#3B4A6B", stroke=INK_SOFT, sw=lw)
        c.rect(-7, -8, 14, 8, rx=2, fill="#3B4A6B", stroke=INK_SOFT, sw=lw)
        c.circle(0, -112, 10, fill=c.rad([(0, WHITE), (1, YELLOW_HI)]), stroke=INK_SOFT, sw=lw)
        c.rect(-8, -124, 16, 6, rx=3, fill="#3B4A6B", stroke=INK_SOFT, sw=lw)


def ground_below(c, top_col, bot_col, seed, pebble, layer):
    """Earth under the floor strip: bands and pebbles."""
    c.rect(0, FLOOR_Y - 6, 1280, 720 - FLOOR_Y + 6, fill=c.lin([(0, top_col), (1, bot_col)]))
    rng = random.Random(seed)
    for y in (480, 560, 650):
        pts = [(0, y)]
        for x in range(0, 1281, 64):
            pts.append((x, y + rng.uniform(-5, 5)))
        pts += [(1280, y + 10), (0, y + 10)]
        c.poly(pts, fill=layer, op=0.45)
    for _ in range(120):
        x = rng.uniform(12, 1268)
        y = rng.uniform(FLOOR_Y + 18, 712)
        r = rng.uniform(1.5, 4)
        c.ellipse(x, y, r * 1.4, r, fill=pebble, op=0.7)


def concrete_below(c):
    """Cast concrete under the lab floor: slabs with joints and a few stains."""
    c.rect(0, FLOOR_Y - 6, 1280, 720 - FLOOR_Y + 6, fill=c.lin([(0, "#8A96A6"), (1, "#4E5868")]))
    rng = random.Random(24)
    y0 = FLOOR_Y + 12
    for i, y in enumerate(range(FLOOR_Y + 40, 720, 40)):
        c.rect(0, y, 1280, 1.5, fill="#3F4856", op=0.6)
        c.rect(0, y + 1.5, 1280, 1, fill=WHITE, op=0.12)
        off = 0 if i % 2 else 60
        for x in range(off + 40, 1280, 120):
            c.rect(x, max(y - 38.5, y0), 1.5, y - max(y - 38.5, y0), fill="#3F4856", op=0.45)
    for _ in range(30):
        x = rng.uniform(30, 1250)
        y = rng.uniform(FLOOR_Y + 24, 700)
        c.ellipse(x, y, rng.uniform(5, 13), rng.uniform(2, 4.5), fill="#3F4856", op=0.18)


def fence(c, x0, x1, y, h=11):
    for x in range(int(x0), int(x1), 9):
        c.rect(x, y - h, 3, h, rx=1, fill="#FFF6E8", stroke="#A08A78", sw=BG_LINE * 0.8)
    for yy in (y - h * 0.75, y - h * 0.35):
        c.rect(x0, yy, x1 - x0, 1.8, fill="#FFF6E8", stroke="#A08A78", sw=BG_LINE * 0.8)


def draw_bg1(c):
    c.rect(0, 0, 1280, FLOOR_Y, fill=c.lin([(0, "#3E9BF2"), (0.7, "#9AD8FF"), (1, "#DDF3FF")]))
    sun = (930, 200)
    for r, op in ((74, 0.12), (56, 0.16), (44, 0.22)):
        c.circle(*sun, r, fill="#FFF7C8", op=op)
    c.circle(*sun, 30, fill=c.rad([(0, "#FFF8C4"), (0.7, YELLOW), (1, "#FFC02E")]), stroke="#F2A81D", sw=1.2)
    for x, y, s in ((120, 80, 0.5), (390, 150, 0.36), (640, 60, 0.45), (1130, 110, 0.5), (250, 250, 0.3),
                    (770, 240, 0.28), (1040, 300, 0.24), (520, 300, 0.22), (1220, 230, 0.3), (60, 320, 0.22)):
        cloud(c, x, y, s)
    rng = random.Random(11)
    skyline(c, rng, 396, 50, 130, "#BFDAF5", "#DCEBFA", "#9DBFE3", 26, 54, k=0.38)
    skyline(c, rng, 396, 24, 76, "#97BAE7", "#C6DCF6", "#7396CB", 22, 44, k=0.32)
    # park: lawn, fence, trees, bushes, lamps
    edge = [(x, 390 + 3 * math.sin(x / 110.0)) for x in range(0, 1281, 40)]
    c.poly(edge + [(1280, FLOOR_Y + 2), (0, FLOOR_Y + 2)], fill=c.lin([(0, "#8EDC6E"), (1, "#5DBF52")]))
    edge_line(c, edge, "#3F9A46", BG_LINE)
    fence(c, 6, 1274, 404)
    rng = random.Random(12)
    x = 30.0
    while x < 1260:
        s = rng.uniform(0.34, 0.46)
        tree(c, x, 402, s, rng)
        x += rng.uniform(95, 150)
    x = 80.0
    while x < 1240:
        bush(c, x, 414, rng.uniform(0.32, 0.42))
        x += rng.uniform(110, 170)
    for x in (350, 760, 1110):
        lamp_post(c, x, 418, 0.42)
    for _ in range(90):
        x = rng.uniform(8, 1272)
        y = rng.uniform(400, 421)
        c.path(f"M {x - 2} {y} L {x - 1} {y - 3.5} M {x} {y} L {x + 0.5} {y - 4.5} M {x + 2} {y} L {x + 2} {y - 3}",
               stroke="#3F9A46", sw=0.8)
    ground_below(c, "#8B5E3C", "#4A2E1C", 13, "#6B4529", "#6B4529")


def flask(c, x, y, col, kind):
    lw = BG_LINE
    if kind == 0:  # round-bottom flask
        c.rect(x - 2, y - 16, 4, 8, fill="#EAF6FF", stroke=INK_SOFT, sw=lw)
        c.circle(x, y - 5, 6, fill="#EAF6FF", stroke=INK_SOFT, sw=lw)
        c.path(f"M {x - 5.4} {y - 4} A 6 6 0 0 0 {x + 5.4} {y - 4} Z", fill=col)
    else:  # conical flask
        c.path(f"M {x - 2} {y - 16} L {x + 2} {y - 16} L {x + 2} {y - 10} L {x + 7} {y} L {x - 7} {y} L {x - 2} {y - 10} Z",
               fill="#EAF6FF", stroke=INK_SOFT, sw=lw)
        c.path(f"M {x - 4.6} {y - 4} L {x + 4.6} {y - 4} L {x + 6.4} {y - 0.6} L {x - 6.4} {y - 0.6} Z", fill=col)


def shelf(c, rng, x0, x1, top, levels):
    lw = BG_LINE
    for x in (x0, x1 - 4):
        c.rect(x, top, 4, FLOOR_Y - top, fill="#3F7FD6", stroke=INK_SOFT, sw=lw)
    step = (FLOOR_Y - top) / levels
    for i in range(levels):
        y = top + i * step
        c.rect(x0, y, x1 - x0, 3.5, fill=ORANGE, stroke=INK_SOFT, sw=lw)
        if i == 0:
            continue
        x = x0 + 6
        while x < x1 - 20:
            w = rng.uniform(11, 20)
            h = min(step - 6, rng.uniform(9, 16))
            c.rect(x, y - h, w, h, rx=1, fill=c.lin([(0, "#E2B57E"), (1, "#C28A52")], 0, 0, 1, 0), stroke=INK_SOFT,
                   sw=lw)
            c.rect(x + w / 2 - 1.5, y - h, 3, h, fill="#F1D6A6", op=0.8)
            x += w + rng.uniform(2, 6)


def draw_bg2(c):
    lw = BG_LINE
    c.rect(0, 0, 1280, FLOOR_Y, fill=c.lin([(0, "#E4ECF5"), (1, "#C6D2E0")]))
    # lower wall panels
    c.rect(0, 344, 1280, FLOOR_Y - 344, fill=c.lin([(0, "#AFC0D3"), (1, "#93A5BB")]))
    c.rect(0, 343, 1280, 1.5, fill="#6E7F95")
    for x in range(64, 1280, 64):
        c.rect(x, 40, 1, 303, fill="#B4C2D2")
        c.rect(x, 345, 1, FLOOR_Y - 345, fill="#8194AA")
    # ceiling truss
    ceiling = [(0, 0), (1280, 0), (1280, 40), (0, 40)]
    c.poly(ceiling, fill=c.lin([(0, "#5A6779"), (1, "#46525F")]))
    for x in range(-40, 1320, 40):
        bar(c, (x, 5), (x + 20, 35), 1.2, "#7A879B", ceiling)
        bar(c, (x + 20, 35), (x + 40, 5), 1.2, "#7A879B", ceiling)
    c.rect(0, 4.4, 1280, 1.2, fill="#7A879B")
    c.rect(0, 38, 1280, 2.5, fill="#2F3844")
    # high windows with a sky behind
    for wx in range(100, 1280, 240):
        x, y, w, h = wx - 50, 150, 100, 74
        c.rect(x - 3, y - 3, w + 6, h + 6, rx=2, fill="#5E6B7D", stroke=INK_SOFT, sw=lw)
        c.rect(x, y, w, h, fill=c.lin([(0, "#9ED8FF"), (1, "#D9F1FF")]))
        box = [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
        for off in (12, 44):
            band = [(x + off, y + h), (x + off + 16, y + h), (x + off + 16 + 44, y), (x + off + 44, y)]
            c.poly(clip_convex(band, box), fill=WHITE, op=0.35)
        c.rect(x + w / 2 - 1.2, y, 2.4, h, fill="#5E6B7D")
        c.rect(x, y + h / 2 - 1.2, w, 2.4, fill="#5E6B7D")
    # hanging lamps and their light
    for lx in range(220, 1280, 240):
        c.poly([(lx - 12, 262), (lx + 12, 262), (lx + 60, FLOOR_Y), (lx - 60, FLOOR_Y)], fill="#FFF6C0", op=0.2)
        c.rect(lx - 0.6, 40, 1.2, 212, fill="#2F3844")
        c.path(f"M {lx - 13} 263 L {lx - 6} 252 L {lx + 6} 252 L {lx + 13} 263 Z", fill="#3E4A5C", stroke=INK_SOFT,
               sw=lw)
        c.ellipse(lx, 263.5, 6, 2.4, fill=YELLOW_HI, stroke=INK_SOFT, sw=lw * 0.8)
    # pipes along the wall
    copper = c.lin([(0, "#E6A15A"), (1, "#A9652A")])
    c.rect(0, 300, 1280, 7, fill=copper)
    c.rect(0, 299.6, 1280, 0.8, fill=INK_SOFT)
    c.rect(0, 306.6, 1280, 0.8, fill=INK_SOFT)
    for px in range(90, 1280, 160):
        c.rect(px - 3, 297, 6, 13, rx=1.5, fill="#8F5522", stroke=INK_SOFT, sw=lw)
    for px in (300, 980):
        c.rect(px, 40, 7, 260, fill=c.lin([(0, "#E6A15A"), (1, "#A9652A")], 0, 0, 1, 0), stroke=INK_SOFT, sw=lw)
    rng = random.Random(21)
    # shelving, left and right
    shelf(c, rng, 40, 220, 334, 3)
    shelf(c, rng, 1060, 1240, 334, 3)
    # specimen tank
    tx, tw = 260, 56
    c.rect(tx + 14, 40, 6, 282, fill="#7D8A99", stroke=INK_SOFT, sw=lw)
    c.rect(tx + 36, 40, 6, 282, fill="#7D8A99", stroke=INK_SOFT, sw=lw)
    c.rect(tx, 326, tw, FLOOR_Y - 326 - 10, rx=10, fill=c.lin([(0, "#B9F5C8"), (1, "#6FD592")], 0, 0, 1, 0),
           stroke=INK_SOFT, sw=lw)
    c.rect(tx + 3, 342, tw - 6, FLOOR_Y - 342 - 13, rx=7, fill=c.lin([(0, "#7DF29A"), (1, "#2FB765")]), op=0.9)
    for bx, by, br in ((tx + 14, 392, 3), (tx + 25, 372, 2), (tx + 40, 384, 3.4), (tx + 31, 352, 1.8),
                       (tx + 18, 360, 2.4)):
        c.circle(bx, by, br, stroke=WHITE, sw=0.9, op=0.8)
    c.rect(tx + 7, 332, 4, 70, rx=2, fill=WHITE, op=0.5)
    c.rect(tx - 4, 320, tw + 8, 9, rx=2.5, fill="#7D8A99", stroke=INK_SOFT, sw=lw)
    c.rect(tx - 4, FLOOR_Y - 12, tw + 8, 12, rx=2.5, fill="#7D8A99", stroke=INK_SOFT, sw=lw)
    # control console
    cx0 = 350
    c.rect(cx0, 360, 110, FLOOR_Y - 360, rx=3, fill=c.lin([(0, "#DCE3EA"), (1, "#9AA7B6")], 0, 0, 1, 0),
           stroke=INK_SOFT, sw=lw)
    c.rect(cx0 + 8, 367, 54, 30, rx=3, fill="#1F2A3A", stroke=INK_SOFT, sw=lw)
    c.poly([(cx0 + 12, 389), (cx0 + 20, 380), (cx0 + 29, 386), (cx0 + 40, 373), (cx0 + 49, 383), (cx0 + 58, 377)],
           closed=False, stroke="#5BE37D", sw=1.4)
    for i, col in enumerate((RED, YELLOW, GREEN, BLUE)):
        c.circle(cx0 + 76 + (i % 2) * 16, 374 + (i // 2) * 15, 5, fill=col, stroke=INK_SOFT, sw=lw)
    c.rect(cx0 + 8, 405, 94, 6, rx=3, fill="#7D8A99", stroke=INK_SOFT, sw=lw)
    # lab bench with glassware
    bx0, bx1, by = 500, 700, 386
    for x in (bx0 + 6, bx1 - 12):
        c.rect(x, by, 6, FLOOR_Y - by, fill="#7D8A99", stroke=INK_SOFT, sw=lw)
    c.rect(bx0 + 6, by + 4, bx1 - bx0 - 12, 20, fill="#B9C5D3", stroke=INK_SOFT, sw=lw)
    for x in range(bx0 + 12, bx1 - 20, 34):
        c.rect(x + 3, by + 8, 26, 12, rx=1.5, fill="#CED8E4", stroke=INK_SOFT, sw=lw * 0.8)
        c.rect(x + 13, by + 12, 6, 1.6, rx=0.8, fill=INK_SOFT)
    c.rect(bx0, by - 4, bx1 - bx0, 6, rx=1.5, fill="#3E4A5C", stroke=INK_SOFT, sw=lw)
    for i, (x, col) in enumerate(((520, "#5BE37D"), (546, PINK), (574, BLUE_HI), (606, YELLOW), (636, "#5BE37D"),
                                  (664, PURPLE_HI))):
        flask(c, x, by - 4, col, i % 2)
    c.rect(682, by - 26, 3, 22, fill="#7D8A99")
    c.rect(676, by - 28, 14, 3, rx=1.5, fill="#7D8A99", stroke=INK_SOFT, sw=lw * 0.8)
    # crates and barrels on the right
    for x, y, s in ((760, FLOOR_Y - 34, 34), (796, FLOOR_Y - 34, 34), (778, FLOOR_Y - 64, 30), (848, FLOOR_Y - 26, 26)):
        c.rect(x, y, s, s, rx=1.5, fill=c.lin([(0, "#D89A5A"), (1, "#A96A32")], 0, 0, 1, 0), stroke=INK_SOFT, sw=lw)
        c.rect(x + 3, y + 3, s - 6, s - 6, stroke="#8A5224", sw=1.2)
        c.line(x + 4, y + 4, x + s - 4, y + s - 4, stroke="#8A5224", sw=2)
    for x in (900, 930, 960):
        c.rect(x, FLOOR_Y - 40, 26, 40, rx=4, fill=c.lin([(0, "#6FA8F0"), (1, "#1F5BB5")], 0, 0, 1, 0),
               stroke=INK_SOFT, sw=lw)
        for y in (FLOOR_Y - 31, FLOOR_Y - 12):
            c.rect(x, y, 26, 3, fill="#184A94")
        c.rect(x + 4, FLOOR_Y - 36, 2.5, 32, rx=1.2, fill=WHITE, op=0.45)
    c.poly([(943, FLOOR_Y - 28), (950, FLOOR_Y - 17), (936, FLOOR_Y - 17)], fill=YELLOW, stroke=INK_SOFT, sw=lw)
    c.rect(942.4, FLOOR_Y - 25.5, 1.2, 4.6, fill=INK)
    c.rect(942.4, FLOOR_Y - 20, 1.2, 1.2, fill=INK)
    # big hazard sign on the wall
    c.poly([(1010, 250), (1036, 294), (984, 294)], fill=YELLOW, stroke=INK_SOFT, sw=lw * 1.5, lj="round")
    c.rect(1008, 262, 4, 18, rx=2, fill=INK)
    c.circle(1010, 286, 2.4, fill=INK)
    # hazard stripes at the foot of the wall
    band = [(0, FLOOR_Y - 10), (1280, FLOOR_Y - 10), (1280, FLOOR_Y), (0, FLOOR_Y)]
    c.poly(band, fill=YELLOW)
    for x in range(-20, 1300, 20):
        stripe = [(x, FLOOR_Y), (x + 10, FLOOR_Y), (x + 20, FLOOR_Y - 10), (x + 10, FLOOR_Y - 10)]
        cut = clip_convex(stripe, band)
        if len(cut) >= 3:
            c.poly(cut, fill="#2F3440")
    c.rect(0, FLOOR_Y - 11, 1280, 1, fill=INK_SOFT)
    concrete_below(c)


def draw_bg3(c):
    c.rect(0, 0, 1280, FLOOR_Y, fill=c.lin([(0, "#120E3A"), (0.45, "#2E1D6E"), (0.72, "#6B3A8F"), (0.86, "#C46690"),
                                            (1, "#E89A8A")]))
    rng = random.Random(31)
    for _ in range(170):
        x = rng.uniform(4, 1276)
        y = rng.uniform(4, 330)
        c.circle(x, y, rng.uniform(0.5, 1.4), fill=WHITE, op=rng.uniform(0.45, 1))
    for _ in range(14):
        x = rng.uniform(20, 1260)
        y = rng.uniform(14, 300)
        s = rng.uniform(3, 6)
        c.poly(star_pts(x, y, s, s * 0.28, n=4), fill="#FFF3C4")
    # shooting star
    c.poly([(780, 150), (860, 132), (861, 135)], fill=WHITE, op=0.5)
    c.circle(860.5, 133.5, 1.6, fill=WHITE)
    moon = (420, 190)
    for r, op in ((80, 0.08), (60, 0.12), (46, 0.18)):
        c.circle(*moon, r, fill="#FFF2C8", op=op)
    c.circle(*moon, 34, fill=c.rad([(0, "#FFFBEA"), (0.7, "#FBE7A8"), (1, "#EFCB72")], cx=0.4, cy=0.35, r=0.7),
             stroke="#C9A352", sw=1)
    for dx, dy, r in ((-11, -8, 7), (10, 6, 5), (-3, 15, 4), (15, -12, 3.4)):
        c.circle(moon[0] + dx, moon[1] + dy, r, fill="#E6C77A", op=0.7)
    # far mesas
    mesa = [(0, 372), (60, 372), (72, 352), (150, 352), (162, 374), (330, 376), (344, 346), (380, 341), (450, 341),
            (464, 372), (640, 376), (652, 360), (720, 360), (732, 376), (1000, 378), (1012, 350), (1060, 346),
            (1130, 346), (1142, 374), (1280, 374)]
    c.poly(mesa + [(1280, 404), (0, 404)], fill="#3A2466")
    edge_line(c, mesa, "#2A1A4E", BG_LINE)
    # a pyramid on the horizon
    c.poly([(830, 382), (878, 330), (926, 382)], fill="#4A2E78", stroke="#2A1A4E", sw=BG_LINE)
    c.poly([(878, 330), (926, 382), (892, 382)], fill="#5E3C8E")
    # dunes with moonlit crests
    far = [(x, 386 + 5 * math.sin(x / 120.0) + 3 * math.sin(x / 43.0)) for x in range(0, 1281, 20)]
    c.poly(far + [(1280, FLOOR_Y + 2), (0, FLOOR_Y + 2)], fill=c.lin([(0, "#7A4A9A"), (1, "#5A3580")]))
    c.poly([(x, y + 0.8) for x, y in far[10:28]], closed=False, stroke="#A879C2", sw=1.2, op=0.7)
    c.poly([(x, y + 0.8) for x, y in far[44:58]], closed=False, stroke="#A879C2", sw=1.2, op=0.7)
    edge_line(c, far, "#3A2466", BG_LINE)
    near = [(x, 406 + 4 * math.sin(x / 90.0 + 1.3)) for x in range(0, 1281, 20)]
    c.poly(near + [(1280, FLOOR_Y + 2), (0, FLOOR_Y + 2)], fill="#6A3F8C")
    c.poly([(x, y + 0.8) for x, y in near[30:46]], closed=False, stroke="#9766B3", sw=1.2, op=0.7)
    edge_line(c, near, "#3A2466", BG_LINE)
    # cacti and rocks
    for x, y, s in ((90, 400, 0.36), (260, 412, 0.42), (560, 396, 0.28), (700, 414, 0.4), (960, 398, 0.3),
                    (1120, 414, 0.44), (1230, 400, 0.3)):
        cactus(c, x, y, s)
    for x, y, w in ((180, 416, 10), (470, 418, 14), (820, 417, 9), (1040, 418, 12)):
        c.path(f"M {x - w} {y} Q {x - w * 0.8} {y - w * 0.7} {x} {y - w * 0.75} Q {x + w * 0.9} {y - w * 0.6} {x + w} {y} Z",
               fill="#4B2E6E", stroke="#2A1A4E", sw=BG_LINE)
    ground_below(c, "#5C3C7E", "#2A1A4A", 33, "#43295F", "#43295F")


def cactus(c, x, y, s, lw=BG_LINE):
    col = "#2E6B5A"
    with c.at(x, y, s, stroke=1):
        parts = [(-9, -120, 18, 120), (-36, -80, 14, 44), (22, -96, 14, 52)]
        arms = [(-36, -44, 36, 12), (9, -56, 27, 12)]
        shapes = [lambda p=p, **st: c.rect(p[0], p[1], p[2], p[3], rx=7, **st) for p in parts + arms]
        union(c, shapes, col, ink="#1A3A36", sw=lw)
        for p in parts:
            c.rect(p[0] + 3, p[1] + 6, 3.5, p[3] - 14, rx=1.7, fill="#4F9A7E", op=0.8)


# ---------------------------------------------------------------- bg icons


def icon_tile(c, sky):
    c.rect(4, 4, 88, 88, rx=18, fill=sky)


def icon_tile_line(c):
    c.rect(2, 2, 92, 92, rx=20, stroke=INK, sw=U_LINE)


def tile_ground_d(top):
    return f"M 2 {top} H 94 V 74 A 20 20 0 0 1 74 94 H 22 A 20 20 0 0 1 2 74 Z"


def draw_bg1_icon(c):
    icon_tile(c, c.lin([(0, "#3E9BF2"), (1, "#CDEEFF")]))
    c.circle(68, 26, 11, fill=YELLOW, stroke="#F2A81D", sw=2)
    with c.at(34, 28, 0.3):
        cloud(c, 0, 0, 1.0, lw=1.5)
    for x, h in ((12, 30), (26, 22), (40, 36), (56, 26), (70, 18)):
        c.rect(x, 66 - h, 12, h, fill="#8BB2E4", stroke="#5F86C2", sw=1.5, lj="miter")
        c.rect(x + 3, 66 - h + 5, 6, 3, fill="#BFD8F5")
    c.path(tile_ground_d(62), fill="#5DBF52")
    c.circle(20, 60, 8, fill="#3FA34D", stroke="#1E5A2E", sw=1.5)
    c.circle(78, 61, 7, fill="#3FA34D", stroke="#1E5A2E", sw=1.5)
    c.path(tile_ground_d(72), fill=STONE_TOP)
    c.path("M 2 72 H 94", stroke=INK, sw=2.5)
    icon_tile_line(c)


def draw_bg2_icon(c):
    icon_tile(c, c.lin([(0, "#E4ECF5"), (1, "#AFC0D3")]))
    c.rect(4, 14, 88, 6, fill="#5A6779")
    for x in (14, 54):
        c.rect(x, 26, 28, 20, fill="#BFE6FF", stroke="#5E6B7D", sw=2)
        c.line(x + 14, 26, x + 14, 46, stroke="#5E6B7D", sw=2)
    c.rect(20, 44, 20, 28, rx=6, fill="#6FD592", stroke=INK_SOFT, sw=1.8)
    c.circle(28, 56, 2.5, stroke=WHITE, sw=1.2)
    c.rect(52, 50, 22, 22, rx=2, fill="#D89A5A", stroke=INK_SOFT, sw=1.8)
    c.line(54, 52, 72, 70, stroke="#8A5224", sw=2.5)
    c.rect(76, 52, 12, 20, rx=3, fill="#3F7FD6", stroke=INK_SOFT, sw=1.5)
    c.path(tile_ground_d(72), fill="#7D8999")
    c.path("M 2 72 H 94", stroke=INK, sw=2.5)
    icon_tile_line(c)


def draw_bg3_icon(c):
    icon_tile(c, c.lin([(0, "#120E3A"), (0.6, "#3A2380"), (1, "#C46690")]))
    rng = random.Random(5)
    for _ in range(14):
        c.circle(rng.uniform(12, 84), rng.uniform(12, 44), rng.uniform(0.7, 1.4), fill=WHITE)
    c.circle(30, 30, 12, fill="#FBE7A8", stroke="#C9A352", sw=1.5)
    c.circle(27, 27, 2.5, fill="#E6C77A")
    c.poly([(50, 62), (66, 40), (82, 62)], fill="#4A2E78", stroke="#2A1A4E", sw=1.5)
    c.path(tile_ground_d(60), fill="#6A3F8C")
    with c.at(22, 68, 0.28):
        cactus(c, 0, 0, 1, lw=1.5)
    c.path(tile_ground_d(72), fill="#5C3C7E")
    c.path("M 2 72 H 94", stroke=INK, sw=2.5)
    icon_tile_line(c)


def badge_shield(c):
    c.path("M -34 -38 H 34 V -4 Q 34 30 0 44 Q -34 30 -34 -4 Z", fill=c.lin([(0, "#6FB0F5"), (1, BLUE_DK)]),
           stroke=INK, sw=U_LINE)
    c.path("M -20 8 L 0 -14 L 20 8", stroke=INK, gsw=12, sw=4)
    c.path("M -20 8 L 0 -14 L 20 8", stroke=YELLOW, gsw=12)


def badge_army(c):
    c.circle(0, 0, 42, fill=c.lin([(0, "#8DAA4E"), (1, "#4E6B2A")]), stroke=INK, sw=U_LINE)
    c.poly(star_pts(0, 3, 30, 12), fill=YELLOW, stroke=INK, sw=3)


def badge_crown(c):
    c.path("M -40 30 L -44 -22 L -20 2 L 0 -36 L 20 2 L 44 -22 L 40 30 Z",
           fill=c.lin([(0, YELLOW_HI), (0.5, YELLOW), (1, "#E0920C")]), stroke=INK, sw=U_LINE)
    c.rect(-40, 20, 80, 14, rx=4, fill=GOLD_DK, stroke=INK, sw=3)
    c.circle(0, 6, 8, fill=RED, stroke=INK, sw=2.5)
    for x in (-44, 0, 44):
        c.circle(x, -28 if x else -42, 6, fill=WHITE, stroke=INK, sw=2.5)


def draw_skin_icon(c, skin):
    tiles = {1: ("#C9DBF2", "#7F9CC4"), 2: ("#C9E3A6", "#7FA35A"), 3: ("#D9C8FF", "#9A78E8")}
    hi, lo = tiles[skin]
    c.rect(4, 4, 88, 88, rx=18, fill=c.lin([(0, hi), (1, lo)]))
    c.circle(48, 44, 34, fill=WHITE, op=0.35)
    for i in range(5):
        c.ellipse(48, 86, 20 - 3 * i, 4.5 - 0.7 * i, fill=INK, op=0.1)
    s = 0.4
    with c.at(48, 47.5 - 20.5 * s, s, stroke=0.5):
        draw_mannequin(c, skin, arms_out=True)
    with c.at(75, 22, 0.26, stroke=0.6):
        {1: badge_shield, 2: badge_army, 3: badge_crown}[skin](c)
    icon_tile_line(c)


# ================================================================ UI sprites


def draw_coin(c):
    with c.at(32, 32, 0.6, stroke=1):
        icon_coin(c, 48)


def draw_cash_panel(c):
    c.rect(2, 2, 256, 76, rx=38, fill=c.lin([(0, PANEL_HI), (1, PANEL_DK)]), stroke=INK, sw=U_LINE)
    c.rect(10, 10, 240, 26, rx=13, fill=WHITE, op=0.12)
    c.rect(8, 8, 244, 64, rx=32, stroke=WHITE, sw=2, op=0.25)


def draw_gift_panel(c):
    W, H = 520, 360
    c.rect(2, 2, W - 4, H - 4, rx=40, fill=c.lin([(0, "#8A5CFF"), (1, "#4A26B8")]), stroke=INK, sw=U_LINE)
    inner = rrect_poly(16, 16, W - 32, H - 32, 28)
    # rays behind the box, clipped to the card
    cx, cy = W / 2, 118
    for i in range(18):
        a0 = math.radians(i * 20 - 5)
        a1 = math.radians(i * 20 + 5)
        wedge = [(cx, cy), (cx + 600 * math.cos(a0), cy + 600 * math.sin(a0)), (cx + 600 * math.cos(a1),
                                                                                  cy + 600 * math.sin(a1))]
        cut = clip_convex(wedge, inner)
        if len(cut) >= 3:
            c.poly(cut, fill=c.rad([(0, "#FFF3B0", 0.55), (1, "#FFF3B0", 0)], cx, cy, 300, user=True))
    c.rect(12, 12, W - 24, H - 24, rx=30, stroke=YELLOW, sw=4)
    c.rect(18, 18, W - 36, H - 36, rx=25, stroke=WHITE, sw=1.5, op=0.35)
    # plate for the "+N" text in the lower middle
    c.rect(150, 222, 220, 86, rx=26, fill=PANEL_DK, op=0.55)
    c.rect(150, 222, 220, 86, rx=26, stroke=WHITE, sw=2, op=0.25)
    rng = random.Random(51)
    cols = [YELLOW, PINK, TEAL, GREEN, ORANGE, BLUE_HI]
    spots = [(60, 60), (100, 150), (58, 250), (110, 300), (440, 56), (470, 150), (420, 240), (470, 300), (180, 40),
             (340, 36), (130, 210), (400, 200)]
    for i, (x, y) in enumerate(spots):
        with c.at(x, y, rot=rng.uniform(0, 180)):
            if i % 3 == 0:
                c.circle(0, 0, 5, fill=cols[i % len(cols)], stroke=INK, sw=2)
            elif i % 3 == 1:
                c.rect(-8, -4, 16, 8, rx=2, fill=cols[i % len(cols)], stroke=INK, sw=2)
            else:
                c.poly(star_pts(0, 0, 9, 4), fill=cols[i % len(cols)], stroke=INK, sw=2)
    with c.at(cx, cy + 8, 1.75, stroke=1):
        icon_gift(c)
    for x, y, s in ((148, 64, 11), (384, 96, 9), (156, 180, 7), (360, 186, 6)):
        c.poly(star_pts(x, y, s, s * 0.3, n=4), fill=WHITE)


def draw_gift_box(c):
    for x, y, s in ((18, 44, 10), (144, 28, 8), (146, 96, 6)):
        c.poly(star_pts(x, y, s, s * 0.3, n=4), fill=YELLOW, stroke=INK, sw=1.5)
    with c.at(80, 86, 1.42, stroke=1):
        icon_gift(c)


def draw_button_next(c):
    cy = pill_button(c, 0, 0, 240, 90, GREEN_HI, GREEN, GREEN_DK, r=30)
    with c.at(120, cy, 0.9, stroke=1):
        pts = [(-34, -11), (4, -11), (4, -28), (38, 0), (4, 28), (4, 11), (-34, 11)]
        rounded_poly(c, pts, WHITE, 4)


def draw_button_watch_ad(c):
    cy = pill_button(c, 0, 0, 240, 90, "#FFB347", ORANGE, ORANGE_DK, r=30)
    with c.at(76, cy, 0.62, stroke=1):
        icon_video(c)
    with c.at(126, cy, 1, stroke=1):
        c.rect(-9, -3.5, 18, 7, rx=3.5, fill=WHITE, stroke=INK, sw=3)
        c.rect(-3.5, -9, 7, 18, rx=3.5, fill=WHITE, stroke=INK, sw=3)
        c.rect(-7.5, -2, 15, 4, rx=2, fill=WHITE)
    with c.at(174, cy, 0.56, stroke=1):
        icon_coin(c, 46)


def draw_button_play(c):
    cy = pill_button(c, 0, 0, 320, 120, GREEN_HI, GREEN, GREEN_DK, r=44, depth=9)
    with c.at(163, cy, 1.05, stroke=1):
        icon_play(c)


def draw_mode(c, on):
    if on:
        top = round_button(c, 60, 60, 58, BLUE_HI, BLUE, BLUE_DK)
    else:
        top = round_button(c, 60, 60, 58, "#C5CEDA", "#95A1B2", "#66717F")
    with c.at(56, top, 0.82, stroke=1):
        icon_speaker(c, on)


def draw_title(c):
    letters = [
        ("S", 56, "M 54 13 C 44 -3 6 -4 5 22 C 4 44 54 38 54 66 C 54 94 10 96 1 76", RED, "#FF9195", "#D6283A"),
        ("T", 66, "M 0 0 L 66 0 M 33 0 L 33 88", ORANGE, "#FFC56A", ORANGE_DK),
        ("I", 0, "M 0 0 L 0 88", YELLOW, YELLOW_HI, "#E6A30C"),
        ("C", 56, "M 56 14 C 46 -4 0 -6 0 44 C 0 94 46 92 56 74", GREEN, GREEN_HI, GREEN_DK),
        ("K", 54, "M 0 0 L 0 88 M 52 0 L 8 44 L 54 88", BLUE, BLUE_HI, BLUE_DK),
        ("B", 52, "M 0 42 L 0 0 L 24 0 C 52 0 52 42 24 42 L 0 42 L 0 88 L 28 88 C 58 88 58 42 28 42",
         PURPLE, PURPLE_HI, PURPLE_DK),
        ("O", 62, "M 31 0 C 48 0 62 20 62 44 C 62 68 48 88 31 88 C 14 88 0 68 0 44 C 0 20 14 0 31 0 Z",
         PINK, "#FFA8CB", "#D63B7C"),
        ("X", 58, "M 0 0 L 58 88 M 58 0 L 0 88", TEAL, "#7DE8DC", "#15968A"),
    ]
    OUT, FILL, HI = 42, 30, 17
    gap = 4
    total = sum(w for _, w, *_ in letters) + len(letters) * OUT + (len(letters) - 1) * gap
    x = (900 - total) / 2 + OUT / 2
    top = 92
    tilts = [-6, 4, -3, 5, -4, 3, -5, 6]
    bob = [2, -3, 3, -2, 3, -3, 2, -2]
    placed = []
    for i, (ch, w, d, col, hi, dk) in enumerate(letters):
        placed.append((x, top + bob[i], w, d, col, hi, dk, tilts[i], ch))
        x += w + OUT + gap
    # drop shadow, then outline, then the colour tube with its highlight
    for lx, ly, w, d, col, hi, dk, t, ch in placed:
        with c.at(lx + w / 2, ly + 44 + 9, rot=t):
            with c.at(-w / 2, -44):
                c.path(d, stroke="#1A1730", sw=OUT)
    for lx, ly, w, d, col, hi, dk, t, ch in placed:
        with c.at(lx + w / 2, ly + 44, rot=t):
            with c.at(-w / 2, -44):
                c.path(d, stroke=INK, sw=OUT)
                c.path(d, stroke=dk, sw=FILL)
            with c.at(-w / 2, -47):
                c.path(d, stroke=col, sw=HI + 4)
            with c.at(-w / 2 - 2, -50):
                c.path(d, stroke=hi, sw=5, op=0.85)
    # a tiny figure sits on the T and waves
    tx, ty, tw = placed[1][0], placed[1][1], placed[1][2]
    with c.at(tx + tw * 0.8, ty - 21 - 20 * 0.48, 0.48, stroke=0.9):
        draw_sitter(c)


def draw_sitter(c):
    """Figure sitting on a ledge and waving: body centre at (0, 0), the seat at y = +20."""

    def part(fn, w, h, x, y, rot=0.0, sy=1.0):
        with c.at(x, y, rot=rot):
            with c.at(0, 0, sx=1, sy=sy, stroke=c.sws):
                with c.at(-w / 2, -3, stroke=c.sws):
                    fn(c)

    # thighs point at the viewer (foreshortened), shins hang over the front of the ledge
    for side in (-1, 1):
        part(draw_shin, 15, 50, 8 * side, 24, rot=(-10 if side < 0 else 6))
    for side in (-1, 1):
        part(draw_thigh, 16, 50, 7 * side, 14, sy=0.34)
    with c.at(-11, -58):
        draw_body(c)
    part(draw_upperarm, 13, 42, -11, -52, rot=28)
    ex, ey = rot_pt(0, 36, 28)
    part(draw_forearm, 12, 42, -11 + ex, -52 + ey, rot=-8)
    with c.at(-25, -106):
        draw_head_normal(c)
    part(draw_upperarm, 13, 42, 11, -52, rot=-125)
    ex, ey = rot_pt(0, 36, -125)
    part(draw_forearm, 12, 42, 11 + ex, -52 + ey, rot=-160)


def draw_menu_bg(c):
    W, H = 1280, 720
    c.rect(0, 0, W, H, fill=c.lin([(0, "#5BC0FF"), (1, "#2F8FE8")]))
    cx, cy = 640, 300
    box = [(0, 0), (W, 0), (W, H), (0, H)]
    n = 24
    for i in range(0, n, 2):
        a0 = math.radians(360 * i / n)
        a1 = math.radians(360 * (i + 1) / n)
        wedge = [(cx, cy), (cx + 2000 * math.cos(a0), cy + 2000 * math.sin(a0)),
                 (cx + 2000 * math.cos(a1), cy + 2000 * math.sin(a1))]
        c.poly(clip_convex(wedge, box), fill=WHITE, op=0.1)
    c.circle(cx, cy, 260, fill=c.rad([(0, WHITE, 0.35), (1, WHITE, 0)], cx, cy, 260, user=True))
    rng = random.Random(71)
    cols = [YELLOW, PINK, WHITE, ORANGE, GREEN_HI]
    for i in range(30):
        x = rng.uniform(20, W - 20)
        y = rng.uniform(20, 540)
        if abs(x - cx) < 380 and 40 < y < 560:
            continue
        with c.at(x, y, rot=rng.uniform(0, 180)):
            c.rect(-7, -3.5, 14, 7, rx=2, fill=cols[i % len(cols)], stroke=INK, sw=2)
    cloud(c, 1150, 560, 1.1, shade="#CFE7FA", line="#5E9BD0", lw=3)
    cloud(c, 560, 600, 0.8, shade="#CFE7FA", line="#5E9BD0", lw=3)
    # hills
    back = [(x, 600 - 30 * math.sin(x / 210.0 + 0.6)) for x in range(0, W + 1, 40)]
    c.poly(back + [(W, H), (0, H)], fill="#3FB356")
    edge_line(c, back, INK, U_LINE)
    front = [(x, 652 - 22 * math.sin(x / 160.0 + 2.2)) for x in range(0, W + 1, 40)]
    c.poly(front + [(W, H), (0, H)], fill=c.lin([(0, GREEN_HI), (1, GREEN)]))
    edge_line(c, front, INK, U_LINE)
    # props float round the edges, the figure waves from the hill
    props = [(icon_lightning, 80, 90, 0.8, 14), (icon_knife, 100, 210, 0.85, 20), (icon_grenade, 70, 340, 0.75, -18),
             (icon_star, 410, 310, 0.45, 10), (icon_bomb, 1180, 190, 0.9, -14), (icon_c4, 1170, 330, 0.75, 10),
             (icon_pistol, 1000, 330, 0.85, 12), (icon_anvil, 1070, 470, 0.8, 8), (icon_fire, 1205, 455, 0.7, -8),
             (icon_star, 900, 540, 0.45, -12)]
    for fn, x, y, s, r in props:
        with c.at(x, y, s, rot=r, stroke=1):
            fn(c)
    feet = 600 - 30 * math.sin(250 / 210.0 + 0.6)
    for i in range(6):
        c.ellipse(250, feet + 2, 46 - 6 * i, 9 - 1.2 * i, fill=INK, op=0.08)
    s = 1.25
    with c.at(250, feet + 4 - 128 * s, s, stroke=1.3):
        draw_mannequin(c, 0, wave=True)


def draw_toolbar_button(c, face="blue"):
    faces = {"blue": (BLUE_HI, BLUE, BLUE_DK), "on": ("#FFE27A", YELLOW, "#E08A0C"), "red": ("#FF8A8D", RED, RED_DK)}
    light, mid, dark = faces[face]
    return pill_button(c, 0, 0, 96, 96, light, mid, dark, r=24, depth=7)


def toolbar(c, fn, face="blue", s=0.62, dy=0.0):
    cy = draw_toolbar_button(c, face)
    with c.at(48, cy + dy, s, stroke=1):
        fn(c)


def draw_panel(c):
    W, H = 1280, 200
    c.rect(0, 0, W, H, fill=c.lin([(0, PANEL_HI), (1, PANEL_DK)]))
    for x in range(-200, W + 200, 64):
        band = [(x, H), (x + 24, H), (x + 24 + 120, 10), (x + 120, 10)]
        cut = clip_convex(band, [(0, 10), (W, 10), (W, H), (0, H)])
        if len(cut) >= 3:
            c.poly(cut, fill=WHITE, op=0.04)
    c.rect(0, 0, W, 6, fill=INK)
    c.rect(0, 6, W, 4, fill=WHITE, op=0.3)
    c.rect(0, 10, W, 14, fill=c.lin([(0, "#000000", 0.2), (1, "#000000", 0)]))


def tab(c, fn, s=0.6):
    c.path("M 2 70 V 20 A 18 18 0 0 1 20 2 H 76 A 18 18 0 0 1 94 20 V 70 Z",
           fill=c.lin([(0, "#F4F6FF"), (1, "#C9D2F2")]), stroke=INK, sw=U_LINE)
    c.rect(12, 8, 72, 8, rx=4, fill=WHITE, op=0.7)
    with c.at(48, 39, s, stroke=1):
        fn(c)


def draw_slot(c):
    c.rect(2, 2, 106, 106, rx=22, fill=c.lin([(0, "#F4F6FF"), (1, "#C2CCEE")]), stroke=INK, sw=U_LINE)
    c.rect(12, 12, 86, 86, rx=14, fill=c.rad([(0, "#FFFFFF"), (1, "#DDE4FA")], cx=0.5, cy=0.42, r=0.7))
    c.rect(12, 12, 86, 86, rx=14, stroke="#8E9BD0", sw=2.5)
    c.rect(16, 14, 78, 8, rx=4, fill="#8E9BD0", op=0.25)


def draw_lock(c):
    with c.at(24, 23, 0.44, stroke=1):
        icon_padlock(c)


def draw_paused(c):
    W, H = 400, 120
    c.rect(2, 2, W - 4, H - 4, rx=58, fill=c.lin([(0, PANEL_HI), (1, PANEL_DK)]), stroke=INK, sw=U_LINE)
    c.rect(14, 10, W - 28, 36, rx=18, fill=WHITE, op=0.12)
    c.rect(9, 9, W - 18, H - 18, rx=51, stroke=WHITE, sw=2, op=0.25)
    c.circle(W / 2, H / 2, 40, fill=c.lin([(0, BLUE_HI), (1, BLUE_DK)]), stroke=INK, sw=U_LINE)
    with c.at(W / 2, H / 2, 0.72, stroke=1):
        icon_pause(c, h=56, gap=12, w=17)
    for side in (-1, 1):
        for k in range(3):
            x = W / 2 + side * (80 + k * 34)
            c.circle(x, H / 2, 8 - k * 1.5, fill=WHITE, stroke=INK, sw=3, op=1 - k * 0.25)


def draw_button_round(c):
    round_button(c, 48, 48, 46, "#F4F6FF", "#C9D2F2", "#8E9BD0")


def draw_attack(c, fn, s=0.6):
    top = round_button(c, 55, 55, 53, "#FF8A6A", "#F0472E", "#A8201A")
    c.circle(55, top, 34, fill=c.rad([(0, WHITE), (1, "#FFE8D0")]), stroke=INK, sw=3)
    with c.at(55, top + 2, s, stroke=1):
        fn(c)


# ================================================================ catalogue

SPRITES = {}


def sprite(name, w, h, fn, meta=None):
    SPRITES[name] = (w, h, fn, meta)


UI = {"ppu": 100, "pivot": [0.5, 0.5]}
BG = {"ppu": 20, "pivot": [0.5, 0.5]}

sprite("figure/head_normal", 50, 50, draw_head_normal)
sprite("figure/head_closed", 50, 50, draw_head_closed)
sprite("figure/body", 22, 80, draw_body)
sprite("figure/thigh", 16, 50, draw_thigh)
sprite("figure/shin", 15, 50, draw_shin)
sprite("figure/upperarm", 13, 42, draw_upperarm)
sprite("figure/forearm", 12, 42, draw_forearm)
sprite("figure/rana_head", 50, 50, draw_rana_head)
sprite("figure/rana_body", 22, 80, draw_rana_body)
sprite("figure/rana_thigh", 16, 50, draw_rana_thigh)
sprite("figure/rana_shin", 15, 50, draw_rana_shin)
sprite("figure/rana_upperarm", 13, 42, draw_rana_upperarm)
sprite("figure/rana_forearm", 12, 42, draw_rana_forearm)
for _n, (_b, _t, _s) in ARMOR.items():
    sprite(f"armor/skin{_n}_body", 22, 80, _b)
    sprite(f"armor/skin{_n}_thigh", 16, 50, _t)
    sprite(f"armor/skin{_n}_shin", 15, 50, _s)
    sprite(f"armor/skin{_n}_icon", 96, 96, lambda c, n=_n: draw_skin_icon(c, n), UI)
sprite("bg/bg1", 1280, 720, draw_bg1, BG)
sprite("bg/bg2", 1280, 720, draw_bg2, BG)
sprite("bg/bg3", 1280, 720, draw_bg3, BG)
sprite("bg/bg1_icon", 96, 96, draw_bg1_icon, UI)
sprite("bg/bg2_icon", 96, 96, draw_bg2_icon, UI)
sprite("bg/bg3_icon", 96, 96, draw_bg3_icon, UI)
sprite("world/floor", 400, 60, draw_floor)
sprite("world/wall", 60, 400, draw_wall)
sprite("effects/punch", 120, 120, draw_punch)
sprite("effects/blood_drop", 20, 20, draw_blood_drop)
sprite("effects/sunburst", 800, 800, draw_sunburst)
sprite("effects/shadow", 120, 30, draw_shadow)
sprite("ui/coin", 64, 64, draw_coin, UI)
sprite("ui/cash_panel", 260, 80, draw_cash_panel, UI)
sprite("ui/gift_panel", 520, 360, draw_gift_panel, UI)
sprite("ui/gift_box", 160, 160, draw_gift_box, UI)
sprite("ui/button_next", 240, 90, draw_button_next, UI)
sprite("ui/button_watch_ad", 240, 90, draw_button_watch_ad, UI)
sprite("ui/button_play", 320, 120, draw_button_play, UI)
sprite("ui/mode_on", 120, 120, lambda c: draw_mode(c, True), UI)
sprite("ui/mode_off", 120, 120, lambda c: draw_mode(c, False), UI)
sprite("ui/title", 900, 220, draw_title, UI)
sprite("ui/menu_bg", 1280, 720, draw_menu_bg, UI)
sprite("ui/toolbar_zoom_in", 96, 96, lambda c: toolbar(c, lambda c: icon_magnifier(c, True)), UI)
sprite("ui/toolbar_zoom_out", 96, 96, lambda c: toolbar(c, lambda c: icon_magnifier(c, False)), UI)
sprite("ui/toolbar_move_off", 96, 96, lambda c: toolbar(c, icon_hand), UI)
sprite("ui/toolbar_move_on", 96, 96, lambda c: toolbar(c, icon_hand, face="on"), UI)
sprite("ui/toolbar_delete_all", 96, 96, lambda c: toolbar(c, icon_trash, face="red"), UI)
sprite("ui/toolbar_inventory", 96, 96, lambda c: toolbar(c, icon_arrow_down), UI)
sprite("ui/panel", 1280, 200, draw_panel, UI)
for _i, _fn in enumerate((icon_pistol, icon_knife, icon_anvil, icon_lightning, icon_fire, icon_bomb, icon_star), 1):
    sprite(f"ui/tab_{_i}", 96, 72, lambda c, f=_fn: tab(c, f), UI)
sprite("ui/slot", 110, 110, draw_slot, UI)
sprite("ui/lock", 48, 48, draw_lock, UI)
sprite("ui/paused", 400, 120, draw_paused, UI)
sprite("ui/button_round", 96, 96, draw_button_round, UI)
sprite("ui/attack_bomb", 110, 110, lambda c: draw_attack(c, icon_bomb), UI)
sprite("ui/attack_grenade", 110, 110, lambda c: draw_attack(c, icon_grenade), UI)
sprite("ui/attack_c4", 110, 110, lambda c: draw_attack(c, icon_c4), UI)
sprite("ui/attack_smoke", 110, 110, lambda c: draw_attack(c, icon_smoke), UI)


ALLOWED_TAGS = {"svg", "defs", "linearGradient", "radialGradient", "stop", "path", "rect", "circle", "ellipse", "line",
                "polygon", "polyline"}


def check_plain(name, text):
    """Fail loudly if a drawing change ever emits something the game's rasteriser cannot draw."""
    bad = set(re.findall(r"<([A-Za-z]+)", text)) - ALLOWED_TAGS
    if bad or "transform" in text or "style=" in text:
        raise SystemExit(f"{name}: uses {sorted(bad) or 'transform/style'}, which the game cannot rasterise")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "sprites")
    manifest = {}
    for name, (w, h, fn, meta) in SPRITES.items():
        c = Canvas(w, h)
        fn(c)
        text = c.svg()
        check_plain(name, text)
        path = os.path.join(out, name + ".svg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        if meta:
            manifest[name] = meta
    with open(os.path.join(out, "sprites.json"), "w", encoding="utf-8", newline="\n") as f:
        f.write("{\n  \"sprites\": {\n")
        f.write(",\n".join(f"    {json.dumps(k)}: {json.dumps(v)}" for k, v in sorted(manifest.items())))
        f.write("\n  }\n}\n")
    print(f"wrote {len(SPRITES)} sprites and sprites.json to {os.path.normpath(out)}")


if __name__ == "__main__":
    main()
