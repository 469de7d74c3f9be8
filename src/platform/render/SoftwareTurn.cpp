/*
 * Draws a turned, scaled, mirrored and tinted picture by walking the output and asking, for each
 * pixel, where it falls in the source. turnPixels sets up that inverse mapping once and narrows
 * each row to the span that can touch the source. It clears the rest of the row and steps through
 * the span in 16.16 fixed point. Each pixel is a bilinear mix of four texels made by lerp, then
 * multiplied by the colour through scale. Nothing is kept between calls, and source and output
 * must be separate buffers since the source is read while rows are written.
 */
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

} // namespace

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

} // namespace sb
