// Turning pictures on the CPU for the software renderer: where each source pixel lands, mirroring,
// tint, and what lies outside the picture. Small pictures of distinct pixels, checked exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/SoftwareTurn.h"

using namespace sb;

namespace {

// A 4 by 2 picture of distinct opaque pixels: row-major, ARGB.
const std::vector<uint32_t> kSource = {0xff100000, 0xff200000, 0xff300000, 0xff400000,
                                       0xff000010, 0xff000020, 0xff000030, 0xff000040};

std::vector<uint32_t> turn(int outW, int outH, const TurnPlacement& place) {
    std::vector<uint32_t> out(size_t(outW * outH), 0xdeadbeef);
    PixelSpan src{const_cast<uint32_t*>(kSource.data()), 4, 2, 16};
    turnPixels(src, {out.data(), outW, outH, outW * 4}, place);
    return out;
}

TurnPlacement placed(float pivotX, float pivotY, float atX, float atY, double angle) {
    TurnPlacement p;
    p.width = 4;
    p.height = 2;
    p.pivotX = pivotX;
    p.pivotY = pivotY;
    p.atX = atX;
    p.atY = atY;
    p.angle = angle;
    return p;
}

struct Case {
    const char* what;
    TurnPlacement place;
    int outW, outH;
    std::vector<int> sourceIndex; // per output pixel, -1 for transparent
};

TEST(SoftwareTurn, EverySourcePixelLandsWhereTheTurnPutsIt) {
    TurnPlacement mirrored = placed(0, 0, 0, 0, 0);
    mirrored.flipX = true;
    TurnPlacement upsideDown = placed(0, 0, 0, 0, 0);
    upsideDown.flipY = true;
    const Case cases[] = {
        {"upright", placed(0, 0, 0, 0, 0), 4, 2, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"mirrored left to right", mirrored, 4, 2, {3, 2, 1, 0, 7, 6, 5, 4}},
        {"mirrored top to bottom", upsideDown, 4, 2, {4, 5, 6, 7, 0, 1, 2, 3}},
        {"half a turn about the centre", placed(2, 1, 2, 1, 180), 4, 2, {7, 6, 5, 4, 3, 2, 1, 0}},
        // A quarter turn clockwise about the top left corner, which lands at (2, 0): the left column
        // of the result is the source's bottom row.
        {"a quarter turn clockwise", placed(0, 0, 2, 0, 90), 2, 4, {4, 0, 5, 1, 6, 2, 7, 3}},
        {"moved by whole pixels",
         placed(0, 0, 1, 1, 0),
         5,
         3,
         {-1, -1, -1, -1, -1, -1, 0, 1, 2, 3, -1, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> out = turn(c.outW, c.outH, c.place);
        ASSERT_EQ(out.size(), c.sourceIndex.size());
        for (size_t i = 0; i < out.size(); ++i) {
            uint32_t want = c.sourceIndex[i] < 0 ? 0u : kSource[size_t(c.sourceIndex[i])];
            EXPECT_EQ(out[i], want) << "output pixel " << i;
        }
    }
}

TEST(SoftwareTurn, TintMultipliesEveryChannelAndHalfPixelsBlendWithTheirNeighbours) {
    TurnPlacement p = placed(0, 0, 0, 0, 0);
    p.r = 0;
    p.b = 128;
    p.a = 128;
    std::vector<uint32_t> out = turn(4, 2, p);
    EXPECT_EQ(out[0], 0x80000000u); // red gone, alpha halved
    EXPECT_EQ(out[4], 0x80000008u); // blue 0x10 halved
    // Half a pixel to the right: each output pixel is the mean of two source pixels.
    std::vector<uint32_t> half = turn(5, 2, placed(0, 0, 0.5f, 0, 0));
    EXPECT_EQ(half[0], 0x7f080000u);           // half the first pixel, half nothing
    EXPECT_EQ((half[1] >> 16) & 0xffu, 0x18u); // between 0x10 and 0x20
    EXPECT_EQ(half[1] >> 24, 0xffu);
}

TEST(SoftwareTurn, NothingToDrawLeavesTheOutputTransparent) {
    TurnPlacement gone = placed(0, 0, 100, 100, 30);
    TurnPlacement clear = placed(0, 0, 0, 0, 30);
    clear.a = 0;
    for (const TurnPlacement& p : {gone, clear}) {
        std::vector<uint32_t> out = turn(6, 6, p);
        for (uint32_t v : out)
            EXPECT_EQ(v, 0u);
    }
}

} // namespace

// A picture that looks the same after a quarter (half) turn, turned in part and completed by whole
// quarter (half) turns, shows what turning all of it shows: the same sampling, give or take the
// rounding of the steps along a row.
TEST(SoftwareTurn, APictureSymmetricUnderQuarterOrHalfTurnsTurnedInPartLooksTurnedWhole) {
    constexpr int kSide = 40, kOut = 64;
    for (int parts : {4, 2}) {
        // Any pattern in one quarter (one half), repeated by turns about the centre.
        std::vector<uint32_t> src(kSide * kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                int qx = x, qy = y;
                if (parts == 4) {
                    // Back into the top left quarter by quarter turns.
                    while (qx >= kSide / 2 || qy >= kSide / 2) {
                        const int nx = qy, ny = kSide - 1 - qx;
                        qx = nx;
                        qy = ny;
                    }
                } else if (qy >= kSide / 2) {
                    qx = kSide - 1 - qx;
                    qy = kSide - 1 - qy;
                }
                const uint32_t a = (qx * 7 + qy * 13) % 5 == 0 ? 0 : 0xff;
                src[size_t(y * kSide + x)] = a << 24 | uint32_t(qx * 6) << 16 | uint32_t(qy * 6) << 8 | 0x40;
            }
        for (double angle : {0.0, 17.0, 45.0, 90.0, 133.5, 301.0}) {
            SCOPED_TRACE(std::to_string(parts) + " parts at " + std::to_string(angle));
            TurnPlacement p;
            p.width = p.height = kSide;
            p.pivotX = p.pivotY = kSide / 2;
            p.atX = p.atY = kOut / 2;
            p.angle = angle;
            p.r = 200;
            std::vector<uint32_t> whole(kOut * kOut), inPart(kOut * kOut, 0xdeadbeef);
            PixelSpan s{src.data(), kSide, kSide, kSide * 4};
            turnPixels(s, {whole.data(), kOut, kOut, kOut * 4}, p);
            turnPixelsSymmetric(s, {inPart.data(), kOut, kOut, kOut * 4}, p, parts);
            int worst = 0, shown = 0;
            for (size_t i = 0; i < whole.size(); ++i) {
                shown += (whole[i] >> 24) != 0;
                for (int shift = 0; shift < 32; shift += 8)
                    worst = std::max(
                        worst, std::abs(int((whole[i] >> shift) & 0xff) - int((inPart[i] >> shift) & 0xff)));
            }
            EXPECT_GT(shown, kSide * kSide / 2);
            EXPECT_LE(worst, 2);
        }
    }
}
