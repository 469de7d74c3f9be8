#include "platform/render/SoftwareTurn.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sb {

namespace {

// Blends two pixels by w/256, two channels at a time (each stays within its 16-bit lane).
inline uint32_t lerp(uint32_t p, uint32_t q, uint32_t w) {
    // The weights w and 256 - w add up to 256, so a lane reaches at most 255 * 256 = 65280 and
    // never carries into its neighbour.
    uint32_t rb = (((p & 0xff00ffu) * (256 - w) + (q & 0xff00ffu) * w) >> 8) & 0xff00ffu;
    uint32_t ag = ((((p >> 8) & 0xff00ffu) * (256 - w) + ((q >> 8) & 0xff00ffu) * w) >> 8) & 0xff00ffu;
    return rb | (ag << 8);
}

// c * m / 255, rounded.
inline uint32_t scale(uint32_t c, uint32_t m) {
    // Gives the rounded quotient without a division: 255 by 255 is (65025 + 128) * 257 >> 16 =
    // 255, so full colour stays full.
    return ((c * m + 128) * 257) >> 16;
}

// The whole indices i where lo < f0 + i * d < hi.
void openRange(double f0, double d, double lo, double hi, long& first, long& last) {
    // The coordinate barely changes along the row, so the row passes whole or not at all, and
    // dividing by d would blow up.
    if (std::fabs(d) < 1e-12) {
        if (!(f0 > lo && f0 < hi)) last = first - 1;
        return;
    }
    double a = (lo - f0) / d, b = (hi - f0) / d;
    if (a > b) std::swap(a, b);
    // Narrows the range it is given, so calls for x and y intersect. With f0 = -3, d = 0.5, lo =
    // -1 and hi = 4 the ends are 4 and 14, and indices 5 to 13 remain.
    first = std::max(first, long(std::floor(a)) + 1);
    last = std::min(last, long(std::ceil(b)) - 1);
}

// The picture bilinearly at (x, y), texel centres at whole numbers; transparent outside.
uint32_t sampleAt(const PixelSpan& src, double x, double y) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const uint32_t wx = uint32_t((x - x0) * 256), wy = uint32_t((y - y0) * 256);
    auto at = [&](int px, int py) -> uint32_t {
        if (px < 0 || py < 0 || px >= src.width || py >= src.height) return 0;
        return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(src.pixels) +
                                                 size_t(py) * size_t(src.pitch))[px];
    };
    return lerp(lerp(at(x0, y0), at(x0 + 1, y0), wx), lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), wx), wy);
}

} // namespace

TurnSymmetry findTurnSymmetry(const PixelSpan& src, float pivotX, float pivotY) {
    TurnSymmetry out;
    if (!src.pixels || src.width <= 0 || src.height <= 0) return out;
    // The reach: the farthest pixel with any alpha.
    double reach2 = 0;
    for (int y = 0; y < src.height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(src.pixels) +
                                                                size_t(y) * src.pitch);
        for (int x = 0; x < src.width; ++x)
            if (row[x] >> 24) {
                // The pixel's farthest corner.
                double dx = std::max(std::fabs(x - pivotX), std::fabs(x + 1 - pivotX));
                double dy = std::max(std::fabs(y - pivotY), std::fabs(y + 1 - pivotY));
                reach2 = std::max(reach2, dx * dx + dy * dy);
            }
    }
    out.reach = float(std::sqrt(reach2));
    if (out.reach < 4) return out;
    // Points on rings about the pivot, each compared with where a fold takes it. An edge that falls
    // between pixels differently there may move by a pixel: a point passes when it lies within what
    // the pixel around its image shows. Alpha and the colour it carries count (an invisible pixel's
    // colour does not); a fold passes when nearly every point does.
    constexpr int kRings = 16, kPerRing = 96;
    const double pi = 3.14159265358979323846;
    auto premultiplied = [](uint32_t v, int ch[4]) {
        const int a = int(v >> 24);
        ch[0] = a;
        for (int k = 1; k < 4; ++k)
            ch[k] = int((v >> (24 - 8 * k)) & 0xffu) * a / 255;
    };
    for (int folds : {16, 12, 10, 8, 6, 5, 4, 3, 2}) {
        const double turn = 2 * pi / folds, c = std::cos(turn), s = std::sin(turn);
        double total = 0;
        int far = 0, n = 0;
        for (int r = 1; r <= kRings; ++r) {
            const double radius = out.reach * r / (kRings + 1);
            for (int k = 0; k < kPerRing; ++k, ++n) {
                const double a = 2 * pi * (k + 0.5 * (r & 1)) / kPerRing;
                const double dx = radius * std::cos(a), dy = radius * std::sin(a);
                // Texel centres sit at half pixels from the picture's corner.
                int p[4], lo[4] = {255, 255, 255, 255}, hi[4] = {0, 0, 0, 0};
                premultiplied(sampleAt(src, pivotX + dx - 0.5, pivotY + dy - 0.5), p);
                const double qx = pivotX + dx * c - dy * s - 0.5, qy = pivotY + dx * s + dy * c - 0.5;
                for (int oy = -1; oy <= 1; ++oy)
                    for (int ox = -1; ox <= 1; ++ox) {
                        int q[4];
                        premultiplied(sampleAt(src, qx + ox, qy + oy), q);
                        for (int ch = 0; ch < 4; ++ch) {
                            lo[ch] = std::min(lo[ch], q[ch]);
                            hi[ch] = std::max(hi[ch], q[ch]);
                        }
                    }
                int worst = 0;
                for (int ch = 0; ch < 4; ++ch)
                    worst = std::max({worst, p[ch] - hi[ch], lo[ch] - p[ch]});
                total += worst;
                if (worst > 16) ++far;
            }
        }
        if (total / n <= 1.0 && far * 200 <= n) {
            out.folds = folds;
            return out;
        }
    }
    return out;
}

void turnPixels(const PixelSpan& src, const PixelSpan& out, const TurnPlacement& p) {
    const int sw = src.width, sh = src.height;
    if (!out.pixels || out.width <= 0 || out.height <= 0) return;
    // An empty picture or zero alpha still clears the output below instead of leaving old pixels
    // there.
    const bool empty = !src.pixels || sw <= 0 || sh <= 0 || p.width <= 0 || p.height <= 0 || p.a == 0;
    const double rad = p.angle * (3.14159265358979323846 / 180.0);
    const double c = std::cos(rad), s = std::sin(rad);
    const double kx = double(sw) / p.width, ky = double(sh) / p.height;
    const double fx = p.flipX ? -1 : 1, fy = p.flipY ? -1 : 1;
    // Source texel coordinates (texel centres at whole numbers) of the output pixel centre (x, y).
    auto texel = [&](double x, double y, double& tx, double& ty) {
        // Undoes the placement in reverse: move to the pivot, turn back by the angle, mirror, then
        // scale to texels.
        double dx = x - p.atX, dy = y - p.atY;
        double u = dx * c + dy * s, v = -dx * s + dy * c;
        double qx = u * fx + (p.flipX ? p.width - p.pivotX : p.pivotX);
        double qy = v * fy + (p.flipY ? p.height - p.pivotY : p.pivotY);
        tx = qx * kx - 0.5;
        ty = qy * ky - 0.5;
    };
    // The AND of the four bytes is 255 exactly when each of them is 255.
    const bool tinted = (p.r & p.g & p.b & p.a) != 255;
    const uint8_t* srcBase = reinterpret_cast<const uint8_t*>(src.pixels);
    auto at = [&](int x, int y) -> uint32_t {
        if (x < 0 || y < 0 || x >= sw || y >= sh) return 0;
        return reinterpret_cast<const uint32_t*>(srcBase + size_t(y) * size_t(src.pitch))[x];
    };
    double stepX = 0, stepY = 0;
    if (!empty) {
        double x1, y1;
        // The mapping is affine, so the difference between two neighbouring pixels holds for the
        // whole picture.
        texel(0.5, 0.5, stepX, stepY);
        texel(1.5, 0.5, x1, y1);
        stepX = x1 - stepX;
        stepY = y1 - stepY;
    }
    const int32_t dxFixed = int32_t(std::lround(stepX * 65536.0)),
                  dyFixed = int32_t(std::lround(stepY * 65536.0));

    for (int j = 0; j < out.height; ++j) {
        uint32_t* row =
            reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out.pixels) + size_t(j) * out.pitch);
        long first = 0, last = out.width - 1;
        double tx0 = 0, ty0 = 0;
        if (empty) {
            last = -1;
        } else {
            // Each row starts afresh from doubles, so the rounding of the fixed-point steps cannot
            // build up from row to row.
            texel(0.5, j + 0.5, tx0, ty0);
            // Only where some of the four texels lies inside the source.
            openRange(tx0, stepX, -1.0, double(sw), first, last);
            openRange(ty0, stepY, -1.0, double(sh), first, last);
        }
        if (last < first) {
            std::memset(row, 0, size_t(out.width) * 4);
            continue;
        }
        std::memset(row, 0, size_t(first) * 4);
        std::memset(row + last + 1, 0, size_t(out.width - 1 - last) * 4);
        int32_t tx = int32_t(std::lround((tx0 + double(first) * stepX) * 65536.0));
        int32_t ty = int32_t(std::lround((ty0 + double(first) * stepY) * 65536.0));
        for (long i = first; i <= last; ++i, tx += dxFixed, ty += dyFixed) {
            // The shift rounds down, also below zero: -0.25 gives texel -1 with weight 192 of 256
            // towards texel 0.
            int x0 = tx >> 16, y0 = ty >> 16;
            uint32_t wx = uint32_t(tx >> 8) & 0xffu, wy = uint32_t(ty >> 8) & 0xffu;
            uint32_t p00, p10, p01, p11;
            // The unsigned compare turns negative indices into huge ones, and the - 1 leaves room
            // for the right and lower neighbours. Edge pixels take the checked path below.
            if (unsigned(x0) < unsigned(sw - 1) && unsigned(y0) < unsigned(sh - 1)) {
                const uint32_t* r0 =
                    reinterpret_cast<const uint32_t*>(srcBase + size_t(y0) * size_t(src.pitch)) + x0;
                const uint32_t* r1 =
                    reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(r0) + src.pitch);
                p00 = r0[0];
                p10 = r0[1];
                p01 = r1[0];
                p11 = r1[1];
            } else {
                p00 = at(x0, y0);
                p10 = at(x0 + 1, y0);
                p01 = at(x0, y0 + 1);
                p11 = at(x0 + 1, y0 + 1);
            }
            uint32_t v = lerp(lerp(p00, p10, wx), lerp(p01, p11, wx), wy);
            if (tinted)
                v = (scale(v >> 24, p.a) << 24) | (scale((v >> 16) & 0xffu, p.r) << 16) |
                    (scale((v >> 8) & 0xffu, p.g) << 8) | scale(v & 0xffu, p.b);
            row[i] = v;
        }
    }
}

void turnPixelsSymmetric(const PixelSpan& src, const PixelSpan& out, const TurnPlacement& p, int parts) {
    const int side = out.width, half = side / 2;
    if (out.height != side || side % 2 != 0 || (parts != 2 && parts != 4)) {
        turnPixels(src, out, p);
        return;
    }
    auto row = [&](int y) {
        return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out.pixels) + size_t(y) * out.pitch);
    };
    // The top half (top left quarter) turned as usual...
    TurnPlacement part = p;
    turnPixels(src, {out.pixels, parts == 4 ? half : side, half, out.pitch}, part);
    if (parts == 2) {
        // ...and the bottom half is the top one turned half a turn about the centre.
        for (int y = 0; y < half; ++y) {
            const uint32_t* from = row(y);
            uint32_t* to = row(side - 1 - y);
            for (int x = 0; x < side; ++x)
                to[side - 1 - x] = from[x];
        }
        return;
    }
    // ...and each other quarter is it turned by quarter turns: (x, y) goes to (side-1-y, x), then
    // (side-1-x, side-1-y), then (y, side-1-x). In tiles, so that the columns written stay in cache.
    constexpr int kTile = 32;
    for (int ty = 0; ty < half; ty += kTile)
        for (int tx = 0; tx < half; tx += kTile)
            for (int y = ty; y < std::min(ty + kTile, half); ++y) {
                const uint32_t* from = row(y);
                uint32_t* opposite = row(side - 1 - y);
                for (int x = tx; x < std::min(tx + kTile, half); ++x) {
                    const uint32_t v = from[x];
                    row(x)[side - 1 - y] = v;
                    opposite[side - 1 - x] = v;
                    row(side - 1 - x)[y] = v;
                }
            }
}

} // namespace sb
