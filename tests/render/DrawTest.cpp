// What a headless frame shows: sprites placed by the camera, their order, mirroring, turning,
// colour and alpha, then the UI over them. Probed at known pixels, no golden images.
#include <SDL_image.h>

#include "RenderFixture.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderData.h"
#include "platform/render/SpriteRaster.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"

using namespace sb;
using namespace rendertest;

namespace {
// World (x, y) at 72 pixels per unit, origin at the screen centre.
Vec2 px(float x, float y) {
    // Screen y grows downward while world y grows upward, hence the minus. An orthographic size of
    // 5 in a frame 720 pixels high gives 360 / 5 = 72 pixels per unit, so px(-4, 2) is (352, 216).
    return {640 + 72 * x, 360 - 72 * y};
}

// The text goes to SCOPED_TRACE, so a failure names the broken rule and not just a colour.
struct Probe {
    const char* what;
    // In screen pixels, not world units. It may be fractional; the tests cut it to int, so
    // px(5.8f, -3.5f) = (1057.6, 612) reads pixel (1057, 612).
    Vec2 at;
    int r, g, b;
};

const int kBg = 51; // the camera's background, 0.2 grey
// Four tests walk this table: plain, screenshot, windowed and lazy, so a changed row must hold for
// all of them. Half transparent red works out as 255 * 0.5 + 51 * 0.5 = 153 in red and 51 * 0.5 =
// 25 in green and blue. The kBg rows beside a sprite catch one that is too large or lies on the
// wrong side of its pivot.
const Probe kProbes[] = {
    {"red square at the origin, beside the UI cover", {640 + 25, 360}, 255, 0, 0},
    {"UI draws over sprites", {640, 360}, 0, 0, 255},
    {"higher sorting order on top, though earlier in the scene", px(-4, 2), 0, 255, 0},
    {"same order: the later object on top", px(-2, 2), 0, 255, 0},
    {"arrow, left half near its pivot", px(3.25f, 0), 255, 255, 0},
    {"arrow, right half", px(3.75f, 0), 255, 0, 255},
    {"arrow, nothing left of its left-edge pivot", px(2.75f, 0), kBg, kBg, kBg},
    {"mirrored arrow: left half now right of the far half", px(2.75f, -2), 255, 255, 0},
    {"mirrored arrow: far half to the left", px(2.25f, -2), 255, 0, 255},
    {"mirrored arrow: nothing right of its pivot", px(3.25f, -2), kBg, kBg, kBg},
    {"turned 90 degrees counter-clockwise: the pivot half at the bottom", px(0, -2.75f), 255, 255, 0},
    {"turned: the far half above it", px(0, -2.25f), 255, 0, 255},
    {"turned: nothing below the pivot", px(0, -3.25f), kBg, kBg, kBg},
    {"alpha 0.5 blends with the background", px(4, 3), 153, 25, 25},
    {"alpha above 1 draws as 1", px(2, 3), 255, 0, 0},
    {"a disabled renderer draws nothing", px(-5, -4), kBg, kBg, kBg},
    {"an inactive object draws nothing", px(-6, -4), kBg, kBg, kBg},
    {"scale stretches: 2 units wide", px(5.8f, -3.5f), 0, 255, 0},
    {"scale stretches: 0.5 units tall", px(5, -3.9f), kBg, kBg, kBg},
    {"a child placed through its turned parent", px(-5, 1), 255, 0, 0},
    {"PNG sprite, top row white", {568, 598}, 255, 255, 255},
    {"PNG sprite, bottom row black", {568, 626}, 0, 0, 0},
    {"UI image anchored top left", {50, 25}, 0, 255, 255},
    {"just right of it: the world again", {150, 25}, kBg, kBg, kBg},
    {"UI sprite tinted by its colour", {640, 50}, 255, 128, 0},
    {"empty world shows the camera's background", {1200, 300}, kBg, kBg, kBg},
};

// Counts over a half-open rect: x1 and y1 are outside. Red alone decides, so white text counts,
// while the grey background (51) and pure green or cyan do not.
int brightPixels(RenderSystem& r, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += r.pixel(x, y).r > 200;
    return n;
}
} // namespace

TEST_F(RenderTest, FixtureSceneShowsEverythingWhereItBelongs) {
    // ASSERT and not EXPECT: without the scene the probes would fail one by one and bury the real
    // cause.
    ASSERT_TRUE(load("draw"));
    frame();
    for (const Probe& p : kProbes) {
        SCOPED_TRACE(p.what);
        EXPECT_TRUE(near(render->pixel(int(p.at.x), int(p.at.y)), p.r, p.g, p.b));
    }
    // The label sits in the bottom right corner, 20 reference pixels in from both edges.
    EXPECT_GT(brightPixels(*render, 960, 620, 1260, 700), 100);
    // The same columns just above the label. Together with the count before it this pins the text
    // to the bottom: a label placed too high would leave bright pixels here.
    EXPECT_EQ(brightPixels(*render, 960, 560, 1260, 615), 0);
}

// Judges the written file and not the frame in memory: it is decoded again and put through the
// same probes.
TEST_F(RenderTest, ScreenshotPngHoldsTheLastFrame) {
    ASSERT_TRUE(load("draw"));
    frames(2);
    std::string file = (tempDir() / "shot.png").string();
    ASSERT_TRUE(render->screenshot(file));
    SDL_Surface* img = IMG_Load(file.c_str());
    ASSERT_NE(img, nullptr);
    // Fixes the byte layout whatever format the decoder chose. On a little-endian machine ABGR8888
    // lies in memory as R, G, B, A, the order the lambda below reads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ABGR8888, 0);
    // The conversion made a new surface, so the loaded one can go. Freeing it before the assert
    // keeps a failed conversion from leaking it.
    SDL_FreeSurface(img);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 1280);
    EXPECT_EQ(rgba->h, 720);
    auto at = [&](Vec2 p) {
        // pitch is the length of a row in bytes and may include padding, so rows are stepped by it
        // and not by w * 4.
        const Uint8* q = static_cast<const Uint8*>(rgba->pixels) + int(p.y) * rgba->pitch + int(p.x) * 4;
        return Rgba8{q[0], q[1], q[2], q[3]};
    };
    for (const Probe& p : kProbes) {
        SCOPED_TRACE(p.what);
        EXPECT_TRUE(near(at(p.at), p.r, p.g, p.b));
        // The picture must be opaque even where a half transparent sprite was drawn: its alpha is
        // used up in blending with the background.
        EXPECT_EQ(at(p.at).a, 255);
    }
    SDL_FreeSurface(rgba);
    // The parent folder does not exist; the failure has to come back as false.
    EXPECT_FALSE(render->screenshot((tempDir() / "no-such-folder" / "shot.png").string()));
}

TEST_F(RenderTest, SteadyFramesCreateNoTextures) {
    ASSERT_TRUE(load("draw"));
    frame();
    // The count only matters as a difference: had a texture been dropped and made again during the
    // frames below, it would have grown.
    uint64_t first = render->texturesCreated();
    // Without this the equality below would also hold for a frame that drew nothing.
    EXPECT_GT(first, 0u);
    frames(30);
    EXPECT_EQ(render->texturesCreated(), first);
    // Colour and alpha changes reuse the texture too.
    get<SpriteRenderer>("Red")->setColor({0.5f, 0.5f, 1, 0.7f});
    get<UIText>("Canvas/Label")->color = {1, 0, 0, 0.5f};
    frames(2);
    EXPECT_EQ(render->texturesCreated(), first);
}

TEST_F(RenderTest, TextChangeShowsInTheNextFrame) {
    ASSERT_TRUE(loadText(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "backgroundColor": [0, 0, 0]}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Cash", "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [400, 60]},
          {"type": "UIText", "text": "1", "fontSize": 48, "color": [1, 1, 1], "alignment": "left"}]}]}]})"));
    frame();
    // Taken after the first frame, so the texture for "1" is already counted.
    uint64_t before = render->texturesCreated();
    // "1" is narrow: the right part of the rect is dark. "188888" fills it.
    EXPECT_EQ(brightPixels(*render, 60, 0, 200, 60), 0);
    auto* text = get<UIText>("Canvas/Cash");
    text->setText("188888");
    frame();
    EXPECT_GT(brightPixels(*render, 60, 0, 200, 60), 50);
    // Exactly one more: the new string costs one texture, and the three frames that follow must
    // reuse it.
    EXPECT_EQ(render->texturesCreated(), before + 1);
    frames(3);
    EXPECT_EQ(render->texturesCreated(), before + 1);
    // Empty text has to remove the old digits too. The search covers the whole 400 by 60 rect,
    // which anchors and pivot of (0, 1) put in the top left corner of the screen.
    text->setText("");
    frame();
    EXPECT_EQ(brightPixels(*render, 0, 0, 400, 60), 0);
}

TEST_F(RenderTest, SvgIsRasterisedAtTheSizeItIsDrawn) {
    // 100 source pixels per unit, drawn at the camera's pixels per unit: the texture is made at that
    // size, kept while the sprite is drawn up to a tenth larger or a third smaller, made anew
    // otherwise. A sprite that keeps growing frame after frame (a zoom in progress) gets room to grow.
    struct Case {
        float orthoSize;
        int framesBefore; ///< frames drawn at the old size first
        int textureWidth;
    };
    const Case cases[] = {
        {5, 0, 72},      // 72 px per unit
        {4.8f, 40, 72},  // 75: kept, drawn 4 % larger than its texture
        {2.5f, 40, 144}, // 144: made anew at its size
        {3.5f, 40, 144}, // 103: kept, 1.4 times larger than shown
        {5, 40, 72},     // 72: shrunk
        {10, 40, 36},    // 36
        // Zooming in over consecutive frames: made at its size, then with room while it grows on.
        {8, 40, 45},   // 45
        {6, 1, 90},    // 60, grown again at once: 1.5 times that
        {4.5f, 1, 90}, // 80: fits the room
        {3, 1, 180},   // 120: outgrew it, still growing
    };
    ASSERT_TRUE(loadText(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Dot", "components": [{"type": "SpriteRenderer", "sprite": "red"}]}]})"));
    Camera* cam = engine->scene()->mainCamera();
    const Sprite& sprite = *get<SpriteRenderer>("Dot")->sprite;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orthoSize);
        frames(c.framesBefore);
        cam->orthographicSize = c.orthoSize;
        frame();
        auto* rd = static_cast<SpriteRenderData*>(sprite.renderData.get());
        ASSERT_NE(rd, nullptr);
        // The rasteriser rounds the size its own way, give or take a pixel.
        EXPECT_NEAR(rd->tex.width, c.textureWidth, 1);
        uint64_t made = render->texturesCreated();
        frame();
        EXPECT_EQ(render->texturesCreated(), made);
    }
    EXPECT_EQ(sprite.width, 100);
    EXPECT_EQ(sprite.height, 100);
}

TEST_F(RenderTest, HugeSvgIsCappedAt4096) {
    // Turned, so it is rasterised whole (only upright pictures are cut to what shows).
    ASSERT_TRUE(loadText(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 1}]},
      {"name": "Wall", "rotation": 0.5, "components": [{"type": "SpriteRenderer", "sprite": "big"}]}]})"));
    frame();
    auto* rd = static_cast<SpriteRenderData*>(get<SpriteRenderer>("Wall")->sprite->renderData.get());
    ASSERT_NE(rd, nullptr);
    EXPECT_EQ(rd->tex.width, 4096);
    EXPECT_EQ(rd->tex.height, 2048);
    EXPECT_TRUE(near(render->pixel(640, 360), 128, 128, 128));
}

TEST_F(RenderTest, APictureFarLargerThanTheScreenIsRasterisedAroundWhatShows) {
    // 30 x 15 units of four coloured quarters and a white mark at the right edge's middle, drawn at
    // 360 pixels per unit (10800 x 5400): the texture holds the part that shows and a margin, at the
    // size it is drawn, and follows the camera when it moves out of that.
    ASSERT_TRUE(loadText(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 1}]},
      {"name": "Back", "components": [{"type": "SpriteRenderer", "sprite": "quarters"}]}]})"));
    auto& cam = engine->scene()->mainCamera()->gameObject();
    auto rd = [&] {
        return static_cast<SpriteRenderData*>(get<SpriteRenderer>("Back")->sprite->renderData.get());
    };
    struct Probe {
        int x, y;
        std::array<int, 3> rgb;
    };
    struct Case {
        float camX, camY;
        std::vector<Probe> probes;
    };
    const std::array<int, 3> red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, yellow{255, 255, 0},
        white{255, 255, 255}, sky{140, 199, 242};
    const Case cases[] = {
        {0, 0, {{100, 100, red}, {1180, 100, green}, {100, 620, blue}, {1180, 620, yellow}}}, // the middle
        {0.3f, 0, {{100, 100, red}, {1180, 620, yellow}}},                    // a small pan: the same texture
        {-5, 0.5f, {{100, 100, red}, {1180, 620, blue}}},                     // left: red above blue
        {13.8f, 0, {{100, 100, green}, {892, 360, white}, {1144, 360, sky}}}, // the right edge and beyond
    };
    uint64_t made = render->texturesCreated();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.camX << ", " << c.camY);
        cam.setLocalPosition({c.camX, c.camY, -10});
        frame();
        ASSERT_NE(rd(), nullptr);
        for (const Probe& p : c.probes)
            EXPECT_TRUE(near(render->pixel(p.x, p.y), p.rgb[0], p.rgb[1], p.rgb[2])) << p.x << ", " << p.y;
        // A wider margin follows from a worker (drawn 20 frames on).
        frames(31);
        EXPECT_LE(rd()->tex.width, 1280 * 1.5 + 2);
        EXPECT_LE(rd()->tex.height, 720 * 1.5 + 2);
        EXPECT_FLOAT_EQ(rd()->scale, 3.6f);
        for (const Probe& p : c.probes)
            EXPECT_TRUE(near(render->pixel(p.x, p.y), p.rgb[0], p.rgb[1], p.rgb[2])) << p.x << ", " << p.y;
    }
    // Two for the first view (with a narrow margin at once, a wide one from a worker) and one for
    // each far move: the small pan kept it, and every copy into the frame was a plain one (no
    // scaled copy kept).
    EXPECT_EQ(render->texturesCreated(), made + 4);
    // Zooming in: the part (slow to make) is kept until drawn half as large again, then made at
    // the size drawn, with no room to grow (on a worker: it arrives within a few frames).
    Camera* camera = engine->scene()->mainCamera();
    SDL_Texture* before = rd()->tex.texture;
    camera->orthographicSize = 1 / 1.3f;
    frames(2);
    EXPECT_EQ(rd()->tex.texture, before);
    EXPECT_FLOAT_EQ(rd()->scale, 3.6f);
    camera->orthographicSize = 1 / 1.6f;
    frames(32);
    EXPECT_NE(rd()->tex.texture, before);
    EXPECT_NEAR(rd()->scale, 3.6f * 1.6f, 1e-3);
}

TEST_F(RenderTest, APartOfAPictureIsMadeAnewWhileTheOldOneIsStillDrawn) {
    // The background of the test above, moved by a zoom out click, pans of an eighth of the screen
    // and a zoom in: every frame shows the picture over the whole screen (the old part, scaled,
    // while the next is made on a worker), and 20 frames on the next part is drawn at the
    // size it is drawn.
    ASSERT_TRUE(loadText(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 1}]},
      {"name": "Back", "components": [{"type": "SpriteRenderer", "sprite": "quarters"}]}]})"));
    Camera* camera = engine->scene()->mainCamera();
    auto& cam = camera->gameObject();
    auto rd = [&] {
        return static_cast<SpriteRenderData*>(get<SpriteRenderer>("Back")->sprite->renderData.get());
    };
    auto quarterColour = [&](int x, int y) {
        auto c = render->pixel(x, y);
        return near(c, 255, 0, 0) || near(c, 0, 255, 0) || near(c, 0, 0, 255) || near(c, 255, 255, 0);
    };
    frames(31); // the first view's wide margin has come from the worker
    ASSERT_NE(rd(), nullptr);
    ASSERT_FALSE(rd()->part.whole());
    ASSERT_EQ(rd()->pending, nullptr);
    struct Step {
        const char* what;
        float camX, camY, size;
    };
    // Zoomed out 1.26, the screen is 4.48 x 2.52 units; a pan of 0.15 of it leaves less than an
    // eighth of the margin.
    const float dx = 4.48f * 0.15f, dy = 2.52f * 0.15f;
    const Step steps[] = {
        {"zoom out a click", 0, 0, 1.26f},
        {"pan right", dx, 0, 1.26f},
        {"and again", 2 * dx, 0, 1.26f},
        {"pan down", 2 * dx, -dy, 1.26f},
        {"zoom in 1.6", 2 * dx, -dy, 1.26f / 1.6f},
    };
    int remade = 0;
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        const RasterPart oldPart = rd()->part;
        cam.setLocalPosition({st.camX, st.camY, -10});
        camera->orthographicSize = st.size;
        for (int f = 0; f < 32; ++f) {
            frame();
            SCOPED_TRACE(f);
            ASSERT_NE(rd()->tex.texture, nullptr);
            const RasterPart &p = rd()->part, &shown = rd()->shown;
            EXPECT_TRUE(p.x0 <= shown.x0 && p.y0 <= shown.y0 && p.x1 >= shown.x1 && p.y1 >= shown.y1);
            for (auto [x, y] : {std::pair{1, 1}, {1278, 1}, {1, 718}, {1278, 718}})
                EXPECT_TRUE(quarterColour(x, y)) << x << ", " << y;
        }
        // Settled: nothing pending, drawn at the size it is drawn, around what shows.
        EXPECT_EQ(rd()->pending, nullptr);
        EXPECT_NEAR(rd()->scale, 3.6f / st.size, 1e-3);
        const RasterPart& p = rd()->part;
        const RasterPart& shown = rd()->shown;
        EXPECT_TRUE(p.x0 <= shown.x0 && p.y0 <= shown.y0 && p.x1 >= shown.x1 && p.y1 >= shown.y1);
        if (!(p == oldPart)) ++remade;
    }
    // Each step came near the part's edge or drew it too soft: each made a new one.
    EXPECT_EQ(remade, 5);
}

TEST_F(RenderTest, AUiPictureIsRasterisedAtTheSizeItIsDrawn) {
    // A 100x100 picture in a 300x150 box: stretched it fills 300 wide, keeping its aspect it is
    // drawn 150 by 150, and its texture is no larger than that.
    ASSERT_TRUE(loadText(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Kept", "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [300, 150]},
          {"type": "UIImage", "sprite": "red", "preserveAspect": true}]},
        {"name": "Stretched", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [300, 150]},
          {"type": "UIImage", "sprite": "green"}]}]}]})"));
    frame();
    auto width = [&](const char* path) {
        auto* rd = static_cast<SpriteRenderData*>(get<UIImage>(path)->sprite->renderData.get());
        return rd ? rd->tex.width : 0;
    };
    EXPECT_NEAR(width("Canvas/Kept"), 150, 1);
    EXPECT_NEAR(width("Canvas/Stretched"), 300, 1);
}

TEST(SpriteRaster, SvgIntrinsicSize) {
    struct Case {
        const char* svg;
        // When false, the w and h of the row are not compared.
        bool ok;
        float w, h;
    };
    // A missing height follows from the viewBox: 100 * 50 / 200 = 25. Absolute units count 96
    // pixels to the inch, so 1in and 2.54cm both give 96. A percentage names no pixels and falls
    // back to the viewBox; without one there is no size. The tag inside the XML comment and the
    // stroke-width attribute are there to be mistaken for the real size.
    const Case cases[] = {
        {R"(<svg width="120" height="40">)", true, 120, 40},
        {R"(<?xml version="1.0"?><!-- <svg width="1"> --><svg xmlns="http://www.w3.org/2000/svg" width="64px" height='32px'>)",
         true, 64, 32},
        {R"(<svg viewBox="0 0 200 50">)", true, 200, 50},
        {R"(<svg viewBox="0,0,30,60" stroke-width="4">)", true, 30, 60},
        {R"(<svg width="100" viewBox="0 0 200 50">)", true, 100, 25},
        {R"(<svg width="1in" height="2.54cm">)", true, 96, 96},
        {R"(<svg width="100%" height="100%" viewBox="0 0 10 20">)", true, 10, 20},
        {R"(<svg width="100%">)", false, 0, 0},
        {R"(<svgx width="5" height="5">)", false, 0, 0},
        {"not an image", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        float w = 0, h = 0;
        EXPECT_EQ(svgIntrinsicSize(c.svg, w, h), c.ok);
        if (c.ok) {
            EXPECT_FLOAT_EQ(w, c.w);
            EXPECT_FLOAT_EQ(h, c.h);
        }
    }
}

TEST(SpriteRaster, RasterSizes) {
    struct Case {
        float w, h, scale;
        int pw, ph;
    };
    const Case cases[] = {
        {100, 50, 1.5f, 150, 75}, {100, 100, 0.72f, 72, 72}, // a hair over a whole pixel rounds down
        {8000, 10, 1, 4096, 6},                              // the longer side capped, the aspect kept
        {1, 1, 1e-6f, 1, 1},      {10, 10, 0, 1, 1},         // never empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.scale);
        int w = 0, h = 0;
        rasterSize(c.w, c.h, c.scale, w, h);
        EXPECT_EQ(w, c.pw);
        EXPECT_EQ(h, c.ph);
    }
}

TEST_F(RenderTest, WindowedModeDrawsAndTakesScreenshotsToo) {
    // The dummy video driver gives a real window and renderer without a display.
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    EngineOptions o;
    o.assetsDir = fixtureAssets();
    o.settingsPath = (tempDir() / "windowed.db").string();
    o.headless = false;
    Engine windowed(o);
    registerAll(windowed.registry());
    auto r = std::make_unique<RenderSystem>(windowed, false);
    RenderSystem* wr = r.get();
    windowed.addSubsystem(std::move(r));
    EXPECT_FALSE(wr->headless());
    EXPECT_EQ(windowed.screenSize(), (Vec2{1280, 720}));
    ASSERT_TRUE(windowed.loadSceneFile(fixtureScene("draw")));
    windowed.runFrame(1 / 60.f);
    for (const Probe& p : kProbes) {
        SCOPED_TRACE(p.what);
        EXPECT_TRUE(near(wr->pixel(int(p.at.x), int(p.at.y)), p.r, p.g, p.b));
    }
    std::string file = (tempDir() / "windowed.png").string();
    EXPECT_TRUE(wr->screenshot(file));
    SDL_Surface* img = IMG_Load(file.c_str());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 1280);
    SDL_FreeSurface(img);
    wr->toggleFullscreen();
    windowed.runFrame(1 / 60.f);
    wr->toggleFullscreen();
    EXPECT_FALSE(wr->fullscreen());
    // Focus events of other windows leave the game running; its own window's pause it.
    Uint32 id = 0;
    for (Uint32 i = 1; i < 1000 && !id; ++i)
        if (SDL_GetWindowFromID(i)) id = i;
    ASSERT_NE(id, 0u);
    auto send = [&](Uint32 window, Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window;
        e.window.event = what;
        for (auto& l : windowed.input().eventListeners)
            l(e);
    };
    send(id + 1, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(windowed.paused());
    send(id, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(windowed.paused());
    send(id + 1, SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(windowed.paused());
    send(id, SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(windowed.paused());
    for (const char* ext : {"", "-wal", "-shm", ".lock"})
        std::filesystem::remove(o.settingsPath + ext);
}

TEST_F(RenderTest, LazyHeadlessFramesShowTheSamePictureWhenLookedAt) {
    // The default headless system draws only when a frame is looked at.
    EngineOptions o;
    o.assetsDir = fixtureAssets();
    o.settingsPath = (tempDir() / "lazy.db").string();
    Engine lazy(o);
    registerAll(lazy.registry());
    auto r = std::make_unique<RenderSystem>(lazy, true);
    RenderSystem* lr = r.get();
    lazy.addSubsystem(std::move(r));
    ASSERT_TRUE(lazy.loadSceneFile(fixtureScene("draw")));
    for (int i = 0; i < 5; ++i)
        lazy.runFrame(1 / 60.f);
    EXPECT_EQ(lr->texturesCreated(), 0u);
    for (const Probe& p : kProbes) {
        SCOPED_TRACE(p.what);
        EXPECT_TRUE(near(lr->pixel(int(p.at.x), int(p.at.y)), p.r, p.g, p.b));
    }
    uint64_t made = lr->texturesCreated();
    EXPECT_GT(made, 0u);
    lazy.setPaused(true);
    lazy.runFrame(1 / 60.f);
    EXPECT_LT(lr->pixel(1200, 300).r, 40); // the paused overlay dims the frame
    EXPECT_TRUE(lr->screenshot((tempDir() / "lazy.png").string()));
    EXPECT_EQ(lr->texturesCreated(), made + 1); // the "Paused" word; the fixture has no ui/paused picture
    for (const char* ext : {"", "-wal", "-shm", ".lock"})
        std::filesystem::remove(o.settingsPath + ext);
}

TEST_F(RenderTest, RuntimeSpritesDrawAndBadFilesAreReportedOnce) {
    ASSERT_TRUE(loadText(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "backgroundColor": [0, 0, 0]}]},
      {"name": "Promo", "components": [{"type": "SpriteRenderer"}]},
      {"name": "Broken", "position": [3, 0], "components": [{"type": "SpriteRenderer"}]}]})"));
    // A downloaded picture is a file outside the assets folder.
    SpritePtr promo = loadSpriteFile(fixtureAssets() + "/sprites/green.svg", 50);
    ASSERT_NE(promo, nullptr);
    EXPECT_EQ(promo->worldSize(), (Vec2{2, 2}));
    get<SpriteRenderer>("Promo")->setSprite(promo);
    std::string bad = writeTemp("broken.svg", "this is not a picture");
    EXPECT_EQ(loadSpriteFile(bad), nullptr);
    // The loader refuses the file, so a sprite is built by hand to carry the bad path as far as
    // the renderer.
    auto broken = std::make_shared<Sprite>();
    broken->file = bad;
    get<SpriteRenderer>("Broken")->setSprite(broken);
    // Set up after the failed load above, so that the count below is about what the frames report.
    LogCapture log(engine->log());
    // Five frames give the renderer five chances to report the same file again.
    frames(5);
    EXPECT_TRUE(near(render->pixel(640 + 70, 360), 0, 255, 0)); // 2 units wide: 144 pixels
    // 3 units to the right are 216 pixels: the place of the broken sprite, where the black
    // background must show.
    EXPECT_TRUE(near(render->pixel(640 + 216, 360), 0, 0, 0));
    size_t first = log.text().find(bad);
    ASSERT_NE(first, std::string::npos) << log.text();
    // The search goes on one character past the first hit, so finding nothing means the path was
    // logged exactly once.
    EXPECT_EQ(log.text().find(bad, first + 1), std::string::npos) << log.text();
}

TEST_F(RenderTest, SpritesFarLargerThanTheFrameShowTheirVisiblePart) {
    // An arrow 30 by 30 units (yellow half, then magenta half) from x = -20: the halves meet at
    // x = -5, screen x 280, and both run past every edge of the frame.
    ASSERT_TRUE(loadText(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Wall", "position": [-20, 0], "scale": [30, 60, 1],
       "components": [{"type": "SpriteRenderer", "sprite": "arrow"}]}]})"));
    frame();
    // The frame shows x from -8.9 to 8.9 (640 / 72) and the wall runs from -20 to 10, so opposite
    // corners must show its two halves.
    EXPECT_TRUE(near(render->pixel(1, 1), 255, 255, 0));
    // Eight pixels to either side of the seam at 280, since filtering may mix the two colours
    // right on it.
    EXPECT_TRUE(near(render->pixel(272, 360), 255, 255, 0));
    EXPECT_TRUE(near(render->pixel(288, 360), 255, 0, 255));
    EXPECT_TRUE(near(render->pixel(1278, 718), 255, 0, 255));
    // Panning keeps the seam where the world puts it.
    engine->scene()->mainCamera()->gameObject().setPosition({-2, 0, -10});
    frame();
    // The camera went 2 units left, so the seam moves 144 pixels right: 280 + 144 = 424, probed
    // again 8 pixels to each side.
    EXPECT_TRUE(near(render->pixel(416, 360), 255, 255, 0));
    EXPECT_TRUE(near(render->pixel(432, 360), 255, 0, 255));
}

TEST_F(RenderTest, F12WritesAScreenshotIntoThePrefPath) {
    auto data = tempDir() / "xdg";
    // A picture left by an earlier run in the same process would upset the count of one below.
    std::filesystem::remove_all(data);
    const char* old = std::getenv("XDG_DATA_HOME");
    // The text is copied because getenv's pointer may go stale once setenv replaces the value.
    // Afterwards old only tells whether the variable was set.
    std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ASSERT_TRUE(load("draw"));
    frame();
    // beginFrame clears the key edges, so the keys are pressed after it. For the same reason
    // runFrame is called directly: frame() would begin again and lose them.
    engine->input().beginFrame();
    engine->input().pressKey(SDLK_F11); // no window: nothing to switch
    engine->input().pressKey(SDLK_F12);
    engine->runFrame(1 / 60.f);
    // Put back before the checks below, since a failing ASSERT returns and would leave later tests
    // with the changed variable.
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_FALSE(render->fullscreen());
    std::vector<std::filesystem::path> shots;
    // Searched recursively, because the pref path lies in subfolders of the data home.
    for (auto& e : std::filesystem::recursive_directory_iterator(data))
        if (e.path().extension() == ".png") shots.push_back(e.path());
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].filename().string().rfind("screenshot-", 0), 0u);
    SDL_Surface* img = IMG_Load(shots[0].c_str());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 1280);
    SDL_FreeSurface(img);
}

TEST_F(RenderTest, LargeTurningSpritesFollowTheirAngleEveryFrameOnOneTexture) {
    // An arrow 6 by 3 units turning about its left end at the origin: the yellow half near the end,
    // the magenta half beyond; half transparent over the grey background.
    ASSERT_TRUE(loadText(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera",
       "components": [{"type": "Camera", "backgroundColor": [0.2, 0.2, 0.2, 1]}]},
      {"name": "Arrow", "rotation": 90, "scale": [6, 6, 1],
       "components": [{"type": "SpriteRenderer", "sprite": "arrow", "color": [1, 1, 1, 0.5]}]}]})"));
    frame();
    // Alpha 0.5 over the grey: (255 + 51) / 2 = 153 where the arrow's channel is full, and 51 / 2
    // = 25 where it is zero.
    const int half = (255 + kBg) / 2;
    // The arrow is 6 * 72 = 432 pixels long, so its halves are 216 each and their middles lie 108
    // and 324 pixels from the pivot.
    EXPECT_TRUE(near(render->pixel(640, 360 - 108), half, half, kBg / 2, 16)); // up: yellow
    EXPECT_TRUE(near(render->pixel(640, 360 - 324), half, kBg / 2, half, 16)); // then magenta
    EXPECT_TRUE(near(render->pixel(640, 360 + 108), kBg, kBg, kBg));
    uint64_t textures = render->texturesCreated();
    GameObject* arrow = find("Arrow");
    // A slow turn redraws every frame without making textures.
    for (int i = 1; i <= 30; ++i) {
        // The angle is absolute and not added up: it goes from 88 down to 30 degrees.
        arrow->setLocalEulerAngles({0, 0, 90 - 2.0f * float(i)});
        frame();
    }
    EXPECT_EQ(render->texturesCreated(), textures);
    // The same two middles at 30 degrees: 108 * cos 30 = 94 across and 108 * sin 30 = 54 up, then
    // 281 and 162 for the far half.
    EXPECT_TRUE(near(render->pixel(640 + 94, 360 - 54), half, half, kBg / 2, 16)); // 30 degrees up
    EXPECT_TRUE(near(render->pixel(640 + 281, 360 - 162), half, kBg / 2, half, 16));
    // This point lies 260 pixels out at 64 degrees, so the arrow swept over it on the way down.
    // Now it is 144 pixels from the arrow's axis, beyond the half height of 108; anything but
    // background would be left over from an earlier angle.
    EXPECT_TRUE(near(render->pixel(640 + 115, 360 - 233), kBg, kBg, kBg)); // beside its far half
    // Mirrored it points the other way (30 degrees below the left); a new colour shows at once.
    arrow->setLocalScale({-6, 6, 1});
    get<SpriteRenderer>("Arrow")->setColor({1, 1, 1, 1});
    frame();
    EXPECT_TRUE(near(render->pixel(640 - 94, 360 + 54), 255, 255, 0));
    EXPECT_TRUE(near(render->pixel(640 - 281, 360 + 162), 255, 0, 255));
    // Where the far half was before mirroring.
    EXPECT_TRUE(near(render->pixel(640 + 281, 360 - 162), kBg, kBg, kBg));
}

TEST_F(RenderTest, KeptScaledBackgroundsTakeColourChangesAtOnce) {
    ASSERT_TRUE(loadText(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Wall", "position": [-20, 0], "scale": [30, 60, 1],
       "components": [{"type": "SpriteRenderer", "sprite": "arrow"}]}]})"));
    // Two frames with nothing changed come first, so the colour is the one difference in the
    // third.
    frames(2);
    EXPECT_TRUE(near(render->pixel(272, 360), 255, 255, 0));
    get<SpriteRenderer>("Wall")->setColor({0, 1, 1, 1});
    frame();
    // The tint multiplies each channel: yellow (255, 255, 0) by (0, 1, 1) gives green, and magenta
    // gives blue.
    EXPECT_TRUE(near(render->pixel(272, 360), 0, 255, 0));
    EXPECT_TRUE(near(render->pixel(288, 360), 0, 0, 255));
}

TEST_F(RenderTest, TurningAboutXOrYNarrowsThePictureAndShowsItsBackMirrored) {
    // The arrow, 6 by 3 units, pivot at its left end at the origin: yellow near the pivot, magenta
    // beyond. Turned about y its width shrinks by the cosine; past 90 degrees it shows mirrored.
    // Turned about x its height does.
    ASSERT_TRUE(loadText(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera",
       "components": [{"type": "Camera", "backgroundColor": [0.2, 0.2, 0.2, 1]}]},
      {"name": "Arrow", "scale": [6, 6, 1],
       "components": [{"type": "SpriteRenderer", "sprite": "arrow"}]}]})"));
    GameObject* arrow = find("Arrow");
    const Rgba8 yellow{255, 255, 0, 255}, magenta{255, 0, 255, 255}, bg{kBg, kBg, kBg, 255};
    struct Case {
        const char* what;
        Vec3 euler;
        std::vector<std::pair<Vec2, Rgba8>> probes; // pixel offsets from the pivot
    };
    // Upright, the middles of the halves lie 108 and 324 pixels out and the half height is 108.
    // cos 60 = 0.5 halves the width, so the middles move to 54 and 162, and 324 is past the new
    // end at 216. About x the half height becomes 54: 36 up is still inside, 90 up is not. At 90
    // degrees the cosine is 0 and no width is left. Negative y is up, as on the screen.
    const std::vector<Case> cases = {
        {"upright", {0, 0, 0}, {{{108, 0}, yellow}, {{324, 0}, magenta}, {{0, -90}, yellow}}},
        {"60 degrees about y: half as wide",
         {0, 60, 0},
         {{{54, 0}, yellow}, {{162, 0}, magenta}, {{324, 0}, bg}}},
        {"180 degrees about y: mirrored",
         {0, 180, 0},
         {{{-108, 0}, yellow}, {{-324, 0}, magenta}, {{108, 0}, bg}}},
        {"90 degrees about y: edge on", {0, 90, 0}, {{{54, 0}, bg}, {{-54, 0}, bg}}},
        {"60 degrees about x: half as tall",
         {60, 0, 0},
         {{{108, 0}, yellow}, {{108, -36}, yellow}, {{108, -90}, bg}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets the whole rotation, so a case does not build on the one before.
        arrow->setLocalEulerAngles(c.euler);
        frame();
        for (auto [at, want] : c.probes) {
            SCOPED_TRACE(testing::Message() << "at " << at.x << "," << at.y);
            EXPECT_TRUE(near(render->pixel(640 + int(at.x), 360 + int(at.y)), want.r, want.g, want.b));
        }
    }
}
