#!/usr/bin/env python3
"""Draw the two sample promo pictures (PNG) for trying the promo locally.

Usage: python3 tools/promo/make_pictures.py [OUTPUT_DIR]   (default: tools/promo/)

Python's standard library only: a few flat shapes with bold outlines in the game's palette,
supersampled 3x3 for smooth edges, written as 8-bit RGB PNG with zlib.
"""

import math
import os
import struct
import sys
import zlib

W, H = 320, 180  # shown at 240 x 135 reference pixels in the play scene
SS = 3           # samples per pixel each way

INK = (0x2B, 0x28, 0x40)
WHITE = (255, 255, 255)
SKIN = (0xF2, 0xF5, 0xFA)
YELLOW = (0xFF, 0xD2, 0x3F)
ORANGE = (0xFF, 0x9F, 0x1C)
RED = (0xFF, 0x5A, 0x5F)
GREEN = (0x4C, 0xC9, 0x4A)
GREEN_DK = (0x23, 0x8A, 0x3A)
BLUE = (0x3F, 0xA9, 0xF5)
BLUE_HI = (0x7C, 0xCB, 0xFF)
PURPLE = (0x7B, 0x4D, 0xFF)
STEEL = (0xC3, 0xCD, 0xD8)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


class Picture:
    def __init__(self, sky_top, sky_bottom):
        self.w, self.h = W * SS, H * SS
        self.px = [[mix(sky_top, sky_bottom, y / (self.h - 1))] * self.w for y in range(self.h)]

    def shape(self, inside, box, col):
        """Fill every sample whose centre `inside(x, y)` holds (in picture pixels) within box."""
        x0, y0, x1, y1 = (max(0, int(v * SS)) for v in box)
        for sy in range(y0, min(self.h, y1 + 1)):
            row = self.px[sy]
            y = (sy + 0.5) / SS
            for sx in range(x0, min(self.w, x1 + 1)):
                if inside((sx + 0.5) / SS, y):
                    row[sx] = col

    def circle(self, cx, cy, r, col, line=3):
        for rr, c in ((r + line, INK), (r, col)) if line else ((r, col),):
            self.shape(lambda x, y, rr=rr: (x - cx) ** 2 + (y - cy) ** 2 <= rr * rr,
                       (cx - rr, cy - rr, cx + rr, cy + rr), c)

    def capsule(self, ax, ay, bx, by, r, col, line=3):
        """A thick stroke from a to b with round ends (limbs, bars)."""
        dx, dy = bx - ax, by - ay
        ll = dx * dx + dy * dy or 1e-9

        def dist2(x, y):
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
            return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2
        for rr, c in ((r + line, INK), (r, col)) if line else ((r, col),):
            self.shape(lambda x, y, rr=rr: dist2(x, y) <= rr * rr,
                       (min(ax, bx) - rr, min(ay, by) - rr, max(ax, bx) + rr, max(ay, by) + rr), c)

    def rrect(self, x, y, w, h, r, col, line=3):
        def inside(px, py, grow):
            qx = abs(px - (x + w / 2)) - (w / 2 - r)
            qy = abs(py - (y + h / 2)) - (h / 2 - r)
            return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) <= r + grow
        for grow, c in ((line, INK), (0, col)) if line else ((0, col),):
            self.shape(lambda px, py, g=grow: inside(px, py, g), (x - grow, y - grow, x + w + grow, y + h + grow), c)

    def rays(self, cx, cy, n, col, t):
        """Sunburst wedges blended into what is there, from (cx, cy) to the edges."""
        for sy in range(self.h):
            y = (sy + 0.5) / SS
            row = self.px[sy]
            for sx in range(self.w):
                a = math.atan2(y - cy, (sx + 0.5) / SS - cx)
                if math.cos(a * n) > 0.55:
                    row[sx] = mix(row[sx], col, t)

    def star(self, cx, cy, ro, ri, col, line=2.5):
        pts = []
        for i in range(10):
            a = math.radians(-90 + i * 36)
            r = ro if i % 2 == 0 else ri
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))

        def inside(x, y, pts):
            c = False
            j = len(pts) - 1
            for i in range(len(pts)):
                (xi, yi), (xj, yj) = pts[i], pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    c = not c
                j = i
            return c
        big = [(cx + (px - cx) * (ro + line * 1.8) / ro, cy + (py - cy) * (ro + line * 1.8) / ro) for px, py in pts]
        self.shape(lambda x, y: inside(x, y, big), (cx - ro - 6, cy - ro - 6, cx + ro + 6, cy + ro + 6), INK)
        self.shape(lambda x, y: inside(x, y, pts), (cx - ro, cy - ro, cx + ro, cy + ro), col)

    def figure(self, x, y, pose):
        """The stick figure: head at (x, y), limbs by the pose's joint offsets."""
        hip = (x + pose["hip"][0], y + pose["hip"][1])
        neck = (x, y + 14)
        for hand in pose["hands"]:
            self.capsule(neck[0], neck[1] + 3, x + hand[0], y + hand[1], 3.2, SKIN)
        for foot in pose["feet"]:
            self.capsule(hip[0], hip[1], x + foot[0], y + foot[1], 3.6, SKIN)
        self.capsule(neck[0], neck[1], hip[0], hip[1], 5.5, SKIN)
        self.circle(x, y, 11, SKIN)
        self.circle(x - 3.5, y - 1.5, 1.8, INK, line=0)
        self.circle(x + 4.5, y - 1.5, 1.8, INK, line=0)
        self.capsule(x - 3, y + 5, x + 4, y + 5, 1.1, INK, line=0)

    def png(self):
        out = bytearray()
        for y in range(H):
            out.append(0)
            rows = self.px[y * SS:(y + 1) * SS]
            for x in range(W):
                acc = [0, 0, 0]
                for row in rows:
                    for p in row[x * SS:(x + 1) * SS]:
                        acc[0] += p[0]
                        acc[1] += p[1]
                        acc[2] += p[2]
                out += bytes(v // (SS * SS) for v in acc)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(out), 9)) + chunk(b"IEND", b""))


def hills(p, col, dark):
    p.circle(60, 250, 120, col)
    p.circle(280, 260, 130, dark)
    p.rrect(-10, 168, W + 20, 30, 0, dark, line=3)


def stickbox_picture():
    """Promotion 1: this game, a figure flying off a crate."""
    p = Picture(BLUE, BLUE_HI)
    p.rays(250, 40, 9, WHITE, 0.18)
    p.circle(262, 36, 20, YELLOW)
    hills(p, GREEN, GREEN_DK)
    p.rrect(40, 112, 70, 58, 6, ORANGE)
    p.capsule(44, 116, 106, 166, 3, (0xE0, 0x62, 0x0D), line=0)
    p.capsule(106, 116, 44, 166, 3, (0xE0, 0x62, 0x0D), line=0)
    for x, y in ((150, 60), (136, 78), (128, 98)):
        p.capsule(x - 30, y + 10, x - 8, y, 2, WHITE, line=0)
    p.figure(172, 58, {"hip": (10, 40), "hands": [(-26, -2), (30, 6)], "feet": [(-8, 72), (34, 62)]})
    p.star(222, 112, 15, 6.5, YELLOW)
    p.star(28, 30, 10, 4.5, WHITE)
    return p


def cart_picture():
    """Promotion 2: a sister game, a figure riding a rocket cart."""
    p = Picture(PURPLE, (0xFF, 0x8F, 0xA3))
    p.rays(160, 200, 12, YELLOW, 0.16)
    hills(p, (0x2E, 0xC4, 0xB6), (0x1F, 0x8F, 0x86))
    for y in (102, 122, 142):
        p.capsule(20, y, 70, y, 3, WHITE, line=0)
    p.capsule(78, 120, 112, 120, 10, RED)
    p.circle(76, 120, 9, YELLOW)
    p.circle(72, 120, 5, ORANGE, line=0)
    p.figure(168, 70, {"hip": (4, 38), "hands": [(-30, -18), (32, -20)], "feet": [(-10, 62), (24, 62)]})
    p.rrect(110, 112, 120, 40, 8, RED)
    p.rrect(118, 118, 104, 8, 4, (0xFF, 0x9B, 0x9E), line=0)
    for x in (134, 206):
        p.circle(x, 158, 12, STEEL)
        p.circle(x, 158, 4, INK, line=0)
    p.star(262, 44, 16, 7, YELLOW)
    p.star(40, 40, 9, 4, WHITE)
    return p


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, fn in (("promo1.png", stickbox_picture), ("promo2.png", cart_picture)):
        with open(os.path.join(out, name), "wb") as f:
            f.write(fn().png())
        print("wrote", os.path.join(out, name))


if __name__ == "__main__":
    main()
