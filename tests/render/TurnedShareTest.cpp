// Turned sprites in software: identical items share one turned copy, a resting pile turns nothing
// again, and what lies off screen or across the frame's edge draws the same picture as it would
// without the sharing and the culling.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/render/SpriteRenderer.h"

using namespace sb;
using namespace rendertest;

namespace {

// Objects with the half-unit arrow (36 by 18 pixels, pivot at its left end) at (x, y) and angle.
struct Placed {
    float x, y, angle;
};
std::string arrows(const std::vector<Placed>& items) {
    std::ostringstream s;
    s << R"({"objects": [{"name": "Main Camera", "tag": "MainCamera",
        "components": [{"type": "Camera", "backgroundColor": [0.2, 0.2, 0.2, 1]}]})";
    for (size_t i = 0; i < items.size(); ++i)
        s << R"(, {"name": "a)" << i << R"(", "position": [)" << items[i].x << ", " << items[i].y
          << R"(], "rotation": )" << items[i].angle
          << R"(, "scale": [0.5, 0.5, 1], "components": [{"type": "SpriteRenderer", "sprite": "arrow"}]})";
    s << "]}";
    return s.str();
}

// Every pixel of the last frame.
std::vector<uint32_t> picture(RenderSystem& r) {
    std::vector<uint32_t> out;
    out.reserve(1280 * 720);
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            Rgba8 p = r.pixel(x, y);
            out.push_back(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
        }
    return out;
}

} // namespace

TEST_F(RenderTest, IdenticalTurnedItemsShareOneCopyAndAPileAtRestTurnsNothing) {
    // Twenty arrows at 30 degrees in a row, one at 100 degrees.
    std::vector<Placed> items;
    for (int i = 0; i < 20; ++i)
        items.push_back({-8 + 0.8f * float(i), 1, 30});
    items.push_back({0, -2, 100});
    ASSERT_TRUE(loadText(arrows(items)));
    frame();
    // The arrow's raster and two turned copies.
    uint64_t made = render->texturesCreated();
    EXPECT_EQ(made, 3u);
    EXPECT_EQ(render->spritesDrawn(), 21);
    // Each shows its yellow near half where it stands: 9 pixels along its turned axis.
    for (int i = 0; i < 20; ++i) {
        float x = 640 + (-8 + 0.8f * float(i)) * 72 + 9 * 0.866f, y = 360 - 72 - 9 * 0.5f;
        Rgba8 p = render->pixel(int(x), int(y));
        EXPECT_TRUE(p.r > 200 && p.g > 200 && p.b < 60) << "arrow " << i;
    }
    // At rest, with the hair of turning a resting body still shows, and moved by whole units.
    for (int f = 0; f < 10; ++f) {
        for (int i = 0; i < 20; ++i)
            find(("a" + std::to_string(i)).c_str())->setLocalEulerAngles({0, 0, 30 + 0.01f * float(f % 3)});
        frame();
    }
    find("a3")->setLocalPosition({2, 3, 0});
    frame();
    EXPECT_EQ(render->texturesCreated(), made);
    Rgba8 moved = render->pixel(640 + 144 + 8, 360 - 216 - 4);
    EXPECT_TRUE(moved.r > 200 && moved.g > 200 && moved.b < 60);

    // Turned on to 60 degrees: one more copy. Once the 30-degree one has gone unused for a while,
    // the next new angle takes its texture instead of making one.
    auto turnAll = [&](float angle) {
        for (int i = 0; i < 20; ++i)
            find(("a" + std::to_string(i)).c_str())->setLocalEulerAngles({0, 0, angle});
    };
    turnAll(60);
    frame();
    EXPECT_EQ(render->texturesCreated(), made + 1);
    frames(121); // the renderer keeps an unused copy for 120 frames
    turnAll(80);
    frame();
    EXPECT_EQ(render->texturesCreated(), made + 1);
    Rgba8 p = render->pixel(int(640 + (-8 + 0.8f * 5) * 72 + 9 * 0.17f), int(360 - 72 - 9 * 0.98f));
    EXPECT_TRUE(p.r > 200 && p.g > 200 && p.b < 60);
}

TEST_F(RenderTest, CulledAndEdgeCrossingTurnedSpritesDrawTheSamePicture) {
    // On screen: a few turned arrows, two of them across the left and bottom edges of the frame.
    const std::vector<Placed> shown = {{0, 0, 20}, {3, 1, 135}, {-8.95f, 0.5f, 200}, {1, -4.9f, 300}};
    // Far off screen on every side, turned and not.
    std::vector<Placed> all = shown;
    for (Placed far : {Placed{-30, 0, 10}, Placed{30, 2, 0}, Placed{0, 12, 45}, Placed{5, -9, 90}})
        all.push_back(far);
    ASSERT_TRUE(loadText(arrows(shown)));
    frame();
    std::vector<uint32_t> expected = picture(*render);
    ASSERT_TRUE(loadText(arrows(all)));
    frame();
    EXPECT_EQ(render->spritesDrawn(), int(shown.size()));
    EXPECT_TRUE(picture(*render) == expected);

    // An arrow across the left edge shows the same pixels as the same arrow a whole 2 units (144
    // pixels) to the right, where it is wholly inside: one turned copy, cut by the frame. (Its pivot
    // stays inside: left of the frame whole pixels count toward zero, as SDL counts them.)
    ASSERT_TRUE(loadText(arrows({{-8.8f, 0, 160}})));
    frame();
    std::vector<uint32_t> cut = picture(*render);
    ASSERT_TRUE(loadText(arrows({{-6.8f, 0, 160}})));
    frame();
    std::vector<uint32_t> inside = picture(*render);
    int differing = 0, coloured = 0;
    for (int y = 300; y < 420; ++y)
        for (int x = 0; x < 80; ++x) {
            differing += cut[size_t(y) * 1280 + size_t(x)] != inside[size_t(y) * 1280 + size_t(x) + 144];
            coloured += cut[size_t(y) * 1280 + size_t(x)] != 0x333333u;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(coloured, 50);
}

TEST_F(RenderTest, SpinningItemsShareCoarserTurnsAndShowTheirExactAngleOnceAtRest) {
    // Forty arrows spinning at different rates, as after a blast.
    std::vector<Placed> items;
    for (int i = 0; i < 40; ++i)
        items.push_back({-8 + 0.4f * float(i), float(i % 5) - 2, float(i * 37 % 360)});
    ASSERT_TRUE(loadText(arrows(items)));
    frame();
    auto spin = [&](int f) {
        for (int i = 0; i < 40; ++i)
            find(("a" + std::to_string(i)).c_str())
                ->setLocalEulerAngles({0, 0, items[size_t(i)].angle + float(f) * (0.9f + 0.05f * float(i))});
    };
    const uint64_t before = render->turnedPicturesMade();
    constexpr int kFrames = 90;
    for (int f = 1; f <= kFrames; ++f) {
        spin(f);
        frame();
    }
    // At the fine step of a sprite at rest these frames turn 428 pictures; at the coarser step of a
    // moving one, under 200 (each a pixel from exact at its farthest corner, which motion hides).
    const uint64_t spinning = render->turnedPicturesMade() - before;
    EXPECT_LT(spinning, 300u);

    // Stopped: the frame after shows each at its exact angle, as a frame drawn afresh shows them.
    frames(2);
    std::vector<uint32_t> atRest = picture(*render);
    for (int i = 0; i < 40; ++i)
        items[size_t(i)].angle += float(kFrames) * (0.9f + 0.05f * float(i));
    ASSERT_TRUE(loadText(arrows(items)));
    frame();
    EXPECT_TRUE(picture(*render) == atRest);
}
