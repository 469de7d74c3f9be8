// Large sprites that turn steadily and look the same after a part of a turn (the sunburst behind
// the figure) are drawn from pictures kept at an angle step: found symmetric only when they are,
// no new picture once a part of a turn has been shown, and the same picture as turning each frame
// anew but for the edges moving by under a pixel or two.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/render/SoftwareTurn.h"
#include "platform/render/SpriteRaster.h"

using namespace sb;
using namespace rendertest;

namespace {

// Every pixel of the last frame.
std::vector<Rgba8> picture(RenderSystem& r) {
    std::vector<Rgba8> out;
    out.reserve(1280 * 720);
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x)
            out.push_back(r.pixel(x, y));
    return out;
}

} // namespace

TEST_F(RenderTest, TurnSymmetryOfFixturePictures) {
    struct Case {
        const char* sprite;
        int folds;
    };
    // About their pivots: the wheel's eight spokes, the square, the bar four times as wide as tall,
    // the arrow about its left end, and the wheel with a small mark on one spoke.
    const Case cases[] = {{"wheel", 8}, {"red", 4}, {"blue", 2}, {"arrow", 1}, {"marked_wheel", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        SpritePtr sp = engine->assets().sprite(c.sprite);
        ASSERT_TRUE(sp);
        ASSERT_TRUE(measureSprite(*sp));
        std::string error;
        SDL_Surface* img = rasteriseSprite(*sp, int(sp->width * 2), int(sp->height * 2), &error);
        ASSERT_NE(img, nullptr) << error;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(img);
        ASSERT_NE(argb, nullptr);
        TurnSymmetry sym =
            findTurnSymmetry({static_cast<uint32_t*>(argb->pixels), argb->w, argb->h, argb->pitch},
                             sp->pivot.x * float(argb->w), (1 - sp->pivot.y) * float(argb->h));
        EXPECT_EQ(sym.folds, c.folds);
        if (std::string(c.sprite) == "wheel") {
            EXPECT_NEAR(sym.reach, 96, 2); // the spokes end at 48 of 50
        }
        SDL_FreeSurface(argb);
    }
}

TEST_F(RenderTest, SteadilyTurningSymmetricSpritesReuseTheirPicturesAndLookTheSame) {
    // The wheel 4 units across (288 pixels), faded a little, over grey.
    ASSERT_TRUE(loadText(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera",
       "components": [{"type": "Camera", "backgroundColor": [0.2, 0.2, 0.2, 1]}]},
      {"name": "Wheel", "position": [0.5, -0.3], "scale": [4, 4, 1],
       "components": [{"type": "SpriteRenderer", "sprite": "wheel", "color": [1, 1, 1, 0.9]}]}]})"));
    GameObject* wheel = find("Wheel");
    float angle = 0;
    auto turn = [&](int n) {
        for (int i = 0; i < n; ++i) {
            angle -= 0.5f;
            wheel->setLocalEulerAngles({0, 0, angle});
            frame();
        }
    };
    // An eighth of a turn and a little more shows every step once; the next eighths make nothing.
    turn(100);
    const uint64_t made = render->texturesCreated();
    turn(200);
    EXPECT_EQ(render->texturesCreated(), made);

    // The picture at a steady frame against the same angle turned anew (a frame at the same angle
    // is no longer turning steadily): only pixels along the spokes' edges may differ much.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        turn(7);
        std::vector<Rgba8> steady = picture(*render);
        frame();
        std::vector<Rgba8> exact = picture(*render);
        int far = 0, differ = 0;
        for (size_t i = 0; i < exact.size(); ++i) {
            int d = std::max({std::abs(steady[i].r - exact[i].r), std::abs(steady[i].g - exact[i].g),
                              std::abs(steady[i].b - exact[i].b)});
            differ += d > 2;
            far += d > 96;
        }
        // The wheel covers about 65,000 pixels; its sixteen spoke edges about 2,200 of them.
        EXPECT_GT(differ, 0); // drawn from a kept step, not the exact angle
        EXPECT_LT(differ, 6000);
        EXPECT_LT(far, 300);
        // The hub and a spoke where they should be.
        EXPECT_TRUE(near(render->pixel(640 + 36, 360 + 22), 235, 235, 235, 16));
    }
}
