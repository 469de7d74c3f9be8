"""Shared drawing helpers: geometry, polygon clipping, the Canvas with its
transform stack and gradients, and the few compound shapes every family uses."""

import math
import re
from contextlib import contextmanager

from .palette import *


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


# ---------------------------------------------------------------- buttons and tiles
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


def icon_tile(c, sky):
    c.rect(4, 4, 88, 88, rx=18, fill=sky)


def icon_tile_line(c):
    c.rect(2, 2, 92, 92, rx=20, stroke=INK, sw=U_LINE)


# ---------------------------------------------------------------- item icons and common fills


def fit_icon(c, fn, w, h, rot=0.0, box=78.0, line=4.0, size=96):
    """Draw a world sprite (fn drawing a w x h px canvas) as an inventory icon: turned by rot degrees,
    scaled to fit a box x box square in the middle of a size x size icon, outlines about `line` px."""
    t = math.radians(rot)
    bw = abs(w * math.cos(t)) + abs(h * math.sin(t))
    bh = abs(w * math.sin(t)) + abs(h * math.cos(t))
    s = box / max(bw, bh)
    with c.at(size / 2, size / 2, s, rot=rot, stroke=line / W_LINE):
        with c.at(-w / 2, -h / 2):
            fn(c)


def ground_shadow(c, cx, cy, rx, ry=None, n=5):
    """A soft contact shadow under an icon's item."""
    ry = rx * 0.2 if ry is None else ry
    for i in range(n):
        c.ellipse(cx, cy, rx * (1 - 0.15 * i), ry * (1 - 0.15 * i), fill=INK, op=0.08)


def steel_fill(c, horizontal=False):
    x2, y2 = (1, 0) if horizontal else (0, 1)
    return c.lin([(0, STEEL_HI), (0.45, STEEL), (1, STEEL_DK)], 0, 0, x2, y2)


def dark_metal(c, horizontal=False):
    x2, y2 = (1, 0) if horizontal else (0, 1)
    return c.lin([(0, "#8D99AB"), (0.5, GUNMETAL), (1, "#2F3642")], 0, 0, x2, y2)


def wood_fill(c, horizontal=False):
    x2, y2 = (1, 0) if horizontal else (0, 1)
    return c.lin([(0, "#D98A4A"), (0.5, "#A75E2B"), (1, "#6E3816")], 0, 0, x2, y2)


def shine(c, x, y, w, h, op=0.6):
    """A rounded white highlight bar."""
    r = min(w, h) / 2
    c.rect(x, y, w, h, rx=r, fill=WHITE, op=op)
